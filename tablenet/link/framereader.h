#pragma once

#include <QString>
#include <QStringList>

// Cuts the text arriving from the peer into frames at each "+". An arrival may hold several
// frames or end inside one; the unfinished frame is kept for the next arrival. A frame that
// never ends would grow without bound, so the unfinished text is limited.
class FrameReader
{
public:
    // Beyond the longest frame a game sends: the whole of the largest stockpile, 32,767 names of
    // 40 characters each with its "$", listed in one answer or one order, with room for escapes.
    static constexpr qsizetype maxFrameLength = 2 * 1024 * 1024;

    // The frames completed by this arrival, each without its "+", in order. Returns false, with
    // no frames, once the unfinished text passes the limit; the reader is then spent.
    bool feed(const QString& arrived, QStringList* frames);

    bool overflowed() const { return m_overflowed; }

    // The message code at the start of a frame: digits read from its first three characters
    // after any leading spaces, up to the first other character; 0 when there are none.
    static int codeOf(const QString& frame);

private:
    QString m_pending;
    bool m_overflowed = false;
};
