/*
 * Holds a newly accepted connection on the host's side until one of its frames names a player. The
 * constructor sends the greeting and starts a single-shot timer. Each readyRead adds the bytes to
 * m_received and feeds them to the frame reader. The first frame that decodes as a PlayerName with
 * a non-blank name raises named once. Going over the byte limit, a frame the reader rejects, the
 * timer running out, or a close before any name all raise gone.
 */
#include "tablenet/link/pendingjoiner.h"

#include "carddata/ansitext.h"
#include "tablenet/link/protocol.h"

#include <QTcpSocket>

namespace {

bool namesAPlayer(const QString& frame)
{
    const std::optional<Protocol::Message> message = Protocol::decode(frame);
    const auto* name = message ? std::get_if<Protocol::PlayerName>(&*message) : nullptr;
    // A name made only of spaces does not count as naming the player.
    return name && !name->name.trimmed().isEmpty();
}

} // namespace

PendingJoiner::PendingJoiner(QTcpSocket* socket, const QStringList& greeting, int patienceMs,
                             QObject* parent)
    : QObject(parent), m_socket(socket, this)
{
    // Qt's own read buffer is capped at the same limit that readArrived enforces on what it keeps.
    socket->setReadBufferSize(maxBytesBeforeName);
    connect(socket, &QTcpSocket::readyRead, this, &PendingJoiner::readArrived);
    // A name sent just before closing still counts.
    connect(socket, &QTcpSocket::disconnected, this, [this] {
        readArrived();
        if (!m_named)
            emit gone(this);
    });
    m_patience.setSingleShot(true);
    connect(&m_patience, &QTimer::timeout, this, [this] { emit gone(this); });
    m_patience.start(patienceMs);
    for (const QString& frame : greeting)
        say(frame);
}

void PendingJoiner::say(const QString& frame)
{
    if (m_socket)
        m_socket->write(AnsiText::encode(frame));
}

QTcpSocket* PendingJoiner::takeSocket()
{
    m_patience.stop();
    return m_socket.release();
}

void PendingJoiner::readArrived()
{
    if (!m_socket || m_named)
        return;
    const QByteArray bytes = m_socket->readAll();
    // All the raw bytes are kept, not just the frames, so that takeReceived can hand the name and
    // whatever followed it to the next owner.
    m_received += bytes;
    QStringList frames;
    // The limit counts every byte kept since the connection opened, not just this read.
    if (m_received.size() > maxBytesBeforeName ||
        !m_reader.feed(AnsiText::decode(bytes), &frames)) {
        emit gone(this);
        return;
    }
    for (const QString& frame : std::as_const(frames)) {
        if (namesAPlayer(frame)) {
            m_named = true;
            emit named(this);
            return;
        }
    }
}
