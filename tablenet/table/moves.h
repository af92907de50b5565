#pragma once

#include "tablenet/connection/protocol.h"

struct TableContext;

// Cards moving on the table and leaving it.
class Moves
{
public:
    explicit Moves(const TableContext& context) : m_context(context) {}

    // The peer's moves; a message naming a slot that does not exist is ignored.
    void receive(const Protocol::CardMoved& moved);
    void receive(const Protocol::CardRemoved& removed);
    void receive(const Protocol::CardToFront& front);

private:
    const TableContext& m_context;
};
