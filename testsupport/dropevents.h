#pragma once

#include <QApplication>
#include <QDragEnterEvent>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QList>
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

// One place a drag's pointer passes: the widget that takes drops there and the point in it.
struct DragStep
{
    QWidget* widget;
    QPoint point;
};

// Carries `data` along `path` as the window system delivers a drag from one widget to the next:
// a widget the pointer reaches gets an enter and then a move, each further point in it a move
// that starts with the answer to the last one, and a widget it leaves a leave. At the last
// point the button is released: the drop goes to the last widget if its last answer took the
// drag; otherwise the drag is given up. Whether the drop was taken.
inline bool dragAlong(const QList<DragStep>& path, const QMimeData* data)
{
    const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
    QWidget* current = nullptr;
    bool taken = false;
    Qt::DropAction action = Qt::IgnoreAction;
    for (const DragStep& step : path) {
        if (step.widget != current) {
            if (current) {
                QDragLeaveEvent leave;
                QApplication::sendEvent(current, &leave);
            }
            current = step.widget;
            QDragEnterEvent enter(step.point, actions, data, Qt::LeftButton, {});
            QApplication::sendEvent(current, &enter);
            taken = enter.isAccepted();
            action = enter.dropAction();
        }
        QDragMoveEvent move(step.point, actions, data, Qt::LeftButton, {});
        move.setDropAction(action);
        move.setAccepted(taken);
        QApplication::sendEvent(current, &move);
        taken = move.isAccepted();
        action = move.dropAction();
    }
    if (!current)
        return false;
    if (!taken) {
        QDragLeaveEvent leave;
        QApplication::sendEvent(current, &leave);
        return false;
    }
    QDropEvent dropped(QPointF(path.last().point), actions, data, Qt::LeftButton, {});
    QApplication::sendEvent(current, &dropped);
    // What a drop does is carried out once the drop has finished.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}
