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

    // The connection dropped and is being got back: the host waits for the opponent, the
    // joiner reconnects. The words the table shows while it lasts.
    QString pauseText() const;
    // The pause and the return, written into the chat and so into the log.
    void connectionLost();
    void connectionBack(qint64 pausedSeconds);

private:
    const TableContext& m_context;
    bool m_opponentGreeted = false;
    bool m_opponentEnded = false;
};
