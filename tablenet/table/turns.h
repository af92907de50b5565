#pragma once

#include "tablenet/connection/protocol.h"

struct TableContext;

// Who plays: the coin toss that names the first player, and the turn's caption.
class Turns
{
public:
    explicit Turns(const TableContext& context) : m_context(context) {}

    // "Turn " + turn counter + ", " + the active player's name; plain "Turn 1" until the coin
    // toss has named the first player.
    QString turnText() const;
    static QString phaseName(int phase);

    // "Heads" or "Tails", freshly from the clock-seeded random source.
    QString cointoss();
    // The host's call in the coin toss; the winner of the toss goes first.
    void tossCoin(bool callHeads);
    void receive(const Protocol::FirstPlayer& first);

private:
    const TableContext& m_context;
};
