/*
 * Turns a deck's entries into count-and-name lines and back, then pairs the lines read with cards.
 * read splits the text into lines, drops those that are no card line, tracks whether the sideboard
 * heading has been passed, and splits each remaining line into count, name and optional expansion.
 * match then looks each non-sideboard line up in CardNames. A count of 0 from read is what makes
 * match list a line as unmatched, so the two are called in that order.
 */
#include "deck/model/decktext.h"

#include <QRegularExpression>

QString DeckText::write(const QList<DeckEntry>& entries)
{
    QString text;
    for (const DeckEntry& entry : entries)
        text += QString::number(entry.count) + u' ' + entry.name.trimmed() + u'\n';
    return text;
}

namespace {

// What the deck report writes above its card lines.
bool isReportHeading(const QString& line)
{
    static const QStringList headings{QStringLiteral("Created by Valdrake: Ironvale Deck Builder"),
                                      QStringLiteral("'Mechs"), QStringLiteral("Command Cards"),
                                      QStringLiteral("Mission Cards"),
                                      QStringLiteral("Cards Not in the Card Database")};
    // The whole trimmed line must equal a heading, ignoring case; a card line that merely contains
    // a heading's words is kept.
    return headings.contains(line, Qt::CaseInsensitive);
}

// "3 Name", "3x Name", "3 x Name", "3 - Name" and "Name x3": the count, or -1 for a name alone.
int splitCount(const QString& text, QString* name)
{
    static const QRegularExpression countFirst(
        QStringLiteral("^([0-9]+)\\s*(?:[xX]\\s+|-\\s*|\\s+)(.+)$"));
    static const QRegularExpression countLast(QStringLiteral("^(.+?)\\s+[xX]\\s*([0-9]+)$"));
    // The count-first form is tried before the count-last one, and the capture indexes swap with
    // it: "3 x Wolf x2" reads as 3 copies of "Wolf x2".
    QRegularExpressionMatch match = countFirst.match(text);
    int countAt = 1;
    int nameAt = 2;
    if (!match.hasMatch()) {
        match = countLast.match(text);
        std::swap(countAt, nameAt);
    }
    if (!match.hasMatch()) {
        *name = text;
        return -1;
    }
    *name = match.captured(nameAt).trimmed();
    bool ok = false;
    const int count = match.captured(countAt).toInt(&ok);
    // 0 stands for a count that is no whole number from 1 up: "0 Wolf" gives 0, and so does a
    // count too long for an int, since toInt then fails.
    return ok && count > 0 ? count : 0;
}

} // namespace

QList<DeckText::Line> DeckText::read(const QString& text)
{
    static const QRegularExpression sideboardHeading(
        QStringLiteral("^(?:sideboard|sb)\\s*(:)?\\s*(.*)$"),
        QRegularExpression::CaseInsensitiveOption);
    // "Name (Expansion)" or, as the report writes it, "Name (Expansion, Rarity)".
    static const QRegularExpression printing(
        QStringLiteral("^(.*\\S)\\s*\\(([^(),]*)(?:,[^()]*)?\\)$"));
    QList<Line> lines;
    bool inSideboard = false;
    for (const QString& raw : text.split(QRegularExpression(QStringLiteral("\r\n|\r|\n")))) {
        QString trimmed = raw.trimmed();
        if (trimmed.isEmpty() || trimmed.startsWith(u'#') ||
            trimmed.startsWith(QLatin1String("//")) || isReportHeading(trimmed))
            continue;
        Line line;
        line.text = trimmed;
        const QRegularExpressionMatch heading = sideboardHeading.match(trimmed);
        // Only a bare "Sideboard" or "SB", or either followed by a colon, counts as the heading,
        // so a card named like "Sbarro" is not taken for one. Once the heading is seen, every
        // later line is a sideboard line.
        if (heading.hasMatch() &&
            (!heading.captured(1).isEmpty() || heading.captured(2).isEmpty())) {
            inSideboard = true;
            // "SB: 2 Name" is a sideboard line of its own.
            trimmed = heading.captured(2).trimmed();
            if (trimmed.isEmpty())
                continue;
        }
        line.sideboard = inSideboard;
        const int count = splitCount(trimmed, &line.name);
        // A name alone means one copy; a count of 0 passes through for match to report the line.
        line.count = count < 0 ? 1 : count;
        // Example: "2 Wolf (Core, Rare)" gives name "Wolf" and expansion "Core".
        const QRegularExpressionMatch printed = printing.match(line.name);
        if (printed.hasMatch()) {
            line.name = printed.captured(1);
            line.expansion = printed.captured(2).trimmed();
        }
        lines.append(line);
    }
    return lines;
}

DeckText::Matched DeckText::match(const QList<Line>& lines, const CardNames& names)
{
    Matched matched;
    for (const Line& line : lines) {
        if (line.sideboard) {
            matched.sideboard.append(line.text);
            continue;
        }
        const Card* card = nullptr;
        if (line.count > 0 && !line.expansion.isEmpty()) {
            // A name that itself ends in brackets is still found whole.
            card = names.find(line.name + QStringLiteral(" (") + line.expansion + u')');
            if (!card)
                card = names.find(line.name, line.expansion);
        } else if (line.count > 0) {
            card = names.find(line.name);
        }
        if (card)
            matched.cards.append({card->id, card->name, line.count});
        else
            matched.unmatched.append(line.text);
    }
    return matched;
}
