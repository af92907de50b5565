#include "tablenet/windows/imagebutton.h"

#include <QKeyEvent>
#include <QLinearGradient>
#include <QPainter>

namespace {

constexpr qreal cornerRadius = 5;

QFont captionFont(QFont font)
{
    font.setBold(true);
    return font;
}

} // namespace

ImageButton::ImageButton(const QString& text, QWidget* parent) : QWidget(parent), m_text(text)
{
    setFocusPolicy(Qt::StrongFocus);
    setCursor(Qt::PointingHandCursor);
    setSizePolicy(QSizePolicy::Minimum, QSizePolicy::Fixed);
}

QSize ImageButton::sizeHint() const
{
    const QFontMetrics metrics(captionFont(font()));
    return {metrics.horizontalAdvance(m_text) + 40, metrics.height() + 20};
}

QSize ImageButton::minimumSizeHint() const
{
    return sizeHint();
}

void ImageButton::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    // A raised plate casts a thin shadow below it; pushed in, it drops onto its shadow.
    const QRectF outline = QRectF(rect()).adjusted(0.5, 0.5, -0.5, -0.5);
    const QRectF plate = m_down ? outline.adjusted(0, 1, 0, 0) : outline.adjusted(0, 0, 0, -1);
    if (!m_down && isEnabled()) {
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(0, 0, 0, 70));
        painter.drawRoundedRect(outline.adjusted(0, 1, 0, 0), cornerRadius, cornerRadius);
    }

    // Brushed steel: a bright upper half over a darker lower half. Pushed in, the light comes
    // from below instead and the whole plate sits in shadow.
    QLinearGradient face(plate.topLeft(), plate.bottomLeft());
    if (m_down) {
        face.setColorAt(0, QColor(0x8f, 0x96, 0x9e));
        face.setColorAt(0.5, QColor(0xa9, 0xaf, 0xb6));
        face.setColorAt(1, QColor(0xc3, 0xc8, 0xce));
    } else {
        face.setColorAt(0, QColor(0xfa, 0xfb, 0xfc));
        face.setColorAt(0.48, QColor(0xdc, 0xe0, 0xe5));
        face.setColorAt(0.52, QColor(0xc8, 0xcd, 0xd3));
        face.setColorAt(1, QColor(0xa4, 0xab, 0xb3));
    }
    painter.setPen(QPen(isEnabled() ? QColor(0x3e, 0x45, 0x4d) : QColor(0x8a, 0x90, 0x97), 1));
    painter.setBrush(face);
    painter.drawRoundedRect(plate, cornerRadius, cornerRadius);

    // The bevel: a light upper edge and a dark lower one, swapped when pushed in.
    const QRectF inner = plate.adjusted(1.5, 1.5, -1.5, -1.5);
    QLinearGradient bevel(inner.topLeft(), inner.bottomLeft());
    bevel.setColorAt(0, m_down ? QColor(0, 0, 0, 110) : QColor(255, 255, 255, 230));
    bevel.setColorAt(1, m_down ? QColor(255, 255, 255, 90) : QColor(0, 0, 0, 70));
    painter.setPen(QPen(QBrush(bevel), 1.5));
    painter.setBrush(Qt::NoBrush);
    painter.drawRoundedRect(inner, cornerRadius - 1, cornerRadius - 1);

    // Engraved caption: a light line under dark text, both shifted when pushed in.
    const QRect textRect = m_down ? rect().translated(1, 1) : rect().adjusted(0, 0, 0, -1);
    painter.setFont(captionFont(font()));
    if (isEnabled()) {
        painter.setPen(QColor(255, 255, 255, 160));
        painter.drawText(textRect.translated(0, 1), Qt::AlignCenter, m_text);
    }
    painter.setPen(isEnabled() ? QColor(0x1c, 0x22, 0x28) : QColor(0x80, 0x87, 0x8f));
    painter.drawText(textRect, Qt::AlignCenter, m_text);

    if (hasFocus()) {
        painter.setRenderHint(QPainter::Antialiasing, false);
        painter.setPen(QPen(QColor(0x24, 0x55, 0x80), 1, Qt::DotLine));
        painter.drawRect(plate.toRect().adjusted(5, 5, -5, -5));
    }
}

void ImageButton::mousePressEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton) {
        event->ignore();
        return;
    }
    setDown(true);
}

void ImageButton::mouseReleaseEvent(QMouseEvent* event)
{
    if (event->button() != Qt::LeftButton || !m_down) {
        event->ignore();
        return;
    }
    release();
}

void ImageButton::keyPressEvent(QKeyEvent* event)
{
    switch (event->key()) {
    case Qt::Key_Space:
        if (!event->isAutoRepeat())
            setDown(true);
        break;
    case Qt::Key_Enter:
    case Qt::Key_Return:
        if (!event->isAutoRepeat())
            emit activated();
        break;
    default:
        QWidget::keyPressEvent(event);
    }
}

void ImageButton::keyReleaseEvent(QKeyEvent* event)
{
    if (event->key() == Qt::Key_Space && !event->isAutoRepeat() && m_down)
        release();
    else
        QWidget::keyReleaseEvent(event);
}

void ImageButton::focusOutEvent(QFocusEvent* event)
{
    // A press interrupted by another window taking over is dropped, not performed.
    setDown(false);
    QWidget::focusOutEvent(event);
}

void ImageButton::changeEvent(QEvent* event)
{
    // A disabled button gets no release, so it must not stay pushed in.
    if (event->type() == QEvent::EnabledChange && !isEnabled())
        setDown(false);
    QWidget::changeEvent(event);
}

void ImageButton::setDown(bool down)
{
    if (m_down == down)
        return;
    m_down = down;
    update();
}

void ImageButton::release()
{
    setDown(false);
    emit activated();
}
