// Starting the deck builder on a large card database, against the least any start must read:
// a bare scan of the browser's query.

#include "benchfigure.h"
#include "carddatabase.h"
#include "cardlist.h"
#include "jetsql.h"
#include "mdimain.h"
#include "silentprompter.h"
#include "syntheticdatabase.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;

// The browser's query as the program runs it, stepped through row by row, reading of each row
// only what a browser line needs: the card's id and name. No card is built and nothing else of
// a row is read.
void scanBrowserQuery(const QString& path)
{
    const QString connection = QStringLiteral("bare-scan");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("the card database cannot be opened");
        QSqlQuery query(db);
        query.setForwardOnly(true);
        if (!query.exec(jetToSqlite(QString::fromLatin1(MDIMain::browserQuery))))
            qFatal("the browser's query fails");
        const int idColumn = query.record().indexOf(QStringLiteral("id"));
        const int nameColumn = query.record().indexOf(QStringLiteral("Card Name"));
        if (idColumn < 0 || nameColumn < 0)
            qFatal("the card table lacks the browser's columns");
        int rows = 0;
        qint64 idSum = 0;
        qsizetype nameLengths = 0;
        while (query.next()) {
            ++rows;
            idSum += query.value(idColumn).toInt();
            nameLengths += query.value(nameColumn).toString().size();
        }
        if (rows != cardCount || idSum == 0 || nameLengths == 0)
            qFatal("the browser's query lost cards");
    }
    QSqlDatabase::removeDatabase(connection);
}

} // namespace

int main(int argc, char* argv[])
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);

    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    const double scan = bestSeconds(5, [&] { scanBrowserQuery(path); });

    // From nothing to a main window on screen with every card in the browser: the database
    // opened, the window built and filled, shown and painted once.
    SilentPrompter prompter;
    QString error;
    const double start = bestSeconds(5, [&] {
        CardDatabase cards;
        if (!cards.open(path, &error))
            qFatal("%s", qPrintable(error));
        MDIMain window(cards, prompter);
        window.resize(1280, 1000);
        window.show();
        QApplication::processEvents();
        if (window.browser()->count() != cardCount)
            qFatal("the browser holds %d cards", window.browser()->count());
    });

    std::printf("Start to a filled browser, %d cards: %.1f ms; a bare scan of the browser's query "
                "(id and name): %.1f ms\n",
                cardCount, start * 1e3, scan * 1e3);
    return reportRatio("start to a filled browser / a bare scan of its query", start / scan, 2.0)
               ? 0
               : 1;
}
