/*
 * Lets the player reorder a copy of the opponent's stockpile names with the arrows, telling
 * Viewers after each swap. names() returns the current order.
 */
#include "tablenet/windows/opponentstockpileviewer.h"

#include "tablenet/game/viewers.h"

OpponentStockpileViewer::OpponentStockpileViewer(Viewers& viewers, const QStringList& names, QWidget* parent)
    : PileViewer(QStringLiteral("OpponentStockpileViewer"), QStringLiteral("Viewing your Opponent's Stockpile"),
                 parent),
      m_viewers(viewers), m_names(names)
{
    addArrows();
    showNames(m_names);
}

void OpponentStockpileViewer::swapWithNext(int row)
{
    m_names.swapItemsAt(row, row + 1);
    m_viewers.tellRearranged();
}

void OpponentStockpileViewer::moveUp()
{
    const int row = selectedRow();
    // Row 0 is already on top, and -1 means nothing is selected.
    if (row < 1)
        return;
    swapWithNext(row - 1);
    showNames(m_names, row - 1);
}

void OpponentStockpileViewer::moveDown()
{
    const int row = selectedRow();
    // Stops when nothing is selected or on the last row; with 5 names, row 4 cannot move down.
    if (row < 0 || row >= m_names.size() - 1)
        return;
    swapWithNext(row);
    showNames(m_names, row + 1);
}
