#pragma once

#include "tablenet/game/tableslot.h"

#include <QHash>
#include <QList>
#include <QPoint>
#include <QRect>

#include <functional>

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

    // Moves a card's top left corner to (x, y), in twips.
    void moveTo(int number, int x, int y);
    void bringToFront(int number);
    // The card leaves the table; its slot stays, gone.
    void takeOff(int number);

    // Selection marks are this player's own: never sent, and only cards on the table count.
    // Unless `keepOthers`, the card becomes the only selected one.
    void select(int number, bool keepOthers);
    void clearSelection();
    // The selected cards on the table, in ascending slot order.
    QList<int> selectedSlots() const;

    // Whether card `a` lies above card `b`.
    bool isAbove(int a, int b) const { return m_ranks[a - 1] > m_ranks[b - 1]; }
    // Slot numbers of the cards on the table, bottom card first.
    const QList<int>& stackingOrder() const { return m_order; }
    // Visits the cards on the table that reach into any of `areas` (their selection frame
    // included), top card first, until `visit` returns false. Found through a coarse grid over
    // the table and taken in order only as far as the visit goes, so the cost follows the cards
    // near the areas, not all the cards on the table.
    void visitNear(const QList<QRect>& areas, const std::function<bool(int number)>& visit) const;

    // How far a card's drawing may reach past its picture: the selection frame.
    static constexpr int reach = 45;

private:
    void index(int number);
    void unindex(int number);
    QRect reachOf(const TableSlot& slot) const;
    template <typename Visit> void forCells(const QRect& area, Visit visit) const;

    QList<TableSlot> m_slots;
    // The grid's cells, by cell column and row: the slots whose reach overlaps each.
    static constexpr int cellSize = 1024;
    QHash<QPoint, QList<int>> m_cells;
    // Per slot, how near the front it lies: larger is nearer.
    QList<quint64> m_ranks;
    quint64 m_nextRank = 0;
    // Kept in stacking order as cards are placed, brought to front and taken off, so that
    // drawing the table and finding the card under the pointer never sort.
    QList<int> m_order;
};
