/*
 * Judges a whole deck in its current state. DeckStanding::of sums the copies that count toward the
 * size rule and reports size problems first. Only a deck within its size range is passed to
 * brokenRule. brokenRule walks the entries once and keeps running totals, so the problem it
 * reports is the first rule broken in entry order.
 */
#include "deck/model/deckstanding.h"

#include "carddata/card.h"
#include "deck/model/deckrules.h"
#include "deck/model/houses.h"

#include <QHash>

namespace {

// The first rule the cards break, in the order the rules judge an added copy.
QString brokenRule(const DeckHeader& header, const QList<DeckEntry>& entries,
                   const CardLookup& lookup)
{
    int units = 0;
    int alliances = 0;
    int boxes = 0;
    QHash<QString, qint16> printings;
    for (const DeckEntry& entry : entries) {
        const Card* card = lookup(entry.id);
        // Unknown cards and entries with no copies are skipped by every rule.
        if (!card || entry.count <= 0)
            continue;
        // Units are counted one per entry; Alliance and Box cards are counted by copies.
        units += isNonVudeUnit(*card) ? 1 : 0;
        // One Alliance card and one Box card: a second copy is a second card.
        alliances += card->subType == QLatin1String("Alliance") ? entry.count : 0;
        boxes += card->mainType == QLatin1String("Box") ? entry.count : 0;
        if (units > unitLimit)
            return QStringLiteral("More than 10 non-Vude Units.");
        if (alliances > 1)
            return QStringLiteral("Only one Alliance card is allowed per deck.");
        if (boxes > 1)
            return QStringLiteral("Only one Box card is allowed per deck.");
        // Remembers each database name with the id that first used it; the same name under another
        // id means two printings.
        const auto other = printings.constFind(card->name);
        if (other != printings.cend() && *other != entry.id)
            return QStringLiteral("%1 is in the deck from two sets.").arg(card->name);
        printings.insert(card->name, entry.id);
        // Fails only when the count goes past maxCopies; reaching it exactly is legal.
        if (!isResourceCard(entry.id) && header.maxCopies > 0 && entry.count > header.maxCopies)
            return QStringLiteral("More than %1 copies of %2.")
                .arg(QString::number(header.maxCopies), card->name);
        if (header.oneUnique == 1 && card->has(CardFlag::Unique) && entry.count > 1)
            return QStringLiteral("%1 is unique: one copy only.").arg(card->name);
        // An invalid house is reported as a bad setting instead of naming the card.
        if (header.universalRules == 1 && !checkAff(*card, header.clanHouse))
            return Houses::isValid(header.clanHouse)
                       ? QStringLiteral("%1 is not allowed in your %2 deck.")
                             .arg(card->name, Houses::name(header.clanHouse))
                       : QStringLiteral("The deck's Clan/House setting is not valid.");
        if (card->has(CardFlag::Banned))
            return QStringLiteral("%1 is banned from tournament play.").arg(card->name);
    }
    return {};
}

} // namespace

QString DeckStanding::summary() const
{
    // For example, 43 counted against 60 gives "43 / 60 – Legal", with an en dash.
    return QStringLiteral("%1 / %2 \u2013 %3")
        .arg(QString::number(counted), QString::number(limit),
             legal() ? QStringLiteral("Legal") : problem);
}

DeckStanding DeckStanding::of(const DeckHeader& header, const QList<DeckEntry>& entries,
                              const CardLookup& lookup)
{
    DeckStanding standing;
    standing.limit = header.maxSize;
    for (const DeckEntry& entry : entries) {
        const Card* card = lookup(entry.id);
        if (card && countsTowardDeckSize(*card))
            standing.counted += entry.count;
    }
    // Over the limit is checked before the minimum; with limit 60 and 63 counted the text is "Over
    // the Deck Size Limit by 3."
    if (standing.counted > standing.limit)
        standing.problem = QStringLiteral("Over the Deck Size Limit by %1.")
                               .arg(standing.counted - standing.limit);
    else if (standing.counted < minimumSize)
        standing.problem = QStringLiteral("Minimum Deck Size is %1.").arg(minimumSize);
    else
        standing.problem = brokenRule(header, entries, lookup);
    return standing;
}
