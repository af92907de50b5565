// Repainting a table of 2,000 cards on an enlarged window. The faces carry names, types, costs,
// states and owners' borders; they are drawn once per look and scale and then only copied, only
// where no card above covers them, so a card costs about as much to repaint at one and a half
// and twice the design size as at the design size, and nothing is laid out or built in a paint.
// The figures are medians of several runs: what a player waits for, not the luckiest run.

#include "bench/benchfigure.h"
#include "bench/hosttable.h"
#include "bench/offscreen.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "tablenet/game/game.h"
#include "tablenet/windows/tablesurface.h"

#include <QApplication>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cmath>
#include <cstdio>
#include <iterator>
#include <vector>

namespace {

constexpr int cards = 2000;
constexpr int runs = 9;
constexpr int repaints = 20;
// Per card, an enlarged table against the design size.
constexpr double scaleTarget = 2.0;

// Spread over the whole table, in every state a card can show, half of them the opponent's.
void dealCards(Game& game)
{
    for (int card = 0; card < cards; ++card) {
        const int slot = game.placement().placeCard(card % 2, 200 + card * 371 % 10400,
                                                    200 + card * 211 % 8200,
                                                    qint16(card % 60 + 1), card % 7 == 0 ? -1 : 0,
                                                    Placement::Origin::Peer);
        TableSlot* placed = game.state().table().slot(slot);
        placed->tapped = card % 3 == 0;
        placed->depleted = card % 5 == 0;
        placed->guarding = card % 4 == 0;
        placed->card.damage = qint16(card % 6);
    }
}

// The window `scale` times the design size, its first paint done: that one draws each look
// once, and the figures are those of the paints after.
TableSurface* showAt(HostTable& host, qreal scale)
{
    TableWindow& board = host.board();
    board.resize((QSizeF(board.minimumSize()) * scale).toSize());
    QApplication::processEvents();
    TableSurface* surface = board.table();
    if (std::abs(surface->scale() - scale) > 0.01)
        qFatal("the table is drawn at %.2f, not %.2f", surface->scale(), scale);
    surface->repaint();
    return surface;
}

// Seconds per card of one repaint of the whole table, over a run of repaints.
double perCard(TableSurface* surface)
{
    const auto start = std::chrono::steady_clock::now();
    for (int paint = 0; paint < repaints; ++paint)
        surface->repaint();
    const std::chrono::duration<double> took = std::chrono::steady_clock::now() - start;
    return took.count() / repaints / cards;
}

// The runs at one size: their median and the slowest.
struct Figures
{
    double median;
    double worst;
};

Figures figures(const std::vector<double>& seconds)
{
    return {median(seconds), worst(seconds)};
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CardDatabase database;
    openSyntheticDatabase(database, dir, 100);

    HostTable host(database);
    dealCards(host.game());
    // The sizes take turns, run by run, so that a busy spell of the machine falls on all of
    // them alike rather than on whichever was being timed.
    const qreal scales[] = {1.0, 1.5, 2.0};
    std::vector<double> seconds[std::size(scales)];
    for (int run = 0; run < runs; ++run) {
        for (size_t size = 0; size < std::size(scales); ++size)
            seconds[size].push_back(perCard(showAt(host, scales[size])));
    }
    const Figures design = figures(seconds[0]);
    const Figures half = figures(seconds[1]);
    const Figures twice = figures(seconds[2]);
    std::printf("Repainting a table of %d cards, us per card, median of %d runs (slowest run): "
                "design size %.3f (%.3f); 1.5x %.3f (%.3f); 2x %.3f (%.3f)\n",
                cards, runs, design.median * 1e6, design.worst * 1e6, half.median * 1e6,
                half.worst * 1e6, twice.median * 1e6, twice.worst * 1e6);
    bool met = reportRatio("per card at 1.5x the design size against the design size",
                           half.median / design.median, scaleTarget);
    met = reportRatio("per card at 2x the design size against the design size",
                      twice.median / design.median, scaleTarget) &&
          met;
    return met ? 0 : 1;
}
