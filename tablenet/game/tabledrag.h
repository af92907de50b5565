#pragma once

#include <QByteArray>
#include <QPoint>

#include <optional>

class QMimeData;

// What a drag inside one table window carries: the control it came from and, for a table card,
// the card and where the pointer holds it. Each window signs its drags with a key of its own,
// so a drag from another program, or from the other player's window on the same desktop, is
// never taken for one of this window's.
struct TableDrag
{
    enum class Source { Hand, Scrapheap, Card };

    Source source = Source::Hand;
    int slot = 0; // a table card's slot
    QPoint grab;  // the pointer's place inside that card when the drag began, twips

    static QByteArray newKey();
    QMimeData* toMimeData(const QByteArray& key) const;
    // The drag `data` carries, when it is one of the window with this key.
    static std::optional<TableDrag> read(const QMimeData* data, const QByteArray& key);
};
