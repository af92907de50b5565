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
    QList<const Card*> cards;
    cards.reserve(entries.size());
    for (const DeckEntry& entry : entries)
        cards.append(lookup(entry.id));
    QCollator collator;
    collator.setCaseSensitivity(Qt::CaseInsensitive);
    const auto nameLess = [&](int a, int b) {
        return collator.compare(entries[a].name.trimmed(), entries[b].name.trimmed()) < 0;
    };
    std::stable_sort(rows.begin(), rows.end(), [&](int a, int b) {
        if (!cards[a] || !cards[b])
            return cards[a] && !cards[b];
        switch (order) {
        case DeckOrder::ByType:
            if (cards[a]->mainType != cards[b]->mainType)
                return collator.compare(cards[a]->mainType, cards[b]->mainType) < 0;
            break;
        case DeckOrder::ByCost:
            if (cards[a]->cost != cards[b]->cost)
                return cards[a]->cost < cards[b]->cost;
            break;
        case DeckOrder::AsInFile:
        case DeckOrder::ByName:
            break;
        }
        return nameLess(a, b);
    });
    return rows;
}
