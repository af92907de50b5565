#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QMimeData>
#include <QWidget>

// Drops `data` on `target` at `point` through the target's own handlers, as the window system
// delivers a drop: enter, move, drop. False when the target turned it away at any step.
inline bool dropOn(QWidget* target, const QPoint& point, const QMimeData* data)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QDragEnterEvent enter(point, actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(point, actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropped(QPointF(point), actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    // What a drop does is carried out once the drop has finished.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}
