#include "carddatabase.h"
#include "carddatabasewriter.h"
#include "jetsql.h"

#include <QDir>
#include <QFile>
#include <QSqlQuery>
#include <QTemporaryDir>
#include <QTest>

namespace {

Card makeCard(qint16 id, const QString& name, const QString& mainType)
{
    Card card;
    card.id = id;
    card.name = name;
    card.expansion = "Iron Dawn";
    card.rarity = "Common";
    card.artist = "Tova Lind";
    card.mainType = mainType;
    card.subType = "NA";
    card.cardText = "Text.";
    return card;
}

QStringList names(const QList<Card>& cards)
{
    QStringList result;
    for (const Card& card : cards)
        result.append(card.name);
    return result;
}

} // namespace

class TestCardDatabase : public QObject
{
    Q_OBJECT

private:
    QTemporaryDir m_dir;
    QString m_path;

private slots:
    void initTestCase()
    {
        // A tiny card set whose values are chosen to trip the translation: a card named like a
        // column ("Wolf"), an apostrophe inside a value, a Null weapons line.
        Card wolf = makeCard(7, "Wolf", "'Vude");
        wolf.set(CardFlag::Wolf);
        wolf.set(CardFlag::Clan);
        wolf.set(CardFlag::Unique);
        wolf.littleText = "2x Laser";
        wolf.littleTextIsNull = false;
        wolf.cost = 3;
        wolf.armor = 4;
        wolf.structure = 2;
        Card quote = makeCard(-12, "Hunter's Mark", "Command");
        quote.expansion = "Rook's Gambit";
        quote.cost = 0;
        Card mission = makeCard(240, "Lost Convoy", "Mission");
        mission.set(CardFlag::BeginInPlay);
        m_path = m_dir.filePath("cards.mdb");
        QString error;
        QVERIFY2(writeCardDatabase(m_path, {wolf, quote, mission}, &error), qPrintable(error));
    }

    void translatesTheProgramsDialect_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QString>("sqlite");
        QTest::newRow("brackets stay") << "select [Card Name] from ironvale2 order by [MainType]"
                                       << "select [Card Name] from ironvale2 order by [MainType]";
        QTest::newRow("double quotes become single")
            << "select * from ironvale2 where MainType = \"Command\""
            << "select * from ironvale2 where MainType = 'Command'";
        QTest::newRow("apostrophe in double quotes") << "where MainType = \"'Vude\""
                                                     << "where MainType = '''Vude'";
        QTest::newRow("single quotes stay") << "where Rarity = 'Box Power'"
                                            << "where Rarity = 'Box Power'";
        QTest::newRow("doubled quote inside single") << "where Artist = 'O''Neil'"
                                                     << "where Artist = 'O''Neil'";
        QTest::newRow("doubled quote inside double") << "where x = \"say \"\"hi\"\"\""
                                                     << "where x = 'say \"hi\"'";
        QTest::newRow("true and false") << "where [Unique] = True And banned=false"
                                        << "where [Unique] = 1 And banned=0";
        QTest::newRow("true inside text is text") << "where cardtext = \"True\" or [True] = 1"
                                                  << "where cardtext = 'True' or [True] = 1";
        QTest::newRow("words containing true") << "where Trueform = Falsehood"
                                               << "where Trueform = Falsehood";
    }

    void translatesTheProgramsDialect()
    {
        QFETCH(QString, jet);
        QFETCH(QString, sqlite);
        QCOMPARE(jetToSqlite(jet), sqlite);
    }

    void readsEveryCardAndLooksUpById()
    {
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(m_path, &error), qPrintable(error));
        QCOMPARE(db.cards().size(), 3);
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
        QCOMPARE(quote->armor, -1);
        QVERIFY(db.card(240)->has(CardFlag::BeginInPlay));
        QVERIFY(!db.card(8));
    }

    void runsTheProgramsQueries_data()
    {
        QTest::addColumn<QString>("jet");
        QTest::addColumn<QStringList>("expected");
        QTest::newRow("value that names a column")
            << "select * from ironvale2 where [Card Name] = \"Wolf\"" << QStringList{"Wolf"};
        QTest::newRow("apostrophe in double quotes")
            << "select * from ironvale2 where MainType = \"'Vude\"" << QStringList{"Wolf"};
        QTest::newRow("text ignores case")
            << "select * from ironvale2 where Expansion = \"ROOK'S GAMBIT\""
            << QStringList{"Hunter's Mark"};
        QTest::newRow("yes/no literal")
            << "select * from ironvale2 where [BeginInPlay] = True" << QStringList{"Lost Convoy"};
        QTest::newRow("ordering by bracketed names, either spelling")
            << "select * from ironvale2 order by [maintype],[card name]"
            << QStringList{"Wolf", "Hunter's Mark", "Lost Convoy"};
        QTest::newRow("faction column with a blank")
            << "select * from ironvale2 where [Jade Falcon] = True Or Wolf = True"
            << QStringList{"Wolf"};
    }

    void runsTheProgramsQueries()
    {
        QFETCH(QString, jet);
        QFETCH(QStringList, expected);
        CardDatabase db;
        QString error;
        QVERIFY(db.open(m_path, &error));
        QCOMPARE(names(db.queryCards(jet, &error)), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
    }

    void readsTheLookupTables()
    {
        CardDatabase db;
        QString error;
        QVERIFY(db.open(m_path, &error));
        QCOMPARE(db.queryTexts("select distinct expansion from lkpExpansion order by expansion"),
                 (QStringList{"Iron Dawn", "Rook's Gambit"}));
        QCOMPARE(db.queryTexts("select * from lkpSubType"), QStringList{"NA"});
    }

    void refusesWhatIsNotACardDatabase_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<bool>("exists");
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
        QVERIFY2(error.contains("\"ironvale.mdb\""), qPrintable(error));
        QVERIFY2(error.contains(QDir::toNativeSeparators(dir.path())), qPrintable(error));
        QCOMPARE(QFile::exists(path), exists);
    }

    void neverWritesToTheFile()
    {
        const QByteArray before = [&] {
            QFile file(m_path);
            return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
        }();
        {
            CardDatabase db;
            QString error;
            QVERIFY(db.open(m_path, &error));
            QSqlQuery query(db.connection());
            QVERIFY(!query.exec("delete from ironvale2"));
        }
        QFile file(m_path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), before);
    }
};

QTEST_GUILESS_MAIN(TestCardDatabase)
#include "tst_carddatabase.moc"
