#include "testsupport/soaktables.h"

#include <QTemporaryDir>
#include <QTest>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

} // namespace

// Two tables played at random through a wire that holds frames back and cuts them anywhere,
// with placements made to cross: afterwards both tables, both logs and all the cards agree.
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

        QTest::newRow("every frame at once") << 10u << 1500 << 0 << false;
        QTest::newRow("no forced crossings") << 11u << 1500 << 0 << true;
        QTest::newRow("a crossing every 25 steps") << 12u << 2000 << 25 << true;
        QTest::newRow("a crossing every 4 steps") << 13u << 1500 << 4 << true;
    }
    void bothTablesAgree()
    {
        QFETCH(unsigned, seed);
        QFETCH(int, actions);
        QFETCH(int, crossEvery);
        QFETCH(bool, holdBack);

        QTemporaryDir logs;
        Soak::Tables tables(m_cards, logs.path(), seed);
        QString error;
        QVERIFY2(tables.begin(programDir + "/Outpost.ZDK", programDir + "/Vanguard.ZDK", &error),
                 qPrintable(error));
        tables.play(actions, crossEvery, holdBack);
        const QStringList disagreements = tables.disagreements();
        QVERIFY2(disagreements.isEmpty(), qPrintable(disagreements.mid(0, 10).join(u'\n')));
        QVERIFY(tables.host().state().table().cardcount() > 10);
        if (crossEvery > 0)
            QVERIFY(tables.crossings > 0);
    }
};

QTEST_MAIN(TestSoak)
#include "tst_soak.moc"
