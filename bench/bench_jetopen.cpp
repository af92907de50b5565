// Opening a card database in the Jet (Access) format, against opening the same cards from our
// SQLite file. Both are opened as the deck builder opens its database: to a usable card set,
// every card read. For the Jet file that is libmdb reading every row (the card texts on
// long-value pages, as Access keeps long texts), the copy into an SQLite database in memory and
// the reading of every card from it.

#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

constexpr int cardCount = 30000;

double openSeconds(const QString& path, CardDatabase::Reading reading)
{
    return bestSeconds(5, [&] {
        CardDatabase db;
        QString error;
        if (!db.open(path, &error, reading))
            qFatal("%s", qPrintable(error));
        if (reading == CardDatabase::Reading::AllCards && db.cards().size() != cardCount)
            qFatal("%lld cards read instead of %d", static_cast<long long>(db.cards().size()),
                   cardCount);
    });
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString sqlite = writeSyntheticDatabase(dir, cardCount);
    const QString jet = dir.filePath(QStringLiteral("cards%1-jet.mdb").arg(cardCount));
    QString error;
    if (!JetCardFile::write(jet, CardSource::syntheticCards(cardCount), &error))
        qFatal("%s", qPrintable(error));

    const double fromSqlite = openSeconds(sqlite, CardDatabase::Reading::AllCards);
    const double fromJet = openSeconds(jet, CardDatabase::Reading::AllCards);
    std::printf("Opening 30,000 cards, every card read: Jet file %.1f ms (%.0f rows a second), "
                "SQLite file %.1f ms\n",
                fromJet * 1e3, cardCount / fromJet, fromSqlite * 1e3);
    const bool met =
        reportRatio("open Jet / open SQLite, every card read", fromJet / fromSqlite, 3.0);

    // The table reads cards on demand; a Jet file is still copied whole at its start.
    std::printf("On demand (the table's start): Jet file %.1f ms, SQLite file %.1f ms\n",
                openSeconds(jet, CardDatabase::Reading::OnDemand) * 1e3,
                openSeconds(sqlite, CardDatabase::Reading::OnDemand) * 1e3);
    return met ? 0 : 1;
}
