/*
 * Escapes and spells back the characters that frames reserve, reads number fields strictly and
 * puts peer text on one line; escaping and spelling back share one table, so each undoes the
 * other.
 */
#include "tablenet/link/frame.h"

#include <algorithm>
#include <iterator>

namespace Frame {

QString padfield(const QString& text, int width)
{
    return text.leftJustified(width, u' ');
}

namespace {

// "%" is spelt out too, so a text that already holds "%2B" comes back as it was written.
struct Spelling
{
    QChar plain;
    QStringView spelt;
};
// Example: "%2B" escapes to "%252B"; spelling back reads "%25" as "%" and leaves "2B", so the text
// returns unchanged.
constexpr Spelling spellings[] = {{u'%', u"%25"}, {u'+', u"%2B"}, {u'$', u"%24"}};

} // namespace

QString escapeText(const QString& text)
{
    QString escaped;
    escaped.reserve(text.size());
    for (const QChar c : text) {
        const auto* found = std::find_if(std::begin(spellings), std::end(spellings),
                                         [c](const Spelling& s) { return s.plain == c; });
        if (found == std::end(spellings))
            escaped += c;
        else
            escaped += found->spelt;
    }
    return escaped;
}

QString unescapeText(const QString& text)
{
    QString plain;
    plain.reserve(text.size());
    for (qsizetype at = 0; at < text.size(); ++at) {
        // Near the end the view is shorter than three characters and matches no spelling, so a
        // trailing "%" passes through as written.
        const QStringView here = QStringView(text).mid(at, 3);
        const auto* found = std::find_if(std::begin(spellings), std::end(spellings),
                                         [here](const Spelling& s) { return s.spelt == here; });
        if (found == std::end(spellings)) {
            plain += text[at];
        } else {
            plain += found->plain;
            // With the loop's increment, this steps past all three characters of the spelling.
            at += 2;
        }
    }
    return plain;
}

bool readNumber(QStringView field, int* value)
{
    bool ok = false;
    const int number = field.trimmed().toInt(&ok);
    // On any failure *value is left as it was.
    if (!ok || number < -32768 || number > 32767)
        return false;
    *value = number;
    return true;
}

QString readText(const QString& payload)
{
    QString text = unescapeText(payload);
    for (QChar& c : text) {
        if (c.category() == QChar::Other_Control)
            c = u' ';
    }
    return text;
}

} // namespace Frame
