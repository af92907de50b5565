#pragma once

#include "tablenet/game/tableslot.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QRect>
#include <QString>
#include <QStringList>

class QFontMetrics;

// What a card on the table shows over its picture, in twips from the card's top left corner:
// its name, its counters and markers, and the selection frame. The table surface paints exactly
// this, so what a card shows can be read without a screen.
namespace TableCardFace {

// A counter or marker: its text in `ink` on a small backing of `backing`, which keeps it
// readable whatever the card's picture.
struct Mark
{
    QString text;
    QRect box;
    QColor ink;
    QColor backing;
};

// The name's serif and the marks' bold sans, both 6 point.
QFont nameFont();
QFont markFont();

inline constexpr QRect nameBox{0, 0, TableSlot::faceWidth, 315};
inline constexpr QRect selectionFrame{0, -15, TableSlot::faceWidth, TableSlot::faceHeight};

// The counters that are not 0 (construction, damage, general; hidden general counters read
// "?"), then the markers shown: [T] tapped, [G] guarding, [D] depleted.
QList<Mark> marks(const TableSlot& slot);

// Where the name's lines go, in pixels from the card's top left corner, and the lines of `name`
// as the card shows them there in the name font.
QRect nameArea();
QStringList shownName(const QString& name);

// The name broken into at most `maxLines` lines of at most `width` pixels each. A word too wide
// for a line, and the last line when words are left over, end in an ellipsis, so the name's
// start stays readable and a cut is visible.
QStringList nameLines(const QString& name, const QFontMetrics& metrics, int width, int maxLines);

} // namespace TableCardFace
