#include "tablenetapp.h"

#include "aboutbox.h"
#include "carddatabase.h"
#include "frmboard.h"
#include "frmhost.h"
#include "frmjoin.h"
#include "game.h"
#include "prompter.h"
#include "startmenu.h"

#include <QDir>

TablenetApp::TablenetApp(const CardDatabase& cards, Prompter& prompter, RandomSource& random,
                         QObject* parent)
    : QObject(parent), m_cards(cards), m_prompter(prompter), m_random(random)
{
}

TablenetApp::~TablenetApp()
{
    delete m_board;
    delete m_host;
    delete m_join;
    delete m_menu;
    delete m_about;
}

AboutBox* TablenetApp::aboutBox() const
{
    return m_about;
}

StartMenu* TablenetApp::startMenu() const
{
    return m_menu;
}

FrmHost* TablenetApp::hostDialog() const
{
    return m_host;
}

FrmJoin* TablenetApp::joinDialog() const
{
    return m_join;
}

frmBoard* TablenetApp::board() const
{
    return m_board;
}

void TablenetApp::setLogFolders(const QString& programFolder, const QString& fallbackFolder)
{
    m_logFolder = programFolder;
    m_fallbackLogFolder = fallbackFolder;
}

void TablenetApp::start()
{
    showAbout(nullptr);
    connect(m_about, &QDialog::finished, this, &TablenetApp::showStartMenu);
}

void TablenetApp::showAbout(QWidget* parent)
{
    m_about = new AboutBox(QStringLiteral("Valdrake: Ironvale Internet Player"),
                           QStringLiteral("Play Ironvale: TCG against an opponent over the "
                                          "Internet, or draw a sample hand on your own."),
                           parent);
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->open();
}

void TablenetApp::showStartMenu()
{
    if (!m_menu) {
        m_menu = new StartMenu;
        connect(m_menu, &StartMenu::soloRequested, this, [this] { openHostDialog(true); });
        connect(m_menu, &StartMenu::hostRequested, this, [this] { openHostDialog(false); });
        connect(m_menu, &StartMenu::joinRequested, this, &TablenetApp::openJoinDialog);
        connect(m_menu, &StartMenu::quitRequested, this, &TablenetApp::finished);
    }
    m_menu->show();
    m_menu->raise();
    m_menu->activateWindow();
}

void TablenetApp::openHostDialog(bool solo)
{
    m_host = new FrmHost(m_prompter, solo ? FrmHost::Mode::Solo : FrmHost::Mode::Host);
    m_host->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_host, &StartDialog::cancelled, this, &TablenetApp::backToStartMenu);
    if (solo)
        connect(m_host, &FrmHost::beginRequested, this, &TablenetApp::beginSolo);
    else
        connect(m_host, &FrmHost::beginRequested, this, &TablenetApp::refuseOnlinePlay);
    // The next window is up before the menu goes, so there is never a moment without one.
    m_host->open();
    m_menu->hide();
}

void TablenetApp::openJoinDialog()
{
    m_join = new FrmJoin(m_prompter);
    m_join->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_join, &StartDialog::cancelled, this, &TablenetApp::backToStartMenu);
    connect(m_join, &FrmJoin::connectRequested, this, &TablenetApp::refuseOnlinePlay);
    m_join->open();
    m_menu->hide();
}

void TablenetApp::backToStartMenu()
{
    showStartMenu();
    for (StartDialog* dialog : {static_cast<StartDialog*>(m_host), static_cast<StartDialog*>(m_join)}) {
        if (dialog)
            dialog->close();
    }
}

void TablenetApp::refuseOnlinePlay()
{
    m_prompter.message(StartDialog::apptitle(),
                       QStringLiteral("Playing online is not available yet in this version. "
                                      "Use \"Play Alone (Sample Draw)\" to try a deck."),
                       Prompter::Icon::Information);
}

void TablenetApp::beginSolo(const QString& name, const QString& deckPath)
{
    Deck deck;
    QString error;
    if (!DeckFile::read(deckPath, &deck, &error)) {
        m_prompter.message(StartDialog::apptitle(), error, Prompter::Icon::Warning);
        return;
    }
    const QList<qint16> unknown = Game::unknownCardIds(deck, m_cards);
    if (!unknown.isEmpty()) {
        QStringList numbers;
        for (qint16 id : unknown)
            numbers.append(QString::number(id));
        m_prompter.message(StartDialog::apptitle(),
                           QStringLiteral("The deck \"%1\" holds cards that the card database "
                                          "does not know (card ids %2). Please choose another "
                                          "deck.")
                               .arg(QDir::toNativeSeparators(deckPath), numbers.join(", ")),
                           Prompter::Icon::Warning);
        return;
    }

    m_game = std::make_unique<Game>(m_cards, m_random);
    m_game->logFolder = m_logFolder;
    m_game->fallbackLogFolder = m_fallbackLogFolder;
    m_game->setupSolo(name);
    m_board = new frmBoard(*m_game, m_cards, m_prompter);
    m_board->setDeck(deck);
    connect(m_board, &frmBoard::aboutRequested, this, [this] { showAbout(m_board); });
    connect(m_board, &frmBoard::gameEnded, this, &TablenetApp::finished);
    m_board->show();
    m_host->close();
    m_menu->close();
}
