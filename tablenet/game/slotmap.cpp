/*
 * Pairs the peer's slot numbers with this table's. Once an own number is exchanged, the equal peer
 * number no longer names it by default. Each peer number is matched at most once, so a repeated or
 * late message cannot remap a card.
 */
#include "tablenet/game/slotmap.h"

void SlotMap::awaitAnswer(int own)
{
    if (!isSlotNumber(own) || m_exchanged.contains(own))
        return;
    m_exchanged.insert(own);
    m_awaiting.insert(own);
}

bool SlotMap::peerPlaced(int peer, int own)
{
    if (!isSlotNumber(own) || m_exchanged.contains(own))
        return false;
    m_exchanged.insert(own);
    // `own` counts as exchanged even when `peer` is taken, so no peer number names it by default.
    if (!isFree(peer))
        return false;
    m_peerToOwn.insert(peer, own);
    return true;
}

void SlotMap::peerPlacementRefused(int peer)
{
    if (isFree(peer))
        m_peerToOwn.insert(peer, 0);
}

bool SlotMap::answered(int own, int peer)
{
    if (!m_awaiting.contains(own) || !isFree(peer))
        return false;
    m_awaiting.remove(own);
    m_peerToOwn.insert(peer, own);
    return true;
}

std::optional<int> SlotMap::own(int peer) const
{
    const auto matched = m_peerToOwn.constFind(peer);
    if (matched != m_peerToOwn.cend()) {
        if (*matched == 0)
            return std::nullopt;
        return *matched;
    }
    if (m_exchanged.contains(peer))
        return std::nullopt;
    return peer;
}
