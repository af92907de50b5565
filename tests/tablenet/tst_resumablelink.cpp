#include "tablenet/link/connectivitywatch.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/link/reconnectschedule.h"
#include "tablenet/link/resumablestream.h"
#include "tablenet/link/resumesecret.h"
#include "testsupport/linkcut.h"

#include <QDateTime>
#include <QNetworkInformation>
#include <QSignalSpy>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTest>

#include <memory>

namespace {

const QString aSecret = QStringLiteral("00112233445566778899aabbccddeeff");

QString chat(int number)
{
    return QStringLiteral("004:line %1+").arg(number);
}

// One direction of a connection between two streams, carried as text the way a socket does:
// a cut loses whatever has not arrived, the end of a frame among it.
class Wire
{
public:
    Wire(ResumableStream& from, ResumableStream& to) : m_from(from), m_to(to) {}

    // A game frame said by `from`; it waits on the wire unless the connection is down.
    void say(const QString& frame)
    {
        QVERIFY(m_from.send(frame));
        if (up)
            m_text += frame;
    }
    // A link frame written as it is.
    void write(const QString& frame)
    {
        if (up)
            m_text += frame;
    }
    // The first `count` characters arrive; the link frames among them answer back on `back`.
    void deliver(qsizetype count, Wire& back)
    {
        QStringList frames;
        m_reader.feed(m_text.left(count), &frames);
        m_text.remove(0, std::min(count, m_text.size()));
        for (const QString& frame : frames) {
            QStringList replies;
            if (m_to.take(frame, &replies))
                handedOn.append(frame + u'+');
            for (const QString& reply : replies)
                back.write(reply);
        }
    }
    void deliverAll(Wire& back) { deliver(m_text.size(), back); }
    void cut()
    {
        up = false;
        m_text.clear();
        m_reader = FrameReader();
    }
    qsizetype waiting() const { return m_text.size(); }

    bool up = true;
    QStringList handedOn;

private:
    ResumableStream& m_from;
    ResumableStream& m_to;
    QString m_text;
    FrameReader m_reader;
};

// A host and a joiner stream that agreed to take a drop back.
struct AgreedStreams
{
    explicit AgreedStreams(LinkJournal::Limits limits = {})
        : host(ResumableStream::Role::Host, limits), joiner(ResumableStream::Role::Joiner, limits)
    {
        toJoiner.write(host.offer());
        toJoiner.deliverAll(toHost);
        toHost.deliverAll(toJoiner);
    }

    // After a cut: the joiner's rejoin, the host's answer and the frames each missed.
    bool rejoin()
    {
        const std::optional<LinkFrames::Message> rejoin =
            LinkFrames::decode(joiner.rejoin().chopped(1));
        const auto* asked = rejoin ? std::get_if<LinkFrames::Rejoin>(&*rejoin) : nullptr;
        if (!asked || !host.refusalOf(*asked).isEmpty())
            return false;
        toJoiner.up = toHost.up = true;
        const QStringList fromHost = host.takeBack(*asked);
        const std::optional<LinkFrames::Message> answer =
            LinkFrames::decode(fromHost.first().chopped(1));
        const auto* rejoined = answer ? std::get_if<LinkFrames::Rejoined>(&*answer) : nullptr;
        if (!rejoined)
            return false;
        const std::optional<QStringList> fromJoiner = joiner.rejoined(*rejoined);
        if (!fromJoiner)
            return false;
        for (const QString& frame : fromHost.mid(1))
            toJoiner.write(frame);
        for (const QString& frame : *fromJoiner)
            toHost.write(frame);
        return true;
    }

    ResumableStream host;
    ResumableStream joiner;
    Wire toJoiner{host, joiner};
    Wire toHost{joiner, host};
};

// The socket a link holds for its connection.
QTcpSocket* connectionOf(PeerLink& link)
{
    for (QTcpSocket* socket : link.findChildren<QTcpSocket*>()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            return socket;
    }
    return nullptr;
}

// A plain socket that plays a peer by hand.
class RawPeer : public QObject
{
public:
    explicit RawPeer(quint16 port)
    {
        connect(&socket, &QTcpSocket::readyRead, this, [this] { heard += socket.readAll(); });
        socket.connectToHost(QHostAddress::LocalHost, port);
    }
    explicit RawPeer(QTcpSocket* accepted) : m_accepted(accepted)
    {
        connect(accepted, &QTcpSocket::readyRead, this, [this] { heard += m_accepted->readAll(); });
    }
    QTcpSocket& wire() { return m_accepted ? *m_accepted : socket; }
    void say(const QByteArray& bytes) { wire().write(bytes); }
    bool closedByOtherSide() { return wire().state() == QAbstractSocket::UnconnectedState; }

    QTcpSocket socket;
    QByteArray heard;

private:
    QTcpSocket* m_accepted = nullptr;
};

quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

constexpr int patience = 10000;

PeerLink::Heartbeat quickHeartbeat()
{
    PeerLink::Heartbeat heartbeat;
    heartbeat.tickMs = 20;
    heartbeat.signOfLifeMs = 60;
    heartbeat.silenceMs = 5000;
    return heartbeat;
}

ReconnectSchedule::Timing quickReconnects()
{
    ReconnectSchedule::Timing timing;
    timing.firstWaitMs = 20;
    timing.longestWaitMs = 200;
    timing.attemptMs = 2000;
    return timing;
}

// A host link with a raw joiner seated: it named itself, and answered the offer with
// `answer` (none for a joiner that knows only the catalogue).
struct HostWithRawJoiner
{
    explicit HostWithRawJoiner(const QByteArray& answer, const LinkJournal::Limits& limits = {})
    {
        link.setJournalLimits(limits);
        link.setHeartbeat(quickHeartbeat());
        link.setHandshakeMilliseconds(300);
        QString error;
        port = freePort();
        if (!link.listen(port, &error))
            qFatal("%s", qPrintable(error));
        link.send("001:+");
        joiner = std::make_unique<RawPeer>(port);
        if (!QTest::qWaitFor([&] { return joiner->heard.contains("001:+"); }, patience))
            qFatal("the host never greeted");
        joiner->say("002:Bo+");
        if (!QTest::qWaitFor([&] { return joiner->heard.contains("093:+"); }, patience))
            qFatal("the seated joiner heard no offer");
        joiner->say(answer + "004:hello+");
        if (!QTest::qWaitFor([&] { return received.contains("004:hello"); }, patience))
            qFatal("the host never heard the joiner");
    }

    PeerLink link;
    quint16 port = 0;
    std::unique_ptr<RawPeer> joiner;
    QStringList received;
    QMetaObject::Connection hearing =
        QObject::connect(&link, &PeerLink::frameReceived, &link,
                         [this](const QString& frame) { received.append(frame); });
};

} // namespace

// The link between two tables of this program keeps the game through a drop: what either side
// sent arrives once and in order, only the seat's own player takes it back, and a peer that
// knows only the catalogue hears nothing of it.
class TestResumableLink : public QObject
{
    Q_OBJECT

private slots:
    // Cut at every place of a run of frames, mid-frame included, with frames said while the
    // connection is down: each side hands on every frame of the other once, in order.
    void nothingLostOrDoubledAcrossACut_data()
    {
        QTest::addColumn<int>("cutAt");
        for (int cutAt : {0, 1, 5, 9, 10, 11, 40, 77, 150, 199})
            QTest::newRow(qPrintable(QString::number(cutAt))) << cutAt;
    }
    void nothingLostOrDoubledAcrossACut()
    {
        QFETCH(int, cutAt);
        AgreedStreams streams;
        QVERIFY(streams.host.isResumable());
        QVERIFY(streams.joiner.isResumable());
        QStringList hostSaid;
        QStringList joinerSaid;
        for (int i = 1; i <= 20; ++i) {
            hostSaid.append(chat(i));
            streams.toJoiner.say(hostSaid.last());
            joinerSaid.append(chat(100 + i));
            streams.toHost.say(joinerSaid.last());
            if (i % 7 == 0) {
                streams.toJoiner.deliver(33, streams.toHost);
                if (const std::optional<QString> count = streams.joiner.acknowledgement(false))
                    streams.toHost.write(*count);
                streams.toHost.deliverAll(streams.toJoiner);
            }
        }
        streams.toJoiner.deliver(cutAt, streams.toHost);
        streams.toHost.deliver(cutAt / 2, streams.toJoiner);
        streams.toJoiner.cut();
        streams.toHost.cut();
        for (int i = 21; i <= 25; ++i) {
            hostSaid.append(chat(i));
            streams.toJoiner.say(hostSaid.last());
            joinerSaid.append(chat(100 + i));
            streams.toHost.say(joinerSaid.last());
        }
        QVERIFY(streams.rejoin());
        streams.toJoiner.deliverAll(streams.toHost);
        streams.toHost.deliverAll(streams.toJoiner);
        QCOMPARE(streams.toJoiner.handedOn, hostSaid);
        QCOMPARE(streams.toHost.handedOn, joinerSaid);
    }

    // Two drops in a row, the second before anything arrived after the first.
    void twoCutsInARow()
    {
        AgreedStreams streams;
        QStringList said;
        for (int i = 1; i <= 6; ++i) {
            said.append(chat(i));
            streams.toJoiner.say(said.last());
        }
        streams.toJoiner.deliver(20, streams.toHost);
        streams.toJoiner.cut();
        streams.toHost.cut();
        QVERIFY(streams.rejoin());
        streams.toJoiner.deliver(7, streams.toHost);
        streams.toJoiner.cut();
        streams.toHost.cut();
        QVERIFY(streams.rejoin());
        streams.toJoiner.deliverAll(streams.toHost);
        QCOMPARE(streams.toJoiner.handedOn, said);
    }

    // The joiner's answer must be the first thing it says after the offer; a joiner that knows
    // only the catalogue says something else and is never sent a count, nor kept for.
    void aJoinerWithoutTheAnswerHearsNothingOfIt()
    {
        ResumableStream host(ResumableStream::Role::Host);
        QCOMPARE(host.offer(), QStringLiteral("093:+"));
        QStringList replies;
        QVERIFY(host.take("004:hello", &replies));
        QVERIFY(host.take("094:" + aSecret, &replies) == false);
        QVERIFY(!host.isResumable());
        QVERIFY(replies.isEmpty());
        QVERIFY(host.send(chat(1)));
        QVERIFY(host.take("004:again", &replies));
        QCOMPARE(host.journal().sentCount(), 0);
        QVERIFY(!host.acknowledgement(true));
        QVERIFY(!host.refusalOf(LinkFrames::Rejoin{aSecret, 0}).isEmpty());
    }

    // A host that never offers hears no answer and no count from the joiner.
    void aHostWithoutTheOfferHearsNothingOfIt()
    {
        ResumableStream joiner(ResumableStream::Role::Joiner);
        QStringList replies;
        QVERIFY(joiner.take("092:", &replies));
        QVERIFY(joiner.take("001:", &replies));
        QVERIFY(joiner.send("002:Bo+"));
        QVERIFY(replies.isEmpty());
        QVERIFY(!joiner.isResumable());
        QVERIFY(!joiner.acknowledgement(true));
        QCOMPARE(joiner.journal().sentCount(), 0);
    }

    // A connection that comes back must carry the game's secret and a count the host can go
    // on from.
    void aRejoinIsJudged_data()
    {
        QTest::addColumn<QString>("secret");
        QTest::addColumn<qint64>("received");
        QTest::addColumn<bool>("taken");
        QTest::newRow("the seat's own player") << QString() << qint64(3) << true;
        QTest::newRow("what it said it had") << QString() << qint64(2) << true;
        QTest::newRow("all that was sent") << QString() << qint64(5) << true;
        QTest::newRow("more than was sent") << QString() << qint64(6) << false;
        QTest::newRow("less than it said it had") << QString() << qint64(1) << false;
        QTest::newRow("nothing") << QString() << qint64(0) << false;
        QTest::newRow("another secret") << aSecret << qint64(3) << false;
        QTest::newRow("the secret shortened") << QStringLiteral("0011") << qint64(3) << false;
    }
    void aRejoinIsJudged()
    {
        QFETCH(QString, secret);
        QFETCH(qint64, received);
        QFETCH(bool, taken);
        AgreedStreams streams;
        for (int i = 1; i <= 5; ++i)
            streams.toJoiner.say(chat(i));
        streams.toJoiner.deliver(chat(1).size() * 2, streams.toHost);
        // The joiner said it handed on two: they are no longer kept.
        streams.toHost.write(*streams.joiner.acknowledgement(false));
        streams.toHost.deliverAll(streams.toJoiner);
        QCOMPARE(streams.host.journal().acknowledgedCount(), 2);

        const std::optional<LinkFrames::Message> own =
            LinkFrames::decode(streams.joiner.rejoin().chopped(1));
        LinkFrames::Rejoin rejoin = std::get<LinkFrames::Rejoin>(*own);
        if (!secret.isEmpty())
            rejoin.secret = secret;
        rejoin.received = received;
        QCOMPARE(streams.host.refusalOf(rejoin).isEmpty(), taken);
    }

    // The joiner goes on only from a count of its own frames it sent and still keeps.
    void aRejoinedCountIsJudged()
    {
        AgreedStreams streams;
        for (int i = 1; i <= 3; ++i)
            streams.toHost.say(chat(i));
        QVERIFY(!streams.joiner.rejoined(LinkFrames::Rejoined{4}));
        QCOMPARE(streams.joiner.rejoined(LinkFrames::Rejoined{1}),
                 std::optional<QStringList>(QStringList{chat(2), chat(3)}));
        QVERIFY(!streams.joiner.rejoined(LinkFrames::Rejoined{0}));
    }

    // Nothing on the wire before the answer tells the secret: two joiners that heard the same
    // frames and whose game draws the same chances answer with different secrets, each of 128
    // bits, and neither stands in anything said before it.
    void theSecretIsNotGuessable()
    {
        QStringList secrets;
        for (int i = 0; i < 2; ++i) {
            ResumableStream joiner(ResumableStream::Role::Joiner);
            QStringList replies;
            joiner.take("092:", &replies);
            joiner.take("093:", &replies);
            QCOMPARE(replies.size(), 1);
            const std::optional<LinkFrames::Message> answer =
                LinkFrames::decode(replies.first().chopped(1));
            QVERIFY(answer);
            secrets.append(std::get<LinkFrames::Answer>(*answer).secret);
            QCOMPARE(secrets.last().size(), LinkFrames::secretLength);
        }
        QVERIFY(secrets[0] != secrets[1]);
        QVERIFY(ResumeSecret::matches(secrets[0], secrets[0]));
        QVERIFY(!ResumeSecret::matches(secrets[0], secrets[1]));
        QVERIFY(!ResumeSecret::matches(secrets[0], secrets[0].left(31)));
        QVERIFY(!ResumeSecret::matches(QString(), QString()));
    }

    // What is kept for the peer is bounded in frames and in bytes; what the peer says it
    // handed on is let go.
    void whatIsKeptIsBounded_data()
    {
        QTest::addColumn<int>("frames");
        QTest::addColumn<qint64>("bytes");
        QTest::addColumn<int>("sentWithin");
        QTest::newRow("by frames") << 4 << qint64(1 << 20) << 4;
        QTest::newRow("by bytes") << 1000 << qint64(50) << 4;
    }
    void whatIsKeptIsBounded()
    {
        QFETCH(int, frames);
        QFETCH(qint64, bytes);
        QFETCH(int, sentWithin);
        LinkJournal::Limits limits;
        limits.frames = frames;
        limits.bytes = bytes;
        AgreedStreams streams(limits);
        for (int i = 1; i <= sentWithin; ++i)
            QVERIFY(streams.host.send(chat(i)));
        QVERIFY(!streams.host.send(chat(sentWithin + 1)));
        QVERIFY(streams.host.journal().overLimits());
        // Acknowledged frames are no longer kept, which brings the journal back within bounds.
        QStringList replies;
        streams.host.take(LinkFrames::encode(LinkFrames::Received{3}).chopped(1), &replies);
        QVERIFY(!streams.host.journal().overLimits());
        QVERIFY(streams.host.send(chat(99)));
        // A count beyond what was sent is no acknowledgement at all.
        streams.host.take(LinkFrames::encode(LinkFrames::Received{50}).chopped(1), &replies);
        QCOMPARE(streams.host.journal().acknowledgedCount(), 3);
    }

    void reconnectWaitsDouble()
    {
        ReconnectSchedule schedule;
        QList<int> waits;
        for (int i = 0; i < 7; ++i)
            waits.append(schedule.nextWait());
        QCOMPARE(waits, (QList<int>{1000, 2000, 4000, 8000, 15000, 15000, 15000}));
        schedule.restart();
        QCOMPARE(schedule.nextWait(), 1000);
    }

    // Two links over real loopback TCP, the connection cut from outside while frames of some
    // kilobytes flow both ways: both pause, the joiner comes back by itself, and each hands on
    // every frame of the other once and in order.
    void twoLinksKeepEveryFrameThroughACut()
    {
        const quint16 port = freePort();
        PeerLink host;
        PeerLink joiner;
        for (PeerLink* link : {&host, &joiner}) {
            link->setHeartbeat(quickHeartbeat());
            link->setReconnectTiming(quickReconnects());
        }
        QString error;
        QVERIFY2(host.listen(port, &error), qPrintable(error));
        host.send("001:+");
        QStringList hostHeard;
        QStringList joinerHeard;
        connect(&host, &PeerLink::frameReceived, &host,
                [&](const QString& f) { hostHeard.append(f); });
        connect(&joiner, &PeerLink::frameReceived, &joiner, [&](const QString& f) {
            joinerHeard.append(f);
            if (f == "001:")
                joiner.send("002:Bo+");
        });
        QSignalSpy hostPaused(&host, &PeerLink::paused);
        QSignalSpy joinerPaused(&joiner, &PeerLink::paused);
        QSignalSpy hostResumed(&host, &PeerLink::resumed);
        QSignalSpy joinerResumed(&joiner, &PeerLink::resumed);
        QSignalSpy hostClosed(&host, &PeerLink::closed);
        QSignalSpy joinerClosed(&joiner, &PeerLink::closed);
        joiner.connectToHost("127.0.0.1", port);
        QTRY_VERIFY_WITH_TIMEOUT(host.isResumable() && joiner.isResumable(), patience);

        const QString filler(3000, u'x');
        QStringList hostSaid;
        QStringList joinerSaid;
        const auto sayBoth = [&](int i) {
            hostSaid.append(QStringLiteral("004:host %1 ").arg(i) + filler);
            host.send(hostSaid.last() + u'+');
            joinerSaid.append(QStringLiteral("004:joiner %1 ").arg(i) + filler);
            joiner.send(joinerSaid.last() + u'+');
        };
        for (int i = 1; i <= 200; ++i)
            sayBoth(i);
        QTRY_VERIFY_WITH_TIMEOUT(hostHeard.size() > 20, patience);
        QVERIFY(cutFromOutside(host));
        QTRY_COMPARE_WITH_TIMEOUT(joinerPaused.size(), 1, patience);
        for (int i = 201; i <= 220; ++i)
            sayBoth(i);
        QTRY_COMPARE_WITH_TIMEOUT(joinerResumed.size(), 1, patience);
        // The joiner may be back before the host has seen the connection go: the host then
        // takes it back without a pause of its own.
        QTRY_COMPARE_WITH_TIMEOUT(hostResumed.size(), hostPaused.size(), patience);
        for (int i = 221; i <= 230; ++i)
            sayBoth(i);
        QTRY_COMPARE_WITH_TIMEOUT(hostHeard.size(), 1 + joinerSaid.size(), patience);
        QTRY_COMPARE_WITH_TIMEOUT(joinerHeard.size(), 1 + hostSaid.size(), patience);
        QCOMPARE(hostHeard.mid(1), joinerSaid);
        QCOMPARE(joinerHeard.mid(1), hostSaid);
        QCOMPARE(hostClosed.size(), 0);
        QCOMPARE(joinerClosed.size(), 0);
        QVERIFY(!host.isClosedOrClosing());
    }

    // A joiner whose next attempt is a minute away tries again the moment its machine wakes
    // from sleep, or its network comes back, and finds the host; without either it would
    // still be waiting.
    void aWakeOrTheNetworkBackTriesAgainAtOnce_data()
    {
        QTest::addColumn<bool>("wakes");
        QTest::newRow("the machine wakes") << true;
        QTest::newRow("the network comes back") << false;
    }
    void aWakeOrTheNetworkBackTriesAgainAtOnce()
    {
        QFETCH(bool, wakes);
        const quint16 port = freePort();
        PeerLink host;
        PeerLink joiner;
        ReconnectSchedule::Timing slowRetries = quickReconnects();
        slowRetries.firstWaitMs = 60000;
        slowRetries.longestWaitMs = 60000;
        for (PeerLink* link : {&host, &joiner}) {
            link->setHeartbeat(quickHeartbeat());
            link->setReconnectTiming(slowRetries);
        }
        auto* watch = joiner.findChild<ConnectivityWatch*>();
        QVERIFY(watch);
        qint64 slept = 0;
        watch->setWallClock([&] { return QDateTime::currentMSecsSinceEpoch() + slept; });
        QString error;
        QVERIFY2(host.listen(port, &error), qPrintable(error));
        host.send("001:+");
        connect(&joiner, &PeerLink::frameReceived, &joiner, [&](const QString& frame) {
            if (frame == "001:")
                joiner.send("002:Bo+");
        });
        joiner.connectToHost("127.0.0.1", port);
        QTRY_VERIFY_WITH_TIMEOUT(host.isResumable() && joiner.isResumable(), patience);

        // The host is away when the connection drops, so the joiner's first try fails.
        host.stopListening();
        QVERIFY(cutFromOutside(host));
        QTRY_VERIFY_WITH_TIMEOUT(joiner.isPaused(), patience);
        QTest::qWait(300);
        QVERIFY2(host.listen(port, &error), qPrintable(error));
        QSignalSpy resumed(&joiner, &PeerLink::resumed);
        QTest::qWait(300);
        QCOMPARE(resumed.size(), 0);

        if (wakes) {
            slept = 3600 * 1000;
        } else {
            QNetworkInformation* network = QNetworkInformation::instance();
            QVERIFY2(network, "no network backend to report the network's return");
            emit network->reachabilityChanged(QNetworkInformation::Reachability::Online);
        }
        QTRY_COMPARE_WITH_TIMEOUT(resumed.size(), 1, patience);
        QVERIFY(!joiner.isPaused());
    }

    // While the host waits for its opponent, a connection without the game's secret is told
    // why it is turned away and closed, and hears nothing of the game; the opponent then still
    // takes its seat back.
    void aStrangerDuringThePauseIsRefused_data()
    {
        QTest::addColumn<QByteArray>("says");
        QTest::newRow("another secret") << QByteArray("096:ffeeddccbbaa99887766554433221100:1+");
        QTest::newRow("a name") << QByteArray("002:Eve+");
        QTest::newRow("nothing") << QByteArray();
        QTest::newRow("a frame that never ends") << QByteArray(2000, 'z');
    }
    void aStrangerDuringThePauseIsRefused()
    {
        QFETCH(QByteArray, says);
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+");
        QVERIFY(host.link.isResumable());
        host.link.send("004:before the drop+");
        QTRY_VERIFY_WITH_TIMEOUT(host.joiner->heard.contains("004:before the drop+"), patience);
        host.joiner->wire().abort();
        QTRY_VERIFY_WITH_TIMEOUT(host.link.isPaused(), patience);
        host.link.send("004:said in the pause+");

        RawPeer stranger(host.port);
        stranger.say(says);
        QTRY_VERIFY_WITH_TIMEOUT(stranger.closedByOtherSide(), patience);
        QVERIFY2(stranger.heard.startsWith("097:"), stranger.heard.constData());
        QVERIFY(stranger.heard.contains("only the opponent who left it can take the seat back"));
        QVERIFY(!stranger.heard.contains("004:"));
        QVERIFY(host.link.isPaused());

        RawPeer returning(host.port);
        returning.say("096:" + aSecret.toLatin1() + ":1+");
        QTRY_VERIFY_WITH_TIMEOUT(returning.heard.contains("004:said in the pause+"), patience);
        QCOMPARE(returning.heard, QByteArray("098:1+004:said in the pause+"));
        QVERIFY(!host.link.isPaused());
    }

    // The connection cut as the game begins: just before the joiner's answer to the offer
    // arrives, the host cannot take anyone back, so both tables end and the joiner reads why;
    // just after, both pause and the joiner comes back. Never one table waiting for the other.
    void aCutAsTheGameBeginsLeavesBothTablesAgreed_data()
    {
        QTest::addColumn<bool>("answerArrived");
        QTest::newRow("the answer on its way") << false;
        QTest::newRow("the answer arrived") << true;
    }
    void aCutAsTheGameBeginsLeavesBothTablesAgreed()
    {
        QFETCH(bool, answerArrived);
        const quint16 port = freePort();
        PeerLink host;
        PeerLink joiner;
        for (PeerLink* link : {&host, &joiner}) {
            link->setHeartbeat(quickHeartbeat());
            link->setReconnectTiming(quickReconnects());
        }
        QString error;
        QVERIFY2(host.listen(port, &error), qPrintable(error));
        host.send("001:+");
        // The host's first game frame goes out with its offer, so the joiner reads both at
        // once and has written its answer, not yet sent, when it hands the frame on.
        connect(&host, &PeerLink::peerConnected, &host, [&] { host.send("004:welcome+"); });
        bool cut = false;
        bool answerUnsent = false;
        connect(&joiner, &PeerLink::frameReceived, &joiner, [&](const QString& frame) {
            if (frame == "001:") {
                joiner.send("002:Bo+");
            } else if (frame == "004:welcome") {
                if (answerArrived) {
                    joiner.send("004:after the answer+");
                    return;
                }
                answerUnsent = connectionOf(joiner) && connectionOf(joiner)->bytesToWrite() > 0 &&
                               !host.isResumable();
                cut = cutFromOutside(joiner);
            }
        });
        connect(&host, &PeerLink::frameReceived, &host, [&](const QString& frame) {
            if (frame == "004:after the answer" && host.isResumable())
                cut = cutFromOutside(host);
        });
        QSignalSpy hostClosed(&host, &PeerLink::closed);
        QSignalSpy joinerClosed(&joiner, &PeerLink::closed);
        QSignalSpy hostPaused(&host, &PeerLink::paused);
        QSignalSpy hostResumed(&host, &PeerLink::resumed);
        QSignalSpy joinerResumed(&joiner, &PeerLink::resumed);
        joiner.connectToHost("127.0.0.1", port);
        QTRY_VERIFY_WITH_TIMEOUT(cut, patience);
        if (!answerArrived) {
            QVERIFY(answerUnsent);
            QTRY_COMPARE_WITH_TIMEOUT(joinerClosed.size(), 1, patience);
            QTRY_COMPARE_WITH_TIMEOUT(hostClosed.size(), 1, patience);
            QVERIFY2(joiner.lostReason().startsWith(
                         "The other table did not take this one back: The connection dropped "
                         "as the game began"),
                     qPrintable(joiner.lostReason()));
            QVERIFY(!joiner.isPaused());
            QVERIFY(!host.isPaused());
            QVERIFY(joiner.isClosedOrClosing());
            QVERIFY(host.isClosedOrClosing());
            return;
        }
        QTRY_COMPARE_WITH_TIMEOUT(joinerResumed.size(), 1, patience);
        QTRY_COMPARE_WITH_TIMEOUT(hostResumed.size(), hostPaused.size(), patience);
        host.send("004:goes on+");
        QSignalSpy joinerHeard(&joiner, &PeerLink::frameReceived);
        QTRY_COMPARE_WITH_TIMEOUT(joinerHeard.size(), 1, patience);
        QCOMPARE(joinerHeard.first().first().toString(), QStringLiteral("004:goes on"));
        QCOMPARE(hostClosed.size(), 0);
        QCOMPARE(joinerClosed.size(), 0);
    }

    // A joiner of this program that comes to a host paused in another game reads why it is
    // turned away.
    void aNewJoinerAtAPausedGameReadsWhy()
    {
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+");
        host.joiner->wire().abort();
        QTRY_VERIFY_WITH_TIMEOUT(host.link.isPaused(), patience);
        PeerLink late;
        QSignalSpy closed(&late, &PeerLink::closed);
        late.connectToHost("127.0.0.1", host.port);
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, patience);
        QCOMPARE(late.lostReason(), "The host did not take this table: " +
                                        ResumableStream::strangerRefusal());
        QVERIFY(late.isClosedOrClosing());
        QVERIFY(host.link.isPaused());
    }

    // A returning joiner that names frames the host never sent is refused, and the host goes
    // on waiting for the real one.
    void aRejoinNamingFramesNeverSentIsRefused()
    {
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+");
        host.link.send("004:one+");
        host.joiner->wire().abort();
        QTRY_VERIFY_WITH_TIMEOUT(host.link.isPaused(), patience);

        RawPeer liar(host.port);
        liar.say("096:" + aSecret.toLatin1() + ":2+");
        QTRY_VERIFY_WITH_TIMEOUT(liar.closedByOtherSide(), patience);
        QVERIFY2(liar.heard.startsWith("097:"), liar.heard.constData());
        QVERIFY(liar.heard.contains("never sent"));
        QVERIFY(!liar.heard.contains("004:one"));
        QVERIFY(host.link.isPaused());

        RawPeer returning(host.port);
        returning.say("096:" + aSecret.toLatin1() + ":0+");
        QTRY_COMPARE_WITH_TIMEOUT(returning.heard, QByteArray("098:1+004:one+"), patience);
    }

    // Past the bound of what it keeps, a pause ends the game with words that say why.
    void aPausePastTheBoundEndsTheGame()
    {
        LinkJournal::Limits limits;
        limits.frames = 5;
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+", limits);
        host.joiner->wire().abort();
        QTRY_VERIFY_WITH_TIMEOUT(host.link.isPaused(), patience);
        QSignalSpy closed(&host.link, &PeerLink::closed);
        for (int i = 1; i <= 5; ++i)
            host.link.send(chat(i));
        QCOMPARE(closed.size(), 0);
        host.link.send(chat(6));
        QCOMPARE(closed.size(), 1);
        QVERIFY(host.link.isClosedOrClosing());
        QVERIFY(!host.link.isPaused());
        QVERIFY(host.link.lostReason().contains("the game is over"));
    }

    // The player who gives up ends the pause, and with it the game, as a lost connection always
    // did.
    void givingUpEndsThePause()
    {
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+");
        host.joiner->wire().abort();
        QTRY_VERIFY_WITH_TIMEOUT(host.link.isPaused(), patience);
        QSignalSpy closed(&host.link, &PeerLink::closed);
        host.link.giveUp();
        QCOMPARE(closed.size(), 1);
        QVERIFY(host.link.isClosedOrClosing());
        QVERIFY(host.link.lostReason().isEmpty());
        RawPeer late(host.port);
        late.say("096:" + aSecret.toLatin1() + ":0+");
        QTRY_VERIFY_WITH_TIMEOUT(late.closedByOtherSide(), patience);
        QCOMPARE(late.heard, QByteArray("097:The game at this table is over.+"));
    }

    // A joiner that knows only the catalogue: the host offers once, then numbers nothing,
    // says no count however long the game runs, and a drop ends the game as it always did.
    void aCatalogueJoinerPlaysAsBefore()
    {
        HostWithRawJoiner host("");
        QVERIFY(!host.link.isResumable());
        host.link.send("004:one+");
        QTest::qWait(300);
        host.joiner->say("004:two+");
        QTRY_VERIFY_WITH_TIMEOUT(host.received.contains("004:two"), patience);
        QCOMPARE(host.joiner->heard, QByteArray("001:+093:+004:one+"));
        QSignalSpy closed(&host.link, &PeerLink::closed);
        QSignalSpy paused(&host.link, &PeerLink::paused);
        host.joiner->wire().abort();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, patience);
        QCOMPARE(paused.size(), 0);
    }

    // A host that knows only the catalogue: the joiner says nothing of its own, and a drop ends
    // the game.
    void aCatalogueHostPlaysAsBefore()
    {
        QTcpServer server;
        QVERIFY(server.listen(QHostAddress::LocalHost, 0));
        PeerLink joiner;
        joiner.setHeartbeat(quickHeartbeat());
        joiner.setReconnectTiming(quickReconnects());
        joiner.connectToHost("127.0.0.1", server.serverPort());
        QTRY_VERIFY_WITH_TIMEOUT(server.hasPendingConnections(), patience);
        RawPeer host(server.nextPendingConnection());
        connect(&joiner, &PeerLink::frameReceived, &joiner, [&](const QString& frame) {
            if (frame == "001:")
                joiner.send("002:Bo+");
        });
        host.say("092:+001:+");
        QTRY_VERIFY_WITH_TIMEOUT(host.heard.contains("002:Bo+"), patience);
        joiner.send("004:hi+");
        QTest::qWait(300);
        QTRY_COMPARE_WITH_TIMEOUT(host.heard, QByteArray("002:Bo+004:hi+"), patience);
        QSignalSpy closed(&joiner, &PeerLink::closed);
        QSignalSpy paused(&joiner, &PeerLink::paused);
        host.wire().abort();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, patience);
        QCOMPARE(paused.size(), 0);
    }

    // Once the game was ended on purpose, a drop is its end, not a pause.
    void aDropAfterTheGameEndedIsTheEnd()
    {
        HostWithRawJoiner host("094:" + aSecret.toLatin1() + "+");
        host.joiner->say("020:+");
        QTRY_VERIFY_WITH_TIMEOUT(host.received.contains("020:"), patience);
        QSignalSpy closed(&host.link, &PeerLink::closed);
        host.joiner->wire().abort();
        QTRY_COMPARE_WITH_TIMEOUT(closed.size(), 1, patience);
        QVERIFY(!host.link.isPaused());
    }
};

QTEST_GUILESS_MAIN(TestResumableLink)
#include "tst_resumablelink.moc"
