#include "deck/deckbuilderapp.h"

#include "carddata/carddatabase.h"
#include "cardui/messageboxprompter.h"
#include "deck/windows/mainwindow.h"

#include <QDir>
#include <QFileInfo>

DeckBuilderApp::DeckBuilderApp(Prompter* prompter)
    : m_cards(std::make_unique<CardDatabase>()),
      m_messageBoxes(prompter ? nullptr : std::make_unique<MessageBoxPrompter>()),
      m_prompter(prompter ? prompter : m_messageBoxes.get())
{
}

DeckBuilderApp::~DeckBuilderApp() = default;

bool DeckBuilderApp::open(const QString& path, QString* error)
{
    m_window.reset();
    // Cards are read as they are needed: the browser reads only the names it lists, so the
    // start does not wait for every card to be read whole. Whatever needs a card asks the
    // database for it, by id or by name; the list of all cards stays empty.
    if (!m_cards->open(path, error, CardDatabase::Reading::OnDemand))
        return false;
    auto window = std::make_unique<MainWindow>(*m_cards, *m_prompter);
    // The file is not read whole when it opens: damage shows as a browser list that failed part
    // way, or as none at all.
    const bool noCards = window->browserIds().isEmpty();
    const QString damage = noCards ? m_cards->lookForDamage() : m_cards->damage();
    if (!damage.isEmpty()) {
        *error = damage;
        return false;
    }
    if (noCards) {
        const QFileInfo file(m_cards->path());
        *error = QStringLiteral("The card database \"%1\" in the folder \"%2\" holds no cards. The "
                                "deck builder cannot work without them.")
                     .arg(file.fileName(), QDir::toNativeSeparators(file.absolutePath()));
        return false;
    }
    m_window = std::move(window);
    if (m_messageBoxes)
        m_messageBoxes->setParent(m_window.get());
    return true;
}

void DeckBuilderApp::show()
{
    m_window->showMaximized();
    m_window->showAbout();
}

DeckWindow* DeckBuilderApp::openDeck(const QString& path)
{
    return m_window->openDeckFile(path);
}
