// The Stockpile menu's commands on a large stockpile: scrapping, drawing and reshuffling cost
// at most in proportion to the cards they touch. Scrapping writes one chat line and sends one
// frame per card; a pile rebuilt per card would make a long scrap quadratic.

#include "bench/benchfigure.h"
#include "bench/freshtables.h"
#include "bench/hosttable.h"
#include "bench/offscreen.h"
#include "bench/syntheticdatabase.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/windows/tablewindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int runs = 3;
// The largest stockpile a game can hold, against a small one.
constexpr int largest = 32767;
constexpr int smallest = 1000;
// Per card, the largest stockpile against the small one.
constexpr double growthTarget = 2.0;

// The host's shown table window over a stockpile of `count` cards, every frame encoded.
class Table
{
public:
    Table(const CardDatabase& cards, int count) : m_host(cards)
    {
        game().openLog();
        QList<PileCard> pile;
        for (int card = 0; card < count; ++card) {
            PileCard pileCard;
            pileCard.id = qint16(card % 100 + 1);
            pileCard.name = AnsiText::fitted(cards.card(pileCard.id)->name, PileCard::nameWidth);
            pile.append(pileCard);
        }
        game().state().setStockpile(pile);
        QApplication::processEvents();
    }

    Game& game() { return m_host.game(); }
    qsizetype framesOut() const { return m_host.framesOut(); }

private:
    HostTable m_host;
};

struct PerCard
{
    double scrap;
    double draw;
    double reshuffle;
};

// Seconds per card of one command on a fresh table of `count` cards, the fastest of `runs`.
double perCard(const CardDatabase& cards, int count,
               const std::function<void(Table& table)>& command)
{
    return perCardOnFreshTables<Table>(
        runs, count, [&] { return std::make_unique<Table>(cards, count); }, command);
}

PerCard measure(const CardDatabase& cards, int count)
{
    PerCard cost{};
    cost.scrap = perCard(cards, count, [&](Table& table) {
        table.game().stockpileCommands().scrapCards(count);
        if (table.game().state().scrapcount() != count || table.framesOut() == 0)
            qFatal("the scrap did not take every card");
    });
    cost.draw = perCard(cards, count, [&](Table& table) {
        table.game().stockpileCommands().drawCards(count);
        if (table.game().state().handcount() != count)
            qFatal("the draw did not take every card");
    });
    cost.reshuffle = perCard(cards, count, [&](Table& table) {
        table.game().stockpileCommands().reshuffle();
        if (table.game().state().stockcount() != count)
            qFatal("the reshuffle lost cards");
    });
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

    const PerCard small = measure(cards, smallest);
    const PerCard large = measure(cards, largest);
    std::printf("Per card, on a shown table, with a stockpile of:   %10d %10d cards\n", smallest,
                largest);
    std::printf("  Scrap X Cards, all of them, us per card          %10.2f %10.2f\n",
                small.scrap * 1e6, large.scrap * 1e6);
    std::printf("  Draw X Cards, all of them, us per card           %10.2f %10.2f\n",
                small.draw * 1e6, large.draw * 1e6);
    std::printf("  ReShuffle Stockpile, us per card                 %10.2f %10.2f\n",
                small.reshuffle * 1e6, large.reshuffle * 1e6);
    bool met = reportRatio("scrap per card, 32,767 cards against 1,000", large.scrap / small.scrap,
                           growthTarget);
    met = reportRatio("draw per card, 32,767 cards against 1,000", large.draw / small.draw,
                      growthTarget) &&
          met;
    met = reportRatio("reshuffle per card, 32,767 cards against 1,000",
                      large.reshuffle / small.reshuffle, growthTarget) &&
          met;
    return met ? 0 : 1;
}
