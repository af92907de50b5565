#pragma once

#include "tablenet/game/operationresult.h"
#include "tablenet/game/question.h"
#include "tablenet/link/protocol.h"

#include <QString>

#include <optional>

class Placement;
struct TableContext;
struct TableSlot;

// The four counts a card carries, as the counters dialog shows and stores them.
struct CardCounterValues
{
    int construction = 0;
    int damage = 0;
    int general = 0;
    int hidegeneral = 0;
    friend bool operator==(const CardCounterValues&, const CardCounterValues&) = default;
};

// What is done to one card on the table: given away, marked, turned, counted.
class CardCommands
{
public:
    CardCommands(const TableContext& context, const Placement& placement)
        : m_context(context), m_placement(placement)
    {
    }

    // The card menu's commands on one's own card. A slot that names no card on the table is
    // left alone: the peer may have taken it away while the card menu was open.
    void toggle(int slot, Protocol::Marker marker);
    // A double-click taps or untaps one's own card and does nothing to the opponent's.
    void doubleClick(int slot);
    void hideOrReveal(int slot);
    // Giving away asks "Are you Sure?" first; refused when playing alone. The gift itself is
    // refused when the card is no longer this player's on the table.
    Question giveQuestion(int slot) const;
    OperationResult give(int slot);

    // The counts the card holds now.
    CardCounterValues counters(int slot) const;
    // The counters dialog's "&Done": stores `now` and, when it differs from `remembered` (the
    // counts when the dialog opened), says so and tells the peer. Refused when the card has left
    // the table while the dialog was open.
    OperationResult changeCounters(int slot, const CardCounterValues& remembered,
                                   const CardCounterValues& now);

    // Stores the counters, each held within 0 to 99 whatever a peer sends.
    void setcounters(int slot, int damage, int general, int construction, int hidegeneral);

    // The peer's commands; a message naming a slot that does not exist is ignored, and so is
    // a gift of a card the peer does not own.
    void receive(const Protocol::CardGiven& given);
    void receive(const Protocol::CardMarked& marked);
    void receive(const Protocol::CardHidden& hidden);
    void receive(const Protocol::CardCounters& counters);

    // A counter box's text as "&Done" settles it: empty, or a whole number below 0, becomes
    // "0"; any other text stays as it is.
    static QString settledCounterText(const QString& text);
    // The count a settled box holds; nothing when it is not a whole number from 0 to 99.
    static std::optional<int> counterValue(const QString& text);

private:
    TableSlot* ownCardOnTable(int slot) const;

    const TableContext& m_context;
    const Placement& m_placement;
};
