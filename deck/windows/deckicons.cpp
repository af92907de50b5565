#include "deck/windows/deckicons.h"

#include <QApplication>
#include <QHash>
#include <QIconEngine>
#include <QPainter>
#include <QPainterPath>
#include <QStyle>
#include <QStyleOption>

#include <algorithm>
#include <functional>

namespace {

// Every picture is drawn on a 24 by 24 grid and scaled, so one drawing serves every size.
constexpr int grid = 24;

const QColor outline(40, 40, 40);
const QColor cardFace(250, 246, 232);
const QColor cardBack(0, 64, 64);
const QColor cardStripe(0, 110, 110);

QPixmap render(int size, const std::function<void(QPainter&)>& draw)
{
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.scale(double(size) / grid, double(size) / grid);
    draw(painter);
    return pixmap;
}

// The sizes an icon is drawn at; any other size is the next larger one scaled down.
constexpr int drawnSides[] = {16, 20, 24, 32, 48};

// An icon drawn at a size the first time that size is asked for: a window shows few of its
// icons at start, each at one size, and drawing every icon at every size would hold it up.
class DrawnIconEngine : public QIconEngine
{
public:
    explicit DrawnIconEngine(void (*draw)(QPainter&)) : m_draw(draw) {}

    QIconEngine* clone() const override { return new DrawnIconEngine(*this); }

    QList<QSize> availableSizes(QIcon::Mode, QIcon::State) override
    {
        QList<QSize> sizes;
        for (int side : drawnSides)
            sizes.append(QSize(side, side));
        return sizes;
    }

    // Never larger than the largest drawing: an icon is not scaled up.
    QSize actualSize(const QSize& size, QIcon::Mode, QIcon::State) override
    {
        const int side = std::min({sideFor(size), size.width(), size.height()});
        return {side, side};
    }

    QPixmap pixmap(const QSize& size, QIcon::Mode mode, QIcon::State) override
    {
        const QSize actual = actualSize(size, mode, QIcon::Off);
        if (actual.isEmpty())
            return {};
        QPixmap drawn = drawing(sideFor(size));
        if (drawn.size() != actual)
            drawn = drawn.scaled(actual, Qt::KeepAspectRatio, Qt::SmoothTransformation);
        // Greyed when disabled, tinted when selected, as the style shows any icon.
        if (mode == QIcon::Normal)
            return drawn;
        QStyleOption option;
        option.palette = QGuiApplication::palette();
        return QApplication::style()->generatedIconPixmap(mode, drawn, &option);
    }

    void paint(QPainter* painter, const QRect& rect, QIcon::Mode mode, QIcon::State state) override
    {
        const qreal ratio = painter->device() ? painter->device()->devicePixelRatio() : 1.0;
        painter->drawPixmap(rect, pixmap(rect.size() * ratio, mode, state));
    }

private:
    // The smallest drawing that covers the size, else the largest.
    static int sideFor(const QSize& size)
    {
        const int wanted = std::min(size.width(), size.height());
        for (int side : drawnSides) {
            if (side >= wanted)
                return side;
        }
        return drawnSides[std::size(drawnSides) - 1];
    }

    QPixmap drawing(int side)
    {
        auto found = m_drawn.constFind(side);
        if (found == m_drawn.constEnd())
            found = m_drawn.insert(side, render(side, m_draw));
        return *found;
    }

    void (*m_draw)(QPainter&);
    QHash<int, QPixmap> m_drawn;
};

QIcon icon(void (*draw)(QPainter&))
{
    return QIcon(new DrawnIconEngine(draw));
}

// A card standing upright, its back turned to the viewer: the game's colour with a light band.
void drawCardBack(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(cardBack);
    painter.drawRoundedRect(box, 1.6, 1.6);
    painter.setPen(Qt::NoPen);
    painter.setBrush(cardStripe);
    const QRectF band = box.adjusted(box.width() * 0.22, box.height() * 0.16, -box.width() * 0.22,
                                     -box.height() * 0.16);
    painter.drawRoundedRect(band, 1.0, 1.0);
}

void drawCardFace(QPainter& painter, const QRectF& box)
{
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(cardFace);
    painter.drawRoundedRect(box, 1.6, 1.6);
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    const double left = box.left() + 2.2;
    const double right = box.right() - 2.2;
    for (double y = box.top() + 3.5; y < box.bottom() - 2.0; y += 2.6)
        painter.drawLine(QPointF(left, y), QPointF(right, y));
}

void drawNewDeck(QPainter& painter)
{
    drawCardBack(painter, QRectF(3.5, 4.5, 11, 16));
    drawCardFace(painter, QRectF(6.5, 2.5, 11, 16));
    // A green plus in a disc at the lower right: something is added.
    painter.setPen(QPen(QColor(20, 80, 20), 0.9));
    painter.setBrush(QColor(60, 170, 60));
    painter.drawEllipse(QRectF(12.5, 12.5, 10, 10));
    painter.setPen(QPen(Qt::white, 2.0, Qt::SolidLine, Qt::FlatCap));
    painter.drawLine(QPointF(17.5, 14.7), QPointF(17.5, 20.3));
    painter.drawLine(QPointF(14.7, 17.5), QPointF(20.3, 17.5));
}

void drawOpenDeck(QPainter& painter)
{
    const QColor folderDark(190, 140, 30);
    const QColor folderLight(240, 196, 70);
    // The back of the folder with its tab.
    QPainterPath back;
    back.moveTo(1.5, 6.0);
    back.lineTo(8.0, 6.0);
    back.lineTo(9.8, 8.0);
    back.lineTo(20.5, 8.0);
    back.lineTo(20.5, 20.5);
    back.lineTo(1.5, 20.5);
    back.closeSubpath();
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(folderDark);
    painter.drawPath(back);
    // A card stands in the folder.
    drawCardBack(painter, QRectF(7.0, 2.5, 9, 13));
    // The front flap, swung open.
    QPainterPath flap;
    flap.moveTo(4.5, 11.0);
    flap.lineTo(23.0, 11.0);
    flap.lineTo(20.5, 20.5);
    flap.lineTo(1.5, 20.5);
    flap.closeSubpath();
    painter.setBrush(folderLight);
    painter.drawPath(flap);
}

void drawSaveDeck(QPainter& painter)
{
    QPainterPath disk;
    disk.moveTo(2.5, 2.5);
    disk.lineTo(18.5, 2.5);
    disk.lineTo(21.5, 5.5);
    disk.lineTo(21.5, 21.5);
    disk.lineTo(2.5, 21.5);
    disk.closeSubpath();
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(QColor(40, 80, 160));
    painter.drawPath(disk);
    // The metal shutter at the top, with its window.
    painter.setBrush(QColor(200, 205, 212));
    painter.drawRect(QRectF(6.5, 2.5, 10, 6.5));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(40, 80, 160));
    painter.drawRect(QRectF(13.0, 3.6, 2.4, 4.3));
    // The label, carrying a card.
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(QRectF(5.0, 12.0, 14, 9.5));
    drawCardBack(painter, QRectF(9.5, 13.2, 5, 7));
}

// A printer with a deck list coming out of it.
void drawPrintDeck(QPainter& painter)
{
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(QRectF(6.5, 2.5, 11, 8));
    painter.setBrush(QColor(110, 115, 125));
    painter.drawRoundedRect(QRectF(2.5, 9.5, 19, 8), 1.5, 1.5);
    painter.setBrush(QColor(245, 245, 245));
    painter.drawRect(QRectF(6.5, 14.5, 11, 7));
    painter.setPen(QPen(QColor(120, 120, 120), 0.8));
    for (double y = 16.5; y < 21.0; y += 2.0)
        painter.drawLine(QPointF(8.0, y), QPointF(16.0, y));
    painter.setPen(Qt::NoPen);
    painter.setBrush(QColor(60, 170, 60));
    painter.drawEllipse(QRectF(17.5, 11.0, 2, 2));
}

void drawCardFilter(QPainter& painter)
{
    drawCardFace(painter, QRectF(2.5, 6.5, 11, 16));
    QPainterPath funnel;
    funnel.moveTo(8.5, 2.0);
    funnel.lineTo(22.5, 2.0);
    funnel.lineTo(17.0, 10.0);
    funnel.lineTo(17.0, 19.5);
    funnel.lineTo(14.0, 21.5);
    funnel.lineTo(14.0, 10.0);
    funnel.closeSubpath();
    painter.setPen(QPen(outline, 0.9));
    painter.setBrush(QColor(230, 150, 30));
    painter.drawPath(funnel);
}

void drawDeck(QPainter& painter)
{
    drawCardBack(painter, QRectF(7.5, 1.5, 13, 19));
    drawCardBack(painter, QRectF(5.5, 2.5, 13, 19));
    drawCardBack(painter, QRectF(3.5, 3.5, 13, 19));
}

} // namespace

namespace DeckIcons {

QIcon newDeck()
{
    return icon(drawNewDeck);
}

QIcon openDeck()
{
    return icon(drawOpenDeck);
}

QIcon saveDeck()
{
    return icon(drawSaveDeck);
}

QIcon printDeck()
{
    return icon(drawPrintDeck);
}

QIcon cardFilter()
{
    return icon(drawCardFilter);
}

QIcon deck()
{
    return icon(drawDeck);
}

QPixmap dragCards(int count)
{
    const int size = 40;
    QPixmap pixmap(size, size);
    pixmap.fill(Qt::transparent);
    QPainter painter(&pixmap);
    painter.setRenderHint(QPainter::Antialiasing);
    const int shown = qBound(1, count, 3);
    for (int i = shown - 1; i >= 0; --i) {
        const QRectF card(4.5 + 4 * i, 2.5 + 3 * i, 18, 26);
        if (i == 0)
            drawCardFace(painter, card);
        else
            drawCardBack(painter, card);
    }
    if (count > 1) {
        const QRectF badge(19.5, 21.5, 18, 16);
        painter.setPen(QPen(QColor(120, 0, 0), 1.0));
        painter.setBrush(QColor(200, 30, 30));
        painter.drawRoundedRect(badge, 7, 7);
        QFont font = painter.font();
        font.setPixelSize(11);
        font.setBold(true);
        painter.setFont(font);
        painter.setPen(Qt::white);
        painter.drawText(badge, Qt::AlignCenter,
                         count > 99 ? QStringLiteral("99+") : QString::number(count));
    }
    return pixmap;
}

} // namespace DeckIcons
