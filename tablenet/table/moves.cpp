/*
 * Applies the peer's move, remove and bring-to-front messages to the table through the shared
 * context, ignores slot numbers that name no slot and emits tableChanged after each change.
 */
#include "tablenet/table/moves.h"

#include "tablenet/table/tablecontext.h"

void Moves::receive(const Protocol::CardMoved& moved)
{
    TableSlot* slot = m_context.state.table().slot(moved.slot);
    if (!slot)
        return;
    slot->x = moved.left;
    slot->y = moved.top;
    emit m_context.events.tableChanged();
}

void Moves::receive(const Protocol::CardRemoved& removed)
{
    if (!m_context.state.table().slot(removed.slot))
        return;
    // takeOff keeps the slot and its number, so later messages still name the right cards.
    m_context.state.table().takeOff(removed.slot);
    emit m_context.events.tableChanged();
}

void Moves::receive(const Protocol::CardToFront& front)
{
    if (!m_context.state.table().slot(front.slot))
        return;
    m_context.state.table().bringToFront(front.slot);
    emit m_context.events.tableChanged();
}
