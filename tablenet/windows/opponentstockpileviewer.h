#pragma once

#include "tablenet/windows/pileviewer.h"

class Viewers;

// The opponent's stockpile viewer, "Viewing your Opponent's Stockpile": the names the opponent
// sent from the top of his stockpile, which may be reordered. "&Close" gives the new order back;
// closing the window otherwise gives nothing back.
class OpponentStockpileViewer : public PileViewer
{
    Q_OBJECT

public:
    OpponentStockpileViewer(Viewers& viewers, const QStringList& names, QWidget* parent = nullptr);

    const QStringList& names() const { return m_names; }

protected:
    void moveUp() override;
    void moveDown() override;

private:
    void swapWithNext(int row);

    Viewers& m_viewers;
    QStringList m_names;
};
