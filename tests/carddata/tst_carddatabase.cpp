/*
 * Tests the card database reader: turning the programs' query dialect into SQLite, reading every
 * card at open or only on demand, keeping what a lookup by id answered, refusing files and card
 * tables it cannot use, reporting damage, never writing, and finding the card file among its
 * folders. initTestCase writes one three-card database into a temporary folder, and the tests read
 * it through m_path. Each test that changes a file with alter() first copies it into a temporary
 * folder of its own, so the shared file stays as written. Each `_data` function supplies rows that
 * the test of the same name takes with QFETCH.
 */
#include "carddata/carddatabase.h"
#include "carddata/cardfileplaces.h"
#include "carddata/jetsql.h"
#include "testsupport/damagedfile.h"
#include "testsupport/describedcard.h"
#include "testsupport/samplecard.h"
#include "tools/cardsource/carddatabasewriter.h"
#include "tools/cardsource/cardsource.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QDir>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

using Reading = CardDatabase::Reading;
// These declarations let QTest data columns and QFETCH carry the Reading and Damage enums.
Q_DECLARE_METATYPE(CardDatabase::Reading)
Q_DECLARE_METATYPE(Damage)

namespace {

// Card names in list order, so a comparison checks both which cards came back and their order.
QStringList names(const QList<Card>& cards)
{
    QStringList result;
    for (const Card& card : cards)
        result.append(card.name);
    return result;
}

// Card ids in list order, compared with the ids a line query gives for the same SQL.
QList<qint16> ids(const QList<Card>& cards)
{
    QList<qint16> result;
    for (const Card& card : cards)
        result.append(card.id);
    return result;
}

// Runs SQLite statements on a card database file through a connection of its own, which may
// write; the database under test never does.
bool alter(const QString& path, const QStringList& statements, QString* error)
{
    // ok turns false at the first failure. From then on the `ok &&` test skips every later
    // statement, so `error` holds the first failure only. If the open itself fails, no statement
    // runs and `error` is left as it was.
    bool ok = true;
    {
        // A connection with its own name, "fixture", so that adding it does not replace the
        // default connection.
        QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), "fixture");
        db.setDatabaseName(path);
        ok = db.open();
        QSqlQuery query(db);
        for (const QString& statement : statements) {
            if (ok && !query.exec(statement)) {
                *error = query.lastError().text() + " in: " + statement;
                ok = false;
            }
        }
    }
    // The connection is removed only after the inner block has closed, so that `db` and `query`,
    // which use it, are already gone. Qt warns when a connection that is still in use is removed.
    QSqlDatabase::removeDatabase("fixture");
    return ok;
}

} // namespace

class TestCardDatabase : public QObject
{
    Q_OBJECT

private:
    // A temporary folder that lasts for the whole run. It holds the fixture database and the Jet
    // copy made by readsEveryNameAndTextForASearch.
    QTemporaryDir m_dir;
    // The three-card SQLite file written by initTestCase.
    QString m_path;

private slots:
    void initTestCase()
    {
        // A tiny card set whose values are chosen to trip the translation: a card named like a
        // column ("Wolf"), an apostrophe inside a value, a Null weapons line.
        Card wolf = sampleCard(7, "Wolf", "'Vude");
        // The flags set here are read back later: Wolf and Unique must be set, Davion must not.
        wolf.set(CardFlag::Wolf);
        wolf.set(CardFlag::Clan);
        wolf.set(CardFlag::Unique);
        // Only this card gets a weapons line. The quote card must later read back with
        // littleTextIsNull set.
        wolf.littleText = "2x Laser";
        wolf.littleTextIsNull = false;
        wolf.cost = 3;
        wolf.armor = 4;
        wolf.structure = 2;
        // -12 is the smallest of the three ids, and a read of all cards is expected to list it
        // first. The card's own apostrophe meets the apostrophe in the expansion below.
        Card quote = sampleCard(-12, "Hunter's Mark", "Command");
        quote.expansion = "Rook's Gambit";
        // A cost of 0 makes "Cost = 0" select this card alone. "Cost >= 0" selects it together
        // with Wolf (cost 3), while Lost Convoy, whose cost is left as sampleCard gives it, is
        // expected to stay out.
        quote.cost = 0;
        Card mission = sampleCard(240, "Lost Convoy", "Mission");
        // Only this card carries BeginInPlay, which the yes/no literal query selects.
        mission.set(CardFlag::BeginInPlay);
        m_path = m_dir.filePath("cards.mdb");
        QString error;
        QVERIFY2(writeCardDatabase(m_path, {wolf, quote, mission}, &error), qPrintable(error));
    }

    void translatesTheProgramsDialect_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        // Bracketed names pass through unchanged, blanks and case included.
        QTest::newRow("brackets stay") << "select [Card Name] from ironvale2 order by [MainType]"
                                       << "select [Card Name] from ironvale2 order by [MainType]";
        QTest::newRow("double quotes become single")
            << "select * from ironvale2 where MainType = \"Command\""
            << "select * from ironvale2 where MainType = 'Command'";
        // Once the delimiter becomes a single quote, the apostrophe inside must be doubled:
        // "'Vude" becomes '''Vude'.
        QTest::newRow("apostrophe in double quotes") << "where MainType = \"'Vude\""
                                                     << "where MainType = '''Vude'";
        QTest::newRow("single quotes stay") << "where Rarity = 'Box Power'"
                                            << "where Rarity = 'Box Power'";
        QTest::newRow("doubled quote inside single") << "where Artist = 'O''Neil'"
                                                     << "where Artist = 'O''Neil'";
        // Doubled double quotes inside a double-quoted value fall back to one double quote, since
        // they no longer clash with the new single-quote delimiter.
        QTest::newRow("doubled quote inside double") << "where x = \"say \"\"hi\"\"\""
                                                     << "where x = 'say \"hi\"'";
        // True and False become 1 and 0 whatever their case, but only as whole words outside
        // quotes and brackets, as the next two rows show.
        QTest::newRow("true and false") << "where [Unique] = True And banned=false"
                                        << "where [Unique] = 1 And banned=0";
        QTest::newRow("true inside text is text") << "where cardtext = \"True\" or [True] = 1"
                                                  << "where cardtext = 'True' or [True] = 1";
        QTest::newRow("words containing true") << "where Trueform = Falsehood"
                                               << "where Trueform = Falsehood";
        // A bare Unique is bracketed because SQLite reads UNIQUE as a keyword. The quoted 'Unique'
        // and the longer word unique_name stay as they are, and so do the doubled blanks.
        QTest::newRow("a column that is a keyword to SQLite")
            << "where  Unique = False  And unique_name = 'Unique'"
            << "where  [Unique] = 0  And unique_name = 'Unique'";
    }

    void translatesTheProgramsDialect()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        // The comparison is exact, so the translation must keep every blank and the case of
        // everything it leaves alone.
        QCOMPARE(jetToSqlite(jet), sqlite);
    }

    void readsEveryCardAndLooksUpById_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<int>("cardsReadAtOpen");
        // Reading every card fills cards() with all three at open. Reading on demand leaves it
        // empty and reads a card on its first lookup.
        QTest::newRow("all cards") << Reading::AllCards << 3;
        QTest::newRow("on demand") << Reading::OnDemand << 0;
    }

    void readsEveryCardAndLooksUpById()
    {
        QFETCH(Reading, reading);
        QFETCH(int, cardsReadAtOpen);
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(m_path, &error, reading), qPrintable(error));
        QCOMPARE(db.cards().size(), cardsReadAtOpen);
        // Only the full read has a list whose first entry can be checked.
        if (reading == Reading::AllCards)
            QCOMPARE(db.cards().first().id, qint16(-12));

        const Card* wolf = db.card(7);
        QVERIFY(wolf);
        QCOMPARE(wolf->name, QStringLiteral("Wolf"));
        QCOMPARE(wolf->mainType, QStringLiteral("'Vude"));
        QCOMPARE(wolf->littleText, QStringLiteral("2x Laser"));
        QVERIFY(!wolf->littleTextIsNull);
        QVERIFY(wolf->has(CardFlag::Wolf));
        QVERIFY(wolf->has(CardFlag::Unique));
        QVERIFY(!wolf->has(CardFlag::Davion));
        QCOMPARE(wolf->armor, 4);

        const Card* quote = db.card(-12);
        QVERIFY(quote);
        QVERIFY(quote->littleTextIsNull);
        QCOMPARE(quote->cost, 0);
        // The quote card's armor is never set here and reads back as -1.
        QCOMPARE(quote->armor, -1);
        QVERIFY(db.card(240)->has(CardFlag::BeginInPlay));
        // Id 8 is not in the table. It is asked for again below, so a miss must give the same
        // answer a second time.
        QVERIFY(!db.card(8));
        // The second lookup must return the very same pointer, which shows the card was kept
        // rather than read again.
        QCOMPARE(db.card(7), wolf);
        QVERIFY(!db.card(8));
    }

    void looksUpOnDemandWhatTheFullReadHolds()
    {
        // The installed sample database, which holds far more cards than the fixture. More than
        // 100 are required.
        const QString sample = QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb");
        CardDatabase full;
        CardDatabase onDemand;
        QString error;
        QVERIFY2(full.open(sample, &error), qPrintable(error));
        QVERIFY2(onDemand.open(sample, &error, Reading::OnDemand), qPrintable(error));
        QVERIFY(full.cards().size() > 100);

        // The first card's pointer and text are kept before every other card is looked up. The
        // checks after the loop then show that adding many cards to the on-demand store neither
        // moves nor changes a card it already holds.
        const qint16 firstId = full.cards().first().id;
        const Card* first = onDemand.card(firstId);
        QVERIFY(first);
        const QString firstAsRead = described(*first);
        for (const Card& card : full.cards()) {
            const Card* looked = onDemand.card(card.id);
            QVERIFY2(looked, qPrintable(QString::number(card.id)));
            QCOMPARE(described(*looked), described(card));
        }
        // Many cards were added since: the first one has not moved, nor changed.
        QCOMPARE(onDemand.card(firstId), first);
        QCOMPARE(described(*first), firstAsRead);
        // Lookups on demand never fill cards().
        QVERIFY(onDemand.cards().isEmpty());
    }

    // The card table never changes while a program runs, so what the database answered once
    // about an id it answers again without reading the file. A second connection changing the
    // file shows which ids were read again.
    void remembersEveryIdItWasAskedFor()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QVERIFY(QFile::copy(m_path, path));
        CardDatabase full;
        CardDatabase onDemand;
        QString error;
        QVERIFY2(full.open(path, &error), qPrintable(error));
        QVERIFY2(onDemand.open(path, &error, Reading::OnDemand), qPrintable(error));
        // Wolf is read before the file changes, and so is every id from 1000 to 2999, all of them
        // misses.
        const Card* wolf = onDemand.card(7);
        QVERIFY(wolf);
        for (int id = 1000; id < 3000; ++id)
            QVERIFY(!onDemand.card(qint16(id)));

        // The separate connection copies row 7 under ids 1000 and 5000 and renames card 7. The ids
        // 7 and 1000 were asked for before the change and 5000 was not.
        QVERIFY2(alter(path,
                       {"create temp table copied as select * from ironvale2 where id = 7",
                        "update copied set id = 1000", "insert into ironvale2 select * from copied",
                        "update copied set id = 5000", "insert into ironvale2 select * from copied",
                        "update ironvale2 set [Card Name] = 'Renamed' where id = 7"},
                       &error),
                 qPrintable(error));

        // Card 7 comes back as the same pointer under its old name, and 1000 stays a miss. Only
        // 5000, never asked for, is read from the changed file. The full read took its cards at
        // open and does not know 5000.
        QCOMPARE(onDemand.card(7), wolf);
        QCOMPARE(wolf->name, QStringLiteral("Wolf"));
        QVERIFY(!onDemand.card(1000));
        QVERIFY(onDemand.card(5000));
        QCOMPARE(onDemand.card(5000)->name, QStringLiteral("Wolf"));
        QVERIFY(!full.card(5000));
    }

    void refusesACardTableWithoutAColumnItReads_data()
    {
        QTest::addColumn<QStringList>("statements");
        QTest::addColumn<QString>("reason");
        const QString table = QStringLiteral("the card table \"ironvale2\" lacks the ");
        // SQL that drops one bracketed column from the card table.
        const auto drop = [](const QString& column) {
            return QStringLiteral("alter table ironvale2 drop column [%1]").arg(column);
        };
        // One row for each column, each dropped alone, with the message naming it in the singular.
        for (const char* column : {"Card Name", "MainType", "banned", "Unit", "Unique",
                                   "Jade Falcon", "Ras", "littletext", "Attack"}) {
            QTest::addRow("without %s", column)
                << QStringList{drop(column)}
                << table + QStringLiteral("column \"%1\".").arg(column);
        }
        // The id column carries an index named Id, which must be dropped first because SQLite
        // refuses to drop an indexed column.
        QTest::newRow("without id")
            << QStringList{"drop index Id", drop("id")} << table + "column \"id\".";
        // With three columns missing, the message uses the plural and lists them in the table's
        // order, Card Name, banned and Wolf, whatever the order in which they were dropped.
        QTest::newRow("without three, named in the table's order")
            << QStringList{drop("Wolf"), drop("Card Name"), drop("banned")}
            << table + "columns \"Card Name\", \"banned\" and \"Wolf\".";
        // With no card table at all, the reason is SQLite's own message.
        QTest::newRow("without the card table")
            << QStringList{"drop table ironvale2"} << "no such table: ironvale2";
    }

    void refusesACardTableWithoutAColumnItReads()
    {
        QFETCH(QStringList, statements);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QVERIFY(QFile::copy(m_path, path));
        QString error;
        QVERIFY2(alter(path, statements, &error), qPrintable(error));

        // Every refusal begins with the file name and its folder in native separators, then the
        // reason.
        const QString opening = QStringLiteral("The card database \"ironvale.mdb\" in the folder "
                                               "\"%1\" cannot be opened: ")
                                    .arg(QDir::toNativeSeparators(dir.path()));
        // Both ways of reading must refuse the file, leave the database closed and answer lookups
        // with nothing.
        for (const Reading reading : {Reading::AllCards, Reading::OnDemand}) {
            CardDatabase db;
            QVERIFY(!db.open(path, &error, reading));
            QVERIFY(!db.isOpen());
            QVERIFY2(error.startsWith(opening + reason), qPrintable(error));
            QVERIFY(!db.card(7));
        }
    }

    void matchesColumnNamesWhateverTheirCase()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QVERIFY(QFile::copy(m_path, path));
        QString error;
        // The columns end up named CARD NAME and Banned, each renamed through the name x. Both
        // ways of reading must still find Wolf by its name.
        QVERIFY2(alter(path,
                       {"alter table ironvale2 rename column [Card Name] to [x]",
                        "alter table ironvale2 rename column [x] to [CARD NAME]",
                        "alter table ironvale2 rename column [banned] to [x]",
                        "alter table ironvale2 rename column [x] to [Banned]"},
                       &error),
                 qPrintable(error));
        for (const Reading reading : {Reading::AllCards, Reading::OnDemand}) {
            CardDatabase db;
            QVERIFY2(db.open(path, &error, reading), qPrintable(error));
            QVERIFY(db.card(7));
            QCOMPARE(db.card(7)->name, QStringLiteral("Wolf"));
        }
    }

    void runsTheProgramsQueries_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("value that names a column")
            << "select * from ironvale2 where [Card Name] = \"Wolf\"" << QStringList{"Wolf"};
        QTest::newRow("apostrophe in double quotes")
            << "select * from ironvale2 where MainType = \"'Vude\"" << QStringList{"Wolf"};
        // The expansion is written here in capitals and must still match "Rook's Gambit".
        QTest::newRow("text ignores case")
            << "select * from ironvale2 where Expansion = \"ROOK'S GAMBIT\""
            << QStringList{"Hunter's Mark"};
        QTest::newRow("yes/no literal")
            << "select * from ironvale2 where [BeginInPlay] = True" << QStringList{"Lost Convoy"};
        // Sorting by main type puts 'Vude first, since the apostrophe sorts before letters, then
        // Command, then Mission. That gives Wolf, Hunter's Mark, Lost Convoy.
        QTest::newRow("ordering by bracketed names, either spelling")
            << "select * from ironvale2 order by [maintype],[card name]"
            << QStringList{"Wolf", "Hunter's Mark", "Lost Convoy"};
        // A bracketed faction name with a blank, joined by Or to the bare column Wolf, which is
        // also a card's name.
        QTest::newRow("faction column with a blank")
            << "select * from ironvale2 where [Jade Falcon] = True Or Wolf = True"
            << QStringList{"Wolf"};
        QTest::newRow("a column SQLite reads as a keyword")
            << "select * from ironvale2 where  Unique = True  order by [card name]"
            << QStringList{"Wolf"};
        // Sorting by name descending puts Wolf before Hunter's Mark. Lost Convoy is left out by
        // Cost >= 0.
        QTest::newRow("capitals and more blanks")
            << "SELECT  *  FROM ironvale2 WHERE Cost >= 0 ORDER BY [Card Name] DESC"
            << QStringList{"Wolf", "Hunter's Mark"};
        QTest::newRow("some columns only") << "select id, [Card Name] from ironvale2 where Cost = 0"
                                           << QStringList{"Hunter's Mark"};
    }

    void runsTheProgramsQueries()
    {
        QFETCH(QString, jet);
        QFETCH(QStringList, expected);
        CardDatabase db;
        QString error;
        QVERIFY(db.open(m_path, &error));
        // Whole cards and list lines come from the same SQL. The lines must give the same names
        // and the same ids, in the same order.
        const QList<Card> rows = db.queryCards(jet, &error);
        QCOMPARE(names(rows), expected);
        // A query that succeeds must leave `error` empty.
        QVERIFY2(error.isEmpty(), qPrintable(error));
        const QList<CardLine> lines = db.queryLines(jet, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QStringList lineNames;
        QList<qint16> lineIds;
        for (const CardLine& line : lines) {
            lineNames.append(line.name);
            lineIds.append(line.id);
        }
        QCOMPARE(lineNames, expected);
        QCOMPARE(lineIds, ids(rows));
    }

    // A list reads only the columns it shows; whatever else the query says stays as it is.
    void selectsOnlyTheColumnsAsked_data()
    {
        QTest::addColumn<QString>("sql");
        QTest::addColumn<QString>("expected");
        // A plain `select *` is narrowed to the one column asked for. The rest stays as written,
        // even the '*' inside the quoted value.
        QTest::newRow("every column") << "select * from ironvale2 where id = '*' order by id"
                                      << "select id from ironvale2 where id = '*' order by id";
        // The blanks and capitals around the star are kept.
        QTest::newRow("capitals and blanks") << "  SELECT\t* FROM ironvale2"
                                             << "  SELECT\tid FROM ironvale2";
        // Named columns, distinct rows and a star followed by more columns are all left unchanged,
        // so only a plain leading star is replaced.
        QTest::newRow("named columns") << "select [Card Name] from ironvale2"
                                       << "select [Card Name] from ironvale2";
        QTest::newRow("distinct rows") << "select distinct * from ironvale2"
                                       << "select distinct * from ironvale2";
        QTest::newRow("more than every column") << "select *, id from ironvale2"
                                                << "select *, id from ironvale2";
    }

    void selectsOnlyTheColumnsAsked()
    {
        QFETCH(QString, sql);
        QFETCH(QString, expected);
        QCOMPARE(selectingOnly(sql, QStringLiteral("id")), expected);
    }

    void readsEveryNameAndTextForASearch_data()
    {
        QTest::addColumn<bool>("jet");
        QTest::addColumn<int>("partSize");
        // Each part size is tried on both kinds of file. Size 0 stands for the single call
        // namesAndTexts.
        for (bool jet : {false, true}) {
            const char* file = jet ? "Jet file" : "SQLite file";
            QTest::addRow("%s, all at once", file) << jet << 0;
            QTest::addRow("%s, a card a part", file) << jet << 1;
            QTest::addRow("%s, two cards a part", file) << jet << 2;
            QTest::addRow("%s, a part larger than the table", file) << jet << 10;
        }
    }

    // Read in parts, each card comes exactly once, and an empty part ends the read.
    void readsEveryNameAndTextForASearch()
    {
        QFETCH(bool, jet);
        QFETCH(int, partSize);
        QString error;
        QString path = m_path;
        // For the Jet rows, a Jet copy of the three cards is written once into m_dir. Later rows
        // find it there, and QFile::exists skips the writing.
        if (jet) {
            CardDatabase sqlite;
            QVERIFY(sqlite.open(m_path, &error));
            path = m_dir.filePath("cards-jet.mdb");
            QVERIFY2(QFile::exists(path) || JetCardFile::write(path, sqlite.cards(), &error),
                     qPrintable(error));
        }
        CardDatabase db;
        QVERIFY2(db.open(path, &error, Reading::OnDemand), qPrintable(error));
        QHash<qint16, QString> texts;
        if (partSize == 0) {
            texts = db.namesAndTexts(&error);
        } else {
            CardDatabase::TextPass pass = db.namesAndTextsInParts();
            int cardsRead = 0;
            // The loop asks for parts until one comes back empty, and each part must hold at most
            // partSize cards.
            for (;;) {
                const QHash<qint16, QString> part = pass.next(partSize, &error);
                if (part.isEmpty())
                    break;
                QVERIFY(part.size() <= partSize);
                cardsRead += part.size();
                texts.insert(part);
            }
            // Three cards counted across all the parts, together with three distinct keys below,
            // means no card came twice.
            QCOMPARE(cardsRead, 3);
            // After the read has ended, asking again still gives an empty part.
            QVERIFY(pass.next(partSize, &error).isEmpty());
        }
        QVERIFY2(error.isEmpty(), qPrintable(error));
        QCOMPARE(texts.size(), 3);
        // Each entry is the card name, a newline, then the card text, so the first line of every
        // entry is the name.
        QCOMPARE(texts.value(-12), QStringLiteral("Hunter's Mark\nText."));
        QCOMPARE(texts.value(7).section(u'\n', 0, 0), QStringLiteral("Wolf"));
        QCOMPARE(texts.value(240).section(u'\n', 0, 0), QStringLiteral("Lost Convoy"));
    }

    void saysWhyAQueryGivesNoLines_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("reason");
        // A list needs both an id and a Card Name column. Lacking either one, the same reason is
        // given.
        QTest::newRow("no id column") << "select [Card Name] from ironvale2"
                                      << "the query gives no column \"id\" or \"Card Name\".";
        QTest::newRow("no name column") << "select id from ironvale2"
                                        << "the query gives no column \"id\" or \"Card Name\".";
        // A table that does not exist gives SQLite's own message.
        QTest::newRow("no such table") << "select id from ironvale3"
                                       << "no such table: ironvale3";
    }

    void saysWhyAQueryGivesNoLines()
    {
        QFETCH(QString, jet);
        QFETCH(QString, reason);
        CardDatabase db;
        QString error;
        QVERIFY(db.open(m_path, &error));
        QVERIFY(db.queryLines(jet, &error).isEmpty());
        QVERIFY2(error.startsWith(reason), qPrintable(error));
    }

    void readsTheLookupTables()
    {
        CardDatabase db;
        QString error;
        QVERIFY(db.open(m_path, &error));
        // The lookup tables come from writeCardDatabase. The distinct expansions come back sorted.
        QCOMPARE(db.queryTexts("select distinct expansion from lkpExpansion order by expansion"),
                 (QStringList{"Iron Dawn", "Rook's Gambit"}));
        QCOMPARE(db.queryTexts("select * from lkpSubType"), QStringList{"NA"});
    }

    void refusesWhatIsNotACardDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
        // Three cases: a file that is missing, a file that is not SQLite, and an empty file.
        QTest::newRow("missing") << QByteArray() << false;
        QTest::newRow("not a database") << QByteArray("just some text, not SQLite") << true;
        QTest::newRow("empty file") << QByteArray() << true;
    }

    void refusesWhatIsNotACardDatabase()
    {
        QFETCH(QByteArray, content);
        QFETCH(bool, exists);
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        if (exists) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(content);
        }
        CardDatabase db;
        QString error;
        QVERIFY(!db.open(path, &error));
        QVERIFY(!db.isOpen());
        // The message must name the file and the folder that holds it.
        QVERIFY2(error.contains("\"ironvale.mdb\""), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(dir.path())), qPrintable(error));
        // The failed open neither creates a missing file nor removes one that is there.
        QCOMPARE(QFile::exists(path), exists);
    }

    // Bytes flipped across the file. SQLite meets such damage only on the pages a query reads:
    // the deck builder listed no cards, and the table opened the file and then refused the
    // deck's cards. Reading every card, the open meets it and refuses the file; on demand, the
    // file opens without being read whole, and the first read that meets the damage is kept in
    // the words of a refused open. A read that fails part way, after some cards, is no
    // different.
    void saysADamagedFileIsDamaged_data()
    {
        QTest::addColumn<Damage>("damage");
        QTest::addColumn<Reading>("reading");
        QTest::addColumn<QString>("read");
        for (const Damage damage : {Damage::Spread, Damage::LastPage}) {
            const char* where = damage == Damage::Spread ? "spread" : "last page";
            // The `read` column is empty for the all-cards rows, because the open itself is what
            // meets the damage.
            QTest::addRow("%s: all cards, when it opens", where)
                << damage << Reading::AllCards << "";
            QTest::addRow("%s: on demand, the list of cards", where)
                << damage << Reading::OnDemand << "lines";
            QTest::addRow("%s: on demand, every card by id", where)
                << damage << Reading::OnDemand << "ids";
            QTest::addRow("%s: on demand, names and texts", where)
                << damage << Reading::OnDemand << "texts";
            QTest::addRow("%s: on demand, whole cards", where)
                << damage << Reading::OnDemand << "cards";
            QTest::addRow("%s: on demand, looked for", where)
                << damage << Reading::OnDemand << "look";
        }
    }

    void saysADamagedFileIsDamaged()
    {
        QFETCH(Damage, damage);
        QFETCH(Reading, reading);
        QFETCH(QString, read);
        // The full card source is used so that the file has enough pages for the damage to land
        // on.
        QFile source(IRONVALE_DATA_DIR "/cards.txt");
        QVERIFY(source.open(QIODevice::ReadOnly | QIODevice::Text));
        QList<Card> cards;
        QString error;
        QVERIFY2(CardSource::parseCards(QString::fromUtf8(source.readAll()), &cards, &error),
                 qPrintable(error));
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QVERIFY2(writeCardDatabase(path, cards, &error), qPrintable(error));
        QVERIFY(damageFile(path, damage));
        const QString damaged =
            QStringLiteral("The card database \"ironvale.mdb\" in the folder \"%1\" cannot be "
                           "opened: the file is damaged: ")
                .arg(QDir::toNativeSeparators(dir.path()));

        CardDatabase db;
        // Reading every card, the open refuses the damaged file and the test ends there.
        if (reading == Reading::AllCards) {
            QVERIFY(!db.open(path, &error, reading));
            QVERIFY(!db.isOpen());
            QVERIFY2(error.startsWith(damaged), qPrintable(error));
            QVERIFY2(error.endsWith(u'.'), qPrintable(error));
            return;
        }
        // On demand, the open succeeds. Its `error` is cleared so that any message afterwards
        // comes from the read.
        QVERIFY2(db.open(path, &error, reading), qPrintable(error));
        error.clear();
        if (read == "lines") {
            db.queryLines("select * from ironvale2 order by id", &error);
        } else if (read == "ids") {
            // The results of the lookups by id are ignored; only the damage they record is
            // checked.
            for (const Card& card : std::as_const(cards))
                db.card(card.id);
        } else if (read == "texts") {
            db.namesAndTexts(&error);
        } else if (read == "cards") {
            db.queryCards("select * from ironvale2 order by id", &error);
        } else {
            // lookForDamage searches the file itself and must find the damage with nothing read
            // before.
            QVERIFY2(db.lookForDamage().startsWith(damaged), qPrintable(db.lookForDamage()));
        }
        // Lookups by id and lookForDamage fill no `error`, while the query reads must report one.
        if (read != "ids" && read != "look")
            QVERIFY(!error.isEmpty());
        QVERIFY2(db.damage().startsWith(damaged), qPrintable(db.damage()));
        QVERIFY2(db.damage().endsWith(u'.'), qPrintable(db.damage()));
        // Once damage is known, lookForDamage gives the same text as damage().
        QCOMPARE(db.lookForDamage(), db.damage());
    }

    // A query the programs got wrong, or a card the table does not hold, is not damage.
    void aSoundFileShowsNoDamage()
    {
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(m_path, &error, Reading::OnDemand), qPrintable(error));
        // A query on a missing table fails with an error, and a missing card gives nothing, yet
        // neither counts as damage.
        QVERIFY(db.queryLines("select * from nosuchtable", &error).isEmpty());
        QVERIFY(!error.isEmpty());
        QVERIFY(!db.card(-5));
        // A sound query still gives lines, and no damage is recorded afterwards.
        QVERIFY(!db.queryLines("select * from ironvale2").isEmpty());
        QCOMPARE(db.damage(), QString());
        QCOMPARE(db.lookForDamage(), QString());
    }

    void neverWritesToTheFile()
    {
        // The file's bytes are kept so they can be compared after both ways of reading.
        const QByteArray before = [&] {
            QFile file(m_path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        for (const Reading reading : {Reading::AllCards, Reading::OnDemand}) {
            CardDatabase db;
            QString error;
            QVERIFY(db.open(m_path, &error, reading));
            QVERIFY(db.card(7));
            // The delete is refused, with the error naming the read-only state, so no card is
            // lost.
            QVERIFY(db.queryCards("delete from ironvale2", &error).isEmpty());
            QVERIFY2(error.contains("readonly"), qPrintable(error));
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The file must be unchanged to the byte.
        QCOMPARE(file.readAll(), before);
    }
    // The card file beside the program wins, as it always has; then the user's own; then the
    // installed sample. A file is taken for being there, not for what it holds: a damaged file
    // beside the program is the player's, and its open says so rather than passing it over.
    void findsTheCardFileInTheFirstPlaceThatHasOne_data()
    {
        // `holding` lists the folders that have a card file; `found` names the folder expected to
        // win.
        QTest::addColumn<QStringList>("holding");
        QTest::addColumn<QString>("found");
        QTest::newRow("all three") << QStringList{"program", "user", "sample"} << "program";
        QTest::newRow("user and sample") << QStringList{"user", "sample"} << "user";
        QTest::newRow("only the sample") << QStringList{"sample"} << "sample";
        QTest::newRow("program and sample") << QStringList{"program", "sample"} << "program";
        // With no file in any folder, the card file path is empty.
        QTest::newRow("none") << QStringList{} << "";
    }

    void findsTheCardFileInTheFirstPlaceThatHasOne()
    {
        QFETCH(QStringList, holding);
        QFETCH(QString, found);
        QTemporaryDir dir;
        for (const char* folder : {"program", "user", "sample"})
            QVERIFY(QDir(dir.path()).mkdir(folder));
        // Only the sample is a card database: the others are found all the same.
        for (const QString& folder : holding) {
            const QString path = dir.filePath(folder + "/ironvale.mdb");
            if (folder == "sample") {
                // Only the sample folder gets a real database. The program and user folders get
                // plain text, which must still win.
                QVERIFY(QFile::copy(m_path, path));
            } else {
                QFile file(path);
                QVERIFY(file.open(QIODevice::WriteOnly));
                file.write("not a card database");
            }
        }
        // The sample folder is given with a trailing slash, and folders() is expected to return it
        // without one.
        const CardFilePlaces places(dir.filePath("program"), dir.filePath("user"),
                                    dir.filePath("sample/"));
        QCOMPARE(places.folders(), (QStringList{dir.filePath("program"), dir.filePath("user"),
                                                dir.filePath("sample")}));
        QCOMPARE(places.cardFile(),
                 found.isEmpty() ? QString() : dir.filePath(found + "/ironvale.mdb"));
    }

    void saysEveryPlaceItLookedIn()
    {
        const CardFilePlaces places("/opt/ironvale", "/home/ann/.local/share/Ironvale",
                                    "/usr/share/games/ironvale");
        // The message names all three folders in the order they are searched.
        QCOMPARE(places.notFoundMessage(),
                 "No card database \"ironvale.mdb\" was found. It is looked for beside the "
                 "program in the folder \"/opt/ironvale\", then in your own data folder "
                 "\"/home/ann/.local/share/Ironvale\", then where the sample cards are "
                 "installed, \"/usr/share/games/ironvale\".");
    }
};

// The tests run without a GUI application. The moc include is needed because the Q_OBJECT class is
// defined in this source file.
QTEST_GUILESS_MAIN(TestCardDatabase)
#include "tst_carddatabase.moc"
