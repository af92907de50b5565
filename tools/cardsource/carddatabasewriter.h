#pragma once

#include "carddata/card.h"

#include <QList>
#include <QString>
#include <QStringList>
#include <QVariantList>

// Writes an SQLite card database with the table "ironvale2", its "Id" index and the four lookup
// tables. The file is written under a temporary name and moved into place when complete.
bool writeCardDatabase(const QString& path, const QList<Card>& cards, QString* error);

// A card's values in the order of the card table's columns; only littletext may be Null.
QVariantList cardValues(const Card& card);

// The choice lists of the card filter: every distinct value, the sub types in the order in which
// the card set first uses them.
struct CardLookups
{
    QStringList artists;
    QStringList rarities;
    QStringList expansions;
    QStringList subTypes;
};
CardLookups cardLookups(const QList<Card>& cards);
