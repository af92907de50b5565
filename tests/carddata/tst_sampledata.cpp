#include <QTest>
class TestSampleData : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_GUILESS_MAIN(TestSampleData)
#include "tst_sampledata.moc"
