#pragma once

#include <QApplication>
#include <QEvent>
#include <QListView>
#include <QStringListModel>
#include <QTimer>

#include <chrono>
#include <cstdio>

// What the floor programs share with the deck builder's start: the names shown in a plain list
// of uniform rows in a real window, and, once that list has painted its rows and the paint has
// reached the screen, the steady clock's time on standard output before the program ends, the
// same report the deck builder gives when its start is timed.
class FloorList : public QObject
{
public:
    explicit FloorList(const QStringList& names) : m_names(names)
    {
        m_view.setUniformItemSizes(true);
        m_view.setModel(&m_names);
        m_view.viewport()->installEventFilter(this);
    }

    // Shows the list as the deck builder shows its window, and runs until the report.
    int exec()
    {
        m_view.showMaximized();
        return QApplication::exec();
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_names.rowCount() > 0) {
            watched->removeEventFilter(this);
            QTimer::singleShot(0, [] {
                const auto now = std::chrono::steady_clock::now().time_since_epoch();
                std::printf("painted %lld\n",
                            static_cast<long long>(
                                std::chrono::duration_cast<std::chrono::nanoseconds>(now).count()));
                std::fflush(stdout);
                QCoreApplication::quit();
            });
        }
        return false;
    }

private:
    QStringListModel m_names;
    QListView m_view;
};
