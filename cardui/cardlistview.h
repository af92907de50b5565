#pragma once

#include "cardui/carddrag.h"

#include <QListView>

// A long list of card lines shown from a model, that cards are dragged out of (see CardDrag).
// Every line is one text line of one font, so the view never measures them one by one.
class CardListView : public QListView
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
