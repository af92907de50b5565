/*
 * Handles looking at piles: this player's own stockpile, and the opponent's stockpile, hand and
 * status, which go out as requests and come back as lists. A counter per request kind lets a reply
 * through only while a request of that kind is outstanding. Requests from the peer are answered
 * from GameState, and the cards shown from the stockpile are kept so that a StockOrder sent back
 * can rearrange them once, and only if the top of the pile has not changed. Each viewing carries
 * an opening and closing text, one written here and one sent.
 */
#include "tablenet/game/viewers.h"

#include "tablenet/game/tablecontext.h"

#include <QHash>

#include <algorithm>
#include <cmath>
#include <utility>
#include <vector>

namespace {

const QString illegalValue = QStringLiteral("Illegal Value!");
const QString noOpponent = QStringLiteral("You have no opponent!");
const QString tooLate = QStringLiteral("the order came too late and was not used.");

QStringList names(const QList<PileCard>& cards, qsizetype count)
{
    QStringList result;
    // count must not exceed the list's size; callers pass a pile's own count or a count clamped to
    // it.
    result.reserve(count);
    for (qsizetype i = 0; i < count; ++i)
        result.append(cards[i].name.trimmed());
    return result;
}

// Viewing the top cards of my or your stockpile, or all of it.
Viewing topViewing(const QString& whose, const QString& count, bool whole)
{
    const QString pile = whose + QStringLiteral(" Stockpile.");
    // Example: "your", "3" and not whole give "Viewing top 3 cards of your Stockpile." and the
    // same after "Done viewing ".
    const QString what = whole ? pile : QStringLiteral("top %1 cards of ").arg(count) + pile;
    const QString opening = QStringLiteral("Viewing ") + what;
    const QString closing = QStringLiteral("Done viewing ") + what;
    // The sent texts are the same as the local ones here.
    return {opening, opening, closing, closing};
}

} // namespace

OperationResult Viewers::request(int& requests, const Protocol::Message& message)
{
    if (m_context.state.solomode())
        return OperationResult::refused(noOpponent);
    // Playing alone sends nothing and counts nothing.
    ++requests;
    m_context.send(message);
    return {};
}

bool Viewers::awaited(int& requests)
{
    // A reply with no request outstanding is dropped; each accepted reply uses up one request.
    if (requests == 0)
        return false;
    --requests;
    return true;
}

std::optional<double> Viewers::topCount(double number)
{
    // The nearest whole number, a half to the even one.
    const double count = std::nearbyint(number);
    // Under the default rounding mode 2.5 gives 2 and 3.5 gives 4; 0.6 is refused though it would
    // round to 1, and 0.4 rounds to 0 and is refused.
    if (number < 1 || count < 1)
        return std::nullopt;
    return count;
}

OwnViewing Viewers::viewEntireStockpile() const
{
    return {m_context.state.stockcount(),
            {QStringLiteral("Viewing Stockpile."), QStringLiteral(" Viewing my Stockpile."),
             QStringLiteral("Done viewing Stockpile."),
             QStringLiteral(" Done viewing my Stockpile.")}};
}

Question Viewers::viewTopQuestion()
{
    return Question::number(
        QStringLiteral("How many cards from the top of your stockpile do you want to view?"),
        QStringLiteral("1"));
}

OperationResult Viewers::viewTopOfStockpile(double number, OwnViewing& viewing) const
{
    const std::optional<double> count = topCount(number);
    if (!count)
        return OperationResult::refused(illegalValue);
    // The texts name the number typed, however large; the view shows what the stockpile holds.
    viewing.viewing = topViewing(QStringLiteral("my"), QString::number(*count, 'f', 0),
                                 *count == Protocol::StockRequest::wholeStockpile);
    // Example: asking for 10 of a 4-card pile names 10 in the texts and shows 4 cards.
    viewing.count = int(std::min<double>(*count, m_context.state.stockcount()));
    return {};
}

void Viewers::open(const Viewing& viewing) const
{
    // The peer's line is sent first, then this side's chat gets its own.
    m_context.send(Protocol::ChatLine{viewing.openingSent});
    m_context.chat.append(viewing.opening);
}

void Viewers::close(const Viewing& viewing) const
{
    m_context.send(Protocol::ChatLine{viewing.closingSent});
    m_context.chat.append(viewing.closing);
}

OperationResult Viewers::requestOpponentsStockpile()
{
    return request(m_stockRequests, Protocol::StockRequest{Protocol::StockRequest::wholeStockpile});
}

Question Viewers::requestOpponentsTopQuestion() const
{
    if (m_context.state.solomode())
        return Question::refused(noOpponent);
    return Question::number(
        QStringLiteral(
            "How many cards from the top of your opponent's stockpile do you want to view?"),
        QStringLiteral("1"));
}

OperationResult Viewers::requestOpponentsTop(double number)
{
    const std::optional<double> count = topCount(number);
    if (!count)
        return OperationResult::refused(illegalValue);
    // No stockpile holds more cards than this; a larger number is asked as this one, so it
    // stays a number the field can carry.
    const int asked = int(std::min<double>(*count, maxListedNames));
    return request(m_stockRequests, Protocol::StockRequest{asked});
}

OperationResult Viewers::requestOpponentsHand()
{
    return request(m_handRequests, Protocol::HandRequest{});
}

OperationResult Viewers::requestStatus()
{
    return request(m_statusRequests, Protocol::StatusRequest{});
}

Viewing Viewers::opponentsStockpileViewing(qsizetype count, bool whole)
{
    return topViewing(QStringLiteral("your"), QString::number(count), whole);
}

Viewing Viewers::opponentsHandViewing()
{
    const QString opening = QStringLiteral("Viewing your opponent's Hand.");
    const QString closing = QStringLiteral("Done viewing your opponent's Hand.");
    return {opening, opening, closing, closing};
}

void Viewers::tellRearranged() const
{
    m_context.tell(QStringLiteral("I rearranged your stockpile."));
}

void Viewers::sendOrder(const QStringList& names) const
{
    m_context.send(Protocol::StockOrder{names});
}

void Viewers::receive(const Protocol::StockList& list)
{
    if (!awaited(m_stockRequests))
        return;
    bool numeric = false;
    // The reply counts as the whole pile only when its count field parses as a number equal to
    // wholeStockpile.
    const bool whole =
        list.countField.toInt(&numeric) == Protocol::StockRequest::wholeStockpile && numeric;
    // Names beyond maxListedNames are dropped, however many the peer sent.
    emit m_context.events.opponentStockpileListed(list.names.mid(0, maxListedNames), whole);
}

void Viewers::receive(const Protocol::HandList& list)
{
    if (awaited(m_handRequests))
        emit m_context.events.opponentHandListed(list.names.mid(0, maxListedNames));
}

void Viewers::receive(const Protocol::StatusReply& status)
{
    if (awaited(m_statusRequests)) {
        emit m_context.events.opponentStatusArrived(status.stockCount, status.handCount,
                                                    status.scrapheap.mid(0, maxListedNames));
    }
}

void Viewers::receive(const Protocol::StockRequest& request)
{
    const GameState& state = m_context.state;
    // More than the stockpile holds, or a count below nothing, is answered within it.
    const int count = request.count == Protocol::StockRequest::wholeStockpile
                          ? state.stockcount()
                          : std::clamp(request.count, 0, state.stockcount());
    // A reply that covers the whole pile is marked as whole even when fewer were asked: 5 of a
    // 5-card pile is answered as wholeStockpile.
    const QString countField = count == state.stockcount()
                                   ? QString::number(Protocol::StockRequest::wholeStockpile)
                                   : QString::number(count);
    // The shown cards are kept to check a later StockOrder against; a newer request replaces them.
    m_shownToOpponent = state.stockpile().mid(0, count);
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
    if (!m_shownToOpponent)
        return;
    // Taking the list clears it, so one shown list admits one order and a second order is ignored.
    const QList<PileCard> shown = *std::exchange(m_shownToOpponent, std::nullopt);
    GameState& state = m_context.state;
    const QList<PileCard>& stockpile = state.stockpile();
    // The order applies only to the very cards shown, in the same places.
    if (stockpile.mid(0, shown.size()) != shown) {
        // Both players must learn the order was not used: the opponent would otherwise believe
        // its cards lie as it arranged them. A chat line reaches any peer.
        m_context.chat.append(QStringLiteral("Your stockpile changed before ") +
                              state.opponentName() + QStringLiteral("'s order arrived: ") +
                              tooLate);
        m_context.send(Protocol::ChatLine{
            QStringLiteral("My stockpile changed before your order arrived: ") + tooLate});
        return;
    }
    // Only the first count cards take part; positions from count on keep their cards.
    const qsizetype count = std::min(order.names.size(), shown.size());
    // Where each name stands among the top cards, as a chain through `sameName`; of cards
    // sharing a name the higher comes first, so an order that names them as they lie keeps
    // them. Views of the stored names: nothing is copied.
    constexpr qsizetype none = -1;
    QHash<QStringView, qsizetype> firstWithName;
    firstWithName.reserve(count);
    std::vector<qsizetype> sameName(size_t(count), none);
    // Example: top names A, B, A leave firstWithName with A at 0 and B at 1, sameName[0] at 2, and
    // the other links at none.
    for (qsizetype i = count - 1; i >= 0; --i) {
        const QStringView name = QStringView(stockpile[i].name).trimmed();
        auto first = firstWithName.find(name);
        if (first == firstWithName.end())
            first = firstWithName.insert(name, none);
        sameName[i] = *first;
        *first = i;
    }
    std::vector<qsizetype> from(size_t(count), none);
    std::vector<bool> taken(size_t(count), false);
    for (qsizetype i = 0; i < count; ++i) {
        // A match takes the head of that name's chain and moves the head on, so an order naming A
        // twice takes index 0, then 2, and a third A finds none.
        const auto found = firstWithName.find(QStringView(order.names[i]).trimmed());
        // A name not among the top cards, or named more often than it occurs, leaves its position
        // open.
        if (found == firstWithName.end() || *found == none)
            continue;
        from[i] = *found;
        taken[from[i]] = true;
        *found = sameName[from[i]];
    }
    qsizetype unnamed = 0;
    for (qsizetype i = 0; i < count; ++i) {
        if (from[i] != none)
            continue;
        // Each matched index is taken at most once, so the open positions equal the untaken cards
        // and this scan stays within count.
        while (taken[unnamed])
            ++unnamed;
        // Open positions get the untaken cards in their old order: the order C, A on top cards A,
        // B gives B, A.
        from[i] = unnamed++;
    }
    // The copy is filled from the unchanged stockpile, since from indexes the old order and the
    // name views point into it.
    QList<PileCard> reordered = stockpile;
    for (qsizetype i = 0; i < count; ++i)
        reordered[i] = stockpile[from[i]];
    state.setStockpile(reordered);
    emit m_context.events.pilesChanged();
}
