#pragma once

#include "tablenet/link/peerlink.h"

#include <QTcpSocket>

#include <sys/socket.h>

// Ends a link's connection from outside the program, as a router, a Wi-Fi change or `ss -K`
// does: both ends see it close, and whatever was on its way is lost. False when the link has
// no connection standing.
inline bool cutFromOutside(PeerLink& link)
{
    for (QTcpSocket* socket : link.findChildren<QTcpSocket*>()) {
        if (socket->state() == QAbstractSocket::ConnectedState)
            return ::shutdown(int(socket->socketDescriptor()), SHUT_RDWR) == 0;
    }
    return false;
}
