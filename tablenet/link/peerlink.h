#pragma once

#include "tablenet/link/framereader.h"
#include "tablenet/link/heldsocket.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/reconnectschedule.h"
#include "tablenet/link/resumablestream.h"

#include <QElapsedTimer>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QTimer>

#include <optional>

class PendingJoiner;
class Reconnector;
class RejoinCandidate;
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
//
// Between two tables of this program a dropped connection is a pause, not the end: the joiner
// connects again by itself, the host takes back only its own opponent, and every frame sent
// meanwhile or lost in the drop arrives once and in order (ResumableStream). The game sees one
// unbroken stream of frames, and paused() and resumed() around the gap. A peer that knows only
// the game's messages ends the game by dropping, as it always did.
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
    // How often a resumable link says how far it got, and how long it may hear nothing from
    // its peer before it takes the connection for dropped: a machine gone to sleep or a
    // network gone away closes nothing, it only falls silent.
    struct Heartbeat
    {
        int tickMs = 1000;
        int signOfLifeMs = 5000;
        int silenceMs = 20000;
    };

    explicit PeerLink(QObject* parent = nullptr);
    ~PeerLink() override;

    // Starts listening; on failure `error` says why in words a player can act on. Listening
    // twice on one link is a no-op.
    bool listen(quint16 port, QString* error);
    bool isListening() const;
    // Stops listening and drops every connection that has not named its player.
    void stopListening();
    void setHandshakeMilliseconds(int milliseconds) { m_handshakeMilliseconds = milliseconds; }
    // Tests shorten these, and narrow what is kept for a dropped connection.
    void setHeartbeat(const Heartbeat& heartbeat) { m_heartbeat = heartbeat; }
    void setReconnectTiming(const ReconnectSchedule::Timing& timing);
    void setJournalLimits(const LinkJournal::Limits& limits) { m_journalLimits = limits; }

    void connectToHost(const QString& address, quint16 port);
    bool isConnected() const;
    // True once the connection is gone or going and everything the peer sent before has been
    // handed on: the game ends on it.
    bool isClosedOrClosing() const;
    // The connection was closed because the peer sent more than a frame may hold.
    bool refusedOverlongFrame() const { return m_reader.overflowed(); }
    // The connection was closed because the peer left more than maxUnsentBytes unread.
    bool refusedUnreadingPeer() const { return m_peerNotReading; }
    // Why a pause ended the game, in words for the player; empty when the player gave up, or
    // the game ended otherwise.
    QString lostReason() const { return m_lostReason; }

    // Both tables agreed to keep the game through a drop.
    bool isResumable() const { return m_stream && m_stream->isResumable(); }
    // The connection dropped and the link is getting it back: frames sent now wait for it.
    bool isPaused() const { return m_paused; }
    // How long the last pause lasted, or the present one has so far.
    qint64 pausedMilliseconds() const { return m_paused ? m_pausedFor.elapsed() : m_lastPauseMs; }
    // The player stops waiting: the pause ends, and with it the game.
    void giveUp();
    // The joiner's player asks to try again now rather than after the next wait.
    void reconnectNow();
    // The joiner's player names where the host is now, as after a change of the host's
    // network: the link tries there at once, and goes on trying there.
    void reconnectTo(const QString& address, quint16 port);
    // Where the joiner reaches the host.
    QString address() const { return m_address; }
    quint16 port() const { return m_port; }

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
    // The connection dropped; the link is getting it back.
    void paused();
    // The connection is back and what was missed is on its way.
    void resumed();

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
    void takeFrame(const QString& frame, bool fromBeforeOffer);
    void write(const QString& frame);
    void beat();
    void pause();
    void stopKeeping();
    void endPause(const QString& reason);
    void endPauseTime();
    void takeBack(RejoinCandidate* candidate, const LinkFrames::Rejoin& rejoin);
    void dropCandidate(RejoinCandidate* candidate);
    void reconnected(QTcpSocket* socket, const LinkFrames::Rejoined& answer);
    static QString tooMuchToKeep();
    static QString droppedAsTheGameBegan();

    QPointer<QTcpServer> m_server;
    HeldSocket m_socket{this};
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

    std::optional<ResumableStream> m_stream;
    LinkJournal::Limits m_journalLimits;
    // Frames read with the joiner's name, said before it heard the host's offer.
    qsizetype m_beforeOffer = 0;
    bool m_paused = false;
    // The game is over on purpose: a drop now ends it.
    bool m_final = false;
    QString m_lostReason;
    Heartbeat m_heartbeat;
    QTimer m_beat;
    QElapsedTimer m_heard;
    QElapsedTimer m_said;
    QElapsedTimer m_pausedFor;
    qint64 m_lastPauseMs = 0;
    QString m_address;
    quint16 m_port = 0;
    Reconnector* m_reconnector = nullptr;
    QList<RejoinCandidate*> m_candidates;
};
