#include "tablenet/table/vohand.h"

// Opens the hand viewer already filled with the given names.
Vohand::Vohand(const QStringList& names, QWidget* parent)
    : PileViewer(QStringLiteral("Vohand"), QStringLiteral("Viewing your Opponent's Hand"), parent)
{
    showNames(names);
}
