/*
 * Checks that the deck browser's card filter turns each set of choices into exact query text, and
 * that this text, run on a card database, selects exactly the cards holding what was chosen. Most
 * rows set up a FilterSettings through a Choose callback, compare buildQuery's text with the
 * expected text, then run it on the sample database and compare the ids returned with those a
 * Selects predicate picks from every sample card. Other checks build small temporary databases
 * with writeCardDatabase to test quote doubling and long values. Further checks cover the
 * affiliation list's clearing rules and BrowserQuery keeping its query when a filter matches
 * nothing.
 */
#include "carddata/carddatabase.h"
#include "deck/model/browserquery.h"
#include "deck/model/filtersettings.h"
#include "testsupport/samplecard.h"
#include "tools/cardsource/carddatabasewriter.h"

#include <QTemporaryDir>
#include <QTest>

#include <functional>

using Choose = std::function<void(FilterSettings&)>;
using Selects = std::function<bool(const Card&)>;
// These declarations let the std::function types serve as QTest data columns and be read back with
// QFETCH; without them addColumn and QFETCH cannot name these types.
Q_DECLARE_METATYPE(Choose)
Q_DECLARE_METATYPE(Selects)

namespace {

// Every expected query starts with head and ends with tail, so a filter with no conditions yields
// just head + tail with no where clause.
const QString head = QStringLiteral("select * from ironvale2 ");
const QString tail = QStringLiteral(" order by [maintype],[card name]");

QString where(const QStringList& conditions)
{
    // Conditions carry their own surrounding spaces, so joining with " And " gives double spaces,
    // as in " Rarity = 'Rare'  And  Jump = True "; the expected text must match buildQuery
    // character for character.
    return head + "where " + conditions.join(" And ") + tail;
}

// The entries are captured by value because the callback runs later, inside the test method.
Choose tick(QList<Affiliation> entries)
{
    return [entries](FilterSettings& settings) {
        // The mode is switched to Selected before ticking, because ticks left under the default
        // mode add nothing to the query, as the "ticks under \"All\"" row shows.
        settings.affiliationMode = AffiliationMode::Selected;
        // Entries are ticked in the given order, and the order matters: a later tick can clear an
        // earlier one, as in "Davion after Inner Sphere (General)".
        for (Affiliation entry : entries)
            settings.affiliations.tick(entry);
    };
}

QSet<qint16> idsOf(const QList<CardLine>& lines)
{
    // A set collapses repeated ids, so callers that need to catch duplicate lines also compare the
    // line count.
    QSet<qint16> ids;
    for (const CardLine& line : lines)
        ids.insert(line.id);
    return ids;
}

} // namespace

class TestFilterQuery : public QObject
{
    Q_OBJECT

private:
    // Opened as the deck builder opens it; its cards, read by a query of their own, give what
    // each filter should select.
    CardDatabase m_sample;
    QList<Card> m_sampleCards;

    // Appends rows to the table built by buildsTheQueryOfTheChoices_data, so it must run after
    // that method has added the three columns, and each row must supply them in order.
    void addAffiliationRows()
    {
        QTest::newRow("Clan (General)")
            << tick({Affiliation::ClanGeneral}) << where({" ([Clan] = True )"})
            << Selects([](const Card& c) { return c.has(CardFlag::Clan); });
        QTest::newRow("Inner Sphere (General)")
            << tick({Affiliation::InnerSphereGeneral}) << where({" ([Isphere] = True )"})
            << Selects([](const Card& c) { return c.has(CardFlag::Isphere); });
        // Davion is ticked before Wolf, yet the query lists Wolf first: the condition order comes
        // from the query's fixed list, not from the order of ticks.
        QTest::newRow("Wolf and Davion")
            << tick({Affiliation::Davion, Affiliation::Wolf})
            << where({"( [Wolf] = True  Or [Davion] = True )"}) << Selects([](const Card& c) {
                   return c.has(CardFlag::Wolf) || c.has(CardFlag::Davion);
               });
        // The entries are ticked in exactly the reverse of the order the query lists them, so this
        // row pins that fixed order for every specific entry.
        QTest::newRow("every specific entry, in the group's order")
            << tick({Affiliation::Comstar, Affiliation::SteelViper, Affiliation::Mercenary,
                     Affiliation::JadeFalcon, Affiliation::SmokeJaguar, Affiliation::StIves,
                     Affiliation::Steiner, Affiliation::Davion, Affiliation::Rasalhague,
                     Affiliation::Kurita, Affiliation::Marik, Affiliation::Liao, Affiliation::Wolf,
                     Affiliation::GhostBear})
            << where({"( [Ghost Bear] = True  Or [Wolf] = True  Or [Liao] = True  Or [Marik] = "
                      "True  Or [Kurita] = True  Or [Ras] = True  Or [Davion] = True  Or "
                      "[Steiner] = True  Or [St Ives] = True  Or [Smoke Jaguar] = True  Or [Jade "
                      "Falcon] = True  Or [Mercenary] = True  Or [Comstar] = True  Or [Steel "
                      "Viper] = True )"})
            << Selects([](const Card& c) {
                   // The affiliations are joined by Or, so a card passes as soon as it has any one
                   // of the flags.
                   for (CardFlag flag :
                        {CardFlag::GhostBear, CardFlag::Wolf, CardFlag::Liao, CardFlag::Marik,
                         CardFlag::Kurita, CardFlag::Ras, CardFlag::Davion, CardFlag::Steiner,
                         CardFlag::StIves, CardFlag::SmokeJaguar, CardFlag::JadeFalcon,
                         CardFlag::Mercenary, CardFlag::Comstar, CardFlag::SteelViper}) {
                       if (c.has(flag))
                           return true;
                   }
                   return false;
               });
        // Ticking Davion clears Inner Sphere (General), so only the Davion condition remains.
        QTest::newRow("Davion after Inner Sphere (General)")
            << tick({Affiliation::InnerSphereGeneral, Affiliation::Davion})
            << where({"( [Davion] = True )"})
            << Selects([](const Card& c) { return c.has(CardFlag::Davion); });
        // The affiliation mode is left at its default, so the tick is ignored and the query
        // selects every card.
        QTest::newRow("ticks under \"All\" choose nothing")
            << Choose([](FilterSettings& s) { s.affiliations.tick(Affiliation::Wolf); })
            << head + tail << Selects([](const Card&) { return true; });
    }

private slots:
    // Runs once before every test; the cards read here act as the oracle for every row of
    // buildsTheQueryOfTheChoices, and the non-empty check keeps those rows from passing on an
    // empty table.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_sample.open(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), &error,
                               CardDatabase::Reading::OnDemand),
                 qPrintable(error));
        // The oracle query has no where clause or ordering, so it returns every row of the table
        // whatever the filter code does.
        m_sampleCards = m_sample.queryCards(QStringLiteral("select * from ironvale2"), &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QVERIFY(!m_sampleCards.isEmpty());
    }

    // Each choice gives its exact text, and the text run on the sample cards selects exactly
    // the cards that have what was chosen.
    void buildsTheQueryOfTheChoices_data()
    {
        QTest::addColumn<Choose>("choose");
        QTest::addColumn<QString>("sql");
        QTest::addColumn<Selects>("selects");

        // A default FilterSettings yields no conditions, so the query is just head + tail.
        QTest::newRow("every list at All") << Choose([](FilterSettings&) {}) << head + tail
                                           << Selects([](const Card&) { return true; });
        // Spelled out in full rather than through where(), so the double spaces around " And " are
        // visible.
        QTest::newRow("rarity and Jump")
            << Choose([](FilterSettings& s) {
                   s.rarity = "Rare";
                   s.option(VudeOption::Jump) = true;
               })
            << head + "where " + " Rarity = 'Rare' " + " And " + " Jump = True " + tail
            << Selects([](const Card& c) { return c.rarity == "Rare" && c.has(CardFlag::Jump); });
        QTest::newRow("artist") << Choose([](FilterSettings& s) { s.artist = "Mara Quillon"; })
                                << where({" Artist = 'Mara Quillon' "})
                                << Selects(
                                       [](const Card& c) { return c.artist == "Mara Quillon"; });
        QTest::newRow("type 'Vude") << Choose([](FilterSettings& s) { s.mainType = "'Vude"; })
                                    << where({" MainType = \"'Vude\" "})
                                    << Selects([](const Card& c) { return c.mainType == "'Vude"; });
        QTest::newRow("sub type") << Choose([](FilterSettings& s) { s.subType = "Pilot"; })
                                  << where({" SubType = \"Pilot\" "})
                                  << Selects([](const Card& c) { return c.subType == "Pilot"; });
        QTest::newRow("expansion")
            << Choose([](FilterSettings& s) { s.expansion = "Ashen Marches"; })
            << where({" Expansion = \"Ashen Marches\" "})
            << Selects([](const Card& c) { return c.expansion == "Ashen Marches"; });
        QTest::newRow("speed F, M and S")
            << Choose([](FilterSettings& s) { s.speed = "M"; }) << where({" Speed = \"Moderate\" "})
            << Selects([](const Card& c) { return c.speed == "Moderate"; });
        QTest::newRow("speed S") << Choose([](FilterSettings& s) { s.speed = "S"; })
                                 << where({" Speed = \"Slow\" "})
                                 << Selects([](const Card& c) { return c.speed == "Slow"; });
        // An amount of "0" still produces a condition, so zero is not treated as an empty field.
        QTest::newRow("cost <> 0") << Choose([](FilterSettings& s) {
            s.amount(AmountSlot::Cost) = "0";
            s.comparison(AmountSlot::Cost) = "<>";
        }) << where({" Cost <> 0 "})
                                   << Selects([](const Card& c) { return c.cost != 0; });
        // CostA has an amount but no operator and gets "=", padded like ">" and "<" to two
        // characters; CostT with ">= 0" is left out of the predicate.
        QTest::newRow("one-character operators stand padded")
            << Choose([](FilterSettings& s) {
                   s.amount(AmountSlot::AssemblyCost) = "1";
                   s.amount(AmountSlot::MunitionsCost) = "0";
                   s.comparison(AmountSlot::MunitionsCost) = ">";
                   s.amount(AmountSlot::LogisticsCost) = "1";
                   s.comparison(AmountSlot::LogisticsCost) = "<=";
                   s.amount(AmountSlot::PoliticsCost) = "2";
                   s.comparison(AmountSlot::PoliticsCost) = "<";
                   s.amount(AmountSlot::TacticsCost) = "0";
                   s.comparison(AmountSlot::TacticsCost) = ">=";
               })
            << where(
                   {" CostA =  1 ", " CostM >  0 ", " CostL <= 1 ", " CostP <  2 ", " CostT >= 0 "})
            << Selects([](const Card& c) {
                   return c.costA == 1 && c.costM > 0 && c.costL <= 1 && c.costP < 2;
               });
        // An operator with no amount produces no condition, so the query selects every card.
        QTest::newRow("an operator alone chooses nothing")
            << Choose([](FilterSettings& s) { s.comparison(AmountSlot::Cost) = ">"; })
            << head + tail << Selects([](const Card&) { return true; });
        QTest::newRow("Armor Piercing alone")
            << Choose([](FilterSettings& s) { s.option(VudeOption::ArmorPiercing) = true; })
            << where({" ap = True "}) << Selects([](const Card& c) { return c.has(CardFlag::Ap); });
        QTest::newRow("Anti-Missile alone")
            << Choose([](FilterSettings& s) { s.option(VudeOption::AntiMissile) = true; })
            << where({" Antimissile = True "})
            << Selects([](const Card& c) { return c.has(CardFlag::Antimissile); });
        // The options are joined by And, so the predicate requires every flag at once rather than
        // any one.
        QTest::newRow("every option, in the query's order")
            << Choose([](FilterSettings& s) { s.options.fill(true); })
            << where({" Missile = True ", " Jump = True ", " ecm = True ", " c3 = True ",
                      " alphastrike = True ", " Overheat = True ", " narc = True ",
                      " Antimissile = True ", " imm = True ", " addi = True ", " edam = True ",
                      " ap = True "})
            << Selects([](const Card& c) {
                   for (CardFlag flag : {CardFlag::Missile, CardFlag::Jump, CardFlag::Ecm,
                                         CardFlag::C3, CardFlag::AlphaStrike, CardFlag::Overheat,
                                         CardFlag::Narc, CardFlag::Antimissile, CardFlag::Imm,
                                         CardFlag::Addi, CardFlag::Edam, CardFlag::Ap}) {
                       if (!c.has(flag))
                           return false;
                   }
                   return true;
               });
        // Only Armor pads its operator as the costs do; Mass, Structure and Attack put the number
        // right after the operator, and the expected text pins each of these forms.
        QTest::newRow("mass, armor, structure, attack")
            << Choose([](FilterSettings& s) {
                   s.mass = "50";
                   s.massOperator = ">=";
                   s.amount(AmountSlot::Armor) = "3";
                   s.comparison(AmountSlot::Armor) = ">";
                   s.amount(AmountSlot::Structure) = "8";
                   s.comparison(AmountSlot::Structure) = "<";
                   s.amount(AmountSlot::Attack) = "2";
                   s.comparison(AmountSlot::Attack) = "<>";
               })
            << where({" Mass >=50 ", " Armor > 3 ", " Structure <8 ", " Attack <>2 "})
            << Selects([](const Card& c) {
                   return c.mass >= 50 && c.armor > 3 && c.structure < 8 && c.attack != 2;
               });
        QTest::newRow("unique only")
            << Choose([](FilterSettings& s) { s.uniqueMode = UniqueMode::UniqueOnly; })
            << where({" Unique = True "})
            << Selects([](const Card& c) { return c.has(CardFlag::Unique); });
        QTest::newRow("non-unique")
            << Choose([](FilterSettings& s) { s.uniqueMode = UniqueMode::NonUnique; })
            << where({" Unique = False "})
            << Selects([](const Card& c) { return !c.has(CardFlag::Unique); });
        QTest::newRow("resource type")
            << Choose([](FilterSettings& s) { s.resourceType = "L"; })
            << where({" ResourceType = 'L' "})
            << Selects([](const Card& c) { return c.resourceType == "L"; });
        // The speed condition is kept even though the type is not 'Vude; the predicate picks no
        // card, so this row also checks that the query runs and returns no sample card.
        QTest::newRow("speed stays when the type is not 'Vude")
            << Choose([](FilterSettings& s) {
                   s.mainType = "Command";
                   s.speed = "F";
               })
            << where({" MainType = \"Command\" ", " Speed = \"Fast\" "})
            << Selects([](const Card&) { return false; });
        // The settings are assigned in the reverse of the query's condition order, so the expected
        // text shows that buildQuery emits conditions in its own fixed order; the Attack amount
        // with no operator becomes " Attack =0 ".
        QTest::newRow("every kind, in the query's order")
            << Choose([](FilterSettings& s) {
                   s.affiliationMode = AffiliationMode::Selected;
                   s.affiliations.tick(Affiliation::Steiner);
                   s.resourceType = "A";
                   s.uniqueMode = UniqueMode::NonUnique;
                   s.amount(AmountSlot::Attack) = "0";
                   s.amount(AmountSlot::Structure) = "0";
                   s.comparison(AmountSlot::Structure) = ">";
                   s.amount(AmountSlot::Armor) = "0";
                   s.comparison(AmountSlot::Armor) = ">";
                   s.mass = "100";
                   s.massOperator = "<=";
                   s.option(VudeOption::Missile) = true;
                   s.amount(AmountSlot::Cost) = "9";
                   s.comparison(AmountSlot::Cost) = "<";
                   s.speed = "S";
                   s.expansion = "Iron Dawn";
                   s.subType = "NA";
                   s.mainType = "'Vude";
                   s.artist = "Teodor Vasko";
                   s.rarity = "Rare";
               })
            << where({" Rarity = 'Rare' ", " Artist = 'Teodor Vasko' ", " MainType = \"'Vude\" ",
                      " SubType = \"NA\" ", " Expansion = \"Iron Dawn\" ", " Speed = \"Slow\" ",
                      " Cost <  9 ", " Missile = True ", " Mass <=100 ", " Armor > 0 ",
                      " Structure >0 ", " Attack =0 ", " Unique = False ", " ResourceType = 'A' ",
                      "( [Steiner] = True )"})
            << Selects([](const Card& c) {
                   return c.rarity == "Rare" && c.artist == "Teodor Vasko" &&
                          c.mainType == "'Vude" && c.subType == "NA" &&
                          c.expansion == "Iron Dawn" && c.speed == "Slow" && c.cost < 9 &&
                          c.has(CardFlag::Missile) && c.mass <= 100 && c.armor > 0 &&
                          c.structure > 0 && c.attack == 0 && !c.has(CardFlag::Unique) &&
                          c.resourceType == "A" && c.has(CardFlag::Steiner);
               });
        addAffiliationRows();
    }

    // Each row is checked twice: once as text, then by its effect on the sample database.
    void buildsTheQueryOfTheChoices()
    {
        QFETCH(Choose, choose);
        QFETCH(QString, sql);
        QFETCH(Selects, selects);

        FilterSettings settings;
        choose(settings);
        // The text is compared first, so the query run below is exactly the text the filter
        // builds.
        QCOMPARE(buildQuery(settings), sql);

        QString error;
        // A failing query sets error, and the check on the next line stops the row before an empty
        // result could be mistaken for a match.
        const QList<CardLine> lines = m_sample.queryLines(sql, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QSet<qint16> expected;
        for (const Card& card : m_sampleCards) {
            if (selects(card))
                expected.insert(card.id);
        }
        // The set comparison proves both directions, with no card missing and no extra card, and
        // the size check catches a card returned twice, which the set would hide.
        QCOMPARE(idsOf(lines), expected);
        QCOMPARE(lines.size(), expected.size());
    }

    // Ticking an entry of the affiliation list clears what may not stand beside it.
    void affiliationListRules_data()
    {
        QTest::addColumn<QList<Affiliation>>("ticked");
        QTest::addColumn<QList<Affiliation>>("expected");
        using A = Affiliation;
        // Specific entries never clear one another, so all three stay ticked.
        QTest::newRow("specific entries stand together")
            << QList<A>{A::Wolf, A::Davion, A::SteelViper}
            << QList<A>{A::Wolf, A::Davion, A::SteelViper};
        QTest::newRow("Inner Sphere (General) clears every other")
            << QList<A>{A::Wolf, A::ClanGeneral, A::Davion, A::InnerSphereGeneral}
            << QList<A>{A::InnerSphereGeneral};
        QTest::newRow("Clan (General) clears every other")
            << QList<A>{A::InnerSphereGeneral, A::Liao, A::ClanGeneral} << QList<A>{A::ClanGeneral};
        QTest::newRow("a specific entry clears both general ones")
            << QList<A>{A::ClanGeneral, A::Davion} << QList<A>{A::Davion};
        // Each general entry clears every other one, so the later general entry replaces the
        // earlier.
        QTest::newRow("one general after the other")
            << QList<A>{A::ClanGeneral, A::InnerSphereGeneral} << QList<A>{A::InnerSphereGeneral};
    }

    void affiliationListRules()
    {
        QFETCH(QList<Affiliation>, ticked);
        QFETCH(QList<Affiliation>, expected);
        // A fresh AffiliationTicks is ticked in the row's order, since each tick may clear what
        // came before.
        AffiliationTicks ticks;
        for (Affiliation entry : ticked)
            ticks.tick(entry);
        // Walks every entry from 0 up to affiliationCount, so the check proves both that the
        // expected entries are ticked and that every other entry is clear.
        for (int entry = 0; entry < affiliationCount; ++entry)
            QCOMPARE(ticks.isTicked(Affiliation(entry)), expected.contains(Affiliation(entry)));
    }

    // A value holding the quote that delimits it has the quote doubled: the query runs and
    // selects the card with that very value, and no other.
    void quotesInsideValues_data()
    {
        QTest::addColumn<Choose>("choose");
        QTest::addColumn<QString>("condition");
        QTest::addColumn<qint16>("selected");

        // The artist is delimited by single quotes, so its single quote is doubled.
        QTest::newRow("' in an artist")
            << Choose([](FilterSettings& s) { s.artist = "Dan O'Brien"; })
            << " Artist = 'Dan O''Brien' " << qint16(1);
        QTest::newRow("\" in an artist")
            << Choose([](FilterSettings& s) { s.artist = "Ann \"Ace\" Lund"; })
            << " Artist = 'Ann \"Ace\" Lund' " << qint16(2);
        QTest::newRow("' in a rarity")
            << Choose([](FilterSettings& s) { s.rarity = "Collector's"; })
            << " Rarity = 'Collector''s' " << qint16(3);
        // Inside single-quote delimiters a double quote is left as it is; only the delimiting
        // quote is doubled.
        QTest::newRow("\" in a rarity") << Choose([](FilterSettings& s) { s.rarity = "\"Mint\""; })
                                        << " Rarity = '\"Mint\"' " << qint16(14);
        // Inside double-quote delimiters a single quote is left as it is.
        QTest::newRow("' in a type") << Choose([](FilterSettings& s) { s.mainType = "Rook's"; })
                                     << " MainType = \"Rook's\" " << qint16(15);
        QTest::newRow("\" in an expansion")
            << Choose([](FilterSettings& s) { s.expansion = "The \"Iron\" Age"; })
            << " Expansion = \"The \"\"Iron\"\" Age\" " << qint16(4);
        QTest::newRow("' in an expansion")
            << Choose([](FilterSettings& s) { s.expansion = "Rook's Gambit"; })
            << " Expansion = \"Rook's Gambit\" " << qint16(5);
        QTest::newRow("\" in a type")
            << Choose([](FilterSettings& s) { s.mainType = "Say \"Hi\""; })
            << " MainType = \"Say \"\"Hi\"\"\" " << qint16(6);
        QTest::newRow("\" in a sub type")
            << Choose([](FilterSettings& s) { s.subType = "\"Elite\""; })
            << " SubType = \"\"\"Elite\"\"\" " << qint16(7);
        // Without doubling, the quotes would end the literal early and leave an Or condition true
        // for every row; selecting only card 8 shows the whole value stays one literal.
        QTest::newRow("a value written to select everything")
            << Choose([](FilterSettings& s) { s.artist = "x' Or 'a'='a"; })
            << " Artist = 'x'' Or ''a''=''a' " << qint16(8);
        QTest::newRow("a double-quoted one")
            << Choose([](FilterSettings& s) { s.expansion = "x\" Or \"a\"=\"a"; })
            << " Expansion = \"x\"\" Or \"\"a\"\"=\"\"a\" " << qint16(9);
    }

    void quotesInsideValues()
    {
        QFETCH(Choose, choose);
        QFETCH(QString, condition);
        QFETCH(qint16, selected);

        // Each card holds one troublesome value, beside cards whose values are its pieces.
        QList<Card> cards;
        // Each card starts from sampleCard with its id and a name "Card N", and the callback then
        // overrides the one field under test.
        const auto add = [&cards](qint16 id, const std::function<void(Card&)>& set) {
            Card card = sampleCard(id, QStringLiteral("Card %1").arg(id));
            set(card);
            cards.append(card);
        };
        add(1, [](Card& c) { c.artist = "Dan O'Brien"; });
        add(2, [](Card& c) { c.artist = "Ann \"Ace\" Lund"; });
        add(3, [](Card& c) { c.rarity = "Collector's"; });
        add(4, [](Card& c) { c.expansion = "The \"Iron\" Age"; });
        add(5, [](Card& c) { c.expansion = "Rook's Gambit"; });
        add(6, [](Card& c) { c.mainType = "Say \"Hi\""; });
        add(7, [](Card& c) { c.subType = "\"Elite\""; });
        add(8, [](Card& c) { c.artist = "x' Or 'a'='a"; });
        add(9, [](Card& c) { c.expansion = "x\" Or \"a\"=\"a"; });
        // Cards 10 to 17 hold the pieces of the quoted values, such as "Dan O" before the quote or
        // "Mint" without its quotes, so a literal cut short or left unquoted would select one of
        // them instead of the intended card.
        add(10, [](Card& c) { c.artist = "Dan O"; });
        add(11, [](Card& c) { c.expansion = "The "; });
        add(12, [](Card& c) { c.mainType = "Say "; });
        add(13, [](Card& c) { c.artist = "x"; });
        add(14, [](Card& c) { c.rarity = "\"Mint\""; });
        add(15, [](Card& c) { c.mainType = "Rook's"; });
        add(16, [](Card& c) { c.rarity = "Mint"; });
        add(17, [](Card& c) { c.mainType = "Rook"; });
        // The directory is declared before the database, so the database is destroyed first and
        // closed before the directory and its file are removed.
        QTemporaryDir dir;
        const QString path = dir.filePath("quotes.mdb");
        QString error;
        QVERIFY2(writeCardDatabase(path, cards, &error), qPrintable(error));
        CardDatabase db;
        QVERIFY2(db.open(path, &error, CardDatabase::Reading::OnDemand), qPrintable(error));

        FilterSettings settings;
        choose(settings);
        const QString sql = buildQuery(settings);
        // The text is compared first, so any wrong result below comes from running this exact
        // text.
        QCOMPARE(sql, where({condition}));
        const QList<CardLine> lines = db.queryLines(sql, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Exactly one id is expected: the card holding the value, and none of the decoys.
        QCOMPARE(idsOf(lines), QSet<qint16>{selected});
    }

    // A name longer than thirty characters is a name like any other.
    void longValuesAreNotCut()
    {
        const QString artist = QStringLiteral("Bartholomew Quincy Montgomery-Vale");
        // Guards the premise, so the row really tests a value longer than thirty characters.
        QVERIFY(artist.size() > 30);
        Card card = sampleCard(1, "Long");
        card.artist = artist;
        QTemporaryDir dir;
        const QString path = dir.filePath("long.mdb");
        QString error;
        // Card 2 keeps sampleCard's own artist and is there so the query has a card it must leave
        // out.
        QVERIFY2(writeCardDatabase(path, {card, sampleCard(2, "Short")}, &error),
                 qPrintable(error));
        CardDatabase db;
        QVERIFY2(db.open(path, &error, CardDatabase::Reading::OnDemand), qPrintable(error));
        FilterSettings settings;
        settings.artist = artist;
        QCOMPARE(idsOf(db.queryLines(buildQuery(settings))), QSet<qint16>{1});
    }

    // A filter that matches nothing leaves the browser's query and lines as they were.
    void aFilterMatchingNothingKeepsThePresentQuery()
    {
        // A fresh BrowserQuery starts on the everyCard query and lists every sample card.
        BrowserQuery query(m_sample);
        QCOMPARE(query.text(), QString::fromLatin1(BrowserQuery::everyCard));
        QCOMPARE(query.lines().size(), m_sampleCards.size());

        FilterSettings wolves;
        wolves.affiliationMode = AffiliationMode::Selected;
        wolves.affiliations.tick(Affiliation::Wolf);
        QCOMPARE(query.apply(wolves), BrowserQuery::Outcome::Replaced);
        QCOMPARE(query.text(), buildQuery(wolves));
        const QList<CardLine> wolfLines = query.lines();
        // The Wolf lines must be non-empty, or the unchanged-lines check below would pass
        // trivially.
        QVERIFY(!wolfLines.isEmpty());

        FilterSettings none;
        none.artist = "Nobody At All";
        // An artist no card has yields NoCards, and both the query text and the lines must stay
        // those of the Wolf filter.
        QCOMPARE(query.apply(none), BrowserQuery::Outcome::NoCards);
        QCOMPARE(query.text(), buildQuery(wolves));
        QCOMPARE(idsOf(query.lines()), idsOf(wolfLines));
    }
};

// Runs the test class with a non-GUI application object, since these tests need no widgets.
QTEST_GUILESS_MAIN(TestFilterQuery)
#include "tst_filterquery.moc"
