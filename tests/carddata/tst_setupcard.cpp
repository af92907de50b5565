/*
 * Declares one empty test slot and runs it without a GUI.
 */
#include <QTest>
class TestSetupCard : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_GUILESS_MAIN(TestSetupCard)
#include "tst_setupcard.moc"
