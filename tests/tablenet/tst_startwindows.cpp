#include <QTest>
class TestStartWindows : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_GUILESS_MAIN(TestStartWindows)
#include "tst_startwindows.moc"
