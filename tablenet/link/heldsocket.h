#pragma once

#include <QPointer>
#include <QTcpSocket>

// A connection kept by an object that is still deciding whether to take it: it goes with its
// keeper, cut at once, unless the keeper lets it go first.
class HeldSocket
{
public:
    // Makes `socket` a child of `keeper`.
    HeldSocket(QTcpSocket* socket, QObject* keeper);
    // Quietly: the keeper hears nothing more from the socket it is dropping.
    ~HeldSocket();
    HeldSocket(const HeldSocket&) = delete;
    HeldSocket& operator=(const HeldSocket&) = delete;

    // Null once let go, or once the socket was deleted elsewhere.
    QTcpSocket* get() const { return m_socket; }
    QTcpSocket* operator->() const { return m_socket; }
    explicit operator bool() const { return !m_socket.isNull(); }

    // Hands the socket over, owned by no one and tied to the keeper by no connection.
    QTcpSocket* release();

private:
    QPointer<QTcpSocket> m_socket;
    QObject* m_keeper;
};
