/*
 * Drives the program's start-up windows through Qt Test: the image buttons, start menu, host and
 * join dialogs, about box, and a hosting program that takes network connections on a local port.
 * Dialog tests type into child line edits found by object name, answer file and message dialogs
 * through OpenQuestions, and watch signals with QSignalSpy. init() clears QSettings before every
 * test, so each one starts with nothing remembered. The network tests build a WaitingHost, connect
 * plain Caller sockets or a second TablenetApp to its port, and write text frames ending in '+'.
 * They then wait, up to patience milliseconds, for the host to greet, seat or drop each
 * connection.
 */
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "cardui/aboutbox.h"
#include "tablenet/game/game.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/cointossdialog.h"
#include "tablenet/windows/hostdialog.h"
#include "tablenet/windows/imagebutton.h"
#include "tablenet/windows/joindialog.h"
#include "tablenet/windows/startmenu.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "testsupport/openquestions.h"
#include "testsupport/temporaryhome.h"

#include <QApplication>
#include <QCloseEvent>
#include <QFile>
#include <QFileInfo>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QSettings>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QSpontaneKeyEvent>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Folder set at build time that holds the card database and the sample deck the network tests open
// by file name.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// A port nobody listens on, found by letting the system choose one.
quint16 freePort()
{
    // Port 0 lets the system pick a free port; if listen() fails, serverPort() returns 0, which
    // one test checks for.
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    // The probe stops listening when it goes out of scope on return, so the port is free again but
    // not reserved for the caller.
    return probe.serverPort();
}

// The window system's close event is spontaneous, a close() from code is not. sendEvent()
// would clear the flag; notify() delivers the event as it stands, as QTest does for input.
bool closeByFrame(QWidget* window)
{
    // A freshly built event starts out accepted, so the result changes only if the window's close
    // handler ignores it.
    QCloseEvent event;
    QSpontaneKeyEvent::setSpontaneous(&event);
    qApp->notify(window, &event);
    // Delivers anything the close handler posted before the caller inspects signal spies or
    // visibility.
    QCoreApplication::sendPostedEvents();
    // True when the window let itself close; the cancelling test expects false from the dialogs,
    // which keep the decision to their opener.
    return event.isAccepted();
}

// Maps a test-row kind to a dialog: "join" gives a JoinDialog, "solo" a HostDialog in Solo mode,
// and any other string, "host" included, a HostDialog in Host mode.
std::unique_ptr<StartDialog> makeDialog(const QString& kind)
{
    if (kind == "join")
        return std::make_unique<JoinDialog>();
    return std::make_unique<HostDialog>(kind == "solo" ? HostDialog::Mode::Solo
                                                       : HostDialog::Mode::Host);
}

// The questions over one program's windows, when two run side by side.
std::function<QList<const QWidget*>()> windowsOf(const TablenetApp& app)
{
    // Captures app by reference, so the returned function must not outlive that app; each call
    // reads the window pointers afresh, so it follows windows as they open and close.
    return [&app] {
        return QList<const QWidget*>{app.hostDialog(), app.joinDialog(), app.board()};
    };
}

QLineEdit* box(QWidget* dialog, const char* name)
{
    // Searches all descendants by object name and returns null when no QLineEdit has that name.
    return dialog->findChild<QLineEdit*>(name);
}

void click(ImageButton* button)
{
    // QTest clicks at the widget's centre when no position is given.
    QTest::mouseClick(button, Qt::LeftButton);
}

// Milliseconds allowed for every network wait in Caller and in the QTRY_*_WITH_TIMEOUT checks.
constexpr int patience = 10000;

// A copy of the program hosting a game on a free port, waiting for its opponent.
struct WaitingHost
{
    // Fixed seed so the host's random draws repeat from run to run; declared before app because
    // app is built from it.
    SeededRandom random{1};
    // Log folder removed with the struct, so each test's logs stay apart.
    QTemporaryDir logs;
    TablenetApp app;
    // Declared after app so app exists before windowsOf() captures it, and is destroyed before it.
    OpenQuestions questions{windowsOf(app)};
    // Chosen once at construction, so every Caller and a second begin() use the same port.
    quint16 port = freePort();
    // Counts finished signals; the network tests expect none while a game is being set up.
    QSignalSpy finished{&app, &TablenetApp::finished};

    // The second timer interval is the handshake time: one test passes 300 ms to make silent
    // connections time out quickly, the others the library's own value.
    WaitingHost(const CardDatabase& cards, int handshakeMilliseconds) : app(cards, random)
    {
        app.setPort(port);
        // The fallback log folder is a subfolder of the temporary logs folder.
        app.setLogFolders(logs.path(), logs.filePath("fallback"));
        app.setTimerIntervals(5, handshakeMilliseconds);
    }
    bool begin()
    {
        // Returns startGame()'s result; after the wait is cancelled it can be called again on the
        // same port.
        return app.startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Outpost.ZDK");
    }
    bool waiting() const
    {
        // True only while there is no table yet, the host dialog is open and its waiting line
        // shows, so the host is still listening for an opponent.
        return !app.board() && app.hostDialog() &&
               app.hostDialog()->findChild<QLabel*>("waitingLine")->isVisible();
    }
    QString opponent() const
    {
        // Empty until the table exists, so QTRY_COMPARE on this keeps polling until a connection
        // has been seated.
        return app.board() ? app.game()->state().opponentName() : QString();
    }
};

// A connection to the host from a plain socket, as a port check or another program makes it,
// keeping everything the host says.
struct Caller
{
    // A Caller holds its socket by value and the readyRead lambda captures this, so a Caller stays
    // where it was built; the tests keep several of them in unique_ptrs.
    QTcpSocket socket;
    QByteArray heard;

    explicit Caller(quint16 port)
    {
        // Appends every chunk as it arrives, so heard holds everything the host sent, in order,
        // for the socket's whole life.
        QObject::connect(&socket, &QTcpSocket::readyRead, [this] { heard += socket.readAll(); });
        // Connecting is asynchronous; greeted() is the point at which the connection is known to
        // be up.
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    bool greeted()
    {
        // Looks for the frame anywhere in what was heard, so frames sent before it do not matter;
        // returns false after patience ms.
        return QTest::qWaitFor([&] { return heard.contains("001:+"); }, patience);
    }
    bool droppedByHost()
    {
        // Also turns true after the caller's own disconnectFromHost(), so in rows where the caller
        // closes first it shows only that the socket is gone.
        return QTest::qWaitFor([&] { return socket.state() == QAbstractSocket::UnconnectedState; },
                               patience);
    }
    void say(const QByteArray& frames)
    {
        // flush() writes at once instead of on the next event-loop turn, so the frames are on
        // their way before the test starts waiting.
        socket.write(frames);
        socket.flush();
    }
};

} // namespace

class TestStartWindows : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by the WaitingHost tests;
    // hostingAfterACancelledJoinWelcomesTheOpponent opens its own copy.
    CardDatabase m_cards;
    QTemporaryDir m_dir;
    // A valid one-card deck written in initTestCase; chooseDeck() answers file dialogs with it.
    QString m_deckPath;
    // A file only half a header long, used to show that an unreadable deck leaves the earlier
    // choice in place.
    QString m_shortPath;
    // The deck name as it is stored, padded with spaces to DeckFile::textSize: with a size of N,
    // the 11 letters are followed by N−11 spaces, and the deck box shows that padded text.
    const QString m_storedName = QStringLiteral("Iron Wolves").leftJustified(DeckFile::textSize);

    void chooseDeck(StartDialog& dialog, OpenQuestions& questions)
    {
        // Queues the file dialog's answer before the click that opens it.
        questions.fileAnswers << m_deckPath;
        click(dialog.button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());
        // Choosing a deck shows one plain message, so this clears it; later checks on shown then
        // see only what the test itself caused.
        questions.shown.clear();
    }

private slots:
    void initTestCase()
    {
        // The dialogs remember the player's choices: never in the real user's settings.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        QVERIFY(m_dir.isValid());
        // One entry is enough for DeckFile::write to produce a readable file whose stored name the
        // dialogs can show.
        Deck deck;
        deck.header.deckName = "Iron Wolves";
        deck.entries.append({12, 3, "Rust Hound"});
        m_deckPath = m_dir.filePath("wolves.zdk");
        QVERIFY2(DeckFile::write(m_deckPath, deck, &error), qPrintable(error));

        // Half a header: the file opens but cannot be read as a deck.
        m_shortPath = m_dir.filePath("short.zdk");
        // The file is closed, and its bytes written out, when shortFile goes out of scope at the
        // end of this function.
        QFile shortFile(m_shortPath);
        QVERIFY(shortFile.open(QIODevice::WriteOnly));
        shortFile.write(QByteArray(DeckFile::headerSize / 2, 'x'));
    }

    void buttonActivatesOnRelease_data()
    {
        QTest::addColumn<QPoint>("releaseAt");
        // One release point on the 150×40 button and two outside it; every row expects exactly one
        // activation, so releasing after a press activates the button wherever the pointer is.
        QTest::newRow("on the button") << QPoint(75, 20);
        QTest::newRow("above and left of it") << QPoint(-30, -30);
        QTest::newRow("far to the right") << QPoint(600, 20);
    }

    void buttonActivatesOnRelease()
    {
        QFETCH(QPoint, releaseAt);
        ImageButton button("Host a Game");
        button.resize(150, 40);
        QSignalSpy activated(&button, &ImageButton::activated);

        // The press lands inside the button at (10, 10); only the release point varies between
        // rows.
        QTest::mousePress(&button, Qt::LeftButton, {}, QPoint(10, 10));
        QVERIFY(button.isDown());
        QCOMPARE(activated.count(), 0);

        QTest::mouseRelease(&button, Qt::LeftButton, {}, releaseAt);
        QVERIFY(!button.isDown());
        QCOMPARE(activated.count(), 1);
    }

    void buttonActivatesFromKeyboard_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::addColumn<bool>("onPress");
        // Space activates only on release, while Return and Enter activate on press and must not
        // activate again on release.
        QTest::newRow("Space, on release") << Qt::Key_Space << false;
        QTest::newRow("Return, at once") << Qt::Key_Return << true;
        QTest::newRow("Enter, at once") << Qt::Key_Enter << true;
    }

    void buttonActivatesFromKeyboard()
    {
        QFETCH(Qt::Key, key);
        QFETCH(bool, onPress);
        ImageButton button("Quit");
        // StrongFocus lets the button take keyboard focus by Tab or click, which the key tests
        // depend on.
        QCOMPARE(button.focusPolicy(), Qt::StrongFocus);
        QSignalSpy activated(&button, &ImageButton::activated);

        QTest::keyPress(&button, key);
        QCOMPARE(activated.count(), onPress ? 1 : 0);
        QTest::keyRelease(&button, key);
        // Still 1 after the release, so Return and Enter do not fire twice.
        QCOMPARE(activated.count(), 1);
    }

    void startMenuButtons_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("request");
        // Row numbers are the button indices the menu hands out, with the label and the signal
        // each one emits.
        QTest::newRow("0") << 0 << "Host a Game"
                           << "host";
        QTest::newRow("1") << 1 << "Join a Game"
                           << "join";
        QTest::newRow("2") << 2 << "Quit"
                           << "quit";
        QTest::newRow("3") << 3 << "Play Alone (Sample Draw)"
                           << "solo";
    }

    void startMenuButtons()
    {
        QFETCH(int, index);
        QFETCH(QString, label);
        QFETCH(QString, request);
        StartMenu menu;
        QStringList heard;
        connect(&menu, &StartMenu::hostRequested, [&] { heard << "host"; });
        connect(&menu, &StartMenu::joinRequested, [&] { heard << "join"; });
        connect(&menu, &StartMenu::quitRequested, [&] { heard << "quit"; });
        connect(&menu, &StartMenu::soloRequested, [&] { heard << "solo"; });

        QCOMPARE(menu.button(index)->text(), label);
        click(menu.button(index));
        // Comparing the whole list checks that exactly one signal fired and that it was the
        // expected one.
        QCOMPARE(heard, QStringList{request});
    }

    void startMenuClosedByFrameQuits()
    {
        StartMenu menu;
        QSignalSpy quit(&menu, &StartMenu::quitRequested);
        menu.show();
        // A close from the window frame is accepted and counts as quitting.
        QVERIFY(closeByFrame(&menu));
        QCOMPARE(quit.count(), 1);

        // Closing the menu to open a dialog is not quitting.
        menu.show();
        // close() from code is not spontaneous, so the count stays at 1.
        menu.close();
        QVERIFY(!menu.isVisible());
        QCOMPARE(quit.count(), 1);
    }

    // Each test starts as a player's first run, with nothing remembered.
    void init() { QSettings().clear(); }

    // The dialogs open with the name, address, port and deck of the last game the player
    // started from them; a deck gone since leaves the deck box empty. A game started from the
    // command line changes nothing remembered.
    void theDialogsRememberTheLastChoices()
    {
        // Declared outside the scopes so it outlives every dialog and records the questions of all
        // of them.
        OpenQuestions questions;
        {
            HostDialog host(HostDialog::Mode::Host);
            QCOMPARE(box(&host, "nameBox")->text(), QString());
            // With nothing remembered, the name box is empty and the port box holds the default
            // "1001".
            QCOMPARE(box(&host, "portBox")->text(), QStringLiteral("1001"));
            // The typed spaces are trimmed before saving; the join dialog below reads the name
            // back without them.
            QTest::keyClicks(box(&host, "nameBox"), "  Alice ");
            box(&host, "portBox")->clear();
            QTest::keyClicks(box(&host, "portBox"), "4711");
            chooseDeck(host, questions);
            QSignalSpy begin(&host, &HostDialog::beginRequested);
            click(host.button(StartDialog::Action));
            QCOMPARE(begin.count(), 1);
            // The port is read from the box as typed, not the default.
            QCOMPARE(host.port(), quint16(4711));
        }
        {
            JoinDialog join;
            // A join dialog opened after a host dialog shows the host dialog's saved choices, so
            // both kinds share one set of remembered values.
            QCOMPARE(box(&join, "nameBox")->text(), QStringLiteral("Alice"));
            QCOMPARE(box(&join, "portBox")->text(), QStringLiteral("4711"));
            // The deck box shows the padded stored name read from the remembered file, and
            // deckPath() that file's path.
            QCOMPARE(box(&join, "deckBox")->text(), m_storedName);
            QCOMPARE(join.deckPath(), m_deckPath);
            // On first use the address box holds the loopback address.
            QCOMPARE(box(&join, "addressBox")->text(), QStringLiteral("127.0.0.1"));
            box(&join, "addressBox")->clear();
            // The surrounding spaces are dropped before saving, as the next scope sees.
            QTest::keyClicks(box(&join, "addressBox"), " 10.0.0.7 ");
            QSignalSpy connectRequest(&join, &JoinDialog::connectRequested);
            click(join.button(StartDialog::Action));
            QCOMPARE(connectRequest.count(), 1);
        }
        {
            JoinDialog join;
            QCOMPARE(box(&join, "addressBox")->text(), QStringLiteral("10.0.0.7"));
            // As from the command line: the remembered choices stay the player's own.
            join.setName(QStringLiteral("Script"));
            join.setAddress(QStringLiteral("192.168.1.2"));
            join.pressAction();
        }
        {
            JoinDialog join;
            QCOMPARE(box(&join, "nameBox")->text(), QStringLiteral("Alice"));
            QCOMPARE(box(&join, "addressBox")->text(), QStringLiteral("10.0.0.7"));
        }
        // Points the remembered deck at a file that does not exist.
        QSettings().setValue("start/deck", m_dir.filePath("moved away.zdk"));
        HostDialog host(HostDialog::Mode::Solo);
        QCOMPARE(box(&host, "deckBox")->text(), QString());
        QCOMPARE(host.deckPath(), QString());
        // A missing remembered deck empties the deck box and path without showing any message.
        QVERIFY(questions.shown.isEmpty());
    }

    // Hosting and joining need a port; playing alone shows none.
    void thePortIsAskedForWhereAGameNeedsOne_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typedPort");
        QTest::addColumn<bool>("refused");
        // An empty port and port 0 are both refused with the range message; with an empty port in
        // solo mode the game still begins.
        QTest::newRow("host, no port") << "host" << "" << true;
        QTest::newRow("host, port 0") << "host" << "0" << true;
        QTest::newRow("join, no port") << "join" << "" << true;
        QTest::newRow("join, port 2000") << "join" << "2000" << false;
        QTest::newRow("alone, no port") << "solo" << "" << false;
    }

    void thePortIsAskedForWhereAGameNeedsOne()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typedPort);
        QFETCH(bool, refused);
        OpenQuestions questions;
        const auto dialog = makeDialog(kind);
        dialog->show();
        // isVisible() needs the dialog shown; the port box is hidden only in solo mode.
        QCOMPARE(box(dialog.get(), "portBox")->isVisible(), kind != "solo");
        QTest::keyClicks(box(dialog.get(), "nameBox"), "Bob");
        box(dialog.get(), "portBox")->clear();
        QTest::keyClicks(box(dialog.get(), "portBox"), typedPort);
        chooseDeck(*dialog, questions);
        // The two dialog types emit different signals with different arguments, so the spy is set
        // up from the signature string.
        QSignalSpy begin(dialog.get(), kind == "join" ? SIGNAL(connectRequested(QString, QString, QString))
                                                      : SIGNAL(beginRequested(QString, QString)));
        click(dialog->button(StartDialog::Action));
        // Waits until every question has been answered before counting signals and messages.
        QVERIFY(questions.settle());
        QCOMPARE(begin.count(), refused ? 0 : 1);
        QCOMPARE(questions.texts(),
                 refused ? QStringList{"You must enter a Port from 1 to 65535!"} : QStringList{});
    }

    void captions_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("caption");
        QTest::newRow("host") << "host"
                              << "Host Game";
        QTest::newRow("solo") << "solo"
                              << "Play Alone (Sample Draw)";
        QTest::newRow("join") << "join"
                              << "Join Game";
    }

    void captions()
    {
        QFETCH(QString, kind);
        QFETCH(QString, caption);
        OpenQuestions questions;
        const auto dialog = makeDialog(kind);
        QCOMPARE(dialog->windowTitle(), caption);
    }

    void hostBegin_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<bool>("withDeck");
        QTest::addColumn<QString>("message");
        QTest::addColumn<QString>("name");
        // Rows show the check order: the name is checked first, even with a deck chosen, a name of
        // spaces counts as none, and the deck is checked only once a name is given.
        QTest::newRow("nothing given") << "" << false << "You must enter a Name!"
                                       << "";
        QTest::newRow("blank name") << "   " << true << "You must enter a Name!"
                                    << "";
        QTest::newRow("no deck") << "Alice" << false << "You must select a Deck!"
                                 << "";
        QTest::newRow("name and deck") << "  Alice " << true << ""
                                       << "Alice";
    }

    void hostBegin()
    {
        QFETCH(QString, typed);
        QFETCH(bool, withDeck);
        QFETCH(QString, message);
        QFETCH(QString, name);
        OpenQuestions questions;
        HostDialog host(HostDialog::Mode::Host);
        QSignalSpy begin(&host, &HostDialog::beginRequested);
        QTest::keyClicks(box(&host, "nameBox"), typed);
        if (withDeck)
            chooseDeck(host, questions);

        click(host.button(StartDialog::Action));

        if (message.isEmpty()) {
            QVERIFY(questions.shown.isEmpty());
            QCOMPARE(begin.count(), 1);
            // The signal carries the trimmed name and the chosen deck's path.
            QCOMPARE(begin.at(0), (QVariantList{name, m_deckPath}));
        } else {
            // Exactly one warning is shown per refused click, however many fields are missing.
            QCOMPARE(questions.shown.size(), 1);
            QCOMPARE(questions.shown.at(0).title, "Valdrake: Internet Player");
            QCOMPARE(questions.shown.at(0).text, message);
            QCOMPARE(questions.shown.at(0).icon, QMessageBox::Warning);
            QCOMPARE(begin.count(), 0);
        }
    }

    void joinConnect_data()
    {
        QTest::addColumn<QString>("typedName");
        QTest::addColumn<QString>("typedAddress");
        QTest::addColumn<bool>("withDeck");
        QTest::addColumn<QString>("message");
        // Checks run in the order name, address, deck: with no address and no deck the address
        // message comes first, and an address of spaces counts as none.
        QTest::newRow("nothing given") << ""
                                       << "" << false << "You must enter a Name!";
        QTest::newRow("no address, no deck") << "Bob"
                                             << "" << false << "You must enter an IP Address!";
        QTest::newRow("blank address") << "Bob"
                                       << "   " << true << "You must enter an IP Address!";
        QTest::newRow("no deck") << "Bob"
                                 << "127.0.0.1" << false << "You must select a Deck!";
        QTest::newRow("all given") << " Bob "
                                   << " 10.0.0.7  " << true << "";
    }

    void joinConnect()
    {
        QFETCH(QString, typedName);
        QFETCH(QString, typedAddress);
        QFETCH(bool, withDeck);
        QFETCH(QString, message);
        OpenQuestions questions;
        JoinDialog join;
        QSignalSpy connectRequest(&join, &JoinDialog::connectRequested);
        // The address box starts at the loopback address, so each row clears it before typing.
        QCOMPARE(box(&join, "addressBox")->text(), "127.0.0.1");
        QTest::keyClicks(box(&join, "nameBox"), typedName);
        box(&join, "addressBox")->clear();
        QTest::keyClicks(box(&join, "addressBox"), typedAddress);
        if (withDeck)
            chooseDeck(join, questions);

        click(join.button(StartDialog::Action));

        if (message.isEmpty()) {
            QVERIFY(questions.shown.isEmpty());
            QCOMPARE(connectRequest.count(), 1);
            // Name and address reach the signal trimmed of surrounding spaces.
            QCOMPARE(connectRequest.at(0), (QVariantList{"Bob", "10.0.0.7", m_deckPath}));
        } else {
            QCOMPARE(questions.texts(), QStringList{message});
            QCOMPARE(questions.shown.at(0).title, "Valdrake: Internet Player");
            QCOMPARE(questions.shown.at(0).icon, QMessageBox::Warning);
            QCOMPARE(connectRequest.count(), 0);
        }
    }

    void selectDeckShowsStoredName()
    {
        OpenQuestions questions;
        HostDialog host(HostDialog::Mode::Solo);
        questions.fileAnswers << m_deckPath;

        click(host.button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());

        // After a readable deck is chosen, the box shows its padded stored name and deckPath() its
        // full path.
        QCOMPARE(box(&host, "deckBox")->text(), m_storedName);
        QCOMPARE(host.deckPath(), m_deckPath);
        QCOMPARE(questions.shown.size(), 1);
        // Choosing a deck shows one message with no icon, which chooseDeck() clears for the other
        // tests.
        QCOMPARE(questions.shown.at(0).icon, QMessageBox::NoIcon);
    }

    // The deck's file dialog opens at first in the documents folder, then where a deck was last
    // chosen, in this dialog or the next one; never in the program's folder.
    void selectDeckOpensInTheFolderLastUsed()
    {
        // Runs with a temporary home folder, so the default Documents folder lies under
        // home.path().
        const TemporaryHome home(true);
        // Forgets where earlier file dialogs opened, so the first dialog here starts at the
        // default.
        QSettings().remove("fileDialogs");
        OpenQuestions questions;
        {
            HostDialog host(HostDialog::Mode::Solo);
            questions.fileAnswers << m_deckPath;
            click(host.button(StartDialog::SelectDeck));
            QVERIFY(questions.settle());
            QCOMPARE(host.deckPath(), m_deckPath);
        }
        JoinDialog join;
        click(join.button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());
        // The first file dialog opens in Documents; the second, in a different dialog, opens in
        // the folder of the deck chosen in the first.
        QCOMPARE(questions.fileDialogFolders,
                 (QStringList{home.path() + "/Documents", QFileInfo(m_deckPath).absolutePath()}));
    }

    void selectDeckKeepsChoice_data()
    {
        QTest::addColumn<QString>("answer");
        // With no answer queued the file dialog is treated as cancelled; the other two rows answer
        // with files that cannot be read as decks.
        QTest::newRow("file dialog cancelled") << "";
        QTest::newRow("file shorter than a header") << m_shortPath;
        QTest::newRow("file missing") << m_dir.filePath("absent.zdk");
    }

    void selectDeckKeepsChoice()
    {
        QFETCH(QString, answer);
        OpenQuestions questions;
        HostDialog host(HostDialog::Mode::Host);
        chooseDeck(host, questions);
        if (!answer.isEmpty())
            questions.fileAnswers << answer;

        click(host.button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());

        // A cancelled or failed choice keeps the deck chosen before it, both in the box and in
        // deckPath().
        QCOMPARE(box(&host, "deckBox")->text(), m_storedName);
        QCOMPARE(host.deckPath(), m_deckPath);
        // Every row ends with the same single recorded question with empty text, whether the file
        // dialog was cancelled or the file could not be read.
        QCOMPARE(questions.texts(), QStringList{QString()});
    }

    void nameBoxes_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("kept");
        // Typed '+' and '$' characters are dropped as they are typed; '+' is also the character
        // that ends each frame written in the network tests.
        QTest::newRow("host, reserved characters") << "host"
                                                   << "+Al$i+ce$"
                                                   << "Alice";
        QTest::newRow("join, reserved characters") << "join"
                                                   << "B$o+b"
                                                   << "Bob";
        // Names stop at 10 characters: "Isolde the" and "ABCDEFGHIJ" are each 10 long, and the
        // rest of the typing is ignored.
        QTest::newRow("host, too long") << "host"
                                        << "Isolde the Brave"
                                        << "Isolde the";
        QTest::newRow("join, too long") << "join"
                                        << "ABCDEFGHIJKL"
                                        << "ABCDEFGHIJ";
    }

    void nameBoxes()
    {
        QFETCH(QString, kind);
        QFETCH(QString, typed);
        QFETCH(QString, kept);
        OpenQuestions questions;
        const auto dialog = makeDialog(kind);
        QTest::keyClicks(box(dialog.get(), "nameBox"), typed);
        QCOMPARE(box(dialog.get(), "nameBox")->text(), kept);
    }

    void cancelling_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::addColumn<QString>("how");
        // Escape is tried only on the host dialog; each way of cancelling must emit cancelled
        // exactly once.
        QTest::newRow("host, Cancel") << "host"
                                      << "button";
        QTest::newRow("host, Escape") << "host"
                                      << "escape";
        QTest::newRow("host, frame") << "host"
                                     << "frame";
        QTest::newRow("join, Cancel") << "join"
                                      << "button";
        QTest::newRow("join, frame") << "join"
                                     << "frame";
    }

    void cancelling()
    {
        QFETCH(QString, kind);
        QFETCH(QString, how);
        OpenQuestions questions;
        const auto dialog = makeDialog(kind);
        // cancelled belongs to the shared base class, so one spy works for either dialog type.
        QSignalSpy cancelled(dialog.get(), &StartDialog::cancelled);
        dialog->show();

        if (how == "button")
            click(dialog->button(StartDialog::Cancel));
        else if (how == "escape")
            QTest::keyClick(dialog.get(), Qt::Key_Escape);
        else
            QVERIFY(!closeByFrame(dialog.get()));

        QCOMPARE(cancelled.count(), 1);
        // Whoever opened the dialog decides whether it closes.
        QVERIFY(dialog->isVisible());

        // A close from code neither emits cancelled again nor is refused.
        dialog->close();
        QVERIFY(!dialog->isVisible());
        QCOMPARE(cancelled.count(), 1);
    }

    void hostWaiting()
    {
        OpenQuestions questions;
        HostDialog host(HostDialog::Mode::Host);
        auto* label = host.findChild<QLabel*>("waitingLine");
        QCOMPARE(label->text(), "Waiting for opponent to connect...");
        // The dialog is never shown, so visibility is checked relative to it with isVisibleTo().
        QVERIFY(!label->isVisibleTo(&host));
        host.setWaiting(true);
        QVERIFY(label->isVisibleTo(&host));
        host.setWaiting(false);
        QVERIFY(!label->isVisibleTo(&host));
    }

    void joinConnecting()
    {
        OpenQuestions questions;
        JoinDialog join;
        QSignalSpy connectRequest(&join, &JoinDialog::connectRequested);
        QTest::keyClicks(box(&join, "nameBox"), "Bob");
        chooseDeck(join, questions);
        auto* countdown = join.findChild<QLabel*>("countdownLine");
        QVERIFY(!countdown->isVisibleTo(&join));

        join.setConnecting(true);
        // The countdown line reads "Connecting..." followed by the number passed in.
        join.showCountdown(60);
        QVERIFY(countdown->isVisibleTo(&join));
        QCOMPARE(countdown->text(), "Connecting...60");
        QVERIFY(box(&join, "nameBox")->isReadOnly());
        QVERIFY(box(&join, "addressBox")->isReadOnly());
        QVERIFY(join.button(StartDialog::Cancel)->isEnabled());
        // While connecting, Action and Select Deck do nothing: no signal and no question, not even
        // a file dialog; only Cancel stays enabled.
        click(join.button(StartDialog::Action));
        click(join.button(StartDialog::SelectDeck));
        QCOMPARE(connectRequest.count(), 0);
        QVERIFY(questions.shown.isEmpty());

        join.setConnecting(false);
        QVERIFY(!countdown->isVisibleTo(&join));
        QVERIFY(!box(&join, "nameBox")->isReadOnly());
        QVERIFY(!box(&join, "addressBox")->isReadOnly());
        // The deck chosen before connecting is still held, so Action emits at once after
        // connecting ends.
        click(join.button(StartDialog::Action));
        QCOMPARE(connectRequest.count(), 1);
    }

    // A given-up join attempt must not leave its socket behind: the host's listener would take
    // it for a running game and turn every opponent away.
    void hostingAfterACancelledJoinWelcomesTheOpponent()
    {
        CardDatabase cards;
        QString error;
        QVERIFY2(cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        OpenQuestions questions;
        SeededRandom random(1);
        QTemporaryDir logs;
        TablenetApp app(cards, random);
        const quint16 port = freePort();
        QVERIFY(port != 0);
        app.setPort(port);
        app.setLogFolders(logs.path(), logs.filePath("fallback"));
        app.setTimerIntervals(100);
        const QString deck = programDir + "/Outpost.ZDK";

        app.start();
        // The about box shown at start-up has one push button; clicking it leads on to the start
        // menu.
        QTest::mouseClick(app.aboutBox()->findChild<QPushButton*>(), Qt::LeftButton);
        QVERIFY(app.startMenu() && app.startMenu()->isVisible());
        click(app.startMenu()->button(StartMenu::Join));
        JoinDialog* join = app.joinDialog();
        QVERIFY(join);
        // "Bo" is the name the fake opponent later sends in its naming frame.
        QTest::keyClicks(box(join, "nameBox"), "Bo");
        questions.fileAnswers << deck;
        click(join->button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());
        click(join->button(StartDialog::Action));
        auto* countdown = join->findChild<QLabel*>("countdownLine");
        // The connect attempt starts asynchronously, so the countdown is polled for.
        QTRY_VERIFY(countdown->isVisible() && countdown->text().startsWith("Connecting..."));
        // The first Cancel stops the running attempt and reports it; the second, after the
        // questions settle, leaves the dialog for the start menu.
        click(join->button(StartDialog::Cancel));
        QCOMPARE(questions.shown.last().text, QStringLiteral("Connect attempt stopped by user."));
        QVERIFY(questions.settle());
        click(join->button(StartDialog::Cancel));
        QVERIFY(app.startMenu()->isVisible());

        click(app.startMenu()->button(StartMenu::Host));
        HostDialog* host = app.hostDialog();
        QVERIFY(host);
        QTest::keyClicks(box(host, "nameBox"), "Ann");
        questions.fileAnswers << deck;
        click(host->button(StartDialog::SelectDeck));
        QVERIFY(questions.settle());
        click(host->button(StartDialog::Action));
        // The host is now listening on the same port the cancelled join tried.
        QVERIFY(host->findChild<QLabel*>("waitingLine")->isVisible());

        QTcpSocket opponent;
        QByteArray received;
        connect(&opponent, &QTcpSocket::readyRead, [&] { received += opponent.readAll(); });
        opponent.connectToHost(QHostAddress::LocalHost, port);
        // The host offers the slot exchange and greets whoever connects; the table is up once
        // the opponent has named itself.
        QTRY_VERIFY2(received.startsWith("092:+001:+"), received.left(80).constData());
        opponent.write("002:Bo+");
        QTRY_VERIFY(app.board());
        QCOMPARE(opponent.state(), QAbstractSocket::ConnectedState);
        // The opponent's connection stays up and no disconnect is reported once the table opens.
        QVERIFY(!questions.texts().contains("Your opponent has disconnected."));
    }

    // Connections that never name a player, as a port check makes them, are dropped without a
    // word and the host goes on waiting; the joiner that comes next is seated.
    void aConnectionThatNamesNoPlayerLeavesTheHostWaiting_data()
    {
        QTest::addColumn<QByteArray>("said");
        QTest::addColumn<bool>("closes");

        // Each row gives what a caller writes and whether it then closes itself; the silent rows
        // rely on the host dropping the connection by itself.
        QTest::newRow("connects and closes") << QByteArray() << true;
        QTest::newRow("answers the slot offer and closes") << QByteArray("092:+") << true;
        QTest::newRow("an unfinished name, then closes") << QByteArray("002:Mall") << true;
        QTest::newRow("an empty name, then closes") << QByteArray("002:  +") << true;
        QTest::newRow("chats instead of naming itself") << QByteArray("004:hello+") << false;
        QTest::newRow("says nothing") << QByteArray() << false;
        QTest::newRow("more than any joiner says first")
            << QByteArray("004:x+").repeated(60000) << false;
    }
    void aConnectionThatNamesNoPlayerLeavesTheHostWaiting()
    {
        QFETCH(QByteArray, said);
        QFETCH(bool, closes);
        // A 300 ms handshake time makes the host drop connections that stay silent, well within
        // patience.
        WaitingHost host(m_cards, 300);
        QVERIFY(host.begin());

        Caller check(host.port);
        QVERIFY(check.greeted());
        check.say(said);
        if (closes)
            check.socket.disconnectFromHost();
        // The caller's socket must be gone before the host is checked to be still waiting.
        QVERIFY(check.droppedByHost());
        QVERIFY(host.waiting());

        Caller joiner(host.port);
        QVERIFY(joiner.greeted());
        // The slot answer and the name arrive in one write, so the host must split frames within a
        // single read.
        joiner.say("092:+002:Bo+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
        // The host answers a seated joiner with its own name frame.
        QTRY_VERIFY_WITH_TIMEOUT(joiner.heard.contains("002:Ann+"), patience);
        // Long enough for a wrongly reported end of the connection to have arrived.
        QTest::qWait(100);
        // Prints every recorded question's text if any was shown.
        QVERIFY2(host.questions.shown.isEmpty(), qPrintable(host.questions.texts().join(u'\n')));
        QCOMPARE(host.finished.count(), 0);
        QCOMPARE(joiner.socket.state(), QAbstractSocket::ConnectedState);
    }

    // While the player looks at another window, the opponent's moves ask for attention the
    // desktop's way: once for a burst of frames, and once more only after the player has been
    // back at the table. Frames while the table is active ask nothing.
    void theOpponentAsksForAttentionOncePerBurst()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        Caller joiner(host.port);
        QVERIFY(joiner.greeted());
        joiner.say("092:+002:Bo+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
        TableWindow* board = host.app.board();
        int asked = 0;
        // Counts attention requests instead of letting them reach the desktop.
        board->setAttentionRequest([&asked] { ++asked; });
        // The coin toss the joiner's name brings is set aside first.
        QTRY_VERIFY_WITH_TIMEOUT(board->coinTossDialog(), patience);
        board->coinTossDialog()->reject();
        // Polls the host's chat until it ends with "name:text" followed by CR LF, the form each
        // received chat frame takes there.
        const auto chatEnds = [&](const QString& line) {
            return QTest::qWaitFor(
                [&] { return host.app.game()->chat().text().endsWith(line + "\r\n"); }, patience);
        };
        const auto activate = [](QWidget* window) {
            window->activateWindow();
            return QTest::qWaitForWindowActive(window);
        };
        // A second top-level window to move activation to, so the table counts as not active.
        QWidget elsewhere;
        elsewhere.show();

        QVERIFY(activate(board));
        joiner.say("004:at the table+");
        QVERIFY(chatEnds("Bo:at the table"));
        QCOMPARE(asked, 0);

        QVERIFY(activate(&elsewhere));
        // Five frames arrive while the player is away; all five must reach the chat, yet only one
        // request is made.
        for (int frame = 1; frame <= 5; ++frame) {
            joiner.say(QStringLiteral("004:move %1+").arg(frame).toLatin1());
            QVERIFY(chatEnds(QStringLiteral("Bo:move %1").arg(frame)));
        }
        QCOMPARE(asked, 1);

        // Coming back to the table and leaving again allows one more request, so the next frame
        // raises the count to 2.
        QVERIFY(activate(board));
        QVERIFY(activate(&elsewhere));
        joiner.say("004:again+");
        QVERIFY(chatEnds("Bo:again"));
        QCOMPARE(asked, 2);
    }

    // The table names both stockpiles the moment the opponent's name arrives, not at some
    // later look.
    void theNamesShowAsTheOpponentsNameArrives()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        Caller joiner(host.port);
        QVERIFY(joiner.greeted());
        joiner.say("092:+002:Bo+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
        // Checked right after the opponent's name appears, with no further wait: the lower name is
        // the host's own, the upper the opponent's.
        const TableSurface* table = host.app.board()->table();
        QCOMPARE(table->lowerName(), QStringLiteral("Ann"));
        QCOMPARE(table->upperName(), QStringLiteral("Bo"));
    }

    // A connection that holds the table without a word no longer keeps the opponent out: the
    // real joiner, another copy of the program, takes the seat and both tables open, and the
    // silent connection is let go.
    void aSilentConnectionGivesWayToTheJoiner()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        Caller silent(host.port);
        QVERIFY(silent.greeted());

        // A different seed from the host's 1, so the two programs do not draw alike.
        SeededRandom joinerRandom(2);
        TablenetApp joiner(m_cards, joinerRandom);
        OpenQuestions joinerQuestions{windowsOf(joiner)};
        joiner.setPort(host.port);
        // Logs go to the host's temporary folder, so they are removed with it.
        joiner.setLogFolders(host.logs.path(), host.logs.filePath("fallback"));
        joiner.setTimerIntervals(5);
        // Both tables must open while the silent connection, greeted before the joiner arrived,
        // still holds a place.
        QVERIFY(joiner.startGame(TablenetApp::Mode::Join, "Bo", programDir + "/Outpost.ZDK",
                                 "127.0.0.1"));

        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
        QTRY_VERIFY_WITH_TIMEOUT(joiner.board() && joiner.game()->state().opponentName() == "Ann",
                                 patience);
        // The silent connection is let go once the joiner is seated.
        QVERIFY(silent.droppedByHost());
        // Gives a late message or finished signal time to arrive before the checks.
        QTest::qWait(100);
        QVERIFY(host.questions.shown.isEmpty());
        QVERIFY(joinerQuestions.shown.isEmpty());
        QCOMPARE(host.finished.count(), 0);
    }

    // Several connections wait side by side; the first to name its player takes the seat and
    // the others are let go, whenever they came.
    void theFirstToNameItsPlayerTakesTheSeat()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        std::vector<std::unique_ptr<Caller>> callers;
        for (int i = 0; i < 3; ++i) {
            callers.push_back(std::make_unique<Caller>(host.port));
            QVERIFY(callers.back()->greeted());
        }
        // The second caller sends the slot answer, its name and a chat line in one write, ahead of
        // the others.
        callers[1]->say("092:+002:Cy+004:first words+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Cy"), patience);
        // A name arriving after the seat is taken is refused by closing the connection.
        callers[0]->say("002:Al+");
        QVERIFY(callers[0]->droppedByHost());
        QVERIFY(callers[2]->droppedByHost());
        // What the seated joiner said with its name is heard, in order.
        QTRY_VERIFY_WITH_TIMEOUT(
            host.app.game()->chat().text().contains("QZ:Cy is online!\r\nCy:first words\r\n"),
            patience);
        QCOMPARE(host.opponent(), QStringLiteral("Cy"));
        QCOMPARE(callers[1]->socket.state(), QAbstractSocket::ConnectedState);
    }

    // A crowd of silent connections cannot keep the joiner out: each newcomer beyond the
    // waiting room lets the oldest go.
    void aCrowdOfSilentConnectionsCannotKeepTheJoinerOut()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        std::vector<std::unique_ptr<Caller>> crowd;
        // Fills the waiting room to PeerLink::maxPendingJoiners connections, all greeted.
        for (int i = 0; i < PeerLink::maxPendingJoiners; ++i) {
            crowd.push_back(std::make_unique<Caller>(host.port));
            QVERIFY(crowd.back()->greeted());
        }
        Caller joiner(host.port);
        QVERIFY(joiner.greeted());
        // One more arrival drops the oldest waiting connection and keeps the newest.
        QVERIFY(crowd.front()->droppedByHost());
        QCOMPARE(crowd.back()->socket.state(), QAbstractSocket::ConnectedState);
        joiner.say("002:Bo+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
        // Once the joiner is seated, every connection still waiting is dropped.
        for (const auto& caller : crowd)
            QVERIFY(caller->droppedByHost());
    }

    // Cancelling the wait lets every waiting connection go; hosting again greets anew.
    void cancellingTheWaitLetsWaitingConnectionsGo()
    {
        WaitingHost host(m_cards, PeerLink::handshakeMilliseconds);
        QVERIFY(host.begin());
        Caller early(host.port);
        QVERIFY(early.greeted());
        // Cancelling the host dialog stops the wait and lets waiting connections go.
        click(host.app.hostDialog()->button(StartDialog::Cancel));
        QVERIFY(early.droppedByHost());

        // Begins hosting again on the same port, with the same name and deck.
        QVERIFY(host.begin());
        Caller joiner(host.port);
        QVERIFY(joiner.greeted());
        // A newcomer after the restart hears exactly the two greeting frames, nothing left over
        // from the cancelled wait.
        QCOMPARE(joiner.heard, QByteArray("092:+001:+"));
        joiner.say("002:Bo+");
        QTRY_COMPARE_WITH_TIMEOUT(host.opponent(), QStringLiteral("Bo"), patience);
    }

    void aboutBoxVersion_data()
    {
        QTest::addColumn<QString>("applicationVersion");
        QTest::addColumn<QString>("shown");
        QTest::newRow("set by the program") << "2.3.1"
                                            << "Version 2.3.1";
        // With no application version set, the box shows "Version 0.1".
        QTest::newRow("not set") << ""
                                 << "Version 0.1";
    }

    void aboutBoxVersion()
    {
        QFETCH(QString, applicationVersion);
        QFETCH(QString, shown);
        // The version is read when the box is built; it is reset straight after, so other tests
        // see none, and the label must keep what it read.
        QCoreApplication::setApplicationVersion(applicationVersion);
        AboutBox about("Valdrake: Ironvale Internet Player", "Play it.");
        QCoreApplication::setApplicationVersion(QString());
        QCOMPARE(about.findChild<QLabel*>("versionLine")->text(), shown);
    }

    void aboutBoxOkCloses()
    {
        AboutBox about("Valdrake: Ironvale Internet Player", "Play it.");
        about.show();
        QPushButton* ok = about.findChild<QPushButton*>();
        // The ampersand marks the button's keyboard mnemonic.
        QCOMPARE(ok->text(), "&Ok");
        QTest::mouseClick(ok, Qt::LeftButton);
        QVERIFY(!about.isVisible());
    }
};

// QTEST_MAIN creates the QApplication and runs the private slots in order, calling init() before
// each test function.
QTEST_MAIN(TestStartWindows)
#include "tst_startwindows.moc"
