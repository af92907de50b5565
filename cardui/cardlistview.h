#pragma once

#include "cardui/carddrag.h"

#include <QTableView>

// A long list of card lines shown from a model, in columns whose headers sort it, that cards
// are dragged out of (see CardDrag). Every line is one text line of one font, so the view never
// measures them one by one, nor keeps anything for each.
class CardListView : public QTableView
{
    Q_OBJECT
public:
    explicit CardListView(QWidget* parent = nullptr);

    void setDragData(CardDrag::Data dragData);
    void setDragPicture(CardDrag::Picture dragPicture);

protected:
    void mouseMoveEvent(QMouseEvent* event) override;
    void startDrag(Qt::DropActions supportedActions) override;

private:
    CardDrag::Data m_dragData;
    CardDrag::Picture m_dragPicture;
};
