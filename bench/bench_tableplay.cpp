// Playing on a crowded table: selecting with the band, moving the whole selection, and the peer's
// moves arriving one by one, each shown at once; and the pointer resting on a card. The cost per
// card, or per frame, must not grow with the number of cards on the table: a table that slowed
// as the game went on would fail the players exactly in their longest games.

#include "bench/benchfigure.h"
#include "bench/hosttable.h"
#include "bench/offscreen.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "cardui/twips.h"
#include "tablenet/windows/tablewindow.h"
#include "tablenet/game/game.h"
#include "tablenet/windows/tablesurface.h"

#include <QApplication>
#include <QMouseEvent>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int runs = 5;
constexpr int peerFrames = 10000;
constexpr int peerRuns = 3;
constexpr int restingMoves = 10000;
// Per card or per frame, the most crowded table against the least.
constexpr double growthTarget = 2.0;
// A pointer resting on a card against one moving over the bare table.
constexpr double restingTarget = 2.0;

// The host's table window, shown, with `count` of the host's own cards spread over the table.
class Table
{
public:
    Table(const CardDatabase& cards, int count) : m_host(cards)
    {
        for (int card = 0; card < count; ++card)
            game().placement().placeCard(0, 200 + card * 371 % 9800, 200 + card * 211 % 7600,
                                         qint16(card % 60 + 1), 0, Placement::Origin::Peer);
        QApplication::processEvents();
    }

    Game& game() { return m_host.game(); }
    TableSurface* surface() { return m_host.board().table(); }
    qsizetype framesOut() const { return m_host.framesOut(); }

    void selectAll()
    {
        game().moves().openBand();
        game().moves().closeBand(QRect(0, 0, 11415, 9155));
        QApplication::processEvents();
    }

    void rest(const QPoint& twips, int moves)
    {
        for (int move = 0; move < moves; ++move) {
            // The pointer trembles by a pixel, as a resting hand does.
            const QPoint at = surface()->toScreen(twips) + QPoint(move % 2, 0);
            QMouseEvent event(QEvent::MouseMove, at, surface()->mapToGlobal(at), Qt::NoButton,
                              Qt::NoButton, {});
            QApplication::sendEvent(surface(), &event);
        }
    }

private:
    HostTable m_host;
};

struct PerCard
{
    double band;
    double groupMove;
    double peerFrame;
};

int anywhere(std::minstd_rand& places, int range)
{
    return 200 + int(places() % unsigned(range));
}

PerCard measure(const CardDatabase& cards, int count)
{
    Table table(cards, count);
    PerCard cost{};
    cost.band = bestSeconds(runs, [&] { table.selectAll(); }) / count;
    if (table.game().state().table().selectedSlots().size() != count)
        qFatal("the band did not select every card");

    int step = 0;
    cost.groupMove = bestSeconds(runs,
                                 [&] {
                                     // Back and forth, so no card is held at an edge.
                                     const int shift = ++step % 2 ? 60 : -60;
                                     const TableSlot& first = *table.game().state().table().slot(1);
                                     table.game().moves().moveOnTable(
                                         1, QPoint(first.x + shift, first.y + shift), QPoint(0, 0));
                                     QApplication::processEvents();
                                 }) /
                     count;
    if (table.framesOut() == 0)
        qFatal("the group move sent nothing");

    // The peer drops cards all over the table, as players do, so it stays as crowded
    // everywhere as it began.
    std::minstd_rand places(7);
    cost.peerFrame = bestSeconds(peerRuns,
                                 [&] {
                                     for (int frame = 0; frame < peerFrames; ++frame) {
                                         const int slot = frame * 7 % count + 1;
                                         table.game().receive(Protocol::CardMoved{
                                             slot, anywhere(places, 9800), anywhere(places, 7600)});
                                         QApplication::processEvents();
                                     }
                                 }) /
                     peerFrames;
    return cost;
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CardDatabase cards;
    openSyntheticDatabase(cards, dir, 100);

    const QList<int> sizes{50, 500, 5000};
    QList<PerCard> costs;
    for (int size : sizes)
        costs.append(measure(cards, size));
    std::printf("Per card or per frame, on a shown table of:   %10d %10d %10d cards\n", sizes[0],
                sizes[1], sizes[2]);
    std::printf("  band selection, us per card                   %10.2f %10.2f %10.2f\n",
                costs[0].band * 1e6, costs[1].band * 1e6, costs[2].band * 1e6);
    std::printf("  group move with its frames, us per card       %10.2f %10.2f %10.2f\n",
                costs[0].groupMove * 1e6, costs[1].groupMove * 1e6, costs[2].groupMove * 1e6);
    std::printf("  peer's 015 shown at once, us per frame        %10.2f %10.2f %10.2f\n",
                costs[0].peerFrame * 1e6, costs[1].peerFrame * 1e6, costs[2].peerFrame * 1e6);
    bool met = reportRatio("band selection per card, 5,000 cards against 50",
                           costs[2].band / costs[0].band, growthTarget);
    met = reportRatio("group move per card, 5,000 cards against 50",
                      costs[2].groupMove / costs[0].groupMove, growthTarget) &&
          met;
    met = reportRatio("peer's move shown, per frame, 5,000 cards against 50",
                      costs[2].peerFrame / costs[0].peerFrame, growthTarget) &&
          met;

    // The pointer resting on one card: the card is looked up once, then never again.
    Table table(cards, 50);
    const TableSlot& card = *table.game().state().table().slot(1);
    const QPoint onCard(card.x + 300, card.y + 400);
    const QPoint bare(11000, 8800);
    table.rest(onCard, 1);
    const double resting = bestSeconds(runs, [&] { table.rest(onCard, restingMoves); });
    const double moving = bestSeconds(runs, [&] { table.rest(bare, restingMoves); });
    std::printf("  resting on a card: %.2f us per move; over the bare table: %.2f us\n",
                resting / restingMoves * 1e6, moving / restingMoves * 1e6);
    met =
        reportRatio("resting on a card against the bare table", resting / moving, restingTarget) &&
        met;
    return met ? 0 : 1;
}
