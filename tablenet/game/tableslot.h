#pragma once

#include "tablenet/game/pilecard.h"

// The four card pictures of the table: by main type, and black for a face-down card.
enum class CardPicture { Blue, Green, Red, Hidden };

// One slot of the table: a card placed during the game. The markers are plain state; the view
// draws [T], [G], [D] and the selection frame from them.
struct TableSlot
{
    PileCard card;
    int x = 0; // left edge on the table, twips
    int y = 0; // top edge on the table, twips
    CardPicture picture = CardPicture::Red;
    bool onTable = true;
    bool tapped = false;
    bool depleted = false;
    bool guarding = false;
    bool selected = false;

    static constexpr int width = 750;
    static constexpr int height = 825;
    // The part of the card that takes the pointer's presses as the card's own, from its top
    // left corner; the rest of the picture is its rim.
    static constexpr int faceWidth = 690;
    static constexpr int faceHeight = 780;

    QString label() const { return card.hdn ? QStringLiteral("(Hidden)") : card.name.trimmed(); }
};
