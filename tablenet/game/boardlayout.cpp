/*
 * Computes every region of the table window from the client-area size: fixed twip offsets place
 * the panels, and the stockpiles and list heights take rounded shares of the surface or panel
 * height.
 */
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
    // Rounds to the nearest twip: 0.28 × 9155 = 2563.4 gives 2563.
    return int(std::lround(share * length));
}

} // namespace

BoardLayout BoardLayout::compute(int innerWidth, int innerHeight)
{
    BoardLayout l;
    l.detailPanel = QRect(0, innerHeight - detailHeight, detailWidth, detailHeight);
    l.pilesPanel = QRect(0, 0, panelWidth, l.detailPanel.top());

    // With the default 10965 client height, frameTop is 9255 and the surface is 9155 high, which
    // both stockpile positions are shared out from.
    const int frameTop = innerHeight - frameHeight;
    l.chatCaption = QRect(chatLeft, frameTop, messageLeft - chatLeft - 60, labelHeight);
    l.chatEntry = QRect(messageLeft, frameTop - 60, innerWidth - messageLeft, messageHeight);
    l.chatView = QRect(chatLeft, frameTop + labelHeight + 75, innerWidth - chatLeft, chatHeight);
    l.surface = QRect(tableLeft, 0, innerWidth - tableLeft, frameTop - 100);
    l.turnPanel = QRect(frameLeft, frameTop - 100, frameWidth, frameHeight);

    l.upperStockpile = QRect(0, fraction(0.28, l.surface.height()) - stockpileHeight,
                             stockpileWidth, stockpileHeight);
    l.upperStockpileName = QRect(60, l.upperStockpile.top() + 315, 720, labelHeight);
    l.lowerStockpile =
        QRect(0, fraction(0.72, l.surface.height()), stockpileWidth, stockpileHeight);
    l.lowerStockpileName = QRect(30, l.lowerStockpile.top() + 315, 750, labelHeight);

    const int panelHeight = l.pilesPanel.height();
    const int listHeight = fraction(0.42, panelHeight);
    l.ownName = QRect(90, 60, listWidth, 300);
    l.handCaption = QRect(90, 615 - labelHeight - 30, listWidth, labelHeight);
    l.handList = QRect(90, 615, listWidth, listHeight);
    // QRect::bottom() is top + height − 1, hence the + 1: with a 6000-high panel the hand list is
    // 2520 high and ends at 3134, so the caption starts at 3175.
    l.scrapheapCaption = QRect(75, l.handList.bottom() + 1 + 40, listWidth, labelHeight);
    l.stockpileStatus = QRect(75, panelHeight - labelHeight - 100, listWidth, labelHeight);
    // The scrapheap list stops short of the status line under it.
    const int scrapheapTop = l.scrapheapCaption.bottom() + 1 + 30;
    // At the default size scrapheapTop is 3460, and the room above the status line at 5645 is 5645
    // − 30 − 3460 = 2155, so the list gets 2155 rather than 2520.
    l.scrapheapList = QRect(75, scrapheapTop, listWidth,
                            std::min(listHeight, l.stockpileStatus.top() - 30 - scrapheapTop));
    return l;
}
