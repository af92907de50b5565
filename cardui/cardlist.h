#pragma once

#include "cardui/carddrag.h"

#include <QListWidget>

// A short list of card lines that cards are dragged out of (see CardDrag).
class CardList : public QListWidget
{
    Q_OBJECT
public:
    using DragData = CardDrag::Data;
    using DragPicture = CardDrag::Picture;

    explicit CardList(QWidget* parent = nullptr);

    void setDragData(DragData dragData);
    void setDragPicture(DragPicture dragPicture);
    // The selected rows, in list order.
    QList<int> selectedRows() const;

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    DragData m_dragData;
    DragPicture m_dragPicture;
};
