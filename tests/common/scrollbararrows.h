#pragma once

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

// Clicks the arrow drawn at the top or at the bottom of the bar, or presses a key on it.
inline void press(QScrollBar* bar, Press what, int times = 1)
{
    const QRect sub = partOf(bar, QStyle::SC_ScrollBarSubLine);
    const QRect add = partOf(bar, QStyle::SC_ScrollBarAddLine);
    if (!bar->isVisible() || sub.isEmpty() || add.isEmpty() || sub.intersects(add))
        qFatal("the bar shows no arrows to press");
    const QRect top = sub.top() < add.top() ? sub : add;
    const QRect bottom = sub.top() < add.top() ? add : sub;
    for (int i = 0; i < times; ++i) {
        switch (what) {
        case Press::UpArrow:
            QTest::mouseClick(bar, Qt::LeftButton, {}, top.center());
            break;
        case Press::DownArrow:
            QTest::mouseClick(bar, Qt::LeftButton, {}, bottom.center());
            break;
        case Press::UpKey:
            QTest::keyClick(bar, Qt::Key_Up);
            break;
        case Press::DownKey:
            QTest::keyClick(bar, Qt::Key_Down);
            break;
        }
    }
}

} // namespace ScrollBarArrows
