// A hostile peer over real loopback TCP against a shown table window: every kind of frame,
// sound and absurd, garbage, frames cut at every byte, 100,000 frames in one burst, requests by
// the thousands, a peer that asks and never reads, and a frame that never ends. The table must
// keep turning its event loop and painting, answer a request posted mid-flood soon, keep its
// memory bounded, and end the connection with one clear message where the peer is beyond help.

#include "bench/offscreen.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/cointossdialog.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "testsupport/floodframes.h"
#include "testsupport/hostilepeer.h"
#include "testsupport/openquestions.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QEventLoop>
#include <QFile>
#include <QFileInfo>
#include <QPushButton>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTimer>

#include <cstdio>
#include <functional>

namespace {

constexpr int burstFrames = 100000;
constexpr int requestRounds = 5000;
constexpr int patienceMs = 120000;

// No pause a player would take for a freeze: the peer's frames hold a turn of the loop for a
// few milliseconds, and the rare longer pause is one costly frame (a chat line thousands of
// characters long) or one repaint.
constexpr double longestTickGapTargetMs = 200.0;
constexpr double longestPaintGapTargetMs = 250.0;
// The request waits behind what the system already holds of the first half of the burst,
// megabytes of it, which the table takes in order; the answer comes within seconds.
constexpr double midFloodAnswerTargetMs = 5000.0;
// What the burst leaves behind is its record: the chat lines, and the cards it placed.
constexpr double burstGrowthTargetMb = 150.0;
// Thousands of answered requests leave nothing behind.
constexpr double requestsGrowthTargetMb = 10.0;
// A peer that never reads costs at most what the link lets wait, and some room besides.
constexpr double unreadGrowthTargetMb = 2.0 * PeerLink::maxUnsentBytes / 1048576.0 + 16.0;
// A frame that never ends costs no more than the longest frame the reader keeps.
constexpr double endlessGrowthTargetMb = 16.0;
// A flood of the longest chat lines costs what the chat's bounds allow, whatever its size.
constexpr int chatFloodLines = 20000;
constexpr double chatFloodGrowthTargetMb = 16.0;
constexpr double chatFloodLogGrowthTargetMb = 4.0;

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("/proc/self/status cannot be read");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toDouble() / 1024.0;
    }
    qFatal("no VmRSS in /proc/self/status");
}

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// Turns the event loop as the program does, blocked in the system's wait, until `done`.
bool waitFor(const std::function<bool()>& done, int ms = patienceMs)
{
    if (done())
        return true;
    QEventLoop loop;
    QTimer poll;
    poll.setInterval(2);
    QObject::connect(&poll, &QTimer::timeout, &loop, [&] {
        if (done())
            loop.quit();
    });
    QTimer::singleShot(ms, &loop, &QEventLoop::quit);
    poll.start();
    loop.exec();
    return done();
}

// The longest time the event loop went without turning, seen by a timer that asks every
// millisecond, and the longest time the table went without a repaint while it had cause to.
class Responsiveness : public QObject
{
public:
    explicit Responsiveness(QWidget* table)
    {
        m_ticks.setTimerType(Qt::PreciseTimer);
        m_ticks.setInterval(1);
        connect(&m_ticks, &QTimer::timeout, this,
                [this] { m_tickGap = std::max(m_tickGap, gapSince(m_lastTick)); });
        table->installEventFilter(this);
    }

    void start()
    {
        m_clock.start();
        m_lastTick = m_lastPaint = 0;
        m_tickGap = m_paintGap = 0;
        m_paints = 0;
        m_ticks.start();
    }
    void stop()
    {
        m_ticks.stop();
        m_paintGap = std::max(m_paintGap, double(m_clock.nsecsElapsed() - m_lastPaint) / 1e6);
    }
    double longestTickGapMs() const { return m_tickGap; }
    double longestPaintGapMs() const { return m_paintGap; }
    int paints() const { return m_paints; }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_ticks.isActive()) {
            ++m_paints;
            m_paintGap = std::max(m_paintGap, gapSince(m_lastPaint));
        }
        return QObject::eventFilter(watched, event);
    }

private:
    double gapSince(qint64& last)
    {
        const qint64 now = m_clock.nsecsElapsed();
        const double gap = double(now - last) / 1e6;
        last = now;
        return gap;
    }

    QTimer m_ticks;
    QElapsedTimer m_clock;
    qint64 m_lastTick = 0;
    qint64 m_lastPaint = 0;
    double m_tickGap = 0;
    double m_paintGap = 0;
    int m_paints = 0;
};

// A hosted table and the hostile peer that joined it, past the coin toss.
class Match
{
public:
    Match(const CardDatabase& cards, const QString& programDir, int receiveBuffer = 0)
        : m_app(cards, m_random)
    {
        const quint16 port = freePort();
        m_app.setPort(port);
        m_app.setLogFolders(m_logs.path(), m_logs.path());
        QObject::connect(&m_app, &TablenetApp::finished, [this] { m_finished = true; });
        if (!m_app.startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Outpost.ZDK") ||
            !m_peer.connectTo(port, receiveBuffer))
            qFatal("the game cannot be hosted");
        if (!waitFor([&] { return m_peer.receivedFrames(Protocol::MessageCode::Hello) == 1; }))
            qFatal("the table did not greet the peer");
        m_peer.send(QStringLiteral("002:Mallory+"));
        if (!waitFor([&] { return m_app.board() && m_app.board()->coinTossDialog(); }))
            qFatal("the coin toss did not come");
        m_app.board()->coinTossDialog()->findChild<QPushButton*>()->click();
        if (!waitFor([&] { return m_peer.receivedFrames(Protocol::MessageCode::FirstPlayer); }))
            qFatal("the coin toss was not told");
    }

    HostilePeer& peer() { return m_peer; }
    Game& game() { return *m_app.game(); }
    TableWindow& board() { return *m_app.board(); }
    bool finished() const { return m_finished; }
    bool connected() const { return m_app.link()->isConnected(); }
    qint64 logSize() const { return QFileInfo(m_app.game()->chat().logpath()).size(); }
    const QList<OpenQuestions::Shown>& shown() const { return m_questions.shown; }

private:
    QTemporaryDir m_logs;
    SeededRandom m_random{9};
    TablenetApp m_app;
    OpenQuestions m_questions{[this] { return QList<const QWidget*>{m_app.board()}; }};
    HostilePeer m_peer;
    bool m_finished = false;
};

int statusRequestsIn(const QByteArray& bytes)
{
    int count = 0;
    for (const QString& frame : AnsiText::decode(bytes).split(u'+')) {
        const std::optional<Protocol::Message> message = Protocol::decode(frame);
        count += message && std::holds_alternative<Protocol::StatusRequest>(*message);
    }
    return count;
}

bool report(const char* what, double value, const char* unit, double target)
{
    const bool met = value <= target;
    std::printf("  %-58s %9.1f %-3s (target <= %.0f %s)  %s\n", what, value, unit, target, unit,
                met ? "PASS" : "MISS");
    return met;
}

bool check(const char* what, bool holds)
{
    std::printf("  %-58s %s\n", what, holds ? "PASS" : "MISS");
    return holds;
}

bool oneMessage(const Match& match, const QString& text)
{
    return match.finished() && match.shown().size() == 1 && match.shown()[0].text == text;
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    // The start dialogs remember the player's choices: never in the real user's settings.
    QStandardPaths::setTestModeEnabled(true);
    const QString programDir = QCoreApplication::applicationDirPath() + "/../bin";
    CardDatabase cards;
    QString error;
    if (!cards.open(programDir + "/ironvale.mdb", &error))
        qFatal("%s", qPrintable(error));
    bool met = true;

    // First, so that no memory freed by another part is taken again and hides the growth.
    std::printf("A peer floods the chat: %d lines of %d characters\n", chatFloodLines,
                Protocol::maxChatLength);
    {
        Match match(cards, programDir);
        const int repliesBefore = match.peer().receivedFrames(Protocol::MessageCode::StatusReply);
        const qsizetype linesBefore = match.game().chat().text().count(QStringLiteral("\r\n"));
        constexpr int linesPerPiece = 1000;
        const QByteArray piece =
            ("004:" + QByteArray(Protocol::maxChatLength, 'x') + "+").repeated(linesPerPiece);
        const double before = residentMb();
        const qint64 logBefore = match.logSize();
        double peak = before;
        QElapsedTimer clock;
        clock.start();
        for (int sent = 0; sent < chatFloodLines; sent += linesPerPiece) {
            match.peer().send(piece);
            waitFor([&] { return match.peer().allSent(); });
            peak = std::max(peak, residentMb());
        }
        // The status answer comes once everything sent before it has been taken.
        match.peer().send(QByteArray("007:+"));
        const bool taken = waitFor([&] {
            peak = std::max(peak, residentMb());
            return match.peer().receivedFrames(Protocol::MessageCode::StatusReply) > repliesBefore;
        });
        const double seconds = clock.elapsed() / 1000.0;
        const double after = residentMb();
        const double logGrowth = (match.logSize() - logBefore) / 1048576.0;
        const qsizetype linesShown =
            match.game().chat().text().count(QStringLiteral("\r\n")) - linesBefore;
        std::printf("  %.1f MB sent and taken in %.2f s; %lld lines reached the chat\n",
                    double(piece.size()) * chatFloodLines / linesPerPiece / 1048576.0, seconds,
                    static_cast<long long>(linesShown));
        met = check("the flood taken, the status request behind it answered", taken) && met;
        std::printf("  resident size before %.1f MB, at most %.1f MB, after %.1f MB\n", before,
                    peak, after);
        met = report("resident growth at its most", peak - before, "MB", chatFloodGrowthTargetMb) &&
              met;
        met = report("growth of the game log", logGrowth, "MB", chatFloodLogGrowthTargetMb) && met;
        met = check("the game goes on, nothing asked of the player",
                    match.connected() && !match.finished() && match.shown().isEmpty()) &&
              met;
    }

    std::printf("A peer asks for the whole stockpile over and over and never reads\n");
    {
        Match match(cards, programDir, 4096);
        match.peer().setReading(false);
        Responsiveness watch(match.board().table());
        const double before = residentMb();
        const QByteArray asks = QByteArray("005:99+").repeated(10000);
        double peak = before;
        watch.start();
        QElapsedTimer clock;
        clock.start();
        while (!match.finished() && !match.peer().cutOff() && clock.elapsed() < patienceMs) {
            match.peer().send(asks);
            waitFor([&] { return match.peer().allSent() || match.finished(); });
            peak = std::max(peak, residentMb());
        }
        waitFor([&] { return match.finished(); }, 5000);
        watch.stop();
        const double after = residentMb();
        std::printf("  %lld requests sent before the table ended it, in %.2f s\n",
                    static_cast<long long>(match.peer().bytesSent() / 7), clock.elapsed() / 1000.0);
        met = check("the table ends the connection with one message",
                    oneMessage(match, QStringLiteral("Your opponent has stopped receiving what "
                                                     "this table sends; the connection is "
                                                     "closed."))) &&
              met;
        met = report("longest pause of the event loop meanwhile", watch.longestTickGapMs(), "ms",
                     longestTickGapTargetMs) &&
              met;
        std::printf("  resident size before %.1f MB, at most %.1f MB, after %.1f MB\n", before,
                    peak, after);
        met =
            report("resident growth at its most", peak - before, "MB", unreadGrowthTargetMb) && met;
    }

    std::printf("A peer sends a frame that never ends\n");
    {
        Match match(cards, programDir);
        Responsiveness watch(match.board().table());
        const double before = residentMb();
        watch.start();
        match.peer().send(QByteArray("004:"));
        const QByteArray endless(64 * 1024, 'x');
        while (!match.finished() && !match.peer().cutOff() &&
               match.peer().bytesSent() < 64 * 1024 * 1024) {
            match.peer().send(endless);
            waitFor([&] { return match.peer().allSent() || match.finished(); });
        }
        waitFor([&] { return match.finished(); }, 5000);
        watch.stop();
        const double after = residentMb();
        std::printf("  %.2f MB sent before the table ended it\n",
                    match.peer().bytesSent() / 1048576.0);
        met = check("the table ends the connection with one message",
                    oneMessage(match, QStringLiteral("Your opponent sent a message longer than "
                                                     "any game message; the connection is "
                                                     "closed."))) &&
              met;
        met = report("longest pause of the event loop meanwhile", watch.longestTickGapMs(), "ms",
                     longestTickGapTargetMs) &&
              met;
        std::printf("  resident size before %.1f MB, after %.1f MB\n", before, after);
        met = report("resident growth", after - before, "MB", endlessGrowthTargetMb) && met;
    }
    std::printf("A hostile peer floods a hosted table over loopback\n");
    {
        Match match(cards, programDir);
        Responsiveness watch(match.board().table());

        // Frames cut at every byte are put together whole.
        const QString split = Flood::catalogue().join(QString()) + "002:Mallory+004:split end+";
        match.peer().sendSplit(AnsiText::encode(split), std::chrono::microseconds(20));
        const bool splitWhole = waitFor([&] {
            return match.game().chat().text().contains(QStringLiteral("\r\n") +
                                                       "Mallory:split end");
        });

        // 100,000 frames in one burst, a status request posted behind half of them.
        const QByteArray burst = Flood::burst(burstFrames, 2026);
        const qsizetype half = burst.indexOf('+', burst.size() / 2) + 1;
        const double before = residentMb();
        const int repliesBefore = match.peer().receivedFrames(Protocol::MessageCode::StatusReply);
        const int requests = statusRequestsIn(burst);
        const int firstHalfRequests = statusRequestsIn(burst.left(half));
        QElapsedTimer clock;
        watch.start();
        clock.start();
        match.peer().send(burst.left(half) + "007:+");
        const bool halfSent = waitFor([&] { return match.peer().allSent(); });
        const qint64 posted = clock.elapsed();
        // The table's chat leaves out much of the burst's chat: its end is the last answer.
        match.peer().send(burst.mid(half) + "002:Mallory+004:burst end+007:+");
        const bool midAnswered = waitFor([&] {
            return match.peer().receivedFrames(Protocol::MessageCode::StatusReply) >=
                   repliesBefore + firstHalfRequests + 1;
        });
        const qint64 answered = clock.elapsed();
        const bool burstDone = waitFor([&] {
            return match.peer().receivedFrames(Protocol::MessageCode::StatusReply) ==
                   repliesBefore + requests + 2;
        });
        const double burstSeconds = clock.elapsed() / 1000.0;
        watch.stop();
        const double afterBurst = residentMb();

        std::printf("  burst: %d frames, %.1f MB, taken in %.2f s; %d repaints of the table\n",
                    burstFrames, burst.size() / 1048576.0, burstSeconds, watch.paints());
        met = check("every frame cut at every byte put together whole", splitWhole) && met;
        met = check("burst taken, every request in it answered", halfSent && burstDone) && met;
        met = report("longest pause of the event loop during the burst", watch.longestTickGapMs(),
                     "ms", longestTickGapTargetMs) &&
              met;
        met = report("longest time without a repaint during the burst", watch.longestPaintGapMs(),
                     "ms", longestPaintGapTargetMs) &&
              met;
        met = check("status request behind half the burst answered", midAnswered) && met;
        met = report("its answer, after the request was posted", double(answered - posted), "ms",
                     midFloodAnswerTargetMs) &&
              met;
        std::printf("  resident size before the burst %.1f MB, after %.1f MB\n", before,
                    afterBurst);
        met = report("resident growth over the burst", afterBurst - before, "MB",
                     burstGrowthTargetMb) &&
              met;

        // Requests by the thousands, every answer read.
        const QByteArray asks = QByteArray("005:99+007:+040:+").repeated(requestRounds);
        const int stockBefore = match.peer().receivedFrames(Protocol::MessageCode::StockList);
        const double beforeRequests = residentMb();
        watch.start();
        clock.restart();
        match.peer().send(asks);
        const bool allAnswered = waitFor([&] {
            return match.peer().receivedFrames(Protocol::MessageCode::StockList) ==
                   stockBefore + requestRounds;
        });
        const double requestSeconds = clock.elapsed() / 1000.0;
        watch.stop();
        const double afterRequests = residentMb();
        std::printf("  %d rounds of 005:99, 007 and 040 answered in %.2f s\n", requestRounds,
                    requestSeconds);
        met = check("every request answered", allAnswered) && met;
        met = report("longest pause of the event loop while answering", watch.longestTickGapMs(),
                     "ms", longestTickGapTargetMs) &&
              met;
        std::printf("  resident size before the requests %.1f MB, after %.1f MB\n", beforeRequests,
                    afterRequests);
        met = report("resident growth over the requests", afterRequests - beforeRequests, "MB",
                     requestsGrowthTargetMb) &&
              met;
        met = check("the game goes on, nothing said to the player",
                    match.connected() && !match.finished() && match.shown().isEmpty()) &&
              met;
    }

    return met ? 0 : 1;
}
