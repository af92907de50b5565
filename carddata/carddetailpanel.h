#pragma once

#include "cardface.h"

#include <QWidget>

// The card detail panel: a picture of the printed card, drawn by us.
class CardDetailPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CardDetailPanel(PanelVariant variant, QWidget* parent = nullptr);

    void setupcard(const Card& card);
    const CardFace& face() const { return m_face; }

private:
    PanelVariant m_variant;
    CardFace m_face;
};
