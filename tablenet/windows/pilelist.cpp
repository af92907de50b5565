/*
 * Makes a card list a drop target governed by a check its owner sets. Drags the check accepts are
 * taken, and a frame marks the list while they hover over it. A taken drop is reported through
 * dropped with its data. With no check set, every drag is refused.
 */
#include "tablenet/windows/pilelist.h"

#include <QDragEnterEvent>
#include <QDragLeaveEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QPainter>

PileList::PileList(QWidget* parent) : CardList(parent)
{
    setAcceptDrops(true);
    // Drops add to the pile as a whole; the list never moves its own lines about.
    setDragDropMode(QAbstractItemView::DragDrop);
    setDropIndicatorShown(false);
    // Pointing at a line shows its card in the detail panel.
    setMouseTracking(true);
}

void PileList::setDropCheck(DropCheck check)
{
    m_dropCheck = std::move(check);
}

bool PileList::takes(const QMimeData* data) const
{
    return m_dropCheck && m_dropCheck(data);
}

void PileList::dragEnterEvent(QDragEnterEvent* event)
{
    const bool taken = takes(event->mimeData());
    event->setAccepted(taken);
    if (taken)
        event->acceptProposedAction();
    // Only entering sets the frame; leaving or dropping clears it, and moves leave it alone.
    setHighlighted(taken);
}

void PileList::dragMoveEvent(QDragMoveEvent* event)
{
    const bool taken = takes(event->mimeData());
    event->setAccepted(taken);
    if (taken)
        event->acceptProposedAction();
}

void PileList::dragLeaveEvent(QDragLeaveEvent* event)
{
    setHighlighted(false);
    event->accept();
}

void PileList::dropEvent(QDropEvent* event)
{
    setHighlighted(false);
    if (!takes(event->mimeData())) {
        event->ignore();
        return;
    }
    event->acceptProposedAction();
    emit dropped(event->mimeData());
}

void PileList::paintEvent(QPaintEvent* event)
{
    CardList::paintEvent(event);
    if (!m_highlighted)
        return;
    QPainter painter(viewport());
    painter.setPen(QPen(palette().color(QPalette::Highlight), 3));
    // Insetting the rectangle keeps the 3-pixel pen inside the viewport, so no edge is clipped.
    painter.drawRect(viewport()->rect().adjusted(1, 1, -2, -2));
}

void PileList::setHighlighted(bool highlighted)
{
    // An unchanged state skips the repaint.
    if (m_highlighted == highlighted)
        return;
    m_highlighted = highlighted;
    viewport()->update();
}
