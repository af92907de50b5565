#include "tablenet/link/connectivitywatch.h"

#include <QDateTime>
#include <QNetworkInformation>

#include <utility>

namespace {

// The system's word on its network, loaded once for the program; none where no backend is.
QNetworkInformation* networkInformation()
{
    static const bool loaded =
        QNetworkInformation::loadDefaultBackend() ||
        QNetworkInformation::loadBackendByFeatures(QNetworkInformation::Feature::Reachability);
    return loaded ? QNetworkInformation::instance() : nullptr;
}

} // namespace

ConnectivityWatch::ConnectivityWatch(QObject* parent)
    : QObject(parent), m_wallClock([] { return QDateTime::currentMSecsSinceEpoch(); })
{
    m_tick.setInterval(tickMs);
    connect(&m_tick, &QTimer::timeout, this, &ConnectivityWatch::tick);
}

void ConnectivityWatch::start()
{
    m_awake.start();
    m_wallAtTick = m_wallClock();
    m_tick.start();
    if (m_network)
        return;
    if (QNetworkInformation* network = networkInformation()) {
        // Any way out at all will do: the other table may be on the same local network.
        using Reachability = QNetworkInformation::Reachability;
        m_network = connect(network, &QNetworkInformation::reachabilityChanged, this,
                            [this](Reachability reachability) {
                                if (reachability != Reachability::Unknown &&
                                    reachability != Reachability::Disconnected)
                                    emit cameBack();
                            });
    }
}

void ConnectivityWatch::stop()
{
    m_tick.stop();
    disconnect(m_network);
    m_network = {};
}

void ConnectivityWatch::tick()
{
    const qint64 awake = m_awake.restart();
    const qint64 wall = m_wallClock();
    const qint64 passed = wall - std::exchange(m_wallAtTick, wall);
    if (passed - awake > sleepGapMs)
        emit cameBack();
}
