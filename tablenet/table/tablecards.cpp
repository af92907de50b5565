#include "tablecards.h"

#include <algorithm>

int TableCards::place(const PileCard& card, int x, int y, CardPicture picture)
{
    TableSlot slot;
    slot.card = card;
    slot.x = x;
    slot.y = y;
    slot.picture = picture;
    slot.stackOrder = ++m_topOrder;
    m_slots.append(slot);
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
    if (TableSlot* found = slot(number))
        found->stackOrder = ++m_topOrder;
}

QList<int> TableCards::stackingOrder() const
{
    QList<int> numbers;
    for (int number = 1; number <= cardcount(); ++number) {
        if (m_slots[number - 1].onTable)
            numbers.append(number);
    }
    std::sort(numbers.begin(), numbers.end(), [this](int a, int b) {
        return m_slots[a - 1].stackOrder < m_slots[b - 1].stackOrder;
    });
    return numbers;
}
