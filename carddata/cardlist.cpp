#include "carddata/cardlist.h"

#include <QDrag>
#include <QMimeData>
#include <QMouseEvent>

#include <algorithm>

CardList::CardList(QWidget* parent) : QListWidget(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setDragEnabled(true);
    // Every line is one text line of the same font: the view need not measure each of them,
    // which keeps a list of tens of thousands of cards quick to fill.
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
    QList<int> rows;
    const QModelIndexList selected = selectionModel()->selectedIndexes();
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    std::sort(rows.begin(), rows.end());
    return rows;
}

void CardList::mouseMoveEvent(QMouseEvent* event)
{
    if (event->buttons() != Qt::NoButton && event->buttons() != Qt::LeftButton) {
        event->accept();
        return;
    }
    QListWidget::mouseMoveEvent(event);
}

void CardList::startDrag(Qt::DropActions)
{
    const QList<int> rows = selectedRows();
    if (rows.isEmpty() || !m_dragData)
        return;
    QMimeData* data = m_dragData(rows);
    if (!data)
        return;
    // Qt deletes the drag when it is over.
    auto* drag = new QDrag(this);
    drag->setMimeData(data);
    if (m_dragPicture) {
        const QPixmap picture = m_dragPicture(int(rows.size()));
        drag->setPixmap(picture);
        drag->setHotSpot(QPoint(picture.width() / 4, picture.height() / 4));
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}
