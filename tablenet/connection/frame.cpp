#include "frame.h"

namespace Frame {

QString make(int code, const QString& payload)
{
    return QStringLiteral("%1:").arg(code, 3, 10, QLatin1Char('0')) + payload + u'+';
}

QString padfield(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

} // namespace Frame
