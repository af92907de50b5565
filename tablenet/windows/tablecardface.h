#pragma once

#include "tablenet/game/tableslot.h"

#include <QColor>
#include <QFont>
#include <QList>
#include <QPixmap>
#include <QRect>
#include <QString>
#include <QStringList>

struct Card;
class QPainter;

// What a card on the table shows, in twips from the card's top left corner or in the card's own
// pixels at the design size: its owner's border, its name, main type and cost, the look of its
// state, its counters and markers, and the selection frame. The table surface paints exactly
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

// The marks' bold sans, 6 pixels high at the design size.
QFont markFont();

inline constexpr QRect selectionFrame{0, -15, TableSlot::faceWidth, TableSlot::faceHeight};

// The counters that are not 0 (construction, damage, general; hidden general counters read
// "?"), then the markers shown: [T] tapped, [G] guarding, [D] depleted.
QList<Mark> marks(const TableSlot& slot);

// One text of the face as it is drawn: its lines in the font that lets them fit their box, which
// is given in the card's pixels at the design size.
struct Text
{
    QRect box;
    QFont font;
    QStringList lines;
    QColor ink;
    Qt::Alignment alignment;
};

// What the face says and where. A face-down card says "(Hidden)" and nothing else, on both
// screens: neither its type nor its cost gives it away. `card` is the card table's row for the
// slot's card, or null when this table lacks it.
struct Texts
{
    Text name;
    Text type; // empty when unknown or face down
    Text cost; // empty when the card has none to show
};
Texts texts(const TableSlot& slot, const Card* card);

// Each player's colour, which borders the cards he controls and his stockpile: the same player
// the same colour on both screens.
QColor ownerColour(int owner);
// The card's colour: by main type, black face down; darker and greyer while depleted.
QColor pictureColour(CardPicture picture, bool depleted);

// Every pair of text colour and the colour behind it that a face may show, to check that each
// stays readable.
struct InkOnBacking
{
    QString what;
    QColor ink;
    QColor backing;
};
QList<InkOnBacking> inkOnBackings();

// Paints the face of an untapped card, marks left out, over `size` pixels of the painter's
// device, `ratio` of them to a design pixel.
void paintFace(QPainter& painter, const QSize& size, const TableSlot& slot, const Card* card,
               qreal ratio);

// The picture of the card as it lies in its place, `ratio` screen pixels to a design pixel: the
// owner's border, the face with its texts, turned a quarter and fitted into the place while the
// card is tapped, and the counters and markers upright over it. Opaque, and costly: the table
// keeps what it draws and only copies it.
QPixmap picture(const TableSlot& slot, const Card* card, qreal ratio);

} // namespace TableCardFace
