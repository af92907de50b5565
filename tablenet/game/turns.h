#pragma once

#include "tablenet/game/operationresult.h"
#include "tablenet/game/question.h"
#include "tablenet/link/protocol.h"

struct TableContext;

// Who plays and when: the coin toss that names the first player, the six phases of a turn and
// how the turn passes, and the dice.
class Turns
{
public:
    explicit Turns(const TableContext& context) : m_context(context) {}

    // "Turn " + turn counter + ", " + the active player's name; plain "Turn 1" until the coin
    // toss has named the first player.
    QString turnText() const;
    // The caption once the turn has stepped: the active player is named also when no coin
    // toss named anyone (playing alone).
    QString steppedTurnText() const;
    static QString phaseName(int phase);

    // "Next Phase": steps the turn record; entering the untap and the repair/reload phase frees
    // the active player's cards of their tapped and depleted marks, each said and sent.
    void nextPhase();
    // The peer stepped: the same step, whose untapping arrives as separate messages.
    void receive(const Protocol::NextPhase&);

    // The dice button: how many dice is asked first; 1 to 10 dice are rolled, each die's roll
    // said, any other number refused.
    static Question diceQuestion();
    OperationResult rollDice(double dice);

    // "Heads" or "Tails", freshly from the clock-seeded random source.
    QString cointoss();
    // The host's call in the coin toss; the winner of the toss goes first.
    void tossCoin(bool callHeads);
    void receive(const Protocol::FirstPlayer& first);

private:
    void step();
    void freeActiveCards();

    const TableContext& m_context;
};
