#pragma once

#include <QListWidget>
#include <QPixmap>

#include <functional>

class QMimeData;

// A list of card lines that cards are dragged out of: several lines at a time, and only with
// the left button alone, so a sweep with the right button never carries cards away.
class CardList : public QListWidget
{
    Q_OBJECT
public:
    // What a drag of these rows (in list order) carries; nullptr starts no drag.
    using DragData = std::function<QMimeData*(const QList<int>& rows)>;
    // The picture that follows the pointer while `count` cards are dragged.
    using DragPicture = std::function<QPixmap(int count)>;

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
