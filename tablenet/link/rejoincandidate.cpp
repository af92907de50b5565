/*
 * Screens a connection that arrives while a game is running. Its first frame is read with
 * FirstFrame, decoded as a link frame, and must be a Rejoin that the caller's Judge accepts by
 * returning an empty string. Acceptance raises proven and leaves the socket for takeSocket.
 * Anything else, a frame that is too long, or the patience timer running out sends a Refused frame
 * and raises gone. m_decided makes the outcome happen only once, whether it comes from proof,
 * refusal or the peer closing.
 */
#include "tablenet/link/rejoincandidate.h"

#include "tablenet/link/resumablestream.h"

#include <QTcpSocket>

RejoinCandidate::RejoinCandidate(QTcpSocket* socket, Judge judge, int patienceMs, QObject* parent)
    : QObject(parent), m_socket(socket, this), m_judge(std::move(judge))
{
    connect(socket, &QTcpSocket::readyRead, this, &RejoinCandidate::readArrived);
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        // exchange sets m_decided and returns its old value, so a close that comes after a
        // decision raises nothing more.
        if (!std::exchange(m_decided, true))
            emit gone(this);
    });
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this,
            [this] { refuse(ResumableStream::strangerRefusal()); });
    m_patience.start(patienceMs);
}

QTcpSocket* RejoinCandidate::takeSocket()
{
    m_patience.stop();
    return m_socket.release();
}

void RejoinCandidate::readArrived()
{
    if (!m_socket || m_decided)
        return;
    const std::optional<QString> frame = m_first.read(m_socket.get());
    if (!frame) {
        if (m_first.tooLong())
            refuse(ResumableStream::strangerRefusal());
        return;
    }
    const std::optional<LinkFrames::Message> message = LinkFrames::decode(*frame);
    const auto* rejoin = message ? std::get_if<LinkFrames::Rejoin>(&*message) : nullptr;
    if (!rejoin) {
        refuse(ResumableStream::strangerRefusal());
        return;
    }
    const QString refusal = m_judge(*rejoin);
    if (!refusal.isEmpty()) {
        refuse(refusal);
        return;
    }
    m_decided = true;
    m_patience.stop();
    emit proven(this, *rejoin);
}

// The refusal is let go before the connection closes, so the caller reads why.
void RejoinCandidate::refuse(const QString& text)
{
    if (std::exchange(m_decided, true))
        return;
    m_patience.stop();
    // The socket leaves the candidate, which goes at once, and closes once the words are out.
    QTcpSocket* socket = m_socket.release();
    connect(socket, &QTcpSocket::disconnected, socket, &QObject::deleteLater);
    // If the peer never closes, the socket is aborted after closingMs; otherwise the disconnected
    // connection above deletes it first.
    QTimer::singleShot(closingMs, socket, [socket] {
        socket->abort();
        socket->deleteLater();
    });
    socket->write(AnsiText::encode(LinkFrames::encode(LinkFrames::Refused{text})));
    socket->disconnectFromHost();
    emit gone(this);
}
