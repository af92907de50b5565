// The long soak: two tables played at random for 100,000 actions through a wire that holds
// frames back and cuts them anywhere, with placements made to cross every 20 steps and the
// connection dropped 200 times (what was on its way lost, a frame's end among it) and taken
// back. It prints what was played and exits non-zero when the tables, the cards, the told
// counts, the chat or the logs disagree in the end, or when fewer drops were made than
// planned. `bench_soak [ACTIONS [SEED [DROPS]]]`.

#include "bench/offscreen.h"
#include "testsupport/soaktables.h"

#include <QCoreApplication>
#include <QElapsedTimer>
#include <QTemporaryDir>

#include <algorithm>
#include <cstdio>

int main(int argc, char** argv)
{
    drawOffscreenUnlessTold();
    QCoreApplication app(argc, argv);
    const QStringList arguments = app.arguments();
    const qint64 actions = arguments.size() > 1 ? arguments[1].toLongLong() : 100000;
    const unsigned seed = arguments.size() > 2 ? arguments[2].toUInt() : 2026;
    const qint64 drops = arguments.size() > 3 ? arguments[3].toLongLong() : 200;
    const QString programDir = QCoreApplication::applicationDirPath() + "/../bin";

    CardDatabase cards;
    QString error;
    if (!cards.open(programDir + "/ironvale.mdb", &error))
        qFatal("%s", qPrintable(error));
    QTemporaryDir logs;
    Soak::Tables tables(cards, logs.path(), seed);
    if (!tables.begin(programDir + "/Outpost.ZDK", programDir + "/Vanguard.ZDK", &error))
        qFatal("%s", qPrintable(error));

    QElapsedTimer clock;
    clock.start();
    constexpr int crossEvery = 20;
    const int cutEvery = drops > 0 ? int(std::max<qint64>(1, actions / drops)) : 0;
    tables.play(actions, crossEvery, true, cutEvery);
    const double seconds = clock.elapsed() / 1000.0;
    const QStringList disagreements = tables.disagreements();

    std::printf("Soak of two tables, seed %u\n", seed);
    std::printf("  actions                     %10lld (phases stepped %lld)\n",
                static_cast<long long>(tables.actions()), static_cast<long long>(tables.phases));
    std::printf("  frames carried              %10lld\n", static_cast<long long>(tables.frames()));
    std::printf("  placements crossed          %10lld\n", static_cast<long long>(tables.crossings));
    std::printf("  connection drops            %10lld  (target %lld)  %s\n",
                static_cast<long long>(tables.cuts), static_cast<long long>(drops),
                tables.cuts >= drops ? "PASS" : "MISS");
    std::printf("  most frames kept unanswered %10lld\n",
                static_cast<long long>(tables.longestJournal));
    std::printf("  table slots used            %10d\n", tables.host().state().table().cardcount());
    std::printf(
        "  chat lines, host / joiner   %10lld / %lld\n",
        static_cast<long long>(tables.host().chat().text().count(QStringLiteral("\r\n"))),
        static_cast<long long>(tables.joiner().chat().text().count(QStringLiteral("\r\n"))));
    std::printf("  seconds                     %10.1f\n", seconds);
    std::printf("  disagreements               %10lld  (target 0)  %s\n",
                static_cast<long long>(disagreements.size()),
                disagreements.isEmpty() ? "PASS" : "MISS");
    for (const QString& disagreement : disagreements.mid(0, 20))
        std::printf("    %s\n", qPrintable(disagreement));
    return disagreements.isEmpty() && tables.cuts >= drops ? 0 : 1;
}
