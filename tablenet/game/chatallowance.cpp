/*
 * Works as a bucket counted in thousandths of a character: each call first refills by the
 * milliseconds since the last call, then either spends the line's cost or starts or continues
 * leaving lines out.
 */
#include "tablenet/game/chatallowance.h"

#include <algorithm>

ChatAllowance::Verdict ChatAllowance::take(qint64 characters, qint64 nowMilliseconds)
{
    // Each millisecond earns its share, counted in thousandths of a character.
    const qint64 elapsed =
        m_started ? std::max<qint64>(0, nowMilliseconds - m_lastMilliseconds) : 0;
    m_started = true;
    m_lastMilliseconds = nowMilliseconds;
    m_left = std::min(ceiling * 1000, m_left + elapsed * refillPerSecond);
    // Leaving out ends only at a quarter full, 65,536 characters, which is about 32 seconds of
    // refill from empty.
    if (m_leavingOut && m_left >= ceiling * 1000 / 4)
        m_leavingOut = false;
    const qint64 cost = (characters + costPerLine) * 1000;
    if (!m_leavingOut && cost <= m_left) {
        m_left -= cost;
        return Verdict::Shown;
    }
    if (m_leavingOut)
        return Verdict::LeftOut;
    m_leavingOut = true;
    return Verdict::FirstLeftOut;
}
