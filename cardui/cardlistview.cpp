#include "cardui/cardlistview.h"

#include <QHeaderView>
#include <QMouseEvent>

CardListView::CardListView(QWidget* parent) : QTreeView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setUniformRowHeights(true);
    setRootIsDecorated(false);
    setItemsExpandable(false);
    setAllColumnsShowFocus(true);
    // Until a header is clicked the lines keep the order they came in; a third click on a
    // header gives that order back.
    header()->setSortIndicator(-1, Qt::AscendingOrder);
    header()->setSortIndicatorClearable(true);
    header()->setStretchLastSection(false);
    header()->setSectionsMovable(false);
    setSortingEnabled(true);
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
    QTreeView::mouseMoveEvent(event);
}

void CardListView::startDrag(Qt::DropActions)
{
    CardDrag::start(*this, m_dragData, m_dragPicture);
}
