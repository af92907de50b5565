#include "tablenet/link/gameserver.h"

#include "tablenet/link/framereader.h"

#include <algorithm>

void GameServer::receive(const QString& frame)
{
    gameserver(FrameReader::codeOf(frame), frame);
}

void GameServer::gameserver(int tcpcode, const QString& cde)
{
    // The payload starts at the fifth character, whatever the fourth is.
    const QStringView payload = QStringView(cde).mid(std::min<qsizetype>(4, cde.size()));
    if (const std::optional<Protocol::Message> message = Protocol::decode(tcpcode, payload))
        m_handler(*message);
}
