/*
 * Finds a font and line breaks that fit a text into a box. wrapInto lays the text out at the box's
 * width and measures the result. shrinkToFit steps the font's size and stretch downward, calling
 * wrapInto at each step until one fits.
 */
#include "cardui/textfitting.h"

#include <QFontMetricsF>
#include <QTextLayout>

namespace TextFitting {

bool wrapInto(const QString& text, const QRect& box, const QFont& font,
              QTextOption::WrapMode wrapMode, QStringList* lines)
{
    const QFontMetricsF metrics(font);
    QTextLayout layout(text, font);
    QTextOption option;
    option.setWrapMode(wrapMode);
    layout.setTextOption(option);
    lines->clear();
    bool fits = true;
    layout.beginLayout();
    for (QTextLine line = layout.createLine(); line.isValid(); line = layout.createLine()) {
        line.setLineWidth(box.width());
        const QString shown = text.mid(line.textStart(), line.textLength()).trimmed();
        // Under WordWrap a single word wider than the box still makes a line wider than the box,
        // and this check catches it.
        fits = fits && metrics.horizontalAdvance(shown) <= box.width();
        lines->append(shown);
    }
    layout.endLayout();
    // Example: 4 lines with a line height of 15 pixels need a box at least 60 pixels high.
    return fits && lines->size() * metrics.height() <= box.height();
}

bool shrinkToFit(const QString& text, const QRect& box, int smallestPixelSize,
                 std::span<const int> stretches, QFont* font, QStringList* lines)
{
    const int largest = font->pixelSize();
    for (const QTextOption::WrapMode wrapMode :
         {QTextOption::WordWrap, QTextOption::WrapAtWordBoundaryOrAnywhere}) {
        for (int pixels = largest; pixels >= smallestPixelSize; --pixels) {
            for (const int stretch : stretches) {
                font->setPixelSize(pixels);
                font->setStretch(stretch);
                if (wrapInto(text, box, *font, wrapMode, lines))
                    return true;
            }
        }
    }
    return false;
}

}
