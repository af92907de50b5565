/*
 * Names the first player by a coin toss, shares the result with the peer, and builds the turn and
 * phase captions from the game state in the shared context.
 */
#include "tablenet/table/turns.h"

#include "carddata/randomsource.h"
#include "tablenet/table/tablecontext.h"

#include <cmath>

QString Turns::turnText() const
{
    const TurnRecord& turn = m_context.state.turn();
    if (!turn.firstPlayerChosen)
        return QStringLiteral("Turn 1");
    return QStringLiteral("Turn %1, %2")
        .arg(turn.turn)
        .arg(m_context.state.playerName(turn.active));
}

QString Turns::phaseName(int phase)
{
    static const QStringList names = {"UnTap Phase",  "Draw Phase",     "Repair/Reload Phase",
                                      "Deploy Phase", "Missions Phase", "End of Turn Phase"};
    // Phases are numbered from 1, so 3 gives "Repair/Reload Phase"; numbers outside 1 to 6 give an
    // empty string.
    return names.value(phase - 1);
}

QString Turns::cointoss()
{
    m_context.random.reseed();
    // The draw is scaled to a whole number counted from 1; a draw of 0.4567 gives 457, which is
    // odd, so Tails.
    const int n = int(std::floor(m_context.random.uniform() * 1000)) + 1;
    return n % 2 == 0 ? QStringLiteral("Heads") : QStringLiteral("Tails");
}

void Turns::tossCoin(bool callHeads)
{
    m_context.announce(callHeads ? QStringLiteral("I choose Heads.")
                                 : QStringLiteral("I choose Tails."));
    const QString result = cointoss();
    m_context.announce(QStringLiteral("Flip Coin...It's ") + result);
    // The caller wins when the result matches the call: called Heads and got Tails, the opponent
    // goes first.
    const bool won = (result == QLatin1String("Heads")) == callHeads;
    GameState& state = m_context.state;
    state.setFirstPlayer(won ? state.myindex() : state.oppindex());
    m_context.send(Protocol::FirstPlayer{state.turn().active});
    emit m_context.events.turnChanged();
}

void Turns::receive(const Protocol::FirstPlayer& first)
{
    // Player indices other than 0 and 1 are ignored.
    if (first.player != 0 && first.player != 1)
        return;
    m_context.state.setFirstPlayer(first.player);
    emit m_context.events.turnChanged();
}
