#pragma once

#include <QString>

// The text frames the two tables exchange: a three-digit code, ":", the payload and "+".
namespace Frame {

// The text followed by spaces up to `width` characters: the fixed-width number fields.
QString padfield(const QString& text, int width);

// "+" ends a frame and "$" ends a list element, so a card name or chat text holding either is
// sent with them spelled "%2B" and "%24", and "%" itself as "%25"; the receiving table turns
// them back.
QString escapeText(const QString& text);
QString unescapeText(const QString& text);

// A number field read strictly: the whole field, spaces aside, must be a decimal number that
// fits 16 bits. Anything else is not a number and the frame that carries it is not obeyed.
bool readNumber(QStringView field, int* value);

// A name or chat text as the peer sent it, spelt back and kept on one line: a line break or
// other control character becomes a space, so a peer cannot write lines that look like the
// table's own.
QString readText(const QString& payload);

} // namespace Frame
