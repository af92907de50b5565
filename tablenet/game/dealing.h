#pragma once

#include "carddata/deckfile.h"

#include <QList>
#include <QRect>

class CardDatabase;
class Placement;
struct TableContext;

// The start of this side's game and the stockpile's shuffle and draw.
class Dealing
{
public:
    Dealing(const TableContext& context, Placement& placement)
        : m_context(context), m_placement(placement)
    {
    }

    // Ids of the deck's entries that the card table does not hold, each once.
    static QList<qint16> unknownCardIds(const Deck& deck, const CardDatabase& cards);

    // The cards that begin in play in a row to the right of `ownStockpile` (the player's
    // stockpile picture on the table, in twips), the shuffled stockpile and the first hand. A
    // deck naming a card the table lacks is refused before anything changes, so no game starts
    // with a pile that holds cards nobody can show.
    bool initialize(const Deck& deck, const QRect& ownStockpile);

    void shuffle_deck();
    // Moves the top `num` cards to the hand, telling the peer when `rep` is set; -1 and no
    // change when the stockpile has fewer.
    int drawcards(int num, int rep);

private:
    const TableContext& m_context;
    Placement& m_placement;
};
