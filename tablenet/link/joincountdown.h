#pragma once

// The join dialog's patience: one tick a second, showing the seconds left, until the
// connection stands or sixty ticks have passed.
class JoinCountdown
{
public:
    static constexpr int seconds = 60;
    enum class Outcome { Waiting, Connected, TimedOut };

    void start() { m_left = seconds; }
    // One tick. The connection is looked at on ticks 1 to 59 only; the 60th gives up.
    Outcome tick(bool connected)
    {
        m_shown = m_left;
        const int before = m_left--;
        if (before == 1)
            return Outcome::TimedOut;
        return connected ? Outcome::Connected : Outcome::Waiting;
    }
    // The seconds the last tick showed.
    int shown() const { return m_shown; }

private:
    int m_left = seconds;
    int m_shown = seconds;
};
