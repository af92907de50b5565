#pragma once

#include "cardui/firstfilledpaintreport.h"

#include <QApplication>
#include <QListView>
#include <QStringListModel>

// What the floor programs share with the deck builder's start: the names shown in a plain list
// of uniform rows in a real window, and, once that list has painted its rows and the paint has
// reached the screen, the same report the deck builder gives when its start is timed.
class FloorList
{
public:
    explicit FloorList(const QStringList& names) : m_names(names)
    {
        m_view.setUniformItemSizes(true);
        m_view.setModel(&m_names);
        new FirstFilledPaintReport(&m_view);
    }

    // Shows the list as the deck builder shows its window, and runs until the report.
    int exec()
    {
        m_view.showMaximized();
        return QApplication::exec();
    }

private:
    QStringListModel m_names;
    QListView m_view;
};
