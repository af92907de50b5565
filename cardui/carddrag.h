#pragma once

#include <QList>
#include <QPixmap>
#include <Qt>

#include <functional>

class QAbstractItemView;
class QMimeData;

// Dragging cards out of a list of card lines: several lines at a time, and only with the left
// button alone, so a sweep with the right button never carries cards away.
namespace CardDrag {

// What a drag of these rows (in list order) carries; nullptr starts no drag.
using Data = std::function<QMimeData*(const QList<int>& rows)>;
// The picture that follows the pointer while `count` cards are dragged.
using Picture = std::function<QPixmap(int count)>;

// Whether a move with these buttons held may drag cards.
bool mayDrag(Qt::MouseButtons buttons);
// The selected rows of the list, in list order.
QList<int> selectedRows(const QAbstractItemView& list);
// Drags the selected rows out of the list; returns when the drag is over.
void start(QAbstractItemView& list, const Data& data, const Picture& picture);

} // namespace CardDrag
