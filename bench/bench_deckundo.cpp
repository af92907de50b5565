// Undo and redo in a deck window: each step back or forward through a change should cost about
// what making the change cost, also on the largest deck a file holds. The changes are those of
// the `-` key on 1,000 lines of a 32,767-card deck; undoing one brings a copy back, so each undo
// also meets the quantity rules first, as Ctrl+Z does in the program.

#include "bench/benchfigure.h"
#include "bench/offscreen.h"
#include "bench/silentprompter.h"
#include "bench/syntheticdatabase.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "deck/windows/deckwindow.h"

#include <QApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int lineCount = 1000;
constexpr int deckSize = DeckFile::maxCards;

// 1,000 lines of distinct cards holding 32,767 copies, under limits that let every count
// stand.
QString writeLargeDeck(const QTemporaryDir& dir, const CardDatabase& cards)
{
    Deck deck;
    deck.header.maxSize = qint16(deckSize);
    deck.header.maxCopies = 0;
    deck.header.oneUnique = 0;
    const QList<CardLine> lines =
        cards.queryLines(QStringLiteral("select * from ironvale2 order by id"));
    QStringList names;
    for (const CardLine& line : lines) {
        if (deck.entries.size() == lineCount)
            break;
        if (names.contains(line.name))
            continue;
        names.append(line.name);
        const qint16 count =
            qint16(deckSize / lineCount + (deck.entries.size() < deckSize % lineCount));
        deck.entries.append(DeckEntry{line.id, count, AnsiText::fitted(line.name, 40)});
    }
    if (deck.entries.size() != lineCount)
        qFatal("the card database has too few names");
    const QString path = dir.filePath(QStringLiteral("large.ZDK"));
    QString error;
    if (!DeckFile::write(path, deck, &error))
        qFatal("%s", qPrintable(error));
    return path;
}

double secondsFor(const std::function<void()>& work)
{
    const auto start = std::chrono::steady_clock::now();
    work();
    return std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count();
}

} // namespace

int main(int argc, char* argv[])
{
    drawOffscreenUnlessTold();
    QApplication app(argc, argv);
    QTemporaryDir dir;
    CardDatabase cards;
    QString error;
    // The deck builder reads its cards as it needs them.
    if (!cards.open(writeSyntheticDatabase(dir, 4000), &error, CardDatabase::Reading::OnDemand))
        qFatal("%s", qPrintable(error));
    const QString path = writeLargeDeck(dir, cards);
    SilentPrompter prompter;
    ClockRandom random;

    double direct = 1e9;
    double undo = 1e9;
    double redo = 1e9;
    for (int round = 0; round < 3; ++round) {
        DeckWindow deck(cards, prompter, random, QStringLiteral("bench"));
        if (!deck.load(path))
            qFatal("the deck did not open");
        direct = std::min(direct, secondsFor([&] {
                              for (int row = 0; row < lineCount; ++row)
                                  deck.removeOneCopy(row);
                          }));
        if (deck.document().totalCount() != deckSize - lineCount)
            qFatal("the changes were not made");
        undo = std::min(undo, secondsFor([&] {
                            for (int step = 0; step < lineCount; ++step)
                                deck.undo();
                        }));
        if (deck.document().totalCount() != deckSize)
            qFatal("the changes were not undone");
        redo = std::min(redo, secondsFor([&] {
                            for (int step = 0; step < lineCount; ++step)
                                deck.redo();
                        }));
        if (deck.document().totalCount() != deckSize - lineCount)
            qFatal("the changes were not redone");
    }

    std::printf("%d changes on a deck of %d cards in %d lines, per change: made %.3f ms, undone "
                "%.3f ms, redone %.3f ms\n",
                lineCount, deckSize, lineCount, direct * 1e3 / lineCount, undo * 1e3 / lineCount,
                redo * 1e3 / lineCount);
    bool met = reportRatio("an undo / the change made directly", undo / direct, 2.0);
    met &= reportRatio("a redo / the change made directly", redo / direct, 2.0);
    return met ? 0 : 1;
}
