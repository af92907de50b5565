/*
 * Collects the ids the lookup cannot resolve, keeping first-seen deck order without duplicates.
 */
#include "carddata/cardlookup.h"

QList<qint16> unknownCardIds(const QList<DeckEntry>& entries, const CardLookup& lookup)
{
    QList<qint16> unknown;
    for (const DeckEntry& entry : entries) {
        if (!lookup(entry.id) && !unknown.contains(entry.id))
            unknown.append(entry.id);
    }
    return unknown;
}
