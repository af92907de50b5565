#include "tablenet/game/stockpilecommands.h"

#include "cardui/prompter.h"
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/dealing.h"
#include "tablenet/game/placement.h"
#include "tablenet/game/promptnumber.h"
#include "tablenet/game/tablecontext.h"
#include "tablenet/game/tablegeometry.h"

#include <cmath>

namespace {

const QString boardTitle = QStringLiteral("Valdrake");
constexpr int mulliganHand = 5;

} // namespace

QString StockpileCommands::tooFew() const
{
    return QStringLiteral("You only have %1 left!").arg(m_context.state.stockcount());
}

void StockpileCommands::refuse(const QString& text) const
{
    m_context.prompter.message(boardTitle, text, Prompter::Icon::Warning);
}

void StockpileCommands::drawX()
{
    const std::optional<double> number = PromptNumber::read(m_context.prompter.askText(
        boardTitle, QStringLiteral("How many cards do you draw?"), QStringLiteral("2")));
    if (!number || *number < 0)
        return;
    // The nearest whole number, a half to the even one.
    const double count = std::nearbyint(*number);
    // Drawing more than the stockpile holds draws nothing; the player hears why rather than
    // being left with nothing and no word.
    if (count > m_context.state.stockcount()) {
        refuse(tooFew());
        return;
    }
    m_dealing.drawcards(int(count), 1);
}

void StockpileCommands::scrapX()
{
    const auto ask = [this] {
        return PromptNumber::read(m_context.prompter.askText(
            boardTitle, QStringLiteral("How many cards do you scrap?"), QStringLiteral("1")));
    };
    std::optional<double> number = ask();
    // Asked again after every answer the stockpile cannot meet, which may have shrunk while the
    // question was open.
    while (number.value_or(0) > m_context.state.stockcount()) {
        refuse(tooFew());
        number = ask();
    }
    if (!number || *number < 0)
        return;
    GameState& state = m_context.state;
    const QList<PileCard> scrapped = state.takeTop(int(std::floor(*number)));
    for (const PileCard& card : scrapped) {
        state.append(Pile::Scrapheap, card);
        m_context.announce(QStringLiteral("Scrapped ") + card.name.trimmed() + u'.');
    }
    emit m_context.events.pilesChanged();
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
        TableGeometry::besideStockpile(state.table(), own, BoardLayout::compute().b1.width());
    m_placement.addcard_send(state.myindex(), place.x(), place.y(), card.id, 0);
}

void StockpileCommands::revealTop()
{
    // Nothing to reveal: said, rather than a card invented or nothing done without a word.
    if (m_context.state.stockcount() == 0) {
        refuse(QStringLiteral("Your stockpile is empty!"));
        return;
    }
    const PileCard top = takeTopCard();
    m_context.announce(QStringLiteral("Revealed top card of my stockpile."));
    placeBesideOwnStockpile(top);
}

void StockpileCommands::revealOpponentsTop()
{
    if (m_context.state.solomode()) {
        refuse(QStringLiteral("You have no opponent!"));
        return;
    }
    m_context.send(Protocol::RevealTop{});
    m_context.announce(QStringLiteral("Revealed top card of your stockpile."));
}

void StockpileCommands::receive(const Protocol::RevealTop&)
{
    // An empty stockpile has no top card to show; the opponent sees none arrive.
    if (m_context.state.stockcount() > 0)
        placeBesideOwnStockpile(takeTopCard());
}

void StockpileCommands::reshuffle()
{
    if (!m_context.prompter.askYesNo(boardTitle, QStringLiteral("Are you sure?"),
                                     Prompter::Icon::None))
        return;
    m_dealing.shuffle_deck();
    m_context.chat.append(QStringLiteral("Deck reshuffled."));
    m_context.send(Protocol::ChatLine{QStringLiteral("Reshuffled my Deck.")});
}

bool StockpileCommands::mulliganAllowed() const
{
    const GameState& state = m_context.state;
    return !m_mulliganUsed && state.turn().turn <= 1 && state.table().cardcount() == 0;
}

void StockpileCommands::mulligan()
{
    const QString refusal = QStringLiteral("Can't Mulligan anymore!");
    if (!mulliganAllowed()) {
        refuse(refusal);
        return;
    }
    if (!m_context.prompter.askYesNo(boardTitle, QStringLiteral("Are you sure?"),
                                     Prompter::Icon::None))
        return;
    // The peer may have put a card on the table while the player made up his mind.
    if (!mulliganAllowed()) {
        refuse(refusal);
        return;
    }
    m_mulliganUsed = true;
    GameState& state = m_context.state;
    QList<int> rows;
    for (int row = 0; row < state.handcount(); ++row) {
        state.append(Pile::Stockpile, state.hand()[row]);
        rows.append(row);
    }
    state.remove(Pile::Hand, rows);
    m_dealing.shuffle_deck();
    m_dealing.drawcards(mulliganHand, 1);
    emit m_context.events.pilesChanged();
    m_context.announce(QStringLiteral("Mulligan."));
}
