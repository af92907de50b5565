// Starting the deck builder on a large card database, against what no start can do without: an
// empty main window shown, and a bare scan of the columns the browser lists.

#include "bench/bareconnection.h"
#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "cardui/cardlistview.h"
#include "deck/deckbuilderapp.h"
#include "deck/windows/mainwindow.h"

#include <QApplication>
#include <QMainWindow>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;
const QSize windowSize(1280, 1000);

// The id and name of every card in the browser's order, stepped through bare: no card is
// built and nothing is kept.
void scanTheListedColumns(const QString& path)
{
    const BareConnection bare(path, QStringLiteral("bare-scan"));
    if (bare.runBare(QStringLiteral("select id, [Card Name] from ironvale2 order by "
                                    "[MainType],[Card Name]")) != cardCount)
        qFatal("the scan lost cards");
}

// A main window with nothing in it, shown and painted once.
void showAnEmptyMainWindow()
{
    QMainWindow window;
    window.resize(windowSize);
    window.show();
    QApplication::processEvents();
}

} // namespace

int main(int argc, char* argv[])
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    const double scan = bestSeconds(5, [&] { scanTheListedColumns(path); });
    const double empty = bestSeconds(5, showAnEmptyMainWindow);

    // From nothing to a main window on screen with every card in the browser: the database
    // opened and the window built and filled as the program does it, shown and painted once.
    SilentPrompter prompter;
    QString error;
    const double start = bestSeconds(5, [&] {
        DeckBuilderApp deckBuilder(&prompter);
        if (!deckBuilder.open(path, &error))
            qFatal("%s", qPrintable(error));
        MainWindow& window = *deckBuilder.window();
        window.resize(windowSize);
        window.show();
        QApplication::processEvents();
        if (window.browser()->model()->rowCount() != cardCount)
            qFatal("the browser holds %d cards", window.browser()->model()->rowCount());
    });

    std::printf("Start to a filled browser, %d cards: %.1f ms; an empty main window shown: %.1f "
                "ms; a bare scan of the listed columns (id, name): %.1f ms\n",
                cardCount, start * 1e3, empty * 1e3, scan * 1e3);
    return reportRatio("start / (an empty main window + a bare scan of the listed columns)",
                       start / (empty + scan), 1.5)
               ? 0
               : 1;
}
