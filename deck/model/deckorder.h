#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QList>

// The orders a deck window can show its lines in. Only the view changes: the deck, and its
// file, keep the lines in the order they came.
enum class DeckOrder { AsInFile, ByType, ByCost, ByName };

// The entries' indices in the order to show them. Lines of equal key keep the file's order;
// an entry whose card the database does not know comes after the others.
QList<int> deckViewOrder(const QList<DeckEntry>& entries, DeckOrder order,
                         const CardLookup& lookup);
