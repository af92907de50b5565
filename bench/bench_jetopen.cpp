// Reading a card database in the Jet (Access) format, against the floor: libmdb itself scanning
// the same rows for the same columns (each column bound, every row fetched), which is as
// cheaply as anything built on libmdb can read them.
//
// Two readings of 32,000 cards: every card read whole, as a card set that is read all at once
// (the import, the tools), judged; and the deck builder's start, which opens the file and lists
// every card's id and name in the browser's order, shown beside libmdb's scan of those columns.

#include "bench/benchfigure.h"
#include "carddata/carddatabase.h"
#include "carddata/cardschema.h"
#include "tools/cardsource/cardsource.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QCoreApplication>
#include <QFile>
#include <QTemporaryDir>

#include <glib.h>

#include <mdbtools.h>

#include <cstdio>
#include <vector>

namespace {

constexpr int cardCount = 32000;
constexpr int runs = 9;
const char* const browserQuery = "select * from ironvale2 order by [MainType],[Card Name]";

// libmdb's own scan of the card table: the columns named bound, every row fetched.
void libmdbScan(const QString& path, const QStringList& columns)
{
    MdbHandle* mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE))
        qFatal("libmdb cannot open %s", qPrintable(path));
    MdbTableDef* table = mdb_read_table_by_name(mdb, const_cast<char*>("ironvale2"), MDB_TABLE);
    if (!table || !mdb_read_columns(table))
        qFatal("libmdb cannot read the card table");
    // Long enough for every text of the synthetic cards.
    constexpr int bindSize = 4096;
    mdb_set_bind_size(mdb, bindSize);
    std::vector<std::vector<char>> values;
    values.reserve(size_t(columns.size()));
    for (const QString& column : columns) {
        values.emplace_back(bindSize);
        const int number = mdb_bind_column_by_name(
            table, const_cast<char*>(column.toUtf8().constData()), values.back().data(), nullptr);
        if (number < 0)
            qFatal("libmdb finds no column %s", qPrintable(column));
    }
    mdb_rewind_table(table);
    int rows = 0;
    while (mdb_fetch_row(table))
        ++rows;
    if (rows != cardCount)
        qFatal("libmdb read %d rows instead of %d", rows, cardCount);
    mdb_free_tabledef(table);
    mdb_close(mdb);
}

double everyCardSeconds(const QString& path)
{
    return bestSeconds(runs, [&] {
        CardDatabase db;
        QString error;
        if (!db.open(path, &error, CardDatabase::Reading::AllCards))
            qFatal("%s", qPrintable(error));
        if (db.cards().size() != cardCount)
            qFatal("%lld cards read instead of %d", static_cast<long long>(db.cards().size()),
                   cardCount);
    });
}

double browserStartSeconds(const QString& path)
{
    return bestSeconds(runs, [&] {
        CardDatabase db;
        QString error;
        if (!db.open(path, &error, CardDatabase::Reading::OnDemand))
            qFatal("%s", qPrintable(error));
        if (db.queryLines(QString::fromLatin1(browserQuery), &error).size() != cardCount)
            qFatal("the browser's query failed: %s", qPrintable(error));
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString jet = dir.filePath(QStringLiteral("cards%1-jet.mdb").arg(cardCount));
    QString error;
    if (!JetCardFile::write(jet, CardSource::syntheticCards(cardCount), &error))
        qFatal("%s", qPrintable(error));

    QStringList everyColumn;
    for (const CardSchema::Column& column : CardSchema::tables().front().columns)
        everyColumn.append(column.name);
    const QStringList browserColumns = {"id", "Card Name", "MainType"};

    // Interleaved, so that a burst of load lands on both sides.
    std::vector<double> floorEvery, floorBrowser, every, browser;
    for (int round = 0; round < 3; ++round) {
        floorEvery.push_back(bestSeconds(runs, [&] { libmdbScan(jet, everyColumn); }));
        every.push_back(everyCardSeconds(jet));
        floorBrowser.push_back(bestSeconds(runs, [&] { libmdbScan(jet, browserColumns); }));
        browser.push_back(browserStartSeconds(jet));
    }
    std::printf("Every card of %d read whole: %.1f ms; libmdb scanning every column: %.1f ms\n",
                cardCount, median(every) * 1e3, median(floorEvery) * 1e3);
    std::printf("The deck builder's start (open, the browser's ids and names in its order): "
                "%.1f ms; libmdb scanning id, name and main type: %.1f ms\n",
                median(browser) * 1e3, median(floorBrowser) * 1e3);
    // Reading every card whole also checks every row, indexes the ids and makes each card an
    // object. The browser's start is judged where the user waits for it, by bench_deckstart:
    // the whole program against a floor program that reads, sorts and shows the same rows
    // through libmdb. Its figure here shows how much of that is the reading.
    const bool met = reportRatio("every card read / libmdb's scan of every column",
                                 median(every) / median(floorEvery), 1.5);
    return met ? 0 : 1;
}
