#pragma once

#include "tablenet/link/connectivitywatch.h"
#include "tablenet/link/firstframe.h"
#include "tablenet/link/heldsocket.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/reconnectschedule.h"

#include <QElapsedTimer>
#include <QObject>
#include <QTimer>

// The joiner's way back to the host after a drop: it connects to the same address and port,
// says who it is and how far it got, and waits for the host's answer; a failed attempt is
// tried again on the schedule until its patience runs out, and at once when the network comes
// back or the machine wakes.
class Reconnector : public QObject
{
    Q_OBJECT

public:
    explicit Reconnector(QObject* parent = nullptr);

    void setTiming(const ReconnectSchedule::Timing& timing)
    {
        m_schedule = ReconnectSchedule(timing);
    }
    // Starts trying, the first attempt at once; `rejoin` is the frame that opens each one.
    void start(const QString& address, quint16 port, const QString& rejoin);
    void stop();

signals:
    // The host took the connection back; `socket` is the caller's from now on, and what the
    // host sent after its answer is still in it.
    void reconnected(QTcpSocket* socket, const LinkFrames::Rejoined& answer);
    // The host will not take this table back; `text` says why.
    void refused(const QString& text);
    // Patience ran out without reaching the host.
    void gaveUp();

private:
    void attempt();
    void attemptFailed();
    void readAnswer();
    void tryAgainNow();

    ReconnectSchedule m_schedule;
    QString m_address;
    quint16 m_port = 0;
    QString m_rejoin;
    bool m_trying = false;
    QElapsedTimer m_since;
    QTimer m_wait;
    QTimer m_attemptPatience;
    HeldSocket m_socket{this};
    FirstFrame m_first;
    ConnectivityWatch m_watch{this};
};
