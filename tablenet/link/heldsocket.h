#pragma once

#include <QPointer>
#include <QTcpSocket>

// The connection an object keeps while it needs it: it is cut at once, quietly, when the
// keeper drops it, takes another or goes, unless the keeper lets it go first. Every place that
// cuts a connection of its own does it here.
class HeldSocket
{
public:
    explicit HeldSocket(QObject* keeper) : m_keeper(keeper) {}
    // Holds `socket` at once.
    HeldSocket(QTcpSocket* socket, QObject* keeper);
    ~HeldSocket() { drop(); }
    HeldSocket(const HeldSocket&) = delete;
    HeldSocket& operator=(const HeldSocket&) = delete;

    // Null once dropped or let go, or once the socket was deleted elsewhere.
    QTcpSocket* get() const { return m_socket; }
    QTcpSocket* operator->() const { return m_socket; }
    explicit operator bool() const { return !m_socket.isNull(); }

    // Makes `socket` a child of the keeper and the one held; one held before is dropped.
    void hold(QTcpSocket* socket);
    // Cuts the connection. The keeper hears nothing more from it; it is deleted once the signal
    // that may be running on it has returned.
    void drop();
    // Hands the socket over, owned by no one and tied to the keeper by no connection.
    QTcpSocket* release();

    // Cuts a connection no one listens to any more.
    static void cut(QTcpSocket* socket);

private:
    QPointer<QTcpSocket> m_socket;
    QObject* m_keeper;
};
