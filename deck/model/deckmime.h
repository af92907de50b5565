#pragma once

#include "carddata/deckfile.h"

#include <QList>
#include <QString>

class QMimeData;

// What a drag between the deck builder's lists carries. Browser lines carry card ids; deck
// lines carry their entries and the window they come from, so a deck window can tell its own
// lines from another's, even another running deck builder's.
namespace DeckMime {

inline constexpr char browserLinesType[] = "application/x-ironvale-card-ids";
inline constexpr char deckLinesType[] = "application/x-ironvale-deck-entries";

struct DeckLines
{
    QString windowTag;
    qint64 processId = 0;
    QList<DeckEntry> entries;

    // Whether the lines come from the window with this tag in this process.
    bool cameFrom(const QString& tag) const;
};

QMimeData* browserLines(const QList<qint16>& ids);
QMimeData* deckLines(const QString& windowTag, const QList<DeckEntry>& entries);

// False when the data holds no such lines or they cannot be read whole.
bool readBrowserLines(const QMimeData* data, QList<qint16>* ids);
bool readDeckLines(const QMimeData* data, DeckLines* lines);

} // namespace DeckMime
