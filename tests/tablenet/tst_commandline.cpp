/*
 * Runs the built tablenet program as a child process and checks what it tells the terminal and
 * what it writes to its logs. Each `_data` function supplies rows of arguments, expected exit code
 * and expected text, and its paired slot runs the program once per row through QFETCH. The helpers
 * at namespace level serve the host-and-join test: `freePort` picks a port, `listening` waits for
 * the host to open it, and `logFiles` with `readLog` find and read the logs the two processes
 * write. Decks either come from the program directory or are written into the test's temporary
 * directory.
 */
#include "carddata/deckfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QSet>
#include <QTcpServer>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The directory holding the program, the deck files the tests pass to it and the game*.log files
// it writes.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
const QString program = programDir + "/tablenet";

// A port nobody listens on, found by letting the system choose one.
quint16 freePort()
{
    // The probe is destroyed on return, so the port is free again; if listening fails the result
    // is 0, which the caller rejects.
    QTcpServer probe;
    probe.listen(QHostAddress::Any, 0);
    return probe.serverPort();
}

// Only file names are returned, so a set taken before a run can be subtracted from one taken after
// to find the logs that run created.
QSet<QString> logFiles()
{
    const QStringList names = QDir(programDir).entryList({"game*.log"}, QDir::Files);
    return QSet<QString>(names.begin(), names.end());
}

// Whether some program listens on the port, read from the kernel's socket tables so that no
// probe connection is offered to the host as its opponent.
bool listening(quint16 port)
{
    // The port as the kernel tables write it, four upper-case hex digits after a colon: port 1001
    // gives ":03E9 ". The trailing space, matched against the field with a space appended, anchors
    // it to the end of the address field.
    const QString local = QStringLiteral(":%1 ").arg(port, 4, 16, QLatin1Char('0')).toUpper();
    for (const char* table : {"/proc/net/tcp", "/proc/net/tcp6"}) {
        QFile file(QString::fromLatin1(table));
        if (!file.open(QIODevice::ReadOnly))
            continue;
        for (const QByteArray& line : file.readAll().split('\n')) {
            const QList<QByteArray> fields = line.simplified().split(' ');
            // Field 1 is the local address, field 3 the state; 0A is LISTEN.
            if (fields.size() > 3 && (fields[1] + ' ').contains(local.toLatin1()) &&
                fields[3] == "0A")
                return true;
        }
    }
    return false;
}

QByteArray readLog(const QString& name)
{
    QFile file(QDir(programDir).filePath(name));
    // A log that cannot be opened reads as empty, which the polling loop treats as not yet showing
    // the message.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

} // namespace

// The real program, started as a desktop shortcut or a script would start it.
class TestCommandLine : public QObject
{
    Q_OBJECT

private:
    // Holds the decks and the link the tests create; it is removed with the test object, so the
    // link made for the first row is still there for later rows.
    QTemporaryDir m_dir;

    // A negative `cutTo` keeps the whole file; otherwise the file is truncated to that many bytes
    // after writing. The write error is not checked, so a failed write shows up only as the
    // program's own complaint.
    QString writeDeck(const QString& fileName, const QList<DeckEntry>& entries, int cutTo = -1)
    {
        Deck deck;
        deck.entries = entries;
        QString error;
        const QString path = m_dir.filePath(fileName);
        DeckFile::write(path, deck, &error);
        if (cutTo >= 0)
            QFile(path).resize(cutTo);
        return path;
    }

private slots:
    void mistakesAreToldOnTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        // A deck path used only where another mistake should be reported first; whether the file
        // exists does not matter to these rows.
        const QString deck = programDir + "/Scouts.ZDK";
        QTest::newRow("help") << QStringList{"--help"} << 0 << "--join <ADDRESS>";
        QTest::newRow("help names the port") << QStringList{"--help"} << 0 << "--port <N>";
        QTest::newRow("help gives the default port")
            << QStringList{"--help"} << 0 << "(default 1001)";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("tablenet " IRONVALE_VERSION "\n");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("no deck") << QStringList{"--solo", "--name", "Ann"} << 2
                                 << "a game needs --name and --deck";
        QTest::newRow("missing deck file")
            << QStringList{"--solo", "--name", "Ann", "--deck", programDir + "/absent.ZDK"} << 2
            << "absent.ZDK";
        QTest::newRow("two modes")
            << QStringList{"--solo", "--host", "--name", "Ann", "--deck", deck} << 2
            << "choose one of";
        QTest::newRow("reserved character in the name")
            << QStringList{"--host", "--name", "A+b", "--deck", deck} << 2 << "without \"+\"";
        QTest::newRow("name too long")
            << QStringList{"--solo", "--name", "Bartholomew", "--deck", deck} << 2 << "1 to 10";
        QTest::newRow("name without a game")
            << QStringList{"--name", "Ann"} << 2 << "go with --solo, --host or --join";
        QTest::newRow("port not a number")
            << QStringList{"--host", "--name", "Ann", "--deck", deck, "--port", "abc"} << 2
            << "the port must be a number from 1 to 65535";
        QTest::newRow("port 0") << QStringList{"--join", "127.0.0.1", "--name", "Bo",
                                               "--deck", deck,        "--port", "0"}
                                << 2 << "the port must be a number from 1 to 65535";
        QTest::newRow("port above 65535")
            << QStringList{"--host", "--name", "Ann", "--deck", deck, "--port", "65536"} << 2
            << "the port must be a number from 1 to 65535";
        QTest::newRow("negative port")
            << QStringList{"--host", "--name", "Ann", "--deck", deck, "--port", "-1"} << 2
            << "the port must be a number from 1 to 65535";
        QTest::newRow("port without its number")
            << QStringList{"--host", "--name", "Ann", "--deck", deck, "--port"} << 2
            << "Missing value after '--port'";
        QTest::newRow("port when playing alone")
            << QStringList{"--solo", "--name", "Ann", "--deck", deck, "--port", "5000"} << 2
            << "--port goes with --host or --join";
        QTest::newRow("port without a game")
            << QStringList{"--port", "5000"} << 2 << "--port goes with --host or --join";
        // Truncated to the header plus one entry while the header still counts two, so the program
        // must detect the shortfall rather than read past the end.
        QTest::newRow("deck cut short")
            << QStringList{"--solo", "--name", "Ann", "--deck",
                           writeDeck("short.ZDK", {DeckEntry{236, 2, "A"}, DeckEntry{237, 2, "B"}},
                                     DeckFile::headerSize + DeckFile::entrySize)}
            << 2 << "promises 2 entries";
        QTest::newRow("cards the database does not know")
            << QStringList{"--solo", "--name", "Ann", "--deck",
                           writeDeck("unknown.ZDK", {DeckEntry{-31000, 1, "Nobody"}})}
            << 2 << "card ids -31000";
    }

    void mistakesAreToldOnTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, told);
        QProcess process;
        process.start(program, arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), status);
        // Standard output and standard error are joined, so a row passes whichever stream carries
        // the text.
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() +
                                                      process.readAllStandardError());
        QVERIFY2(output.contains(told), qPrintable(output));
    }

    // Installed, the program goes by a longer name, and names itself so on the terminal.
    void tellsTheNameItWasStartedBy_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: ironvale-tablenet [options]";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("ironvale-tablenet " IRONVALE_VERSION "\n");
        QTest::newRow("mistake") << QStringList{"--bogus"} << 2
                                 << "ironvale-tablenet: Unknown option 'bogus'.\n"
                                    "Try 'ironvale-tablenet --help'.";
    }

    void tellsTheNameItWasStartedBy()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, told);
        const QString installed = m_dir.filePath("ironvale-tablenet");
        // If the link is left over from an earlier row, it is reused rather than created again.
        QVERIFY(QFileInfo::exists(installed) || QFile::link(program, installed));
        QProcess process;
        process.start(installed, arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), status);
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() +
                                                      process.readAllStandardError());
        QVERIFY2(output.contains(told), qPrintable(output));
    }

    void hostAndJoinOnOneMachine()
    {
        const quint16 port = freePort();
        QVERIFY(port != 0);
        const QString portText = QString::number(port);
        // Taken before either process starts, so only logs from this run are read and then
        // deleted.
        const QSet<QString> before = logFiles();
        QProcess host;
        QProcess joiner;
        host.start(program, {"--host", "--port", portText, "--name", "Ann", "--deck",
                             programDir + "/Outpost.ZDK"});
        QVERIFY(host.waitForStarted());
        // A join refused because the host is not listening yet is not tried again.
        QVERIFY(QTest::qWaitFor([port] { return listening(port); }, 10000));
        joiner.start(program, {"--join", "127.0.0.1", "--port", portText, "--name", "Bo", "--deck",
                               programDir + "/Vanguard.ZDK"});
        QVERIFY(joiner.waitForStarted());

        QByteArray hostLog;
        QByteArray joinerLog;
        // Every poll rereads each new log. Each side's log is recognised by the line announcing
        // the other player, so which file belongs to whom does not depend on file names.
        const bool bothOnline = QTest::qWaitFor(
            [&] {
                for (const QString& name : logFiles() - before) {
                    const QByteArray log = readLog(name);
                    if (log.contains("QZ:Bo is online!"))
                        hostLog = log;
                    if (log.contains("QZ:Ann is online!"))
                        joinerLog = log;
                }
                return !hostLog.isEmpty() && !joinerLog.isEmpty();
            },
            30000);
        // The processes are stopped and the new logs removed before any check, because a failing
        // QVERIFY returns at once and would otherwise leave both running and their logs behind.
        host.kill();
        joiner.kill();
        host.waitForFinished();
        joiner.waitForFinished();
        for (const QString& name : logFiles() - before)
            QFile::remove(QDir(programDir).filePath(name));

        QVERIFY2(bothOnline, (hostLog + "\n---\n" + joinerLog).constData());
        // In the host's log the line stands alone after a line break; in the joiner's log the same
        // text follows a colon.
        QVERIFY(hostLog.contains("\r\nDropped Forward Supply Cache to table from deck.\r\n"));
        QVERIFY(joinerLog.contains(":Dropped Forward Supply Cache to table from deck.\r\n"));
        // Both logs must begin with the UTF-8 byte order mark and end with an empty CRLF line.
        QVERIFY(hostLog.startsWith("\xEF\xBB\xBF"));
        QVERIFY(joinerLog.startsWith("\xEF\xBB\xBF"));
        QVERIFY(hostLog.endsWith("\r\n\r\n"));
        QVERIFY(joinerLog.endsWith("\r\n\r\n"));
    }
};

// Runs the tests under a QCoreApplication, with no GUI.
QTEST_GUILESS_MAIN(TestCommandLine)
#include "tst_commandline.moc"
