#pragma once

#include "carddata/card.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QString>

class CardDatabase;

// The sample card set and sample decks are kept as text in data/ so that changes read well in
// a diff. A card is a block of "Column: value" lines ended by a blank line; the yes/no columns
// that are true are listed on one "flags:" line. A deck lists "count id" lines under its
// "name:" and "author:" lines. Lines starting with # are comments.
namespace CardSource {

bool parseCards(const QString& text, QList<Card>* cards, QString* error);
bool parseDeck(const QString& text, const CardDatabase& database, Deck* deck, QString* error);

// A large made-up card set for benchmarks: `count` cards with ids from 1 and every column
// filled.
QList<Card> syntheticCards(int count);

// Cards at the edges of what a card database holds, added to the sample set in test fixtures: a
// card text of 20,000 characters, names beyond Latin-1, Null and empty weapons lines, negative
// numbers and the extreme ids.
QList<Card> edgeCards();

} // namespace CardSource
