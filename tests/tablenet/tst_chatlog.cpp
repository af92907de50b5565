/*
 * Qt Test suite that drives ChatLog and ChatPane as the game does: lines may be appended before
 * startLog picks a folder, and each later append extends the file. The log tests check the file's
 * bytes: a UTF-8 byte-order mark, each line ending in CR LF, and one more CR LF after the text.
 * They also cover name collisions, the fallback folder, a single failure signal and recovery once
 * a full disk has room. The pane tests check entry filtering, the signal Enter emits, and which
 * lines are shown and how. Each test writes into its own QTemporaryDir, and FileSizeLimit is held
 * in a scope to cap what may be written.
 */
#include "tablenet/link/chatlog.h"
#include "tablenet/windows/chatpane.h"
#include "tablenet/link/protocol.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/pixelchecks.h"

#include <QClipboard>
#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QLineEdit>
#include <QPlainTextEdit>
#include <QScrollBar>
#include <QSignalSpy>
#include <QStringDecoder>
#include <QTemporaryDir>
#include <QTest>
#include <QTextBlock>
#include <QTextDocument>
#include <QTimeZone>
#include <QWidget>

namespace {

// The UTF-8 byte-order mark every log file begins with.
const QByteArray bom = QByteArrayLiteral("\xEF\xBB\xBF");

// A wall-clock time with no zone given, so local time; logFileName maps it to seconds since
// 1900-01-01 00:00, here 36524 days (1900 is not a leap year, 1904 to 1996 are) times 86400 =
// 3155673600.
QDateTime gameStart()
{
    return QDateTime(QDate(2000, 1, 1), QTime(0, 0));
}

// Returns an empty array when the file cannot be opened, so a missing file and an empty file
// compare alike; the full-disk start test relies on that.
QByteArray fileBytes(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// A folder below a regular file can never be created, whoever runs the test (root ignores
// permission bits, so a read-only folder would not do).
QString unwritableFolder(const QTemporaryDir& dir, const QString& name)
{
    // The blocker file is created only once, so a second call with another name reuses it and both
    // paths sit below the same regular file.
    QFile blocker(dir.filePath("blocker"));
    if (!blocker.exists() && blocker.open(QIODevice::WriteOnly))
        blocker.close();
    return dir.filePath("blocker/" + name);
}

} // namespace

class TestChatLog : public QObject
{
    Q_OBJECT

private slots:
    // linesBeforeStart is the index of the first line appended after startLog; a value equal to
    // the line count means startLog comes after every append. The file's bytes must come out the
    // same either way.
    void fileHoldsTextAndCrlf_data()
    {
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<int>("linesBeforeStart");
        QTest::addColumn<QByteArray>("expected");

        const QStringList game = {"QZ:Bob is online!", "Bob:hi", "Ann:hello", "Mulligan."};
        const QByteArray gameBytes =
            bom + "QZ:Bob is online!\r\nBob:hi\r\nAnn:hello\r\nMulligan.\r\n\r\n";
        QTest::newRow("all after the start") << game << 0 << gameBytes;
        QTest::newRow("some before the start") << game << 2 << gameBytes;
        QTest::newRow("all before the start") << game << 4 << gameBytes;
        // With no lines, the file still holds the mark and the closing CR LF, which later appends
        // overwrite.
        QTest::newRow("nothing yet") << QStringList() << 0 << bom + "\r\n";
        QTest::newRow("empty message") << QStringList{"Ann:"} << 0 << bom + "Ann:\r\n\r\n";

        // Written out byte by byte, so an encoder that merely agrees with itself cannot pass.
        const QStringList accented = {QStringLiteral("QZ:Zoë is online!"),
                                      QStringLiteral("Zoë:café")};
        const QByteArray accentedBytes = bom + "QZ:Zo\xC3\xAB is online!\r\n"
                                               "Zo\xC3\xAB:caf\xC3\xA9\r\n\r\n";
        QTest::newRow("accented letters after the start") << accented << 0 << accentedBytes;
        QTest::newRow("accented letters before the start") << accented << 2 << accentedBytes;
        QTest::newRow("typographic punctuation")
            << QStringList{QStringLiteral("Ann:€5 – “ok”")} << 0
            << bom + "Ann:\xE2\x82\xAC"
                     "5 \xE2\x80\x93 \xE2\x80\x9Cok\xE2\x80\x9D\r\n\r\n";
        QTest::newRow("beyond any single-byte code page")
            << QStringList{QStringLiteral("Ann:漢字 \U0001F600")} << 1
            << bom + "Ann:\xE6\xBC\xA2\xE5\xAD\x97 \xF0\x9F\x98\x80\r\n\r\n";
    }

    void fileHoldsTextAndCrlf()
    {
        QFETCH(QStringList, lines);
        QFETCH(int, linesBeforeStart);
        QFETCH(QByteArray, expected);

        QTemporaryDir dir;
        ChatLog log;
        QString text;
        // startLog is called just before line linesBeforeStart, so the earlier lines exist only in
        // memory until the log starts.
        for (int i = 0; i < lines.size(); ++i) {
            if (i == linesBeforeStart)
                log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
            log.append(lines[i]);
            // log.text() keeps CR LF after each line but has no closing blank line; only the file
            // carries that extra CR LF.
            text += lines[i] + "\r\n";
        }
        // Covers the rows where every line came first, which the loop never reaches.
        if (linesBeforeStart == lines.size())
            log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));

        QCOMPARE(log.text(), text);
        QCOMPARE(fileBytes(log.logpath()), expected);
    }

    // What an editor does with the file: guess its encoding from the first bytes, then decode.
    void anEditorReadsTheLogAsWritten()
    {
        QTemporaryDir dir;
        ChatLog log;
        log.append(QStringLiteral("QZ:Zoë is online!"));
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        log.append(QStringLiteral("Zoë:À bientôt, ça va ? Ωmega 漢字 \U0001F600"));
        log.append("Mulligan.");

        const QByteArray bytes = fileBytes(log.logpath());
        // encodingForData looks at the leading mark, so this checks that the mark alone tells a
        // reader the file is UTF-8.
        QCOMPARE(QStringConverter::encodingForData(bytes), QStringConverter::Utf8);
        QStringDecoder decoder(QStringConverter::Utf8);
        // A default QStringDecoder drops the initial byte-order mark, so the decoded text is the
        // log text plus the closing CR LF.
        const QString read = decoder(bytes);
        QVERIFY(!decoder.hasError());
        QCOMPARE(read, log.text() + "\r\n");
    }

    void logFileName_data()
    {
        QTest::addColumn<QString>("folder");
        QTest::addColumn<QDateTime>("start");
        QTest::addColumn<QString>("expected");

        // Each row traces the seconds count: 1968-01-20 03:14:07 is 2147483647 seconds after 1900,
        // the largest signed 32-bit value, and one second later the name must read 2147483648, not
        // a wrapped value.
        QTest::newRow("midnight, 1 January 2000")
            << "/games" << gameStart() << "/games/game3155673600.log";
        QTest::newRow("the count's first second")
            << "/games" << QDateTime(QDate(1900, 1, 1), QTime(0, 0)) << "/games/game0.log";
        QTest::newRow("the last second within 32 bits")
            << "/games" << QDateTime(QDate(1968, 1, 20), QTime(3, 14, 7))
            << "/games/game2147483647.log";
        QTest::newRow("the first second past 32 bits")
            << "/games" << QDateTime(QDate(1968, 1, 20), QTime(3, 14, 8))
            << "/games/game2147483648.log";
        // 23:59:59.999 gives 3918239999, not 3918240000: the milliseconds are cut off, not
        // rounded.
        QTest::newRow("leap day, milliseconds dropped")
            << "/games" << QDateTime(QDate(2024, 2, 29), QTime(23, 59, 59, 999))
            << "/games/game3918239999.log";
        // The same wall-clock time in a zone far from UTC gives the same number as gameStart, so
        // the count follows the clock reading, not the UTC instant.
        QTest::newRow("wall clock far from UTC")
            << "/games"
            << QDateTime(QDate(2000, 1, 1), QTime(0, 0), QTimeZone("Pacific/Kiritimati"))
            << "/games/game3155673600.log";
        // The name is joined without a doubled slash when the folder is the root.
        QTest::newRow("root folder") << "/" << gameStart() << "/game3155673600.log";
    }

    void logFileName()
    {
        QFETCH(QString, folder);
        QFETCH(QDateTime, start);
        QFETCH(QString, expected);

        QCOMPARE(ChatLog::logFileName(folder, start), expected);
    }

    // What a reader sees between any two lines, as after a crash: the whole text and CR LF,
    // with the bytes of the previous state still in place.
    void appendOnlyExtendsTheFile()
    {
        QTemporaryDir dir;
        ChatLog log;
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        // Starts with the bytes of an empty log, the mark plus CR LF.
        QByteArray before = fileBytes(log.logpath());
        for (int i = 0; i < 300; ++i) {
            // Letters of one, two and four bytes, so the file's end is not the text's length.
            const QChar filler = i % 3 == 0 ? u'x' : u'é';
            log.append("Bob:" + QString(i % 37, filler) + QString::number(i) +
                       (i % 5 == 0 ? QStringLiteral("\U0001F600") : QString()));
            const QByteArray after = fileBytes(log.logpath());
            // Everything up to the old closing CR LF must be unchanged; only those two bytes may
            // be replaced by the new line.
            QVERIFY2(after.startsWith(before.chopped(2)), qPrintable(QString::number(i)));
            QCOMPARE(after, bom + log.text().toUtf8() + "\r\n");
            before = after;
        }
    }

    // Rewriting the whole file would put the "A" back; a line written at the end leaves it.
    void appendLeavesEarlierBytesAlone()
    {
        QTemporaryDir dir;
        ChatLog log;
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        log.append("Ann:hello");
        QFile other(log.logpath());
        QVERIFY(other.open(QIODevice::ReadWrite));
        // Overwrites the "A" of "Ann" just after the mark, behind ChatLog's back.
        QVERIFY(other.seek(bom.size()));
        other.write("X");
        other.close();

        log.append("Bob:hi");

        QCOMPARE(fileBytes(log.logpath()), bom + "Xnn:hello\r\nBob:hi\r\n\r\n");
    }

    void gamesStartedInOneSecondKeepTheirOwnFiles()
    {
        // A host and a joiner on one machine start in the same second, in the same folder.
        QTemporaryDir dir;
        // A file already holding this second's name, filled with bytes that are not a log.
        const QString taken = ChatLog::logFileName(dir.path(), gameStart());
        QFile older(taken);
        QVERIFY(older.open(QIODevice::WriteOnly));
        older.write(QByteArray(1000, 'Z'));
        older.close();

        ChatLog log;
        log.append("QZ:Bob is online!");
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        // The log moves to the next second's name instead of opening the taken file, and it stays
        // in the program folder.
        QCOMPARE(log.logpath(), ChatLog::logFileName(dir.path(), gameStart().addSecs(1)));
        QVERIFY(!log.usesFallbackFolder());
        log.append("Bob:hi");
        QCOMPARE(fileBytes(log.logpath()), bom + "QZ:Bob is online!\r\nBob:hi\r\n\r\n");
        // The 1000 bytes of the older file must be untouched.
        QCOMPARE(fileBytes(taken), QByteArray(1000, 'Z'));
    }

    void logFolder_data()
    {
        QTest::addColumn<bool>("programFolderWritable");
        QTest::newRow("program folder") << true;
        QTest::newRow("fallback folder") << false;
    }

    void logFolder()
    {
        QFETCH(bool, programFolderWritable);

        QTemporaryDir dir;
        // When the program folder cannot be created, startLog has to fall back to fallbackFolder.
        const QString programFolder =
            programFolderWritable ? dir.path() : unwritableFolder(dir, "program");
        const QString fallbackFolder = dir.filePath("appdata/Ironvale");
        const QString expectedPath = ChatLog::logFileName(
            programFolderWritable ? programFolder : fallbackFolder, gameStart());
        ChatLog log;
        QSignalSpy failed(&log, &ChatLog::logWriteFailed);
        log.append("QZ:Bob is online!");

        QCOMPARE(log.startLog(programFolder, gameStart(), fallbackFolder), expectedPath);
        QCOMPARE(log.logpath(), expectedPath);
        QCOMPARE(log.usesFallbackFolder(), !programFolderWritable);
        // The fallback folder is created only when it is used.
        QCOMPARE(QFileInfo::exists(fallbackFolder), !programFolderWritable);
        log.append("Bob:hi");
        QCOMPARE(fileBytes(expectedPath), bom + "QZ:Bob is online!\r\nBob:hi\r\n\r\n");
        // A working fallback is not a failure, so no logWriteFailed is emitted.
        QCOMPARE(failed.count(), 0);
    }

    void noWritableFolderIsReportedOnce()
    {
        QTemporaryDir dir;
        const QString programFolder = unwritableFolder(dir, "program");
        ChatLog log;
        QSignalSpy failed(&log, &ChatLog::logWriteFailed);
        QSignalSpy appended(&log, &ChatLog::appended);

        // Both folders lie below the blocker file, so no log file can be made anywhere.
        log.startLog(programFolder, gameStart(), unwritableFolder(dir, "appdata"));
        QCOMPARE(failed.count(), 1);
        // The signal reports the program-folder path, not the fallback one.
        QCOMPARE(failed.at(0).at(0).toString(), ChatLog::logFileName(programFolder, gameStart()));

        log.append("Ann:hello");
        log.append("Bob:hi");
        // Later appends do not repeat the signal, yet each still emits appended and is kept in
        // text(), so the pane and finalWrite still have the whole game.
        QCOMPARE(failed.count(), 1);
        QCOMPARE(appended.count(), 2);
        QCOMPARE(log.text(), QString("Ann:hello\r\nBob:hi\r\n"));
    }

    void linesLostToAFullDiskReturn_data()
    {
        QTest::addColumn<bool>("byFinalWrite");
        QTest::newRow("with the next line") << false;
        QTest::newRow("with the final write") << true;
    }

    void linesLostToAFullDiskReturn()
    {
        QFETCH(bool, byFinalWrite);

        QTemporaryDir dir;
        ChatLog log;
        QSignalSpy failed(&log, &ChatLog::logWriteFailed);
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        log.append("Ann:hello");
        {
            // The next line overwrites the closing CR LF first, so the cap lets through "B" and
            // the first byte of "é": the failed write leaves half a letter behind.
            const FileSizeLimit diskFull(fileBytes(log.logpath()).size());
            log.append(QStringLiteral("Bé:this line does not fit"));
            log.append("Ann:nor this one");
            QCOMPARE(failed.count(), 1);
            QCOMPARE(failed.at(0).at(0).toString(), log.logpath());
            // Only the prefix is checked, since the failed write may leave stray bytes after it.
            QVERIFY(fileBytes(log.logpath()).startsWith(bom + "Ann:hello\r\n"));
        }
        // Once the cap is gone, either the next append or finalWrite has to rewrite the file so it
        // holds every line, including the two that did not fit, with the half letter gone.
        if (byFinalWrite)
            log.finalWrite();
        else
            log.append("Bob:back");

        QCOMPARE(fileBytes(log.logpath()), bom + log.text().toUtf8() + "\r\n");
        // Recovery emits no second failure.
        QCOMPARE(failed.count(), 1);
    }

    // A disk already full when the game starts: the fallback folder is tried, no file is left
    // cut or holding bytes that are not the log's, and once there is room the log holds the
    // whole text from its first byte.
    void aLogStartedOnAFullDiskBeginsWhenThereIsRoom_data()
    {
        QTest::addColumn<bool>("byFinalWrite");
        QTest::newRow("with the next line") << false;
        QTest::newRow("with the final write") << true;
    }

    void aLogStartedOnAFullDiskBeginsWhenThereIsRoom()
    {
        QFETCH(bool, byFinalWrite);

        QTemporaryDir dir;
        const QString fallbackFolder = dir.filePath("appdata/Ironvale");
        const QString path = ChatLog::logFileName(dir.path(), gameStart());
        ChatLog log;
        QSignalSpy failed(&log, &ChatLog::logWriteFailed);
        log.append("QZ:Bob is online!");
        {
            // A cap of 0 lets no byte be written, so neither folder can take the file.
            const FileSizeLimit fullDisk(0);
            // startLog still returns the program-folder path, which the log keeps trying later.
            QCOMPARE(log.startLog(dir.path(), gameStart(), fallbackFolder), path);
            log.append("Bob:hi");
        }
        QCOMPARE(failed.count(), 1);
        QCOMPARE(failed.at(0).at(0).toString(), path);
        // The fallback folder was created when it was tried, but no file was left in it.
        QVERIFY(QFileInfo::exists(fallbackFolder));
        QCOMPARE(QDir(fallbackFolder).entryList(QDir::Files), QStringList());
        // The program-folder file is either absent or empty; fileBytes gives an empty array in
        // both cases.
        QCOMPARE(fileBytes(path), QByteArray());

        if (byFinalWrite)
            log.finalWrite();
        else
            log.append("Ann:hello");

        QCOMPARE(fileBytes(path), bom + log.text().toUtf8() + "\r\n");
        // QDir::Files leaves out the appdata folder, so this checks that only the program-folder
        // log exists in the temporary folder.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{QFileInfo(path).fileName()});
        QCOMPARE(failed.count(), 1);
        // After the recovering append, a further append must extend the file normally.
        if (!byFinalWrite) {
            log.append("Bob:bye");
            QCOMPARE(fileBytes(path), bom + log.text().toUtf8() + "\r\n");
        }
    }

    void finalWriteLeavesTheWholeText()
    {
        QTemporaryDir dir;
        ChatLog log;
        log.append("QZ:Bob is online!");
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        log.append("Game ended Voluntarily.");
        log.finalWrite();
        // finalWrite leaves the same layout as appends: the text plus the closing CR LF.
        QCOMPARE(fileBytes(log.logpath()),
                 bom + "QZ:Bob is online!\r\nGame ended Voluntarily.\r\n\r\n");
    }

    void plusCannotEnterTheMessage_data()
    {
        QTest::addColumn<QString>("input");
        QTest::addColumn<bool>("pasted");
        QTest::addColumn<QString>("expected");

        // A typed plus is dropped on its own and the rest stays, but pasted text holding a plus is
        // rejected whole, leaving the entry empty.
        QTest::newRow("typed") << "a+b" << false << "ab";
        QTest::newRow("typed alone") << "+" << false << "";
        QTest::newRow("pasted with a plus") << "1+1" << true << "";
        QTest::newRow("pasted without") << "hello there" << true << "hello there";
    }

    void plusCannotEnterTheMessage()
    {
        QFETCH(QString, input);
        QFETCH(bool, pasted);
        QFETCH(QString, expected);

        QWidget table;
        auto* pane = new ChatPane(&table);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));
        if (pasted) {
            // Paste goes through the system clipboard, so the window has to be shown first.
            QGuiApplication::clipboard()->setText(input);
            pane->chatEntry()->paste();
        } else {
            QTest::keyClicks(pane->chatEntry(), input);
        }
        QCOMPARE(pane->chatEntry()->text(), expected);
    }

    void enterEmitsTheTypedText_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("spaces kept") << "  hello  ";
        QTest::newRow("empty") << "";
    }

    // The text is emitted exactly as typed, spaces and emptiness included, and the entry is
    // cleared afterwards.
    void enterEmitsTheTypedText()
    {
        QFETCH(QString, typed);

        QWidget table;
        auto* pane = new ChatPane(&table);
        QSignalSpy entered(pane, &ChatPane::messageEntered);
        QTest::keyClicks(pane->chatEntry(), typed);
        QTest::keyClick(pane->chatEntry(), Qt::Key_Return);

        QCOMPARE(entered.count(), 1);
        QCOMPARE(entered.at(0).at(0).toString(), typed);
        QCOMPARE(pane->chatEntry()->text(), QString());
    }

    void paneShowsTheLogAtItsEnd()
    {
        QWidget table;
        auto* pane = new ChatPane(&table);
        // A 300 by 120 view is too short for 101 lines, so the scroll bar must have a range for
        // the end-position check to mean anything.
        pane->chatView()->setGeometry(0, 0, 300, 120);
        table.resize(320, 140);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        ChatLog log;
        log.append("QZ:Bob is online!");
        // The line appended before setChatLog must still be shown, so the pane reads the existing
        // text when it attaches.
        pane->setChatLog(&log);
        for (int i = 0; i < 100; ++i)
            log.append("Bob:line " + QString::number(i));

        // The view shows the log with LF in place of CR LF.
        QCOMPARE(pane->chatView()->toPlainText(), QString(log.text()).replace("\r\n", "\n"));
        const QScrollBar* bar = pane->chatView()->verticalScrollBar();
        QVERIFY(bar->maximum() > 0);
        QCOMPARE(bar->value(), bar->maximum());
    }

    // The player's own lines that only the peer was told stand in the log among the others,
    // under the player's name as the peer's log has them, and every other line keeps its bytes.
    // The pane shows them in a quieter colour that still reads well on it.
    void ownLinesStandInTheLogAndAreQuieterInThePane()
    {
        QTemporaryDir dir;
        QWidget table;
        auto* pane = new ChatPane(&table);
        ChatLog log;
        pane->setChatLog(&log);
        log.startLog(dir.path(), gameStart(), dir.filePath("fallback"));
        log.append("QZ:Bob is online!");
        // appendOwn writes its line to the file like any other; only the pane marks it apart.
        log.appendOwn("Ann:Draws 2 cards.");
        log.append("Mulligan.");

        QCOMPARE(fileBytes(log.logpath()),
                 bom + "QZ:Bob is online!\r\nAnn:Draws 2 cards.\r\nMulligan.\r\n\r\n");
        const QTextDocument* shown = pane->chatView()->document();
        QCOMPARE(shown->toPlainText(), QStringLiteral("QZ:Bob is online!\nAnn:Draws 2 cards.\n"
                                                      "Mulligan.\n"));
        const auto colourOf = [shown](int line) {
            // The foreground of the first fragment in a block is that line's text colour; a line
            // left in the default format has a NoBrush foreground.
            return shown->findBlockByNumber(line).begin().fragment().charFormat().foreground();
        };
        QCOMPARE(colourOf(1).color(), ChatPane::ownLineColour());
        for (int other : {0, 2})
            QCOMPARE(colourOf(other).style(), Qt::NoBrush);
        const QPalette palette = pane->chatView()->palette();
        const QColor base = palette.color(QPalette::Base);
        const double own = contrast(ChatPane::ownLineColour(), base);
        // The own-line colour must reach a contrast of at least 4.5 against the view's base, yet
        // stay below the normal text colour's contrast, so it is quieter but still readable.
        QVERIFY2(own >= 4.5, qPrintable(QString::number(own)));
        QVERIFY2(own < contrast(palette.color(QPalette::Text), base), qPrintable(QString::number(own)));
    }

    // However long the game or the lines, the pane keeps its latest whole lines within its
    // bounds and shows the last; the log keeps everything.
    void paneKeepsTheLatestLinesWithinItsBounds_data()
    {
        QTest::addColumn<int>("linesBefore");
        QTest::addColumn<int>("linesAfter");
        QTest::addColumn<int>("length");

        // The rows exceed the pane's line bound, its character bound with the longest allowed
        // lines, and both bounds before the pane is attached.
        QTest::newRow("a long game") << 0 << 3 * ChatPane::maxLines << 30;
        QTest::newRow("a flood of the longest lines") << 0 << 1000 << Protocol::maxChatLength;
        QTest::newRow("a long log shown when the pane opens")
            << 2 * ChatPane::maxLines << 10 << 120;
    }
    void paneKeepsTheLatestLinesWithinItsBounds()
    {
        QFETCH(int, linesBefore);
        QFETCH(int, linesAfter);
        QFETCH(int, length);
        QWidget table;
        auto* pane = new ChatPane(&table);
        pane->chatView()->setGeometry(0, 0, 300, 120);
        table.resize(320, 140);
        table.show();
        QVERIFY(QTest::qWaitForWindowExposed(&table));

        ChatLog log;
        const auto line = [length](int number) {
            return QString::number(number).leftJustified(length, u'x');
        };
        for (int i = 0; i < linesBefore; ++i)
            log.append(line(i));
        pane->setChatLog(&log);
        for (int i = linesBefore; i < linesBefore + linesAfter; ++i)
            log.append(line(i));

        const int lines = linesBefore + linesAfter;
        // The log keeps every line whatever the pane drops.
        QCOMPARE(log.text().count("\r\n"), lines);
        const QString shown = pane->chatView()->toPlainText();
        const QString all = QString(log.text()).replace("\r\n", "\n");
        QVERIFY(all.endsWith(shown));
        const qsizetype left = all.size() - shown.size();
        // What is shown must begin at a line start: either everything, or the text right after a
        // newline, never part of a line.
        QVERIFY(left == 0 || all.at(left - 1) == u'\n');
        QVERIFY(shown.endsWith(line(lines - 1) + u'\n'));
        // As many lines as the bounds hold, the empty line after the last counting as one.
        const int fit =
            std::min(ChatPane::maxLines - 1, (ChatPane::maxCharacters - 1) / (length + 1));
        QCOMPARE(shown.count(u'\n'), std::min(lines, fit));
        const QScrollBar* bar = pane->chatView()->verticalScrollBar();
        // After trimming, the view must still rest at its last line.
        QCOMPARE(bar->value(), bar->maximum());
    }
};

// QTEST_MAIN creates the application object that the widgets and clipboard need; the moc include
// is required because the Q_OBJECT class is declared in this file.
QTEST_MAIN(TestChatLog)
#include "tst_chatlog.moc"
