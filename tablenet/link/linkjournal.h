#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

#include <optional>

// What may wait for the peer's word: a game sends a few frames a second, and the peer says
// what it handed on every second or so, so only a long drop comes near it.
struct LinkJournalLimits
{
    int frames = 20000;
    qint64 bytes = 8 * 1024 * 1024;
};

// What one side of a resumable link keeps for a connection that may drop: the game frames it
// sent that the peer has not yet said it handed on, and how many of the peer's it handed on
// itself. Frames are numbered by their place in the stream since numbering began: the
// connection delivers them whole and in order, so a number on each would tell nothing the
// count does not. After a drop each side says its count and the other sends what follows it.
class LinkJournal
{
public:
    using Limits = LinkJournalLimits;

    explicit LinkJournal(Limits limits = {}) : m_limits(limits) {}

    // This side's frames are kept from now on, numbered from 1.
    void startKeeping();
    // The peer turned the offer down: nothing is kept any more.
    void stopKeeping();

    // A game frame sent to the peer. False once what is kept passes the limits: the frames
    // can no longer all be sent again, so a drop could not be mended.
    bool sent(const QString& frame);
    bool overLimits() const
    {
        return m_kept.size() > m_limits.frames || m_keptBytes > m_limits.bytes;
    }
    qint64 sentCount() const { return m_sent; }
    qint64 acknowledgedCount() const { return m_sent - m_kept.size(); }

    // The peer has handed on `count` of this side's frames; they need not be kept. A count
    // below one already heard is old news; one beyond what was sent is refused (false).
    bool acknowledge(qint64 count);
    // After a drop, the peer has handed on `count`: the frames that follow it, in order, or
    // nothing when this side never sent that many or no longer keeps what follows it.
    std::optional<QList<QString>> framesAfter(qint64 count);

    // One of the peer's game frames was handed on.
    void received() { ++m_received; }
    qint64 receivedCount() const { return m_received; }
    // The count was said to the peer.
    void told() { m_told = m_received; }
    qint64 untold() const { return m_received - m_told; }

private:
    Limits m_limits;
    bool m_keeping = false;
    qint64 m_sent = 0;
    QList<QString> m_kept;
    qint64 m_keptBytes = 0;
    qint64 m_received = 0;
    qint64 m_told = 0;
};
