#pragma once

#include "tablenet/game/stockpileview.h"

// One of the own stockpile viewer's five buttons pressed on a row, the button picked by a
// number (any number; it is taken modulo five), for the players that press them at random.
inline void pressViewerButton(StockpileView& view, unsigned button, int row)
{
    switch (button % 5) {
    case 0:
        view.up(row);
        break;
    case 1:
        view.down(row);
        break;
    case 2:
        view.restock(row);
        break;
    case 3:
        // Taken without showing it, as a player who answers No.
        view.moveToHand(row, view.card(row), false);
        break;
    default:
        view.scrap(row);
        break;
    }
}
