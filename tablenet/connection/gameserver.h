#pragma once

#include <QString>

class Game;

// Reads each frame from the peer and applies it to the game. The peer is not trusted: a frame
// whose code is unknown, whose number fields are not numbers, or which names a slot that does
// not exist is ignored, and nothing is ever read or written outside the table.
class GameServer
{
public:
    explicit GameServer(Game& game) : m_game(game) {}

    // `cde` is the whole frame without its "+"; its payload starts at the fifth character.
    void gameserver(int tcpcode, const QString& cde);
    // A frame as it arrived, dispatched by the code at its start.
    void receive(const QString& frame);

private:
    Game& m_game;
};
