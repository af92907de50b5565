#pragma once

#include "tablenet/windows/pileviewer.h"
#include "tablenet/game/stockpileview.h"

// The player's own stockpile viewer, "Viewing your Cards": the viewed top cards, which may be
// reordered, restocked, taken into the hand or scrapped.
class OwnStockpileViewer : public PileViewer
{
    Q_OBJECT

public:
    OwnStockpileViewer(const StockpileView& view, QWidget* parent = nullptr);

    // The stockpile changed, here or by the opponent's doing.
    void refill();

protected:
    void moveUp() override;
    void moveDown() override;

private:
    void act(void (StockpileView::*action)(int));
    // Asks whether the opponent sees the card, then moves the card asked about.
    void moveToHand();
    void moveToHand(int row, const PileCard& card, bool showOpponent);

    StockpileView m_view;
};
