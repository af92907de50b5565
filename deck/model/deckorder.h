#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QString>

// The orders a deck window can show its lines in. By type and by cost the lines come in groups,
// each under a heading. Only the view changes: the deck, and its file, keep the lines in the
// order they came.
enum class DeckOrder { AsInFile, ByType, ByCost, ByName };

// The entries' indices in the order to show them. Lines of equal key keep the file's order;
// an entry whose card the database does not know comes after the others.
QList<int> deckViewOrder(const QList<DeckEntry>& entries, DeckOrder order,
                         const CardLookup& lookup);

// A line of a deck window's list: an entry of the deck, or the heading of a group of them.
struct DeckViewLine
{
    // The entry's index; -1 on a heading.
    int entry = -1;
    // The heading's text, with the copies of its group counted: "Command (12)".
    QString heading;

    bool isHeading() const { return entry < 0; }
};

// The lines to show, in the order of deckViewOrder; by type and by cost each group of entries
// that share the key follows a heading of its own.
QList<DeckViewLine> deckViewLines(const QList<DeckEntry>& entries, DeckOrder order,
                                  const CardLookup& lookup);
