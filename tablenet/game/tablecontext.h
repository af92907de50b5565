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
    // A line of this player's own that is sent in words for the peer alone; this side's chat
    // shows it under the player's name, as the peer's does, so it too tells the whole game.
    void tell(const QString& text) const
    {
        if (state.solomode())
            return;
        chat.appendOwn(state.myname() + u':' + text);
        send(Protocol::ChatLine{text});
    }
};
