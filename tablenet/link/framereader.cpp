/*
 * Splits arriving text at each "+", joining the first piece to the text kept from earlier
 * arrivals, and reads message codes from frame heads.
 */
#include "tablenet/link/framereader.h"

bool FrameReader::feed(const QString& arrived, QStringList* frames)
{
    if (m_overflowed)
        return false;
    qsizetype start = 0;
    qsizetype end = arrived.indexOf(u'+');
    while (end >= 0) {
        if (m_pending.isEmpty()) {
            frames->append(arrived.mid(start, end - start));
        } else {
            m_pending += QStringView(arrived).mid(start, end - start);
            frames->append(m_pending);
            m_pending.clear();
        }
        start = end + 1;
        end = arrived.indexOf(u'+', start);
    }
    m_pending += QStringView(arrived).mid(start);
    // Only the unfinished tail is measured, yet frames completed in this arrival are discarded
    // too, and every later feed fails.
    if (m_pending.size() > maxFrameLength) {
        m_pending.clear();
        m_overflowed = true;
        frames->clear();
        return false;
    }
    return true;
}

int FrameReader::codeOf(const QString& frame)
{
    const QStringView head = QStringView(frame).left(3);
    qsizetype at = 0;
    while (at < head.size() && head[at] == u' ')
        ++at;
    int code = 0;
    // The check below 128 keeps other Unicode digits out of the sum; for example " 42x" reads 42.
    while (at < head.size() && head[at].isDigit() && head[at].unicode() < 128) {
        code = code * 10 + (head[at].unicode() - '0');
        ++at;
    }
    return code;
}
