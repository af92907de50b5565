// The statistics and the sample draw walk a deck once: their cost per entry should be the same
// for a small deck as for a very large one.
//
// Both sizes go over the same cards: the small decks are the large deck cut into pieces, each
// handled once per round, so that neither size gains by finding its cards already in the
// processor's cache. What is left to differ is how the work grows with the entries.

#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "deck/model/deckstats.h"
#include "deck/model/sampledraw.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>
#include <functional>

namespace {

constexpr int copiesPerEntry = 3;
constexpr int smallDeck = 60;
constexpr int largeDeck = 6000;
constexpr int rounds = 60;

// A deck of `entries` distinct cards spread over the whole table.
QList<DeckEntry> deckOf(const CardDatabase& db, int entries)
{
    QList<DeckEntry> deck;
    const QList<Card>& cards = db.cards();
    const qsizetype step = cards.size() / entries;
    for (int i = 0; i < entries; ++i) {
        const Card& card = cards[i * step];
        deck.append(DeckEntry{card.id, copiesPerEntry, AnsiText::fitted(card.name, 40)});
    }
    return deck;
}

// The deck cut into decks of `size` entries.
QList<QList<DeckEntry>> piecesOf(const QList<DeckEntry>& deck, int size)
{
    QList<QList<DeckEntry>> pieces;
    for (qsizetype start = 0; start < deck.size(); start += size)
        pieces.append(deck.mid(start, size));
    return pieces;
}

// Nanoseconds per entry of `work` run on every deck once a round.
double nanosecondsPerEntry(const QList<QList<DeckEntry>>& decks,
                           const std::function<void(const QList<DeckEntry>&)>& work)
{
    qsizetype entries = 0;
    for (const QList<DeckEntry>& deck : decks)
        entries += deck.size();
    const double seconds = bestSeconds(5, [&] {
        for (int round = 0; round < rounds; ++round) {
            for (const QList<DeckEntry>& deck : decks)
                work(deck);
        }
    });
    return seconds * 1e9 / (double(rounds) * double(entries));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CardDatabase db;
    openSyntheticDatabase(db, dir, 30000);

    const QList<DeckEntry> large = deckOf(db, largeDeck);
    const QList<QList<DeckEntry>> small = piecesOf(large, smallDeck);
    const CardLookup lookup = [&](qint16 id) { return db.card(id); };
    long long counted = 0;
    const auto stats = [&](const QList<DeckEntry>& deck) {
        counted += DeckStats::count(deck, lookup).counter(11);
    };
    SeededRandom random(1);
    qsizetype drawn = 0;
    const auto draw = [&](const QList<DeckEntry>& deck) {
        SampleDraw sample(deck);
        sample.shuffle(random);
        drawn += sample.lines().size();
    };

    bool met = true;
    const double statsSmall = nanosecondsPerEntry(small, stats);
    const double statsLarge = nanosecondsPerEntry({large}, stats);
    std::printf("statistics: %.1f ns per entry in decks of %d entries, %.1f ns in one of %d\n",
                statsSmall, smallDeck, statsLarge, largeDeck);
    met = reportRatio("statistics per entry, 6,000 entries / 60 entries", statsLarge / statsSmall,
                      2.0) &&
          met;

    const double drawSmall = nanosecondsPerEntry(small, draw);
    const double drawLarge = nanosecondsPerEntry({large}, draw);
    std::printf("sample draw, %d copies an entry: %.1f ns per entry in decks of %d entries, "
                "%.1f ns in one of %d\n",
                copiesPerEntry, drawSmall, smallDeck, drawLarge, largeDeck);
    met = reportRatio("sample draw per entry, 6,000 entries / 60 entries", drawLarge / drawSmall,
                      2.0) &&
          met;

    if (counted == 0 || drawn == 0)
        qFatal("nothing was counted or drawn");
    return met ? 0 : 1;
}
