#include "tablenet/link/peerlink.h"

#include "carddata/ansitext.h"
#include "tablenet/link/pendingjoiner.h"
#include "tablenet/link/reconnector.h"
#include "tablenet/link/rejoincandidate.h"

#include <QElapsedTimer>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTimer>

#include <algorithm>

namespace {

// What the socket takes from the system before the table has handed on what it read: beyond it
// a flooding peer waits, and its bytes cost this program nothing.
constexpr qint64 readAhead = 64 * 1024;

} // namespace

PeerLink::PeerLink(QObject* parent) : QObject(parent), m_reconnector(new Reconnector(this))
{
    connect(&m_beat, &QTimer::timeout, this, &PeerLink::beat);
    connect(m_reconnector, &Reconnector::reconnected, this, &PeerLink::reconnected);
    connect(m_reconnector, &Reconnector::refused, this, [this](const QString& text) {
        endPause(QStringLiteral("The other table did not take this one back: %1").arg(text));
    });
    connect(m_reconnector, &Reconnector::gaveUp, this, [this] {
        endPause(QStringLiteral("The other table could not be reached again in ten minutes; "
                                "the game is over."));
    });
}

void PeerLink::setReconnectTiming(const ReconnectSchedule::Timing& timing)
{
    m_reconnector->setTiming(timing);
}

PeerLink::~PeerLink() = default;

bool PeerLink::listen(quint16 port, QString* error)
{
    if (isListening())
        return true;
    if (!m_server) {
        m_server = new QTcpServer(this);
        connect(m_server, &QTcpServer::newConnection, this, &PeerLink::acceptConnection);
    }
    if (m_server->listen(QHostAddress::Any, port))
        return true;
    QString reason = m_server->errorString();
    if (m_server->serverError() == QAbstractSocket::SocketAccessError) {
        reason += QStringLiteral(". On this system only an administrator may open ports below "
                                 "1024; ask one to run the game with that right.");
    } else if (m_server->serverError() == QAbstractSocket::AddressInUseError) {
        reason += QStringLiteral(". Another program, or another game, is already using it.");
    }
    *error = QStringLiteral("Cannot host a game on port %1: %2").arg(port).arg(reason);
    return false;
}

bool PeerLink::isListening() const
{
    return m_server && m_server->isListening();
}

void PeerLink::stopListening()
{
    if (m_server)
        m_server->close();
    dropAllPending();
    while (!m_candidates.isEmpty())
        dropCandidate(m_candidates.first());
    m_greeting.clear();
}

void PeerLink::acceptConnection()
{
    while (QTcpSocket* incoming = m_server->nextPendingConnection()) {
        // A game that can be taken back hears each connection out: it may be the opponent
        // returning, also before this side has noticed the drop. So does a game whose offer is
        // unanswered: without the answer this side cannot take anyone back, so the game ends
        // with the drop, and an opponent whose answer was lost in it comes back to hear so.
        if (m_stream && m_stream->role() == ResumableStream::Role::Host &&
            (isResumable() || m_stream->awaitsAnswer())) {
            if (m_candidates.size() >= maxPendingJoiners)
                dropCandidate(m_candidates.first());
            auto* candidate = new RejoinCandidate(
                incoming,
                [this](const LinkFrames::Rejoin& rejoin) {
                    if (m_stream->awaitsAnswer())
                        return droppedAsTheGameBegan();
                    return m_final ? QStringLiteral("The game at this table is over.")
                                   : m_stream->refusalOf(rejoin);
                },
                m_handshakeMilliseconds, this);
            connect(candidate, &RejoinCandidate::proven, this, &PeerLink::takeBack);
            connect(candidate, &RejoinCandidate::gone, this, &PeerLink::dropCandidate);
            m_candidates.append(candidate);
            continue;
        }
        // One opponent per game: a later request is turned away without touching the game.
        if (m_socket) {
            HeldSocket::cut(incoming);
            continue;
        }
        if (m_pending.size() >= maxPendingJoiners)
            dropPending(m_pending.first());
        auto* joiner = new PendingJoiner(incoming, m_greeting, m_handshakeMilliseconds, this);
        connect(joiner, &PendingJoiner::named, this, &PeerLink::seat);
        connect(joiner, &PendingJoiner::gone, this, &PeerLink::dropPending);
        m_pending.append(joiner);
    }
}

void PeerLink::seat(PendingJoiner* joiner)
{
    if (m_socket || !m_pending.removeOne(joiner))
        return;
    QTcpSocket* socket = joiner->takeSocket();
    const QByteArray received = joiner->takeReceived();
    joiner->deleteLater();
    dropAllPending();
    m_greeting.clear();
    adopt(socket);
    // Far less than a frame may hold, so the reader takes it whole.
    m_reader.feed(AnsiText::decode(received), &m_waiting);
    m_beforeOffer = m_waiting.size();
    m_stream.emplace(ResumableStream::Role::Host, m_journalLimits);
    write(m_stream->offer());
    emit peerConnected();
    handOnWaiting();
}

// Called from the joiner's own signals, so it goes once they have returned.
void PeerLink::dropPending(PendingJoiner* joiner)
{
    if (!m_pending.removeOne(joiner))
        return;
    joiner->disconnect(this);
    joiner->deleteLater();
}

void PeerLink::dropAllPending()
{
    while (!m_pending.isEmpty())
        dropPending(m_pending.first());
}

void PeerLink::connectToHost(const QString& address, quint16 port)
{
    abort();
    m_final = false;
    m_lostReason.clear();
    m_address = address;
    m_port = port;
    m_stream.emplace(ResumableStream::Role::Joiner, m_journalLimits);
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    socket->connectToHost(address, port);
}

void PeerLink::adopt(QTcpSocket* socket)
{
    m_socket.hold(socket);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    socket->setReadBufferSize(readAhead);
    m_reader = FrameReader();
    m_waiting.clear();
    m_next = 0;
    m_beforeOffer = 0;
    m_peerNotReading = false;
    m_closedReported = false;
    m_heard.start();
    m_said.start();
    m_beat.start(m_heartbeat.tickMs);
    connect(socket, &QTcpSocket::readyRead, this, &PeerLink::readArrived);
    connect(socket, &QTcpSocket::stateChanged, this, &PeerLink::reportIfClosed);
}

bool PeerLink::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool PeerLink::isClosedOrClosing() const
{
    if (m_paused)
        return false;
    if (!m_socket)
        return true;
    if (m_socket->state() != QAbstractSocket::UnconnectedState &&
        m_socket->state() != QAbstractSocket::ClosingState)
        return false;
    // A peer that said its last words and left is heard to the end first.
    return m_peerNotReading || m_reader.overflowed() || !hasUnhandedFrames();
}

void PeerLink::reportIfClosed()
{
    if (!m_socket || m_closedReported || !isClosedOrClosing())
        return;
    if (isResumable() && !m_final && !m_stream->gameOver() && !m_peerNotReading &&
        !m_reader.overflowed()) {
        pause();
        return;
    }
    m_closedReported = true;
    emit closed();
}

bool PeerLink::hasUnhandedFrames() const
{
    return m_next < m_waiting.size() || m_socket->bytesAvailable() > 0;
}

void PeerLink::send(const QString& frame)
{
    if (m_paused) {
        if (!m_stream->send(frame))
            endPause(tooMuchToKeep());
        return;
    }
    if (!m_socket && isListening()) {
        m_greeting.append(frame);
        for (PendingJoiner* joiner : std::as_const(m_pending))
            joiner->say(frame);
        return;
    }
    if (!isConnected())
        return;
    if (m_stream && !m_stream->send(frame)) {
        endPause(tooMuchToKeep());
        return;
    }
    write(frame);
}

void PeerLink::write(const QString& frame)
{
    m_socket->write(AnsiText::encode(frame));
    m_said.restart();
    if (m_socket->bytesToWrite() > maxUnsentBytes) {
        m_peerNotReading = true;
        m_socket->abort();
    }
}

// What arrives while earlier frames still wait is left in the socket until they are handed on.
void PeerLink::readArrived()
{
    if (!m_socket || m_next < m_waiting.size())
        return;
    m_waiting.clear();
    m_next = 0;
    m_beforeOffer = 0;
    m_heard.restart();
    if (!m_reader.feed(AnsiText::decode(m_socket->readAll()), &m_waiting)) {
        m_socket->abort();
        return;
    }
    handOnWaiting();
}

void PeerLink::handOnWaiting()
{
    const qsizetype end = std::min(m_waiting.size(), m_next + framesPerTurn);
    QElapsedTimer turn;
    turn.start();
    while (m_next < end && !turn.hasExpired(turnMilliseconds)) {
        // Requests after the link gave up on the peer would only be answered into nothing.
        if (!m_socket || m_peerNotReading)
            return;
        const qsizetype at = m_next++;
        takeFrame(m_waiting[at], at < m_beforeOffer);
    }
    // The rest, and whatever arrived meanwhile, after the event loop has turned.
    if (!m_handOnScheduled && m_socket &&
        (m_next < m_waiting.size() || m_socket->bytesAvailable() > 0)) {
        m_handOnScheduled = true;
        QTimer::singleShot(0, this, [this] {
            m_handOnScheduled = false;
            if (m_next < m_waiting.size())
                handOnWaiting();
            else
                readArrived();
        });
    }
    // A peer that left while its last frames waited has now been heard to the end.
    reportIfClosed();
}

void PeerLink::closeGracefully()
{
    m_final = true;
    if (!m_socket)
        return;
    m_socket->flush();
    m_socket->disconnectFromHost();
    if (m_socket->state() != QAbstractSocket::UnconnectedState)
        m_socket->waitForDisconnected(1000);
}

// The socket goes with the attempt: a listener opened later must find the link free, or it
// would turn every opponent away as a second one.
void PeerLink::abort()
{
    stopKeeping();
    if (!m_socket)
        return;
    m_socket.drop();
    m_waiting.clear();
    m_next = 0;
}

// Link frames stay here; game frames go on to the game. What the joiner said with its name came
// before it could hear the offer, so it is neither its answer nor counted.
void PeerLink::takeFrame(const QString& frame, bool fromBeforeOffer)
{
    if (!m_stream || fromBeforeOffer) {
        if (!LinkFrames::isLinkFrame(frame))
            emit frameReceived(frame);
        return;
    }
    QStringList replies;
    const bool forTheGame = m_stream->take(frame, &replies);
    for (const QString& reply : std::as_const(replies))
        write(reply);
    if (m_stream->acknowledgementDue()) {
        if (const std::optional<QString> count = m_stream->acknowledgement(false))
            write(*count);
    }
    // A host in the middle of another game turns a joiner away with words of its own; they
    // are what the joiner's player reads when the connection closes.
    const std::optional<LinkFrames::Message> link = LinkFrames::decode(frame);
    if (const auto* refused = link ? std::get_if<LinkFrames::Refused>(&*link) : nullptr;
        refused && m_stream->role() == ResumableStream::Role::Joiner) {
        m_lostReason = QStringLiteral("The host did not take this table: %1").arg(refused->text);
        m_final = true;
    }
    if (forTheGame)
        emit frameReceived(frame);
}

QString PeerLink::droppedAsTheGameBegan()
{
    return QStringLiteral("The connection dropped as the game began, before this table could "
                          "keep the game through a drop; the game is over.");
}

QString PeerLink::tooMuchToKeep()
{
    return QStringLiteral("More has happened than this table can keep for the other one while "
                          "the connection is away; the game is over.");
}

// Once a second: the count for the peer when there is news, a sign of life now and then, and a
// look at whether the peer has fallen silent.
void PeerLink::beat()
{
    if (!m_socket || !isResumable() || m_paused || m_final)
        return;
    const bool heardMeanwhile = m_socket->bytesAvailable() > 0 || m_next < m_waiting.size();
    if (heardMeanwhile)
        m_heard.restart();
    if (m_heard.hasExpired(m_heartbeat.silenceMs)) {
        pause();
        return;
    }
    if (m_socket->state() != QAbstractSocket::ConnectedState)
        return;
    if (const std::optional<QString> count =
            m_stream->acknowledgement(m_said.hasExpired(m_heartbeat.signOfLifeMs)))
        write(*count);
}

void PeerLink::pause()
{
    m_paused = true;
    m_pausedFor.start();
    m_beat.stop();
    m_socket.drop();
    // A frame cut by the drop is dropped with it; the peer sends it again whole.
    m_reader = FrameReader();
    m_waiting.clear();
    m_next = 0;
    m_beforeOffer = 0;
    if (m_stream->role() == ResumableStream::Role::Joiner)
        m_reconnector->start(m_address, m_port, m_stream->rejoin());
    emit paused();
}

void PeerLink::endPauseTime()
{
    if (!m_paused)
        return;
    m_paused = false;
    m_lastPauseMs = m_pausedFor.elapsed();
}

void PeerLink::reconnectNow()
{
    reconnectTo(m_address, m_port);
}

void PeerLink::reconnectTo(const QString& address, quint16 port)
{
    if (!m_paused || m_stream->role() != ResumableStream::Role::Joiner)
        return;
    m_address = address;
    m_port = port;
    m_reconnector->start(m_address, m_port, m_stream->rejoin());
}

void PeerLink::giveUp()
{
    if (m_paused)
        endPause(QString());
}

// The link is over: no more beats, no way back for the opponent, on either side.
void PeerLink::stopKeeping()
{
    m_final = true;
    m_paused = false;
    m_beat.stop();
    m_reconnector->stop();
    while (!m_candidates.isEmpty())
        dropCandidate(m_candidates.first());
}

void PeerLink::endPause(const QString& reason)
{
    m_lostReason = reason;
    stopKeeping();
    m_socket.drop();
    if (!std::exchange(m_closedReported, true))
        emit closed();
}

// The host takes its opponent back, also over a connection it had not yet seen drop: what was
// read from the old one and not handed on is sent again by the joiner.
void PeerLink::takeBack(RejoinCandidate* candidate, const LinkFrames::Rejoin& rejoin)
{
    if (!m_candidates.removeOne(candidate))
        return;
    QTcpSocket* socket = candidate->takeSocket();
    candidate->deleteLater();
    const bool wasPaused = m_paused;
    endPauseTime();
    adopt(socket);
    for (const QString& frame : m_stream->takeBack(rejoin))
        write(frame);
    if (wasPaused)
        emit resumed();
    QTimer::singleShot(0, this, &PeerLink::readArrived);
}

void PeerLink::dropCandidate(RejoinCandidate* candidate)
{
    if (!m_candidates.removeOne(candidate))
        return;
    candidate->disconnect(this);
    candidate->deleteLater();
}

void PeerLink::reconnected(QTcpSocket* socket, const LinkFrames::Rejoined& answer)
{
    const std::optional<QStringList> missed = m_stream->rejoined(answer);
    if (!missed) {
        HeldSocket::cut(socket);
        endPause(QStringLiteral("The other table's game no longer matches this one's; the game "
                                "cannot go on."));
        return;
    }
    endPauseTime();
    adopt(socket);
    for (const QString& frame : *missed)
        write(frame);
    emit resumed();
    // What the host sent after its answer came with it and rings no bell of its own.
    QTimer::singleShot(0, this, &PeerLink::readArrived);
}
