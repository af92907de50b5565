/*
 * Tests the deck model's non-window parts against a small fixed card table. It covers the counters
 * of DeckStats and their caption order, and the cost and type tallies. It covers the report
 * DeckReport builds and the CRLF Latin-1 bytes and text made from it. It also covers SampleDraw's
 * flat copies and seeded shuffle, and the writing, reading and matching of plain-text deck lists.
 * Most tests build decks with fixture().deckOf and resolve ids through fixture().lookup(), so
 * changing a fixture card's type, speed, resource or cost changes the expected numbers. The last
 * test writes a real card database to a temporary directory and reads it back in both reading
 * modes.
 */
#include "carddata/ansitext.h"
#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "deck/model/cardnames.h"
#include "deck/model/deckreport.h"
#include "deck/model/deckstats.h"
#include "deck/model/decktext.h"
#include "deck/model/sampledraw.h"
#include "tests/deck/fixturecards.h"
#include "testsupport/samplecard.h"
#include "tools/cardsource/carddatabasewriter.h"

#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>

// Registers the enum with the meta-type system so databaseFindsACardByName_data can use it as a
// QTest column type.
Q_DECLARE_METATYPE(CardDatabase::Reading)

namespace {

// Every fixture card gets the same expansion and rarity, which is why each report line ends in
// "(Founders, Common)"; a cost of -1 is how the Box card is left out of copiesByCost.
Card makeCard(qint16 id, const QString& name, const QString& mainType, const QString& speed = {},
              const QString& resourceType = {}, int cost = -1, bool unique = false)
{
    Card card;
    card.id = id;
    card.name = name;
    card.mainType = mainType;
    card.speed = speed;
    card.resourceType = resourceType;
    card.cost = cost;
    card.expansion = QStringLiteral("Founders");
    card.rarity = QStringLiteral("Common");
    // The Unique flag is what the last counter, Unique Cards, counts by copies.
    card.set(CardFlag::Unique, unique);
    return card;
}

// Ids of the fixture; 999 is in no card table.
enum : qint16 {
    FastVude = 1,
    ModerateVude = 2,
    SlowVude = 3,
    LowerSpeedVude = 4,
    TacticsCommand = 10,
    AssemblyCommand = 11,
    MunitionsCommand = 12,
    LogisticsCommand = 13,
    PoliticsCommand = 14,
    OddCommand = 15,
    Mission = 20,
    Box = 30,
    Vehicle = 40,
    UniqueVehicle = 41,
    Unknown = 999,
};

// Built once, on the first call, by the immediately invoked lambda, and shared by every test. Two
// cards are odd on purpose: LowerSpeedVude's speed is "fast" and OddCommand's resource is "t". The
// "every kind" row shows the effect: Tactics stays 8 while Command Cards is 39 = 4+5+6+7+8+9, so
// "t" counts only as a command. In the same way "fast" counts only among 'Mechs.
const FixtureCards& fixture()
{
    static const FixtureCards cards = [] {
        const QList<Card> list{
            makeCard(FastVude, "Cinderhound", "'Vude", "Fast", "A", 3),
            makeCard(ModerateVude, "Brasshand", "'Vude", "Moderate", "A", 4),
            makeCard(SlowVude, "Tessellate", "'Vude", "Slow", "M", 5),
            makeCard(LowerSpeedVude, "Ashwalker", "'Vude", "fast", "M", 3),
            makeCard(TacticsCommand, "Flanking Sweep", "Command", {}, "Tactics", 1),
            makeCard(AssemblyCommand, "Rebuild", "Command", {}, "A", 0),
            makeCard(MunitionsCommand, "Reload", "Command", {}, "M", 2),
            makeCard(LogisticsCommand, "Resupply", "Command", {}, "L", 2),
            makeCard(PoliticsCommand, "Accord", "Command", {}, "P", 1),
            makeCard(OddCommand, "Odd Order", "Command", {}, "t", 1),
            makeCard(Mission, "Hold the Line", "Mission", {}, {}, 2),
            makeCard(Box, "Citadel", "Box", {}, {}, -1, true),
            makeCard(Vehicle, "Mudlark Carrier", "Vehicle", {}, {}, 2),
            makeCard(UniqueVehicle, "Venn's Carrier", "Vehicle", {}, {}, 2, true),
        };
        return FixtureCards(list);
    }();
    return cards;
}

// Flattens the counters in index order so QCOMPARE against a row's list shows the first index that
// differs.
QList<int> countersOf(const DeckStats& stats)
{
    QList<int> counters;
    for (int i = 0; i < DeckStats::counterCount; ++i)
        counters.append(stats.counter(i));
    return counters;
}

} // namespace

class TestDeckTools : public QObject
{
    Q_OBJECT

private slots:
    // This order fixes the counter indices the statistics rows use: index 3 is all 'Mechs, 9 is
    // Command Cards, 11 is Total Cards and 12 is Unique Cards.
    void captions()
    {
        const QStringList expected{"Fast 'Mechs", "Moderate 'Mechs", "Slow 'Mechs",   "'Mechs",
                                   "Assembly",    "Munitions",       "Logistics",     "Politics",
                                   "Tactics",     "Command Cards",   "Mission Cards", "Total Cards",
                                   "Unique Cards"};
        QStringList captions;
        for (int i = 0; i < DeckStats::counterCount; ++i)
            captions.append(DeckStats::caption(i));
        QCOMPARE(captions, expected);
    }

    // Counted by hand: the counters in caption order, Fast 'Mechs to Unique Cards.
    void statistics_data()
    {
        QTest::addColumn<QList<DeckEntry>>("entries");
        QTest::addColumn<QList<int>>("counters");

        // Tactics cards count twice, in Tactics (index 8) and in Command Cards (index 9); the
        // total is 4 + 2 = 6.
        QTest::newRow("fast 'Vude and Tactics")
            << fixture().deckOf({{FastVude, 4}, {TacticsCommand, 2}})
            << QList<int>{4, 0, 0, 4, 0, 0, 0, 0, 2, 2, 0, 6, 0};
        // Vehicles add to no type counter and not even to Total Cards; Unique Cards is 2 because
        // it counts the unique vehicle's copies, not its one entry.
        QTest::newRow("vehicles only") << fixture().deckOf({{Vehicle, 3}, {UniqueVehicle, 2}})
                                       << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 2};
        // The lower-case speed matches no speed counter, yet the three copies still count as
        // 'Mechs and in the total.
        QTest::newRow("a speed in lower case") << fixture().deckOf({{LowerSpeedVude, 3}})
                                               << QList<int>{0, 0, 0, 3, 0, 0, 0, 0, 0, 0, 0, 3, 0};
        // An id the lookup cannot resolve adds to no counter, including the total, while the one
        // Mission copy still counts.
        QTest::newRow("a card the table does not hold")
            << fixture().deckOf({{Unknown, 5}, {Mission, 1}})
            << QList<int>{0, 0, 0, 0, 0, 0, 0, 0, 0, 0, 1, 1, 0};
        // 'Mechs is 1+2+3 = 6 and Command Cards 39. The total is 6 + 39 + 10 missions + 1 Box =
        // 56, so the Box counts toward Total Cards while vehicles do not. Unique Cards is 1 Box +
        // 2 unique vehicles = 3.
        QTest::newRow("every kind") << fixture().deckOf({{FastVude, 1},
                                                         {ModerateVude, 2},
                                                         {SlowVude, 3},
                                                         {AssemblyCommand, 4},
                                                         {MunitionsCommand, 5},
                                                         {LogisticsCommand, 6},
                                                         {PoliticsCommand, 7},
                                                         {TacticsCommand, 8},
                                                         {OddCommand, 9},
                                                         {Mission, 10},
                                                         {Box, 1},
                                                         {UniqueVehicle, 2}})
                                    << QList<int>{1, 2, 3, 6, 4, 5, 6, 7, 8, 39, 10, 56, 3};
        // The 13 zeros must track DeckStats::counterCount; an empty deck gives all zeros.
        QTest::newRow("no entries") << QList<DeckEntry>{} << QList<int>(13, 0);
    }

    void statistics()
    {
        QFETCH(QList<DeckEntry>, entries);
        QFETCH(QList<int>, counters);
        // Counts are taken through the same lookup the rows were built with, so an unknown id
        // reaches DeckStats as a missing card.
        QCOMPARE(countersOf(DeckStats::count(entries, fixture().lookup())), counters);
    }

    void costCurveAndTypes()
    {
        const DeckStats stats = DeckStats::count(fixture().deckOf({{FastVude, 4},
                                                                   {LowerSpeedVude, 2},
                                                                   {AssemblyCommand, 3},
                                                                   {Box, 1},
                                                                   {Vehicle, 2},
                                                                   {Unknown, 7}}),
                                                 fixture().lookup());
        // Costs 3 (4 + 2 copies), 0 and 2; the Box card has no cost.
        const QMap<int, int> byCost{{0, 3}, {2, 2}, {3, 6}};
        // The unknown id's 7 copies appear in neither map, and the two vehicles of cost 2 do count
        // in the cost curve though not in the deck counters.
        QCOMPARE(stats.copiesByCost(), byCost);
        // Both speeds merge under the one main type "'Vude": 4 + 2 = 6.
        const QMap<QString, int> byType{{"'Vude", 6}, {"Command", 3}, {"Box", 1}, {"Vehicle", 2}};
        QCOMPARE(stats.copiesByType(), byType);
    }

    void reportLines()
    {
        // Only the 'Mechs, Command Cards and Mission Cards sections are written; the Box and
        // Vehicle entries have no line.
        const QStringList lines = DeckReport::lines(fixture().deckOf({{Mission, 1},
                                                                      {FastVude, 3},
                                                                      {Vehicle, 2},
                                                                      {TacticsCommand, 2},
                                                                      {Box, 1},
                                                                      {SlowVude, 1}}),
                                                    fixture().lookup());
        // The line after the title is empty, while the separator before each later heading is a
        // single space.
        const QStringList expected{
            "Created by Valdrake: Ironvale Deck Builder",
            "",
            "'Mechs",
            "  3 x Cinderhound (Founders, Common)",
            "  1 x Tessellate (Founders, Common)",
            " ",
            "Command Cards",
            "  2 x Flanking Sweep (Founders, Common)",
            " ",
            "Mission Cards",
            "  1 x Hold the Line (Founders, Common)",
        };
        QCOMPARE(lines, expected);
    }

    void reportNamesCardsTheTableDoesNotHold()
    {
        const QStringList lines =
            DeckReport::lines(fixture().deckOf({{Unknown, 2}, {FastVude, 1}}), fixture().lookup());
        // Cards the lookup cannot resolve go in a final section after a " " separator, each named
        // as a lost card with its id.
        QCOMPARE(lines.mid(lines.size() - 3), (QStringList{" ", "Cards Not in the Card Database",
                                                           "  2 x Lost Card (card id 999)"}));
        QVERIFY(lines.contains("  1 x Cinderhound (Founders, Common)"));
    }

    // An empty deck and a deck of 67 report lines: what the window lists, what the file holds
    // and what the clipboard gets.
    void reportOutputs_data()
    {
        QTest::addColumn<QList<DeckEntry>>("entries");
        QTest::addColumn<int>("lineCount");

        // Seven lines for an empty deck: the title, one empty line, three headings and two " "
        // separators.
        QTest::newRow("empty deck") << QList<DeckEntry>{} << 7;
        // 60 'Vude entries among the seven lines of headings: 67 lines.
        QList<DeckEntry> many;
        // Sixty entries of the same id still give sixty lines, so the report does not merge
        // entries; counts 1 to 60 let the last two lines be told apart.
        for (int i = 0; i < 60; ++i)
            many.append(DeckEntry{FastVude, qint16(i + 1), AnsiText::fitted("Cinderhound", 40)});
        QTest::newRow("67 lines") << many << 67;
    }

    void reportOutputs()
    {
        QFETCH(QList<DeckEntry>, entries);
        QFETCH(int, lineCount);

        const QStringList lines = DeckReport::lines(entries, fixture().lookup());
        QCOMPARE(lines.size(), lineCount);
        QCOMPARE(lines.mid(0, 3),
                 (QStringList{"Created by Valdrake: Ironvale Deck Builder", "", "'Mechs"}));
        // In the full deck the 'Vude lines end the 'Mechs section, and the two empty sections
        // still print their headings.
        QCOMPARE(lines.mid(lines.size() - 6),
                 entries.isEmpty()
                     ? (QStringList{"", "'Mechs", " ", "Command Cards", " ", "Mission Cards"})
                     : (QStringList{"  59 x Cinderhound (Founders, Common)",
                                    "  60 x Cinderhound (Founders, Common)", " ", "Command Cards",
                                    " ", "Mission Cards"}));

        // The expected bytes are each line in Latin-1 followed by CRLF, the last line included;
        // text() must be those same bytes as a QString.
        QByteArray bytes;
        for (const QString& line : lines)
            bytes += line.toLatin1() + "\r\n";
        QCOMPARE(DeckReport::fileBytes(lines), bytes);
        QCOMPARE(DeckReport::text(lines), QString::fromLatin1(bytes));
        // Pins the literal bytes of the empty report so a change to the separators or line ends
        // shows here.
        if (entries.isEmpty())
            QCOMPARE(DeckReport::fileBytes(lines),
                     QByteArray("Created by Valdrake: Ironvale Deck Builder\r\n\r\n'Mechs\r\n \r\n"
                                "Command Cards\r\n \r\nMission Cards\r\n"));
    }

    void flatCopiesInDeckOrder()
    {
        const QList<DeckEntry> entries = fixture().deckOf({{FastVude, 3}, {Mission, 2}});
        // One copy per counted card in entry order: 3 Cinderhound copies, then 2 Hold the Line
        // copies. Each copy keeps the entry's name as deckOf made it.
        const QList<DeckEntry> copies = SampleDraw::flatCopies(entries);
        QCOMPARE(copies.size(), 5);
        QStringList names;
        for (const DeckEntry& copy : copies)
            names.append(copy.name);
        const QString a = AnsiText::fitted("Cinderhound", 40);
        const QString b = AnsiText::fitted("Hold the Line", 40);
        QCOMPARE(names, (QStringList{a, a, a, b, b}));
    }

    // The draw with a seeded source: two passes, each position in turn swapping with a partner
    // drawn from the whole list.
    void seededDraw()
    {
        const QList<DeckEntry> entries =
            fixture().deckOf({{FastVude, 3}, {Mission, 2}, {Box, 1}, {Vehicle, 4}, {SlowVude, 1}});
        const QList<DeckEntry> deckOrder = SampleDraw::flatCopies(entries);
        // Here n is 3+2+1+4+1 = 11 copies.
        const qsizetype n = deckOrder.size();

        // The replay reproduces the shuffle step by step. It runs two passes, and in each pass
        // every position i swaps with floor(uniform() * n), taken from a second source of the same
        // seed.
        SeededRandom replay(42);
        QStringList byHand;
        for (const DeckEntry& copy : deckOrder)
            byHand.append(copy.name);
        for (int pass = 0; pass < 2; ++pass) {
            for (qsizetype i = 0; i < n; ++i)
                byHand.swapItemsAt(i, qsizetype(std::floor(replay.uniform() * double(n))));
        }

        // A separate source seeded alike must give the shuffle the same stream, so the draw
        // matches the replay only if it consumes values in the same order and count.
        SampleDraw draw(entries);
        SeededRandom random(42);
        draw.shuffle(random);
        QCOMPARE(draw.lines(), byHand);

        // Every shuffle starts again from deck order: the same seed gives the same draw.
        SeededRandom again(42);
        draw.shuffle(again);
        QCOMPARE(draw.lines(), byHand);

        // A further draw from the running source is another order of the same copies.
        draw.shuffle(random);
        QStringList sorted = draw.lines();
        QStringList sortedByHand = byHand;
        std::sort(sorted.begin(), sorted.end());
        std::sort(sortedByHand.begin(), sortedByHand.end());
        QCOMPARE(sorted, sortedByHand);
        // This holds for the continued stream of seed 42; it checks that the third shuffle used
        // new values, not that any two shuffles must differ.
        QVERIFY(draw.lines() != byHand);
    }

    void drawCopiedNumberedFromOne()
    {
        // A draw that was never shuffled holds deck order, numbered from 1 with " - ", and a CRLF
        // follows every line.
        SampleDraw one(fixture().deckOf({{Mission, 1}}));
        const QString name = AnsiText::fitted("Hold the Line", 40);
        QCOMPARE(one.clipboardText(), "1 - " + name + "\r\n");

        SampleDraw draw(fixture().deckOf({{FastVude, 2}, {Mission, 1}}));
        QCOMPARE(draw.clipboardText(), "1 - " + AnsiText::fitted("Cinderhound", 40) + "\r\n2 - " +
                                           AnsiText::fitted("Cinderhound", 40) + "\r\n3 - " + name +
                                           "\r\n");
        // An empty draw gives an empty string, not a lone line end.
        QCOMPARE(SampleDraw({}).clipboardText(), QString());
    }

    void deckAsText()
    {
        // One "count name" line per entry, with LF line ends rather than the report's CRLF; an
        // empty deck writes nothing.
        QCOMPARE(DeckText::write(fixture().deckOf({{FastVude, 3}, {Mission, 1}})),
                 QStringLiteral("3 Cinderhound\n1 Hold the Line\n"));
        QCOMPARE(DeckText::write({}), QString());
    }

    void textLinesRead_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("counts");
        QTest::addColumn<QStringList>("names");

        QTest::newRow("count and name")
            << "3 Cinderhound\n1 Hold the Line\n"
            << QList<int>{3, 1} << QStringList{"Cinderhound", "Hold the Line"};
        // Shows that "2x", "4 x" and "1 - " all separate the count from the name, CRLF ends are
        // read, and blanks around the count and name are dropped.
        QTest::newRow("other ways of writing the count")
            << "2x Cinderhound\r\n4 x Reload\r\n1 - Accord\r\n  12   Rebuild  "
            << QList<int>{2, 4, 1, 12} << QStringList{"Cinderhound", "Reload", "Accord", "Rebuild"};
        QTest::newRow("a name alone is one copy")
            << "Brasshand" << QList<int>{1} << QStringList{"Brasshand"};
        // Lines starting with "#" or "//" and lines of blanks yield no Line at all.
        QTest::newRow("blank lines and remarks")
            << "# my deck\n\n// sideboard below\n   \n2 Brasshand\n"
            << QList<int>{2} << QStringList{"Brasshand"};
        // The leading X of a name is not taken as the "x" between count and name.
        QTest::newRow("a name that starts with x")
            << "3 Xavier Lance" << QList<int>{3} << QStringList{"Xavier Lance"};
        // A count may also follow the name, after an x of either case, with or without a blank.
        QTest::newRow("a count after the name") << "Cinderhound x3\nReload X 2" << QList<int>{3, 2}
                                                << QStringList{"Cinderhound", "Reload"};
        // A parenthesised part after the name, as the report prints it, is left out of the name.
        QTest::newRow("an expansion after the name, as the report writes it")
            << "  6 x Ashwalker (Ashen Marches, Common)\n2 Hold the Line (Iron Dawn)"
            << QList<int>{6, 2} << QStringList{"Ashwalker", "Hold the Line"};
        // Only an exact sideboard marker is special; names that merely start with "Sideboard" or
        // "Sb" are card lines with one copy.
        QTest::newRow("names that begin like the sideboard's heading")
            << "Sideboard Tactics\nSbarro: Lost" << QList<int>{1, 1}
            << QStringList{"Sideboard Tactics", "Sbarro: Lost"};
        // The report's title and section headings produce no lines, so a pasted report reads as
        // its card lines alone.
        QTest::newRow("the report's headings")
            << "Created by Valdrake: Ironvale Deck Builder\n'Mechs\n1 Brasshand\nCommand Cards"
            << QList<int>{1} << QStringList{"Brasshand"};
        // A zero count stays on the Line as 0; matching later rejects it.
        QTest::newRow("a count of 0 is not a count")
            << "0 Brasshand" << QList<int>{0} << QStringList{"Brasshand"};
        // A count beyond the int range reads as 0 rather than wrapping, and the name is still
        // taken.
        QTest::newRow("a count too large to read")
            << "99999999999 Brasshand" << QList<int>{0} << QStringList{"Brasshand"};
    }

    void textLinesRead()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, counts);
        QFETCH(QStringList, names);
        // Counts and names are compared as whole lists, so an extra or missing Line fails the row
        // as well.
        const QList<DeckText::Line> lines = DeckText::read(text);
        QList<int> readCounts;
        QStringList readNames;
        for (const DeckText::Line& line : lines) {
            readCounts.append(line.count);
            readNames.append(line.name);
        }
        QCOMPARE(readCounts, counts);
        QCOMPARE(readNames, names);
    }

    // Each line's card, found by name; a line without a card, or without a count, as written.
    void linesAreMatchedToCards()
    {
        QList<CardLine> names;
        for (const Card& card : fixture().cards())
            names.append({card.id, card.name});
        // The name table is built from every fixture card's id and name, with the fixture lookup
        // beside it.
        const CardNames byName(names, fixture().lookup());
        const QList<DeckText::Line> lines =
            DeckText::read("3 Cinderhound\n0 Brasshand\n2x No Such Card\nTessellate\n");
        // Tessellate, written without a count, is matched with one copy. The zero-count Brasshand
        // line is rejected though its name exists, and each unmatched line is kept as written, in
        // input order.
        const DeckText::Matched matched = DeckText::match(lines, byName);
        QCOMPARE(matched.cards.size(), 2);
        QCOMPARE(matched.cards[0].id, qint16(FastVude));
        QCOMPARE(matched.cards[0].name, QStringLiteral("Cinderhound"));
        QCOMPARE(matched.cards[0].count, 3);
        QCOMPARE(matched.cards[1].id, qint16(SlowVude));
        QCOMPARE(matched.cards[1].count, 1);
        QCOMPARE(matched.unmatched, (QStringList{"0 Brasshand", "2x No Such Card"}));
    }

    void databaseFindsACardByName_data()
    {
        QTest::addColumn<CardDatabase::Reading>("reading");
        QTest::newRow("all cards read") << CardDatabase::Reading::AllCards;
        QTest::newRow("read on demand, as the deck builder reads")
            << CardDatabase::Reading::OnDemand;
    }

    // Whatever its case and blanks; of a name that several sets print, the lowest id.
    void databaseFindsACardByName()
    {
        QFETCH(CardDatabase::Reading, reading);
        QTemporaryDir dir;
        const QString path = dir.filePath("names.mdb");
        QString error;
        // Ids 9 and 4 share a name that differs only in case, and 9 is written first, so finding 4
        // shows the lowest id wins, not the first written.
        QVERIFY2(writeCardDatabase(path,
                                   {sampleCard(9, "Cinderhound"), sampleCard(4, "CINDERHOUND"),
                                    sampleCard(12, "Cinderhound Prime"),
                                    sampleCard(7, QStringLiteral("\u00c6ther Lance"))},
                                   &error),
                 qPrintable(error));
        CardDatabase db;
        // The reading mode comes from the data row, so both modes must give the same answers.
        QVERIFY2(db.open(path, &error, reading), qPrintable(error));
        const CardNames names = CardNames::of(db);

        QVERIFY(names.find("  cinderHOUND "));
        QCOMPARE(names.find("  cinderHOUND ")->id, qint16(4));
        QCOMPARE(names.find("Cinderhound Prime")->id, qint16(12));
        // Case folding reaches beyond ASCII: the lower-case ligature finds the card, and the
        // stored name keeps its own case.
        QVERIFY(names.find(QStringLiteral("\u00e6THER LANCE")));
        QCOMPARE(names.find(QStringLiteral("\u00e6THER LANCE"))->name,
                 QStringLiteral("\u00c6ther Lance"));
        // A prefix of a name finds nothing, and neither does the empty string.
        QCOMPARE(names.find("Cinderhound Pri"), nullptr);
        QCOMPARE(names.find(""), nullptr);
    }
};

// The guiless main builds no widgets or clipboard, which none of these tests need.
QTEST_GUILESS_MAIN(TestDeckTools)
#include "tst_decktools.moc"
