#pragma once

#include <QString>
#include <QStringList>
#include <QtGlobal>

#include <optional>
#include <variant>

// The messages the two tables exchange, one struct per code, and the one place that turns them
// into frames and back. A frame is the three-digit code, ":", the payload and "+"; numbers
// travel as decimal text, in fields of 10 (or 5) characters where the payload holds several.
namespace Protocol {

enum class MessageCode : int {
    Hello = 1,
    PlayerName = 2,
    ChatLine = 4,
    StockRequest = 5,
    StockList = 6,
    StatusRequest = 7,
    StatusReply = 8,
    CardPlaced = 10,
    CardGiven = 11,
    CardDepleted = 12,
    CardTapped = 13,
    CardGuarded = 14,
    CardMoved = 15,
    GameEnded = 20,
    CardHidden = 30,
    NextPhase = 31,
    CardCounters = 32,
    CardRemoved = 33,
    HandRequest = 40,
    HandList = 41,
    FirstPlayer = 45,
    RevealTop = 50,
    StockOrder = 60,
    CardToFront = 80,
    // Codes of this program outside the catalogue: a peer that does not know them ignores
    // them. Two tables of this program tell each other with them which slot each placement
    // took, so that placements crossing in transit still name the same card on both tables.
    PlacementSlot = 90,
    SlotMatch = 91,
    SlotExchange = 92,
    // The link's own codes between two tables of this program, never handed to the game: they
    // let a dropped connection be taken back without losing or repeating a frame.
    ResumeOffer = 93,
    ResumeAnswer = 94,
    ResumeReceived = 95,
    Rejoin = 96,
    RejoinRefused = 97,
    Rejoined = 98,
};

// The host's first words once the opponent is connected; answered with PlayerName.
struct Hello
{
    bool operator==(const Hello&) const = default;
};
struct PlayerName
{
    bool operator==(const PlayerName&) const = default;
    QString name;
};
struct ChatLine
{
    bool operator==(const ChatLine&) const = default;
    QString text;
};
// The top `count` cards of the receiver's stockpile; wholeStockpile asks for all of them.
struct StockRequest
{
    bool operator==(const StockRequest&) const = default;
    static constexpr int wholeStockpile = 99;
    int count = 0;
};
// `countField` is "99" when the whole stockpile is listed, else the number of names.
struct StockList
{
    bool operator==(const StockList&) const = default;
    QString countField;
    QStringList names;
};
struct StatusRequest
{
    bool operator==(const StatusRequest&) const = default;
};
struct StatusReply
{
    bool operator==(const StatusReply&) const = default;
    int stockCount = 0;
    int handCount = 0;
    QStringList scrapheap;
};
struct CardPlaced
{
    bool operator==(const CardPlaced&) const = default;
    int x = 0;
    int y = 0;
    int owner = 0;
    qint16 id = 0;
    bool faceDown = false;
};
struct CardGiven
{
    bool operator==(const CardGiven&) const = default;
    int slot = 0;
};
// The three markers of a table card travel alike under their own codes.
enum class Marker { Depleted, Tapped, Guarding };
struct CardMarked
{
    bool operator==(const CardMarked&) const = default;
    Marker marker = Marker::Tapped;
    int slot = 0;
    bool on = false;
};
struct CardMoved
{
    bool operator==(const CardMoved&) const = default;
    int slot = 0;
    int left = 0;
    int top = 0;
};
struct GameEnded
{
    bool operator==(const GameEnded&) const = default;
};
struct CardHidden
{
    bool operator==(const CardHidden&) const = default;
    bool hide = false;
    int slot = 0;
};
struct NextPhase
{
    bool operator==(const NextPhase&) const = default;
};
struct CardCounters
{
    bool operator==(const CardCounters&) const = default;
    int slot = 0;
    int construction = 0;
    int damage = 0;
    int general = 0;
    int hidegeneral = 0;
};
struct CardRemoved
{
    bool operator==(const CardRemoved&) const = default;
    int slot = 0;
};
struct HandRequest
{
    bool operator==(const HandRequest&) const = default;
};
struct HandList
{
    bool operator==(const HandList&) const = default;
    int count = 0;
    QStringList names;
};
struct FirstPlayer
{
    bool operator==(const FirstPlayer&) const = default;
    int player = 0;
};
struct RevealTop
{
    bool operator==(const RevealTop&) const = default;
};
struct StockOrder
{
    bool operator==(const StockOrder&) const = default;
    QStringList names;
};
struct CardToFront
{
    bool operator==(const CardToFront&) const = default;
    int slot = 0;
};

// This side numbers its placements for the peer and reads the peer's numbers; said once by
// each side, the host first and the joiner in answer.
struct SlotExchange
{
    bool operator==(const SlotExchange&) const = default;
};
// Comes right before this side's CardPlaced: the slot the placement took on this table.
struct PlacementSlot
{
    bool operator==(const PlacementSlot&) const = default;
    int number = 0;
};
// The answer to a PlacementSlot once its placement is handled: the receiver's slot `yours`
// is the sender's slot `mine`.
struct SlotMatch
{
    bool operator==(const SlotMatch&) const = default;
    int yours = 0;
    int mine = 0;
};

// A message about a table card names it by the sender's slot number in its field `slot`.
using Message =
    std::variant<Hello, PlayerName, ChatLine, StockRequest, StockList, StatusRequest, StatusReply,
                 CardPlaced, CardGiven, CardMarked, CardMoved, GameEnded, CardHidden, NextPhase,
                 CardCounters, CardRemoved, HandRequest, HandList, FirstPlayer, RevealTop,
                 StockOrder, CardToFront, SlotExchange, PlacementSlot, SlotMatch>;

// One handler per kind of message, for std::visit over a Message.
template <class... Handlers> struct Overloaded : Handlers...
{
    using Handlers::operator()...;
};
// Clang before 17 deduces no aggregate's template arguments by itself.
template <class... Handlers> Overloaded(Handlers...) -> Overloaded<Handlers...>;

// The whole frame of a message, its "+" included.
QString encode(const Message& message);

// The message a frame carries. `frame` is the text before the "+"; its code is read leniently
// (leading spaces skipped, reading stops at the first non-digit) and its payload starts at the
// fifth character, whatever the fourth is. Nothing comes back for an unknown code, code 0, or a
// payload whose number fields are not numbers: such a frame is not obeyed. Text is spelt back
// and kept on one line; names and chat texts longer than any this program sends are cut.
std::optional<Message> decode(const QString& frame);
// The same for a code already read and the payload after it.
std::optional<Message> decode(int code, QStringView payload);

// The longest name a peer's PlayerName keeps, and the longest chat text; a longer text ends
// with cutMark so the reader sees that something was left out.
constexpr int maxNameLength = 40;
constexpr int maxChatLength = 2000;
inline const QString cutMark = QStringLiteral(" [...]");

} // namespace Protocol
