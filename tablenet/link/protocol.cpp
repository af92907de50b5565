/*
 * Turns each Protocol message into its text frame and back again. encode visits the variant and
 * builds the three-digit code, ":", the payload and "+". decode switches on the numeric code and
 * rebuilds the struct from fixed-width number fields, escaped text and "$"-terminated name lists.
 * Both directions share the helpers in the anonymous namespace, so a field written by field() is
 * read back by Fields::next at the same width. A number field that does not parse gives
 * std::nullopt. A peer's text is cut to a bound before it is unescaped.
 */
#include "tablenet/link/protocol.h"

#include "tablenet/link/frame.h"
#include "tablenet/link/framereader.h"

namespace Protocol {

namespace {

constexpr int fieldWidth = 10;
constexpr int shortFieldWidth = 5;

QString frame(MessageCode code, const QString& payload = QString())
{
    // The code is zero-padded to three digits. For example, frame(MessageCode::PlayerName, "Ann")
    // gives "002:Ann+".
    return QStringLiteral("%1:").arg(int(code), 3, 10, QLatin1Char('0')) + payload + u'+';
}

QString field(int value, int width = fieldWidth)
{
    // Frame::padfield pads to `width` characters, which is 10 unless the caller asks for 5.
    // Fields::next reads back the same widths in the same order.
    return Frame::padfield(QString::number(value), width);
}

// Card names, each trimmed of its padding and followed by "$".
QString list(const QStringList& names)
{
    QString text;
    for (const QString& name : names)
        text += Frame::escapeText(name.trimmed()) + u'$';
    return text;
}

MessageCode markerCode(Marker marker)
{
    // Tapped breaks out of the switch instead of returning from it, so the function returns on
    // every path. Tapped, and any value outside the enum, map to CardTapped.
    switch (marker) {
    case Marker::Depleted:
        return MessageCode::CardDepleted;
    case Marker::Guarding:
        return MessageCode::CardGuarded;
    case Marker::Tapped:
        break;
    }
    return MessageCode::CardTapped;
}

// A peer's text, spelt back, on one line and no longer than `limit`; `mark` ends a text that
// was cut.
QString boundedText(QStringView payload, qsizetype limit, const QString& mark = QString())
{
    // Cut before spelling back, so a huge payload is never copied whole.
    const qsizetype spelt = 3 * limit;
    // Only the first 3 × limit characters are unescaped. With a limit of 40, that is at most 120
    // characters of a 40-character name.
    QString text = Frame::readText(payload.left(spelt).toString());
    // The text comes back whole only when it fits and nothing was cut before unescaping. Otherwise
    // it keeps `limit` characters and adds `mark`. For example, a 50-character name becomes 40
    // characters, because names pass an empty mark. A payload longer than 3 × limit gets the mark
    // even when its text fits.
    if (text.size() <= limit && payload.size() <= spelt)
        return text;
    return text.left(limit) + mark;
}

// The names of a list: cut at each "$"; text after the last "$" is no name.
QStringList readList(QStringView text)
{
    QStringList names;
    qsizetype start = 0;
    // Each "$" ends one name. For example, "A$B$C" gives A and B, and C is dropped because it has
    // no "$". A text with no "$" gives an empty list. Each name is bounded by maxNameLength and
    // gets no cut mark.
    for (qsizetype end = text.indexOf(u'$'); end >= 0; end = text.indexOf(u'$', start)) {
        names.append(boundedText(text.mid(start, end - start), maxNameLength));
        start = end + 1;
    }
    return names;
}

// Reads consecutive fixed-width number fields of a payload.
class Fields
{
public:
    explicit Fields(QStringView payload) : m_payload(payload) {}

    // The next field as a number; false when it is missing or not a number.
    bool next(int* value, int width = fieldWidth)
    {
        // m_at advances by the full width even past the end. The start is clamped so mid never
        // begins beyond the payload. A short last field is still passed on: with payload "12" and
        // width 10, the field is "12".
        const QStringView field = m_payload.mid(std::min(m_at, m_payload.size()), width);
        m_at += width;
        // A field that is empty because the payload ran out fails here, before readNumber sees it.
        return !field.isEmpty() && Frame::readNumber(field, value);
    }
    // Whatever follows the fields read so far. It is empty once m_at is at or past the end.
    QStringView rest() const { return m_payload.mid(std::min(m_at, m_payload.size())); }

private:
    QStringView m_payload;
    qsizetype m_at = 0;
};

// A payload that is one number with no fixed width, as encode writes with QString::number.
bool readWhole(QStringView payload, int* value)
{
    return Frame::readNumber(payload, value);
}

std::optional<Message> decodeMarker(Marker marker, QStringView payload)
{
    Fields fields(payload);
    // `on` defaults to false and becomes true only when exactly "D" follows the slot field. Any
    // other tail, "U" included, reads as off.
    CardMarked m{marker, 0, false};
    if (!fields.next(&m.slot))
        return std::nullopt;
    m.on = fields.rest() == u"D";
    return m;
}

} // namespace

QString encode(const Message& message)
{
    // Each alternative of Message has its own lambda. Overloaded merges them so std::visit picks
    // one by type, and an alternative with no matching lambda does not compile.
    return std::visit(
        Overloaded{
            [](const Hello&) { return frame(MessageCode::Hello); },
            [](const PlayerName& m) {
                return frame(MessageCode::PlayerName, Frame::escapeText(m.name));
            },
            [](const ChatLine& m) {
                return frame(MessageCode::ChatLine, Frame::escapeText(m.text));
            },
            [](const StockRequest& m) {
                return frame(MessageCode::StockRequest, QString::number(m.count));
            },
            [](const StockList& m) {
                // countField is padded as text, not formatted from a number, so "99" or the count
                // goes out exactly as the sender stored it.
                return frame(MessageCode::StockList,
                             Frame::padfield(m.countField, fieldWidth) + list(m.names));
            },
            [](const StatusRequest&) { return frame(MessageCode::StatusRequest); },
            [](const StatusReply& m) {
                // StatusReply uses the 5-wide fields. For example, a stock of 30 and a hand of 7
                // become two 5-character fields, followed by the scrapheap list.
                return frame(MessageCode::StatusReply, field(m.stockCount, shortFieldWidth) +
                                                           field(m.handCount, shortFieldWidth) +
                                                           list(m.scrapheap));
            },
            [](const CardPlaced& m) {
                // Four 10-wide fields come first, then "T" for face down or "F" otherwise. decode
                // sets faceDown only for an exact "T".
                return frame(MessageCode::CardPlaced, field(m.x) + field(m.y) + field(m.owner) +
                                                          field(m.id) + (m.faceDown ? u'T' : u'F'));
            },
            [](const CardGiven& m) {
                return frame(MessageCode::CardGiven, QString::number(m.slot));
            },
            [](const CardMarked& m) {
                // The marker chooses the code (12, 13 or 14). The payload is the same for all
                // three: the slot field, then "D" when on or "U" when off.
                return frame(markerCode(m.marker), field(m.slot) + (m.on ? u'D' : u'U'));
            },
            [](const CardMoved& m) {
                return frame(MessageCode::CardMoved, field(m.slot) + field(m.left) + field(m.top));
            },
            [](const GameEnded&) { return frame(MessageCode::GameEnded); },
            [](const CardHidden& m) {
                // One letter comes first, "H" to hide or "R" otherwise, then the unpadded slot.
                // For example, hiding slot 7 gives "030:H7+".
                return frame(MessageCode::CardHidden,
                             (m.hide ? u'H' : u'R') + QString::number(m.slot));
            },
            [](const NextPhase&) { return frame(MessageCode::NextPhase); },
            [](const CardCounters& m) {
                return frame(MessageCode::CardCounters, field(m.slot) + field(m.construction) +
                                                            field(m.damage) + field(m.general) +
                                                            field(m.hidegeneral));
            },
            [](const CardRemoved& m) {
                return frame(MessageCode::CardRemoved, QString::number(m.slot));
            },
            [](const HandRequest&) { return frame(MessageCode::HandRequest); },
            [](const HandList& m) {
                return frame(MessageCode::HandList, field(m.count) + list(m.names));
            },
            [](const FirstPlayer& m) {
                return frame(MessageCode::FirstPlayer, QString::number(m.player));
            },
            [](const RevealTop&) { return frame(MessageCode::RevealTop); },
            [](const StockOrder& m) { return frame(MessageCode::StockOrder, list(m.names)); },
            [](const CardToFront& m) {
                return frame(MessageCode::CardToFront, QString::number(m.slot));
            },
            [](const SlotExchange&) { return frame(MessageCode::SlotExchange); },
            [](const PlacementSlot& m) {
                return frame(MessageCode::PlacementSlot, QString::number(m.number));
            },
            [](const SlotMatch& m) {
                return frame(MessageCode::SlotMatch, field(m.yours) + field(m.mine));
            },
        },
        message);
}

std::optional<Message> decode(const QString& frame)
{
    // The payload starts after the first four characters, which are the code and its separator.
    // The min keeps mid's start inside a frame shorter than four characters. For example,
    // "002:Ann" gives code 2 and payload "Ann".
    return decode(FrameReader::codeOf(frame),
                  QStringView(frame).mid(std::min<qsizetype>(4, frame.size())));
}

std::optional<Message> decode(int code, QStringView payload)
{
    Fields fields(payload);
    // Any int can be cast to MessageCode. A value that matches no case falls out of the switch to
    // the final nullopt.
    switch (MessageCode(code)) {
    case MessageCode::Hello:
        return Hello{};
    case MessageCode::PlayerName:
        // Names are cut at maxNameLength with no mark. Chat lines are cut at maxChatLength and end
        // with cutMark.
        return PlayerName{boundedText(payload, maxNameLength)};
    case MessageCode::ChatLine:
        return ChatLine{boundedText(payload, maxChatLength, cutMark)};
    case MessageCode::StockRequest: {
        StockRequest m;
        // If readNumber rejects a single-number payload, the whole frame is dropped.
        if (!readWhole(payload, &m.count))
            return std::nullopt;
        return m;
    }
    case MessageCode::StockList:
        // This case cannot fail. The first 10 characters, trimmed, are kept as text, and the rest
        // is the name list. A payload shorter than 10 characters becomes countField entirely, with
        // an empty list.
        return StockList{payload.left(fieldWidth).trimmed().toString(),
                         readList(payload.mid(std::min<qsizetype>(fieldWidth, payload.size())))};
    case MessageCode::StatusRequest:
        return StatusRequest{};
    case MessageCode::StatusReply: {
        StatusReply m;
        if (!fields.next(&m.stockCount, shortFieldWidth) ||
            !fields.next(&m.handCount, shortFieldWidth))
            return std::nullopt;
        m.scrapheap = readList(fields.rest());
        return m;
    }
    case MessageCode::CardPlaced: {
        CardPlaced m;
        int id = 0;
        if (!fields.next(&m.x) || !fields.next(&m.y) || !fields.next(&m.owner) || !fields.next(&id))
            return std::nullopt;
        // The id is read as an int and then narrowed to qint16, the type CardPlaced stores.
        m.id = qint16(id);
        m.faceDown = fields.rest() == u"T";
        return m;
    }
    case MessageCode::CardGiven: {
        CardGiven m;
        if (!readWhole(payload, &m.slot))
            return std::nullopt;
        return m;
    }
    case MessageCode::CardDepleted:
        return decodeMarker(Marker::Depleted, payload);
    case MessageCode::CardTapped:
        return decodeMarker(Marker::Tapped, payload);
    case MessageCode::CardGuarded:
        return decodeMarker(Marker::Guarding, payload);
    case MessageCode::CardMoved: {
        CardMoved m;
        if (!fields.next(&m.slot) || !fields.next(&m.left) || !fields.next(&m.top))
            return std::nullopt;
        return m;
    }
    case MessageCode::GameEnded:
        return GameEnded{};
    case MessageCode::CardHidden: {
        CardHidden m;
        // The first character is the hide flag, so an empty payload is rejected. The slot starts
        // at the second character. Any first letter except "R" reads as hide, so "H7" and "X7"
        // both hide slot 7.
        if (payload.isEmpty() || !readWhole(payload.mid(1), &m.slot))
            return std::nullopt;
        m.hide = payload.front() != u'R';
        return m;
    }
    case MessageCode::NextPhase:
        return NextPhase{};
    case MessageCode::CardCounters: {
        CardCounters m;
        if (!fields.next(&m.slot) || !fields.next(&m.construction) || !fields.next(&m.damage) ||
            !fields.next(&m.general) || !fields.next(&m.hidegeneral))
            return std::nullopt;
        return m;
    }
    case MessageCode::CardRemoved: {
        CardRemoved m;
        if (!readWhole(payload, &m.slot))
            return std::nullopt;
        return m;
    }
    case MessageCode::HandRequest:
        return HandRequest{};
    case MessageCode::HandList: {
        HandList m;
        // Only the count has to parse. The names after the 10-wide field are read as they come,
        // however many there are.
        if (!fields.next(&m.count))
            return std::nullopt;
        m.names = readList(fields.rest());
        return m;
    }
    case MessageCode::FirstPlayer: {
        FirstPlayer m;
        if (!readWhole(payload, &m.player))
            return std::nullopt;
        return m;
    }
    case MessageCode::RevealTop:
        return RevealTop{};
    case MessageCode::StockOrder:
        return StockOrder{readList(payload)};
    case MessageCode::CardToFront: {
        CardToFront m;
        if (!readWhole(payload, &m.slot))
            return std::nullopt;
        return m;
    }
    case MessageCode::SlotExchange:
        return SlotExchange{};
    case MessageCode::PlacementSlot: {
        PlacementSlot m;
        if (!readWhole(payload, &m.number))
            return std::nullopt;
        return m;
    }
    case MessageCode::SlotMatch: {
        SlotMatch m;
        // Only SlotMatch also demands that nothing follows its two fields; any trailing text drops
        // the frame.
        if (!fields.next(&m.yours) || !fields.next(&m.mine) || !fields.rest().isEmpty())
            return std::nullopt;
        return m;
    }
    case MessageCode::ResumeOffer:
    case MessageCode::ResumeAnswer:
    case MessageCode::ResumeReceived:
    case MessageCode::Rejoin:
    case MessageCode::RejoinRefused:
    case MessageCode::Rejoined:
        // The link reads these itself (LinkFrames); they never reach the game.
        return std::nullopt;
    }
    // Codes this program does not know, code 0 among them.
    return std::nullopt;
}

} // namespace Protocol
