/*
 * Computes the order and grouping a deck window shows without touching the deck itself.
 * deckViewOrder looks up each entry's card once, then stable-sorts row indices by type, cost or
 * name, with name as the tie-break. deckViewLines takes that order and, for the type and cost
 * orders, inserts a heading line before each run of entries with the same group. Each heading's
 * text is filled in once its group's copies are summed.
 */
#include "deck/model/deckorder.h"

#include "carddata/card.h"

#include <QCollator>

#include <algorithm>
#include <numeric>

QList<int> deckViewOrder(const QList<DeckEntry>& entries, DeckOrder order, const CardLookup& lookup)
{
    QList<int> rows(entries.size());
    std::iota(rows.begin(), rows.end(), 0);
    if (order == DeckOrder::AsInFile)
        return rows;
    // Cards and trimmed names are gathered once per row, so the comparator indexes them by row
    // instead of looking cards up repeatedly.
    QList<const Card*> cards;
    QStringList names;
    cards.reserve(entries.size());
    names.reserve(entries.size());
    for (const DeckEntry& entry : entries) {
        cards.append(lookup(entry.id));
        names.append(entry.name.trimmed());
    }
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto nameLess = [&](int a, int b) { return collator.compare(names[a], names[b]) < 0; };
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        // A known card sorts before an unknown one; two unknown cards compare equal, so
        // stable_sort keeps their file order.
        if (!cards[a] || !cards[b])
            return cards[a] && !cards[b];
        switch (order) {
        case DeckOrder::ByType:
            // Types are tested for exact equality but ordered by the case-insensitive collator;
            // when the collator calls them equal, neither sorts first.
            if (cards[a]->mainType != cards[b]->mainType)
                return collator.compare(cards[a]->mainType, cards[b]->mainType) < 0;
            break;
        case DeckOrder::ByCost:
            // Lower cost first; equal costs fall through to the name comparison.
            if (cards[a]->cost != cards[b]->cost)
                return cards[a]->cost < cards[b]->cost;
            break;
        case DeckOrder::AsInFile:
        case DeckOrder::ByName:
            break;
        }
        // Names equal under the collator keep file order, since the sort is stable.
        return nameLess(a, b);
    });
    return rows;
}

namespace {

// The heading a grouped entry comes under.
QString groupOf(const Card* card, DeckOrder order)
{
    // Called only for ByType and ByCost; any other order gets the cost heading.
    if (!card)
        return QStringLiteral("Unknown Cards");
    if (order == DeckOrder::ByType)
        return card->mainType.isEmpty() ? QStringLiteral("No Type") : card->mainType;
    return card->cost < 0 ? QStringLiteral("No Cost") : QStringLiteral("Cost %1").arg(card->cost);
}

} // namespace

QList<DeckViewLine> deckViewLines(const QList<DeckEntry>& entries, DeckOrder order,
                                  const CardLookup& lookup)
{
    const QList<int> rows = deckViewOrder(entries, order, lookup);
    QList<DeckViewLine> lines;
    lines.reserve(rows.size());
    // AsInFile and ByName produce one line per entry and no headings.
    if (order != DeckOrder::ByType && order != DeckOrder::ByCost) {
        for (int row : rows)
            lines.append({row, QString()});
        return lines;
    }
    // The view order keeps each group together: a new group begins where the heading changes.
    QString group;
    qsizetype headingLine = -1;
    int copies = 0;
    // Fills in the placeholder heading reserved when the group opened. For example, Command
    // entries of 3 and 2 copies give "Command (5)".
    const auto closeGroup = [&] {
        if (headingLine >= 0)
            lines[headingLine].heading = QStringLiteral("%1 (%2)").arg(group).arg(copies);
    };
    for (int row : rows) {
        const QString of = groupOf(lookup(entries[row].id), order);
        // A group opens on the first row and whenever the heading text differs from the previous
        // row's.
        if (headingLine < 0 || of != group) {
            closeGroup();
            group = of;
            copies = 0;
            headingLine = lines.size();
            lines.append({-1, QString()});
        }
        // The heading counts copies, not entries.
        copies += entries[row].count;
        lines.append({row, QString()});
    }
    closeGroup();
    return lines;
}
