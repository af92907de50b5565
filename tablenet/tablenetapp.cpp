/*
 * Runs the program from the about box to the game table: it shows the start menu and the solo,
 * host or join dialog, loads and checks the chosen deck, creates the Game and, except in solo
 * play, wires it to the peer link through a GameServer. A host holds its deck pending until the
 * link reports a peer, while a joiner's attempt is driven by a repeating timer and a countdown
 * until the link is up or the countdown runs out. The board then opens and the start windows
 * close. The window pointers are kept so that later steps can fill, close or reuse them.
 */
#include "tablenet/tablenetapp.h"

#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "cardui/aboutbox.h"
#include "tablenet/game/game.h"
#include "tablenet/link/gameserver.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/windows/connectionpausebar.h"
#include "tablenet/windows/hostdialog.h"
#include "tablenet/windows/joindialog.h"
#include "tablenet/windows/questionboxes.h"
#include "tablenet/windows/startmenu.h"
#include "tablenet/windows/tablewindow.h"

#include <QDir>
#include <QTimer>

TablenetApp::TablenetApp(const CardDatabase& cards, RandomSource& random, QObject* parent)
    : QObject(parent), m_cards(cards), m_random(random), m_link(std::make_unique<PeerLink>())
{
    m_joinTimer = new QTimer(this);
    // One tick a second unless setTimerIntervals changes it.
    m_joinTimer->setInterval(1000);
    connect(m_joinTimer, &QTimer::timeout, this, &TablenetApp::joinTick);
    // The link lives as long as the app, so its signals are connected once here rather than for
    // each game.
    connect(m_link.get(), &PeerLink::peerConnected, this, &TablenetApp::opponentArrived);
    connect(m_link.get(), &PeerLink::closed, this, &TablenetApp::joinEnded);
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

HostDialog* TablenetApp::hostDialog() const
{
    return m_host;
}

JoinDialog* TablenetApp::joinDialog() const
{
    return m_join;
}

TableWindow* TablenetApp::board() const
{
    return m_board;
}

void TablenetApp::setLogFolders(const QString& programFolder, const QString& fallbackFolder)
{
    m_logFolder = programFolder;
    m_fallbackLogFolder = fallbackFolder;
}

void TablenetApp::setTimerIntervals(int joinTickMilliseconds, int handshakeMilliseconds)
{
    m_joinTimer->setInterval(joinTickMilliseconds);
    // The handshake time is handed to the link; only the tick interval is kept here.
    m_link->setHandshakeMilliseconds(handshakeMilliseconds);
}

void TablenetApp::start()
{
    showAbout(nullptr);
    // Connected after showAbout, which creates m_about; however the about box is finished, the
    // start menu follows.
    connect(m_about, &QDialog::finished, this, &TablenetApp::showStartMenu);
}

bool TablenetApp::startGame(Mode mode, const QString& name, const QString& deckPath,
                            const QString& address)
{
    // Starts without the menu: opens the matching dialog, fills it in and presses its action.
    if (mode == Mode::Join)
        openJoinDialog();
    else
        openHostDialog(mode);
    StartDialog* dialog =
        mode == Mode::Join ? static_cast<StartDialog*>(m_join) : static_cast<StartDialog*>(m_host);
    dialog->setName(name);
    // The address is only set when a join dialog exists.
    if (m_join)
        m_join->setAddress(address);
    // A deck the dialog will not take ends the start with false before anything is pressed.
    if (!dialog->useDeck(deckPath))
        return false;
    dialog->pressAction();
    return true;
}

void TablenetApp::showAbout(QWidget* parent)
{
    m_about = new AboutBox(QStringLiteral("Valdrake: Ironvale Internet Player"),
                           QStringLiteral("Play Ironvale: TCG against an opponent over the "
                                          "Internet, or draw a sample hand on your own."),
                           parent);
    // Each call makes a new about box, deleted when it closes.
    m_about->setAttribute(Qt::WA_DeleteOnClose);
    m_about->open();
}

void TablenetApp::showStartMenu()
{
    // The menu and its connections are made once; later calls only show it and bring it forward.
    if (!m_menu) {
        m_menu = new StartMenu;
        connect(m_menu, &StartMenu::soloRequested, this, [this] { openHostDialog(Mode::Solo); });
        connect(m_menu, &StartMenu::hostRequested, this, [this] { openHostDialog(Mode::Host); });
        connect(m_menu, &StartMenu::joinRequested, this, &TablenetApp::openJoinDialog);
        connect(m_menu, &StartMenu::quitRequested, this, &TablenetApp::finished);
    }
    m_menu->show();
    m_menu->raise();
    m_menu->activateWindow();
}

void TablenetApp::openHostDialog(Mode mode)
{
    const bool solo = mode == Mode::Solo;
    m_host = new HostDialog(solo ? HostDialog::Mode::Solo : HostDialog::Mode::Host);
    m_host->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_host, &StartDialog::cancelled, this, &TablenetApp::dialogCancelled);
    // One dialog class serves solo play and hosting; the mode picks which begin slot its request
    // reaches.
    connect(m_host, &HostDialog::beginRequested, this,
            solo ? &TablenetApp::beginSolo : &TablenetApp::beginHost);
    // A stored port, when there is one, fills the dialog's port field.
    if (m_port)
        m_host->setPort(*m_port);
    // The next window is up before the menu goes, so there is never a moment without one.
    m_host->open();
    if (m_menu)
        m_menu->hide();
}

void TablenetApp::openJoinDialog()
{
    m_join = new JoinDialog;
    m_join->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_join, &StartDialog::cancelled, this, &TablenetApp::dialogCancelled);
    connect(m_join, &JoinDialog::connectRequested, this, &TablenetApp::beginJoin);
    if (m_port)
        m_join->setPort(*m_port);
    m_join->open();
    if (m_menu)
        m_menu->hide();
}

void TablenetApp::dialogCancelled()
{
    // While a join attempt is counting down, cancelling only stops the attempt and leaves the
    // dialog open.
    if (m_joinTimer->isActive()) {
        stopJoinAttempt(QStringLiteral("Connect attempt stopped by user."));
        return;
    }
    // A host who gives up waiting frees the port again.
    m_link->stopListening();
    backToStartMenu();
}

void TablenetApp::backToStartMenu()
{
    // Same order as when a dialog opens: the menu appears before the dialogs close.
    showStartMenu();
    closeDialogs();
}

void TablenetApp::closeDialogs()
{
    for (StartDialog* dialog :
         {static_cast<StartDialog*>(m_host), static_cast<StartDialog*>(m_join)}) {
        // Either pointer may be null when that dialog was never opened.
        if (dialog)
            dialog->close();
    }
}

QString TablenetApp::unknownCardsProblem(const Deck& deck, const QString& deckPath) const
{
    // An empty string means every card in the deck is known.
    const QList<qint16> unknown = Dealing::unknownCardIds(deck, m_cards);
    if (unknown.isEmpty())
        return QString();
    // Cards are read only now, so damage in the file shows here first, as cards not found.
    const QString damage = m_cards.lookForDamage();
    if (!damage.isEmpty())
        return damage;
    QStringList numbers;
    for (qint16 id : unknown)
        numbers.append(QString::number(id));
    return QStringLiteral("The deck \"%1\" holds cards that the card database does not know "
                          "(card ids %2). Please choose another deck.")
        .arg(QDir::toNativeSeparators(deckPath), numbers.join(", "));
}

void TablenetApp::refuse(QWidget* dialog, const QString& text)
{
    QuestionBoxes::tell(dialog, StartDialog::apptitle(), text, QMessageBox::Warning);
}

bool TablenetApp::loadDeck(const QString& deckPath, Deck* deck, QWidget* dialog)
{
    QString problem;
    // A deck that fails to read is refused with the reader's own problem text; one that reads is
    // then checked for unknown cards.
    if (DeckFile::read(deckPath, deck, &problem)) {
        problem = unknownCardsProblem(*deck, deckPath);
        if (problem.isEmpty())
            return true;
    }
    refuse(dialog, problem);
    return false;
}

void TablenetApp::createGame(Mode mode, const QString& name)
{
    m_game = std::make_unique<Game>(m_cards, m_random);
    m_game->setLogFolders(m_logFolder, m_fallbackLogFolder);
    m_game->seat(mode == Mode::Solo   ? Seat::Solo
                 : mode == Mode::Host ? Seat::Host
                                      : Seat::Joiner,
                 name);
    // Solo play has no peer, so nothing is wired.
    if (mode == Mode::Solo)
        return;
    // Incoming frames go through the server, which hands each message to the game; outgoing
    // messages are encoded and sent on the link.
    m_server = std::make_unique<GameServer>(
        [game = m_game.get()](const Protocol::Message& message) { game->receive(message); });
    connect(m_game.get(), &Game::messageReady, m_link.get(),
            [link = m_link.get()](const Protocol::Message& message) {
                link->send(Protocol::encode(message));
            });
    // These connections use the game as their context, so they go away with it when a new game
    // replaces it.
    connect(m_link.get(), &PeerLink::frameReceived, m_game.get(),
            [this](const QString& frame) { m_server->receive(frame); });
    connect(m_link.get(), &PeerLink::paused, m_game.get(),
            [this] { m_game->session().connectionLost(); });
    connect(m_link.get(), &PeerLink::resumed, m_game.get(), [this] {
        // The pause is passed in whole seconds, rounded down: 2500 ms gives 2.
        m_game->session().connectionBack(m_link->pausedMilliseconds() / 1000);
    });
}

void TablenetApp::openBoard(const Deck& deck)
{
    m_board = new TableWindow(*m_game, m_cards);
    m_board->setDeck(deck);
    connect(m_board, &TableWindow::aboutRequested, this, [this] { showAbout(m_board); });
    connect(m_board, &TableWindow::gameEnded, this, &TablenetApp::finished);
    // Only a game with a peer watches the link and gets the pause bar, whose resume request opens
    // the resume dialog.
    if (!m_game->state().solomode()) {
        m_board->watchLink(m_link.get());
        auto* pauseBar = new ConnectionPauseBar(*m_board, *m_game, *m_link);
        connect(pauseBar, &ConnectionPauseBar::resumeRequested, this,
                &TablenetApp::openResumeDialog);
    }
    m_board->show();
    // Once the board shows, the start dialogs close and the menu closes too.
    closeDialogs();
    if (m_menu)
        m_menu->close();
}

// The joiner's way back by hand: the join dialog, filled with the game's name and the host's
// address and port, resumes the game there, or wherever the player says the host is now.
void TablenetApp::openResumeDialog()
{
    // Only one resume dialog is open at a time.
    if (m_resume)
        return;
    m_resume = new JoinDialog(JoinDialog::Purpose::Resume, m_board);
    m_resume->setAttribute(Qt::WA_DeleteOnClose);
    m_resume->setName(m_game->state().playerName(m_game->state().myindex()));
    m_resume->setAddress(m_link->address());
    m_resume->setPort(m_link->port());
    connect(m_resume, &StartDialog::cancelled, m_resume, &QWidget::close);
    connect(m_resume, &JoinDialog::resumeRequested, this,
            [this](const QString& address, quint16 port) {
                m_link->reconnectTo(address, port);
                m_resume->close();
            });
    // A pause that ends meanwhile, by the return or with the game, leaves nothing to resume.
    connect(m_link.get(), &PeerLink::resumed, m_resume, &QWidget::close);
    connect(m_link.get(), &PeerLink::closed, m_resume, &QWidget::close);
    m_resume->open();
}

void TablenetApp::beginSolo(const QString& name, const QString& deckPath)
{
    Deck deck;
    if (!loadDeck(deckPath, &deck, m_host))
        return;
    createGame(Mode::Solo, name);
    openBoard(deck);
}

void TablenetApp::beginHost(const QString& name, const QString& deckPath)
{
    // A second begin while the link is already listening is ignored.
    if (m_link->isListening())
        return;
    Deck deck;
    if (!loadDeck(deckPath, &deck, m_host))
        return;
    QString error;
    // The port comes from the dialog; if listening fails, the link's error text is shown and no
    // game is made.
    if (!m_link->listen(m_host->port(), &error)) {
        refuse(m_host, error);
        return;
    }
    createGame(Mode::Host, name);
    m_game->greet();
    // The deck is held until a peer arrives, and the dialog shows that it is waiting.
    m_pendingDeck = deck;
    m_host->setWaiting(true);
}

void TablenetApp::opponentArrived()
{
    // Acts only while a deck is pending and no board is open yet.
    if (!m_pendingDeck || m_board)
        return;
    openBoard(*m_pendingDeck);
    m_pendingDeck.reset();
}

void TablenetApp::beginJoin(const QString& name, const QString& address, const QString& deckPath)
{
    Deck deck;
    if (!loadDeck(deckPath, &deck, m_join))
        return;
    createGame(Mode::Join, name);
    m_pendingDeck = deck;
    m_join->setConnecting(true);
    // The countdown starts with the connect attempt, and the timer's ticks advance it.
    m_countdown.start();
    m_link->connectToHost(address, m_join->port());
    m_joinTimer->start();
}

void TablenetApp::joinTick()
{
    // A game that dropped as it began is under way all the same: its table shows the pause.
    const JoinCountdown::Outcome outcome =
        m_countdown.tick(m_link->isConnected() || m_link->isPaused());
    // The dialog shows the countdown's value after every tick.
    m_join->showCountdown(m_countdown.shown());
    if (outcome == JoinCountdown::Outcome::TimedOut) {
        stopJoinAttempt(QStringLiteral("Connection Timed Out."));
    } else if (outcome == JoinCountdown::Outcome::Connected) {
        m_joinTimer->stop();
        // The deck held by beginJoin opens the board once the link is up.
        openBoard(*m_pendingDeck);
        m_pendingDeck.reset();
    }
}

// A game that ended before its table opened, with the host's words for why, is told over the
// join dialog; a connection that merely closed still counts down, as it always did.
void TablenetApp::joinEnded()
{
    // Acts only while the attempt is still counting down and the link gave a reason.
    if (m_joinTimer->isActive() && !m_link->lostReason().isEmpty())
        stopJoinAttempt(m_link->lostReason());
}

void TablenetApp::stopJoinAttempt(const QString& message)
{
    // Stopped before the message shows, so no tick runs while it waits for the player.
    m_joinTimer->stop();
    // The link is aborted and the dialog leaves its connecting state before the warning appears.
    m_link->abort();
    m_join->setConnecting(false);
    refuse(m_join, message);
}
