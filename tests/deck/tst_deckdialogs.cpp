#include <QTest>
class TestDeckDialogs : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_MAIN(TestDeckDialogs)
#include "tst_deckdialogs.moc"
