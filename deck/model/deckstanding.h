#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QString>

// Where a deck stands against the construction rules as a whole: its size as the size rule
// counts it, against the deck's limit, and the first rule it breaks, if any. The rules that
// judge one added copy at a time judge here the deck as it is, whatever way it was made (a
// file from elsewhere, a lowered limit).
struct DeckStanding
{
    int counted = 0;
    int limit = 0;
    // Empty when the deck is legal.
    QString problem;

    bool legal() const { return problem.isEmpty(); }
    // "43 / 60", then "Legal" or the problem.
    QString summary() const;

    // The smallest deck the properties allow for a size limit, and so the smallest legal deck.
    static constexpr int minimumSize = 20;

    // Cards the card database does not know are counted by no rule, as the rules do not.
    static DeckStanding of(const DeckHeader& header, const QList<DeckEntry>& entries,
                           const CardLookup& lookup);
};
