// Opening a large card database and looking cards up by id.

#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"

#include <QCoreApplication>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

// What SQLite itself costs: open the file and read every column of every row, nothing more.
long long bareScan(const QString& path)
{
    // The valid values are counted so that each read has a use.
    long long touched = 0;
    {
        // The connection and its query live in this block, so both are gone before removeDatabase
        // drops the "bare" name.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "bare");
        db.setDatabaseName(path);
        db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        db.open();
        QSqlQuery query(db);
        query.setForwardOnly(true);
        query.exec(QStringLiteral("select * from ironvale2"));
        const int columns = query.record().count();
        while (query.next()) {
            for (int column = 0; column < columns; ++column)
                touched += query.value(column).isValid();
        }
    }
    QSqlDatabase::removeDatabase("bare");
    return touched;
}

// Nanoseconds per lookup of ids spread over the whole table.
double lookupNanoseconds(const QString& path, int cards)
{
    CardDatabase db;
    QString error;
    if (!db.open(path, &error))
        qFatal("%s", qPrintable(error));
    // A fixed seed gives the same draws on every run.
    std::mt19937 engine(1);
    std::uniform_int_distribution<int> pick(1, cards);
    // 65,536 ids taken through i & 0xFFFF, so 4,000,000 lookups go over the list about 61 times.
    std::vector<qint16> ids(1 << 16);
    // Both ranges, up to 1,000 and up to 30,000, fit in qint16.
    for (qint16& id : ids)
        id = qint16(pick(engine));
    constexpr int lookups = 4'000'000;
    long long found = 0;
    const double seconds = bestSeconds(5, [&] {
        for (int i = 0; i < lookups; ++i)
            found += db.card(ids[i & 0xFFFF]) != nullptr;
    });
    if (found == 0)
        qFatal("no card found");
    return seconds * 1e9 / lookups;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = writeSyntheticDatabase(dir, 30000);
    const QString small = writeSyntheticDatabase(dir, 1000);

    // The same 30,000-card file is both scanned bare and opened, so the ratio below compares only
    // the work done on it.
    const double scan = bestSeconds(5, [&] { bareScan(large); });
    const double open = bestSeconds(5, [&] {
        CardDatabase db;
        QString error;
        // The open also fails when fewer or more than 30,000 cards come back.
        if (!db.open(large, &error) || db.cards().size() != 30000)
            qFatal("cannot open the synthetic database: %s", qPrintable(error));
    });
    std::printf("Opening 30,000 cards and reading every one: %.1f ms; bare SQLite scan: %.1f ms\n",
                open * 1e3, scan * 1e3);
    bool met = reportRatio("open and read all / bare SQLite scan", open / scan, 3.0);

    const double atSmall = lookupNanoseconds(small, 1000);
    const double atLarge = lookupNanoseconds(large, 30000);
    std::printf("Lookup by id: %.1f ns at 1,000 cards, %.1f ns at 30,000 cards\n", atSmall,
                atLarge);
    // reportRatio is called before met is read, so its line is printed even when the open ratio
    // failed.
    met = reportRatio("lookup at 30,000 / lookup at 1,000", atLarge / atSmall, 1.5) && met;
    return met ? 0 : 1;
}
