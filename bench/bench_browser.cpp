// The card browser on a large card database: applying a filter against a bare run of the same
// query; the search box against one frame: the pauses at the first click and the first key after
// the start, while the texts are still being read ahead, and each key of a search typed and
// erased; and sorting by a column.

#include "bench/bareconnection.h"
#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlistmodel.h"
#include "carddata/jetsql.h"
#include "cardui/cardlistview.h"
#include "deck/deckbuilderapp.h"
#include "deck/model/browserquery.h"
#include "deck/model/filtersettings.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/mainwindow.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QApplication>
#include <QEventLoop>
#include <QKeyEvent>
#include <QStringList>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <ctime>
#include <vector>

namespace {

constexpr int cardCount = 32000;
// One frame at 60 frames a second.
constexpr double frameSeconds = 1.0 / 60;
// Long enough for a click or a key to be handled and the window painted after it.
constexpr int twoFrames = 33;

using Clock = std::chrono::steady_clock;

double seconds(const std::function<void()>& work)
{
    const auto start = Clock::now();
    work();
    return std::chrono::duration<double>(Clock::now() - start).count();
}

// The processor time this thread has used, in seconds: set beside a pause, it tells the
// program's own work from the time other programs had the processor.
double threadSeconds()
{
    timespec now{};
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &now);
    return double(now.tv_sec) + double(now.tv_nsec) * 1e-9;
}

// How long the event loop went without turning: a timer due every millisecond notes the time
// between its turns, which is what a user sees as the window not answering.
class LoopWatch
{
public:
    LoopWatch()
    {
        m_timer.setTimerType(Qt::PreciseTimer);
        m_timer.setInterval(1);
        QObject::connect(&m_timer, &QTimer::timeout, [this] { note(); });
    }

    void start()
    {
        m_longest = 0;
        m_longestWork = 0;
        m_last = Clock::now();
        m_lastWork = threadSeconds();
        m_timer.start();
    }

    // The longest time between two turns since `start`, the wait for the timer's own
    // millisecond included.
    double longestPause()
    {
        note();
        return m_longest;
    }
    // The processor time the program used in that pause.
    double workInLongestPause() const { return m_longestWork; }

private:
    void note()
    {
        const auto now = Clock::now();
        const double work = threadSeconds();
        const double pause = std::chrono::duration<double>(now - m_last).count();
        if (pause > m_longest) {
            m_longest = pause;
            m_longestWork = work - m_lastWork;
        }
        m_last = now;
        m_lastWork = work;
    }

    QTimer m_timer;
    Clock::time_point m_last;
    double m_lastWork = 0;
    double m_longest = 0;
    double m_longestWork = 0;
};

// Runs the event loop, as the program's does, until `signal` of `sender` or until `timeout`
// milliseconds have passed; whether the signal came.
template <typename Sender, typename Signal>
bool runUntil(const Sender* sender, Signal signal, int timeout)
{
    QEventLoop loop;
    bool came = false;
    QObject::connect(sender, signal, &loop, [&] {
        came = true;
        loop.quit();
    });
    QTimer::singleShot(timeout, &loop, &QEventLoop::quit);
    loop.exec();
    return came;
}

// Runs the event loop for `milliseconds`.
void runFor(int milliseconds)
{
    QEventLoop loop;
    QTimer::singleShot(milliseconds, &loop, &QEventLoop::quit);
    loop.exec();
}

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
        // The query the browser runs: the filter's, asked for the listed columns only.
        const QString sql = selectingOnly(jetToSqlite(buildQuery(filter.settings)),
                                          QStringLiteral("id, [Card Name]"));
        int bareRows = 0;
        int listed = 0;
        std::vector<double> bare;
        std::vector<double> applied;
        // Taken in turns, so that a burst of load falls on both.
        for (int run = 0; run < 7; ++run) {
            bare.push_back(seconds([&] { bareRows = connection.runBare(sql); }));
            // What "&Ok" runs: the query replaced, the browser refilled, its first line chosen
            // and the list painted.
            applied.push_back(seconds([&] {
                if (browserSet.apply(filter.settings) != BrowserQuery::Outcome::Replaced)
                    qFatal("the filter matches nothing");
                lines.setLines(browserSet.lines());
                view.setCurrentIndex(lines.index(0));
                QApplication::processEvents();
                listed = lines.rowCount();
            }));
        }
        if (listed != bareRows || listed == 0)
            qFatal("the browser lists %d cards, the bare query %d", listed, bareRows);
        std::printf("Filter %s: %d cards listed in %.1f ms (median of 7; worst %.1f ms); the "
                    "same query run bare: %.1f ms (median; worst %.1f ms)\n",
                    filter.what, listed, median(applied) * 1e3, worst(applied) * 1e3,
                    median(bare) * 1e3, worst(bare) * 1e3);
        met &= reportRatio("  applying the filter / the same query run bare (medians)",
                           median(applied) / median(bare), 2.0);
    }
    return met;
}

// The deck builder as its program builds it, on the large card database, in a window as large
// as a screen's.
std::unique_ptr<DeckBuilderApp> startDeckBuilder(const QString& path, SilentPrompter& prompter)
{
    auto app = std::make_unique<DeckBuilderApp>(&prompter);
    QString error;
    if (!app->open(path, &error))
        qFatal("%s", qPrintable(error));
    app->window()->resize(1280, 1000);
    return app;
}

CardListModel* browserLines(const MainWindow& window)
{
    auto* lines = qobject_cast<CardListModel*>(window.browser()->model());
    if (!lines)
        qFatal("the browser shows no card list");
    return lines;
}

// The search a user types, letter by letter.
const QString typed = QStringLiteral("synthetic card 2999");

// Right after the start, the user clicks into the search box and types its first letter while
// the texts are still being read ahead: the longest pause of the window around each. `format`
// names the card file's.
bool benchFirstClickAndKey(const QString& path, const char* format)
{
    SilentPrompter prompter;
    const auto app = startDeckBuilder(path, prompter);
    MainWindow& window = *app->window();
    CardSearchBox* search = window.searchBox();
    CardListModel* lines = browserLines(window);
    bool textsRead = false;
    QObject::connect(lines, &CardListModel::textsRead, [&textsRead] { textsRead = true; });

    window.show();
    if (!runUntil(search, &CardSearchBox::firstShown, 5000))
        qFatal("the search box is never painted");
    const auto shown = Clock::now();

    LoopWatch watch;
    watch.start();
    // A click and a key come as a user's do, between the turns of the event loop.
    QTimer::singleShot(0, search, [search] { QTest::mouseClick(search, Qt::LeftButton); });
    runFor(twoFrames);
    const double click = watch.longestPause();
    const double clickWork = watch.workInLongestPause();
    if (!search->hasFocus())
        qFatal("the click gives the search box no focus");
    const bool readBeforeTheKey = textsRead;

    watch.start();
    QTimer::singleShot(0, search, [search] { QTest::keyClick(search, typed[0].toLatin1()); });
    // The first key and the rest of the reading ahead, each part of which narrows the list by
    // the search typed.
    if (!textsRead && !runUntil(lines, &CardListModel::textsRead, 5000))
        qFatal("the texts are never all read");
    const double readAhead = std::chrono::duration<double>(Clock::now() - shown).count();
    runFor(twoFrames);
    const double firstKey = watch.longestPause();
    const double firstKeyWork = watch.workInLongestPause();
    if (search->text() != typed.left(1) || lines->rowCount() != cardCount)
        qFatal("the first key shows %d cards", lines->rowCount());

    std::printf("Search box, %d cards in %s: the texts read ahead within %.0f ms of the first "
                "paint%s; the longest pause of the window at the first click %.2f ms (the "
                "program's own work in it %.2f ms), at the first key and on to the end of the "
                "reading %.2f ms (own work %.2f ms)\n",
                cardCount, format, readAhead * 1e3,
                readBeforeTheKey ? " (all of them before the first key)" : "", click * 1e3,
                clickWork * 1e3, firstKey * 1e3, firstKeyWork * 1e3);
    const bool clickMet =
        reportRatio("first click, longest pause / one frame (16.7 ms)", click / frameSeconds, 1.0);
    return reportRatio("first key, longest pause / one frame (16.7 ms)", firstKey / frameSeconds,
                       1.0) &&
           clickMet;
}

// Each key of a search typed letter by letter and erased again, the list painted before the
// next, five times over: the median and the worst of each key.
bool benchKeystrokes(const QString& path, const CardDatabase& cards)
{
    SilentPrompter prompter;
    const auto app = startDeckBuilder(path, prompter);
    MainWindow& window = *app->window();
    CardSearchBox* search = window.searchBox();
    window.show();
    if (!runUntil(browserLines(window), &CardListModel::textsRead, 5000))
        qFatal("the texts are never all read");
    QTest::mouseClick(search, Qt::LeftButton);
    QApplication::processEvents();
    if (!search->hasFocus())
        qFatal("the search box takes no focus");

    // The program's own work in the slowest key.
    double worstKeyWork = 0;
    double worstKeySoFar = 0;
    const auto key = [&](Qt::Key key, const QString& text) {
        const double workBefore = threadSeconds();
        const double took = seconds([&] {
            QKeyEvent down(QEvent::KeyPress, key, Qt::NoModifier, text);
            QApplication::sendEvent(search, &down);
            QKeyEvent up(QEvent::KeyRelease, key, Qt::NoModifier, text);
            QApplication::sendEvent(search, &up);
            QApplication::processEvents();
        });
        if (took > worstKeySoFar) {
            worstKeySoFar = took;
            worstKeyWork = threadSeconds() - workBefore;
        }
        return took;
    };
    std::vector<std::vector<double>> keys(typed.size() * 2);
    for (int run = 0; run < 5; ++run) {
        size_t at = 0;
        for (QChar letter : typed)
            keys[at++].push_back(key(Qt::Key_unknown, QString(letter)));
        const int shown = window.browser()->model()->rowCount();
        if (shown == 0 || shown > 20)
            qFatal("the search shows %d cards", shown);
        for (int erased = 0; erased < typed.size(); ++erased)
            keys[at++].push_back(key(Qt::Key_Backspace, QString()));
        if (window.browser()->model()->rowCount() != cardCount)
            qFatal("the erased search shows %d cards", window.browser()->model()->rowCount());
    }
    double slowestMedian = 0;
    double worstKey = 0;
    std::vector<double> every;
    for (const std::vector<double>& times : keys) {
        slowestMedian = std::max(slowestMedian, median(times));
        worstKey = std::max(worstKey, worst(times));
        every.insert(every.end(), times.begin(), times.end());
    }

    // The least any narrowing does: every name looked at once.
    QStringList names;
    for (const CardLine& line : cards.queryLines(QString::fromLatin1(BrowserQuery::everyCard)))
        names.append(line.name);
    int found = 0;
    std::vector<double> scans;
    for (int run = 0; run < 5; ++run) {
        scans.push_back(seconds([&] {
            found = 0;
            for (const QString& name : std::as_const(names))
                found += name.contains(QStringLiteral("card 2999"), Qt::CaseInsensitive);
        }));
    }
    if (found == 0)
        qFatal("the bare scan finds %d names", found);

    std::printf("Search box, %d cards, %d keys typed and erased 5 times: the median key %.2f ms, "
                "the slowest key's median %.2f ms, the worst key %.2f ms (the program's own work "
                "in it %.2f ms); a bare linear scan of the names: %.2f ms (median)\n",
                cardCount, int(keys.size()), median(every) * 1e3, slowestMedian * 1e3,
                worstKey * 1e3, worstKeyWork * 1e3, median(scans) * 1e3);
    const bool medianMet = reportRatio("slowest key's median / one frame (16.7 ms)",
                                       slowestMedian / frameSeconds, 1.0);
    return reportRatio("worst key / one frame (16.7 ms)", worstKey / frameSeconds, 1.0) &&
           medianMet;
}

// A click on the Cost header: the first reads every card's sort columns and sorts, a later one
// only sorts again. The bare read of the sort columns is shown beside them.
bool benchSort(const QString& path)
{
    const BareConnection connection(path, QStringLiteral("bare-sort"));
    // The bare run steps through the rows of the sort columns; it reads the id and the name.
    const QString keys =
        QStringLiteral("select id, [Card Name], [MainType], [Cost], [Expansion] from ironvale2");
    std::vector<double> bare;
    for (int run = 0; run < 5; ++run) {
        bare.push_back(seconds([&] {
            if (connection.runBare(jetToSqlite(keys)) != cardCount)
                qFatal("the bare read lost cards");
        }));
    }

    SilentPrompter prompter;
    const auto app = startDeckBuilder(path, prompter);
    MainWindow& window = *app->window();
    window.show();
    QApplication::processEvents();
    CardListView* browser = window.browser();
    const auto sortBy = [&](Qt::SortOrder order) {
        browser->sortByColumn(CardListModel::CostColumn, order);
        QApplication::processEvents();
    };
    const double first = seconds([&] { sortBy(Qt::AscendingOrder); });
    std::vector<double> again;
    bool descending = false;
    for (int run = 0; run < 7; ++run) {
        descending = !descending;
        again.push_back(
            seconds([&] { sortBy(descending ? Qt::DescendingOrder : Qt::AscendingOrder); }));
    }
    if (browser->model()->rowCount() != cardCount)
        qFatal("the sorted browser holds %d cards", browser->model()->rowCount());

    std::printf("Sorting %d cards by cost: the first click %.1f ms, the sort columns read bare "
                "%.1f ms (median); a later click %.1f ms (median of 7; worst %.1f ms)\n",
                cardCount, first * 1e3, median(bare) * 1e3, median(again) * 1e3,
                worst(again) * 1e3);
    // The first click may be felt, never taken for a freeze; a later one keeps up with the
    // clicks.
    const bool firstMet = reportRatio("first sort / a quarter second", first / 0.25, 1.0);
    return reportRatio("worst later sort / six frames (100 ms)", worst(again) / (6 * frameSeconds),
                       1.0) &&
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
    const QString jet = dir.filePath(QStringLiteral("jet%1.mdb").arg(cardCount));
    if (!JetCardFile::write(jet, CardSource::syntheticCards(cardCount), &error))
        qFatal("%s", qPrintable(error));
    const bool firstOnSqliteMet = benchFirstClickAndKey(path, "an SQLite file");
    const bool firstOnJetMet = benchFirstClickAndKey(jet, "a Jet file");
    const bool keysMet = benchKeystrokes(path, cards);
    const bool sortMet = benchSort(path);
    return filtersMet && firstOnSqliteMet && firstOnJetMet && keysMet && sortMet ? 0 : 1;
}
