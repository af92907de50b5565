#pragma once

#include "tablenet/connection/protocol.h"

struct TableContext;

// The players' own words: the message line and the peer's chat lines.
class Chat
{
public:
    explicit Chat(const TableContext& context) : m_context(context) {}

    // A line the user typed in the message line: sent trimmed, written as typed.
    void sendChat(const QString& typed);
    void receive(const Protocol::ChatLine& line);

private:
    const TableContext& m_context;
};
