#pragma once

#include "tablenet/link/chatlog.h"
#include "tablenet/game/gameevents.h"
#include "tablenet/game/gamestate.h"

class CardDatabase;
class RandomSource;

// What every operation unit works with: the state it changes, the chat it writes, the events it
// raises, and the card table and the chance it may need. It asks nothing: the window asks
// before it calls an operation.
struct TableContext
{
    GameState& state;
    ChatLog& chat;
    GameEvents& events;
    const CardDatabase& cards;
    RandomSource& random;

    // Sends a message to the peer, unless playing alone.
    void send(const Protocol::Message& message) const
    {
        if (!state.solomode())
            emit events.messageReady(message);
    }
    // A line of this player's own: written here and sent as a chat line.
    void announce(const QString& text) const
    {
        chat.append(text);
        send(Protocol::ChatLine{text});
    }
};
