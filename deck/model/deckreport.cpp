/*
 * Builds the text report of a deck. Each entry's card is looked up once. The cards are then
 * written out in three fixed sections, chosen by exact main type, followed by a closing list of
 * entries the lookup does not know. The lines can be joined with CRLF endings, and fileBytes
 * encodes that joined text through AnsiText.
 */
#include "deck/model/deckreport.h"

#include "carddata/ansitext.h"
#include "carddata/card.h"

namespace {

const QString lineEnd = QStringLiteral("\r\n");

QString cardLine(const DeckEntry& entry, const Card& card)
{
    // For example, an entry of 3 copies becomes "  3 x Name (expansion, rarity)".
    return QStringLiteral("  %1 x %2 (%3, %4)")
        .arg(QString::number(entry.count), entry.name.trimmed(), card.expansion, card.rarity);
}

void appendSection(QStringList& lines, const QString& heading, const QString& mainType,
                   const QList<DeckEntry>& entries, const QList<const Card*>& cards)
{
    lines.append(heading);
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Each section keeps the deck's entry order and takes only known cards whose main type
        // matches exactly.
        if (cards[i] && cards[i]->mainType == mainType)
            lines.append(cardLine(entries[i], *cards[i]));
    }
}

} // namespace

QStringList DeckReport::lines(const QList<DeckEntry>& entries, const CardLookup& lookup)
{
    QList<const Card*> cards;
    cards.reserve(entries.size());
    for (const DeckEntry& entry : entries)
        cards.append(lookup(entry.id));

    QStringList lines{QStringLiteral("Created by Valdrake: Ironvale Deck Builder"), QString()};
    appendSection(lines, QStringLiteral("'Mechs"), QStringLiteral("'Vude"), entries, cards);
    // Sections are separated by a line holding a single space, not an empty line.
    lines.append(QStringLiteral(" "));
    appendSection(lines, QStringLiteral("Command Cards"), QStringLiteral("Command"), entries,
                  cards);
    lines.append(QStringLiteral(" "));
    appendSection(lines, QStringLiteral("Mission Cards"), QStringLiteral("Mission"), entries,
                  cards);

    bool headed = false;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (cards[i])
            continue;
        // The heading is written only once, just before the first unknown entry, and only if one
        // exists.
        if (!headed) {
            lines.append(QStringLiteral(" "));
            lines.append(QStringLiteral("Cards Not in the Card Database"));
            headed = true;
        }
        lines.append(QStringLiteral("  %1 x %2 (card id %3)")
                         .arg(QString::number(entries[i].count), entries[i].name.trimmed(),
                              QString::number(entries[i].id)));
    }
    return lines;
}

QString DeckReport::text(const QStringList& lines)
{
    QString result;
    for (const QString& line : lines)
        result += line + lineEnd;
    return result;
}

QByteArray DeckReport::fileBytes(const QStringList& lines)
{
    return AnsiText::encode(text(lines));
}
