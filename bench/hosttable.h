#pragma once

#include "bench/silentprompter.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/table/frmboard.h"
#include "tablenet/table/game.h"

#include <QApplication>
#include <QTemporaryDir>

// The host's table window, shown, its opponent named: where the table's benchmarks play. The
// log goes to a folder of its own that is removed afterwards.
class HostTable
{
public:
    explicit HostTable(const CardDatabase& cards)
        : m_game(cards, m_random, m_prompter), m_board(m_game, cards, m_prompter)
    {
        m_game.setLogFolders(m_logs.path(), m_logs.path());
        m_game.seat(Seat::Host, QStringLiteral("Ann"));
        m_game.receive(Protocol::PlayerName{QStringLiteral("Bob")});
        m_board.show();
        QApplication::processEvents();
    }

    Game& game() { return m_game; }
    const Game& game() const { return m_game; }
    frmBoard& board() { return m_board; }

private:
    QTemporaryDir m_logs;
    SeededRandom m_random{1};
    SilentPrompter m_prompter;
    Game m_game;
    frmBoard m_board;
};
