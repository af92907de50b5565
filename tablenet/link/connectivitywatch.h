#pragma once

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

#include <functional>

// Tells a joiner waiting to reconnect when trying at once is worth it: its network came back,
// or its machine woke from sleep. Waits run on a clock that stops while the machine sleeps, so
// a wait begun before sleeping would still run its course after waking; once a second the
// watch sets that clock beside the wall clock, and a gap between the two is the sleep. Where
// the system tells nothing of its network, the clocks still tell of the sleep.
class ConnectivityWatch : public QObject
{
    Q_OBJECT

public:
    // Milliseconds on the wall clock; tests put in their own.
    using WallClock = std::function<qint64()>;
    static constexpr int tickMs = 1000;
    // A gap shorter than this is a busy machine, or the wall clock set right, not a sleep.
    static constexpr qint64 sleepGapMs = 5000;

    explicit ConnectivityWatch(QObject* parent = nullptr);

    void setWallClock(WallClock clock) { m_wallClock = std::move(clock); }
    void start();
    void stop();

signals:
    void cameBack();

private:
    void tick();

    WallClock m_wallClock;
    QTimer m_tick;
    QElapsedTimer m_awake;
    qint64 m_wallAtTick = 0;
    QMetaObject::Connection m_network;
};
