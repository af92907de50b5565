/*
 * Encodes and decodes the link messages for resuming and rejoining a connection, whose codes run
 * from ResumeOffer to Rejoined. Each payload is checked strictly: a secret must be exactly
 * secretLength characters of digits and lowercase a to f, a count only plain decimal digits, and
 * anything else decodes to nothing.
 */
#include "tablenet/link/linkframes.h"

#include "tablenet/link/frame.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/protocol.h"

namespace LinkFrames {

namespace {

using Protocol::MessageCode;

// A longer refusal text is cut to this many characters before it is read.
constexpr qsizetype maxRefusalLength = 400;

QString frame(MessageCode code, const QString& payload = QString())
{
    // The code is zero-padded to three digits; for example 42 is written "042:".
    return QStringLiteral("%1:").arg(int(code), 3, 10, QLatin1Char('0')) + payload + u'+';
}

// A count is written as plain decimal digits; anything else is no count.
std::optional<qint64> readCount(QStringView text)
{
    // Eighteen digits always fit a qint64, so toLongLong cannot overflow; a sign or spaces are
    // refused.
    if (text.isEmpty() || text.size() > 18)
        return std::nullopt;
    for (const QChar c : text) {
        if (c < u'0' || c > u'9')
            return std::nullopt;
    }
    return text.toLongLong();
}

bool isSecret(QStringView text)
{
    if (text.size() != secretLength)
        return false;
    for (const QChar c : text) {
        if (!((c >= u'0' && c <= u'9') || (c >= u'a' && c <= u'f')))
            return false;
    }
    return true;
}

} // namespace

QString encode(const Message& message)
{
    return std::visit(
        Protocol::Overloaded{
            [](const Offer&) { return frame(MessageCode::ResumeOffer); },
            [](const Answer& m) { return frame(MessageCode::ResumeAnswer, m.secret); },
            [](const Received& m) {
                return frame(MessageCode::ResumeReceived, QString::number(m.count));
            },
            [](const Rejoin& m) {
                return frame(MessageCode::Rejoin, m.secret + u':' + QString::number(m.received));
            },
            [](const Refused& m) {
                return frame(MessageCode::RejoinRefused, Frame::escapeText(m.text));
            },
            [](const Rejoined& m) {
                return frame(MessageCode::Rejoined, QString::number(m.received));
            },
        },
        message);
}

bool isLinkFrame(const QString& frame)
{
    const int code = FrameReader::codeOf(frame);
    // Every code in this span counts, whether or not decode knows it; one it does not know falls
    // to the default case.
    return code >= int(MessageCode::ResumeOffer) && code <= int(MessageCode::Rejoined);
}

std::optional<Message> decode(const QString& text)
{
    if (!isLinkFrame(text))
        return std::nullopt;
    // The payload starts after the three digits and ":"; a frame shorter than four characters gets
    // an empty payload.
    const QStringView payload = QStringView(text).mid(std::min<qsizetype>(4, text.size()));
    switch (MessageCode(FrameReader::codeOf(text))) {
    case MessageCode::ResumeOffer:
        if (!payload.isEmpty())
            return std::nullopt;
        return Offer{};
    case MessageCode::ResumeAnswer:
        if (!isSecret(payload))
            return std::nullopt;
        return Answer{payload.toString()};
    case MessageCode::ResumeReceived:
        if (const std::optional<qint64> count = readCount(payload))
            return Received{*count};
        return std::nullopt;
    case MessageCode::Rejoin: {
        // The payload is the secret, ":" and the count; the count is read after the colon, or from
        // an empty view when the payload is too short.
        const QStringView secret = payload.left(secretLength);
        const std::optional<qint64> count =
            readCount(payload.mid(std::min<qsizetype>(secretLength + 1, payload.size())));
        if (!isSecret(secret) || payload.size() <= secretLength || payload[secretLength] != u':' ||
            !count)
            return std::nullopt;
        return Rejoin{secret.toString(), *count};
    }
    case MessageCode::RejoinRefused:
        // The only free text here: cut, spelt back and put on one line, and never refused.
        return Refused{Frame::readText(payload.left(maxRefusalLength).toString())};
    case MessageCode::Rejoined:
        if (const std::optional<qint64> count = readCount(payload))
            return Rejoined{*count};
        return std::nullopt;
    default:
        return std::nullopt;
    }
}

} // namespace LinkFrames
