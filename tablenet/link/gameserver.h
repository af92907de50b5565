#pragma once

#include "tablenet/link/protocol.h"

#include <QString>

#include <functional>

// Reads each frame from the peer and hands the message it carries on. The peer is not trusted:
// a frame whose code is unknown or whose number fields are not numbers goes no further; what
// the message names is checked by whoever applies it.
class GameServer
{
public:
    using Handler = std::function<void(const Protocol::Message&)>;

    explicit GameServer(Handler handler) : m_handler(std::move(handler)) {}

    // A frame as it arrived, without its "+".
    void receive(const QString& frame);

private:
    Handler m_handler;
};
