#include "cardui/cardlistview.h"

#include <QMouseEvent>

CardListView::CardListView(QWidget* parent) : QListView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformItemSizes(true);
}

void CardListView::setDragData(CardDrag::Data dragData)
{
    m_dragData = std::move(dragData);
}

void CardListView::setDragPicture(CardDrag::Picture dragPicture)
{
    m_dragPicture = std::move(dragPicture);
}

void CardListView::mouseMoveEvent(QMouseEvent* event)
{
    if (!CardDrag::mayDrag(event->buttons())) {
        event->accept();
        return;
    }
    QListView::mouseMoveEvent(event);
}

void CardListView::startDrag(Qt::DropActions)
{
    CardDrag::start(*this, m_dragData, m_dragPicture);
}
