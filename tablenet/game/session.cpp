/*
 * Greets the peer, trades names, ends the game by choice or on the peer's word, and writes
 * connection pauses into the chat. The host starts with Hello. The joiner answers it with its
 * name, and the host, on reading that name, answers with its own and asks for the coin toss, so
 * each side learns the other's name.
 */
#include "tablenet/game/session.h"

#include "tablenet/game/tablecontext.h"

void Session::sendHello()
{
    m_context.send(Protocol::Hello{});
}

void Session::receive(const Protocol::Hello&)
{
    // Only the side that receives Hello, the joiner, sends its name unasked; the host's name comes
    // in reply to it.
    m_context.send(Protocol::PlayerName{m_context.state.myname()});
}

void Session::receive(const Protocol::PlayerName& name)
{
    m_context.state.setOpponentName(name.name);
    m_context.chat.append(QStringLiteral("QZ:") + name.name + QStringLiteral(" is online!"));
    emit m_context.events.opponentNamed();
    // The host answers and tosses once; a peer repeating its name gets neither again.
    if (m_context.state.isjoiner() || m_opponentGreeted)
        return;
    m_opponentGreeted = true;
    m_context.send(Protocol::PlayerName{m_context.state.myname()});
    emit m_context.events.coinTossWanted();
}

void Session::endVoluntarily()
{
    m_context.chat.append(QStringLiteral("Game ended Voluntarily."));
    m_context.send(Protocol::ChatLine{
        QStringLiteral("Your opponent has chosen to voluntarily end this game.")});
    // GameEnded goes after the explaining chat line, which the peer receives as an ordinary line
    // of chat.
    m_context.send(Protocol::GameEnded{});
}

void Session::receive(const Protocol::GameEnded&)
{
    // The game ends once: a peer repeating the message must not stack one farewell on another.
    if (m_opponentEnded)
        return;
    m_opponentEnded = true;
    emit m_context.events.opponentEnded();
}

QString Session::pauseText() const
{
    const QString opponent = m_context.state.opponentName();
    if (m_context.state.isjoiner())
        return QStringLiteral("Connection to %1 lost \u2013 reconnecting\u2026").arg(opponent);
    return QStringLiteral("Connection to %1 lost \u2013 waiting for %1 to return\u2026")
        .arg(opponent);
}

void Session::connectionLost()
{
    // The same words the table shows during the pause, so the chat and the log read as the table
    // did.
    m_context.chat.append(pauseText());
}

void Session::connectionBack(qint64 pausedSeconds)
{
    m_context.chat.append(QStringLiteral("Connection to %1 is back after %2 seconds; the game "
                                         "goes on.")
                              .arg(m_context.state.opponentName())
                              .arg(pausedSeconds));
}
