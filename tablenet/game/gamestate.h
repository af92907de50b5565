#pragma once

#include "tablenet/game/pilecard.h"
#include "tablenet/game/tablecards.h"

#include <QList>
#include <QString>

// The three piles a player holds.
enum class Pile { Stockpile, Hand, Scrapheap };

// Who sits at this table: alone as player 0, hosting as player 0, or joining as player 1.
enum class Seat { Solo, Host, Joiner };

// The shared turn record; both tables step it alike.
struct TurnRecord
{
    int phase = 1;
    int turn = 1;
    int half = 1;
    int active = 0;
    // Set once the coin toss has named the first player.
    bool firstPlayerChosen = false;
};

// One player's side of the game as plain state: the players, the three piles, the cards on the
// table and the turn record. The operation units change it; everything else only reads it.
class GameState
{
public:
    // Players and modes. Player 0 is the host (and the solo player), 1 the joiner.
    void seat(Seat seat, const QString& name);
    const QString& myname() const { return m_myname; }
    QString playerName(int player) const { return m_playernames[player & 1]; }
    QString opponentName() const { return playerName(m_oppindex); }
    void setOpponentName(const QString& name) { m_playernames[m_oppindex] = name; }
    int myindex() const { return m_myindex; }
    int oppindex() const { return m_oppindex; }
    bool solomode() const { return m_solomode; }
    bool isjoiner() const { return m_isjoiner; }
    // Both players' names are known, so both stockpiles can be labelled.
    bool bothNamesKnown() const;
    // The host's (and the solo player's) stockpile lies low on the table and the joiner's high,
    // on both screens alike; each player works only his own.
    bool ownsStockpile(bool lower) const { return lower != m_isjoiner; }

    // Piles; the first stockpile card is the top card.
    const QList<PileCard>& stockpile() const { return m_stockpile; }
    const QList<PileCard>& hand() const { return m_hand; }
    const QList<PileCard>& scrapheap() const { return m_scrapheap; }
    int stockcount() const { return int(m_stockpile.size()); }
    int handcount() const { return int(m_hand.size()); }
    int scrapcount() const { return int(m_scrapheap.size()); }
    QString stockpileStatus() const;
    const QList<PileCard>& pile(Pile pile) const;
    void setStockpile(const QList<PileCard>& cards) { m_stockpile = cards; }
    // Appends a card at the end of a pile: the bottom of the stockpile.
    void append(Pile pile, const PileCard& card) { cards(pile).append(card); }
    // Takes out the cards at these ascending positions, the others keeping their order.
    void remove(Pile pile, const QList<int>& positions);
    void clearHandAndScrapheap();
    // Moves the top `count` cards, which the stockpile must hold, to the end of the hand.
    void drawToHand(int count);
    // Takes the top `count` cards, which the stockpile must hold, off it, top first.
    QList<PileCard> takeTop(int count);

    const TableCards& table() const { return m_table; }
    TableCards& table() { return m_table; }

    const TurnRecord& turn() const { return m_turn; }
    TurnRecord& turn() { return m_turn; }
    void setFirstPlayer(int player);

private:
    QList<PileCard>& cards(Pile pile);

    QString m_myname;
    QString m_playernames[2];
    int m_myindex = 0;
    int m_oppindex = 1;
    bool m_solomode = false;
    bool m_isjoiner = false;

    QList<PileCard> m_stockpile;
    QList<PileCard> m_hand;
    QList<PileCard> m_scrapheap;
    TableCards m_table;
    TurnRecord m_turn;
};
