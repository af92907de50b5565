/*
 * Checks the table's geometry in twips with data-driven QTest cases: each _data slot builds named
 * rows, and its partner fetches them, sets up a fresh TableCards or BoardLayout, and compares one
 * result from TableGeometry or TableCards. Slots are numbered from 1 in placement order and keep
 * their numbers after takeOff, so the rows name cards by those numbers. ownedBy makes cards that
 * differ only in owner, which the band selection filters on.
 */
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/tablecards.h"
#include "tablenet/game/tablegeometry.h"

#include <QTest>

using TableGeometry::CardArea;

namespace {

// Builds a default PileCard with only its owner set, narrowed to qint16 for the field.
PileCard ownedBy(int owner)
{
    PileCard card;
    card.owner = qint16(owner);
    return card;
}

} // namespace

// Where things lie on the table in twips: what the pointer meets, what a band takes, where a
// moved or dropped card comes to rest.
class TestTableGeometry : public QObject
{
    Q_OBJECT

private slots:
    // Each step is "place", "front N" or "off N". The expected order runs from bottom to top, so
    // "front 1" on three cards gives {2, 3, 1}. Numbers keep counting after a removal: the third
    // placement in "placed after a removal" is slot 3. Fronting a gone or unknown slot changes
    // nothing, and neither does removing one.
    void stackingOrderFollowsPlacementsFrontsAndRemovals_data()
    {
        QTest::addColumn<QStringList>("steps");
        QTest::addColumn<QList<int>>("order");
        QTest::newRow("placed") << QStringList{"place", "place", "place"} << QList<int>{1, 2, 3};
        QTest::newRow("brought to front")
            << QStringList{"place", "place", "place", "front 1"} << QList<int>{2, 3, 1};
        QTest::newRow("the top card to front")
            << QStringList{"place", "place", "front 2"} << QList<int>{1, 2};
        QTest::newRow("taken off")
            << QStringList{"place", "place", "place", "off 2"} << QList<int>{1, 3};
        QTest::newRow("placed after a removal lies on top")
            << QStringList{"place", "place", "off 1", "place", "front 2"} << QList<int>{3, 2};
        QTest::newRow("a gone card is not brought back")
            << QStringList{"place", "place", "off 1", "front 1"} << QList<int>{2};
        QTest::newRow("no such slot") << QStringList{"place", "front 7", "off 0"} << QList<int>{1};
    }

    void stackingOrderFollowsPlacementsFrontsAndRemovals()
    {
        QFETCH(QStringList, steps);
        QFETCH(QList<int>, order);
        TableCards table;
        for (const QString& step : steps) {
            const QStringList words = step.split(u' ');
            // Any first word other than place or front is taken as off. words[1] is read only in
            // those two branches, so a bare "place" needs no argument.
            if (words[0] == "place")
                table.place(ownedBy(0), 0, 0, CardPicture::Red);
            else if (words[0] == "front")
                table.bringToFront(words[1].toInt());
            else
                table.takeOff(words[1].toInt());
        }
        QCOMPARE(table.stackingOrder(), order);
    }

    // The face is the picture's top-left 690 x 780, and the rest of the 750 x 825 picture is rim,
    // both half-open. For slot 4 at (5000, 1000), x 5689 is the last face twip, 5690 to 5749 is
    // rim and 5750 is outside. At (1600, 1200), slot 2's rim (x 1590 to 1649) lies over slot 1's
    // face, and the upper card wins. At x 1680, slot 2 has ended and slot 1's face, which reaches
    // 1689, takes the point.
    void theTopmostCardTakesThePoint_data()
    {
        QTest::addColumn<int>("toFront");
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("slot"); // 0: no card
        QTest::addColumn<CardArea>("area");
        // Slot 1 at (1000, 1000) under slot 2 at (900, 900); slot 3 at (3000, 1000) has left
        // the table; slot 4 at (5000, 1000) lies alone. Pictures are 750 x 825, faces 690 x 780.
        QTest::newRow("face") << 0 << QPoint(5100, 1100) << 4 << CardArea::Face;
        QTest::newRow("top left corner") << 0 << QPoint(5000, 1000) << 4 << CardArea::Face;
        QTest::newRow("last twip of the face") << 0 << QPoint(5689, 1779) << 4 << CardArea::Face;
        QTest::newRow("right rim") << 0 << QPoint(5690, 1100) << 4 << CardArea::Rim;
        QTest::newRow("bottom rim") << 0 << QPoint(5100, 1780) << 4 << CardArea::Rim;
        QTest::newRow("last twip of the picture") << 0 << QPoint(5749, 1824) << 4 << CardArea::Rim;
        QTest::newRow("right of the picture") << 0 << QPoint(5750, 1100) << 0 << CardArea::Face;
        QTest::newRow("below the picture") << 0 << QPoint(5100, 1825) << 0 << CardArea::Face;
        QTest::newRow("left of the picture") << 0 << QPoint(4999, 1100) << 0 << CardArea::Face;
        QTest::newRow("the upper card's face") << 0 << QPoint(1500, 1500) << 2 << CardArea::Face;
        QTest::newRow("the upper card's rim over the lower face")
            << 0 << QPoint(1600, 1200) << 2 << CardArea::Rim;
        QTest::newRow("the lower card beside the upper")
            << 0 << QPoint(1680, 1200) << 1 << CardArea::Face;
        QTest::newRow("the lower card brought to front")
            << 1 << QPoint(1600, 1200) << 1 << CardArea::Face;
        QTest::newRow("a card that left the table")
            << 0 << QPoint(3100, 1100) << 0 << CardArea::Face;
        // Slot 5 at (-500, -400) sticks out above and left of the table; slot 6 was placed at
        // (8000, 8000) and moved to (6000, 3000).
        QTest::newRow("out of the table") << 0 << QPoint(-100, -100) << 5 << CardArea::Face;
        QTest::newRow("where a moved card was") << 0 << QPoint(8100, 8100) << 0 << CardArea::Face;
        QTest::newRow("where it went") << 0 << QPoint(6100, 3100) << 6 << CardArea::Face;
    }

    void theTopmostCardTakesThePoint()
    {
        QFETCH(int, toFront);
        QFETCH(QPoint, point);
        QFETCH(int, slot);
        QFETCH(CardArea, area);
        TableCards table;
        table.place(ownedBy(0), 1000, 1000, CardPicture::Red);
        table.place(ownedBy(1), 900, 900, CardPicture::Blue);
        table.place(ownedBy(0), 3000, 1000, CardPicture::Red);
        table.place(ownedBy(0), 5000, 1000, CardPicture::Green);
        // Slot 3 leaves before slots 5 and 6 are placed, yet they still get numbers 5 and 6, so
        // moveTo(6, ...) reaches the last card placed.
        table.takeOff(3);
        table.place(ownedBy(0), -500, -400, CardPicture::Red);
        table.place(ownedBy(0), 8000, 8000, CardPicture::Red);
        table.moveTo(6, 6000, 3000);
        if (toFront)
            table.bringToFront(toFront);

        const auto hit = TableGeometry::cardAt(table, point);
        // No card under the point reads as slot 0. The area is compared only on a hit, so the Face
        // given in the miss rows is never checked.
        QCOMPARE(hit ? hit->slot : 0, slot);
        if (hit)
            QCOMPARE(hit->area, area);
    }

    void stockpilesTakeTheirPicturesAndLabels_data()
    {
        QTest::addColumn<QPoint>("point");
        QTest::addColumn<int>("stockpile"); // 1 lower, 0 upper, -1 none
        // On the table of the window's one size: the upper picture spans y 1723 to 2562 and
        // its label x 60 to 779; the lower picture y 6592 to 7431 and its label x 30 to 779.
        QTest::newRow("upper picture") << QPoint(375, 2000) << 0;
        QTest::newRow("upper label beside the picture") << QPoint(770, 2100) << 0;
        QTest::newRow("above the upper picture") << QPoint(375, 1722) << -1;
        QTest::newRow("lower picture") << QPoint(375, 7000) << 1;
        QTest::newRow("lower picture's last twip") << QPoint(749, 7431) << 1;
        QTest::newRow("lower label beside the picture") << QPoint(770, 7000) << 1;
        QTest::newRow("right of the lower label") << QPoint(780, 7000) << -1;
        QTest::newRow("below the lower picture") << QPoint(375, 7432) << -1;
        QTest::newRow("the bare table") << QPoint(4000, 4000) << -1;
    }

    // stockpileAt is given the layout alone, with no cards, and its result is turned into 1 for
    // lower, 0 for upper or -1 for none. The lower picture ends at x 749 and y 7431, so x 770 at y
    // 7000 is past the picture but still on its label, which ends at 779.
    void stockpilesTakeTheirPicturesAndLabels()
    {
        QFETCH(QPoint, point);
        QFETCH(int, stockpile);
        const auto lower = TableGeometry::stockpileAt(BoardLayout::compute(), point);
        QCOMPARE(lower ? int(*lower) : -1, stockpile);
    }

    void theBandOpensInEveryDirection_data()
    {
        QTest::addColumn<QPoint>("press");
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("band");
        QTest::newRow("right and down")
            << QPoint(1000, 1000) << QPoint(1500, 1300) << QRect(1000, 1000, 500, 300);
        QTest::newRow("not moved")
            << QPoint(1000, 1000) << QPoint(1000, 1000) << QRect(1000, 1000, 0, 0);
        QTest::newRow("up and left")
            << QPoint(1000, 1000) << QPoint(500, 400) << QRect(500, 400, 500, 600);
        QTest::newRow("left and down")
            << QPoint(1000, 1000) << QPoint(500, 1400) << QRect(500, 1000, 500, 400);
        QTest::newRow("right and up")
            << QPoint(1000, 1000) << QPoint(1200, 900) << QRect(1000, 900, 200, 100);
        QTest::newRow("straight up, a line")
            << QPoint(1000, 1000) << QPoint(1000, 300) << QRect(1000, 300, 0, 700);
    }

    // The band spans from the smaller to the larger coordinate of press and pointer on each axis,
    // with the distances as its size. Press (1000, 1000) and pointer (500, 400) give top left
    // (500, 400) and 500 x 600. A pointer that never moved gives 0 x 0 at the press, and a purely
    // vertical pull gives width 0.
    void theBandOpensInEveryDirection()
    {
        QFETCH(QPoint, press);
        QFETCH(QPoint, pointer);
        QFETCH(QRect, band);
        const QRect opened = TableGeometry::band(press, pointer);
        QCOMPARE(opened.topLeft(), band.topLeft());
        QCOMPARE(opened.size(), band.size());
    }

    // A card is taken when any of its four corners lies in the band, with the band's far edges
    // counted. So QRect(800, 800, 200, 200) reaches (1000, 1000), and an empty band exactly on
    // (1750, 1825) still takes slot 1. Bands wholly inside a card, or crossing it without a
    // corner, take nothing. Only cards of the given owner that are still on the table count, and
    // the two-card row expects ascending slots.
    void theBandTakesOwnCardsWithACornerInside_data()
    {
        QTest::addColumn<QRect>("band");
        QTest::addColumn<int>("owner");
        QTest::addColumn<QList<int>>("selected");
        // Player 0's cards: slot 1 at (1000, 1000), corners x 1000 and 1750, y 1000 and 1825;
        // slot 2 at (3000, 1000); slot 4 at (5000, 1000), taken off the table. Player 1's card:
        // slot 3 at (1000, 3000).
        QTest::newRow("top left corner") << QRect(900, 900, 200, 200) << 0 << QList<int>{1};
        QTest::newRow("bottom right corner") << QRect(1700, 1800, 100, 100) << 0 << QList<int>{1};
        QTest::newRow("top right corner") << QRect(1700, 900, 100, 200) << 0 << QList<int>{1};
        QTest::newRow("bottom left corner") << QRect(900, 1800, 200, 100) << 0 << QList<int>{1};
        QTest::newRow("corner on the band's right and bottom edges")
            << QRect(800, 800, 200, 200) << 0 << QList<int>{1};
        QTest::newRow("a band of no size on a corner")
            << QRect(1750, 1825, 0, 0) << 0 << QList<int>{1};
        QTest::newRow("one twip beyond the corner")
            << QRect(1751, 1826, 100, 100) << 0 << QList<int>{};
        QTest::newRow("a band inside the card") << QRect(1100, 1100, 300, 300) << 0 << QList<int>{};
        QTest::newRow("a band across the card") << QRect(900, 1100, 1000, 100) << 0 << QList<int>{};
        QTest::newRow("the opponent's card") << QRect(900, 2900, 200, 200) << 0 << QList<int>{};
        QTest::newRow("the opponent's card, for the opponent")
            << QRect(900, 2900, 200, 200) << 1 << QList<int>{3};
        QTest::newRow("a card that left the table")
            << QRect(4900, 900, 200, 200) << 0 << QList<int>{};
        QTest::newRow("two cards") << QRect(900, 900, 2200, 200) << 0 << QList<int>{1, 2};
    }

    void theBandTakesOwnCardsWithACornerInside()
    {
        QFETCH(QRect, band);
        QFETCH(int, owner);
        QFETCH(QList<int>, selected);
        TableCards table;
        table.place(ownedBy(0), 1000, 1000, CardPicture::Red);
        table.place(ownedBy(0), 3000, 1000, CardPicture::Red);
        table.place(ownedBy(1), 1000, 3000, CardPicture::Red);
        table.place(ownedBy(0), 5000, 1000, CardPicture::Red);
        // Slot 4 keeps its coordinates after leaving, so the "left the table" row checks that a
        // band over them does not bring it back.
        table.takeOff(4);
        QCOMPARE(TableGeometry::cardsInBand(table, band, owner), selected);
    }

    void aMovedCardStaysOnTheTable_data()
    {
        QTest::addColumn<QPoint>("moved");
        QTest::addColumn<QPoint>("rests");
        // On a table 10000 x 8000 twips; a card is 750 x 825.
        QTest::newRow("inside") << QPoint(500, 600) << QPoint(500, 600);
        QTest::newRow("past the left edge") << QPoint(-200, 600) << QPoint(1, 600);
        QTest::newRow("on the top edge") << QPoint(500, 0) << QPoint(500, 1);
        QTest::newRow("at the top left corner") << QPoint(1, 1) << QPoint(1, 1);
        QTest::newRow("touching the right edge") << QPoint(9250, 600) << QPoint(9250, 600);
        QTest::newRow("past the right edge") << QPoint(9251, 600) << QPoint(9175, 600);
        QTest::newRow("touching the bottom edge") << QPoint(500, 7175) << QPoint(500, 7175);
        QTest::newRow("past the bottom edge") << QPoint(500, 7176) << QPoint(500, 7100);
        QTest::newRow("past the bottom left corner") << QPoint(-50, 9000) << QPoint(1, 7100);
    }

    // The top left is held at 1 or more on both axes. Past the right or bottom edge, it is pulled
    // back a further 75 twips: 9251 + 750 overshoots 10000, so x becomes 10000 - 750 - 75 = 9175,
    // while 9250 just touches the edge and stays. Each axis follows its own rule, so (-50, 9000)
    // gives (1, 7100).
    void aMovedCardStaysOnTheTable()
    {
        QFETCH(QPoint, moved);
        QFETCH(QPoint, rests);
        QCOMPARE(TableGeometry::clamped(moved, QSize(10000, 8000)), rests);
    }

    // A revealed card goes to the first spot of the row beside its stockpile that no card on the
    // table covers, never onto the picture or its name label.
    void aRevealedCardLiesBesideItsStockpile_data()
    {
        QTest::addColumn<QList<QPoint>>("lying"); // cards on the table, top left corners
        QTest::addColumn<QList<int>>("gone");     // of those, the ones taken off again
        QTest::addColumn<int>("left");
        // The row lies at the lower stockpile's top, with spots from x 770 in steps of 770. A card
        // at top - 800 is 825 tall, so it still covers the row's first 25 twips, and its x 100 to
        // 849 crosses the first spot, which leaves 1540. At top - 825, the card ends one twip
        // above the row.
        const int top = BoardLayout::compute().lowerStockpile.top();
        QTest::newRow("an empty row") << QList<QPoint>{} << QList<int>{} << 770;
        QTest::newRow("the first spot taken") << QList<QPoint>{{770, top}} << QList<int>{} << 1540;
        QTest::newRow("a card reaching into the row from above")
            << QList<QPoint>{{100, top - 800}} << QList<int>{} << 1540;
        QTest::newRow("a card just above the row leaves it free")
            << QList<QPoint>{{770, top - 825}} << QList<int>{} << 770;
        QTest::newRow("a card taken off leaves its spot free")
            << QList<QPoint>{{770, top}} << QList<int>{1} << 770;
        QList<QPoint> full;
        // Fills every spot whose card would end within the surface width. With nothing free, the
        // expected answer falls back to the first spot, 770.
        for (int x = 770; x + 750 <= BoardLayout::compute().surface.width(); x += 770)
            full.append({x, top});
        QTest::newRow("a full row: the first spot") << full << QList<int>{} << 770;
    }

    void aRevealedCardLiesBesideItsStockpile()
    {
        QFETCH(QList<QPoint>, lying);
        QFETCH(QList<int>, gone);
        QFETCH(int, left);
        const BoardLayout layout = BoardLayout::compute();
        TableCards table;
        for (const QPoint& corner : lying)
            table.place(ownedBy(0), corner.x(), corner.y(), CardPicture::Red);
        for (int slot : gone)
            table.takeOff(slot);
        const QPoint spot =
            TableGeometry::besideStockpile(table, layout.lowerStockpile, layout.surface.width());
        QCOMPARE(spot, QPoint(left, layout.lowerStockpile.top()));
        const QRect revealed(spot, QSize(TableSlot::width, TableSlot::height));
        // The spot is also checked against the layout: the card's picture must miss the stockpile
        // picture, and its centre must not count as a stockpile hit, which covers the name label
        // as well.
        QVERIFY(!revealed.intersects(layout.lowerStockpile));
        QVERIFY(!TableGeometry::stockpileAt(layout, revealed.center()));
    }

    void aDroppedCardIsCentredOnTheDropPoint_data()
    {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<QPoint>("topLeft");
        // Half a card is 375 x 412.5 twips; a half twip goes to the even neighbour.
        QTest::newRow("587.5 to 588") << QPoint(1000, 1000) << QPoint(625, 588);
        QTest::newRow("588.5 to 588") << QPoint(1000, 1001) << QPoint(625, 588);
        QTest::newRow("589.5 to 590") << QPoint(1000, 1002) << QPoint(625, 590);
        QTest::newRow("on a pixel") << QPoint(1500, 3015) << QPoint(1125, 2602);
        QTest::newRow("-412.5 to -412") << QPoint(0, 0) << QPoint(-375, -412);
        QTest::newRow("-411.5 to -412") << QPoint(1, 1) << QPoint(-374, -412);
        QTest::newRow("-397.5 to -398") << QPoint(15, 15) << QPoint(-360, -398);
    }

    void aDroppedCardIsCentredOnTheDropPoint()
    {
        QFETCH(QPoint, drop);
        QFETCH(QPoint, topLeft);
        // The top left is the drop point less half a card (375 x 412.5), with a half twip rounded
        // to the even neighbour. y 1000 gives 587.5, rounded to 588; y 1001 gives 588.5, also 588;
        // y 0 gives -412.5, rounded to -412. x is always a whole 375 away, so it stays exact.
        QCOMPARE(TableGeometry::dropCentre(drop), topLeft);
    }
};

// Runs the slots under a QCoreApplication rather than a QApplication; these checks create no
// widgets.
QTEST_GUILESS_MAIN(TestTableGeometry)
#include "tst_tablegeometry.moc"
