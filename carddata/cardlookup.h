#pragma once

#include "carddata/deckfile.h"

#include <QList>

#include <functional>

struct Card;

// Looks a card up by id among all cards, whatever a filter shows; nullptr when the card table
// does not hold the id.
using CardLookup = std::function<const Card*(qint16 id)>;

// The ids of the entries whose card the lookup does not know, each once, in deck order.
QList<qint16> unknownCardIds(const QList<DeckEntry>& entries, const CardLookup& lookup);
