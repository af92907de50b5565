#include "deck/model/decktext.h"

#include <QRegularExpression>

QString DeckText::write(const QList<DeckEntry>& entries)
{
    QString text;
    for (const DeckEntry& entry : entries)
        text += QString::number(entry.count) + u' ' + entry.name.trimmed() + u'\n';
    return text;
}

QList<DeckText::Line> DeckText::read(const QString& text)
{
    // A count, then "x", "-" or nothing, then the name.
    static const QRegularExpression counted(
        QStringLiteral("^([0-9]+)\\s*(?:[xX]\\s+|-\\s*|\\s+)(.+)$"));
    QList<Line> lines;
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        const QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') ||
            trimmed.startsWith(QLatin1String("//")))
            continue;
        Line line;
        line.text = trimmed;
        const QRegularExpressionMatch match = counted.match(trimmed);
        if (match.hasMatch()) {
            bool ok = false;
            const int count = match.captured(1).toInt(&ok);
            line.count = ok && count > 0 ? count : 0;
            line.name = match.captured(2).trimmed();
        } else {
            line.count = 1;
            line.name = trimmed;
        }
        lines.append(line);
    }
    return lines;
}

DeckText::Matched DeckText::match(const QList<Line>& lines, const CardByName& cardNamed)
{
    Matched matched;
    for (const Line& line : lines) {
        const Card* card = line.count > 0 ? cardNamed(line.name) : nullptr;
        if (card)
            matched.cards.append({card->id, card->name, line.count});
        else
            matched.unmatched.append(line.text);
    }
    return matched;
}
