#include <QTest>
class TestDeckRules : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_MAIN(TestDeckRules)
#include "tst_deckrules.moc"
