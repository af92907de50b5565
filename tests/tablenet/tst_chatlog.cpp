#include <QTest>
class TestChatLog : public QObject
{
    Q_OBJECT
private slots:
    void placeholder() {}
};
QTEST_GUILESS_MAIN(TestChatLog)
#include "tst_chatlog.moc"
