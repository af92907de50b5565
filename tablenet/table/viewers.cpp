/*
 * Answers the opponent's requests for this side's stockpile, hand and scrap heap by sending card
 * names taken from the game state, and reorders the top of the stockpile when the opponent sends
 * an order.
 */
#include "tablenet/table/viewers.h"

#include "carddata/prompter.h"
#include "tablenet/table/tablecontext.h"

#include <QHash>

#include <algorithm>
#include <optional>

namespace {

QStringList names(const QList<PileCard>& cards, qsizetype count)
{
    QStringList result;
    result.reserve(count);
    // Takes the first count cards; count must not exceed the list's length.
    for (qsizetype i = 0; i < count; ++i)
        result.append(cards[i].name.trimmed());
    return result;
}

} // namespace

bool Viewers::haveOpponent() const
{
    if (!m_context.state.solomode())
        return true;
    m_context.prompter.message(QStringLiteral("Valdrake"), QStringLiteral("You have no opponent!"),
                               Prompter::Icon::Warning);
    return false;
}

void Viewers::requestStatus()
{
    if (haveOpponent())
        m_context.send(Protocol::StatusRequest{});
}

void Viewers::receive(const Protocol::StockRequest& request)
{
    const GameState& state = m_context.state;
    // More than the stockpile holds, or a count below nothing, is answered within it.
    const int count = request.count == Protocol::StockRequest::wholeStockpile
                          ? state.stockcount()
                          : std::clamp(request.count, 0, state.stockcount());
    // A list that covers the whole stockpile is labelled with the whole-stockpile marker rather
    // than its count.
    const QString countField = count == state.stockcount()
                                   ? QString::number(Protocol::StockRequest::wholeStockpile)
                                   : QString::number(count);
    m_context.send(Protocol::StockList{countField, names(state.stockpile(), count)});
}

void Viewers::receive(const Protocol::StatusRequest&)
{
    const GameState& state = m_context.state;
    m_context.send(Protocol::StatusReply{state.stockcount(), state.handcount(),
                                         names(state.scrapheap(), state.scrapcount())});
}

void Viewers::receive(const Protocol::HandRequest&)
{
    const GameState& state = m_context.state;
    m_context.send(Protocol::HandList{state.handcount(), names(state.hand(), state.handcount())});
}

void Viewers::receive(const Protocol::StockOrder& order)
{
    GameState& state = m_context.state;
    QList<PileCard> stockpile = state.stockpile();
    // Only as many top cards as there are names are reordered; the cards below keep their place.
    const qsizetype count = std::min(order.names.size(), stockpile.size());
    // Where each name stands among the top cards; of cards sharing a name the last comes first.
    QHash<QString, QList<qsizetype>> positions;
    for (qsizetype i = 0; i < count; ++i)
        positions[stockpile[i].name.trimmed()].append(i);
    QList<std::optional<PileCard>> placed(count);
    QList<bool> taken(count, false);
    // With top cards A, B, A and names A, X, A: the first A takes the card at position 2, X finds
    // nothing, and the second A takes position 0.
    for (qsizetype i = 0; i < count; ++i) {
        const auto found = positions.find(order.names[i].trimmed());
        if (found == positions.end() || found->isEmpty())
            continue;
        const qsizetype from = found->takeLast();
        placed[i] = stockpile[from];
        taken[from] = true;
    }
    qsizetype unnamed = 0;
    // Slots left empty are filled in order with the cards nobody took: in the example slot 1 gets
    // B from position 1, giving A, B, A.
    for (qsizetype i = 0; i < count; ++i) {
        if (placed[i])
            continue;
        while (taken[unnamed])
            ++unnamed;
        placed[i] = stockpile[unnamed++];
    }
    for (qsizetype i = 0; i < count; ++i)
        stockpile[i] = *placed[i];
    state.setStockpile(stockpile);
    emit m_context.events.pilesChanged();
}
