/*
 * Plays two networked tables against each other at random through Soak::Tables, once per data row,
 * and checks that they end up agreeing. Each row gives a seed, a number of actions, how often
 * placements are forced to cross, whether frames are held back, and how often the connection is
 * cut. A value of zero turns crossing or cutting off. The card database is opened once for all
 * rows; each row reads its logs into its own temporary folder. Besides the agreement check, each
 * row requires a real game (more than ten cards on the host's table) and proof that crossings and
 * cuts actually happened when a row asked for them.
 */
#include "testsupport/soaktables.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

// Compile-time folder that holds the card database and the two sample decks.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

} // namespace

// Two tables played at random through a wire that holds frames back and cuts them anywhere,
// with placements made to cross and the connection dropped and taken back: afterwards both
// tables, both logs and all the cards agree.
class TestSoak : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void bothTablesAgree_data()
    {
        QTest::addColumn<unsigned>("seed");
        QTest::addColumn<int>("actions");
        QTest::addColumn<int>("crossEvery");
        QTest::addColumn<bool>("holdBack");
        QTest::addColumn<int>("cutEvery");

        QTest::newRow("every frame at once") << 10u << 1500 << 0 << false << 0;
        QTest::newRow("no forced crossings") << 11u << 1500 << 0 << true << 0;
        QTest::newRow("a crossing every 25 steps") << 12u << 2000 << 25 << true << 0;
        QTest::newRow("a crossing every 4 steps") << 13u << 1500 << 4 << true << 0;
        QTest::newRow("a drop every 60 steps") << 14u << 3000 << 25 << true << 60;
        QTest::newRow("a drop every 7 steps") << 15u << 1500 << 4 << true << 7;
        QTest::newRow("drops, every frame at once") << 16u << 1500 << 0 << false << 10;
    }
    void bothTablesAgree()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, actions);
        QFETCH(int, crossEvery);
        QFETCH(bool, holdBack);
        QFETCH(int, cutEvery);

        // Removed with its contents when the row ends, so no row reads another row's logs.
        QTemporaryDir logs;
        Soak::Tables tables(m_cards, logs.path(), seed);
        QString error;
        QVERIFY2(tables.begin(programDir + "/Outpost.ZDK", programDir + "/Vanguard.ZDK", &error),
                 qPrintable(error));
        tables.play(actions, crossEvery, holdBack, cutEvery);
        const QStringList disagreements = tables.disagreements();
        // Only the first ten disagreements are printed, to keep a failing report readable.
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.mid(0, 10).join(u'\n')));
        QVERIFY(tables.host().state().table().cardcount() > 10);
        if (crossEvery > 0)
            QVERIFY(tables.crossings > 0);
        if (cutEvery > 0)
            QVERIFY(tables.cuts > actions / cutEvery / 3);
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
