#include <QTest>
class TestCardDatabase : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestCardDatabase)
#include "tst_carddatabase.moc"
