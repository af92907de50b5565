#include "tablesurface.h"

#include "tablecards.h"
#include "twips.h"

#include <QFontMetrics>
#include <QMouseEvent>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>

namespace {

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
QRect inCard(const QPoint& cardTopLeft, int left, int top, int width, int height)
{
    return Twips::toPixels(QRect(cardTopLeft.x() + left, cardTopLeft.y() + top, width, height));
}

} // namespace

TableSurface::TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent)
    : QWidget(parent), m_table(table), m_layout(layout)
{
    setObjectName(QStringLiteral("b1"));
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void TableSurface::setStockpileNames(const QString& lower, const QString& upper)
{
    m_lowerName = lower;
    m_upperName = upper;
    update();
}

QSize TableSurface::sizeHint() const
{
    return Twips::toPixels(m_layout.b1.size());
}

void TableSurface::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    paintBackground(painter);
    paintStockpile(painter, m_layout.ostock, m_layout.lsoppo, m_upperName);
    paintStockpile(painter, m_layout.image2, m_layout.lsname, m_lowerName);
    for (int number : m_table.stackingOrder())
        paintCard(painter, *m_table.slot(number));
}

void TableSurface::paintBackground(QPainter& painter)
{
    QRadialGradient felt(rect().center(), qMax(width(), height()) * 0.75);
    felt.setColorAt(0.0, QColor(38, 96, 62));
    felt.setColorAt(1.0, QColor(16, 52, 34));
    painter.fillRect(rect(), felt);
    // A faint line between the two players' halves.
    painter.setPen(QPen(QColor(255, 255, 255, 40), 1, Qt::DashLine));
    painter.drawLine(0, height() / 2, width(), height() / 2);
}

void TableSurface::paintStockpile(QPainter& painter, const QRect& picture, const QRect& label,
                                  const QString& name)
{
    const QRect back = Twips::toPixels(picture);
    painter.setPen(QPen(QColor(230, 220, 180), 1));
    painter.setBrush(QColor(70, 40, 20));
    painter.drawRoundedRect(back.adjusted(0, 0, -1, -1), 3, 3);
    painter.setPen(QPen(QColor(200, 160, 80), 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(back.adjusted(4, 4, -5, -5), 2, 2);
    painter.drawEllipse(back.center(), back.width() / 4, back.width() / 4);

    QFont font = painter.font();
    font.setPointSizeF(7);
    font.setBold(true);
    painter.setFont(font);
    painter.setPen(Qt::white);
    painter.drawText(Twips::toPixels(label), Qt::AlignHCenter | Qt::AlignTop | Qt::TextSingleLine,
                     name);
}

void TableSurface::paintCard(QPainter& painter, const TableSlot& slot)
{
    const QPoint at(slot.x, slot.y);
    const QRect card = inCard(at, 0, 0, TableSlot::width, TableSlot::height);
    painter.setPen(QPen(QColor(60, 60, 60), 1));
    painter.setBrush(Qt::white);
    painter.drawRect(card.adjusted(0, 0, -1, -1));
    painter.fillRect(card.adjusted(2, 2, -2, -2), pictureColour(slot.picture));

    QFont nameFont(QStringLiteral("DejaVu Serif"));
    nameFont.setPointSizeF(6);
    painter.setFont(nameFont);
    painter.setPen(Qt::white);
    const QRect nameBox = inCard(at, 0, 0, 690, 315).adjusted(3, 2, 0, 0);
    const QString label = slot.label();
    // A word wider than the card would be cut at both ends when centred: end it with "..."
    // instead, so its start stays readable.
    const QFontMetrics metrics(nameFont);
    bool fitsInWords = true;
    for (const QString& word : label.split(u' ', Qt::SkipEmptyParts))
        fitsInWords = fitsInWords && metrics.horizontalAdvance(word) <= nameBox.width();
    if (fitsInWords) {
        painter.drawText(nameBox, Qt::AlignHCenter | Qt::AlignTop | Qt::TextWordWrap, label);
    } else {
        painter.drawText(nameBox, Qt::AlignLeft | Qt::AlignTop,
                         metrics.elidedText(label, Qt::ElideRight, nameBox.width()));
    }

    // Counters show only while they are not 0; hidden general counters read "?".
    QFont counterFont(QStringLiteral("DejaVu Sans"));
    counterFont.setPointSizeF(6);
    counterFont.setBold(true);
    painter.setFont(counterFont);
    const struct
    {
        int value;
        int left;
        QColor colour;
        QString text;
    } counters[] = {
        {slot.card.construction, 45, QColor(0, 200, 0), QString::number(slot.card.construction)},
        {slot.card.damage, 255, QColor(255, 150, 0), QString::number(slot.card.damage)},
        {slot.card.general, 465, QColor(120, 160, 255),
         slot.card.hidegeneral ? QStringLiteral("?") : QString::number(slot.card.general)},
    };
    for (const auto& counter : counters) {
        if (counter.value == 0)
            continue;
        painter.setPen(counter.colour);
        painter.drawText(inCard(at, counter.left, 405, 240, 180), Qt::AlignLeft, counter.text);
    }

    QFont markerFont(QStringLiteral("DejaVu Sans"));
    markerFont.setPointSizeF(6);
    markerFont.setBold(true);
    painter.setFont(markerFont);
    const QColor markerColour(0, 255, 0);
    const struct
    {
        bool shown;
        int left;
        const char* text;
    } markers[] = {
        {slot.tapped, 0, "[T]"}, {slot.guarding, 210, "[G]"}, {slot.depleted, 435, "[D]"}};
    painter.setPen(markerColour);
    for (const auto& marker : markers) {
        if (marker.shown)
            painter.drawText(inCard(at, marker.left + 30, 570, 300, 240), Qt::AlignLeft,
                             QString::fromLatin1(marker.text));
    }

    if (slot.selected) {
        painter.setPen(QPen(Qt::yellow, 3));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(inCard(at, 0, -15, 690, 780));
    }
}

void TableSurface::mousePressEvent(QMouseEvent* event)
{
    const QPoint twips = Twips::fromPixels(event->position().toPoint());
    for (const bool lower : {true, false}) {
        const QRect picture = lower ? m_layout.image2 : m_layout.ostock;
        const QRect label = lower ? m_layout.lsname : m_layout.lsoppo;
        if (picture.contains(twips) || label.contains(twips)) {
            emit stockpilePressed(lower, event->globalPosition().toPoint());
            return;
        }
    }
    QWidget::mousePressEvent(event);
}
