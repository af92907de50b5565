/*
 * Keeps one socket parented to its keeper, cut off from the keeper's slots before it is cut or
 * handed over.
 */
#include "tablenet/link/heldsocket.h"

HeldSocket::HeldSocket(QTcpSocket* socket, QObject* keeper) : m_keeper(keeper)
{
    hold(socket);
}

void HeldSocket::hold(QTcpSocket* socket)
{
    // Holding the same socket again must not drop it, which would delete it.
    if (socket == m_socket)
        return;
    drop();
    socket->setParent(m_keeper);
    m_socket = socket;
}

void HeldSocket::drop()
{
    if (!m_socket)
        return;
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(m_keeper);
    cut(socket);
}

QTcpSocket* HeldSocket::release()
{
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(m_keeper);
    socket->setParent(nullptr);
    return socket;
}

void HeldSocket::cut(QTcpSocket* socket)
{
    socket->abort();
    // deleteLater rather than delete, since a signal of this socket may still be running.
    socket->deleteLater();
}
