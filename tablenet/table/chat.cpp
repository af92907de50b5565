/*
 * Sends the user's line trimmed and logs it as "name:text"; peer lines are logged the same way.
 */
#include "tablenet/table/chat.h"

#include "tablenet/table/tablecontext.h"

void Chat::sendChat(const QString& typed)
{
    m_context.send(Protocol::ChatLine{typed.trimmed()});
    m_context.chat.append(m_context.state.myname() + u':' + typed);
}

void Chat::receive(const Protocol::ChatLine& line)
{
    m_context.chat.append(m_context.state.opponentName() + u':' + line.text);
}
