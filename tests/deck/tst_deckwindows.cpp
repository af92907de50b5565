#include <QTest>
class TestDeckWindows : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_MAIN(TestDeckWindows)
#include "tst_deckwindows.moc"
