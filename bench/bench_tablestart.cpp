// What the table program's start costs in card data: opening a large card database and looking
// up the cards of one deck, as the table does, against reading every card, as the deck builder
// does. Memory is measured in a process of its own, so that nothing this benchmark did before
// (writing the databases, other runs) hides or adds to it.

#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"

#include <QCoreApplication>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <cstdio>
#include <random>

namespace {

constexpr int largeCount = 30000;
constexpr int smallCount = 1000;
constexpr int deckSize = 60;

// A deck of 60 different cards spread over the whole card set: the most lookups a deck asks.
QList<qint16> deckIds(int cardCount)
{
    std::mt19937 engine(7);
    std::uniform_int_distribution<int> pick(1, cardCount);
    QList<qint16> ids;
    while (ids.size() < deckSize) {
        const auto id = qint16(pick(engine));
        if (!ids.contains(id))
            ids.append(id);
    }
    return ids;
}

void startTable(const QString& path, int cardCount, CardDatabase::Reading reading, CardDatabase& db)
{
    QString error;
    if (!db.open(path, &error, reading))
        qFatal("%s", qPrintable(error));
    for (qint16 id : deckIds(cardCount)) {
        if (!db.card(id))
            qFatal("card %d not found", id);
    }
}

qint64 residentBytes()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        qFatal("cannot read /proc/self/status: the memory figure needs Linux");
    for (const QByteArray& line : status.readAll().split('\n')) {
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').first().toLongLong() * 1024;
    }
    qFatal("no VmRSS in /proc/self/status");
}

// Run in a process of its own: prints how much the process grew by opening the database and
// looking up the deck, with the database still open.
int measureMemory(const QString& path, int cardCount, CardDatabase::Reading reading)
{
    const qint64 before = residentBytes();
    CardDatabase db;
    startTable(path, cardCount, reading, db);
    std::printf("%lld\n", static_cast<long long>(residentBytes() - before));
    return 0;
}

double memoryGrowthMegabytes(const QString& path, int cardCount, CardDatabase::Reading reading)
{
    QProcess child;
    child.start(QCoreApplication::applicationFilePath(),
                {QStringLiteral("--memory"), path, QString::number(cardCount),
                 reading == CardDatabase::Reading::AllCards ? QStringLiteral("all")
                                                            : QStringLiteral("on-demand")});
    if (!child.waitForFinished(120000) || child.exitCode() != 0)
        qFatal("the memory measurement failed: %s", child.readAllStandardError().constData());
    return child.readAllStandardOutput().trimmed().toLongLong() / (1024.0 * 1024.0);
}

double startMilliseconds(const QString& path, int cardCount, CardDatabase::Reading reading)
{
    return 1e3 * bestSeconds(10, [&] {
               CardDatabase db;
               startTable(path, cardCount, reading, db);
           });
}

bool reportAtMost(const char* what, double value, const char* unit, double target)
{
    const bool met = value <= target;
    std::printf("%-60s %7.2f %s  (target <= %.1f %s)  %s\n", what, value, unit, target, unit,
                met ? "PASS" : "MISS");
    return met;
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    const QStringList args = app.arguments();
    if (args.size() == 5 && args[1] == QLatin1String("--memory")) {
        return measureMemory(args[2], args[3].toInt(),
                             args[4] == QLatin1String("all") ? CardDatabase::Reading::AllCards
                                                             : CardDatabase::Reading::OnDemand);
    }

    QTemporaryDir dir;
    const QString large = writeSyntheticDatabase(dir, largeCount);
    const QString small = writeSyntheticDatabase(dir, smallCount);
    using Reading = CardDatabase::Reading;

    const double onDemandLarge = startMilliseconds(large, largeCount, Reading::OnDemand);
    const double onDemandSmall = startMilliseconds(small, smallCount, Reading::OnDemand);
    const double allLarge = startMilliseconds(large, largeCount, Reading::AllCards);
    const double memoryLarge = memoryGrowthMegabytes(large, largeCount, Reading::OnDemand);
    const double memorySmall = memoryGrowthMegabytes(small, smallCount, Reading::OnDemand);
    const double memoryAll = memoryGrowthMegabytes(large, largeCount, Reading::AllCards);

    std::printf("Opening and looking up a deck's %d cards: %.2f ms and %.1f MB at 30,000 cards, "
                "%.2f ms and %.1f MB at 1,000 cards\n",
                deckSize, onDemandLarge, memoryLarge, onDemandSmall, memorySmall);
    std::printf("The same reading every card at open: %.1f ms and %.1f MB at 30,000 cards\n",
                allLarge, memoryAll);
    // A start a person does not wait for: a tenth of the half second in which a program's start
    // is felt, and a small part of reading every card.
    bool met = reportAtMost("table start at 30,000 cards", onDemandLarge, "ms", 50);
    // The start must not grow with the card set; the slack is for the deeper index of the larger
    // table and for the noise in a few milliseconds.
    met =
        reportRatio("table start at 30,000 / at 1,000 cards", onDemandLarge / onDemandSmall, 2.0) &&
        met;
    // SQLite keeps at most 2 MB of pages by default and loading its driver costs about as much;
    // the deck's cards themselves are a few kilobytes.
    met = reportAtMost("memory growth of the table start at 30,000 cards", memoryLarge, "MB", 8) &&
          met;
    met = reportRatio("memory growth at 30,000 / at 1,000 cards", memoryLarge / memorySmall, 1.5) &&
          met;
    return met ? 0 : 1;
}
