/*
 * Sends this player's typed lines to the peer and to the chat, and lets the peer's lines into the
 * chat only while ChatAllowance grants them, with one notice when it starts leaving them out.
 */
#include "tablenet/game/chat.h"

#include "tablenet/game/tablecontext.h"

#include <chrono>

Chat::Chat(const TableContext& context)
    : m_context(context), m_clock([] {
          return std::chrono::duration_cast<std::chrono::milliseconds>(
                     std::chrono::steady_clock::now().time_since_epoch())
              .count();
      })
{
}

void Chat::sendChat(const QString& typed)
{
    m_context.send(Protocol::ChatLine{typed.trimmed()});
    m_context.chat.append(m_context.state.myname() + u':' + typed);
}

void Chat::receive(const Protocol::ChatLine& line)
{
    const QString name = m_context.state.opponentName();
    // The line is charged for what it would show, name plus colon plus text: "Ann" and "hello"
    // come to 9 characters before the per-line charge.
    switch (m_allowance.take(name.size() + 1 + line.text.size(), m_clock())) {
    case ChatAllowance::Verdict::Shown:
        m_context.chat.append(name + u':' + line.text);
        break;
    case ChatAllowance::Verdict::FirstLeftOut:
        m_context.chat.append(
            QStringLiteral("%1 sends chat faster than anyone can read it; %1's chat lines are "
                           "left out for a while.")
                .arg(name));
        break;
    case ChatAllowance::Verdict::LeftOut:
        break;
    }
}
