#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/cointossdialog.h"
#include "tablenet/windows/tablewindow.h"
#include "testsupport/floodframes.h"
#include "testsupport/hostilepeer.h"
#include "testsupport/openquestions.h"

#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
constexpr int patience = 15000;

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// How many frames of a piece of the flood ask the table for its status.
int statusRequestsIn(const QByteArray& bytes)
{
    int count = 0;
    for (const QString& frame : AnsiText::decode(bytes).split(u'+')) {
        const std::optional<Protocol::Message> message = Protocol::decode(frame);
        count += message && std::holds_alternative<Protocol::StatusRequest>(*message);
    }
    return count;
}

} // namespace

// A table hosting a game for a peer that is not one of these programs and does not play by the
// rules: it floods the table over real loopback TCP.
class TestFlood : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_logs;
    std::unique_ptr<OpenQuestions> m_questions;
    SeededRandom m_random{5};
    std::unique_ptr<TablenetApp> m_app;
    std::unique_ptr<QSignalSpy> m_finished;
    std::unique_ptr<HostilePeer> m_peer;

    Game& game() const { return *m_app->game(); }
    QStringList peerLines() const
    {
        QStringList lines;
        for (const QString& line : game().chat().text().split("\r\n"))
            if (line.startsWith("Mallory:"))
                lines.append(line);
        return lines;
    }

    // The table hosts, the peer joins, names itself and the host calls the coin toss: from here
    // on the peer may say anything.
    bool joinAsPeer(int receiveBuffer = 0)
    {
        const quint16 port = freePort();
        m_app->setPort(port);
        if (!m_app->startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Outpost.ZDK"))
            return false;
        if (!m_peer->connectTo(port, receiveBuffer))
            return false;
        if (!QTest::qWaitFor(
                [&] { return m_peer->receivedFrames(Protocol::MessageCode::Hello) == 1; },
                patience))
            return false;
        m_peer->send(QStringLiteral("002:Mallory+"));
        if (!QTest::qWaitFor([&] { return m_app->board() && m_app->board()->coinTossDialog(); },
                             patience))
            return false;
        m_app->board()->coinTossDialog()->findChild<QPushButton*>()->click();
        return QTest::qWaitFor(
            [&] { return m_peer->receivedFrames(Protocol::MessageCode::FirstPlayer) == 1; },
            patience);
    }

private slots:
    void initTestCase()
    {
        // The start dialogs remember the player's choices: never in the real user's settings.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void init()
    {
        m_questions = std::make_unique<OpenQuestions>();
        m_app = std::make_unique<TablenetApp>(m_cards, m_random);
        m_app->setLogFolders(m_logs.path(), m_logs.path() + "/fallback");
        m_app->setTimerIntervals(5);
        m_finished = std::make_unique<QSignalSpy>(m_app.get(), &TablenetApp::finished);
        m_peer = std::make_unique<HostilePeer>();
    }

    void cleanup()
    {
        m_peer.reset();
        m_finished.reset();
        m_app.reset();
    }

    // Every kind of frame, sound and absurd, and garbage, in one burst: the table obeys what it
    // can, answers every request, says nothing to the player and keeps the game.
    void burstOfEveryKindLeavesTheTableAnswering()
    {
        QVERIFY(joinAsPeer());
        const QByteArray burst = Flood::burst(5000, 12);
        const int requests = statusRequestsIn(burst) + 1;
        m_peer->send(burst + "002:Mallory+004:after the flood+007:+");

        QVERIFY(QTest::qWaitFor([&] { return peerLines().contains("Mallory:after the flood"); },
                                patience));
        QTRY_COMPARE_WITH_TIMEOUT(m_peer->receivedFrames(Protocol::MessageCode::StatusReply),
                                  requests, patience);
        QVERIFY(m_app->link()->isConnected());
        QVERIFY(m_questions->shown.isEmpty());
        QCOMPARE(m_finished->count(), 0);
        // A peer's line break cannot start a line that looks like the table's own.
        QVERIFY(game().chat().text().contains("QZ:fake line"));
        QVERIFY(!game().chat().text().contains("\r\nQZ:fake line"));
    }

    // A burst the table reads in one piece is handed on a share at a time, so the window paints
    // and answers between the shares.
    void oneArrivalOfManyFramesLetsTheEventLoopTurn()
    {
        QVERIFY(joinAsPeer());
        // Within what the table takes of a peer's chat at once.
        constexpr int lines = 3000;
        int linesSeen = 0;
        int linesWhenLoopTurned = -1;
        const QMetaObject::Connection seen =
            connect(&game().chat(), &ChatLog::appended, this, [&](const QString& line) {
                if (line != "Mallory:n" || ++linesSeen > 1)
                    return;
                QTimer::singleShot(0, this, [&] { linesWhenLoopTurned = linesSeen; });
            });
        // All of it waits in the system before the table reads any of it.
        m_peer->send(QByteArray("004:n+").repeated(lines));
        while (!m_peer->allSent())
            std::this_thread::sleep_for(std::chrono::milliseconds(1));

        QTRY_COMPARE_WITH_TIMEOUT(linesSeen, lines, patience);
        QTRY_VERIFY(linesWhenLoopTurned > 0);
        disconnect(seen);
        QCOMPARE_LT(linesWhenLoopTurned, lines);
    }

    // A peer that floods and leaves is heard to its last frame before the table says it has gone.
    void lastWordsOfAFloodAreHeardBeforeTheDisconnect()
    {
        QVERIFY(joinAsPeer());
        m_peer->send(QByteArray("004:n+").repeated(3000) + "004:last words+");
        m_peer->endWriting();

        QTRY_COMPARE_WITH_TIMEOUT(m_finished->count(), 1, patience);
        QCOMPARE(peerLines().size(), 3001);
        QCOMPARE(peerLines().last(), QStringLiteral("Mallory:last words"));
        QCOMPARE(m_questions->shown.size(), 1);
        QCOMPARE(m_questions->shown[0].text, QStringLiteral("Your opponent has disconnected."));
    }

    // A peer flooding the chat over the wire is said to once and its further lines are left
    // out, while what else it sends is answered and the game goes on.
    void aChatFloodIsToldOnceAndTheGameGoesOn()
    {
        QVERIFY(joinAsPeer());
        const int repliesBefore = m_peer->receivedFrames(Protocol::MessageCode::StatusReply);
        const QByteArray longest = "004:" + QByteArray(Protocol::maxChatLength, 'x') + "+";
        m_peer->send(longest.repeated(2000) + "004:after the flood+007:+");

        QTRY_COMPARE_WITH_TIMEOUT(m_peer->receivedFrames(Protocol::MessageCode::StatusReply),
                                  repliesBefore + 1, patience);
        const QString told = QStringLiteral("Mallory sends chat faster than anyone can read it; "
                                            "Mallory's chat lines are left out for a while.");
        QCOMPARE(game().chat().text().count(told), 1);
        QCOMPARE_LT(peerLines().size(), 200);
        QVERIFY(!peerLines().contains("Mallory:after the flood"));
        QVERIFY(m_app->link()->isConnected());
        QVERIFY(m_questions->shown.isEmpty());
        QCOMPARE(m_finished->count(), 0);
    }

    // Frames that reach the table a byte at a time are put together whole.
    void framesSplitAtEveryByteAreObeyed()
    {
        QVERIFY(joinAsPeer());
        const int cardsBefore = game().state().table().cardcount();
        const QString frames = "004:one byte at a time+" +
                               Flood::placement(300, 400, 1, 1, QStringLiteral("F")) + "004:+";
        m_peer->sendSplit(AnsiText::encode(frames), std::chrono::microseconds(500));

        QVERIFY(QTest::qWaitFor([&] { return m_peer->allSent(); }, patience));
        QTRY_COMPARE_WITH_TIMEOUT(
            peerLines(), QStringList({"Mallory:one byte at a time", "Mallory:"}), patience);
        QCOMPARE(game().state().table().cardcount(), cardsBefore + 1);
        const TableSlot& placed = *game().state().table().slot(cardsBefore + 1);
        QCOMPARE(QPoint(placed.x, placed.y), QPoint(300, 400));
    }

    // A frame that never ends is cut off once it is longer than any game message, and the
    // player is told so once.
    void neverEndingFrameEndsTheGameWithOneMessage()
    {
        QVERIFY(joinAsPeer());
        m_peer->send(QByteArray("004:"));
        const QByteArray endless(64 * 1024, 'x');
        for (int piece = 0; piece < 64 && m_finished->isEmpty(); ++piece) {
            m_peer->send(endless);
            QVERIFY(QTest::qWaitFor([&] { return m_peer->allSent() || !m_finished->isEmpty(); },
                                    patience));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_finished->count(), 1, patience);
        QCOMPARE(m_questions->shown.size(), 1);
        QCOMPARE(m_questions->shown[0].text,
                 QStringLiteral("Your opponent sent a message longer than any game message; the "
                                "connection is closed."));
        QVERIFY(peerLines().isEmpty());
        QVERIFY(QTest::qWaitFor([&] { return m_peer->cutOff(); }, patience));
    }

    // A peer that asks for the whole stockpile over and over and never reads the answers would
    // have them pile up in memory without end; the table ends the connection instead, once.
    void answersToAPeerThatNeverReadsEndTheGameWithOneMessage()
    {
        QVERIFY(joinAsPeer(4096));
        m_peer->setReading(false);
        const QByteArray requests = QByteArray("005:99+").repeated(2000);
        const qint64 stockpileNames = std::max<qint64>(1, game().state().stockcount()) * 10 + 20;
        // Well past what the system and the limit hold together.
        const qint64 enough = 3 * (PeerLink::maxUnsentBytes + 8 * 1024 * 1024) / stockpileNames;
        for (qint64 sent = 0; sent < enough && m_finished->isEmpty(); sent += 2000) {
            m_peer->send(requests);
            QVERIFY(QTest::qWaitFor([&] { return m_peer->allSent() || !m_finished->isEmpty(); },
                                    patience));
        }
        QTRY_COMPARE_WITH_TIMEOUT(m_finished->count(), 1, patience);
        QCOMPARE(m_questions->shown.size(), 1);
        QCOMPARE(m_questions->shown[0].text,
                 QStringLiteral("Your opponent has stopped receiving what this table sends; the "
                                "connection is closed."));
    }
};

QTEST_MAIN(TestFlood)
#include "tst_flood.moc"
