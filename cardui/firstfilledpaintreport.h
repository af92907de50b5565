#pragma once

#include <QAbstractItemView>
#include <QCoreApplication>
#include <QEvent>
#include <QTimer>

#include <chrono>
#include <cstdio>

// For the start benchmark: once a list has painted its rows and that paint has reached the
// screen, the time on the steady clock goes to standard output ("painted <nanoseconds>") and
// the program ends. Until then the start is the program's own; only the list is watched. The
// deck builder and the floor programs it is timed against report alike through this one class.
class FirstFilledPaintReport : public QObject
{
public:
    static constexpr const char* variable = "IRONVALE_QUIT_AT_FIRST_PAINT";

    explicit FirstFilledPaintReport(QAbstractItemView* list) : QObject(list), m_list(list)
    {
        m_list->viewport()->installEventFilter(this);
    }

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint && m_list->model() && m_list->model()->rowCount() > 0) {
            watched->removeEventFilter(this);
            // The window is flushed to the screen after its widgets have painted.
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
    QAbstractItemView* m_list;
};
