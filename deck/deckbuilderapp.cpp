#include "deck/deckbuilderapp.h"

#include "carddata/carddatabase.h"
#include "cardui/messageboxprompter.h"
#include "deck/windows/mainwindow.h"

#include <QCoreApplication>
#include <QDir>
#include <QEvent>
#include <QFileInfo>

#include <functional>
#include <utility>

namespace {

// Runs `then` once, right after the window's first frame has gone to the screen: a frame is
// flushed as soon as its widgets have painted, before the next event is handled. `then` waits
// behind whatever else is queued by then, the window's own work first.
class AfterFirstFrame : public QObject
{
public:
    AfterFirstFrame(QWidget* window, std::function<void()> then)
        : QObject(window), m_then(std::move(then))
    {
        window->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint) {
            watched->removeEventFilter(this);
            QCoreApplication::postEvent(this, new QEvent(QEvent::User), Qt::LowEventPriority);
        }
        return false;
    }

    void customEvent(QEvent*) override
    {
        m_then();
        deleteLater();
    }

private:
    std::function<void()> m_then;
};

} // namespace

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

void DeckBuilderApp::show(const QString& deckPath)
{
    m_window->showMaximized();
    // The About box comes over the main window once that window is on the screen, so that the
    // window the user works in shows without waiting for a second window to be built first. The
    // deck follows the About box, so that a deck that cannot be read is told on top of it.
    new AfterFirstFrame(m_window.get(), [this, deckPath] {
        m_window->showAbout();
        if (!deckPath.isEmpty())
            openDeck(deckPath);
    });
}

DeckWindow* DeckBuilderApp::openDeck(const QString& path)
{
    return m_window->openDeckFile(path);
}
