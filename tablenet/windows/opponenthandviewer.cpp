/*
 * Shows the opponent's hand names in a pile viewer that adds no buttons or arrows.
 */
#include "tablenet/windows/opponenthandviewer.h"

OpponentHandViewer::OpponentHandViewer(const QStringList& names, QWidget* parent)
    : PileViewer(QStringLiteral("OpponentHandViewer"), QStringLiteral("Viewing your Opponent's Hand"), parent)
{
    showNames(names);
}
