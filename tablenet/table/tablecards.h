#pragma once

#include "tablenet/table/tableslot.h"

#include <QList>

// The cards placed on the table in one game, by slot number 1, 2, 3, ... in order of
// placement. A slot is never reused or renumbered, also after its card has left the table,
// because both players name cards by these numbers.
class TableCards
{
public:
    // Places a card above all others and returns its new slot number.
    int place(const PileCard& card, int x, int y, CardPicture picture);

    // The highest slot number used so far.
    int cardcount() const { return int(m_slots.size()); }

    // nullptr for a number that names no slot.
    TableSlot* slot(int number);
    const TableSlot* slot(int number) const;

    void bringToFront(int number);
    // The card leaves the table; its slot stays, gone.
    void takeOff(int number);

    // Selection marks are this player's own: never sent, and only cards on the table count.
    // Unless `keepOthers`, the card becomes the only selected one.
    void select(int number, bool keepOthers);
    void clearSelection();
    // The selected cards on the table, in ascending slot order.
    QList<int> selectedSlots() const;

    // Slot numbers of the cards on the table, bottom card first.
    const QList<int>& stackingOrder() const { return m_order; }

private:
    QList<TableSlot> m_slots;
    // Kept in stacking order as cards are placed, brought to front and taken off, so that
    // drawing the table and finding the card under the pointer never sort.
    QList<int> m_order;
};
