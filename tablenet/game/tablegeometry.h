#pragma once

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>

#include <optional>

class TableCards;
struct BoardLayout;
struct TableSlot;

// Where things lie on the table and what the pointer meets there, all in twips. The table surface
// asks this what lies under the pointer; the table's operations ask it where a card goes.
namespace TableGeometry {

// A card's face takes every pointer action on the card; the thin rim it leaves at the right and
// bottom edges of the picture takes only a press.
enum class CardArea { Face, Rim };

struct CardHit
{
    int slot = 0;
    CardArea area = CardArea::Face;
};

// The card's picture and, inside it from the same corner, its face.
QRect cardRect(const TableSlot& slot);
QRect faceRect(const TableSlot& slot);

// The topmost card on the table whose picture holds `point`.
std::optional<CardHit> cardAt(const TableCards& table, const QPoint& point);

// The stockpile picture or name label under `point`: true for the lower (host's) stockpile,
// false for the upper (joiner's).
std::optional<bool> stockpileAt(const BoardLayout& layout, const QPoint& point);

// The rubber band opened at `press` with the pointer now at `pointer`, in whichever direction
// the pointer went.
QRect band(const QPoint& press, const QPoint& pointer);

// The cards of `owner` on the table with at least one corner inside `band`, edges included, in
// ascending slot order. A card's right and bottom corners lie at its left and top edge plus its
// width and height.
QList<int> cardsInBand(const TableCards& table, const QRect& band, int owner);

// Where a card moved to `topLeft` comes to rest on a table of `tableSize`: never above or left
// of the table, and kept 75 twips inside its right and bottom edges when it would stick out.
QPoint clamped(const QPoint& topLeft, const QSize& tableSize);

// The top left corner of a card placed from a pile so that it is centred on `drop`; a half twip
// goes to the even neighbour.
QPoint dropCentre(const QPoint& drop);

// The top left corner of spot `n` (from 0) of the row beside the stockpile picture `stockpile`
// that the cards beginning in play are dealt into: a picture's width and 20 twips apart.
QPoint openingRowSpot(const QRect& stockpile, int n);

// The top left corner of a card revealed from the stockpile whose picture is `stockpile`: in the
// row beside the picture that the cards beginning in play are dealt into, at the first spot of it
// no card on the table covers (the first spot when the row is full up to the table's right
// edge). Never on the picture, so a press there still opens the Stockpile menu.
QPoint besideStockpile(const TableCards& table, const QRect& stockpile, int tableWidth);

} // namespace TableGeometry
