#pragma once

#include "tablenet/connection/protocol.h"

class Placement;
struct TableContext;

// What is done to one card on the table: given away, marked, turned, counted.
class CardCommands
{
public:
    CardCommands(const TableContext& context, const Placement& placement)
        : m_context(context), m_placement(placement)
    {
    }

    // Stores the counters, each held within 0 to 99 whatever a peer sends.
    void setcounters(int slot, int damage, int general, int construction, int hidegeneral);

    // The peer's commands; a message naming a slot that does not exist is ignored.
    void receive(const Protocol::CardGiven& given);
    void receive(const Protocol::CardMarked& marked);
    void receive(const Protocol::CardHidden& hidden);
    void receive(const Protocol::CardCounters& counters);

private:
    const TableContext& m_context;
    const Placement& m_placement;
};
