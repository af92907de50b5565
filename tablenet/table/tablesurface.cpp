/*
 * Paints the table widget and turns pointer and drag input on it into signals, reading cards from
 * TableCards and fixed areas from BoardLayout, both held by reference and never changed here.
 * Positions stay in twips and go through Twips into pixels only for painting and repaint requests,
 * and back into twips before any hit test or signal. A paint copies the cached felt for the dirty
 * rectangle, then draws both stockpiles, then each card in stacking order, then any rubber band,
 * so later items cover earlier ones. Card faces come from a cache keyed by their look, and the
 * band lives in three fields set by press, move and release.
 */
#include "tablenet/table/tablesurface.h"

#include "carddata/twips.h"
#include "tablenet/table/tablecardface.h"
#include "tablenet/table/tablecards.h"

#include <QContextMenuEvent>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFontMetrics>
#include <QMimeData>
#include <QMouseEvent>
#include <QPaintEvent>
#include <QPainter>
#include <QRadialGradient>

#include <algorithm>

namespace {

// Enough faces for every card of both decks in every look, without growing with what a peer
// places.
constexpr int cachedFaces = 512;

// Fill colour for a card's picture; Hidden, and any value not listed, falls through to the
// near-black default.
QColor pictureColour(CardPicture picture)
{
    switch (picture) {
    case CardPicture::Blue:
        return QColor(28, 64, 160);
    case CardPicture::Green:
        return QColor(24, 112, 48);
    case CardPicture::Red:
        return QColor(150, 30, 30);
    case CardPicture::Hidden:
        break;
    }
    return QColor(12, 12, 12);
}

// A rectangle given in twips relative to a card's top left corner, in pixels on the table.
QRect inCard(const TableSlot& slot, const QRect& twips)
{
    // The twips rectangle is offset by the card's position before conversion, so one rectangle in
    // card terms serves every card.
    return Twips::toPixels(twips.translated(slot.x, slot.y));
}

// Everything a card may paint on the table, its selection frame included.
QRect paintedRect(const TableSlot& slot)
{
    // Two extra pixels each way leave room for the 3-pixel selection pen, whose stroke spreads
    // past the frame's rectangle; paintEvent uses this rectangle to decide which cards to redraw.
    return inCard(slot, QRect(0, 0, TableSlot::width, TableSlot::height))
        .united(inCard(slot, TableCardFace::selectionFrame))
        .adjusted(-2, -2, 2, 2);
}

QPoint toTwips(const QPointF& pixels)
{
    // The fractional event position is rounded to whole pixels first, then converted to twips.
    return Twips::fromPixels(pixels.toPoint());
}

} // namespace

// m_faces gets a maximum cost of cachedFaces, and each face is inserted with the default cost of
// one, so that many faces fit before the least recently used go.
TableSurface::TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent)
    : QWidget(parent), m_table(table), m_layout(layout), m_nameFont(TableCardFace::nameFont()),
      m_markFont(TableCardFace::markFont()), m_faces(cachedFaces)
{
    setObjectName(QStringLiteral("b1"));
    // paintEvent fills every dirty rectangle from the background pixmap, so Qt need not clear the
    // widget first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAcceptDrops(true);
    m_stockpileFont = font();
    m_stockpileFont.setPointSizeF(7);
    m_stockpileFont.setBold(true);
}

void TableSurface::setStockpileNames(const QString& lower, const QString& upper)
{
    m_lowerName = lower;
    m_upperName = upper;
    // Only the two label areas are repainted; the stockpile pictures do not change with the names.
    update(Twips::toPixels(m_layout.lsname));
    update(Twips::toPixels(m_layout.lsoppo));
}

void TableSurface::setDropFormats(const QStringList& formats)
{
    // With an empty list takesDrop refuses every drag.
    m_dropFormats = formats;
}

QSize TableSurface::sizeHint() const
{
    // The preferred size is the layout's rectangle for the whole table, converted to pixels.
    return Twips::toPixels(m_layout.b1.size());
}

void TableSurface::paintEvent(QPaintEvent* event)
{
    QPainter painter(this);
    const QRect dirty = event->rect();
    // Source and target are the same rectangle because the background pixmap matches the widget's
    // size.
    painter.drawPixmap(dirty, background(), dirty);
    paintStockpile(painter, m_layout.ostock, m_layout.lsoppo, m_upperName);
    paintStockpile(painter, m_layout.image2, m_layout.lsname, m_lowerName);
    for (int number : m_table.stackingOrder()) {
        const TableSlot& slot = *m_table.slot(number);
        // The exact region is tested, not its bounding rectangle, so a card lying between two
        // separate dirty areas is skipped.
        if (event->region().intersects(paintedRect(slot)))
            paintCard(painter, slot);
    }
    // The band is drawn last so its outline stays visible over cards.
    if (m_banding) {
        painter.setPen(QPen(Qt::white, 1, Qt::DotLine));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(Twips::toPixels(m_band));
    }
}

const QPixmap& TableSurface::background()
{
    const qreal ratio = devicePixelRatioF();
    // Rebuilt only when the widget's size or device pixel ratio changed; a 400x300 widget at ratio
    // 2 keeps an 800x600 pixmap.
    if (m_background.size() == size() * ratio && m_background.devicePixelRatio() == ratio)
        return m_background;
    m_background = QPixmap(size() * ratio);
    // With the ratio set, everything painted below uses the widget's logical coordinates.
    m_background.setDevicePixelRatio(ratio);
    QPainter painter(&m_background);
    // The radius is three quarters of the longer side: 600 for an 800x600 widget, whose corners
    // lie 500 from the centre and so stay short of the outer colour.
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
                                  const QString& name)
{
    const QRect back = Twips::toPixels(picture);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.setPen(QPen(QColor(230, 220, 180), 1));
    painter.setBrush(QColor(70, 40, 20));
    // Shrinking by one pixel right and below keeps the 1-pixel outline inside the picture's
    // rectangle; the inner frame and the circle, a quarter of the width in radius, are drawn
    // within it.
    painter.drawRoundedRect(back.adjusted(0, 0, -1, -1), 3, 3);
    painter.setPen(QPen(QColor(200, 160, 80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(back.adjusted(4, 4, -5, -5), 2, 2);
    painter.drawEllipse(back.center(), back.width() / 4, back.width() / 4);
    // Antialiasing is switched off again because the same painter goes on to draw the cards.
    painter.setRenderHint(QPainter::Antialiasing, false);

    painter.setFont(m_stockpileFont);
    painter.setPen(Qt::white);
    painter.drawText(Twips::toPixels(label), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     name);
}

// The card's picture with its name: the same for every card that shows the same name on the
// same picture, so it is drawn once and kept.
QPixmap TableSurface::face(const TableSlot& slot)
{
    // The cached faces were drawn for one device pixel ratio; when it changes they are all dropped
    // and redrawn at the new one.
    const qreal ratio = devicePixelRatioF();
    if (ratio != m_facesRatio) {
        m_faces.clear();
        m_facesRatio = ratio;
    }
    // The key is the picture, whether the card's hdn field is non-zero, and the card's name; slots
    // with equal keys share one pixmap.
    FaceKey key{slot.picture, slot.card.hdn != 0, slot.card.name};
    if (const QPixmap* kept = m_faces.object(key))
        return *kept;

    // The card's rectangle in pixels, at the origin of its own pixmap.
    const QRect card(QPoint(0, 0), Twips::toPixels(QSize(TableSlot::width, TableSlot::height)));
    auto* drawn = new QPixmap(card.size() * ratio);
    drawn->setDevicePixelRatio(ratio);
    QPainter painter(drawn);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    // The outline is inset one pixel right and below, and the picture colour fills inside a
    // 2-pixel white border.
    painter.drawRect(card.adjusted(0, 0, -1, -1));
    painter.fillRect(card.adjusted(2, 2, -2, -2), pictureColour(slot.picture));

    painter.setFont(m_nameFont);
    painter.setPen(Qt::white);
    const int lineSpacing = QFontMetrics(m_nameFont).lineSpacing();
    const QRect area = TableCardFace::nameArea();
    // Each line box is the area's width and one line spacing high; after each drawn line it moves
    // down by that spacing.
    QRect line(area.topLeft(), QSize(area.width(), lineSpacing));
    for (const QString& text : TableCardFace::shownName(slot.label())) {
        painter.drawText(line, Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine, text);
        line.translate(0, lineSpacing);
    }
    // Painting is ended before the pixmap is copied.
    painter.end();

    // The copy is taken before insert because QCache takes ownership of drawn and may delete it at
    // once; drawn is not used after this.
    const QPixmap shown = *drawn;
    m_faces.insert(std::move(key), drawn);
    return shown;
}

void TableSurface::paintCard(QPainter& painter, const TableSlot& slot)
{
    // The face goes down first; marks and the selection frame are painted over it.
    painter.drawPixmap(Twips::toPixels(QPoint(slot.x, slot.y)), face(slot));

    const QList<TableCardFace::Mark> marks = TableCardFace::marks(slot);
    // The mark font is only set when there is a mark to write.
    if (!marks.isEmpty())
        painter.setFont(m_markFont);
    for (const TableCardFace::Mark& mark : marks) {
        const QRect box = inCard(slot, mark.box);
        // Each mark fills its box with its backing colour and centres its text in its ink colour.
        painter.fillRect(box, mark.backing);
        painter.setPen(mark.ink);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, mark.text);
    }

    if (slot.selected) {
        painter.setPen(QPen(Qt::yellow, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inCard(slot, TableCardFace::selectionFrame));
    }
}

void TableSurface::mousePressEvent(QMouseEvent* event)
{
    // Hit tests run in order: a card, then a stockpile, then bare table, so a card lying over a
    // stockpile takes the press.
    const QPoint twips = toTwips(event->position());
    if (const auto hit = TableGeometry::cardAt(m_table, twips)) {
        emit cardPressed(hit->slot, hit->area, event->button(), event->modifiers(), twips);
        return;
    }
    if (const auto lower = TableGeometry::stockpileAt(m_layout, twips)) {
        emit stockpilePressed(*lower, event->globalPosition().toPoint());
        return;
    }
    m_banding = true;
    m_bandStart = twips;
    // The band starts from the press point on both corners and grows as the mouse moves.
    m_band = TableGeometry::band(twips, twips);
    updateBand(m_band);
    emit bandStarted(twips);
}

void TableSurface::mouseMoveEvent(QMouseEvent* event)
{
    // Moves without an open band, such as after a press on a card, are ignored.
    if (!m_banding)
        return;
    const QRect before = m_band;
    m_band = TableGeometry::band(m_bandStart, toTwips(event->position()));
    // The old band's area is repainted too, so its outline is erased where the band no longer
    // reaches.
    updateBand(before);
    updateBand(m_band);
}

void TableSurface::mouseReleaseEvent(QMouseEvent*)
{
    if (!m_banding)
        return;
    // Cleared before the repaint, so the next paint no longer draws the band and it disappears.
    m_banding = false;
    updateBand(m_band);
    emit bandFinished(m_band);
}

void TableSurface::mouseDoubleClickEvent(QMouseEvent* event)
{
    const QPoint twips = toTwips(event->position());
    const auto hit = TableGeometry::cardAt(m_table, twips);
    // A double-click away from any card is handled as a press, so it can hit a stockpile or open a
    // band.
    if (!hit) {
        mousePressEvent(event);
        return;
    }
    // A double-click on the rim emits nothing.
    if (hit->area == TableGeometry::CardArea::Face)
        emit cardDoubleClicked(hit->slot, twips);
}

void TableSurface::contextMenuEvent(QContextMenuEvent* event)
{
    // Uses the event's integer position; only a card's face asks for the menu.
    const auto hit = TableGeometry::cardAt(m_table, Twips::fromPixels(event->pos()));
    if (hit && hit->area == TableGeometry::CardArea::Face)
        emit contextMenuRequested(hit->slot, event->globalPos());
}

bool TableSurface::takesDrop(const QMimeData* data) const
{
    // True when the data carries at least one accepted format.
    return std::any_of(m_dropFormats.cbegin(), m_dropFormats.cend(),
                       [data](const QString& format) { return data->hasFormat(format); });
}

void TableSurface::dragEnterEvent(QDragEnterEvent* event)
{
    // A drag not accepted here is refused for the whole widget, so dropEvent is not reached for
    // it.
    if (takesDrop(event->mimeData()))
        event->acceptProposedAction();
}

void TableSurface::dropEvent(QDropEvent* event)
{
    if (!takesDrop(event->mimeData()))
        return;
    event->acceptProposedAction();
    const QPoint twips = toTwips(event->position());
    // A card lying over a stockpile takes the drop for the table.
    const auto lower = TableGeometry::cardAt(m_table, twips)
                           ? std::nullopt
                           : TableGeometry::stockpileAt(m_layout, twips);
    // lower tells which stockpile was hit, as in stockpilePressed.
    if (lower)
        emit stockpileDropped(*lower, event->mimeData());
    else
        emit droppedAt(event->mimeData(), twips);
}

void TableSurface::updateBand(const QRect& band)
{
    // One pixel of margin on each side, and one more right and below, so the repaint covers the
    // whole outline of the band's 1-pixel pen.
    update(Twips::toPixels(band).adjusted(-1, -1, 2, 2));
}
