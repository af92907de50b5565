/*
 * Drives the turn record kept in GameState: the coin toss that fixes the first player, stepping
 * through the six phases here and on the peer's NextPhase, and dice rolls. Each change is written
 * to the chat or sent through TableContext, and turnChanged, phaseChanged or tableChanged tells
 * the window to redraw. Both sides apply the same step to their own record, this one from the
 * button and the peer's from the message; only the side that steps frees the active cards and
 * sends each change.
 */
#include "tablenet/game/turns.h"

#include "carddata/randomsource.h"
#include "tablenet/game/tablecontext.h"

#include <cmath>

QString Turns::turnText() const
{
    if (!m_context.state.turn().firstPlayerChosen)
        return QStringLiteral("Turn 1");
    return steppedTurnText();
}

QString Turns::steppedTurnText() const
{
    const TurnRecord& turn = m_context.state.turn();
    return QStringLiteral("Turn %1, %2")
        .arg(turn.turn)
        .arg(m_context.state.playerName(turn.active));
}

QString Turns::phaseName(int phase)
{
    static const QStringList names = {"UnTap Phase",  "Draw Phase",     "Repair/Reload Phase",
                                      "Deploy Phase", "Missions Phase", "End of Turn Phase"};
    // Phases run from 1 to 6; any other number gives an empty name.
    return names.value(phase - 1);
}

QString Turns::cointoss()
{
    m_context.random.reseed();
    // The scaled draw plus one is tested for evenness: even is Heads, odd is Tails.
    const int n = int(std::floor(m_context.random.uniform() * 1000)) + 1;
    return n % 2 == 0 ? QStringLiteral("Heads") : QStringLiteral("Tails");
}

void Turns::tossCoin(bool callHeads)
{
    m_context.announce(callHeads ? QStringLiteral("I choose Heads.")
                                 : QStringLiteral("I choose Tails."));
    const QString result = cointoss();
    m_context.announce(QStringLiteral("Flip Coin...It's ") + result);
    // This player wins when the result matches the call, Heads or Tails alike.
    const bool won = (result == QLatin1String("Heads")) == callHeads;
    GameState& state = m_context.state;
    state.setFirstPlayer(won ? state.myindex() : state.oppindex());
    // The peer receives the first player as an index, which its receive accepts only when it is 0
    // or 1.
    m_context.send(Protocol::FirstPlayer{state.turn().active});
    emit m_context.events.turnChanged();
}

void Turns::receive(const Protocol::FirstPlayer& first)
{
    if (first.player != 0 && first.player != 1)
        return;
    m_context.state.setFirstPlayer(first.player);
    emit m_context.events.turnChanged();
}

void Turns::step()
{
    TurnRecord& turn = m_context.state.turn();
    // Example: two players at turn 3, half 1, phase 6 step to half 2 with the other player active;
    // the next end of turn brings turn 4, half 1. Alone, every end of turn raises the counter and
    // the active player stays.
    if (turn.phase == 6) {
        const bool alone = m_context.state.solomode();
        if (alone || turn.half == 2) {
            ++turn.turn;
            turn.half = 1;
        } else {
            turn.half = 2;
        }
        if (!alone)
            turn.active = 1 - turn.active;
        turn.phase = 1;
    } else {
        ++turn.phase;
    }
}

void Turns::freeActiveCards()
{
    GameState& state = m_context.state;
    const int phase = state.turn().phase;
    // It runs after the step, so the phase and active player are the ones just entered.
    if (phase != 1 && phase != 3)
        return;
    bool changed = false;
    for (int number = 1; number <= state.table().cardcount(); ++number) {
        TableSlot* slot = state.table().slot(number);
        if (!slot->onTable || slot->card.owner != state.turn().active)
            continue;
        // A depleted card stays tapped through the untap phase; phase 3 clears its depleted mark
        // and the tap waits for the next untap.
        if (phase == 1 && slot->tapped && !slot->depleted) {
            slot->tapped = false;
            m_context.chat.append(slot->card.name.trimmed() + QStringLiteral(" UnTapped."));
            m_context.send(Protocol::CardMarked{Protocol::Marker::Tapped, number, false});
            changed = true;
        } else if (phase == 3 && slot->depleted) {
            slot->depleted = false;
            m_context.chat.append(slot->card.name.trimmed() + QStringLiteral(" UnDepleted."));
            m_context.send(Protocol::CardMarked{Protocol::Marker::Depleted, number, false});
            changed = true;
        }
    }
    if (changed)
        emit m_context.events.tableChanged();
}

void Turns::nextPhase()
{
    step();
    freeActiveCards();
    emit m_context.events.phaseChanged();
    const QString phase = phaseName(m_context.state.turn().phase);
    m_context.tell(QStringLiteral("Move to ") + phase + u'.');
    // The peer repeats only the step; each freed card has already gone out as its own CardMarked
    // message.
    m_context.send(Protocol::NextPhase{});
}

void Turns::receive(const Protocol::NextPhase&)
{
    step();
    emit m_context.events.phaseChanged();
}

Question Turns::diceQuestion()
{
    return Question::number(QStringLiteral("How many dice do I roll?"), QStringLiteral("1"));
}

OperationResult Turns::rollDice(double dice)
{
    m_context.random.reseed();
    if (dice < 1 || dice > 10)
        return OperationResult::refused(QStringLiteral("Illegal value."));
    // The count is a double and the loop stops once i passes it, so 2.5 rolls two dice.
    for (int i = 1; i <= dice; ++i) {
        const int die = int(std::floor(m_context.random.uniform() * 6)) + 1;
        m_context.announce(QStringLiteral("Roll %1 - %2").arg(i).arg(die));
    }
    return {};
}
