#pragma once

#include "tablenet/table/pileviewer.h"

// "Viewing your Opponent's Hand": the names of the opponent's hand, to read only.
class Vohand : public PileViewer
{
    Q_OBJECT

public:
    Vohand(const QStringList& names, QWidget* parent = nullptr);
};
