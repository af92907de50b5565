#pragma once

#include <QFont>
#include <QRect>
#include <QStringList>
#include <QTextOption>

#include <span>

// Fitting a text whole into a box on a card: both the detail panel and the table's card faces
// would rather narrow and shrink a text than cut it short.
namespace TextFitting {

// Breaks the text into lines no wider than the box; false when they do not all fit in it.
bool wrapInto(const QString& text, const QRect& box, const QFont& font,
              QTextOption::WrapMode wrapMode, QStringList* lines);

// Tries the font from its own pixel size down to the smallest, each size at every stretch in
// turn, first keeping words whole and only then breaking them anywhere. Leaves the font and the
// lines at the first try that fits and returns true; where none fits they are left at the last
// try, the smallest and narrowest, and it returns false.
bool shrinkToFit(const QString& text, const QRect& box, int smallestPixelSize,
                 std::span<const int> stretches, QFont* font, QStringList* lines);

}
