#include "tablenet/link/peerlink.h"

#include "carddata/ansitext.h"
#include "tablenet/link/pendingjoiner.h"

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

PeerLink::PeerLink(QObject* parent) : QObject(parent) {}

PeerLink::~PeerLink()
{
    if (m_socket)
        m_socket->abort();
}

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
    m_greeting.clear();
}

void PeerLink::acceptConnection()
{
    while (QTcpSocket* incoming = m_server->nextPendingConnection()) {
        // One opponent per game: a later request is turned away without touching the game.
        if (m_socket) {
            incoming->abort();
            incoming->deleteLater();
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
    auto* socket = new QTcpSocket(this);
    adopt(socket);
    socket->connectToHost(address, port);
}

void PeerLink::adopt(QTcpSocket* socket)
{
    socket->setParent(this);
    socket->setSocketOption(QAbstractSocket::LowDelayOption, 1);
    m_socket = socket;
    socket->setReadBufferSize(readAhead);
    m_reader = FrameReader();
    m_waiting.clear();
    m_next = 0;
    m_peerNotReading = false;
    m_closedReported = false;
    connect(socket, &QTcpSocket::readyRead, this, &PeerLink::readArrived);
    connect(socket, &QTcpSocket::stateChanged, this, &PeerLink::reportIfClosed);
}

bool PeerLink::isConnected() const
{
    return m_socket && m_socket->state() == QAbstractSocket::ConnectedState;
}

bool PeerLink::isClosedOrClosing() const
{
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
    m_closedReported = true;
    emit closed();
}

bool PeerLink::hasUnhandedFrames() const
{
    return m_next < m_waiting.size() || m_socket->bytesAvailable() > 0;
}

void PeerLink::send(const QString& frame)
{
    if (!m_socket && isListening()) {
        m_greeting.append(frame);
        for (PendingJoiner* joiner : std::as_const(m_pending))
            joiner->say(frame);
        return;
    }
    if (!isConnected())
        return;
    m_socket->write(AnsiText::encode(frame));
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
        emit frameReceived(m_waiting[m_next++]);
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
    if (!m_socket)
        return;
    m_socket->disconnect(this);
    m_socket->abort();
    m_waiting.clear();
    m_next = 0;
    m_socket->deleteLater();
    m_socket = nullptr;
}
