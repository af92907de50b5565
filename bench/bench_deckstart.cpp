// Starting the deck builder on a large card database, against what no start can do without: an
// empty main window shown, and a bare scan of the columns the browser lists.

#include "bench/benchfigure.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlistview.h"
#include "deck/mdimain.h"

#include <QApplication>
#include <QMainWindow>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;
const QSize windowSize(1280, 1000);

// The id and name of every card in the browser's order, stepped through bare: no card is
// built and nothing is kept.
void scanTheListedColumns(const QString& path)
{
    const QString connection = QStringLiteral("bare-scan");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("the card database cannot be opened");
        QSqlQuery lines(db);
        lines.setForwardOnly(true);
        if (!lines.exec(QStringLiteral(
                "select id, [Card Name] from ironvale2 order by [MainType],[Card Name]")))
            qFatal("the card table cannot be read");
        int rows = 0;
        qsizetype characters = 0;
        while (lines.next()) {
            rows += lines.value(0).toInt() != 0;
            characters += lines.value(1).toString().size();
        }
        if (rows != cardCount || characters == 0)
            qFatal("the scan lost cards");
    }
    QSqlDatabase::removeDatabase(connection);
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
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    const double scan = bestSeconds(5, [&] { scanTheListedColumns(path); });
    const double empty = bestSeconds(5, showAnEmptyMainWindow);

    // From nothing to a main window on screen with every card in the browser: the database
    // opened, the window built and filled, shown and painted once.
    SilentPrompter prompter;
    QString error;
    const double start = bestSeconds(5, [&] {
        CardDatabase cards;
        if (!cards.open(path, &error, CardDatabase::Reading::OnDemand))
            qFatal("%s", qPrintable(error));
        MDIMain window(cards, prompter);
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
