#pragma once

#include "tablenet/link/firstframe.h"
#include "tablenet/link/heldsocket.h"
#include "tablenet/link/linkframes.h"

#include <QObject>
#include <QTimer>

#include <functional>

// A connection to a host whose game is under way: it may be the opponent coming back after a
// drop. It hears nothing of the game until its first frame proves it is; anything else is told
// why it is turned away, and closed.
class RejoinCandidate : public QObject
{
    Q_OBJECT

public:
    // Why the table will not take back the connection that said `rejoin`; empty when it will.
    using Judge = std::function<QString(const LinkFrames::Rejoin& rejoin)>;
    // How long a refused connection has to take the refusal before it is cut.
    static constexpr int closingMs = 5000;

    RejoinCandidate(QTcpSocket* socket, Judge judge, int patienceMs, QObject* parent = nullptr);

    // Hands over the proven connection; the candidate is spent.
    QTcpSocket* takeSocket();

signals:
    void proven(RejoinCandidate* candidate, const LinkFrames::Rejoin& rejoin);
    // Turned away, or gone by itself.
    void gone(RejoinCandidate* candidate);

private:
    void readArrived();
    void refuse(const QString& text);

    HeldSocket m_socket;
    Judge m_judge;
    FirstFrame m_first;
    QTimer m_patience;
    bool m_decided = false;
};
