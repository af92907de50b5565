/*
 * Messages that fail to decode never reach the handler.
 */
#include "tablenet/link/gameserver.h"

void GameServer::receive(const QString& frame)
{
    if (const std::optional<Protocol::Message> message = Protocol::decode(frame))
        m_handler(*message);
}
