#pragma once

#include <QtGlobal>

#include <algorithm>

struct ReconnectTiming
{
    int firstWaitMs = 1000;
    int longestWaitMs = 15000;
    qint64 patienceMs = 10 * 60 * 1000;
    // One attempt that neither connects nor fails within this is given up.
    int attemptMs = 10000;
};

// How a joiner that lost its connection tries again: at once, then after waits that double
// from a second up to fifteen, for ten minutes of the machine's waking time. The waits run on
// a clock that stops while the machine sleeps; waking cuts the wait short (ConnectivityWatch).
class ReconnectSchedule
{
public:
    using Timing = ReconnectTiming;

    explicit ReconnectSchedule(Timing timing = {}) : m_timing(timing) {}

    const Timing& timing() const { return m_timing; }
    void restart() { m_nextWait = m_timing.firstWaitMs; }
    // The wait before the next attempt.
    int nextWait()
    {
        const int wait = m_nextWait;
        m_nextWait = std::min(m_nextWait * 2, m_timing.longestWaitMs);
        return wait;
    }

private:
    Timing m_timing;
    int m_nextWait = m_timing.firstWaitMs;
};
