#include "tablenet/table/viewers.h"

#include "carddata/prompter.h"
#include "tablenet/table/tablecontext.h"

#include <algorithm>

namespace {

QStringList names(const QList<PileCard>& cards, qsizetype count)
{
    QStringList result;
    result.reserve(count);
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
