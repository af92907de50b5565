#include "tablenet/windows/tablesurface.h"

#include "carddata/carddatabase.h"
#include "cardui/twips.h"
#include "tablenet/game/tablecards.h"
#include "tablenet/windows/tablecardface.h"

#include <QDrag>
#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>
#include <cmath>
#include <vector>

namespace {

// Enough faces for every card of both decks in every look, without growing with what a peer
// places.
constexpr int cachedFaces = 512;

// The ring round the card the opponent moved last fades in steps of this many milliseconds.
constexpr int markStep = 100;

// Everything a card may paint on the table, its selection frame included, in twips.
QRect paintedRect(const TableSlot& slot)
{
    return QRect(slot.x, slot.y, TableSlot::width, TableSlot::height)
        .adjusted(-TableCards::reach, -TableCards::reach, TableCards::reach, TableCards::reach);
}

// Which parts of a rectangle being repainted the cards drawn so far hide, in a grid of at most
// 64 columns, each row one word: asking and marking cost a few bit operations per row.
class HiddenCells
{
public:
    explicit HiddenCells(const QRect& area)
        : m_area(area), m_cell(std::max(1, (area.width() + 63) / 64)),
          m_columns((area.width() + m_cell - 1) / m_cell),
          m_full(m_columns >= 64 ? ~quint64(0) : (quint64(1) << m_columns) - 1),
          m_rows((area.height() + m_cell - 1) / m_cell, 0)
    {
    }

    // Whether every cell `rect` touches within the area is hidden already.
    bool hides(const QRect& rect) const
    {
        const QRect inside = rect & m_area;
        if (inside.isEmpty())
            return true;
        const int left = (inside.left() - m_area.left()) / m_cell;
        const int right = (inside.right() - m_area.left()) / m_cell;
        const quint64 wanted = bits(left, right);
        for (int row = (inside.top() - m_area.top()) / m_cell;
             row <= (inside.bottom() - m_area.top()) / m_cell; ++row) {
            if ((m_rows[row] & wanted) != wanted)
                return false;
        }
        return true;
    }

    // Hides the cells lying wholly within `rect`.
    void add(const QRect& rect)
    {
        const int left = ceilDiv(rect.left() - m_area.left());
        const int right = (rect.right() + 1 - m_area.left()) / m_cell - 1;
        const int top = std::max(0, ceilDiv(rect.top() - m_area.top()));
        const int bottom =
            std::min(int(m_rows.size()) - 1, (rect.bottom() + 1 - m_area.top()) / m_cell - 1);
        if (rect.right() + 1 < m_area.left() || rect.bottom() + 1 < m_area.top())
            return;
        const quint64 covered = bits(std::max(0, left), std::min(m_columns - 1, right));
        for (int row = top; row <= bottom; ++row)
            m_rows[row] |= covered;
    }

    bool all() const
    {
        return std::all_of(m_rows.cbegin(), m_rows.cend(),
                           [this](quint64 row) { return row == m_full; });
    }

    // The parts of the area not hidden, cut to it: the runs of open cells of each band of rows
    // alike.
    QList<QRect> open() const
    {
        QList<QRect> runs;
        for (int top = 0, bottom = 0; top < int(m_rows.size()); top = bottom) {
            const quint64 row = m_rows[top];
            while (bottom < int(m_rows.size()) && m_rows[bottom] == row)
                ++bottom;
            for (int column = 0; column < m_columns;) {
                if (row >> column & 1) {
                    ++column;
                    continue;
                }
                const int first = column;
                while (column < m_columns && !(row >> column & 1))
                    ++column;
                runs.append(QRect(m_area.left() + first * m_cell, m_area.top() + top * m_cell,
                                  (column - first) * m_cell, (bottom - top) * m_cell) &
                            m_area);
            }
        }
        return runs;
    }

private:
    // The bits of columns `from` to `to`, both included; none when `to` lies before `from`.
    static quint64 bits(int from, int to)
    {
        if (to < from)
            return 0;
        const quint64 upTo = to >= 63 ? ~quint64(0) : (quint64(1) << (to + 1)) - 1;
        return upTo & ~((quint64(1) << from) - 1);
    }
    int ceilDiv(int offset) const
    {
        return offset <= 0 ? -(-offset / m_cell) : (offset + m_cell - 1) / m_cell;
    }

    QRect m_area;
    int m_cell;
    int m_columns;
    quint64 m_full;
    std::vector<quint64> m_rows;
};

using Parts = QVarLengthArray<QRect, 4>;

// `parts` less `cut`: a part it overlaps leaves what lies above, below and beside the overlap.
void cutOut(Parts& parts, const QRect& cut)
{
    for (qsizetype at = 0; at < parts.size();) {
        const QRect part = parts[at];
        const QRect overlap = part & cut;
        if (overlap.isEmpty()) {
            ++at;
            continue;
        }
        parts[at] = parts.back();
        parts.removeLast();
        if (part.top() < overlap.top())
            parts.append(QRect(part.left(), part.top(), part.width(), overlap.top() - part.top()));
        if (overlap.bottom() < part.bottom())
            parts.append(QRect(QPoint(part.left(), overlap.bottom() + 1), part.bottomRight()));
        if (part.left() < overlap.left())
            parts.append(QRect(QPoint(part.left(), overlap.top()),
                               QPoint(overlap.left() - 1, overlap.bottom())));
        if (overlap.right() < part.right())
            parts.append(QRect(QPoint(overlap.right() + 1, overlap.top()),
                               QPoint(part.right(), overlap.bottom())));
    }
}

// The cards' pictures drawn so far over a rectangle being repainted, top card first, each of them
// opaque: what of a picture below them still shows. Each is filed under the cell of a coarse
// grid that holds its top left corner, so that a card is cut only by those a picture's size
// around it.
class CoveringPictures
{
public:
    // The cells are best about as large as a picture.
    CoveringPictures(const QRect& area, const QSize& cell)
        : m_area(area), m_cell(cell.expandedTo(QSize(1, 1))),
          m_columns(std::max(1, (area.width() + m_cell.width() - 1) / m_cell.width())),
          m_rows(std::max(1, (area.height() + m_cell.height() - 1) / m_cell.height())),
          m_cells(size_t(m_columns) * m_rows)
    {
    }

    // The parts of `picture` within the area that no picture added so far covers.
    Parts uncovered(const QRect& picture) const
    {
        Parts parts;
        const QRect inside = picture & m_area;
        if (inside.isEmpty())
            return parts;
        parts.append(inside);
        const QPoint first =
            cellOf(inside.topLeft() - QPoint(m_largest.width() - 1, m_largest.height() - 1));
        const QPoint last = cellOf(inside.bottomRight());
        for (int row = first.y(); row <= last.y(); ++row) {
            for (int column = first.x(); column <= last.x(); ++column) {
                for (const QRect& above : m_cells[size_t(row) * m_columns + column])
                    cutOut(parts, above);
            }
        }
        return parts;
    }

    void add(const QRect& picture)
    {
        if (!picture.intersects(m_area))
            return;
        m_largest = m_largest.expandedTo(picture.size());
        const QPoint cell = cellOf(picture.topLeft());
        m_cells[size_t(cell.y()) * m_columns + cell.x()].push_back(picture);
    }

private:
    // The cell holding `point`; a point beyond the area's edges falls in the nearest cell.
    QPoint cellOf(const QPoint& point) const
    {
        const QPoint offset = point - m_area.topLeft();
        return QPoint(std::clamp(offset.x() / m_cell.width(), 0, m_columns - 1),
                      std::clamp(offset.y() / m_cell.height(), 0, m_rows - 1));
    }

    QRect m_area;
    QSize m_cell;
    int m_columns;
    int m_rows;
    std::vector<std::vector<QRect>> m_cells;
    QSize m_largest;
};

// The pixels of the screen a picture drawn at `at` surely covers: all of them at a whole pixel
// ratio; at a fractional one it may begin and end within a pixel, so not those at its edges.
QRect coveredBy(const QPixmap& picture, const QPoint& at)
{
    const qreal ratio = picture.devicePixelRatio();
    const QSizeF size = picture.deviceIndependentSize();
    const QRect whole(at, QSize(int(size.width()), int(size.height())));
    return ratio == std::floor(ratio) ? whole : whole.adjusted(1, 1, -1, -1);
}

// Copies `part` of a picture whose top left corner lies at `at`, both on screen.
void copyPart(QPainter& painter, const QPixmap& picture, const QPoint& at, const QRect& part)
{
    const qreal ratio = picture.devicePixelRatio();
    painter.drawPixmap(part.topLeft(), picture,
                       QRectF(QPointF(part.topLeft() - at) * ratio, QSizeF(part.size()) * ratio));
}

} // namespace

TableSurface::TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent)
    : QWidget(parent), m_table(table), m_layout(layout), m_faces(cachedFaces)
{
    setObjectName(QStringLiteral("tableSurface"));
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    // Resting the pointer on a card shows it in the detail panel.
    setMouseTracking(true);
    m_stockpileFont = font();
    m_stockpileFont.setPointSizeF(7);
    m_stockpileFont.setBold(true);

    m_markFading.setInterval(markStep);
    connect(&m_markFading, &QTimer::timeout, this, [this] {
        const TableSlot* marked = m_table.slot(m_markedSlot);
        if (--m_markStepsLeft <= 0) {
            m_markFading.stop();
            m_markedSlot = 0;
        }
        if (marked)
            updateTable(TableGeometry::cardRect(*marked));
    });
}

void TableSurface::setCards(const CardDatabase* cards)
{
    m_cards = cards;
    m_faces.clear();
    update();
}

void TableSurface::markMoved(int slot)
{
    const TableSlot* before = m_table.slot(m_markedSlot);
    const TableSlot* marked = m_table.slot(slot);
    if (!marked)
        return;
    if (before)
        updateTable(TableGeometry::cardRect(*before));
    m_markedSlot = slot;
    m_markStepsLeft = markMilliseconds / markStep;
    m_markFading.start();
    updateTable(TableGeometry::cardRect(*marked));
}

void TableSurface::setStockpileNames(const QString& lower, const QString& upper)
{
    m_lowerName = lower;
    m_upperName = upper;
    update(Twips::toPixels(m_layout.lowerStockpileName));
    update(Twips::toPixels(m_layout.upperStockpileName));
}

void TableSurface::setDropCheck(DropCheck check)
{
    m_dropCheck = std::move(check);
}

void TableSurface::setScale(qreal scale)
{
    m_scale = scale;
    update();
}

QPoint TableSurface::toScreen(const QPoint& twips) const
{
    return (QPointF(twips) * m_scale / Twips::perPixel).toPoint();
}

QPoint TableSurface::toTwips(const QPointF& screen) const
{
    return (screen * Twips::perPixel / m_scale).toPoint();
}

QRect TableSurface::onScreen(const QRect& twips) const
{
    const QRect design = Twips::toPixels(twips);
    return QRectF(design.x() * m_scale, design.y() * m_scale, design.width() * m_scale,
                  design.height() * m_scale)
        .toAlignedRect();
}

void TableSurface::updateTable(const QRect& twips)
{
    // Wide enough for the selection frame and the band's outline at any scale.
    const int margin = int(std::ceil(3 * m_scale));
    update(onScreen(twips).adjusted(-margin, -margin, margin, margin));
}

void TableSurface::updateMovedCard(int slot, const QRect& from)
{
    const TableSlot* moved = m_table.slot(slot);
    if (!moved)
        return;
    if (!moved->onTable) {
        // A card off the table is not drawn: its move changes nothing to see.
        return;
    }
    update(shownPart(slot, from) + shownPart(slot, TableGeometry::cardRect(*moved)));
}

QRegion TableSurface::shownPart(int slot, const QRect& place) const
{
    const QRect reach = place.adjusted(-TableCards::reach, -TableCards::reach, TableCards::reach,
                                       TableCards::reach);
    QRegion shown(onScreen(reach));
    m_table.visitNear({reach}, [&](int number) {
        if (number == slot || !m_table.isAbove(number, slot))
            return false;
        const QRect above = onScreen(TableGeometry::cardRect(*m_table.slot(number)));
        shown -= above.adjusted(1, 1, -1, -1);
        return !shown.isEmpty();
    });
    return shown;
}

QSize TableSurface::sizeHint() const
{
    return Twips::toPixels(m_layout.surface.size());
}

void TableSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRegion region = event->region();
    // Only what the change touched is drawn again: a peer moving one card repaints two cards'
    // worth of table, not the whole of it.
    QList<PaintPlan> plans;
    for (const QRect& dirty : region)
        plans.append(planPaint(dirty));
    for (const PaintPlan& plan : plans) {
        for (const QRect& felt : plan.felt)
            copyPart(painter, background(), QPoint(0, 0), felt);
    }
    painter.scale(m_scale, m_scale);
    // The joiner's stockpile lies high, the host's low, on both screens.
    if (region.intersects(onScreen(m_layout.upperStockpile.united(m_layout.upperStockpileName))))
        paintStockpile(painter, m_layout.upperStockpile, m_layout.upperStockpileName, m_upperName,
                       TableCardFace::ownerColour(1));
    if (region.intersects(onScreen(m_layout.lowerStockpile.united(m_layout.lowerStockpileName))))
        paintStockpile(painter, m_layout.lowerStockpile, m_layout.lowerStockpileName, m_lowerName,
                       TableCardFace::ownerColour(0));
    if (m_dropHighlight) {
        painter.setPen(QPen(QColor(255, 220, 60), 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(
            Twips::toPixels(*m_dropHighlight ? m_layout.lowerStockpile : m_layout.upperStockpile)
                .adjusted(-2, -2, 2, 2));
    }
    for (const PaintPlan& plan : plans)
        paintCards(painter, plan);
    if (m_banding) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Twips::toPixels(m_band));
    }
}

// Only what shows is drawn, and each pixel of it about once: going down from the top card among
// those near the changed rectangle, a card hidden there by the cards above it is left out, the
// search stops once the rectangle is hidden, a card shown is copied only where the cards above
// leave it uncovered, and the felt only where no card lies. A crowded table costs little more to
// repaint than a sparse one, and an enlarged table costs what its pixels do, drawn once.
TableSurface::PaintPlan TableSurface::planPaint(const QRect& dirty)
{
    PaintPlan plan{dirty, {}, {}};
    HiddenCells hidden(dirty);
    CoveringPictures covering(dirty,
                              onScreen(QRect(0, 0, TableSlot::width, TableSlot::height)).size());
    // At a fractional pixel ratio a picture begins and ends within pixels, and a part of it
    // would not land on the pixels the whole picture does: there each card is copied whole.
    const qreal ratio = devicePixelRatioF();
    const bool byParts = ratio == std::floor(ratio);
    const QRect twips =
        QRect(toTwips(dirty.topLeft()), toTwips(dirty.bottomRight()))
            .adjusted(-Twips::perPixel, -Twips::perPixel, Twips::perPixel, Twips::perPixel);
    m_table.visitNear({twips}, [&](int number) {
        const TableSlot& slot = *m_table.slot(number);
        if (hidden.hides(onScreen(paintedRect(slot))))
            return true;
        ShownCard card{&slot, face(slot), toScreen(QPoint(slot.x, slot.y)), !byParts, {}};
        // The card's picture is opaque; its selection frame, reaching past it, is not.
        const QRect covered = coveredBy(card.picture, card.at);
        if (byParts) {
            card.parts = covering.uncovered(
                QRectF(card.at, card.picture.deviceIndependentSize()).toAlignedRect());
            covering.add(covered);
        }
        hidden.add(covered);
        plan.cards.append(std::move(card));
        return !hidden.all();
    });
    std::reverse(plan.cards.begin(), plan.cards.end());
    plan.felt = hidden.open();
    return plan;
}

void TableSurface::paintCards(QPainter& painter, const PaintPlan& plan)
{
    painter.save();
    painter.resetTransform();
    painter.setClipRect(plan.dirty);
    for (const ShownCard& card : plan.cards)
        paintCard(painter, card);
    painter.restore();
}

const QPixmap& TableSurface::background()
{
    const qreal ratio = devicePixelRatioF();
    if (m_background.size() == size() * ratio && m_background.devicePixelRatio() == ratio)
        return m_background;
    m_background = QPixmap(size() * ratio);
    m_background.setDevicePixelRatio(ratio);
    QPainter painter(&m_background);
    QRadialGradient felt(rect().center(), qMax(width(), height()) * 0.75);
    felt.setColorAt(0.0, QColor(38, 96, 62));
    felt.setColorAt(1.0, QColor(16, 52, 34));
    painter.fillRect(rect(), felt);
    // A faint line between the two players' halves.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1, Qt::DashLine));
    painter.drawLine(0, height() / 2, width(), height() / 2);
    return m_background;
}

void TableSurface::paintStockpile(QPainter& painter, const QRect& picture, const QRect& label,
                                  const QString& name, const QColor& owner)
{
    const QRect back = Twips::toPixels(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    // Bordered in its player's colour, as his cards are.
    painter.setPen(QPen(owner, 2));
    painter.setBrush(QColor(70, 40, 20));
    painter.drawRoundedRect(QRectF(back).adjusted(1, 1, -1, -1), 3, 3);
    painter.setPen(QPen(QColor(200, 160, 80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(back.adjusted(4, 4, -5, -5), 2, 2);
    painter.drawEllipse(back.center(), back.width() / 4, back.width() / 4);
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setFont(m_stockpileFont);
    painter.setPen(Qt::white);
    painter.drawText(Twips::toPixels(label), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     name);
}

// The card's picture: the same for every card that looks the same, so it is drawn once and
// kept, and a repaint only copies it.
QPixmap TableSurface::face(const TableSlot& slot)
{
    // Drawn for the screen's pixels at the table's scale, so an enlarged table stays sharp.
    const qreal ratio = devicePixelRatioF() * m_scale;
    if (ratio != m_facesRatio) {
        m_faces.clear();
        m_facesRatio = ratio;
    }
    const PileCard& card = slot.card;
    FaceKey key{card.id,           card.name,   slot.picture,  card.hdn != 0,
                card.owner,        slot.tapped, slot.depleted, slot.guarding,
                card.construction, card.damage, card.general,  card.hidegeneral != 0};
    if (const QPixmap* kept = m_faces.object(key))
        return *kept;
    const Card* row = m_cards ? m_cards->card(card.id) : nullptr;
    auto* drawn = new QPixmap(TableCardFace::picture(slot, row, ratio));
    // Copied pixel for pixel onto the screen, whatever the table's scale.
    drawn->setDevicePixelRatio(devicePixelRatioF());
    const QPixmap shown = *drawn;
    m_faces.insert(std::move(key), drawn);
    return shown;
}

void TableSurface::fillFrame(QPainter& painter, const QRect& outer, int thickness,
                             const QColor& colour)
{
    painter.fillRect(QRect(outer.left(), outer.top(), outer.width(), thickness), colour);
    painter.fillRect(QRect(outer.left(), outer.bottom() - thickness + 1, outer.width(), thickness),
                     colour);
    painter.fillRect(
        QRect(outer.left(), outer.top() + thickness, thickness, outer.height() - 2 * thickness),
        colour);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top() + thickness, thickness,
                           outer.height() - 2 * thickness),
                     colour);
}

// Drawn in the screen's pixels: a card is a copy of the shown parts of its kept picture, at a
// whole pixel, which costs as little on an enlarged table as at the design size.
void TableSurface::paintCard(QPainter& painter, const ShownCard& card)
{
    if (card.whole)
        painter.drawPixmap(card.at, card.picture);
    for (const QRect& part : card.parts)
        copyPart(painter, card.picture, card.at, part);
    const TableSlot& slot = *card.slot;
    if (slot.selected) {
        // 3 design pixels thick, centred on the frame's outline as a pen of that width would
        // draw it; filling is far cheaper than stroking a wide pen.
        const int thickness = std::max(3, int(std::lround(3 * m_scale)));
        const QRect frame = onScreen(TableCardFace::selectionFrame.translated(slot.x, slot.y));
        const int out = thickness / 2;
        fillFrame(painter, frame.adjusted(-out, -out, out + 1, out + 1), thickness, Qt::yellow);
    }
    if (m_markedSlot && m_table.slot(m_markedSlot) == &slot)
        paintMovedMark(painter, slot);
}

void TableSurface::paintMovedMark(QPainter& painter, const TableSlot& slot)
{
    // Full strength for the first half of its time, then fading out.
    const int steps = markMilliseconds / markStep;
    const int alpha = std::min(255, 255 * 2 * m_markStepsLeft / steps);
    // Just outside the card, within the reach its drawing may have.
    const int gap = int(std::lround(3 * m_scale));
    const QRect card = onScreen(QRect(slot.x, slot.y, TableSlot::width, TableSlot::height));
    fillFrame(painter, card.adjusted(-gap, -gap, gap, gap),
              std::max(2, int(std::lround(2 * m_scale))), QColor(255, 255, 255, alpha));
}

QPixmap TableSurface::cardPicture(const TableSlot& slot)
{
    return face(slot);
}

void TableSurface::dragCard(const TableSlot& slot, const QPoint& grab, QMimeData* data)
{
    // Qt deletes the drag when it is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    drag->setPixmap(cardPicture(slot));
    drag->setHotSpot(toScreen(grab));
    m_pressedSlot = 0;
    drag->exec(Qt::MoveAction, Qt::MoveAction);
}

void TableSurface::mousePressEvent(QMouseEvent* event)
{
    const QPoint twips = toTwips(event->position());
    m_pressedSlot = 0;
    if (const auto hit = TableGeometry::cardAt(m_table, twips)) {
        if (hit->area == TableGeometry::CardArea::Face && event->button() == Qt::LeftButton)
            m_pressedSlot = hit->slot;
        emit cardPressed(hit->slot, hit->area, event->button(), event->modifiers(), twips);
        return;
    }
    if (const auto lower = TableGeometry::stockpileAt(m_layout, twips)) {
        emit stockpilePressed(*lower, event->globalPosition().toPoint());
        return;
    }
    m_banding = true;
    m_bandStart = twips;
    m_band = TableGeometry::band(twips, twips);
    updateTable(m_band);
    emit bandStarted(twips);
}

void TableSurface::mouseMoveEvent(QMouseEvent* event)
{
    const QPoint twips = toTwips(event->position());
    if (m_banding) {
        const QRect before = m_band;
        m_band = TableGeometry::band(m_bandStart, twips);
        updateTable(before);
        updateTable(m_band);
        return;
    }
    if (event->buttons() == Qt::NoButton) {
        const auto hit = TableGeometry::cardAt(m_table, twips);
        if (hit && hit->area == TableGeometry::CardArea::Face)
            emit cardHovered(hit->slot);
        return;
    }
    if (event->buttons() == Qt::LeftButton && m_pressedSlot) {
        const int slot = m_pressedSlot;
        m_pressedSlot = 0;
        emit cardDragWanted(slot, twips, event->modifiers());
    }
}

void TableSurface::mouseReleaseEvent(QMouseEvent*)
{
    m_pressedSlot = 0;
    if (!m_banding)
        return;
    m_banding = false;
    updateTable(m_band);
    emit bandFinished(m_band);
}

void TableSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    // The second press of a double click is a press as well: a card clicked and pressed again
    // at once can still be dragged.
    mousePressEvent(event);
    const QPoint twips = toTwips(event->position());
    const auto hit = TableGeometry::cardAt(m_table, twips);
    if (hit && hit->area == TableGeometry::CardArea::Face && event->button() == Qt::LeftButton)
        emit cardDoubleClicked(hit->slot, twips);
}

std::optional<bool> TableSurface::dropStockpile(const QPoint& twips) const
{
    // A card lying over a stockpile takes the drop for the table.
    if (TableGeometry::cardAt(m_table, twips))
        return std::nullopt;
    return TableGeometry::stockpileAt(m_layout, twips);
}

bool TableSurface::takesDragAt(QDropEvent* event)
{
    const std::optional<bool> stockpile = dropStockpile(toTwips(event->position()));
    const bool taken = m_dropCheck && m_dropCheck(event->mimeData(), stockpile);
    setDropHighlight(taken ? stockpile : std::nullopt);
    return taken;
}

void TableSurface::setDropHighlight(std::optional<bool> stockpile)
{
    if (stockpile == m_dropHighlight)
        return;
    for (const std::optional<bool>& lit : {m_dropHighlight, stockpile}) {
        if (lit)
            updateTable(*lit ? m_layout.lowerStockpile : m_layout.upperStockpile);
    }
    m_dropHighlight = stockpile;
}

void TableSurface::dragEnterEvent(QDragEnterEvent* event)
{
    // Taken on entry when anywhere on the table could take it, even when the pointer comes in
    // over a place that takes nothing, such as the other player's stockpile beside the hand
    // list: Qt sends no further move and no drop to a widget that turned the entry away. The
    // moves that follow are asked place by place.
    const QMimeData* data = event->mimeData();
    if (m_dropCheck &&
        (m_dropCheck(data, std::nullopt) || m_dropCheck(data, true) || m_dropCheck(data, false))) {
        takesDragAt(event);
        event->acceptProposedAction();
    }
}

void TableSurface::dragMoveEvent(QDragMoveEvent* event)
{
    if (takesDragAt(event))
        event->acceptProposedAction();
    else
        event->ignore();
}

void TableSurface::dragLeaveEvent(QDragLeaveEvent* event)
{
    setDropHighlight(std::nullopt);
    event->accept();
}

void TableSurface::dropEvent(QDropEvent* event)
{
    const bool taken = takesDragAt(event);
    setDropHighlight(std::nullopt);
    if (!taken) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    const QPoint twips = toTwips(event->position());
    if (const std::optional<bool> stockpile = dropStockpile(twips))
        emit stockpileDropped(*stockpile, event->mimeData());
    else
        emit droppedAt(event->mimeData(), twips);
}
