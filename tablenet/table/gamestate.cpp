/*
 * Keeps the seat, the player names, the piles and the turn record, with small helpers that change
 * related fields together.
 */
#include "tablenet/table/gamestate.h"

void GameState::seat(Seat seat, const QString& name)
{
    m_solomode = seat == Seat::Solo;
    m_isjoiner = seat == Seat::Joiner;
    m_myindex = m_isjoiner ? 1 : 0;
    // Only the joiner sits at 1; the opponent is 1 for the host and 0 otherwise, so solo play
    // names itself as its opponent.
    m_oppindex = seat == Seat::Host ? 1 : 0;
    m_myname = name;
    m_playernames[m_myindex] = name;
}

bool GameState::bothNamesKnown() const
{
    // In solo play both indices are 0, so only this player's own name is tested.
    return !m_playernames[m_myindex].isEmpty() && !m_playernames[m_oppindex].isEmpty();
}

QString GameState::stockpileStatus() const
{
    return QStringLiteral("Stockpile: %1").arg(stockcount());
}

void GameState::clearHandAndScrapheap()
{
    m_hand.clear();
    m_scrapheap.clear();
}

void GameState::drawToHand(int count)
{
    m_hand.append(m_stockpile.mid(0, count));
    m_stockpile.remove(0, count);
}

void GameState::setFirstPlayer(int player)
{
    m_turn.active = player;
    m_turn.firstPlayerChosen = true;
}
