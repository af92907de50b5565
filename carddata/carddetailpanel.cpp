/*
 * Rebuilds the panel's card face from a card, then schedules a repaint.
 */
#include "carddetailpanel.h"

CardDetailPanel::CardDetailPanel(PanelVariant variant, QWidget* parent)
    : QWidget(parent), m_variant(variant)
{
}

void CardDetailPanel::setupcard(const Card& card)
{
    m_face = CardFace::setupcard(card, m_variant);
    update();
}
