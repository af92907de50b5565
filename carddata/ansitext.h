#pragma once

#include <QByteArray>
#include <QString>

// Deck files, frames and logs hold single-byte Windows-1252 text. Every conversion between that
// and QString goes through here, so a character the code page cannot hold always becomes "?".
namespace AnsiText {

QByteArray encode(const QString& text);
QString decode(const QByteArray& bytes);

// The text cut to `width` characters, or padded with spaces up to it.
QString fitted(const QString& text, int width);

// A fixed-width text field: the encoded text cut to `width` bytes or padded with spaces.
QByteArray encodeField(const QString& text, int width);

} // namespace AnsiText
