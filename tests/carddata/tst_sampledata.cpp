// The sample card set and decks are the fixtures of the programs' tests and the data a new user
// first sees. These checks keep them covering every value the programs read, so that trimming
// the data cannot quietly leave a code path without a card to run on.

#include "carddata/ansitext.h"
#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"

#include <QStringList>
#include <QTest>

#include <algorithm>
#include <functional>

using CardTest = std::function<bool(const Card&)>;
// Registers the predicate type with Qt's meta-type system, so QTest::addColumn<CardTest> and
// QFETCH can store it in data rows and read it back.
Q_DECLARE_METATYPE(CardTest)

namespace {

// "'Vude" must stay first, because vudeIsTheLargestType compares it against mid(1), which is the
// rest of this list.
const QStringList knownMainTypes = {"'Vude",   "Vehicle", "Battle Armor",
                                    "Command", "Mission", "Box"};
// Every unit card must carry one of these speeds, and someCard also needs each speed on both a
// 'Vude and a Vehicle.
const QStringList knownSpeeds = {"Fast", "Moderate", "Slow"};
// Every card's resourceType must be one of these letters, and each letter must appear on at least
// one card.
const QStringList knownResourceLetters = {"A", "M", "L", "P", "T"};

// The two faction lists are kept apart so that "factions carry their side" can require Clan for
// these flags and Isphere for the next list.
const QList<CardFlag> clanFactions = {CardFlag::JadeFalcon, CardFlag::SmokeJaguar, CardFlag::Wolf,
                                      CardFlag::GhostBear, CardFlag::SteelViper};
const QList<CardFlag> innerSphereFactions = {CardFlag::Davion, CardFlag::Steiner, CardFlag::Liao,
                                             CardFlag::Kurita, CardFlag::Marik,   CardFlag::StIves,
                                             CardFlag::Ras,    CardFlag::Comstar};

// IRONVALE_PROGRAM_DIR is a string macro supplied to the build, and the sample files are read from
// that directory joined with a slash.
QString programFile(const QString& name)
{
    return QStringLiteral(IRONVALE_PROGRAM_DIR) + u'/' + name;
}

// Counts how many of the five resource costs are set, not their sum; for example, costL 2 and
// costT 1 with the rest at 0 gives 2.
int resourceCostCount(const Card& card)
{
    return int(card.costA > 0) + int(card.costM > 0) + int(card.costL > 0) + int(card.costP > 0) +
           int(card.costT > 0);
}

// Returns true when the card carries at least one of the flags; an empty list gives false.
bool hasAny(const Card& card, const QList<CardFlag>& flags)
{
    return std::any_of(flags.begin(), flags.end(), [&](CardFlag flag) { return card.has(flag); });
}

// Mercenary counts as a faction alongside both lists, so a Mercenary card with one other faction
// flag reaches 2.
int factionCount(const Card& card)
{
    int count = int(card.has(CardFlag::Mercenary));
    for (CardFlag flag : clanFactions + innerSphereFactions)
        count += int(card.has(flag));
    return count;
}

// This must agree with CardFlag::Unit on every card, which the "units are the unit types" row
// checks.
bool isUnitType(const Card& card)
{
    return card.mainType == "'Vude" || card.mainType == "Vehicle" ||
           card.mainType == "Battle Armor";
}

// Covers ids 236 to 240 inclusive; deck entries with these ids skip the per-entry copy limit, and
// someCard requires each of these ids to exist.
bool isBasicResource(qint16 id)
{
    return id >= 236 && id <= 240;
}

} // namespace

class TestSampleData : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase();
    void mainTypes_data();
    void mainTypes();
    void vudeIsTheLargestType();
    void someCard_data();
    void someCard();
    void everyCard_data();
    void everyCard();
    void decks_data();
    void decks();

private:
    // Returns the number of loaded cards for which test returns true.
    int countCards(const CardTest& test) const;

    // Opened once in initTestCase, which QTest runs first, and then only read by every later test
    // function.
    CardDatabase m_database;
};

int TestSampleData::countCards(const CardTest& test) const
{
    const QList<Card>& cards = m_database.cards();
    return int(std::count_if(cards.begin(), cards.end(), test));
}

void TestSampleData::initTestCase()
{
    QString error;
    // If opening fails, the returned error text becomes the failure message, and QTest skips the
    // remaining test functions because initTestCase failed.
    QVERIFY2(m_database.open(programFile("ironvale.mdb"), &error), qPrintable(error));
    QVERIFY(m_database.cards().size() >= 160);
}

void TestSampleData::mainTypes_data()
{
    QTest::addColumn<QString>("mainType");
    for (const QString& type : knownMainTypes)
        QTest::newRow(qPrintable(type)) << type;
}

void TestSampleData::mainTypes()
{
    QFETCH(QString, mainType);
    // Each known type needs at least three cards, not merely one.
    QVERIFY(countCards([&](const Card& card) { return card.mainType == mainType; }) >= 3);
}

void TestSampleData::vudeIsTheLargestType()
{
    const auto ofType = [&](const QString& type) {
        return countCards([&](const Card& card) { return card.mainType == type; });
    };
    // mid(1) leaves out "'Vude" itself; a tie counts as a failure, and the failure message names
    // the type that matched or outnumbered it.
    for (const QString& type : knownMainTypes.mid(1))
        QVERIFY2(ofType("'Vude") > ofType(type), qPrintable(type));
}

void TestSampleData::someCard_data()
{
    QTest::addColumn<CardTest>("test");

    // Gives one row per flag, which relies on CardFlag values running from 0 to cardFlagCount - 1,
    // so every flag must be set on some card.
    for (int i = 0; i < cardFlagCount; ++i) {
        const auto flag = CardFlag(i);
        // The flag is captured by value because the lambda runs only after this loop has finished.
        QTest::newRow(qPrintable("flag " + cardFlagColumn(flag)))
            << CardTest([=](const Card& card) { return card.has(flag); });
    }
    // Adds six rows, one for each speed on a 'Vude and on a Vehicle; Battle Armor speeds are not
    // required here.
    for (const QString& type : {QStringLiteral("'Vude"), QStringLiteral("Vehicle")}) {
        for (const QString& speed : knownSpeeds) {
            QTest::newRow(qPrintable(type + " " + speed)) << CardTest(
                [=](const Card& card) { return card.mainType == type && card.speed == speed; });
        }
    }
    for (const QString& letter : knownResourceLetters) {
        QTest::newRow(qPrintable("resource type " + letter))
            << CardTest([=](const Card& card) { return card.resourceType == letter; });
    }
    // Adds one row per basic resource id, so all five of them must be present in the database.
    for (qint16 id = 236; id <= 240; ++id) {
        QTest::newRow(qPrintable(QStringLiteral("basic resource %1").arg(id)))
            << CardTest([=](const Card& card) { return card.id == id; });
    }

    QTest::newRow("sub type NA") << CardTest([](const Card& card) { return card.subType == "NA"; });
    QTest::newRow("Pilot command") << CardTest(
        [](const Card& card) { return card.mainType == "Command" && card.subType == "Pilot"; });
    QTest::newRow("Alliance") << CardTest(
        [](const Card& card) { return card.subType == "Alliance"; });
    // Matches any sub type other than the three named ones, so the data must keep at least one
    // card outside them.
    QTest::newRow("other sub type") << CardTest([](const Card& card) {
        return !QStringList{"NA", "Pilot", "Alliance"}.contains(card.subType);
    });
    // Together with the next row and everyCard's Box check, "Box Power" must appear on Box cards
    // and on some non-Box card, and some card must have another rarity.
    QTest::newRow("ordinary rarity")
        << CardTest([](const Card& card) { return card.rarity != "Box Power"; });
    QTest::newRow("Box Power outside Box cards") << CardTest(
        [](const Card& card) { return card.rarity == "Box Power" && card.mainType != "Box"; });
    QTest::newRow("'Vude begins in play") << CardTest([](const Card& card) {
        return card.mainType == "'Vude" && card.has(CardFlag::BeginInPlay);
    });
    QTest::newRow("Command begins in play") << CardTest([](const Card& card) {
        return card.mainType == "Command" && card.has(CardFlag::BeginInPlay);
    });
    QTest::newRow("Box begins in play") << CardTest(
        [](const Card& card) { return card.mainType == "Box" && card.has(CardFlag::BeginInPlay); });
    // Needs a non-unit whose little text is null, while everyCard requires every unit to have it
    // set.
    QTest::newRow("non-unit without weapons line") << CardTest(
        [](const Card& card) { return !card.has(CardFlag::Unit) && card.littleTextIsNull; });
    QTest::newRow("several factions")
        << CardTest([](const Card& card) { return factionCount(card) >= 2; });
    QTest::newRow("neither side") << CardTest(
        [](const Card& card) { return !card.has(CardFlag::Isphere) && !card.has(CardFlag::Clan); });
    // Here -1 marks "no cost", as it marks "none" for armor, structure and attack elsewhere; these
    // three rows cover -1, 0 and positive costs.
    QTest::newRow("no cost") << CardTest([](const Card& card) { return card.cost == -1; });
    QTest::newRow("cost 0") << CardTest([](const Card& card) { return card.cost == 0; });
    QTest::newRow("cost above 0") << CardTest([](const Card& card) { return card.cost > 0; });
    // A Mission counts here if its cost is 0 or more, its armor is set, or any resource cost is
    // set.
    QTest::newRow("Mission with a cost, armor or resource cost") << CardTest([](const Card& card) {
        return card.mainType == "Mission" &&
               (card.cost >= 0 || card.armor != -1 || resourceCostCount(card) > 0);
    });
    QTest::newRow("unit with armor but no structure") << CardTest([](const Card& card) {
        return card.has(CardFlag::Unit) && card.armor >= 0 && card.structure == -1;
    });
    // Requires exactly two resource costs to be set, L at 2 and T at 1, with the others at zero.
    QTest::newRow("only CostL 2 and CostT 1") << CardTest([](const Card& card) {
        return card.costL == 2 && card.costT == 1 && resourceCostCount(card) == 2;
    });
    QTest::newRow("all five resource costs")
        << CardTest([](const Card& card) { return resourceCostCount(card) == 5; });
    QTest::newRow("no resource cost")
        << CardTest([](const Card& card) { return resourceCostCount(card) == 0; });
    // The row names take DeckFile::textSize as 40; names of exactly that size and longer names
    // must both exist.
    QTest::newRow("name of 40 characters")
        << CardTest([](const Card& card) { return card.name.size() == DeckFile::textSize; });
    QTest::newRow("name longer than 40 characters")
        << CardTest([](const Card& card) { return card.name.size() > DeckFile::textSize; });
    QTest::newRow("name with an apostrophe")
        << CardTest([](const Card& card) { return card.name.contains(u'\''); });
    // Any UTF-16 unit above 0x7F counts, so everyCard's AnsiText round trip is exercised on
    // non-ASCII text.
    QTest::newRow("name beyond ASCII") << CardTest([](const Card& card) {
        return std::any_of(card.name.begin(), card.name.end(),
                           [](QChar c) { return c.unicode() > 0x7F; });
    });
    // Captures this in order to call countCards inside a predicate; it passes when some name
    // appears under two different expansions.
    QTest::newRow("one name in two sets") << CardTest([this](const Card& card) {
        return countCards([&](const Card& other) {
                   return other.name == card.name && other.expansion != card.expansion;
               }) > 0;
    });
}

void TestSampleData::someCard()
{
    QFETCH(CardTest, test);
    // The predicate must match at least one card.
    QVERIFY(countCards(test) > 0);
}

void TestSampleData::everyCard_data()
{
    QTest::addColumn<CardTest>("test");

    QTest::newRow("known main type")
        << CardTest([](const Card& card) { return knownMainTypes.contains(card.mainType); });
    QTest::newRow("resource letter") << CardTest(
        [](const Card& card) { return knownResourceLetters.contains(card.resourceType); });
    // Names must be non-empty, contain no '+' or '$', and come back unchanged after AnsiText
    // encode followed by decode.
    QTest::newRow("name fits the wire and the code page") << CardTest([](const Card& card) {
        return !card.name.isEmpty() && !card.name.contains(u'+') && !card.name.contains(u'$') &&
               AnsiText::decode(AnsiText::encode(card.name)) == card.name;
    });
    QTest::newRow("units are the unit types")
        << CardTest([](const Card& card) { return card.has(CardFlag::Unit) == isUnitType(card); });
    // Non-units need mass 0 and attack -1; units need mass 20 to 100, attack and armor of 0 or
    // more, little text present and a known speed.
    QTest::newRow("unit values") << CardTest([](const Card& card) {
        if (!card.has(CardFlag::Unit))
            return card.mass == 0 && card.attack == -1;
        return card.mass >= 20 && card.mass <= 100 && card.attack >= 0 && card.armor >= 0 &&
               !card.littleTextIsNull && knownSpeeds.contains(card.speed);
    });
    // Cards that are neither units nor Missions must leave both armor and structure at -1.
    QTest::newRow("armor only on units and missions") << CardTest([](const Card& card) {
        return card.has(CardFlag::Unit) || card.mainType == "Mission" ||
               (card.armor == -1 && card.structure == -1);
    });
    QTest::newRow("Box cards are Box Power") << CardTest(
        [](const Card& card) { return card.mainType != "Box" || card.rarity == "Box Power"; });
    // Any clan faction requires Clan and any inner-sphere faction requires Isphere, while a card
    // with neither kind of faction passes.
    QTest::newRow("factions carry their side") << CardTest([](const Card& card) {
        return (!hasAny(card, clanFactions) || card.has(CardFlag::Clan)) &&
               (!hasAny(card, innerSphereFactions) || card.has(CardFlag::Isphere));
    });
}

void TestSampleData::everyCard()
{
    QFETCH(CardTest, test);
    QStringList failing;
    // Collects every failing id instead of stopping at the first, so the message names them all,
    // for example "cards 12,57".
    for (const Card& card : m_database.cards()) {
        if (!test(card))
            failing.append(QString::number(card.id));
    }
    QVERIFY2(failing.isEmpty(), qPrintable("cards " + failing.join(u',')));
}

// The count bounds are inclusive, and inPlay says whether the deck must hold begin-in-play entries
// in the pattern checked at the end of decks.
void TestSampleData::decks_data()
{
    QTest::addColumn<QString>("file");
    QTest::addColumn<int>("minCards");
    QTest::addColumn<int>("maxCards");
    QTest::addColumn<bool>("inPlay");

    QTest::newRow("ordinary deck") << "Vanguard.ZDK" << 60 << 60 << false;
    QTest::newRow("cards begin in play") << "Outpost.ZDK" << 60 << 60 << true;
    QTest::newRow("too small for a hand") << "Scouts.ZDK" << 1 << 4 << false;
}

void TestSampleData::decks()
{
    QFETCH(QString, file);
    QFETCH(int, minCards);
    QFETCH(int, maxCards);
    QFETCH(bool, inPlay);

    Deck deck;
    QString error;
    QVERIFY2(DeckFile::read(programFile(file), &deck, &error), qPrintable(error));
    QVERIFY(!deck.header.deckName.trimmed().isEmpty());
    QVERIFY(!deck.header.author.trimmed().isEmpty());

    int total = 0;
    int boxEntries = 0;
    QList<int> inPlayCounts;
    for (const DeckEntry& entry : deck.entries) {
        // An id missing from the database fails here with that id; the lines below dereference
        // card, so this check must come first.
        const Card* card = m_database.card(entry.id);
        QVERIFY2(card, qPrintable(QStringLiteral("no card %1").arg(entry.id)));
        // Unique cards allow one copy per entry and other cards six, while basic resource ids have
        // no limit; entries that repeat an id are not added together.
        QVERIFY(entry.count <= (card->has(CardFlag::Unique) ? 1 : 6) || isBasicResource(entry.id));
        total += entry.count;
        // At most one entry may be a Box card, whatever its count.
        boxEntries += int(card->mainType == "Box");
        if (card->has(CardFlag::BeginInPlay))
            inPlayCounts.append(entry.count);
    }
    // The total counts copies, not entries: for example, 20 entries of 3 copies give 60.
    QVERIFY(total >= minCards && total <= maxCards);
    QVERIFY(boxEntries <= 1);

    if (!inPlay) {
        // Decks marked without in-play cards must have no begin-in-play entries at all.
        QVERIFY(inPlayCounts.isEmpty());
        return;
    }
    // Three copies of one entry beside single copies of others: the row of cards placed at the
    // start advances both within an entry and across entries.
    QVERIFY(inPlayCounts.size() >= 2);
    // Exactly one in-play entry has 3 copies and every other has 1; with counts 3, 1, 1, count(3)
    // is 1 and count(1) is 2, which equals size - 1.
    QCOMPARE(inPlayCounts.count(3), 1);
    QCOMPARE(inPlayCounts.count(1), inPlayCounts.size() - 1);
}

// Runs the tests under a QCoreApplication, without a GUI application object.
QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
