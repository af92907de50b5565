/*
 * Keeps one side's part of the resume handshake and its journal. The host offers, and a joiner
 * answers with a secret. After that, both sides count the game frames they receive and journal the
 * frames they send. take filters incoming frames, consuming link frames and passing game frames
 * on, and send journals outgoing frames. After a drop, rejoin builds the joiner's request,
 * refusalOf lets the host judge it, and takeBack and rejoined produce the frames the other side
 * missed.
 */
#include "tablenet/link/resumablestream.h"

#include "tablenet/link/framereader.h"
#include "tablenet/link/protocol.h"
#include "tablenet/link/resumesecret.h"

ResumableStream::ResumableStream(Role role, LinkJournal::Limits limits)
    : m_role(role), m_journal(limits)
{
}

QString ResumableStream::strangerRefusal()
{
    return QStringLiteral("This table is in the middle of a game; only the opponent who left it "
                          "can take the seat back.");
}

QString ResumableStream::offer()
{
    m_state = State::Offered;
    m_journal.startKeeping();
    return LinkFrames::encode(LinkFrames::Offer{});
}

bool ResumableStream::take(const QString& frame, QStringList* replies)
{
    const std::optional<LinkFrames::Message> link = LinkFrames::decode(frame);
    // Only the first frame after the offer can be the answer. Any other frame turns resuming off
    // for this link and is then handled below as usual.
    if (m_state == State::Offered) {
        const auto* answer = link ? std::get_if<LinkFrames::Answer>(&*link) : nullptr;
        if (answer) {
            m_secret = answer->secret;
            m_state = State::On;
            return false;
        }
        // The answer comes first or not at all: this joiner does not know the offer.
        m_state = State::Off;
        m_journal.stopKeeping();
    }
    if (LinkFrames::isLinkFrame(frame)) {
        if (!link)
            return false;
        // Only a joiner still Idle takes up an offer. A host, or a joiner that has already
        // answered, ignores it.
        if (std::holds_alternative<LinkFrames::Offer>(*link) && m_role == Role::Joiner &&
            m_state == State::Idle) {
            m_secret = ResumeSecret::make();
            m_state = State::On;
            m_journal.startKeeping();
            replies->append(LinkFrames::encode(LinkFrames::Answer{m_secret}));
        } else if (const auto* received = std::get_if<LinkFrames::Received>(&*link);
                   received && m_state == State::On) {
            m_journal.acknowledge(received->count);
        }
        return false;
    }
    if (FrameReader::codeOf(frame) == int(Protocol::MessageCode::GameEnded))
        m_gameOver = true;
    // Game frames add to the received count only once resuming is on; link frames returned earlier
    // are never counted.
    if (m_state == State::On)
        m_journal.received();
    return true;
}

bool ResumableStream::send(const QString& frame)
{
    if (FrameReader::codeOf(frame) == int(Protocol::MessageCode::GameEnded))
        m_gameOver = true;
    return m_journal.sent(frame);
}

std::optional<QString> ResumableStream::acknowledgement(bool anyway)
{
    if (m_state != State::On || (!anyway && m_journal.untold() == 0))
        return std::nullopt;
    m_journal.told();
    return LinkFrames::encode(LinkFrames::Received{m_journal.receivedCount()});
}

QString ResumableStream::rejoin() const
{
    return LinkFrames::encode(LinkFrames::Rejoin{m_secret, m_journal.receivedCount()});
}

QString ResumableStream::refusalOf(const LinkFrames::Rejoin& rejoin) const
{
    if (m_role != Role::Host || m_state != State::On ||
        !ResumeSecret::matches(m_secret, rejoin.secret))
        return strangerRefusal();
    // The count the peer reports must lie between what it has acknowledged and what this side has
    // sent. For example, with 5 acknowledged and 9 sent, any count from 5 to 9 is accepted.
    if (rejoin.received < m_journal.acknowledgedCount() ||
        rejoin.received > m_journal.sentCount()) {
        return QStringLiteral("The game you are rejoining does not match this table's: it names "
                              "messages this table never sent.");
    }
    return QString();
}

QStringList ResumableStream::takeBack(const LinkFrames::Rejoin& rejoin)
{
    // The Rejoined frame comes first and carries this side's received count, so told() follows
    // just as it does in acknowledgement.
    QStringList frames{LinkFrames::encode(LinkFrames::Rejoined{m_journal.receivedCount()})};
    m_journal.told();
    if (const std::optional<QList<QString>> missed = m_journal.framesAfter(rejoin.received))
        frames += *missed;
    return frames;
}

std::optional<QStringList> ResumableStream::rejoined(const LinkFrames::Rejoined& rejoined)
{
    const std::optional<QList<QString>> missed = m_journal.framesAfter(rejoined.received);
    // When framesAfter has nothing to give for that count, nothing comes back and told() is not
    // called.
    if (!missed)
        return std::nullopt;
    m_journal.told();
    return QStringList(*missed);
}
