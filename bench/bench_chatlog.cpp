// The cost of one chat line early and late in a long game. Every action of a game adds a line,
// so a line that cost more as the game went on would slow every late move.

#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "tablenet/link/chatlog.h"
#include "tablenet/windows/chatpane.h"

#include <QApplication>
#include <QDateTime>
#include <QPlainTextEdit>
#include <QTemporaryDir>
#include <QWidget>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr int lineCount = 10000;
constexpr int window = 100;
constexpr int games = 7;
constexpr double target = 1.5;

struct LineCosts
{
    double early; // mean of lines 1-100, in microseconds
    double late;  // mean of lines 9,901-10,000
};

QString chatLine(int i)
{
    return "Bob:Dropped Ironvale Sentinel " + QString::number(i) + " to table from deck.";
}

// One game of lineCount lines, timing the lines of the two windows. `settle` runs after each
// timed line, inside its timing, as the event loop would run between two lines of a game; the
// untimed lines are settled once, untimed, before the late window.
LineCosts playGame(const std::function<void(ChatLog&)>& setUp, const std::function<void()>& settle)
{
    QTemporaryDir dir;
    ChatLog log;
    log.startLog(dir.path(), QDateTime::currentDateTime(), dir.filePath("fallback"));
    setUp(log);

    std::vector<double> micros(lineCount);
    for (int i = 0; i < lineCount; ++i) {
        const QString line = chatLine(i);
        if (i >= window && i < lineCount - window) {
            log.append(line);
            continue;
        }
        if (i == lineCount - window)
            settle();
        const auto start = std::chrono::steady_clock::now();
        log.append(line);
        settle();
        const auto stop = std::chrono::steady_clock::now();
        micros[i] = std::chrono::duration<double, std::micro>(stop - start).count();
    }
    log.finalWrite();

    const auto mean = [&](int first) {
        double sum = 0;
        for (int i = first; i < first + window; ++i)
            sum += micros[i];
        return sum / window;
    };
    return {mean(0), mean(lineCount - window)};
}

// Prints the early and late cost of a line; returns whether the late one meets the target.
bool report(const char* title, const std::function<LineCosts()>& game)
{
    std::vector<double> early;
    std::vector<double> late;
    for (int g = 0; g < games; ++g) {
        const LineCosts costs = game();
        early.push_back(costs.early);
        late.push_back(costs.late);
    }
    const double earlyMedian = median(early);
    const double lateMedian = median(late);
    std::printf("%s (median of %d games of %d lines)\n", title, games, lineCount);
    std::printf("  line 10     (mean of lines 1-100):        %8.2f us\n", earlyMedian);
    std::printf("  line 10,000 (mean of lines 9,901-10,000): %8.2f us\n", lateMedian);
    return reportRatio("  10,000th line / 10th line", lateMedian / earlyMedian, target);
}

} // namespace

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);

    const auto logOnly = [] { return playGame([](ChatLog&) {}, [] {}); };
    const auto withPane = [] {
        QWidget table;
        auto* pane = new ChatPane(&table);
        pane->chatView()->setGeometry(0, 0, 400, 300);
        table.resize(420, 320);
        table.show();
        return playGame([pane](ChatLog& log) { pane->setChatLog(&log); },
                        [] { QCoreApplication::processEvents(); });
    };
    const bool logMet = report("Chat line into the log file", logOnly);
    const bool paneMet = report("Chat line into the log file and the shown chat pane", withPane);
    return logMet && paneMet ? 0 : 1;
}
