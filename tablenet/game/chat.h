#pragma once

#include "tablenet/link/protocol.h"
#include "tablenet/game/chatallowance.h"

#include <functional>

struct TableContext;

// The players' own words: the message line and the peer's chat lines. The peer's lines draw on
// an allowance; a peer that floods is told of once and its further lines are left out a while.
class Chat
{
public:
    explicit Chat(const TableContext& context);

    // A line the user typed in the message line: sent trimmed, written as typed.
    void sendChat(const QString& typed);
    void receive(const Protocol::ChatLine& line);

    // The steady clock, in milliseconds, that the allowance is measured by; tests and simulated
    // games set their own.
    void setClock(std::function<qint64()> milliseconds) { m_clock = std::move(milliseconds); }

private:
    const TableContext& m_context;
    ChatAllowance m_allowance;
    std::function<qint64()> m_clock;
};
