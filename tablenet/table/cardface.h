#pragma once

#include <QColor>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QFontMetrics;
struct TableSlot;

// What a card on the table shows over its picture, in twips from the card's top left corner:
// its name, its counters and markers, and the selection frame. The table surface paints exactly
// this, so what a card shows can be read without a screen.
namespace CardFace {

// A counter or marker: its text in `ink` on a small backing of `backing`, which keeps it
// readable whatever the card's picture.
struct Mark
{
    QString text;
    QRect box;
    QColor ink;
    QColor backing;
};

inline constexpr QRect nameBox{0, 0, 690, 315};
inline constexpr QRect selectionFrame{0, -15, 690, 780};

// The counters that are not 0 (construction, damage, general; hidden general counters read
// "?"), then the markers shown: [T] tapped, [G] guarding, [D] depleted.
QList<Mark> marks(const TableSlot& slot);

// The name broken into at most `maxLines` lines of at most `width` pixels each. A word too wide
// for a line, and the last line when words are left over, end in an ellipsis, so the name's
// start stays readable and a cut is visible.
QStringList nameLines(const QString& name, const QFontMetrics& metrics, int width, int maxLines);

} // namespace CardFace
