#include "cardui/cardlist.h"

#include <QMouseEvent>

CardList::CardList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    // Every line is one text line of the same font: the view need not measure each of them.
    setUniformItemSizes(true);
}

void CardList::setDragData(DragData dragData)
{
    m_dragData = std::move(dragData);
}

void CardList::setDragPicture(DragPicture dragPicture)
{
    m_dragPicture = std::move(dragPicture);
}

QList<int> CardList::selectedRows() const
{
    return CardDrag::selectedRows(*this);
}

void CardList::mouseMoveEvent(QMouseEvent* event)
{
    if (!CardDrag::mayDrag(event->buttons())) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void CardList::startDrag(Qt::DropActions)
{
    CardDrag::start(*this, m_dragData, m_dragPicture);
}
