#pragma once

#include "tablenet/game/operationresult.h"
#include "tablenet/game/pilecard.h"

#include <QStringList>

#include <optional>

struct TableContext;

// The player's look into his own stockpile: the top cards, as many as the view count says, which
// he may reorder, put to the bottom, take into his hand or scrap. Rows count from the top card,
// 0 first. The stockpile may shrink while the view is open (the opponent may reveal its top
// card), so every row is checked against it again.
class StockpileView
{
public:
    // `count` is what was asked for; the view never shows more than the stockpile holds.
    StockpileView(const TableContext& context, int count);

    int count() const;
    QStringList names() const;

    // Each answers the row the moved card shows at afterwards, or -1 when nothing moved.
    int up(int row);
    int down(int row);
    // To the bottom of the stockpile. A card leaves a view of the top cards, but stays, last,
    // in a view of the whole stockpile.
    void restock(int row);
    // The card a row shows, which a move to the hand names when it is made.
    PileCard card(int row) const;
    // Whether the opponent is shown the card is asked first, unless playing alone. The move is
    // refused when `card` no longer lies at `row`: the opponent may have revealed the top card
    // while the question was open.
    std::optional<QString> moveToHandQuestion() const;
    OperationResult moveToHand(int row, const PileCard& card, bool showOpponent);
    void scrap(int row);

private:
    bool holds(int row) const { return row >= 0 && row < count(); }
    void swap(int row, int other);
    // Takes the card at `row` out of the stockpile and out of the view.
    void takeOut(int row);

    const TableContext& m_context;
    int m_count;
};
