#include <QTest>
class TestDeckFile : public QObject { Q_OBJECT };
QTEST_GUILESS_MAIN(TestDeckFile)
#include "tst_deckfile.moc"
