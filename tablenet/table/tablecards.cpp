#include "tablenet/table/tablecards.h"

int TableCards::place(const PileCard& card, int x, int y, CardPicture picture)
{
    TableSlot slot;
    slot.card = card;
    slot.x = x;
    slot.y = y;
    slot.picture = picture;
    slot.stackOrder = ++m_topOrder;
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
    TableSlot* found = slot(number);
    if (!found || !m_order.removeOne(number))
        return;
    found->stackOrder = ++m_topOrder;
    m_order.append(number);
}

void TableCards::takeOff(int number)
{
    if (TableSlot* found = slot(number)) {
        found->onTable = false;
        m_order.removeOne(number);
    }
}

QList<int> TableCards::stackingOrder() const
{
    // A slot's own flag has the last word: a card whose flag was cleared without takeOff has
    // left the table all the same.
    QList<int> numbers;
    numbers.reserve(m_order.size());
    for (int number : m_order) {
        if (m_slots[number - 1].onTable)
            numbers.append(number);
    }
    return numbers;
}
