/*
 * Shows the opponent's stockpile names with arrows; each move swaps the selected name with a
 * neighbour, keeps the selection on it and tells the viewers.
 */
#include "tablenet/table/form11.h"

#include "tablenet/table/viewers.h"

Form11::Form11(Viewers& viewers, const QStringList& names, QWidget* parent)
    : PileViewer(QStringLiteral("Form11"), QStringLiteral("Viewing your Opponent's Stockpile"),
                 parent),
      m_viewers(viewers), m_names(names)
{
    addArrows();
    showNames(m_names);
}

void Form11::swapWithNext(int row)
{
    m_names.swapItemsAt(row, row + 1);
    m_viewers.tellRearranged();
}

void Form11::moveUp()
{
    const int row = selectedRow();
    // Covers both the first row and no selection (-1).
    if (row < 1)
        return;
    swapWithNext(row - 1);
    showNames(m_names, row - 1);
}

void Form11::moveDown()
{
    const int row = selectedRow();
    if (row < 0 || row >= m_names.size() - 1)
        return;
    swapWithNext(row);
    showNames(m_names, row + 1);
}
