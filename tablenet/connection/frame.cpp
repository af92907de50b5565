/*
 * Builds and reads the parts of text frames: the frame wrapper, padded fields, escaping of "+" and
 * "$", and bounded number parsing.
 */
#include "frame.h"

namespace Frame {

QString make(int code, const QString& payload)
{
    // The code is zero-padded to three digits: make(4, "hi") gives "004:hi+".
    return QStringLiteral("%1:").arg(code, 3, 10, QLatin1Char('0')) + payload + u'+';
}

QString padfield(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

QString escapeText(const QString& text)
{
    QString escaped = text;
    escaped.replace(u'+', QStringLiteral("%2B")).replace(u'$', QStringLiteral("%24"));
    return escaped;
}

QString unescapeText(const QString& text)
{
    QString plain = text;
    plain.replace(QStringLiteral("%2B"), QStringLiteral("+"))
        .replace(QStringLiteral("%24"), QStringLiteral("$"));
    return plain;
}

bool readNumber(QStringView field, int* value)
{
    bool ok = false;
    const int number = field.trimmed().toInt(&ok);
    // Accepts only the 16-bit signed range after trimming; on failure *value is left untouched.
    if (!ok || number < -32768 || number > 32767)
        return false;
    *value = number;
    return true;
}

} // namespace Frame
