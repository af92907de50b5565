/*
 * Tests the deck builder's card-rule checks, the deck's overall standing, the deck list's orders
 * and headings, the house affiliation check, and the deck document's editing, saving and
 * reopening. Every test works against one shared card table, built once by fixture() from makeCard
 * records, and gets its entries from that table's deckOf, which turns (id, copies) pairs into
 * entries. The rule functions look cards up through the table's lookup(), so ids missing from the
 * table, such as 999, act as unknown cards. Most tests are data-driven: each _data slot declares
 * columns and rows, and its twin slot pulls one row at a time with QFETCH and makes one
 * comparison.
 */
#include "carddata/ansitext.h"
#include "carddata/card.h"
#include "carddata/deckfile.h"
#include "deck/model/deckdocument.h"
#include "deck/model/deckorder.h"
#include "deck/model/deckrules.h"
#include "deck/model/deckstanding.h"
#include "deck/model/decktexts.h"
#include "deck/model/quantityrules.h"
#include "tests/deck/fixturecards.h"

#include <QFile>
#include <QTemporaryDir>
#include <QTest>

#include <initializer_list>
#include <optional>
#include <utility>

// These declarations let QTest columns and QFETCH hold the header, entry and verdict-kind types.
Q_DECLARE_METATYPE(DeckHeader)
Q_DECLARE_METATYPE(DeckEntry)
Q_DECLARE_METATYPE(RuleVerdict::Kind)

namespace {

using Kind = RuleVerdict::Kind;

// Ids the fixture uses; 999 is in no card table.
enum : qint16 {
    FirstUnit = 1,   // 1 to 12 are non-'Vude units
    FirstVude = 101, // 101 to 110 are 'Vude units
    FirstAlliance = 20,
    SecondAlliance = 21,
    SupplyBox = 30,
    CacheBox = 31,
    BoxPower = 40,
    TwinA = 50,
    TwinB = 51,
    Plain = 60,
    Filler = 61,
    // Rows below expect these two ids to be free of the duplicate limit, so the numbers matter,
    // not just the names.
    OreSeam = 236,
    PowerGrid = 237,
    LoneHero = 70,
    DavionGuard = 80,
    SteinerGuard = 81,
    SphereMilitia = 82,
    ClanWarrior = 83,
    FreeTrader = 84,
    ViperStriker = 85,
    BannedClanRelic = 86,
    BannedSphereRelic = 87,
    ForbiddenScroll = 88,
    TiedNoSide = 89,
    BothSides = 90,
    Unknown = 999,
};

// Subtype defaults to "NA" and rarity to "Common". A rarity of "Box Power" is what marks the one
// card left out of the deck-size count.
Card makeCard(qint16 id, const QString& name, const QString& mainType,
              std::initializer_list<CardFlag> flags = {}, const QString& subType = "NA",
              const QString& rarity = "Common")
{
    Card card;
    card.id = id;
    card.name = name;
    card.mainType = mainType;
    card.subType = subType;
    card.rarity = rarity;
    for (CardFlag flag : flags)
        card.set(flag);
    return card;
}

// The function-local static builds the table on the first call only, and later calls return the
// same table. That keeps the returned reference valid for the whole run.
const FixtureCards& fixture()
{
    static const FixtureCards cards = [] {
        QList<Card> list;
        // The names are numbered from 1, so id 1 is "Unit 1" and id 12 is "Unit 12". The 'Vude
        // units follow the same pattern from id 101.
        for (int i = 0; i < 12; ++i)
            list.append(makeCard(qint16(FirstUnit + i), QStringLiteral("Unit %1").arg(i + 1),
                                 "'Mech", {CardFlag::Unit}));
        for (int i = 0; i < 10; ++i)
            list.append(makeCard(qint16(FirstVude + i), QStringLiteral("Vude %1").arg(i + 1),
                                 "'Vude", {CardFlag::Unit}));
        // Some pairs below differ in only one field. TwinA and TwinB share a name under two ids,
        // and the guards carry one side flag with or without a house flag.
        list += {
            makeCard(FirstAlliance, "First Alliance", "Command", {}, "Alliance"),
            makeCard(SecondAlliance, "Second Alliance", "Command", {}, "Alliance"),
            makeCard(SupplyBox, "Supply Box", "Box"),
            makeCard(CacheBox, "Cache Box", "Box"),
            makeCard(BoxPower, "Hidden Reserve", "Mission", {}, "NA", "Box Power"),
            makeCard(TwinA, "Twin Name", "Mission"),
            makeCard(TwinB, "Twin Name", "Mission"),
            makeCard(Plain, "Plain Card", "Mission"),
            makeCard(Filler, "Filler Card", "Mission"),
            makeCard(OreSeam, "Ore Seam", "Resource"),
            makeCard(PowerGrid, "Power Grid", "Resource"),
            makeCard(LoneHero, "Lone Hero", "Command", {CardFlag::Unique}),
            makeCard(DavionGuard, "Davion Guard", "Vehicle", {CardFlag::Isphere, CardFlag::Davion}),
            makeCard(SteinerGuard, "Steiner Guard", "Vehicle",
                     {CardFlag::Isphere, CardFlag::Steiner}),
            makeCard(SphereMilitia, "Sphere Militia", "Vehicle", {CardFlag::Isphere}),
            makeCard(ClanWarrior, "Clan Warrior", "Vehicle", {CardFlag::Clan}),
            makeCard(FreeTrader, "Free Trader", "Vehicle"),
            makeCard(ViperStriker, "Viper Striker", "Vehicle",
                     {CardFlag::Clan, CardFlag::SteelViper}),
            makeCard(BannedClanRelic, "Banned Clan Relic", "Mission",
                     {CardFlag::Clan, CardFlag::Banned}),
            makeCard(BannedSphereRelic, "Banned Sphere Relic", "Mission",
                     {CardFlag::Isphere, CardFlag::Banned}),
            makeCard(ForbiddenScroll, "Forbidden Scroll", "Mission", {CardFlag::Banned}),
            makeCard(TiedNoSide, "Stray Banner", "Mission", {CardFlag::Kurita}),
            makeCard(BothSides, "Common Ground", "Mission", {CardFlag::Clan, CardFlag::Isphere}),
        };
        return FixtureCards(list);
    }();
    return cards;
}

// `entries` entries of the first non-'Vude units (or of the 'Vude units), `copies` each.
QList<DeckEntry> unitsOf(int entries, int copies, int firstId = FirstUnit)
{
    QList<DeckEntry> deck;
    for (int i = 0; i < entries; ++i)
        deck += fixture().deckOf({{firstId + i, copies}});
    return deck;
}

// A new deck's header with some of its settings changed.
using Setting = std::pair<qint16 DeckHeader::*, int>;
// Starts from a default header and writes each value through its pointer-to-member, narrowed to
// qint16. For example, {{&DeckHeader::maxSize, 40}} changes only the size limit.
DeckHeader headerWith(std::initializer_list<Setting> settings)
{
    DeckHeader header;
    for (const auto& [field, value] : settings)
        header.*field = qint16(value);
    return header;
}

// House 5 is the Davion house, as the affiliation rows below also use it. Without universalRules
// set to 1, the house plays no part.
const DeckHeader davionDeck =
    headerWith({{&DeckHeader::universalRules, 1}, {&DeckHeader::clanHouse, 5}});

// An unopenable file gives an empty array, so a size comparison fails instead of the test
// stopping.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

class TestDeckRules : public QObject
{
    Q_OBJECT

private slots:
    // Every row gives the deck's header, its entries, the candidate id, and the verdict kind and
    // text that allowcard must return.
    void allowcardRules_data()
    {
        QTest::addColumn<DeckHeader>("header");
        QTest::addColumn<QList<DeckEntry>>("entries");
        QTest::addColumn<int>("candidate");
        QTest::addColumn<Kind>("kind");
        QTest::addColumn<QString>("text");

        const QString unitLimit = "Adding %1 will put you over the 10 non-Vude Unit limit.";
        // Together these rows show that the unit limit counts entries, not copies, and refuses
        // only when exactly 10 are present. Nine entries of 3 copies (27 copies) still take a
        // tenth, and eleven entries are not refused.
        QTest::newRow("ten unit entries refuse another unit")
            << DeckHeader{} << unitsOf(10, 1) << 11 << Kind::Refused << unitLimit.arg("Unit 11");
        QTest::newRow("ten unit entries refuse a copy of one of them")
            << DeckHeader{} << unitsOf(10, 1) << 1 << Kind::Refused << unitLimit.arg("Unit 1");
        QTest::newRow("nine unit entries of three copies take one more")
            << DeckHeader{} << unitsOf(9, 3) << 10 << Kind::Allowed << QString();
        QTest::newRow("eleven unit entries are not refused")
            << DeckHeader{} << unitsOf(11, 1) << 12 << Kind::Allowed << QString();
        QTest::newRow("'Vude units are not limited")
            << DeckHeader{} << unitsOf(10, 1) << int(FirstVude) << Kind::Allowed << QString();
        QTest::newRow("'Vude units do not count")
            << DeckHeader{} << unitsOf(10, 1, FirstVude) << 1 << Kind::Allowed << QString();
        // Nine units plus one entry missing from the table make ten entries, yet the candidate is
        // allowed, so unknown entries are not counted as units.
        QTest::newRow("an unknown entry is not counted as a unit")
            << DeckHeader{} << unitsOf(9, 1) + fixture().deckOf({{Unknown, 1}}) << 10
            << Kind::Allowed << QString();

        const QString oneAlliance = "Only one Alliance card is allowed per deck.";
        QTest::newRow("a second Alliance card")
            << DeckHeader{} << fixture().deckOf({{FirstAlliance, 1}}) << int(SecondAlliance)
            << Kind::Refused << oneAlliance;
        // With maxCopies 1, a second copy would break the duplicate limit too. The Alliance text
        // coming back shows that the Alliance check runs first.
        QTest::newRow("a second copy of an Alliance card, before the duplicate limit")
            << headerWith({{&DeckHeader::maxCopies, 1}}) << fixture().deckOf({{FirstAlliance, 1}})
            << int(FirstAlliance) << Kind::Refused << oneAlliance;

        const QString oneBox = "Only one Box card is allowed per deck.";
        QTest::newRow("a second Box card") << DeckHeader{} << fixture().deckOf({{SupplyBox, 1}})
                                           << int(CacheBox) << Kind::Refused << oneBox;
        QTest::newRow("a second copy of a Box card, before the duplicate limit")
            << headerWith({{&DeckHeader::maxCopies, 1}}) << fixture().deckOf({{SupplyBox, 1}})
            << int(SupplyBox) << Kind::Refused << oneBox;

        // The expected text keeps its trailing space, and the comparison is exact.
        QTest::newRow("same name from another set")
            << DeckHeader{} << fixture().deckOf({{TwinA, 1}}) << int(TwinB) << Kind::Refused
            << "There is a card in your deck with the name Twin Name from another set. ";
        QTest::newRow("same name and same id is a further copy")
            << DeckHeader{} << fixture().deckOf({{TwinA, 1}}) << int(TwinA) << Kind::Allowed
            << QString();

        const QString sizeLimit = "Adding %1 will your exceed your Deck Size Limit.";
        // 30 + 30 reaches the default limit of 60 exactly, so a further counted card is refused.
        QTest::newRow("a full deck refuses a card")
            << DeckHeader{} << fixture().deckOf({{OreSeam, 30}, {PowerGrid, 30}}) << int(Plain)
            << Kind::Refused << sizeLimit.arg("Plain Card");
        QTest::newRow("a full deck takes a Box Power card")
            << DeckHeader{} << fixture().deckOf({{OreSeam, 30}, {PowerGrid, 30}}) << int(BoxPower)
            << Kind::Allowed << QString();
        // 61 copies are already past 60, and the refusal fires only at the limit itself, so this
        // deck is not refused.
        QTest::newRow("a deck above its size is not refused")
            << DeckHeader{} << fixture().deckOf({{OreSeam, 30}, {PowerGrid, 31}}) << int(Plain)
            << Kind::Allowed << QString();
        // 30 + 29 = 59 counted copies; the five Box Power copies are not counted, so one more
        // fits.
        QTest::newRow("Box Power copies do not count")
            << DeckHeader{} << fixture().deckOf({{OreSeam, 30}, {PowerGrid, 29}, {BoxPower, 5}})
            << int(Plain) << Kind::Allowed << QString();
        QTest::newRow("copies of an unknown card do not count")
            << DeckHeader{} << fixture().deckOf({{OreSeam, 30}, {PowerGrid, 29}, {Unknown, 1}})
            << int(Plain) << Kind::Allowed << QString();
        QTest::newRow("the size limit is the deck's own")
            << headerWith({{&DeckHeader::maxSize, 40}})
            << fixture().deckOf({{OreSeam, 20}, {PowerGrid, 20}}) << int(Plain) << Kind::Refused
            << sizeLimit.arg("Plain Card");

        // The copy check refuses only at exactly maxCopies: 4 held refuses a fifth, 3 held allows
        // a fourth, and 5 held (already above) allows a sixth.
        QTest::newRow("a fifth copy with the limit at 4")
            << headerWith({{&DeckHeader::maxCopies, 4}}) << fixture().deckOf({{Plain, 4}})
            << int(Plain) << Kind::Refused << "You've reached the limit of 4 Plain Card.";
        QTest::newRow("a fourth copy with the limit at 4")
            << headerWith({{&DeckHeader::maxCopies, 4}}) << fixture().deckOf({{Plain, 3}})
            << int(Plain) << Kind::Allowed << QString();
        QTest::newRow("a count above the limit is not refused")
            << headerWith({{&DeckHeader::maxCopies, 4}}) << fixture().deckOf({{Plain, 5}})
            << int(Plain) << Kind::Allowed << QString();
        QTest::newRow("card 236 has no duplicate limit")
            << headerWith({{&DeckHeader::maxCopies, 4}}) << fixture().deckOf({{OreSeam, 4}})
            << int(OreSeam) << Kind::Allowed << QString();
        QTest::newRow("card 237 has no duplicate limit")
            << DeckHeader{} << fixture().deckOf({{PowerGrid, 6}}) << int(PowerGrid) << Kind::Allowed
            << QString();
        // A maxCopies of 0 means no limit, so a thirteenth copy is allowed.
        QTest::newRow("No Limit") << headerWith({{&DeckHeader::maxCopies, 0}})
                                  << fixture().deckOf({{Plain, 12}}) << int(Plain) << Kind::Allowed
                                  << QString();

        // oneUnique is 1 in a default header, so a second copy of a unique card is refused.
        QTest::newRow("a unique card already in the deck")
            << DeckHeader{} << fixture().deckOf({{LoneHero, 1}}) << int(LoneHero) << Kind::Refused
            << "Lone Hero is unique and already in your Deck.";
        QTest::newRow("unique cards without the one-unique setting")
            << headerWith({{&DeckHeader::oneUnique, 0}}) << fixture().deckOf({{LoneHero, 1}})
            << int(LoneHero) << Kind::Allowed << QString();
        QTest::newRow("a first unique card") << DeckHeader{} << fixture().deckOf({{Plain, 1}})
                                             << int(LoneHero) << Kind::Allowed << QString();

        QTest::newRow("Davion deck takes a Davion card")
            << davionDeck << QList<DeckEntry>() << int(DavionGuard) << Kind::Allowed << QString();
        QTest::newRow("Davion deck refuses a Steiner card")
            << davionDeck << QList<DeckEntry>() << int(SteinerGuard) << Kind::Refused
            << "Steiner Guard is not allowed in your Davion deck.";
        QTest::newRow("house plays no part without the universal rules")
            << headerWith({{&DeckHeader::clanHouse, 5}}) << QList<DeckEntry>() << int(SteinerGuard)
            << Kind::Allowed << QString();

        const QString banned = "Warning! %1 has been banned from tournament play by Corvantis!"
                               "\r\n\r\nAre you sure you want to add it to your deck?";
        QTest::newRow("a banned card is asked about")
            << DeckHeader{} << QList<DeckEntry>() << int(ForbiddenScroll) << Kind::AskBanned
            << banned.arg("Forbidden Scroll");
        // The side check runs before the banned question, so a Clan card in a Davion deck is
        // refused outright.
        QTest::newRow("a banned card of the wrong side never reaches the question")
            << davionDeck << QList<DeckEntry>() << int(BannedClanRelic) << Kind::Refused
            << "Banned Clan Relic is not allowed in your Davion deck.";
        QTest::newRow("a banned card of the right side is asked about")
            << davionDeck << QList<DeckEntry>() << int(BannedSphereRelic) << Kind::AskBanned
            << banned.arg("Banned Sphere Relic");

        const QString badHouse = "%1 is not allowed: the deck's Clan/House setting is not "
                                 "valid. Choose a Clan/House in the deck's Properties.";
        // Under universal rules, houses 13, -1 and 32000 all count as invalid, and every card is
        // refused with the same text.
        QTest::newRow("universal rules with house 13")
            << headerWith({{&DeckHeader::universalRules, 1}, {&DeckHeader::clanHouse, 13}})
            << QList<DeckEntry>() << int(FreeTrader) << Kind::Refused
            << badHouse.arg("Free Trader");
        QTest::newRow("universal rules without a house")
            << headerWith({{&DeckHeader::universalRules, 1}, {&DeckHeader::clanHouse, -1}})
            << QList<DeckEntry>() << int(SphereMilitia) << Kind::Refused
            << badHouse.arg("Sphere Militia");
        QTest::newRow("universal rules with a large house number")
            << headerWith({{&DeckHeader::universalRules, 1}, {&DeckHeader::clanHouse, 32000}})
            << QList<DeckEntry>() << int(DavionGuard) << Kind::Refused
            << badHouse.arg("Davion Guard");
        QTest::newRow("an invalid house plays no part without the universal rules")
            << headerWith({{&DeckHeader::clanHouse, 99}}) << QList<DeckEntry>() << int(SteinerGuard)
            << Kind::Allowed << QString();

        // The refusal quotes the id itself, since the card has no name to show.
        QTest::newRow("a card the card table does not hold")
            << DeckHeader{} << QList<DeckEntry>() << int(Unknown) << Kind::Refused
            << "The card with id 999 is not in the card database.";
    }

    void allowcardRules()
    {
        QFETCH(DeckHeader, header);
        QFETCH(QList<DeckEntry>, entries);
        QFETCH(int, candidate);
        QFETCH(Kind, kind);
        QFETCH(QString, text);

        // Both kind and text are compared, so allowed rows must also get an empty text back.
        const RuleVerdict verdict =
            allowcard(header, entries, qint16(candidate), fixture().lookup());
        QCOMPARE(verdict.kind, kind);
        QCOMPARE(verdict.text, text);
    }

    void deckStanding_data()
    {
        QTest::addColumn<DeckHeader>("header");
        QTest::addColumn<QList<DeckEntry>>("entries");
        QTest::addColumn<QString>("summary");

        const auto& cards = fixture();
        // A summary reads "counted / limit – verdict". It needs at least 20 counted copies, and
        // the default limit is 60.
        QTest::newRow("empty") << DeckHeader{} << QList<DeckEntry>{}
                               << "0 / 60 \u2013 Minimum Deck Size is 20.";
        QTest::newRow("19 counted, Box Power aside")
            << DeckHeader{} << cards.deckOf({{OreSeam, 19}, {BoxPower, 5}})
            << "19 / 60 \u2013 Minimum Deck Size is 20.";
        QTest::newRow("20 counted is legal")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}}) << "20 / 60 \u2013 Legal";
        // The four unknown copies are not counted, so 30 + 30 gives exactly 60 of 60.
        QTest::newRow("60 of 60 with an unknown card")
            << DeckHeader{} << cards.deckOf({{OreSeam, 30}, {PowerGrid, 30}, {Unknown, 4}})
            << "60 / 60 \u2013 Legal";
        // 43 copies against a limit of 40 puts the deck over by 43 - 40 = 3.
        QTest::newRow("over the limit")
            << headerWith({{&DeckHeader::maxSize, 40}}) << cards.deckOf({{OreSeam, 43}})
            << "43 / 40 \u2013 Over the Deck Size Limit by 3.";
        // Eleven entries of 2 copies give 22. Here more than 10 unit entries is what makes the
        // deck not legal, unlike allowcard, which refuses at exactly 10.
        QTest::newRow("eleven unit entries")
            << DeckHeader{} << unitsOf(11, 2) << "22 / 60 \u2013 More than 10 non-Vude Units.";
        QTest::newRow("two copies of an Alliance card")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {FirstAlliance, 2}})
            << "22 / 60 \u2013 Only one Alliance card is allowed per deck.";
        QTest::newRow("two Box cards")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {SupplyBox, 1}, {CacheBox, 1}})
            << "22 / 60 \u2013 Only one Box card is allowed per deck.";
        QTest::newRow("two printings of one name")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {TwinA, 1}, {TwinB, 1}})
            << "22 / 60 \u2013 Twin Name is in the deck from two sets.";
        // The default copy limit is 6, so 7 copies of one card are flagged.
        QTest::newRow("over the copy limit")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {Plain, 7}})
            << "27 / 60 \u2013 More than 6 copies of Plain Card.";
        // Fifty copies of id 236 raise no copy complaint, only a count.
        QTest::newRow("resource cards have no copy limit")
            << DeckHeader{} << cards.deckOf({{OreSeam, 50}}) << "50 / 60 \u2013 Legal";
        QTest::newRow("two copies of a unique card")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {LoneHero, 2}})
            << "22 / 60 \u2013 Lone Hero is unique: one copy only.";
        QTest::newRow("a card of another house")
            << davionDeck << cards.deckOf({{OreSeam, 20}, {SteinerGuard, 1}})
            << "21 / 60 \u2013 Steiner Guard is not allowed in your Davion deck.";
        QTest::newRow("a banned card")
            << DeckHeader{} << cards.deckOf({{OreSeam, 20}, {ForbiddenScroll, 1}})
            << "21 / 60 \u2013 Forbidden Scroll is banned from tournament play.";
    }

    void deckStanding()
    {
        QFETCH(DeckHeader, header);
        QFETCH(QList<DeckEntry>, entries);
        QFETCH(QString, summary);
        const DeckStanding standing = DeckStanding::of(header, entries, fixture().lookup());
        QCOMPARE(standing.summary(), summary);
        // Any summary not ending in "Legal" must give legal() == false, and those that do must
        // give true.
        QCOMPARE(standing.legal(), summary.endsWith("Legal"));
    }

    void deckViewOrders_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<int>>("rows");
        // Plain Card (Mission), Unit 1 ('Mech), an unknown card, First Alliance (Command),
        // Filler Card (Mission).
        QTest::newRow("as in the file") << int(DeckOrder::AsInFile) << QList<int>{0, 1, 2, 3, 4};
        // The numbers are positions in the entry list. By type: Unit 1 ('Mech), then First
        // Alliance (Command), then the two Missions by name, Filler Card before Plain Card. The
        // unknown card comes last.
        QTest::newRow("by type, then name") << int(DeckOrder::ByType) << QList<int>{1, 3, 4, 0, 2};
        // By name: Filler Card, First Alliance, Plain Card, Unit 1, with the unknown card again
        // last.
        QTest::newRow("by name") << int(DeckOrder::ByName) << QList<int>{4, 3, 0, 1, 2};
    }

    void deckViewOrders()
    {
        QFETCH(int, order);
        QFETCH(QList<int>, rows);
        const QList<DeckEntry> entries = fixture().deckOf(
            {{Plain, 1}, {FirstUnit, 2}, {Unknown, 1}, {FirstAlliance, 1}, {Filler, 3}});
        // deckViewOrder returns row positions, not ids.
        QCOMPARE(deckViewOrder(entries, DeckOrder(order), fixture().lookup()), rows);
    }

    // By type and by cost, each group of entries comes under a heading that counts its copies;
    // the other orders have no headings.
    void deckViewLinesGroupUnderHeadings_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<QStringList>("lines");
        // Each heading counts copies, not entries. "Mission (4)" is Filler Card's 3 plus Plain
        // Card's 1, and the unknown card gets a group of its own.
        QTest::newRow("by type") << int(DeckOrder::ByType)
                                 << QStringList{
                                        "'Mech (2)", "1", "Command (1)",       "3", "Mission (4)",
                                        "4",         "0", "Unknown Cards (1)", "2"};
        // The fixture's cards have no cost: they go by name.
        QTest::newRow("by cost") << int(DeckOrder::ByCost)
                                 << QStringList{"No Cost (7)",       "4", "3", "0", "1",
                                                "Unknown Cards (1)", "2"};
        // No headings appear, only entry positions in name order.
        QTest::newRow("by name") << int(DeckOrder::ByName) << QStringList{"4", "3", "0", "1", "2"};
        QTest::newRow("as in the file")
            << int(DeckOrder::AsInFile) << QStringList{"0", "1", "2", "3", "4"};
    }

    // A line is either a heading, shown by its text, or an entry, shown by its position in the
    // list.
    void deckViewLinesGroupUnderHeadings()
    {
        QFETCH(int, order);
        QFETCH(QStringList, lines);
        const QList<DeckEntry> entries = fixture().deckOf(
            {{Plain, 1}, {FirstUnit, 2}, {Unknown, 1}, {FirstAlliance, 1}, {Filler, 3}});
        QStringList shown;
        for (const DeckViewLine& line :
             deckViewLines(entries, DeckOrder(order), fixture().lookup()))
            shown.append(line.isHeading() ? line.heading : QString::number(line.entry));
        QCOMPARE(shown, lines);
    }

    // Each row gives a house number, a card id and whether checkAff allows that card for that
    // house.
    void checkAffiliation_data()
    {
        QTest::addColumn<int>("house");
        QTest::addColumn<int>("card");
        QTest::addColumn<bool>("allowed");

        const int davion = 5;
        QTest::newRow("Davion: Davion card") << davion << int(DavionGuard) << true;
        QTest::newRow("Davion: Steiner card") << davion << int(SteinerGuard) << false;
        QTest::newRow("Davion: general Inner Sphere") << davion << int(SphereMilitia) << true;
        QTest::newRow("Davion: general Clan") << davion << int(ClanWarrior) << false;
        QTest::newRow("Davion: no side") << davion << int(FreeTrader) << true;
        // A card flagged for both Clan and Inner Sphere passes for a Davion deck.
        QTest::newRow("Davion: both sides") << davion << int(BothSides) << true;

        const int steelViper = 4;
        QTest::newRow("Steel Viper: general Clan") << steelViper << int(ClanWarrior) << true;
        QTest::newRow("Steel Viper: Steel Viper card") << steelViper << int(ViperStriker) << true;
        QTest::newRow("Steel Viper: general Inner Sphere")
            << steelViper << int(SphereMilitia) << false;

        const int jadeFalcon = 0;
        QTest::newRow("Jade Falcon: Steel Viper card") << jadeFalcon << int(ViperStriker) << false;
        QTest::newRow("Jade Falcon: general Clan") << jadeFalcon << int(ClanWarrior) << true;

        const int comstar = 12;
        QTest::newRow("Comstar: general Inner Sphere") << comstar << int(SphereMilitia) << true;
        QTest::newRow("Comstar: Davion card") << comstar << int(DavionGuard) << false;

        // A house flag without a side leaves the card to no side at all.
        QTest::newRow("Davion: house flag but no side") << davion << int(TiedNoSide) << true;

        // House -1 lets the side-less card through but refuses each sided card tested. House 13
        // refuses both sided cards tested.
        QTest::newRow("no house: no side") << -1 << int(FreeTrader) << true;
        QTest::newRow("no house: general Inner Sphere") << -1 << int(SphereMilitia) << false;
        QTest::newRow("no house: general Clan") << -1 << int(ClanWarrior) << false;
        QTest::newRow("no house: Davion card") << -1 << int(DavionGuard) << false;
        QTest::newRow("house 13: Steel Viper card") << 13 << int(ViperStriker) << false;
        QTest::newRow("house 13: general Inner Sphere") << 13 << int(SphereMilitia) << false;
    }

    void checkAffiliation()
    {
        QFETCH(int, house);
        QFETCH(int, card);
        QFETCH(bool, allowed);
        // Every id in these rows is in the table, so the pointer from find is never null here.
        QCOMPARE(checkAff(*fixture().find(qint16(card)), house), allowed);
    }

    // A list line reads "count - name". indexOf gives the entry's position, or -1 when the id is
    // not in the deck.
    void listLinesShowCountAndTrimmedName()
    {
        DeckDocument document;
        document.entries = fixture().deckOf({{Plain, 3}, {OreSeam, 12}});
        QCOMPARE(document.listLines(), QStringList({"3 - Plain Card", "12 - Ore Seam"}));
        QCOMPARE(document.totalCount(), 15);
        QCOMPARE(document.indexOf(OreSeam), 1);
        QCOMPARE(document.indexOf(Filler), -1);
    }

    void addCopyRaisesOrAppends()
    {
        DeckDocument document;
        document.entries = fixture().deckOf({{Plain, 3}});
        // An id already present gains one copy, 3 to 4; a new id is appended with 1 copy. The
        // header's entryCount then follows the entry count, 2.
        document.addCopy(Plain, "Plain Card");
        QVERIFY(document.changed);
        document.addCopy(Filler, "Filler Card");
        QCOMPARE(document.listLines(), QStringList({"4 - Plain Card", "1 - Filler Card"}));
        // The stored name is fitted to 40 characters, not kept as passed.
        QCOMPARE(document.entries[1].name, AnsiText::fitted("Filler Card", 40));
        QCOMPARE(document.header.entryCount, qint16(2));
    }

    void copiesStayWithinWhatAFileHolds_data()
    {
        QTest::addColumn<QList<DeckEntry>>("entries");
        QTest::addColumn<int>("candidate");
        QTest::addColumn<bool>("added");

        // A file holds at most 32767 copies in all, the qint16 maximum. 32766 copies leave room
        // for one more, and 32767 leave none, whether or not the card is new.
        QTest::newRow("a copy more in a deck of 32766")
            << fixture().deckOf({{Plain, 32766}}) << int(Plain) << true;
        QTest::newRow("a new card in a deck of 32766")
            << fixture().deckOf({{Plain, 32000}, {Filler, 766}}) << int(OreSeam) << true;
        QTest::newRow("a copy more in a deck of 32767")
            << fixture().deckOf({{Plain, 32767}}) << int(Plain) << false;
        QTest::newRow("a new card in a deck of 32767")
            << fixture().deckOf({{Plain, 32000}, {Filler, 767}}) << int(OreSeam) << false;
        // Entries without copies, as a file may hold them.
        QList<DeckEntry> empty;
        // 32767 entries, ids 1 to 32767, all with zero copies. Id 60 (Plain) is among them, so one
        // more copy of it fits, while a new entry (id -1) would push past the entry count a file
        // holds.
        for (int id = 1; id <= 32767; ++id)
            empty.append(DeckEntry{qint16(id), 0, AnsiText::fitted("Empty", 40)});
        QTest::newRow("a new entry after 32767 entries") << empty << -1 << false;
        QTest::newRow("a copy more in one of 32767 entries") << empty << int(Plain) << true;
    }

    // Whatever the deck builder adds, the saved file opens again.
    void copiesStayWithinWhatAFileHolds()
    {
        QFETCH(QList<DeckEntry>, entries);
        QFETCH(int, candidate);
        QFETCH(bool, added);

        // The temporary directory and the saved file are removed when the test ends.
        QTemporaryDir dir;
        DeckDocument document;
        document.path = dir.filePath("full.ZDK");
        document.entries = entries;
        const int total = document.totalCount();
        // hasRoomForCopy must predict what addCopy then does, and a refused add must leave both
        // the changed flag and the total alone.
        QCOMPARE(document.hasRoomForCopy(qint16(candidate)), added);
        QCOMPARE(document.addCopy(qint16(candidate), "Candidate"), added);
        QCOMPARE(document.changed, added);
        QCOMPARE(document.totalCount(), added ? total + 1 : total);
        if (!added)
            QCOMPARE(document.entries.size(), entries.size());

        QString error;
        // Saving and reopening into a fresh document shows that the result, full or not, reads
        // back with the same entry count and total.
        QVERIFY2(document.save(&error), qPrintable(error));
        DeckDocument back;
        QVERIFY2(back.open(document.path, &error), qPrintable(error));
        QCOMPARE(back.entries.size(), document.entries.size());
        QCOMPARE(back.totalCount(), document.totalCount());
    }

    void quantityStaysWithinWhatAFileHolds_data()
    {
        QTest::addColumn<int>("deckTotal");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("accepted");

        // An entry of one copy in a deck without a duplicate limit; -1 is a refusal.
        QTest::newRow("the last copies that fit") << 32760 << "8" << 8;
        QTest::newRow("one copy too many") << 32760 << "9" << -1;
        QTest::newRow("the bound past the file's size") << 32700 << "100" << -1;
        // Lowering a full deck's entry to 0 is accepted.
        QTest::newRow("fewer copies in a full deck") << 32767 << "0" << 0;
    }

    void quantityStaysWithinWhatAFileHolds()
    {
        QFETCH(int, deckTotal);
        QFETCH(QString, typed);
        QFETCH(int, accepted);

        // maxCopies 0 and maxSize 32767 leave the file's 32767-copy bound as the only cap. Others'
        // total and counted copies are the same here.
        const QuantityRules rules(
            *fixture().find(Plain), 1, OtherCopies{deckTotal - 1, deckTotal - 1},
            headerWith({{&DeckHeader::maxCopies, 0}, {&DeckHeader::maxSize, 32767}}));
        QString refusal;
        const std::optional<int> quantity = rules.acceptedQuantity(typed, &refusal);
        if (accepted >= 0) {
            QCOMPARE(quantity, std::optional<int>(accepted));
        } else {
            QVERIFY(!quantity);
            QCOMPARE(refusal, deckSizeExceededText());
        }
    }

    // The size rule counts every card but the "Box Power" ones, and the quantity dialog counts
    // as it does; it never asks for less than the entry already holds.
    void quantitySizeCap_data()
    {
        QTest::addColumn<int>("card");
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("othersTotal");
        QTest::addColumn<int>("othersCounted");
        QTest::addColumn<int>("cap");

        // The cap is the smaller of maxSize - othersCounted and 32767 - othersTotal, but never
        // below current. For example, min(60 - 57, 32767 - 57) = 3.
        QTest::newRow("room for two more") << int(Plain) << 1 << 57 << 57 << 3;
        // The two Box Power copies in 42 leave 40 counted, so 60 - 40 = 20.
        QTest::newRow("a full deck beside Box Power cards") << int(Plain) << 20 << 42 << 40 << 20;
        // A Box Power card is kept only by the file bound: 32767 - 60.
        QTest::newRow("a Box Power card in a full deck")
            << int(BoxPower) << 1 << 60 << 60 << 32767 - 60;
        // 60 - 61 = -1, below the 5 already held, so the cap stays at 5.
        QTest::newRow("a deck over its limit keeps its count") << int(Plain) << 5 << 61 << 61 << 5;
        // Nothing is counted, but the file bound gives 32767 - 32766 = 1.
        QTest::newRow("the file before the size") << int(Plain) << 1 << 32766 << 0 << 1;
    }

    void quantitySizeCap()
    {
        QFETCH(int, card);
        QFETCH(int, current);
        QFETCH(int, othersTotal);
        QFETCH(int, othersCounted);
        QFETCH(int, cap);

        const QuantityRules rules(*fixture().find(qint16(card)), current,
                                  OtherCopies{othersTotal, othersCounted},
                                  headerWith({{&DeckHeader::maxCopies, 0}}));
        QCOMPARE(rules.sizeCap(), cap);
        // The cap itself fits and one more does not. fittingValue brings a larger value down to
        // the cap and leaves the current count as it is.
        QVERIFY(!rules.exceedsDeckSize(cap));
        QVERIFY(rules.exceedsDeckSize(cap + 1));
        QCOMPARE(rules.fittingValue(cap + 7), cap);
        QCOMPARE(rules.fittingValue(current), current);
    }

    void removeRowsKeepsTheOthersInOrder()
    {
        DeckDocument document;
        document.entries = fixture().deckOf({{Plain, 1}, {Filler, 2}, {OreSeam, 3}, {LoneHero, 1}});
        // The rows are given out of order and both refer to positions before any removal: Plain
        // Card (0) and Ore Seam (2) go, and the other two keep their order.
        document.removeRows({2, 0});
        QVERIFY(document.changed);
        QCOMPARE(document.listLines(), QStringList({"2 - Filler Card", "1 - Lone Hero"}));
        QCOMPARE(document.header.entryCount, qint16(2));
    }

    void unknownIdsAndOtherCopies()
    {
        DeckDocument document;
        document.entries = fixture().deckOf({{Plain, 1}, {Unknown, 2}, {-4, 1}});
        // Ids missing from the table come back in entry order, a negative id included.
        QCOMPARE(document.unknownIds(fixture().lookup()), QList<qint16>({Unknown, -4}));
        document.entries += fixture().deckOf({{BoxPower, 3}, {Filler, 4}, {CacheBox, 1}});
        // Neither the unknown cards nor the "Box Power" one count toward the size.
        const OtherCopies others = document.otherCopies(0, fixture().lookup());
        // Excluding entry 0 leaves 2 + 1 + 3 + 4 + 1 = 11 copies. Only Filler's 4 and Cache Box's
        // 1 are counted, giving 5.
        QCOMPARE(others.total, 11);
        QCOMPARE(others.counted, 5);
        // Excluding Filler Card leaves Plain Card's 1 and Cache Box's 1 counted.
        QCOMPARE(document.otherCopies(4, fixture().lookup()).counted, 2);
    }

    void newDocumentHasTheDefaultHeader()
    {
        const DeckDocument document;
        QCOMPARE(document.header.deckName, QStringLiteral("Untitled"));
        QCOMPARE(document.header.maxSize, qint16(60));
        QCOMPARE(document.header.clanHouse, qint16(-1));
        QCOMPARE(document.header.maxCopies, qint16(6));
        QCOMPARE(document.header.oneUnique, qint16(1));
        QVERIFY(document.path.isEmpty());
        QVERIFY(!document.changed);
    }

    // The header promises three entries, but only two follow, so open must fail. The error must
    // name the file, and the document's header, entries, path and changed flag must stay as they
    // were.
    void damagedFileIsRefusedWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("short.ZDK");
        DeckHeader header;
        header.deckName = "Broken";
        header.entryCount = 3;
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // Two of the three promised entries.
        file.write(DeckFile::encodeHeader(header) + DeckFile::encodeEntry({Plain, 2, "Plain"}) +
                   DeckFile::encodeEntry({Filler, 1, "Filler"}));
        file.close();

        DeckDocument document;
        document.entries = fixture().deckOf({{LoneHero, 1}});
        document.path = "kept.ZDK";
        document.changed = true;
        QString error;
        QVERIFY(!document.open(path, &error));
        QVERIFY2(error.contains("short.ZDK"), qPrintable(error));
        QCOMPARE(document.header.deckName, QStringLiteral("Untitled"));
        QCOMPARE(document.listLines(), QStringList({"1 - Lone Hero"}));
        QCOMPARE(document.path, QStringLiteral("kept.ZDK"));
        QVERIFY(document.changed);
    }

    void saveOverALongerFileKeepsItsLength()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("deck.ZDK");
        DeckDocument document;
        document.path = path;
        document.entries = fixture().deckOf({{1, 1}, {2, 1}, {3, 1}, {4, 1}, {5, 1}});
        QString error;
        QVERIFY2(document.save(&error), qPrintable(error));
        // A default header and five entries take 312 bytes.
        QCOMPARE(readAll(path).size(), 312);

        document.removeRows({0, 2});
        QVERIFY2(document.save(&error), qPrintable(error));
        QVERIFY(!document.changed);
        // Saving three entries over that file leaves it at 312 bytes, yet the reopened deck lists
        // only the three remaining ones, so the leftover bytes are not read as entries.
        QCOMPARE(readAll(path).size(), 312);

        DeckDocument back;
        QVERIFY2(back.open(path, &error), qPrintable(error));
        // Opening a file records its path and clears the changed flag, just as a successful save
        // clears it.
        QCOMPARE(back.path, path);
        QVERIFY(!back.changed);
        QCOMPARE(back.listLines(), QStringList({"1 - Unit 2", "1 - Unit 4", "1 - Unit 5"}));
    }
};

// No icons are drawn here, so the test runs without a GUI application.
QTEST_GUILESS_MAIN(TestDeckRules)
#include "tst_deckrules.moc"
