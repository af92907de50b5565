#pragma once

#include "tablenet/link/protocol.h"

struct TableContext;

// The game's beginning and end between the two tables: greeting, names and farewell.
class Session
{
public:
    explicit Session(const TableContext& context) : m_context(context) {}

    // The host's first words once the opponent is connected.
    void sendHello();
    void receive(const Protocol::Hello&);
    void receive(const Protocol::PlayerName& name);
    // "End Game (Disconnect)": the last line of the game, and the peer is told.
    void endVoluntarily();
    void receive(const Protocol::GameEnded&);

private:
    const TableContext& m_context;
    bool m_opponentGreeted = false;
    bool m_opponentEnded = false;
};
