#pragma once

#include "tablenet/link/framereader.h"

#include <QList>
#include <QObject>
#include <QPointer>

class PendingJoiner;
class QTcpServer;
class QTcpSocket;

// The one connection to the other table: the host listens for it, the joiner connects. Frames
// go out whole; what arrives is cut into frames and handed on in order, a limited number per
// turn of the event loop, so a peer sending faster than the table can follow never keeps the
// window from painting and answering: what the table has not taken yet waits in the system.
//
// A waiting host seats the first connection that names its player: every connection hears the
// host's first words as it arrives, and one that closes, stays silent or says something else
// is dropped without a word while the host goes on waiting.
class PeerLink : public QObject
{
    Q_OBJECT

public:
    // The port every copy of the program hosts on and joins to.
    static constexpr quint16 gamePort = 1001;
    // What may wait unsent for the peer to take it. A game leaves at most a few frames waiting,
    // and its longest frame, a whole stockpile listed, is far smaller; only a peer that keeps
    // asking and never reads comes near it.
    static constexpr qint64 maxUnsentBytes = 8 * 1024 * 1024;
    // Frames handed on in one turn of the event loop: at most this many, and no more once they
    // have taken this long, so the window paints and answers many times a second.
    static constexpr int framesPerTurn = 200;
    static constexpr int turnMilliseconds = 10;
    // How long a connection to a waiting host may take to name its player; a joiner answers
    // the greeting at once.
    static constexpr int handshakeMilliseconds = 10000;
    // Connections waiting side by side to name their player; one more drops the oldest, so a
    // crowd of silent connections cannot keep the opponent out.
    static constexpr int maxPendingJoiners = 16;

    explicit PeerLink(QObject* parent = nullptr);
    ~PeerLink() override;

    // Starts listening; on failure `error` says why in words a player can act on. Listening
    // twice on one link is a no-op.
    bool listen(quint16 port, QString* error);
    bool isListening() const;
    // Stops listening and drops every connection that has not named its player.
    void stopListening();
    void setHandshakeMilliseconds(int milliseconds) { m_handshakeMilliseconds = milliseconds; }

    void connectToHost(const QString& address, quint16 port);
    bool isConnected() const;
    // True once the connection is gone or going and everything the peer sent before has been
    // handed on: the game ends on it.
    bool isClosedOrClosing() const;
    // The connection was closed because the peer sent more than a frame may hold.
    bool refusedOverlongFrame() const { return m_reader.overflowed(); }
    // The connection was closed because the peer left more than maxUnsentBytes unread.
    bool refusedUnreadingPeer() const { return m_peerNotReading; }

    // Before an opponent is seated, what a waiting host says is its greeting: it goes to every
    // connection as it arrives.
    void send(const QString& frame);
    // Lets the frames already sent reach the peer, then closes.
    void closeGracefully();
    // Drops the connection at once and lets go of it, as when a join attempt is given up.
    void abort();

signals:
    // A connection to the host's listener named its player and took the seat; the frames it
    // sent are handed on after this.
    void peerConnected();
    void frameReceived(const QString& frame);
    // The connection became closed or closing, as isClosedOrClosing() tells: said once per
    // connection, after the last frame the peer sent has been handed on. Dropping it on purpose
    // with abort() says nothing.
    void closed();

private:
    void acceptConnection();
    void seat(PendingJoiner* joiner);
    void dropPending(PendingJoiner* joiner);
    void dropAllPending();
    void adopt(QTcpSocket* socket);
    void readArrived();
    void handOnWaiting();
    bool hasUnhandedFrames() const;
    void reportIfClosed();

    QPointer<QTcpServer> m_server;
    QPointer<QTcpSocket> m_socket;
    QList<PendingJoiner*> m_pending;
    QStringList m_greeting;
    int m_handshakeMilliseconds = handshakeMilliseconds;
    FrameReader m_reader;
    // Frames read but not yet handed on, from m_next on.
    QStringList m_waiting;
    qsizetype m_next = 0;
    bool m_handOnScheduled = false;
    bool m_peerNotReading = false;
    bool m_closedReported = false;
};
