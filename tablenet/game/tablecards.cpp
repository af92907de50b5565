/*
 * Keeps the cards placed in one game in lists indexed by slot number minus one (slot data and
 * rank), plus a stacking order and a hash grid of 1024-twip cells. Ranks come from a counter that
 * only rises, so no two slots share one and a larger rank always lies nearer the front. Every
 * change to an on-table card's place or rank goes unindex, change, index, which keeps each cell's
 * list sorted front first. visitNear merges the lists of the cells under the asked areas by rank,
 * so lookups touch only nearby cards.
 */
#include "tablenet/game/tablecards.h"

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
    // The slot and rank lists grow together, so slot n's data and rank sit at n - 1 in each; the
    // rank from the rising counter puts the new card in front of every card placed or raised
    // before it.
    m_slots.append(slot);
    m_ranks.append(++m_nextRank);
    m_order.append(cardcount());
    index(cardcount());
    return cardcount();
}

TableSlot* TableCards::slot(int number)
{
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
    // The grid entries are found from the card's current reach, so they must be removed before x
    // and y change or stale entries would stay in the old cells; a card off the table is in no
    // cell and only its coordinates change.
    if (moved->onTable)
        unindex(number);
    moved->x = x;
    moved->y = y;
    if (moved->onTable)
        index(number);
}

void TableCards::bringToFront(int number)
{
    // A card absent from the stacking order, whether off the table or no slot at all, is left
    // alone.
    if (!m_order.removeOne(number))
        return;
    m_order.append(number);
    // Cell lists are sorted by rank, so the card leaves them before its rank rises and is
    // reinserted afterwards at the front of each.
    unindex(number);
    m_ranks[number - 1] = ++m_nextRank;
    index(number);
}

void TableCards::takeOff(int number)
{
    TableSlot* found = slot(number);
    if (!found || !found->onTable)
        return;
    // Its rank and selected flag stay; only the grid and the stacking order forget it, which is
    // what keeps it out of visitNear and stackingOrder.
    unindex(number);
    found->onTable = false;
    m_order.removeOne(number);
}

QRect TableCards::reachOf(const TableSlot& slot) const
{
    // Example: a card at (0, 0) reaches from (-45, -45) to (794, 869), QRect counting the right
    // and bottom as the last twip inside.
    return QRect(slot.x, slot.y, TableSlot::width, TableSlot::height)
        .adjusted(-reach, -reach, reach, reach);
}

template <typename Visit> void TableCards::forCells(const QRect& area, Visit visit) const
{
    // Floor division, so cells left of and above the table's origin are cells too.
    const auto cell = [](int twips) {
        // Example: -1 falls in cell -1 and 1023 in cell 0, where plain division would put -1 in
        // cell 0.
        return twips >= 0 ? twips / cellSize : -((-twips + cellSize - 1) / cellSize);
    };
    // Both bounds are inclusive: the reach of a card at (0, 0) spans rows and columns -1 and 0,
    // four cells.
    for (int row = cell(area.top()); row <= cell(area.bottom()); ++row) {
        for (int column = cell(area.left()); column <= cell(area.right()); ++column)
            visit(QPoint(column, row));
    }
}

// Each cell lists its cards front first, so a look at a place of the table meets the top cards
// first and can stop there.
void TableCards::index(int number)
{
    const quint64 rank = m_ranks[number - 1];
    forCells(reachOf(m_slots[number - 1]), [&](const QPoint& cell) {
        QList<int>& cards = m_cells[cell];
        const auto before =
            std::lower_bound(cards.begin(), cards.end(), rank, [this](int card, quint64 wanted) {
                return m_ranks[card - 1] > wanted;
            });
        cards.insert(before, number);
    });
}

void TableCards::unindex(int number)
{
    forCells(reachOf(m_slots[number - 1]), [&](const QPoint& cell) {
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
    // One place in each cell's list, front first; the cells' lists are merged by nearness to
    // the front, only as far as the visit goes.
    struct Place
    {
        const QList<int>* cards;
        qsizetype at;
    };
    std::vector<Place> places;
    QList<QPoint> seen;
    for (const QRect& area : areas) {
        forCells(area, [&](const QPoint& cell) {
            const auto found = m_cells.constFind(cell);
            // A cell covered by several areas is walked once; seen is searched linearly.
            if (found != m_cells.cend() && !seen.contains(cell)) {
                seen.append(cell);
                places.push_back({&*found, 0});
            }
        });
    }
    // With this less-than, the heap keeps on top the place whose current card has the largest
    // rank, the frontmost one.
    const auto behind = [this](const Place& a, const Place& b) {
        return m_ranks[(*a.cards)[a.at] - 1] < m_ranks[(*b.cards)[b.at] - 1];
    };
    std::make_heap(places.begin(), places.end(), behind);
    int last = 0;
    while (!places.empty()) {
        std::pop_heap(places.begin(), places.end(), behind);
        Place& next = places.back();
        const int number = (*next.cards)[next.at];
        // A place with more cards goes back into the heap with its next card; an exhausted one is
        // dropped.
        if (++next.at < next.cards->size())
            std::push_heap(places.begin(), places.end(), behind);
        else
            places.pop_back();
        // A card in several cells comes once from each, one straight after the other.
        if (number == last)
            continue;
        last = number;
        const QRect reach = reachOf(m_slots[number - 1]);
        // Sharing a cell does not mean overlapping, so a card is visited only when its reach meets
        // one of the areas; a visit returning false ends the walk.
        const bool near = std::any_of(areas.cbegin(), areas.cend(),
                                      [&](const QRect& area) { return reach.intersects(area); });
        if (near && !visit(number))
            return;
    }
}

void TableCards::select(int number, bool keepOthers)
{
    TableSlot* chosen = slot(number);
    if (!chosen || !chosen->onTable)
        return;
    // A number that is no slot, or a card off the table, changes nothing, not even the other
    // marks.
    if (!keepOthers)
        clearSelection();
    chosen->selected = true;
}

void TableCards::clearSelection()
{
    // Every slot is cleared, those off the table included.
    for (TableSlot& each : m_slots)
        each.selected = false;
}

QList<int> TableCards::selectedSlots() const
{
    QList<int> selected;
    for (int number = 1; number <= cardcount(); ++number) {
        const TableSlot& each = m_slots[number - 1];
        // takeOff keeps the flag, so this test is what leaves taken-off cards out.
        if (each.selected && each.onTable)
            selected.append(number);
    }
    return selected;
}
