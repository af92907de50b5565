// The construction rules run for every card dropped on a deck. Their cost should follow the
// deck's entries, never the size of the card database.

#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "deck/model/deckrules.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <cstdio>

namespace {

// One drop to time: the deck's header and entries, and the id of the card offered to them, 0 until
// dropFor picks one.
struct Drop
{
    DeckHeader header;
    QList<DeckEntry> entries;
    qint16 candidate = 0;
};

// A deck of `entries` cards spread over the whole table, and a candidate that passes every
// rule, so that each call walks the deck for every rule.
Drop dropFor(const CardDatabase& db, int entries, const CardLookup& lookup)
{
    Drop drop;
    drop.header.maxSize = 1000;
    drop.header.maxCopies = 0;
    const QList<Card>& cards = db.cards();
    // The entries are evenly spaced: 30,000 cards and 60 entries give a step of 491, so the deck
    // takes indexes 0, 491, … 28,969, each with 2 copies.
    const qsizetype step = cards.size() / (entries + 1);
    for (int i = 0; i < entries; ++i) {
        const Card& card = cards[i * step];
        drop.entries.append(DeckEntry{card.id, 2, AnsiText::fitted(card.name, 40)});
    }
    // The search starts from the table's end, beyond the last entry taken, and keeps the first
    // card that every rule allows.
    for (qsizetype i = cards.size() - 1; i >= 0; --i) {
        const RuleVerdict verdict = allowcard(drop.header, drop.entries, cards[i].id, lookup);
        if (verdict.kind == RuleVerdict::Kind::Allowed) {
            drop.candidate = cards[i].id;
            return drop;
        }
    }
    // Reached only when no card in the table is allowed; qFatal ends the run.
    qFatal("no card passes the rules");
}

double nanosecondsPerCall(const CardDatabase& db, int entries)
{
    // The lookup holds db by reference and is used only within this call.
    const CardLookup lookup = [&](qint16 id) { return db.card(id); };
    const Drop drop = dropFor(db, entries, lookup);
    constexpr int calls = 100'000;
    int allowed = 0;
    // allowed sums the verdicts of every run and is checked below, so the calls' results are used.
    const double seconds = bestSeconds(5, [&] {
        for (int i = 0; i < calls; ++i)
            allowed += allowcard(drop.header, drop.entries, drop.candidate, lookup).kind ==
                       RuleVerdict::Kind::Allowed;
    });
    if (allowed == 0)
        qFatal("the candidate was refused");
    // For example, 0.002 s for 100,000 calls gives 20 ns a call.
    return seconds * 1e9 / calls;
}

void openDatabase(CardDatabase& db, const QString& path)
{
    QString error;
    if (!db.open(path, &error))
        qFatal("%s", qPrintable(error));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    CardDatabase small;
    openDatabase(small, writeSyntheticDatabase(dir, 1000));
    CardDatabase large;
    openDatabase(large, writeSyntheticDatabase(dir, 30000));

    const double atSmall = nanosecondsPerCall(small, 60);
    const double atLarge = nanosecondsPerCall(large, 60);
    std::printf("allowcard on a 60-entry deck: %.0f ns at 1,000 cards, %.0f ns at 30,000 cards\n",
                atSmall, atLarge);
    const bool met =
        reportRatio("allowcard at 30,000 cards / at 1,000 cards", atLarge / atSmall, 1.5);

    // The same large database with fewer entries shows how the cost follows the deck; it is
    // printed only and does not change the exit status.
    const double tenEntries = nanosecondsPerCall(large, 10);
    std::printf("Informative: %.0f ns with 10 entries, %.0f ns with 60 entries (%.1fx), "
                "30,000 cards\n",
                tenEntries, atLarge, atLarge / tenEntries);
    return met ? 0 : 1;
}
