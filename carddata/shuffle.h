#pragma once

#include "carddata/randomsource.h"

#include <QList>

#include <cmath>

// Shuffles in whole passes: in each pass every position in order swaps with a partner drawn
// from the whole list (possibly itself). The table shuffles a stockpile in eight passes, the
// deck builder's sample draw in two; the source is reseeded from the clock first.
template <typename T> void shuffleInPasses(QList<T>& items, int passes, RandomSource& random)
{
    random.reseed();
    const qsizetype count = items.size();
    for (int pass = 0; pass < passes; ++pass) {
        for (qsizetype j = 0; j < count; ++j) {
            const auto r = qsizetype(std::floor(random.uniform() * double(count)));
            items.swapItemsAt(j, r);
        }
    }
}
