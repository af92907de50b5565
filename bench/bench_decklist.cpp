// Importing a deck list finds each line's card by its name in the card database, opened as the
// deck builder opens it (cards read on demand). The first import of a run reads every card's
// name once, folds its case (and, apart, its accents) and keeps it: a few bare scans of every
// card's id and name, the least that finding one name among all cards costs without an index. Later
// imports only look the names up, so a list costs next to nothing, however many lines it has.

#include "bench/bareconnection.h"
#include "bench/benchfigure.h"
#include "bench/syntheticdatabase.h"
#include "carddata/carddatabase.h"
#include "deck/model/cardnames.h"
#include "deck/model/decktext.h"

#include <QCoreApplication>
#include <QTemporaryDir>

#include <chrono>
#include <cstdio>

namespace {

constexpr int cardCount = 32000;
constexpr int listLines = 60;

// Sixty lines spread over the whole table, written as players write them.
QString deckList()
{
    QString text;
    for (int line = 0; line < listLines; ++line) {
        const int card = 1 + line * (cardCount / listLines);
        text += QStringLiteral("3x synthetic CARD %1\n").arg(card);
    }
    return text;
}

// The lines matched to their cards; the benchmark stops when a line finds none.
void import(const CardNames& names, const QList<DeckText::Line>& lines)
{
    const DeckText::Matched matched = DeckText::match(lines, names);
    if (matched.cards.size() != listLines)
        qFatal("%lld lines found no card", static_cast<long long>(matched.unmatched.size()));
}

} // namespace

int main(int argc, char* argv[])
{
    QCoreApplication app(argc, argv);
    QTemporaryDir dir;
    const QString path = writeSyntheticDatabase(dir, cardCount);
    const QList<DeckText::Line> lines = DeckText::read(deckList());

    const BareConnection bare(path, QStringLiteral("bare-names"));
    const double scan = bestSeconds(5, [&] {
        if (bare.runBare(QStringLiteral("select id, [Card Name] from ironvale2")) != cardCount)
            qFatal("the scan lost cards");
    });

    // Each first import on a database just opened; the opening itself is not counted.
    double first = 1e9;
    for (int run = 0; run < 5; ++run) {
        CardDatabase cards;
        QString error;
        if (!cards.open(path, &error, CardDatabase::Reading::OnDemand))
            qFatal("%s", qPrintable(error));
        const auto start = std::chrono::steady_clock::now();
        import(CardNames::of(cards), lines);
        first = std::min(
            first, std::chrono::duration<double>(std::chrono::steady_clock::now() - start).count());
    }

    CardDatabase cards;
    QString error;
    if (!cards.open(path, &error, CardDatabase::Reading::OnDemand))
        qFatal("%s", qPrintable(error));
    const CardNames names = CardNames::of(cards);
    import(names, lines);
    const double later = bestSeconds(5, [&] { import(names, lines); });

    std::printf("A list of %d lines on %d cards: the first import %.1f ms, a later one %.3f ms; "
                "a bare scan of every id and name %.1f ms\n",
                listLines, cardCount, first * 1e3, later * 1e3, scan * 1e3);
    bool met = reportRatio("the first import / the bare scan", first / scan, 3.0);
    met &= reportRatio("a later import / the bare scan", later / scan, 0.05);
    return met ? 0 : 1;
}
