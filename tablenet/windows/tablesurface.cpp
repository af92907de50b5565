#include "tablenet/windows/tablesurface.h"

#include "carddata/carddatabase.h"
#include "cardui/twips.h"
#include "tablenet/windows/tablecardface.h"
#include "tablenet/game/tablecards.h"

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
    for (const QRect& dirty : region)
        painter.drawPixmap(dirty, background(), dirty);
    painter.scale(m_scale, m_scale);
    // Only what the change touched is drawn again: a peer moving one card repaints two cards'
    // worth of table, not the whole of it.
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
    for (const QRect& dirty : region)
        paintCardsIn(painter, dirty);
    if (m_banding) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Twips::toPixels(m_band));
    }
}

// Cards are drawn bottom first, but only those that show: going down from the top card among
// those near the changed rectangle, a card hidden there by the cards above it is left out, and
// the search stops once the rectangle is hidden. A crowded table costs little more to repaint
// than a sparse one.
void TableSurface::paintCardsIn(QPainter& painter, const QRect& dirty)
{
    HiddenCells hidden(dirty);
    QList<const TableSlot*> shown;
    const QRect twips =
        QRect(toTwips(dirty.topLeft()), toTwips(dirty.bottomRight()))
            .adjusted(-Twips::perPixel, -Twips::perPixel, Twips::perPixel, Twips::perPixel);
    m_table.visitNear({twips}, [&](int number) {
        const TableSlot& slot = *m_table.slot(number);
        if (hidden.hides(onScreen(paintedRect(slot))))
            return true;
        shown.append(&slot);
        // The card's picture is opaque; its selection frame, reaching past it, is not.
        hidden.add(onScreen(TableGeometry::cardRect(slot)).adjusted(1, 1, -1, -1));
        return !hidden.all();
    });
    painter.save();
    painter.resetTransform();
    painter.setClipRect(dirty);
    for (auto slot = shown.crbegin(); slot != shown.crend(); ++slot)
        paintCard(painter, **slot);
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
    FaceKey key{card.id,       card.name,        slot.picture,  card.hdn != 0,
                card.owner,    slot.tapped,      slot.depleted, slot.guarding,
                card.construction, card.damage,  card.general,  card.hidegeneral != 0};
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
    painter.fillRect(QRect(outer.left(), outer.top() + thickness, thickness,
                           outer.height() - 2 * thickness),
                     colour);
    painter.fillRect(QRect(outer.right() - thickness + 1, outer.top() + thickness, thickness,
                           outer.height() - 2 * thickness),
                     colour);
}

// Drawn in the screen's pixels: a card is one copy of its kept picture, at a whole pixel, which
// costs as little on an enlarged table as at the design size.
void TableSurface::paintCard(QPainter& painter, const TableSlot& slot)
{
    painter.drawPixmap(toScreen(QPoint(slot.x, slot.y)), face(slot));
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
