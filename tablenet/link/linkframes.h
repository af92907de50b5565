#pragma once

#include <QString>
#include <QtGlobal>

#include <optional>
#include <variant>

// The frames two tables of this program use to keep their connection through a drop. They
// travel in codes of their own, so a table that knows only the game's messages would ignore
// them; the link says them only to a peer that answered its offer, and never hands them to the
// game. Counts are the number of game frames one side has handed on since numbering began.
namespace LinkFrames {

// The host, to the joiner it has just seated: it can take a dropped connection back. Its game
// frames are numbered from the next one on.
struct Offer
{
    bool operator==(const Offer&) const = default;
};
// The joiner's answer, the first thing it says after the offer: the secret that proves, after a
// drop, that a connection comes from the seat's own player. Its game frames are numbered from
// the next one on.
struct Answer
{
    bool operator==(const Answer&) const = default;
    QString secret;
};
// How many of the peer's game frames this side has handed on; the peer need keep none of them.
struct Received
{
    bool operator==(const Received&) const = default;
    qint64 count = 0;
};
// The joiner back after a drop: the secret and how many of the host's frames it handed on.
struct Rejoin
{
    bool operator==(const Rejoin&) const = default;
    QString secret;
    qint64 received = 0;
};
// The host will not take a connection back; `text` says why, in words for a player.
struct Refused
{
    bool operator==(const Refused&) const = default;
    QString text;
};
// The host took the joiner back; it handed on `received` of the joiner's frames, and sends its
// own from the joiner's count on.
struct Rejoined
{
    bool operator==(const Rejoined&) const = default;
    qint64 received = 0;
};

using Message = std::variant<Offer, Answer, Received, Rejoin, Refused, Rejoined>;

// The secret is this many hexadecimal digits: 128 bits.
constexpr int secretLength = 32;

QString encode(const Message& message);
// The link frame a frame (without its "+") carries; nothing for a game frame or a link frame
// that is not well formed.
std::optional<Message> decode(const QString& frame);
// True for a frame in one of the link's codes, well formed or not: such a frame is never
// handed to the game.
bool isLinkFrame(const QString& frame);

} // namespace LinkFrames
