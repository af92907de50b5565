// The card browser on a large card database: applying a filter against a bare run of the same
// query, narrowing by the search box against one frame per keystroke, and sorting by a column.

#include "bench/bareconnection.h"
#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlistmodel.h"
#include "carddata/jetsql.h"
#include "cardui/cardlistview.h"
#include "deck/model/browserquery.h"
#include "deck/model/filtersettings.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/mainwindow.h"

#include <QApplication>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <vector>

namespace {

constexpr int cardCount = 30000;
// One frame at 60 frames a second.
constexpr double frameSeconds = 1.0 / 60;

struct Filter
{
    const char* what;
    FilterSettings settings;
};

std::vector<Filter> filters()
{
    FilterSettings nonUnique;
    nonUnique.uniqueMode = UniqueMode::NonUnique;
    FilterSettings jumpingVude;
    jumpingVude.mainType = QStringLiteral("'Vude");
    jumpingVude.option(VudeOption::Jump) = true;
    FilterSettings houses;
    houses.affiliationMode = AffiliationMode::Selected;
    for (Affiliation house : {Affiliation::Davion, Affiliation::Steiner, Affiliation::Kurita})
        houses.affiliations.tick(house);
    FilterSettings cheapArtist;
    cheapArtist.artist = QStringLiteral("Artist 7");
    cheapArtist.amount(AmountSlot::Cost) = QStringLiteral("3");
    cheapArtist.comparison(AmountSlot::Cost) = QStringLiteral("<=");
    return {{"non-unique cards (most of them)", nonUnique},
            {"'Vude with Jump", jumpingVude},
            {"three Houses", houses},
            {"one artist, cost <= 3", cheapArtist}};
}

bool benchFilters(const QString& path, const CardDatabase& cards)
{
    bool met = true;
    const BareConnection connection(path, QStringLiteral("bare"));

    // The browser as the main window has it: every card listed, shown.
    BrowserQuery browserSet(cards);
    CardListModel lines;
    CardListView view;
    view.setModel(&lines);
    view.resize(235, 600);
    view.show();
    lines.setLines(browserSet.lines());
    QApplication::processEvents();

    for (const Filter& filter : filters()) {
        const QString sql = jetToSqlite(buildQuery(filter.settings));
        int bareRows = 0;
        const double bare = bestSeconds(5, [&] { bareRows = connection.runBare(sql); });
        // Stricter: the same query asked for the listed columns only, as the browser asks.
        const QString listedOnly = selectingOnly(sql, QStringLiteral("id, [Card Name]"));
        int listedRows = 0;
        const double bareListed =
            bestSeconds(5, [&] { listedRows = connection.runBare(listedOnly); });
        int listed = 0;
        // What "&Ok" runs: the query replaced, the browser refilled, its first line chosen
        // and the list painted.
        const double applied = bestSeconds(5, [&] {
            if (browserSet.apply(filter.settings) != BrowserQuery::Outcome::Replaced)
                qFatal("the filter matches nothing");
            lines.setLines(browserSet.lines());
            view.setCurrentIndex(lines.index(0));
            QApplication::processEvents();
            listed = lines.rowCount();
        });
        if (listed != bareRows || listed != listedRows || listed == 0)
            qFatal("the browser lists %d cards, the bare query %d", listed, bareRows);
        std::printf("Filter %s: %d cards listed in %.1f ms; the same SQL run bare: %.1f ms, "
                    "of the listed columns only: %.1f ms\n",
                    filter.what, listed, applied * 1e3, bare * 1e3, bareListed * 1e3);
        met &= reportRatio("  applying the filter / the bare query", applied / bare, 2.0);
        met &= reportRatio("  applying the filter / the bare query of the listed columns",
                           applied / bareListed, 2.0);
    }
    return met;
}

void press(QWidget* target, Qt::Key key, const QString& text)
{
    QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &down);
    QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
    QApplication::sendEvent(target, &up);
}

double seconds(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

bool benchSearch(const CardDatabase& cards)
{
    SilentPrompter prompter;
    MainWindow window(cards, prompter);
    window.resize(1280, 1000);
    window.show();
    window.activateWindow();
    QApplication::processEvents();
    CardSearchBox* search = window.searchBox();

    const double focus = seconds([&] {
        search->setFocus();
        QApplication::processEvents();
    });
    if (!search->hasFocus())
        qFatal("the search box takes no focus");

    // Typed letter by letter, then erased letter by letter: each key narrows or widens the list
    // and the list is painted before the next.
    const QString typed = QStringLiteral("synthetic card 2999");
    std::vector<double> slowest(typed.size() * 2, 1e9);
    for (int run = 0; run < 5; ++run) {
        int key = 0;
        for (QChar letter : typed) {
            slowest[key] = std::min(slowest[key], seconds([&] {
                                        press(search, Qt::Key_unknown, QString(letter));
                                        QApplication::processEvents();
                                    }));
            ++key;
        }
        const int shown = window.browser()->model()->rowCount();
        if (shown == 0 || shown > 20)
            qFatal("the search shows %d cards", shown);
        for (int erased = 0; erased < typed.size(); ++erased) {
            slowest[key] = std::min(slowest[key], seconds([&] {
                                        press(search, Qt::Key_Backspace, QString());
                                        QApplication::processEvents();
                                    }));
            ++key;
        }
        if (window.browser()->model()->rowCount() != cardCount)
            qFatal("the erased search shows %d cards", window.browser()->model()->rowCount());
    }
    const double keystroke = *std::max_element(slowest.begin(), slowest.end());

    // The least any narrowing does: every name looked at once.
    QStringList names;
    for (const CardLine& line : cards.queryLines(QString::fromLatin1(BrowserQuery::everyCard)))
        names.append(line.name);
    int found = 0;
    const double scan = bestSeconds(5, [&] {
        found = 0;
        for (const QString& name : std::as_const(names))
            found += name.contains(QStringLiteral("card 2999"), Qt::CaseInsensitive);
    });
    if (found == 0)
        qFatal("the bare scan finds %d names", found);

    std::printf("Search box, %d cards: slowest keystroke (of %d, each best of 5) %.2f ms; a bare "
                "linear scan of the names: %.2f ms (%.1fx); every name and text read once, when "
                "the box takes the focus: %.1f ms\n",
                cardCount, int(slowest.size()), keystroke * 1e3, scan * 1e3, keystroke / scan,
                focus * 1e3);
    return reportRatio("slowest keystroke / one frame (16.7 ms)", keystroke / frameSeconds, 1.0);
}

// A click on the Cost header: the first reads every card's sort columns and sorts, a later one
// only sorts again. The bare read of the sort columns is shown beside them.
bool benchSort(const QString& path, const CardDatabase& cards)
{
    const BareConnection connection(path, QStringLiteral("bare-sort"));
    // The bare run steps through the rows of the sort columns; it reads the id and the name.
    const QString keys =
        QStringLiteral("select id, [Card Name], [MainType], [Cost], [Expansion] from ironvale2");
    const double bare = bestSeconds(5, [&] {
        if (connection.runBare(jetToSqlite(keys)) != cardCount)
            qFatal("the bare read lost cards");
    });

    SilentPrompter prompter;
    MainWindow window(cards, prompter);
    window.resize(1280, 1000);
    window.show();
    QApplication::processEvents();
    CardListView* browser = window.browser();
    const auto sortBy = [&](Qt::SortOrder order) {
        browser->sortByColumn(CardListModel::CostColumn, order);
        QApplication::processEvents();
    };
    const double first = seconds([&] { sortBy(Qt::AscendingOrder); });
    bool descending = false;
    const double again = bestSeconds(5, [&] {
        descending = !descending;
        sortBy(descending ? Qt::DescendingOrder : Qt::AscendingOrder);
    });
    if (browser->model()->rowCount() != cardCount)
        qFatal("the sorted browser holds %d cards", browser->model()->rowCount());

    std::printf("Sorting %d cards by cost: the first click %.1f ms, the sort columns read bare "
                "%.1f ms; a later click %.1f ms\n",
                cardCount, first * 1e3, bare * 1e3, again * 1e3);
    // The first click may be felt, never taken for a freeze; a later one keeps up with the
    // clicks.
    const bool firstMet = reportRatio("first sort / a quarter second", first / 0.25, 1.0);
    return reportRatio("later sort / six frames (100 ms)", again / (6 * frameSeconds), 1.0) &&
           firstMet;
}

} // namespace

int main(int argc, char* argv[])
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    CardDatabase cards;
    QString error;
    if (!cards.open(path, &error, CardDatabase::Reading::OnDemand))
        qFatal("%s", qPrintable(error));

    const bool filtersMet = benchFilters(path, cards);
    const bool searchMet = benchSearch(cards);
    const bool sortMet = benchSort(path, cards);
    return filtersMet && searchMet && sortMet ? 0 : 1;
}
