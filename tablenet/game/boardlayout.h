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
    QRect picture1; // card detail panel
    QRect picture3; // hand and scrapheap panel
    QRect frame1;   // turn and phase panel
    QRect label4;   // "Type Message:"
    QRect tmess;    // message line
    QRect tchat;    // chat pane
    QRect b1;       // the table surface

    // Inside the hand and scrapheap panel.
    QRect lyou;
    QRect handCaption;
    QRect list3;
    QRect label5;
    QRect list2;
    QRect lpile;

    // On the table surface.
    QRect ostock; // the joiner's stockpile, upper
    QRect lsoppo;
    QRect image2; // the host's stockpile, lower
    QRect lsname;

    static BoardLayout compute(int innerWidth = BoardLayout::innerWidth,
                               int innerHeight = BoardLayout::innerHeight);
};
