#pragma once

#include <QCoreApplication>
#include <QRect>
#include <QScrollBar>
#include <QStyle>
#include <QStyleOptionSlider>
#include <QTest>

// Presses a scroll bar the way a user does: on the arrows the style draws, or with its keys.
namespace ScrollBarArrows {

// Where the style draws a part of the bar, from the same options the bar paints with.
inline QRect partOf(const QScrollBar* bar, QStyle::SubControl part)
{
    QStyleOptionSlider option;
    option.initFrom(bar);
    option.subControls = QStyle::SC_All;
    option.orientation = bar->orientation();
    option.minimum = bar->minimum();
    option.maximum = bar->maximum();
    option.sliderPosition = bar->sliderPosition();
    option.sliderValue = bar->value();
    option.singleStep = bar->singleStep();
    option.pageStep = bar->pageStep();
    option.upsideDown = bar->invertedAppearance();
    return bar->style()->subControlRect(QStyle::CC_ScrollBar, &option, part, bar);
}

enum class Press { UpArrow, DownArrow, UpKey, DownKey };

// The middle of the arrow drawn at the top of the bar, or at its bottom.
inline QPoint arrowCentre(const QScrollBar* bar, bool top)
{
    const QRect sub = partOf(bar, QStyle::SC_ScrollBarSubLine);
    const QRect add = partOf(bar, QStyle::SC_ScrollBarAddLine);
    if (!bar->isVisible() || sub.isEmpty() || add.isEmpty() || sub.intersects(add))
        qFatal("the bar shows no arrows to press");
    const bool subOnTop = sub.top() < add.top();
    return (top == subOnTop ? sub : add).center();
}

// Clicks the arrow drawn at the top or at the bottom of the bar, or presses a key on it. What
// the bar's owner posts in answer runs after each click, as the event loop runs it between two
// clicks of a hand.
inline void press(QScrollBar* bar, Press what, int times = 1)
{
    for (int i = 0; i < times; ++i) {
        switch (what) {
        case Press::UpArrow:
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrowCentre(bar, true));
            break;
        case Press::DownArrow:
            QTest::mouseClick(bar, Qt::LeftButton, {}, arrowCentre(bar, false));
            break;
        case Press::UpKey:
            QTest::keyClick(bar, Qt::Key_Up);
            break;
        case Press::DownKey:
            QTest::keyClick(bar, Qt::Key_Down);
            break;
        }
        QCoreApplication::processEvents();
    }
}

// Presses the mouse button on the arrow at the top of the bar and keeps it down: the bar steps
// once, and on by itself after a while, until letGoOfUpArrow().
inline void holdUpArrow(QScrollBar* bar)
{
    QTest::mousePress(bar, Qt::LeftButton, {}, arrowCentre(bar, true));
}

inline void letGoOfUpArrow(QScrollBar* bar)
{
    QTest::mouseRelease(bar, Qt::LeftButton, {}, arrowCentre(bar, true));
}

} // namespace ScrollBarArrows
