// The deck builder's drawn icons: offered at the sizes they are drawn at, never blown up past
// the largest, scaled down in between, and greyed when their command is disabled, as any icon
// of the style is.

#include "deck/windows/deckicons.h"

#include <QImage>
#include <QTest>

// Each data row is one icon, and both tests run once per row. Drawing is checked by counting
// pixels, so a pixmap of the right size that is still blank fails.
class TestDeckIcons : public QObject
{
    Q_OBJECT

private slots:
    // The same six rows feed the greying test below, so any icon added here is checked there too.
    void eachIconIsDrawnAtTheSizeAsked_data()
    {
        QTest::addColumn<QIcon>("icon");
        QTest::newRow("new deck") << DeckIcons::newDeck();
        QTest::newRow("open deck") << DeckIcons::openDeck();
        QTest::newRow("save deck") << DeckIcons::saveDeck();
        QTest::newRow("print deck") << DeckIcons::printDeck();
        QTest::newRow("card filter") << DeckIcons::cardFilter();
        QTest::newRow("deck") << DeckIcons::deck();
    }

    void eachIconIsDrawnAtTheSizeAsked()
    {
        QFETCH(QIcon, icon);
        QVERIFY(!icon.isNull());
        // The list must match in this order. Side 22 in the loop below is not among these sizes,
        // so that case checks an image scaled down from the 24 size.
        QCOMPARE(icon.availableSizes(),
                 (QList<QSize>{{16, 16}, {20, 20}, {24, 24}, {32, 32}, {48, 48}}));
        for (const int side : {16, 22, 24, 48}) {
            const QImage drawn = icon.pixmap(side, side).toImage();
            QCOMPARE(drawn.size(), QSize(side, side));
            // More than a quarter of the area must be non-transparent: at side 16 that is more
            // than 64 of 256 pixels. The failure message names the side.
            QVERIFY2(visiblePixels(drawn) > side * side / 4, qPrintable(QString::number(side)));
        }
        // Asking for 64 gives the largest size, 48, rather than an enlarged image.
        QCOMPARE(icon.actualSize(QSize(64, 64)), QSize(48, 48));
        QCOMPARE(icon.pixmap(64, 64).size(), QSize(48, 48));
    }

    void aDisabledIconIsGreyed_data() { eachIconIsDrawnAtTheSizeAsked_data(); }

    void aDisabledIconIsGreyed()
    {
        QFETCH(QIcon, icon);
        // Both images go to the same 32-bit ARGB format so that their pixels are read alike.
        const QImage normal = icon.pixmap(24, 24).toImage().convertToFormat(QImage::Format_ARGB32);
        const QImage disabled =
            icon.pixmap(24, 24, QIcon::Disabled).toImage().convertToFormat(QImage::Format_ARGB32);
        QCOMPARE(disabled.size(), normal.size());
        QVERIFY(hasColour(normal));
        QVERIFY(!hasColour(disabled));
        // Without this check, an empty disabled image would pass the no-colour test on its own.
        QVERIFY(visiblePixels(disabled) > 0);
    }

private:
    static int visiblePixels(const QImage& image)
    {
        int visible = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                visible += qAlpha(image.pixel(x, y)) > 0 ? 1 : 0;
        return visible;
    }

    static bool hasColour(const QImage& image)
    {
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QColor colour = QColor::fromRgba(image.pixel(x, y));
                // QColor saturation runs from 0 to 255, so only pixels above a quarter saturation
                // count as coloured. Fully transparent pixels never count, whatever their stored
                // colour.
                if (colour.alpha() > 0 && colour.hsvSaturation() > 64)
                    return true;
            }
        }
        return false;
    }
};

// QTEST_MAIN gives the test a full application object, which rendering the icons into pixmaps
// needs; the rules test below gets by without one.
QTEST_MAIN(TestDeckIcons)
#include "tst_deckicons.moc"
