#pragma once

#include "tablenet/windows/pileviewer.h"

// "Viewing your Opponent's Hand": the names of the opponent's hand, to read only.
class OpponentHandViewer : public PileViewer
{
    Q_OBJECT

public:
    OpponentHandViewer(const QStringList& names, QWidget* parent = nullptr);
};
