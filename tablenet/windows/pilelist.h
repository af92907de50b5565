#pragma once

#include "cardui/cardlist.h"

#include <QMimeData>

#include <functional>

// The hand or scrapheap list of the table window: cards are dragged out of it and dropped on
// it. While a drag it takes hovers over it, a frame round the list says so. The line the pointer
// enters is reported by `entered`.
class PileList : public CardList
{
    Q_OBJECT

public:
    // Whether a drag carrying `data` may be dropped here.
    using DropCheck = std::function<bool(const QMimeData* data)>;

    explicit PileList(QWidget* parent = nullptr);
    void setDropCheck(DropCheck check);

signals:
    void dropped(const QMimeData* data);

protected:
    void dragEnterEvent(QDragEnterEvent* event) override;
    void dragMoveEvent(QDragMoveEvent* event) override;
    void dragLeaveEvent(QDragLeaveEvent* event) override;
    void dropEvent(QDropEvent* event) override;
    void paintEvent(QPaintEvent* event) override;

private:
    bool takes(const QMimeData* data) const;
    void setHighlighted(bool highlighted);

    DropCheck m_dropCheck;
    bool m_highlighted = false;
};
