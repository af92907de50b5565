#include "tablenet/link/heldsocket.h"

HeldSocket::HeldSocket(QTcpSocket* socket, QObject* keeper) : m_socket(socket), m_keeper(keeper)
{
    socket->setParent(keeper);
}

HeldSocket::~HeldSocket()
{
    if (!m_socket)
        return;
    m_socket->disconnect(m_keeper);
    m_socket->abort();
}

QTcpSocket* HeldSocket::release()
{
    QTcpSocket* socket = m_socket;
    m_socket = nullptr;
    socket->disconnect(m_keeper);
    socket->setParent(nullptr);
    return socket;
}
