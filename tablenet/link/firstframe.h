#pragma once

#include "carddata/ansitext.h"

#include <QByteArray>
#include <QIODevice>
#include <QString>

#include <optional>

// The first frame on a fresh connection, read up to its "+" and not a byte further, so what
// follows it stays in the socket for the link that takes the connection over. Link frames are
// short: a head longer than `limit` without a "+" is no such frame.
class FirstFrame
{
public:
    static constexpr qsizetype limit = 512;

    // The frame, without its "+", once it is complete.
    std::optional<QString> read(QIODevice* device)
    {
        char c = 0;
        while (m_head.size() <= limit && device->getChar(&c)) {
            if (c == '+')
                return AnsiText::decode(m_head);
            m_head += c;
        }
        return std::nullopt;
    }
    bool tooLong() const { return m_head.size() > limit; }

private:
    QByteArray m_head;
};
