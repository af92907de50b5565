/*
 * Sets up a sortable table view of card lines and sends its drags through CardDrag. The
 * constructor fixes selection, row height and sorting once, and the setters store the callbacks.
 * The two overrides keep sweeps made with other buttons from reaching the base view, and hand a
 * started drag to CardDrag::start.
 */
#include "cardui/cardlistview.h"

#include <QHeaderView>
#include <QMouseEvent>

CardListView::CardListView(QWidget* parent) : QTableView(parent)
{
    setSelectionMode(QAbstractItemView::ExtendedSelection);
    setSelectionBehavior(QAbstractItemView::SelectRows);
    setDragEnabled(true);
    setEditTriggers(QAbstractItemView::NoEditTriggers);
    setShowGrid(false);
    setWordWrap(false);
    setTabKeyNavigation(false);
    setCornerButtonEnabled(false);
    verticalHeader()->hide();
    verticalHeader()->setSectionResizeMode(QHeaderView::Fixed);
    // Each row is the font's line height plus 2 pixels, e.g. 18 for a 16-pixel line height.
    verticalHeader()->setDefaultSectionSize(fontMetrics().height() + 2);
    QHeaderView* columns = horizontalHeader();
    columns->setHighlightSections(false);
    columns->setSectionsMovable(false);
    columns->setStretchLastSection(false);
    // Until a header is clicked the lines keep the order they came in; a third click on a
    // header gives that order back.
    columns->setSortIndicator(-1, Qt::AscendingOrder);
    columns->setSortIndicatorClearable(true);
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
        // The move is accepted without being passed on, so the base view neither starts a drag nor
        // acts on it.
        event->accept();
        return;
    }
    QTableView::mouseMoveEvent(event);
}

void CardListView::startDrag(Qt::DropActions)
{
    CardDrag::start(*this, m_dragData, m_dragPicture);
}
