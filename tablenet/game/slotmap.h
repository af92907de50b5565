#pragma once

#include <QHash>
#include <QSet>

#include <optional>

// Which card of this table each of the peer's slot numbers names. Both tables number slots in
// the order they handle placements, so two placements that cross in transit take each other's
// numbers. Where the tables exchanged a placement's numbers, the peer's number is looked up
// here; a number never exchanged names the same slot on both tables, as it always did between
// tables that do not exchange them. Every entry stands for a slot number, so the map never
// outgrows the table, whatever a peer sends.
class SlotMap
{
public:
    // Slot numbers travel as 16-bit numbers: a table never holds more, whatever a peer sends.
    static constexpr int maxSlot = 32767;

    // This table placed `own` and told the peer its number; the peer answers with its own.
    void awaitAnswer(int own);
    // The peer's placement, its slot `peer`, became this table's `own`. False, and no number
    // of the peer names `own`, when `peer` is no slot number or is matched already.
    bool peerPlaced(int peer, int own);
    // The peer's placement, its slot `peer`, took no slot here: its number names no card.
    void peerPlacementRefused(int peer);
    // The peer's answer: this table's `own` is its `peer`. Refused when `own` awaits no answer,
    // or `peer` is no slot number or is matched already.
    bool answered(int own, int peer);

    // This table's slot for the peer's number; nothing when the number names a card the peer
    // has not matched with one here, or none at all.
    std::optional<int> own(int peer) const;

private:
    static bool isSlotNumber(int number) { return number >= 1 && number <= maxSlot; }
    bool isFree(int peer) const { return isSlotNumber(peer) && !m_peerToOwn.contains(peer); }

    // The peer's numbers matched so far; 0 for a placement that took no slot here.
    QHash<int, int> m_peerToOwn;
    // This table's slots whose numbers were or will be exchanged: no number of the peer stands
    // for them unless it was matched with them.
    QSet<int> m_exchanged;
    QSet<int> m_awaiting;
};
