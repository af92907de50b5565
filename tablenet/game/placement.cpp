#include "tablenet/game/placement.h"

#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "tablenet/game/tablecontext.h"

#include <utility>

int Placement::placeCard(int owner, int x, int y, qint16 ind, int hdn, Origin origin)
{
    const int slot = place(owner, x, y, ind, hdn);
    if (origin == Origin::Local)
        announce(slot);
    return slot;
}

int Placement::placeAndSend(int owner, int x, int y, qint16 ind, int hdn)
{
    return placeCard(owner, x, y, ind, hdn, Origin::Local);
}

void Placement::receive(const Protocol::CardPlaced& placed)
{
    const std::optional<int> peerSlot = std::exchange(m_peerSlot, std::nullopt);
    // The peer places only cards of its own: a card it says is this player's would be one this
    // player never placed.
    if (placed.owner != m_context.state.oppindex() ||
        m_context.state.table().cardcount() >= SlotMap::maxSlot) {
        if (peerSlot)
            m_slotMap.peerPlacementRefused(*peerSlot);
        return;
    }
    const int slot = placeCard(placed.owner, placed.x, placed.y, placed.id,
                               placed.faceDown ? -1 : 0, Origin::Peer);
    // Answered at once, so the answer reaches the peer before anything this side says about
    // the card.
    if (peerSlot && m_slotMap.peerPlaced(*peerSlot, slot))
        m_context.send(Protocol::SlotMatch{*peerSlot, slot});
}

void Placement::offerSlotExchange()
{
    if (m_offered)
        return;
    m_offered = true;
    m_context.send(Protocol::SlotExchange{});
}

void Placement::receive(const Protocol::SlotExchange&)
{
    m_peerExchanges = true;
    offerSlotExchange();
}

void Placement::receive(const Protocol::PlacementSlot& slot)
{
    if (m_peerExchanges)
        m_peerSlot = slot.number;
}

void Placement::receive(const Protocol::SlotMatch& match)
{
    if (m_peerExchanges)
        m_slotMap.answered(match.yours, match.mine);
}

int Placement::place(int owner, int x, int y, qint16 ind, int hdn)
{
    PileCard card;
    card.id = ind;
    card.owner = qint16(owner);
    card.hdn = hdn ? -1 : 0;
    // A peer playing with another edition of the card table may place a card this table
    // lacks: it still takes its slot so later slot numbers stay in step.
    const Card* known = m_context.cards.card(ind);
    card.name = AnsiText::fitted(known ? known->name : QStringLiteral("(Unknown card %1)").arg(ind),
                                 PileCard::nameWidth);
    const CardPicture picture = card.hdn ? CardPicture::Hidden : pictureFor(ind);
    const int slot = m_context.state.table().place(card, x, y, picture);
    emit m_context.events.tableChanged();
    return slot;
}

void Placement::announce(int number)
{
    // The number goes first: the peer then knows it the moment the card appears on its table,
    // before its player can act on the card.
    if (m_peerExchanges) {
        m_slotMap.awaitAnswer(number);
        m_context.send(Protocol::PlacementSlot{number});
    }
    const TableSlot& slot = *m_context.state.table().slot(number);
    m_context.send(Protocol::CardPlaced{slot.x, slot.y, m_context.state.myindex(), slot.card.id,
                                        slot.card.hdn != 0});
}

CardPicture Placement::pictureFor(qint16 id) const
{
    const Card* card = m_context.cards.card(id);
    if (!card)
        return CardPicture::Red;
    if (card->mainType == QLatin1String("'Vude"))
        return CardPicture::Blue;
    if (card->mainType == QLatin1String("Command"))
        return CardPicture::Green;
    return CardPicture::Red;
}
