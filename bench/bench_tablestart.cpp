// What the table program's start costs in card data.
//
// In this process: opening a large SQLite card database and looking up the cards of one deck,
// as the table does, against reading every card; memory is measured in a process of its own, so
// that nothing this benchmark did before (writing the databases, other runs) hides or adds to it.
//
// As a player waits for it: whole processes, each started as the table program's main starts a
// solo game from the command line (the card file opened, the deck's cards looked up, the table
// window built as TablenetApp builds it), ending after the table window's first paint, in a real
// window on an X server of the benchmark's own (Xvfb): off screen, the window system's share of
// the start, which every player waits for too, would be left out. A Jet card file of 32,000 cards
// against its SQLite copy, and the SQLite file of 32,000 cards against the sample set's 196. The
// runs alternate, so that a burst of load lands on both sides; medians and worst runs are compared,
// and each process's resident memory once the table is painted.

#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "bench/processtiming.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/tablewindow.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QApplication>
#include <QCoreApplication>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTimer>
#include <QWidget>

#include <algorithm>
#include <cstdio>
#include <random>

namespace {

constexpr int largeCount = 32000;
constexpr int smallCount = 1000;
// The sample card set's size.
constexpr int sampleCount = 196;
constexpr int deckSize = 60;
constexpr int processRuns = 15;

// A deck of 60 different cards spread over ids 1 to `cardCount`: the most lookups a deck asks.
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

// Run in a process of its own: the table program's start into a solo game, as its main makes
// it, until the table window's first paint. Prints the process's resident bytes then.
int runTable(int argc, char* argv[], const QString& cardFile, const QString& deckFile)
{
    drawOffscreenUnlessTold();
    // Settings the start dialogs remember go to Qt's test places, away from the user's.
    QStandardPaths::setTestModeEnabled(true);
    QApplication app(argc, argv);
    CardDatabase cards;
    QString error;
    if (!cards.open(cardFile, &error, CardDatabase::Reading::OnDemand))
        qFatal("%s", qPrintable(error));
    Deck deck;
    if (!DeckFile::read(deckFile, &deck, &error))
        qFatal("%s", qPrintable(error));
    ClockRandom random;
    TablenetApp flow(cards, random);
    const QTemporaryDir logs;
    flow.setLogFolders(logs.path(), logs.path());
    const QString problem = flow.unknownCardsProblem(deck, deckFile);
    if (!problem.isEmpty())
        qFatal("%s", qPrintable(problem));

    // Ends once the table window has painted, after the paint is done. The game may start in
    // an event loop of its own, before the program's.
    class FirstPaint : public QObject
    {
    public:
        explicit FirstPaint(const TablenetApp& flow) : m_flow(flow) {}
        bool seen = false;
        bool eventFilter(QObject* watched, QEvent* event) override
        {
            if (!seen && event->type() == QEvent::Paint && watched->isWidgetType() &&
                m_flow.board() && static_cast<QWidget*>(watched)->window() == m_flow.board()) {
                seen = true;
                // Not quit(), which closes the windows first: the table window asks before it
                // closes.
                QTimer::singleShot(0, qApp, [] { QCoreApplication::exit(0); });
            }
            return false;
        }

    private:
        const TablenetApp& m_flow;
    } firstPaint(flow);
    app.installEventFilter(&firstPaint);
    if (!flow.startGame(TablenetApp::Mode::Solo, QStringLiteral("Bench"), deckFile))
        qFatal("the solo game did not start");
    if (!firstPaint.seen)
        app.exec();
    std::printf("%lld\n", static_cast<long long>(residentBytes()));
    std::fflush(stdout);
    return 0;
}

QString writeDeck(const QTemporaryDir& dir, const QString& name, const QList<qint16>& ids)
{
    Deck deck;
    for (qint16 id : ids)
        deck.entries.append({id, 1, QStringLiteral("Card %1").arg(id)});
    const QString path = dir.filePath(name);
    QString error;
    if (!DeckFile::write(path, deck, &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// The runs of one side: wall-clock milliseconds from the process's start to its end, and its
// resident megabytes at the table's first paint.
struct Runs
{
    const VirtualScreen& display;
    QString cardFile;
    QString deckFile;
    std::vector<double> milliseconds;
    std::vector<double> megabytes;

    void runOnce()
    {
        QProcess child;
        child.setProcessEnvironment(display.environment());
        QElapsedTimer clock;
        clock.start();
        child.start(QCoreApplication::applicationFilePath(),
                    {QStringLiteral("--table"), cardFile, deckFile});
        if (!child.waitForFinished(60000) || child.exitStatus() != QProcess::NormalExit ||
            child.exitCode() != 0)
            qFatal("the table's start failed: %s", child.readAllStandardError().constData());
        milliseconds.push_back(clock.nsecsElapsed() / 1e6);
        megabytes.push_back(child.readAllStandardOutput().trimmed().toLongLong() /
                            (1024.0 * 1024.0));
    }
};

// Runs both sides in turn and compares them: start on medians and on worst runs, memory on
// medians.
bool compare(const char* what, Runs& measured, Runs& against, double startTarget,
             double memoryTarget)
{
    for (int run = 0; run < processRuns; ++run) {
        against.runOnce();
        measured.runOnce();
    }
    std::printf("%s: start median %.0f ms (worst %.0f ms) against %.0f ms (worst %.0f ms); "
                "memory %.1f MB against %.1f MB; %d runs each\n",
                what, median(measured.milliseconds), worst(measured.milliseconds),
                median(against.milliseconds), worst(against.milliseconds),
                median(measured.megabytes), median(against.megabytes), processRuns);
    const auto label = [what](const char* figure) { return QByteArray(what) + ", " + figure; };
    bool met =
        reportRatio(label("start (medians)").constData(),
                    median(measured.milliseconds) / median(against.milliseconds), startTarget);
    met = reportRatio(label("start (worst runs)").constData(),
                      worst(measured.milliseconds) / worst(against.milliseconds), startTarget) &&
          met;
    if (memoryTarget > 0)
        met = reportRatio(label("memory").constData(),
                          median(measured.megabytes) / median(against.megabytes), memoryTarget) &&
              met;
    return met;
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
    if (argc == 4 && qstrcmp(argv[1], "--table") == 0)
        return runTable(argc, argv, QString::fromLocal8Bit(argv[2]),
                        QString::fromLocal8Bit(argv[3]));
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
    const QString sample = writeSyntheticDatabase(dir, sampleCount);
    const QString jet = dir.filePath(QStringLiteral("cards%1-jet.mdb").arg(largeCount));
    QString error;
    if (!JetCardFile::write(jet, CardSource::syntheticCards(largeCount), &error))
        qFatal("%s", qPrintable(error));
    using Reading = CardDatabase::Reading;

    const double onDemandLarge = startMilliseconds(large, largeCount, Reading::OnDemand);
    const double onDemandSmall = startMilliseconds(small, smallCount, Reading::OnDemand);
    const double allLarge = startMilliseconds(large, largeCount, Reading::AllCards);
    const double memoryLarge = memoryGrowthMegabytes(large, largeCount, Reading::OnDemand);
    const double memorySmall = memoryGrowthMegabytes(small, smallCount, Reading::OnDemand);
    const double memoryAll = memoryGrowthMegabytes(large, largeCount, Reading::AllCards);

    std::printf("In this process, opening and looking up a deck's %d cards: %.2f ms and %.1f MB "
                "at 32,000 cards, %.2f ms and %.1f MB at 1,000 cards\n",
                deckSize, onDemandLarge, memoryLarge, onDemandSmall, memorySmall);
    std::printf("The same reading every card at open: %.1f ms and %.1f MB at 32,000 cards\n",
                allLarge, memoryAll);
    // A start a person does not wait for: a tenth of the half second in which a program's start
    // is felt, and a small part of reading every card.
    bool met = reportAtMost("table start at 32,000 cards", onDemandLarge, "ms", 50);
    // The start must not grow with the card set; the slack is for the deeper index of the larger
    // table and for the noise in a few milliseconds.
    met =
        reportRatio("table start at 32,000 / at 1,000 cards", onDemandLarge / onDemandSmall, 2.0) &&
        met;
    // SQLite keeps at most 2 MB of pages by default and loading its driver costs about as much;
    // the deck's cards themselves are a few kilobytes.
    met = reportAtMost("memory growth of the table start at 32,000 cards", memoryLarge, "MB", 8) &&
          met;
    met = reportRatio("memory growth at 32,000 / at 1,000 cards", memoryLarge / memorySmall, 1.5) &&
          met;

    // The deck spread over the whole card set on the Jet file and its copy; within the sample's
    // ids on the two SQLite files.
    const QString spreadDeck = writeDeck(dir, QStringLiteral("spread.ZDK"), deckIds(largeCount));
    const QString sampleDeck = writeDeck(dir, QStringLiteral("sample.ZDK"), deckIds(sampleCount));
    const VirtualScreen display;
    Runs fromJet{display, jet, spreadDeck, {}, {}};
    Runs fromCopy{display, large, spreadDeck, {}, {}};
    met = compare("Table program on a Jet file of 32,000 cards / on its SQLite copy", fromJet,
                  fromCopy, 1.15, 1.1) &&
          met;
    Runs largeSet{display, large, sampleDeck, {}, {}};
    Runs sampleSet{display, sample, sampleDeck, {}, {}};
    // The start must not grow with the card set; the slack is for the noise of whole processes
    // on a machine that does other work.
    met = compare("Table program on 32,000 cards / on the sample's 196", largeSet, sampleSet, 1.1,
                  0) &&
          met;
    return met ? 0 : 1;
}
