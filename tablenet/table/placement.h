#pragma once

#include "tablenet/connection/protocol.h"
#include "tablenet/table/tableslot.h"

struct TableContext;

// Cards arriving on the table: this side's placements, announced to the peer, and the peer's,
// applied without an echo. Slots are numbered in the order placements are handled, which is
// how both tables name the same card.
class Placement
{
public:
    explicit Placement(const TableContext& context) : m_context(context) {}

    // Places a card and returns its slot; announced unless it applies the peer's placement.
    enum class Origin { Local, Peer };
    int addcard(int owner, int x, int y, qint16 ind, int hdn, Origin origin = Origin::Local);
    // Places a card and always announces it.
    int addcard_send(int owner, int x, int y, qint16 ind, int hdn);

    void receive(const Protocol::CardPlaced& placed);

    // The picture a face-up card shows, by its main type.
    CardPicture pictureFor(qint16 id) const;

private:
    int place(int owner, int x, int y, qint16 ind, int hdn);
    void announce(const TableSlot& slot);

    const TableContext& m_context;
};
