#pragma once

#include <QRect>

// Where every region of the table window lies, in twips. Worked out from the client area as the
// window is laid out, and fixed for the window's life because the window cannot be resized.
struct BoardLayout
{
    // The window's outer size, and the client area inside a frame of ordinary thickness.
    static constexpr int outerWidth = 14985;
    static constexpr int outerHeight = 11370;
    static constexpr int innerWidth = 14865;
    static constexpr int innerHeight = 10965;

    static constexpr int labelHeight = 255;
    static constexpr int stockpileWidth = 750;
    static constexpr int stockpileHeight = 840;

    // Window regions, in the window's client area.
    QRect detailPanel;
    QRect pilesPanel; // the hand and scrapheap lists
    QRect turnPanel;
    QRect chatCaption; // "Type Message:"
    QRect chatEntry;
    QRect chatView;
    QRect surface;

    // Inside the hand and scrapheap panel.
    QRect ownName;
    QRect handCaption;
    QRect handList;
    QRect scrapheapCaption;
    QRect scrapheapList;
    QRect stockpileStatus;

    // On the table surface.
    QRect upperStockpile; // the joiner's
    QRect upperStockpileName;
    QRect lowerStockpile; // the host's
    QRect lowerStockpileName;

    static BoardLayout compute(int innerWidth = BoardLayout::innerWidth,
                               int innerHeight = BoardLayout::innerHeight);
};
