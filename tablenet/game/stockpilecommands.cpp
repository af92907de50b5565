/*
 * Runs the stockpile commands against GameState, drawing and shuffling through Dealing and putting
 * revealed cards on the table through Placement, each reporting back an OperationResult. The
 * questions carry no state, so an answer is checked against the stockpile only when its command
 * runs. A revealed top card, whether revealed by this player or at the opponent's request, takes
 * one path: off the stockpile, then face up beside this player's stockpile picture, announced to
 * the peer. The mulligan is allowed once, only while the turn is at most 1 and the table is empty.
 */
#include "tablenet/game/stockpilecommands.h"

#include "tablenet/game/boardlayout.h"
#include "tablenet/game/dealing.h"
#include "tablenet/game/placement.h"
#include "tablenet/game/tablecontext.h"
#include "tablenet/game/tablegeometry.h"

#include <cmath>

namespace {

// The mulligan redraws this many cards, however many the hand held.
constexpr int mulliganHand = 5;
const QString sure = QStringLiteral("Are you sure?");
const QString noMulligan = QStringLiteral("Can't Mulligan anymore!");

} // namespace

OperationResult StockpileCommands::tooFew() const
{
    return OperationResult::refused(
        QStringLiteral("You only have %1 left!").arg(m_context.state.stockcount()));
}

Question StockpileCommands::drawQuestion()
{
    return Question::number(QStringLiteral("How many cards do you draw?"), QStringLiteral("2"));
}

OperationResult StockpileCommands::drawCards(double number)
{
    if (number < 0)
        return OperationResult::nothing();
    // The nearest whole number, a half to the even one.
    const double count = std::nearbyint(number);
    // Drawing more than the stockpile holds draws nothing; the player hears why rather than
    // being left with nothing and no word.
    if (count > m_context.state.stockcount())
        return tooFew();
    m_dealing.drawcards(int(count), 1);
    return {};
}

Question StockpileCommands::scrapQuestion()
{
    return Question::number(QStringLiteral("How many cards do you scrap?"), QStringLiteral("1"));
}

OperationResult StockpileCommands::scrapCards(double number)
{
    // Compared before rounding down: with 3 cards left, 3.2 is refused, while 2.9 scraps 2.
    if (number > m_context.state.stockcount())
        return tooFew();
    if (number < 0)
        return OperationResult::nothing();
    GameState& state = m_context.state;
    // Rounded down here, so 1.9 scraps 1; each scrapped card is announced by its trimmed name.
    const QList<PileCard> scrapped = state.takeTop(int(std::floor(number)));
    for (const PileCard& card : scrapped) {
        state.append(Pile::Scrapheap, card);
        m_context.announce(QStringLiteral("Scrapped ") + card.name.trimmed() + u'.');
    }
    emit m_context.events.pilesChanged();
    return {};
}

PileCard StockpileCommands::takeTopCard()
{
    const PileCard top = m_context.state.takeTop(1).first();
    emit m_context.events.pilesChanged();
    return top;
}

void StockpileCommands::placeBesideOwnStockpile(const PileCard& card)
{
    const GameState& state = m_context.state;
    const QRect& own = state.ownsStockpile(true) ? m_lowerStockpile : m_upperStockpile;
    const QPoint place =
        TableGeometry::besideStockpile(state.table(), own, BoardLayout::compute().surface.width());
    // Always placed face up (hdn 0), and placeAndSend announces it to the peer.
    m_placement.placeAndSend(state.myindex(), place.x(), place.y(), card.id, 0);
}

OperationResult StockpileCommands::revealTop()
{
    // Nothing to reveal: said, rather than a card invented or nothing done without a word.
    if (m_context.state.stockcount() == 0)
        return OperationResult::refused(QStringLiteral("Your stockpile is empty!"));
    const PileCard top = takeTopCard();
    m_context.announce(QStringLiteral("Revealed top card of my stockpile."));
    placeBesideOwnStockpile(top);
    return {};
}

OperationResult StockpileCommands::revealOpponentsTop()
{
    if (m_context.state.solomode())
        return OperationResult::refused(QStringLiteral("You have no opponent!"));
    // Only a request: the peer takes its own top card and places it, so this table changes when
    // that placement arrives.
    m_context.send(Protocol::RevealTop{});
    m_context.announce(QStringLiteral("Revealed top card of your stockpile."));
    return {};
}

void StockpileCommands::receive(const Protocol::RevealTop&)
{
    // An empty stockpile has no top card to show; the opponent sees none arrive.
    if (m_context.state.stockcount() > 0)
        placeBesideOwnStockpile(takeTopCard());
}

Question StockpileCommands::reshuffleQuestion()
{
    return Question::yesNo(sure);
}

void StockpileCommands::reshuffle()
{
    m_dealing.shuffle_deck();
    m_context.chat.append(QStringLiteral("Deck reshuffled."));
    m_context.send(Protocol::ChatLine{QStringLiteral("Reshuffled my Deck.")});
}

bool StockpileCommands::mulliganAllowed() const
{
    const GameState& state = m_context.state;
    return !m_mulliganUsed && state.turn().turn <= 1 && state.table().cardcount() == 0;
}

Question StockpileCommands::mulliganQuestion() const
{
    return mulliganAllowed() ? Question::yesNo(sure) : Question::refused(noMulligan);
}

OperationResult StockpileCommands::mulligan()
{
    if (!mulliganAllowed())
        return OperationResult::refused(noMulligan);
    m_mulliganUsed = true;
    GameState& state = m_context.state;
    QList<int> rows;
    for (int row = 0; row < state.handcount(); ++row) {
        // Every hand card is appended to the stockpile's end, then all rows are removed from the
        // hand in one call, and the stockpile is shuffled before the fresh draw.
        state.append(Pile::Stockpile, state.hand()[row]);
        rows.append(row);
    }
    state.remove(Pile::Hand, rows);
    m_dealing.shuffle_deck();
    m_dealing.drawcards(mulliganHand, 1);
    emit m_context.events.pilesChanged();
    m_context.announce(QStringLiteral("Mulligan."));
    return {};
}
