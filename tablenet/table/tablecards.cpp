/*
 * Stores table cards by slot number and keeps three views of them in step: the stacking order, a
 * rank per slot that grows each time a card is placed or brought to front, and a grid of cells
 * listing the cards whose reach touches each cell. place, moveTo and takeOff keep the grid
 * current, so visitNear finds cards near given areas without scanning every slot and hands them
 * over front first by rank.
 */
#include "tablenet/table/tablecards.h"

#include <algorithm>
#include <utility>
#include <vector>

int TableCards::place(const PileCard& card, int x, int y, CardPicture picture)
{
    TableSlot slot;
    slot.card = card;
    slot.x = x;
    slot.y = y;
    slot.picture = picture;
    m_slots.append(slot);
    // Ranks only grow, so a higher rank always means nearer the front.
    m_ranks.append(++m_nextRank);
    m_order.append(cardcount());
    // The new card's number equals the slot count after the append.
    index(cardcount());
    return cardcount();
}

TableSlot* TableCards::slot(int number)
{
    // Numbers start at 1; zero, negatives and anything past the last slot give nullptr.
    return (number >= 1 && number <= cardcount()) ? &m_slots[number - 1] : nullptr;
}

const TableSlot* TableCards::slot(int number) const
{
    return (number >= 1 && number <= cardcount()) ? &m_slots[number - 1] : nullptr;
}

void TableCards::moveTo(int number, int x, int y)
{
    TableSlot* moved = slot(number);
    if (!moved)
        return;
    // Only cards on the table sit in the grid, so an off-table card moves without touching it.
    if (moved->onTable)
        unindex(number);
    moved->x = x;
    moved->y = y;
    if (moved->onTable)
        index(number);
}

void TableCards::bringToFront(int number)
{
    // removeOne fails for a card taken off the table, which then keeps its old rank and stays out
    // of the order.
    if (m_order.removeOne(number)) {
        m_order.append(number);
        m_ranks[number - 1] = ++m_nextRank;
    }
}

void TableCards::takeOff(int number)
{
    TableSlot* found = slot(number);
    if (!found || !found->onTable)
        return;
    unindex(number);
    found->onTable = false;
    m_order.removeOne(number);
}

QRect TableCards::reachOf(const TableSlot& slot) const
{
    // The card's rectangle grown by reach on every side, so a card also counts as near areas just
    // outside it.
    return QRect(slot.x, slot.y, TableSlot::width, TableSlot::height)
        .adjusted(-reach, -reach, reach, reach);
}

template <typename Visit> void TableCards::forCells(const QRect& area, Visit visit) const
{
    // Floor division, so cells left of and above the table's origin are cells too.
    const auto cell = [](int twips) {
        // If cellSize were 100, 250 would map to cell 2, and both -1 and -100 to cell -1, where
        // plain division would put -1 in cell 0.
        return twips >= 0 ? twips / cellSize : -((-twips + cellSize - 1) / cellSize);
    };
    // QRect's bottom and right are inclusive, so the last row and column the area touches are
    // visited too.
    for (int row = cell(area.top()); row <= cell(area.bottom()); ++row) {
        for (int column = cell(area.left()); column <= cell(area.right()); ++column)
            visit(QPoint(column, row));
    }
}

void TableCards::index(int number)
{
    forCells(reachOf(m_slots[number - 1]),
             [&](const QPoint& cell) { m_cells[cell].append(number); });
}

void TableCards::unindex(int number)
{
    forCells(reachOf(m_slots[number - 1]), [&](const QPoint& cell) {
        // A cell with no list is skipped, and a list left empty is erased, so the grid holds only
        // occupied cells.
        const auto found = m_cells.find(cell);
        if (found == m_cells.end())
            return;
        found->removeOne(number);
        if (found->isEmpty())
            m_cells.erase(found);
    });
}

void TableCards::visitNear(const QList<QRect>& areas,
                           const std::function<bool(int number)>& visit) const
{
    // A heap by nearness to the front: only the cards visited are ever put in order.
    std::vector<std::pair<quint64, int>> near;
    for (const QRect& area : areas) {
        forCells(area, [&](const QPoint& cell) {
            const auto found = m_cells.constFind(cell);
            if (found == m_cells.cend())
                return;
            for (int number : *found) {
                // A cell only narrows the search; this test confirms the card's reach meets the
                // area itself.
                if (reachOf(m_slots[number - 1]).intersects(area))
                    near.emplace_back(m_ranks[number - 1], number);
            }
        });
    }
    // A max-heap on rank then number, so cards pop front first.
    std::make_heap(near.begin(), near.end());
    int last = 0;
    while (!near.empty()) {
        std::pop_heap(near.begin(), near.end());
        const int number = near.back().second;
        near.pop_back();
        // A card in several cells comes once per cell, each time straight after itself.
        if (number == last)
            continue;
        // Ranks are unique per card, so copies of a card found through several areas also pop
        // together and each card is visited once.
        last = number;
        // Returning false from visit stops the walk before any card further back.
        if (!visit(number))
            return;
    }
}

void TableCards::select(int number, bool keepOthers)
{
    TableSlot* chosen = slot(number);
    // Unknown numbers and cards off the table leave the selection unchanged, even without
    // keepOthers.
    if (!chosen || !chosen->onTable)
        return;
    if (!keepOthers)
        clearSelection();
    chosen->selected = true;
}

void TableCards::clearSelection()
{
    // Clears every slot, on the table or not.
    for (TableSlot& each : m_slots)
        each.selected = false;
}

QList<int> TableCards::selectedSlots() const
{
    QList<int> selected;
    for (int number = 1; number <= cardcount(); ++number) {
        const TableSlot& each = m_slots[number - 1];
        // A mark left on a card after it left the table is not reported.
        if (each.selected && each.onTable)
            selected.append(number);
    }
    return selected;
}
