#include "tablenet/table/placement.h"

#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "tablenet/table/tablecontext.h"

namespace {

// Slot numbers travel as 16-bit numbers: a table never holds more, whatever a peer sends.
constexpr int maxSlots = 32767;

} // namespace

int Placement::addcard(int owner, int x, int y, qint16 ind, int hdn, Origin origin)
{
    const int slot = place(owner, x, y, ind, hdn);
    if (origin == Origin::Local)
        announce(*m_context.state.table().slot(slot));
    return slot;
}

int Placement::addcard_send(int owner, int x, int y, qint16 ind, int hdn)
{
    return addcard(owner, x, y, ind, hdn, Origin::Local);
}

void Placement::receive(const Protocol::CardPlaced& placed)
{
    if (placed.owner != 0 && placed.owner != 1)
        return;
    if (m_context.state.table().cardcount() >= maxSlots)
        return;
    addcard(placed.owner, placed.x, placed.y, placed.id, placed.faceDown ? -1 : 0, Origin::Peer);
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

void Placement::announce(const TableSlot& slot)
{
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
