#pragma once

#include "carddata/card.h"

// A card with every text a card table row holds filled in, as a written card database needs.
inline Card sampleCard(qint16 id, const QString& name, const QString& mainType = "Command")
{
    Card card;
    card.id = id;
    card.name = name;
    card.expansion = "Iron Dawn";
    card.rarity = "Common";
    card.artist = "Tova Lind";
    card.mainType = mainType;
    card.subType = "NA";
    card.cardText = "Text.";
    return card;
}
