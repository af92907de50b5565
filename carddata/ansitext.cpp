#include "carddata/ansitext.h"

#include <QList>

#include <array>

namespace {

// Windows-1252 differs from Latin-1 only in 0x80..0x9F. The five bytes the code page leaves
// undefined map to the C1 control with the same number, as Windows itself does, so every byte
// survives a round trip.
constexpr std::array<char16_t, 32> highControls = {
    0x20AC, 0x0081, 0x201A, 0x0192, 0x201E, 0x2026, 0x2020, 0x2021, 0x02C6, 0x2030, 0x0160,
    0x2039, 0x0152, 0x008D, 0x017D, 0x008F, 0x0090, 0x2018, 0x2019, 0x201C, 0x201D, 0x2022,
    0x2013, 0x2014, 0x02DC, 0x2122, 0x0161, 0x203A, 0x0153, 0x009D, 0x017E, 0x0178,
};

char encodeOne(char32_t code)
{
    if (code < 0x80 || (code >= 0xA0 && code <= 0xFF))
        return char(code);
    for (int i = 0; i < int(highControls.size()); ++i) {
        if (highControls[i] == code)
            return char(0x80 + i);
    }
    return '?';
}

} // namespace

namespace AnsiText {

QByteArray encode(const QString& text)
{
    QByteArray bytes;
    bytes.reserve(text.size());
    for (char32_t code : text.toUcs4())
        bytes += encodeOne(code);
    return bytes;
}

QString decode(const QByteArray& bytes)
{
    QString text;
    text.reserve(bytes.size());
    for (char byte : bytes) {
        const auto value = static_cast<unsigned char>(byte);
        if (value >= 0x80 && value < 0xA0)
            text += QChar(highControls[value - 0x80]);
        else
            text += QChar(value);
    }
    return text;
}

QString fitted(const QString& text, int width)
{
    return text.left(width).leftJustified(width, u' ');
}

QByteArray encodeField(const QString& text, int width)
{
    QByteArray bytes = encode(text).left(width);
    bytes.append(width - bytes.size(), ' ');
    return bytes;
}

} // namespace AnsiText
