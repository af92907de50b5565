/*
 * Runs the joiner's reconnection loop. start records the address, the port and the rejoin frame,
 * then calls attempt. Each attempt opens a fresh socket, sends the rejoin frame once connected,
 * and starts a per-attempt timer. An error, a close or a timeout leads to attemptFailed. It first
 * reads any answer already buffered, then either gives up once the time since start exceeds the
 * patience, or schedules the next attempt after a growing wait. readAnswer ends the loop with
 * refused, or with reconnected, which hands the socket to the caller.
 */
#include "tablenet/link/reconnector.h"

#include "carddata/ansitext.h"

#include <QTcpSocket>

Reconnector::Reconnector(QObject* parent) : QObject(parent)
{
    m_wait.setSingleShot(true);
    connect(&m_wait, &QTimer::timeout, this, &Reconnector::attempt);
    m_attemptPatience.setSingleShot(true);
    connect(&m_attemptPatience, &QTimer::timeout, this, &Reconnector::attemptFailed);
    connect(&m_watch, &ConnectivityWatch::cameBack, this, &Reconnector::tryAgainNow);
}

void Reconnector::start(const QString& address, quint16 port, const QString& rejoin)
{
    m_address = address;
    m_port = port;
    m_rejoin = rejoin;
    m_trying = true;
    m_schedule.restart();
    m_since.start();
    m_watch.start();
    attempt();
}

void Reconnector::stop()
{
    m_trying = false;
    m_wait.stop();
    m_attemptPatience.stop();
    m_watch.stop();
    m_socket.drop();
}

// What failed while the network was away, or the machine asleep, may work now: the waits start
// short again.
void Reconnector::tryAgainNow()
{
    if (!m_trying)
        return;
    m_wait.stop();
    m_schedule.restart();
    attempt();
}

void Reconnector::attempt()
{
    if (!m_trying)
        return;
    // Each attempt gets a fresh FirstFrame, so a partial frame from a failed connection is not
    // carried into the next one.
    m_first = FirstFrame();
    auto* socket = new QTcpSocket;
    m_socket.hold(socket);
    connect(socket, &QTcpSocket::connected, this,
            [this] { m_socket->write(AnsiText::encode(m_rejoin)); });
    connect(socket, &QTcpSocket::readyRead, this, &Reconnector::readAnswer);
    connect(socket, &QTcpSocket::errorOccurred, this, &Reconnector::attemptFailed);
    connect(socket, &QTcpSocket::disconnected, this, &Reconnector::attemptFailed);
    m_attemptPatience.start(m_schedule.timing().attemptMs);
    socket->connectToHost(m_address, m_port);
}

void Reconnector::attemptFailed()
{
    if (!m_trying || !m_socket)
        return;
    // A host that answered and closed is heard first.
    if (m_socket->bytesAvailable() > 0) {
        readAnswer();
        if (!m_trying || !m_socket)
            return;
    }
    // The socket may be the one reporting; it goes once its signal has returned.
    m_socket.drop();
    m_attemptPatience.stop();
    // tryAgainNow restarts the waits but never m_since, so patience always counts from start.
    if (m_since.hasExpired(m_schedule.timing().patienceMs)) {
        stop();
        emit gaveUp();
        return;
    }
    m_wait.start(m_schedule.nextWait());
}

void Reconnector::readAnswer()
{
    if (!m_socket)
        return;
    const std::optional<QString> frame = m_first.read(m_socket.get());
    if (!frame) {
        if (m_first.tooLong())
            attemptFailed();
        return;
    }
    const std::optional<LinkFrames::Message> message = LinkFrames::decode(*frame);
    if (const auto* refusal = message ? std::get_if<LinkFrames::Refused>(&*message) : nullptr) {
        stop();
        emit refused(refusal->text);
        return;
    }
    const auto* answer = message ? std::get_if<LinkFrames::Rejoined>(&*message) : nullptr;
    if (!answer) {
        attemptFailed();
        return;
    }
    const LinkFrames::Rejoined taken = *answer;
    // stop() drops the held socket, so the socket is released first to reach the caller through
    // reconnected.
    QTcpSocket* socket = m_socket.release();
    stop();
    emit reconnected(socket, taken);
}
