/*
 * Draws the title band: two plain-text labels stacked in a vertical layout, over a diagonal steel
 * gradient with a 3-pixel brass rule along the bottom. The band's height comes only from the
 * labels, margins and spacing, because its vertical size policy is fixed.
 */
#include "cardui/headerband.h"

#include <QLabel>
#include <QLinearGradient>
#include <QPainter>
#include <QVBoxLayout>

namespace {

QLabel* makeLabel(const QString& text, qreal scale, bool bold, const QColor& color, QWidget* parent)
{
    auto* label = new QLabel(text, parent);
    label->setTextFormat(Qt::PlainText);
    QFont font = label->font();
    // The inherited point size is scaled, e.g. a 9-point font gives a 14.4-point title at a scale
    // of 1.6.
    font.setPointSizeF(font.pointSizeF() * scale);
    font.setBold(bold);
    label->setFont(font);
    QPalette palette = label->palette();
    palette.setColor(QPalette::WindowText, color);
    label->setPalette(palette);
    return label;
}

} // namespace

HeaderBand::HeaderBand(const QString& title, const QString& subtitle, QWidget* parent)
    : QWidget(parent)
{
    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(18, 12, 18, 14);
    layout->setSpacing(2);
    layout->addWidget(makeLabel(title, 1.6, true, Qt::white, this));
    layout->addWidget(makeLabel(subtitle, 1.0, false, QColor(0xd2, 0xdf, 0xea), this));
    setSizePolicy(QSizePolicy::Preferred, QSizePolicy::Fixed);
}

void HeaderBand::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    // The gradient runs corner to corner, from dark at the top left to light at the bottom right.
    QLinearGradient steel(0, 0, width(), height());
    steel.setColorAt(0, QColor(0x18, 0x2c, 0x40));
    steel.setColorAt(1, QColor(0x3a, 0x62, 0x82));
    painter.fillRect(rect(), steel);
    // A thin brass rule separates the band from the window below.
    painter.fillRect(QRect(0, height() - 3, width(), 3), QColor(0xc2, 0x9d, 0x4a));
}
