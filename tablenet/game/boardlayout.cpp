#include "tablenet/game/boardlayout.h"

#include <algorithm>
#include <cmath>

namespace {

constexpr int panelWidth = 3375;
constexpr int detailWidth = 3345;
constexpr int detailHeight = 4965;
constexpr int tableLeft = 3450;
constexpr int frameLeft = 3540;
constexpr int frameWidth = 2550;
constexpr int frameHeight = 1710;
constexpr int chatLeft = 6150;
constexpr int messageLeft = 7515;
constexpr int messageHeight = 315;
constexpr int chatHeight = 1350;
constexpr int listWidth = 3180;

int fraction(double share, int length)
{
    return int(std::lround(share * length));
}

} // namespace

BoardLayout BoardLayout::compute(int innerWidth, int innerHeight)
{
    BoardLayout l;
    l.picture1 = QRect(0, innerHeight - detailHeight, detailWidth, detailHeight);
    l.picture3 = QRect(0, 0, panelWidth, l.picture1.top());

    const int frameTop = innerHeight - frameHeight;
    l.label4 = QRect(chatLeft, frameTop, messageLeft - chatLeft - 60, labelHeight);
    l.tmess = QRect(messageLeft, frameTop - 60, innerWidth - messageLeft, messageHeight);
    l.tchat = QRect(chatLeft, frameTop + labelHeight + 75, innerWidth - chatLeft, chatHeight);
    l.b1 = QRect(tableLeft, 0, innerWidth - tableLeft, frameTop - 100);
    l.frame1 = QRect(frameLeft, frameTop - 100, frameWidth, frameHeight);

    l.ostock =
        QRect(0, fraction(0.28, l.b1.height()) - stockpileHeight, stockpileWidth, stockpileHeight);
    l.lsoppo = QRect(60, l.ostock.top() + 315, 720, labelHeight);
    l.image2 = QRect(0, fraction(0.72, l.b1.height()), stockpileWidth, stockpileHeight);
    l.lsname = QRect(30, l.image2.top() + 315, 750, labelHeight);

    const int panelHeight = l.picture3.height();
    const int listHeight = fraction(0.42, panelHeight);
    l.lyou = QRect(90, 60, listWidth, 300);
    l.handCaption = QRect(90, 615 - labelHeight - 30, listWidth, labelHeight);
    l.list3 = QRect(90, 615, listWidth, listHeight);
    l.label5 = QRect(75, l.list3.bottom() + 1 + 40, listWidth, labelHeight);
    l.lpile = QRect(75, panelHeight - labelHeight - 100, listWidth, labelHeight);
    // The scrapheap list stops short of the status line under it.
    const int list2Top = l.label5.bottom() + 1 + 30;
    l.list2 = QRect(75, list2Top, listWidth, std::min(listHeight, l.lpile.top() - 30 - list2Top));
    return l;
}
