#pragma once

#include "carddata/carddatabase.h"
#include "fuzz/fuzzsupport.h"

#include <QString>

// Shared by the card database targets: the file opened as a program opens it, and every path a
// program reads its cards by walked. A refused file is closed and says why.
namespace CardReading {

inline void readAll(const QString& path, CardDatabase::Reading reading)
{
    CardDatabase cards;
    QString error;
    if (!cards.open(path, &error, reading)) {
        if (error.isEmpty() || cards.isOpen())
            FuzzSupport::fail("a refused card database is closed and says why");
        return;
    }
    for (qint16 id = 0; id < 8; ++id)
        cards.card(id);
    for (const Card& card : cards.cards())
        cards.card(card.id);
    cards.queryLines(QStringLiteral("select * from ironvale2 order by [maintype],[card name]"));
    cards.namesAndTexts();
}

} // namespace CardReading
