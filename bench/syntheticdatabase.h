#pragma once

#include "carddata/carddatabase.h"
#include "tools/cardsource/carddatabasewriter.h"
#include "tools/cardsource/cardsource.h"

#include <QTemporaryDir>

// A made-up card database of `count` cards in `dir`, named after its size; the benchmark stops
// when it cannot be written.
inline QString writeSyntheticDatabase(const QTemporaryDir& dir, int count)
{
    const QString path = dir.filePath(QStringLiteral("cards%1.mdb").arg(count));
    QString error;
    if (!writeCardDatabase(path, CardSource::syntheticCards(count), &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// Opens that database; the benchmark stops when it cannot be opened.
inline void openSyntheticDatabase(CardDatabase& cards, const QTemporaryDir& dir, int count)
{
    QString error;
    if (!cards.open(writeSyntheticDatabase(dir, count), &error))
        qFatal("%s", qPrintable(error));
}
