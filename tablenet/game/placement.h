#pragma once

#include "tablenet/link/protocol.h"
#include "tablenet/game/slotmap.h"
#include "tablenet/game/tableslot.h"

#include <optional>

struct TableContext;

// Cards arriving on the table: this side's placements, announced to the peer, and the peer's,
// applied without an echo. Slots are numbered in the order placements are handled, which is
// how both tables name the same card as long as no two placements cross in transit. With a
// peer that offers the slot exchange, each placement also carries its slot number and is
// answered with the receiver's, so crossings leave both tables naming each card rightly. A
// peer that does not know the exchange hears nothing of it but the host's one offer.
class Placement
{
public:
    explicit Placement(const TableContext& context) : m_context(context) {}

    // Places a card and returns its slot; announced unless it applies the peer's placement.
    enum class Origin { Local, Peer };
    int placeCard(int owner, int x, int y, qint16 ind, int hdn, Origin origin = Origin::Local);
    // Places a card and always announces it.
    int placeAndSend(int owner, int x, int y, qint16 ind, int hdn);

    // The peer's placement of a card of its own; one naming another owner is refused.
    void receive(const Protocol::CardPlaced& placed);

    // Offers the slot exchange, once; the host does so before its first words, the joiner in
    // answer to the host's offer, so a host that does not know it hears nothing of it.
    void offerSlotExchange();
    void receive(const Protocol::SlotExchange&);
    void receive(const Protocol::PlacementSlot& slot);
    void receive(const Protocol::SlotMatch& match);
    // Which card of this table each of the peer's slot numbers names.
    const SlotMap& slotMap() const { return m_slotMap; }

    // The picture a face-up card shows, by its main type.
    CardPicture pictureFor(qint16 id) const;

private:
    int place(int owner, int x, int y, qint16 ind, int hdn);
    void announce(int number);

    const TableContext& m_context;
    SlotMap m_slotMap;
    bool m_offered = false;
    bool m_peerExchanges = false;
    // The peer's number for the placement that comes next.
    std::optional<int> m_peerSlot;
};
