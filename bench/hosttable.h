#pragma once

#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/windows/tablewindow.h"
#include "tablenet/game/game.h"

#include <QApplication>
#include <QTemporaryDir>

// The host's table window, shown, its opponent named: where the table's benchmarks play. Every
// frame the host sends is encoded, as the link would, and counted. The log goes to a folder of
// its own that is removed afterwards.
class HostTable
{
public:
    explicit HostTable(const CardDatabase& cards) : m_game(cards, m_random), m_board(m_game, cards)
    {
        m_game.setLogFolders(m_logs.path(), m_logs.path());
        m_game.seat(Seat::Host, QStringLiteral("Ann"));
        m_game.receive(Protocol::PlayerName{QStringLiteral("Bob")});
        QObject::connect(&m_game, &Game::messageReady, [this](const Protocol::Message& message) {
            m_framesOut += Protocol::encode(message).size();
        });
        m_board.show();
        QApplication::processEvents();
    }

    Game& game() { return m_game; }
    const Game& game() const { return m_game; }
    TableWindow& board() { return m_board; }
    // The characters of every frame sent so far.
    qsizetype framesOut() const { return m_framesOut; }

private:
    QTemporaryDir m_logs;
    SeededRandom m_random{1};
    Game m_game;
    TableWindow m_board;
    qsizetype m_framesOut = 0;
};
