#pragma once

#include "tablenet/link/framereader.h"
#include "tablenet/link/heldsocket.h"

#include <QByteArray>
#include <QObject>
#include <QTimer>

#include <utility>

// A connection to a waiting host that has not yet named its player. It hears the host's
// greeting and is kept only until it answers with a name (002): a port check that connects and
// closes, or a connection that says nothing, never takes the seat meant for the opponent.
class PendingJoiner : public QObject
{
    Q_OBJECT

public:
    // What a joiner may send before its name: its answer to the greeting, and in another
    // program's way its opening cards. Far more is no joiner.
    static constexpr qint64 maxBytesBeforeName = 64 * 1024;

    // Takes over `socket`, says each frame of `greeting` to it and gives it `patienceMs` to
    // answer.
    PendingJoiner(QTcpSocket* socket, const QStringList& greeting, int patienceMs,
                  QObject* parent = nullptr);

    // More of the host's first words, said while this connection still waits.
    void say(const QString& frame);

    // Hands over the connection once named: the socket, and everything it has sent so far, the
    // name among it. The joiner is spent.
    QTcpSocket* takeSocket();
    QByteArray takeReceived() { return std::exchange(m_received, {}); }

signals:
    // A frame naming the player has arrived.
    void named(PendingJoiner* joiner);
    // Closed, silent too long, or sending what no joiner sends; it is dropped without a word.
    void gone(PendingJoiner* joiner);

private:
    void readArrived();

    HeldSocket m_socket;
    QByteArray m_received;
    // Finds the frames in what arrives, only to look for the name among them.
    FrameReader m_reader;
    QTimer m_patience;
    bool m_named = false;
};
