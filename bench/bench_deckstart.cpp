// Starting the deck builder on a large card database, against a bare scan of what its start
// reads.

#include "bench/benchfigure.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlist.h"
#include "carddata/jetsql.h"
#include "deck/mdimain.h"

#include <QApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;

// Everything the start reads, stepped through bare: every column of every card (the builder
// keeps each card whole for its rules and its detail panel), then the id of each line of the
// browser's query. No card is built.
void scanWhatTheStartReads(const QString& path)
{
    const QString connection = QStringLiteral("bare-scan");
    {
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), connection);
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!db.open())
            qFatal("the card database cannot be opened");
        QSqlQuery cards(db);
        cards.setForwardOnly(true);
        if (!cards.exec(QStringLiteral("select * from ironvale2 order by id")))
            qFatal("the card table cannot be read");
        const int columns = cards.record().count();
        qsizetype values = 0;
        while (cards.next()) {
            for (int column = 0; column < columns; ++column)
                values += cards.value(column).isValid();
        }
        QSqlQuery browser(db);
        browser.setForwardOnly(true);
        if (!browser.exec(jetToSqlite(QString::fromLatin1(MDIMain::browserQuery))))
            qFatal("the browser's query fails");
        const int idColumn = browser.record().indexOf(QStringLiteral("id"));
        int rows = 0;
        while (browser.next())
            rows += browser.value(idColumn).toInt() != 0;
        if (rows != cardCount || values == 0)
            qFatal("the scan lost cards");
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
    const double scan = bestSeconds(5, [&] { scanWhatTheStartReads(path); });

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

    std::printf("Start to a filled browser, %d cards: %.1f ms; a bare scan of what it reads (every "
                "card's columns, the browser query's ids): %.1f ms\n",
                cardCount, start * 1e3, scan * 1e3);
    return reportRatio("start to a filled browser / a bare scan of what it reads", start / scan,
                       2.0)
               ? 0
               : 1;
}
