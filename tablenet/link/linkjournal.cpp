/*
 * Keeps each sent game frame until the peer's count covers it, trimming from the front; after a
 * drop, framesAfter trims to the peer's count and returns the rest to send again.
 */
#include "tablenet/link/linkjournal.h"

void LinkJournal::startKeeping()
{
    m_keeping = true;
}

void LinkJournal::stopKeeping()
{
    m_keeping = false;
    m_kept.clear();
    m_keptBytes = 0;
}

bool LinkJournal::sent(const QString& frame)
{
    // Before startKeeping, frames are neither counted nor kept.
    if (!m_keeping)
        return true;
    ++m_sent;
    m_kept.append(frame);
    m_keptBytes += frame.size();
    return !overLimits();
}

bool LinkJournal::acknowledge(qint64 count)
{
    if (count > m_sent)
        return false;
    // Each removal raises acknowledgedCount by one: sent 10, kept 4, count 8 removes two.
    while (acknowledgedCount() < count) {
        m_keptBytes -= m_kept.front().size();
        m_kept.removeFirst();
    }
    return true;
}

std::optional<QList<QString>> LinkJournal::framesAfter(qint64 count)
{
    if (count < acknowledgedCount() || count > m_sent)
        return std::nullopt;
    acknowledge(count);
    return m_kept;
}
