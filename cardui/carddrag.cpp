/*
 * Builds a copy drag out of a list view's selection. selectedRows collects the selected rows once
 * each, and start passes them to the Data callback for the payload and to the Picture callback for
 * the image, then runs the drag until it ends.
 */
#include "cardui/carddrag.h"

#include <QAbstractItemView>
#include <QDrag>
#include <QItemSelectionModel>
#include <QMimeData>

#include <algorithm>

namespace CardDrag {

bool mayDrag(Qt::MouseButtons buttons)
{
    return buttons == Qt::NoButton || buttons == Qt::LeftButton;
}

QList<int> selectedRows(const QAbstractItemView& list)
{
    QList<int> rows;
    const QModelIndexList selected = list.selectionModel()->selectedIndexes();
    rows.reserve(selected.size());
    for (const QModelIndex& index : selected)
        rows.append(index.row());
    // A line of several columns is selected in each of them.
    std::sort(rows.begin(), rows.end());
    // Example: rows 3, 1, 3 become 1, 3. unique only drops equal neighbours, which is why the rows
    // are sorted first.
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    return rows;
}

void start(QAbstractItemView& list, const Data& data, const Picture& picture)
{
    const QList<int> rows = selectedRows(list);
    if (rows.isEmpty() || !data)
        return;
    QMimeData* carried = data(rows);
    if (!carried)
        return;
    // Qt deletes the drag when it is over.
    auto* drag = new QDrag(&list);
    drag->setMimeData(carried);
    if (picture) {
        const QPixmap shown = picture(int(rows.size()));
        drag->setPixmap(shown);
        // The hot spot sits a quarter of the way in from the top left, e.g. 8, 12 for a 32 by 48
        // picture.
        drag->setHotSpot(QPoint(shown.width() / 4, shown.height() / 4));
    }
    drag->exec(Qt::CopyAction, Qt::CopyAction);
}

} // namespace CardDrag
