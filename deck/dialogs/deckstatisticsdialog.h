#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QDialog>
#include <QList>

// The deck statistics window: the deck's copies counted by kind, worked out once as it opens,
// beside a picture of the cost curve and the split by type.
class DeckStatisticsDialog : public QDialog
{
    Q_OBJECT
public:
    // The counters are the labels "counter0" to "counter12", in the order of their captions.
    DeckStatisticsDialog(const QList<DeckEntry>& entries, const CardLookup& lookup,
                         QWidget* parent = nullptr);
};
