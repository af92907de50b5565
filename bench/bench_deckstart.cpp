// The deck builder's start as a user waits for it: from the program's start to the browser's
// filled list painted on the screen, against a floor program that does no more than open the
// same card file, run the browser's query and show the names in a plain list. Both run as
// whole processes in real windows on an X server of their own, taking turns, so that a burst
// of load elsewhere lands on both; the quickest start of each is compared.

#include "bench/benchfigure.h"
#include "bench/processtiming.h"
#include "bench/syntheticdatabase.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QCoreApplication>
#include <QDir>
#include <QFile>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>
#include <limits>

namespace {

constexpr int runs = 25;

struct Case
{
    const char* what;
    QString cardFile;
    QString floor;
    double target;
};

// The deck builder reads "ironvale.mdb" from beside itself before anywhere else: a copy of the
// program in a folder with the card file starts on it as a player's copy would.
QString deckBesideCardFile(const QTemporaryDir& dir, const QString& name, const QString& cardFile)
{
    const QString folder = dir.filePath(name);
    const QString deck = folder + QStringLiteral("/deck");
    if (!QDir().mkpath(folder) || !QFile::copy(QStringLiteral(IRONVALE_DECK_PROGRAM), deck) ||
        !QFile::copy(cardFile, folder + QStringLiteral("/ironvale.mdb")))
        qFatal("the deck builder cannot be set up in %s", qPrintable(folder));
    return deck;
}

bool measure(const Case& each, const QString& deck, const QProcessEnvironment& environment)
{
    QProcessEnvironment deckEnvironment = environment;
    deckEnvironment.insert(QStringLiteral("IRONVALE_QUIT_AT_FIRST_PAINT"), QStringLiteral("1"));
    // One start of each, untimed, so that both find the files in the page cache.
    secondsToFirstPaint(each.floor, {each.cardFile}, environment);
    secondsToFirstPaint(deck, {}, deckEnvironment);
    double floor = std::numeric_limits<double>::max();
    double start = std::numeric_limits<double>::max();
    for (int run = 0; run < runs; ++run) {
        floor = std::min(floor, secondsToFirstPaint(each.floor, {each.cardFile}, environment));
        start = std::min(start, secondsToFirstPaint(deck, {}, deckEnvironment));
    }
    std::printf("%s: deck builder %.1f ms, floor %.1f ms (quickest of %d each, taking turns)\n",
                each.what, start * 1e3, floor * 1e3, runs);
    return reportRatio(each.what, start / floor, each.target);
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString large = writeSyntheticDatabase(dir, 32000);
    const QString sample = writeSyntheticDatabase(dir, 196);
    const QString jet = dir.filePath(QStringLiteral("cards32000-jet.mdb"));
    QString error;
    if (!JetCardFile::write(jet, CardSource::syntheticCards(32000), &error))
        qFatal("%s", qPrintable(error));

    const VirtualScreen screen;
    QProcessEnvironment environment = screen.environment();
    // The programs' settings (the window's place) stay apart from the user's.
    environment.insert(QStringLiteral("XDG_CONFIG_HOME"), dir.filePath(QStringLiteral("config")));

    const QString sqliteFloor = QStringLiteral(IRONVALE_FLOOR_CARDLIST);
    const QString jetFloor = QStringLiteral(IRONVALE_FLOOR_JETLIST);
    const Case cases[] = {
        {"start, 32,000 cards (SQLite)", large, sqliteFloor, 1.15},
        {"start, 196 cards (SQLite)", sample, sqliteFloor, 1.3},
        {"start, 32,000 cards (Jet, floor through libmdb)", jet, jetFloor, 1.3},
    };
    std::printf("Process start to the browser's filled list painted, real windows on Xvfb %s\n",
                qPrintable(screen.display()));
    bool met = true;
    int folder = 0;
    for (const Case& each : cases)
        met = measure(each, deckBesideCardFile(dir, QString::number(folder++), each.cardFile),
                      environment) &&
              met;
    return met ? 0 : 1;
}
