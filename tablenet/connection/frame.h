#pragma once

#include <QString>

// The text frames the two tables exchange: a three-digit code, ":", the payload and "+".
namespace Frame {

QString make(int code, const QString& payload = QString());

// The text followed by spaces up to `width` characters: the fixed-width number fields.
QString padfield(const QString& text, int width);

} // namespace Frame
