// The pile viewers on a large stockpile: opening the own viewer on the whole stockpile,
// answering the opponent's request for the whole stockpile, and taking the order the opponent
// gives back, each cost at most in proportion to the cards. A list rebuilt per card, or a name
// looked up by a search of the pile, would make them quadratic.

#include "bench/benchfigure.h"
#include "bench/freshtables.h"
#include "bench/hosttable.h"
#include "bench/offscreen.h"
#include "bench/syntheticdatabase.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "tablenet/windows/tablewindow.h"
#include "tablenet/game/game.h"

#include <QAction>
#include <QApplication>
#include <QDialog>
#include <QListWidget>
#include <QMenu>
#include <QTemporaryDir>

#include <cstdio>
#include <memory>

namespace {

// A step on the small stockpile is over in a fraction of a millisecond: it is taken more often,
// so that the best of its runs is one the rest of the machine left alone.
constexpr int smallRuns = 15;
constexpr int largeRuns = 5;
// The largest stockpile a game can hold, against a small one.
constexpr int largest = 32767;
constexpr int smallest = 1000;
// Per card, the largest stockpile against the small one.
constexpr double growthTarget = 2.0;

// The host's shown table over a stockpile of `count` cards with names of their own, so a name
// matches one card: the order the opponent sends back is then exact.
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
            pileCard.name =
                AnsiText::fitted(QStringLiteral("Card %1").arg(card), PileCard::nameWidth);
            pile.append(pileCard);
        }
        game().state().setStockpile(pile);
        QApplication::processEvents();
    }

    Game& game() { return m_host.game(); }
    TableWindow& board() { return m_host.board(); }
    qsizetype framesOut() const { return m_host.framesOut(); }

private:
    HostTable m_host;
};

struct PerCard
{
    double openViewer;
    double answerRequest;
    double takeOrder;
};

// Seconds per card of one step on a fresh table of `count` cards, made ready by `prepare`.
double perCard(const CardDatabase& cards, int count, const std::function<void(Table& table)>& step,
               const std::function<void(Table& table)>& prepare = {})
{
    return perCardOnFreshTables<Table>(
        count == smallest ? smallRuns : largeRuns, count,
        [&] {
            auto table = std::make_unique<Table>(cards, count);
            if (prepare)
                prepare(*table);
            return table;
        },
        step);
}

void openOwnViewer(Table& table, int count)
{
    for (QAction* action : table.board().stockpileMenu()->actions()) {
        if (action->text() == QLatin1String("View Entire Stockpile"))
            action->trigger();
    }
    // Shown and painted once.
    QApplication::processEvents();
    auto* viewer = table.board().findChild<QDialog*>(QStringLiteral("OwnStockpileViewer"));
    if (!viewer || !viewer->isVisible() ||
        viewer->findChild<QListWidget*>(QStringLiteral("namesList"))->count() != count)
        qFatal("the viewer did not list the whole stockpile");
}

PerCard measure(const CardDatabase& cards, int count)
{
    PerCard cost{};
    cost.openViewer = perCard(cards, count, [count](Table& table) { openOwnViewer(table, count); });
    cost.answerRequest = perCard(cards, count, [](Table& table) {
        table.game().receive(Protocol::StockRequest{Protocol::StockRequest::wholeStockpile});
        if (table.framesOut() < table.game().state().stockcount())
            qFatal("the answer did not list the stockpile");
    });
    // The opponent orders only what it was shown.
    const auto showWholeStockpile = [](Table& table) {
        table.game().receive(Protocol::StockRequest{Protocol::StockRequest::wholeStockpile});
    };
    cost.takeOrder = perCard(
        cards, count,
        [count](Table& table) {
            // The opponent sends the whole stockpile back in reverse.
            QStringList names;
            names.reserve(count);
            const QList<PileCard>& stockpile = table.game().state().stockpile();
            for (qsizetype card = stockpile.size() - 1; card >= 0; --card)
                names.append(stockpile[card].name.trimmed());
            const QString bottom = names.first();
            table.game().receive(Protocol::StockOrder{names});
            if (table.game().state().stockpile().first().name.trimmed() != bottom)
                qFatal("the order was not taken");
        },
        showWholeStockpile);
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
    std::printf("  View Entire Stockpile, shown, us per card        %10.2f %10.2f\n",
                small.openViewer * 1e6, large.openViewer * 1e6);
    std::printf("  answer to 005:99, us per card                    %10.2f %10.2f\n",
                small.answerRequest * 1e6, large.answerRequest * 1e6);
    std::printf("  060 of every name, reversed, us per name         %10.2f %10.2f\n",
                small.takeOrder * 1e6, large.takeOrder * 1e6);
    bool met = reportRatio("own viewer per card, 32,767 cards against 1,000",
                           large.openViewer / small.openViewer, growthTarget);
    met = reportRatio("005 answer per card, 32,767 cards against 1,000",
                      large.answerRequest / small.answerRequest, growthTarget) &&
          met;
    met = reportRatio("060 per name, 32,767 names against 1,000", large.takeOrder / small.takeOrder,
                      growthTarget) &&
          met;
    return met ? 0 : 1;
}
