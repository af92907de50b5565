/*
 * Answers where cards lie and what a point or area meets, in twips, from slot coordinates and the
 * fixed card size. Point and area lookups go through TableCards::visitNear, so they see cards
 * front first and stop at the first match, while the band selection walks every slot. The
 * placement helpers shift a proposed top left corner so that it stays on the table, centres on a
 * drop, or lands on a free spot of the row beside a stockpile.
 */
#include "tablenet/game/tablegeometry.h"

#include "tablenet/game/boardlayout.h"
#include "tablenet/game/tablecards.h"

#include <algorithm>
#include <cstdlib>

namespace TableGeometry {

namespace {

// How far inside the table's right and bottom edges a card that would stick out comes to rest.
constexpr int edgeMargin = 75;

bool within(int value, int from, int length)
{
    // Both ends count: with from 100 and length 500, both 100 and 600 are within.
    return from <= value && value <= from + length;
}

// Half of `twice`, a half twip going to the even neighbour.
int halfToEven(int twice)
{
    if (twice % 2 == 0)
        return twice / 2;
    // below is the floor of half; an odd one moves up. Examples: 5 gives 2, 7 gives 4 and -5 gives
    // -2.
    const int below = twice >= 0 ? twice / 2 : -((-twice + 1) / 2);
    return below % 2 == 0 ? below : below + 1;
}

} // namespace

QRect cardRect(const TableSlot& slot)
{
    return {slot.x, slot.y, TableSlot::width, TableSlot::height};
}

QRect faceRect(const TableSlot& slot)
{
    return {slot.x, slot.y, TableSlot::faceWidth, TableSlot::faceHeight};
}

std::optional<CardHit> cardAt(const TableCards& table, const QPoint& point)
{
    std::optional<CardHit> hit;
    table.visitNear({QRect(point, QSize(1, 1))}, [&](int number) {
        const TableSlot& slot = *table.slot(number);
        // The grid also offers cards whose selection frame alone reaches the point; those are
        // passed over and the walk goes on.
        if (!cardRect(slot).contains(point))
            return true;
        hit = CardHit{number, faceRect(slot).contains(point) ? CardArea::Face : CardArea::Rim};
        return false;
    });
    return hit;
}

std::optional<bool> stockpileAt(const BoardLayout& layout, const QPoint& point)
{
    // The lower stockpile is checked first, so where its areas overlap the upper's the point
    // counts as the host's.
    if (layout.lowerStockpile.contains(point) || layout.lowerStockpileName.contains(point))
        return true;
    if (layout.upperStockpile.contains(point) || layout.upperStockpileName.contains(point))
        return false;
    return std::nullopt;
}

QRect band(const QPoint& press, const QPoint& pointer)
{
    return {QPoint(std::min(press.x(), pointer.x()), std::min(press.y(), pointer.y())),
            QSize(std::abs(pointer.x() - press.x()), std::abs(pointer.y() - press.y()))};
}

QList<int> cardsInBand(const TableCards& table, const QRect& band, int owner)
{
    QList<int> inside;
    for (int number = 1; number <= table.cardcount(); ++number) {
        const TableSlot& slot = *table.slot(number);
        if (!slot.onTable || slot.card.owner != owner)
            continue;
        const bool left = within(slot.x, band.left(), band.width());
        const bool right = within(slot.x + TableSlot::width, band.left(), band.width());
        const bool top = within(slot.y, band.top(), band.height());
        const bool bottom = within(slot.y + TableSlot::height, band.top(), band.height());
        // Some corner's x inside the band together with some corner's y inside it means one of the
        // four corners lies in it.
        if ((left || right) && (top || bottom))
            inside.append(number);
    }
    return inside;
}

QPoint clamped(const QPoint& topLeft, const QSize& tableSize)
{
    int left = std::max(topLeft.x(), 1);
    int top = std::max(topLeft.y(), 1);
    if (top + TableSlot::height > tableSize.height())
        top = tableSize.height() - TableSlot::height - edgeMargin;
    if (left + TableSlot::width > tableSize.width())
        left = tableSize.width() - TableSlot::width - edgeMargin;
    return {left, top};
}

QPoint dropCentre(const QPoint& drop)
{
    // Twice the corner is twice the drop minus the card size, so rounding happens once: a drop at
    // y 1000 gives 1175, halved to 588.
    return {halfToEven(2 * drop.x() - TableSlot::width),
            halfToEven(2 * drop.y() - TableSlot::height)};
}

QPoint openingRowSpot(const QRect& stockpile, int n)
{
    // Example: a stockpile at left 200 and 750 wide puts spot 0 at 970 and spot 1 at 1740.
    return {stockpile.left() + (n + 1) * (stockpile.width() + 20), stockpile.top()};
}

QPoint besideStockpile(const TableCards& table, const QRect& stockpile, int tableWidth)
{
    for (int n = 0; openingRowSpot(stockpile, n).x() + TableSlot::width <= tableWidth; ++n) {
        const QPoint spot = openingRowSpot(stockpile, n);
        const QRect place(spot, QSize(TableSlot::width, TableSlot::height));
        bool covered = false;
        table.visitNear({place}, [&](int number) {
            // Only the picture counts as covering, not the frame; the walk stops at the first
            // covering card, so covered ends true exactly when one was found.
            covered = cardRect(*table.slot(number)).intersects(place);
            return !covered;
        });
        if (!covered)
            return spot;
    }
    return openingRowSpot(stockpile, 0);
}

} // namespace TableGeometry
