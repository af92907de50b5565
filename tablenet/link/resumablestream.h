#pragma once

#include "tablenet/link/linkframes.h"
#include "tablenet/link/linkjournal.h"

#include <QString>
#include <QStringList>

#include <optional>

// The rules by which a connection between two tables of this program survives a drop, without
// the socket: the host offers, the joiner answers with the game's secret, and from then on each
// side keeps what it sent until the peer says it handed it on. After a drop the joiner comes
// back with the secret and its count, the host answers with its own, and each sends what the
// other lacks. A peer that does not answer the offer hears nothing more of it.
class ResumableStream
{
public:
    enum class Role { Host, Joiner };
    // The peer hears this side's count after this many of its frames at the latest; between
    // them, a timer says it.
    static constexpr qint64 acknowledgeEvery = 64;

    explicit ResumableStream(Role role, LinkJournal::Limits limits = {});

    Role role() const { return m_role; }
    // The host's first frame to the joiner it has seated; its game frames are kept from then
    // on, until the joiner turns the offer down by saying anything but its answer first.
    QString offer();
    // A frame from the peer, in order. True when it is a game frame to hand on; link frames
    // are taken here, and what they call for is added to `replies`.
    bool take(const QString& frame, QStringList* replies);
    // A game frame going to the peer. False once the journal passed its limits.
    bool send(const QString& frame);

    // Both sides agreed: a drop is a pause.
    bool isResumable() const { return m_state == State::On; }
    // The host offered and has heard nothing since: a joiner of this program may have answered
    // and count on a drop being a pause, which this side cannot give without its secret.
    bool awaitsAnswer() const { return m_state == State::Offered; }
    // Either side said the game is over: a drop is its end.
    bool gameOver() const { return m_gameOver; }
    // The count for the peer when there is news for it, or when `anyway` (a sign of life).
    std::optional<QString> acknowledgement(bool anyway);
    bool acknowledgementDue() const { return m_journal.untold() >= acknowledgeEvery; }

    // The joiner after a drop: its first words on a new connection.
    QString rejoin() const;
    // The host: why it will not take back the connection whose first frame this is; empty
    // when it comes from the seat's own player and names a count this table can go on from.
    QString refusalOf(const LinkFrames::Rejoin& rejoin) const;
    // The host takes the joiner back: its count, then every frame the joiner has not had.
    QStringList takeBack(const LinkFrames::Rejoin& rejoin);
    // The joiner, on the host's count: the frames to send again; nothing when the host claims
    // frames this side never sent or no longer keeps.
    std::optional<QStringList> rejoined(const LinkFrames::Rejoined& rejoined);

    const LinkJournal& journal() const { return m_journal; }

    static QString strangerRefusal();

private:
    enum class State { Idle, Offered, On, Off };

    Role m_role;
    State m_state = State::Idle;
    LinkJournal m_journal;
    QString m_secret;
    bool m_gameOver = false;
};
