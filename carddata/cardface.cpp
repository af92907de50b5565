/*
 * Builds a CardFace value from a card, copying its name.
 */
#include "cardface.h"

CardFace CardFace::setupcard(const Card& card, PanelVariant)
{
    CardFace face;
    face.name = card.name;
    return face;
}
