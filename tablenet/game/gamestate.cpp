/*
 * Plain storage for one side. Seating sets the player indices and modes, and the piles are lists
 * with the top of the stockpile first. pile and cards give one lookup for reading and for changing
 * any pile.
 */
#include "tablenet/game/gamestate.h"

#include <utility>

void GameState::seat(Seat seat, const QString& name)
{
    m_solomode = seat == Seat::Solo;
    m_isjoiner = seat == Seat::Joiner;
    // Host gives me 0 and opponent 1, joiner gives me 1 and opponent 0, and solo gives both 0, so
    // in solo opponentName is the player's own name.
    m_myindex = m_isjoiner ? 1 : 0;
    m_oppindex = seat == Seat::Host ? 1 : 0;
    m_myname = name;
    m_playernames[m_myindex] = name;
}

bool GameState::bothNamesKnown() const
{
    return !m_playernames[m_myindex].isEmpty() && !m_playernames[m_oppindex].isEmpty();
}

QString GameState::stockpileStatus() const
{
    return QStringLiteral("Stockpile: %1").arg(stockcount());
}

const QList<PileCard>& GameState::pile(Pile pile) const
{
    switch (pile) {
    case Pile::Stockpile:
        return m_stockpile;
    case Pile::Hand:
        return m_hand;
    case Pile::Scrapheap:
        // Falls out of the switch so that every path returns a reference without a default case.
        break;
    }
    return m_scrapheap;
}

QList<PileCard>& GameState::cards(Pile pile)
{
    // Reuses the const lookup so the mapping from Pile to list lives in one place.
    return const_cast<QList<PileCard>&>(std::as_const(*this).pile(pile));
}

void GameState::remove(Pile pile, const QList<int>& positions)
{
    QList<PileCard>& from = cards(pile);
    // One pass keeps removing many cards linear in the pile's size.
    QList<PileCard> kept;
    kept.reserve(from.size());
    auto next = positions.cbegin();
    // Positions must ascend: from a pile of five, {1, 3} keeps 0, 2 and 4; with {3, 1} only card 3
    // goes, because a position already passed is never matched.
    for (int position = 0; position < from.size(); ++position) {
        if (next != positions.cend() && *next == position)
            ++next;
        else
            kept.append(from[position]);
    }
    from = std::move(kept);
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

QList<PileCard> GameState::takeTop(int count)
{
    QList<PileCard> top = m_stockpile.mid(0, count);
    m_stockpile.remove(0, count);
    return top;
}

void GameState::setFirstPlayer(int player)
{
    m_turn.active = player;
    m_turn.firstPlayerChosen = true;
}
