#include "tablenet/table/tablecards.h"

int TableCards::place(const PileCard& card, int x, int y, CardPicture picture)
{
    TableSlot slot;
    slot.card = card;
    slot.x = x;
    slot.y = y;
    slot.picture = picture;
    m_slots.append(slot);
    m_order.append(cardcount());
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

void TableCards::bringToFront(int number)
{
    if (m_order.removeOne(number))
        m_order.append(number);
}

void TableCards::takeOff(int number)
{
    if (TableSlot* found = slot(number)) {
        found->onTable = false;
        m_order.removeOne(number);
    }
}

void TableCards::select(int number, bool keepOthers)
{
    TableSlot* chosen = slot(number);
    if (!chosen || !chosen->onTable)
        return;
    if (!keepOthers)
        clearSelection();
    chosen->selected = true;
}

void TableCards::clearSelection()
{
    for (TableSlot& each : m_slots)
        each.selected = false;
}

QList<int> TableCards::selectedSlots() const
{
    QList<int> selected;
    for (int number = 1; number <= cardcount(); ++number) {
        const TableSlot& each = m_slots[number - 1];
        if (each.selected && each.onTable)
            selected.append(number);
    }
    return selected;
}
