#include "deck/windows/cardsearchbox.h"

#include <QAction>
#include <QKeyEvent>
#include <QPainter>

namespace {

// A white cross on a dark grey disc, as Qt's own clear button shows. Qt's button looks the
// picture up in the icon themes and loads it from a file when the box is made, which the
// program's start would wait for; this one is drawn, at the sizes of an ordinary and a dense
// screen.
QIcon clearIcon()
{
    constexpr int grid = 16;
    QIcon icon;
    for (int size : {grid, 2 * grid}) {
        QPixmap pixmap(size, size);
        pixmap.fill(Qt::transparent);
        QPainter painter(&pixmap);
        painter.setRenderHint(QPainter::Antialiasing);
        painter.scale(double(size) / grid, double(size) / grid);
        painter.setPen(Qt::NoPen);
        painter.setBrush(QColor(80, 80, 80));
        painter.drawEllipse(QRectF(1, 1, 14, 14));
        painter.setPen(QPen(Qt::white, 1.8, Qt::SolidLine, Qt::RoundCap));
        painter.drawLine(QPointF(5.5, 5.5), QPointF(10.5, 10.5));
        painter.drawLine(QPointF(10.5, 5.5), QPointF(5.5, 10.5));
        painter.end();
        icon.addPixmap(pixmap);
    }
    return icon;
}

} // namespace

CardSearchBox::CardSearchBox(QWidget* parent) : QLineEdit(parent)
{
    setPlaceholderText(QStringLiteral("Search card names and text"));
    QAction* clearAction = addAction(clearIcon(), QLineEdit::TrailingPosition);
    clearAction->setVisible(false);
    connect(clearAction, &QAction::triggered, this, &QLineEdit::clear);
    connect(this, &QLineEdit::textChanged, clearAction,
            [clearAction](const QString& text) { clearAction->setVisible(!text.isEmpty()); });
}

void CardSearchBox::keyPressEvent(QKeyEvent* event)
{
    // An empty box leaves Escape to whoever else wants it.
    if (event->key() == Qt::Key_Escape && !text().isEmpty()) {
        clear();
        event->accept();
        return;
    }
    QLineEdit::keyPressEvent(event);
}

void CardSearchBox::paintEvent(QPaintEvent* event)
{
    QLineEdit::paintEvent(event);
    if (!m_shown) {
        m_shown = true;
        emit firstShown();
    }
}
