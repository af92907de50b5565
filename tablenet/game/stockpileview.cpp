/*
 * Keeps a window over the top of the stockpile in GameState. Its size m_count is clamped when the
 * view is made and again at each read, so a stockpile that shrank under the view shortens it.
 * Reordering copies the stockpile, swaps two entries and writes it back; cards leaving the
 * stockpile go through takeOut, which also shrinks the view. Each change emits pilesChanged and is
 * reported with tell.
 */
#include "tablenet/game/stockpileview.h"

#include "tablenet/game/tablecontext.h"

#include <algorithm>

StockpileView::StockpileView(const TableContext& context, int count)
    : m_context(context), m_count(std::clamp(count, 0, context.state.stockcount()))
{
}

int StockpileView::count() const
{
    // With a view of 5 and 3 cards left after a reveal, this gives 3.
    return std::min(m_count, m_context.state.stockcount());
}

QStringList StockpileView::names() const
{
    QStringList result;
    const QList<PileCard>& stockpile = m_context.state.stockpile();
    for (int row = 0; row < count(); ++row)
        result.append(stockpile[row].name.trimmed());
    return result;
}

void StockpileView::swap(int row, int other)
{
    QList<PileCard> stockpile = m_context.state.stockpile();
    stockpile.swapItemsAt(row, other);
    m_context.state.setStockpile(stockpile);
    emit m_context.events.pilesChanged();
    m_context.tell(QStringLiteral("I rearranged my stockpile."));
}

int StockpileView::up(int row)
{
    if (!holds(row) || row == 0)
        return -1;
    swap(row - 1, row);
    return row - 1;
}

int StockpileView::down(int row)
{
    if (!holds(row) || row == count() - 1)
        return -1;
    swap(row, row + 1);
    return row + 1;
}

void StockpileView::restock(int row)
{
    if (!holds(row))
        return;
    GameState& state = m_context.state;
    const PileCard card = state.stockpile()[row];
    // A view of the whole stockpile keeps the card as its last row; a view of fewer cards loses
    // it. For a view of 3 out of 10 cards, restocking row 1 leaves a view of 2.
    if (count() < state.stockcount())
        --m_count;
    state.remove(Pile::Stockpile, {row});
    state.append(Pile::Stockpile, card);
    emit m_context.events.pilesChanged();
    m_context.tell(QStringLiteral("Restocked 1 card from stockpile."));
}

void StockpileView::takeOut(int row)
{
    // Uses count(), not m_count, so a view already cut by a shrunken stockpile loses just the
    // removed row; the callers check the row first.
    m_count = count() - 1;
    m_context.state.remove(Pile::Stockpile, {row});
}

PileCard StockpileView::card(int row) const
{
    return holds(row) ? m_context.state.stockpile()[row] : PileCard();
}

std::optional<QString> StockpileView::moveToHandQuestion() const
{
    if (m_context.state.solomode())
        return std::nullopt;
    return QStringLiteral("Do you show your opponent the card?");
}

OperationResult StockpileView::moveToHand(int row, const PileCard& card, bool showOpponent)
{
    GameState& state = m_context.state;
    // The whole record is compared, so a different card that slid into the row after a reveal is
    // refused.
    if (!holds(row) || state.stockpile()[row] != card) {
        return OperationResult::refused(
            QStringLiteral("That card is no longer where it was in your stockpile."));
    }
    const QString name = card.name.trimmed();
    if (showOpponent) {
        m_context.tell(QStringLiteral("Showing you ") + name);
        m_context.tell(QStringLiteral("I moved ") + name + QStringLiteral(" to my hand."));
    } else {
        m_context.tell(QStringLiteral("Moved hidden card to my hand."));
    }
    state.append(Pile::Hand, card);
    takeOut(row);
    emit m_context.events.pilesChanged();
    return {};
}

void StockpileView::scrap(int row)
{
    if (!holds(row))
        return;
    GameState& state = m_context.state;
    const PileCard card = state.stockpile()[row];
    state.append(Pile::Scrapheap, card);
    takeOut(row);
    emit m_context.events.pilesChanged();
    m_context.tell(QStringLiteral("I scrapped ") + card.name.trimmed());
}
