// Kills the deck builder's save of the largest deck at random points and looks at the file
// afterwards: it must be the former deck or the new one, byte for byte, never a mix of the two
// and never missing. The save runs in a child process (this program, started with --child),
// which saves the way the deck window does when the player presses Save.
//
//   bench_savekill [kills]     (250 by default)

#include "bench/benchfigure.h"
#include "carddata/deckfile.h"
#include "deck/model/deckdocument.h"

#include <QCoreApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QProcess>
#include <QTemporaryDir>

#include <algorithm>
#include <chrono>
#include <cstdio>
#include <random>
#include <thread>
#include <vector>

namespace {

// The former deck has every entry a deck file holds; the new one fewer, so the former file's
// bytes behind its last entry are kept, as Save keeps them.
constexpr int formerEntries = DeckFile::maxEntries;
constexpr int newEntries = DeckFile::maxEntries - 700;

QList<DeckEntry> entries(int count, const QString& prefix)
{
    QList<DeckEntry> result;
    result.reserve(count);
    for (int i = 0; i < count; ++i)
        result.append(DeckEntry{qint16(prefix == "Former" ? i : count - i), 1,
                                QStringLiteral("%1 card %2").arg(prefix).arg(i)});
    return result;
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool put(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    return file.open(QIODevice::WriteOnly | QIODevice::Truncate) &&
           file.write(bytes) == bytes.size();
}

// The child: builds the new deck, says it is ready, waits for the word, saves, says it is done.
int saveAsChild(const QString& path)
{
    DeckDocument document;
    document.path = path;
    document.entries = entries(newEntries, QStringLiteral("New"));
    document.changed = true;
    std::fputs("ready\n", stdout);
    std::fflush(stdout);
    if (std::getchar() == EOF)
        return 2;
    QString error;
    if (!document.save(&error)) {
        std::fprintf(stderr, "%s\n", qPrintable(error));
        return 1;
    }
    std::fputs("done\n", stdout);
    std::fflush(stdout);
    return 0;
}

struct Run
{
    bool finished = false; // the save had ended before the kill
    double seconds = 0;    // from the word to the end of the save, when it ended
};

// Starts a child saving onto `path` and kills it `delay` after the word, or lets it finish when
// the delay is negative.
Run runChild(const QString& program, const QString& path, std::chrono::microseconds delay)
{
    QProcess child;
    child.start(program, {QStringLiteral("--child"), path});
    if (!child.waitForStarted() || !child.waitForReadyRead(30000))
        qFatal("the saving child did not start");
    child.readAll();
    QElapsedTimer clock;
    clock.start();
    child.write("g");
    child.waitForBytesWritten();
    Run run;
    if (delay.count() >= 0) {
        std::this_thread::sleep_for(delay);
        child.kill();
        child.waitForFinished();
        run.finished = child.readAllStandardOutput().contains("done");
        return run;
    }
    while (!child.readAllStandardOutput().contains("done")) {
        if (!child.waitForReadyRead(30000))
            qFatal("the saving child did not finish: %s", child.readAllStandardError().constData());
    }
    run.finished = true;
    run.seconds = clock.nsecsElapsed() / 1e9;
    child.waitForFinished();
    return run;
}

} // namespace

int main(int argc, char* argv[])
{
    if (argc == 3 && QByteArray(argv[1]) == "--child")
        return saveAsChild(QString::fromLocal8Bit(argv[2]));

    QCoreApplication app(argc, argv);
    const int kills = argc > 1 ? std::max(1, QByteArray(argv[1]).toInt()) : 250;
    const QString program = QCoreApplication::applicationFilePath();
    QTemporaryDir dir;
    const QString path = dir.filePath(QStringLiteral("deck.ZDK"));

    Deck former{DeckHeader{}, entries(formerEntries, QStringLiteral("Former"))};
    QString error;
    if (!DeckFile::write(path, former, &error))
        qFatal("%s", qPrintable(error));
    const QByteArray formerBytes = contents(path);

    // The new file as an uncut save leaves it, measured over a few saves.
    std::vector<double> seconds;
    QByteArray newBytes;
    for (int i = 0; i < 5; ++i) {
        put(path, formerBytes);
        seconds.push_back(runChild(program, path, std::chrono::microseconds(-1)).seconds);
        newBytes = contents(path);
    }
    std::sort(seconds.begin(), seconds.end());
    const double saveSeconds = seconds[seconds.size() / 2];
    if (newBytes == formerBytes || newBytes.size() != formerBytes.size())
        qFatal("the uncut save did not give the new deck over the former one's length");

    // Before the save touches the disk it encodes the deck, which takes most of its time, and a
    // kill then cannot harm the file. The kill points are spread evenly from a little before the
    // encoding ends, as measured here, to a little after the save ends.
    const double encodeSeconds = bestSeconds(5, [] {
        QByteArray bytes = DeckFile::encodeHeader(DeckHeader{});
        for (const DeckEntry& entry : entries(newEntries, QStringLiteral("New")))
            bytes += DeckFile::encodeEntry(entry);
    });
    const qint64 firstKill = qint64(encodeSeconds * 0.8e6);
    const qint64 lastKill = std::max(firstKill + 1, qint64(saveSeconds * 1.1e6));
    std::mt19937 random(20261214);
    std::uniform_int_distribution<qint64> delays(firstKill, lastKill);
    int formerFiles = 0, newFiles = 0, missing = 0, mixed = 0, withinTheSave = 0, leftOvers = 0;
    for (int kill = 0; kill < kills; ++kill) {
        put(path, formerBytes);
        const Run run = runChild(program, path, std::chrono::microseconds(delays(random)));
        withinTheSave += run.finished ? 0 : 1;
        if (!QFile::exists(path)) {
            ++missing;
        } else {
            const QByteArray after = contents(path);
            if (after == formerBytes)
                ++formerFiles;
            else if (after == newBytes)
                ++newFiles;
            else
                ++mixed;
        }
        // What a killed save leaves beside the deck is its unfinished temporary file.
        for (const QString& name : QDir(dir.path()).entryList(QDir::Files)) {
            if (name != QStringLiteral("deck.ZDK")) {
                ++leftOvers;
                QFile::remove(dir.filePath(name));
            }
        }
    }

    std::printf("save of a %d-entry deck over a %d-entry one: %.1f ms (median of 5)\n", newEntries,
                formerEntries, saveSeconds * 1e3);
    std::printf("kills: %d, from %.1f to %.1f ms after the save began (its encoding: %.1f ms), "
                "of them within the save: %d\n",
                kills, firstKill / 1e3, lastKill / 1e3, encodeSeconds * 1e3, withinTheSave);
    std::printf("files checked: %d  former deck: %d  new deck: %d  mixed: %d  missing: %d\n", kills,
                formerFiles, newFiles, mixed, missing);
    std::printf("unfinished temporary files left beside the deck (removed): %d\n", leftOvers);
    const bool met = mixed == 0 && missing == 0 && kills >= 200 && withinTheSave * 4 >= kills;
    std::printf("%-60s %d  (target 0, with >= 200 kills, a quarter of them within the save)  %s\n",
                "files neither the former nor the new deck", mixed + missing,
                met ? "PASS" : "MISS");
    return met ? 0 : 1;
}
