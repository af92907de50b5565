// The Debian package as a player gets it: made by CPack from the built tree, unpacked into a
// root of its own, checked by the tools a Debian system checks it with, and its programs
// started from where the package put them.

#include <QDateTime>
#include <QDir>
#include <QDirIterator>
#include <QElapsedTimer>
#include <QFileInfo>
#include <QProcess>
#include <QRegularExpression>
#include <QScopeGuard>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Where the package puts the sample card file and decks, relative to the unpacked root; the file
// list and the stray check both build on it.
const QString sampleFolder = QStringLiteral("usr/share/games/ironvale");

// What run() gives back; status stays -1 when the tool did not start or crashed, so a status of 0
// is only ever a normal exit with code 0.
struct Run
{
    int status = -1;
    // Standard output and errors together, or the start error when the tool could not start.
    QString output;
};

// Runs a tool to its end and gives its exit status with everything it wrote.
Run run(const QString& program, const QStringList& arguments)
{
    QProcess process;
    // Merged channels put the tool's errors into the same output the failed checks print.
    process.setProcessChannelMode(QProcess::MergedChannels);
    process.start(program, arguments);
    Run result;
    // A tool missing from PATH fails here, and its error string becomes the output, so the failing
    // check names the program.
    if (!process.waitForStarted()) {
        result.output = program + ": " + process.errorString();
        return result;
    }
    // Waits at most 120000 ms, two minutes, then reads whatever the tool wrote.
    process.waitForFinished(120000);
    result.output = QString::fromLocal8Bit(process.readAll());
    // A crash leaves status at -1, so it never passes as exit code 0.
    if (process.exitStatus() == QProcess::NormalExit)
        result.status = process.exitCode();
    return result;
}

} // namespace

// initTestCase builds and unpacks the package once; every later test reads the unpacked tree under
// m_root or asks a Debian tool about m_package. programsFindTheirCardFile is the one test that
// writes into the tree, and it removes what it put there.
class TestPackage : public QObject
{
    Q_OBJECT

private:
    // Holds the cpack output, the unpacked root and the test homes; all of it is deleted with the
    // test object.
    QTemporaryDir m_dir;
    // Full path of the one .deb cpack made.
    QString m_package;
    // Where dpkg-deb -x unpacked it; the package paths used by the tests are relative to this.
    QString m_root;

    // Turns a package path such as usr/games/ironvale-deck into its place under m_root.
    QString installed(const QString& path) const { return QDir(m_root).filePath(path); }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // IRONVALE_CPACK and IRONVALE_CPACK_CONFIG come from the build; -B writes into a folder of
        // the fresh temporary dir, so no older package is found there.
        const Run cpack =
            run(QStringLiteral(IRONVALE_CPACK),
                {"--config", QStringLiteral(IRONVALE_CPACK_CONFIG), "-B", m_dir.filePath("out")});
        QVERIFY2(cpack.status == 0, qPrintable(cpack.output));
        const QStringList packages = QDir(m_dir.filePath("out")).entryList({"*.deb"}, QDir::Files);
        // Exactly one .deb must come out, so the tests know which one they check.
        QCOMPARE(packages.size(), 1);
        m_package = m_dir.filePath("out/" + packages.first());
        m_root = m_dir.filePath("root");
        // dpkg-deb -x extracts the files without installing them or running maintainer scripts, so
        // no root rights are needed.
        const Run unpack = run("dpkg-deb", {"-x", m_package, m_root});
        QVERIFY2(unpack.status == 0, qPrintable(unpack.output));
    }

    // One row per file the package must hold; holdsNothingElse accepts files by prefix, so a file
    // under a new prefix needs a row here and a case there.
    void holdsEveryFile_data()
    {
        QTest::addColumn<QString>("path");
        // Each program has its binary and a gzipped manual page in section 6, the games section.
        for (const char* program : {"ironvale-deck", "ironvale-tablenet"}) {
            QTest::newRow(program) << QStringLiteral("usr/games/%1").arg(program);
            QTest::addRow("%s manual page", program)
                << QStringLiteral("usr/share/man/man6/%1.6.gz").arg(program);
        }
        QTest::newRow("sample cards") << sampleFolder + "/ironvale.mdb";
        for (const char* deck : {"Vanguard", "Outpost", "Scouts"})
            QTest::addRow("sample deck %s", deck)
                << QStringLiteral("%1/decks/%2.ZDK").arg(sampleFolder, deck);
        for (const char* id : {"org.ironvale.DeckBuilder", "org.ironvale.Table"}) {
            QTest::addRow("%s menu entry", id)
                << QStringLiteral("usr/share/applications/%1.desktop").arg(id);
            QTest::addRow("%s metadata", id)
                << QStringLiteral("usr/share/metainfo/%1.metainfo.xml").arg(id);
            QTest::addRow("%s drawn icon", id)
                << QStringLiteral("usr/share/icons/hicolor/scalable/apps/%1.svg").arg(id);
            // Eight sizes per id; %1 appears twice and both take the size, so 48 gives
            // usr/share/icons/hicolor/48x48/apps/<id>.png.
            for (int size : {16, 22, 24, 32, 48, 64, 128, 256})
                QTest::addRow("%s icon %d", id, size)
                    << QStringLiteral("usr/share/icons/hicolor/%1x%1/apps/%2.png")
                           .arg(size)
                           .arg(id);
        }
        QTest::newRow("deck file type") << QStringLiteral("usr/share/mime/packages/ironvale.xml");
        QTest::newRow("copyright") << QStringLiteral("usr/share/doc/ironvale/copyright");
        QTest::newRow("changelog") << QStringLiteral("usr/share/doc/ironvale/changelog.gz");
    }

    void holdsEveryFile()
    {
        QFETCH(QString, path);
        const QFileInfo file(installed(path));
        // isFile fails both for a missing path and for a folder of that name.
        QVERIFY2(file.isFile(), qPrintable(path + " is not in the package"));
        QVERIFY2(file.size() > 0, qPrintable(path + " is empty"));
        // Only the programs are checked for the execute bit.
        if (path.startsWith("usr/games/"))
            QVERIFY(file.isExecutable());
    }

    // Nothing the package does not name: a file left over from the build, or a test program.
    void holdsNothingElse()
    {
        QStringList unexpected;
        // Walks files only, in every subfolder; folders are not listed, so an empty folder passes.
        QDirIterator files(m_root, QDir::Files, QDirIterator::Subdirectories);
        while (files.hasNext()) {
            // Relative paths compare against the package paths, e.g. usr/games/ironvale-deck.
            const QString path = QDir(m_root).relativeFilePath(files.next());
            // Every check but the mime file's is by prefix, so any file under the sample folder or
            // hicolor passes here.
            if (!path.startsWith("usr/games/ironvale-") && !path.startsWith(sampleFolder + '/') &&
                !path.startsWith("usr/share/applications/org.ironvale.") &&
                !path.startsWith("usr/share/metainfo/org.ironvale.") &&
                !path.startsWith("usr/share/icons/hicolor/") &&
                !path.startsWith("usr/share/man/man6/ironvale-") &&
                path != "usr/share/mime/packages/ironvale.xml" &&
                !path.startsWith("usr/share/doc/ironvale/"))
                unexpected.append(path);
        }
        // All strays are collected first, so one failure lists every one of them.
        QVERIFY2(unexpected.isEmpty(), qPrintable(unexpected.join(", ")));
    }

    void menuEntriesAreValid_data()
    {
        QTest::addColumn<QString>("id");
        QTest::addColumn<QString>("program");
        QTest::newRow("deck builder") << "org.ironvale.DeckBuilder"
                                      << "ironvale-deck";
        QTest::newRow("table") << "org.ironvale.Table"
                               << "ironvale-tablenet";
    }

    void menuEntriesAreValid()
    {
        QFETCH(QString, id);
        QFETCH(QString, program);
        const QString entry = installed("usr/share/applications/" + id + ".desktop");
        const Run validate = run("desktop-file-validate", {entry});
        // A nonzero exit and any printed line both fail, so hints and warnings fail too.
        QVERIFY2(validate.status == 0 && validate.output.isEmpty(), qPrintable(validate.output));

        QFile file(entry);
        QVERIFY(file.open(QIODevice::ReadOnly | QIODevice::Text));
        const QString text = QString::fromUtf8(file.readAll());
        // The Exec value must start with the bare program name followed by a space or the line's
        // end, so "Exec=ironvale-deck %f" matches and a longer name or a full path does not.
        QVERIFY2(text.contains(QRegularExpression("^Exec=" + program + "( |$)",
                                                  QRegularExpression::MultilineOption)),
                 qPrintable(text));
        QVERIFY(text.contains("Categories=Game;"));
        // The newline makes the Icon value the id alone, with no extension or path.
        QVERIFY(text.contains("Icon=" + id + "\n"));
    }

    // A double-click on a deck file opens it in the deck builder: its menu entry takes the
    // type the package gives files named *.ZDK, and the file it is given.
    void deckFilesOpenInTheDeckBuilder()
    {
        QFile types(installed("usr/share/mime/packages/ironvale.xml"));
        QVERIFY(types.open(QIODevice::ReadOnly));
        const QByteArray declared = types.readAll();
        QVERIFY(declared.contains("<mime-type type=\"application/x-ironvale-deck\">"));
        // Globs match whatever the case of the name: "*.zdk" takes "Vanguard.ZDK".
        QVERIFY(declared.contains("<glob pattern=\"*.zdk\"/>"));
        QFile entry(installed("usr/share/applications/org.ironvale.DeckBuilder.desktop"));
        QVERIFY(entry.open(QIODevice::ReadOnly));
        const QByteArray text = entry.readAll();
        // The trailing newline makes this the whole MimeType value: one type only.
        QVERIFY(text.contains("MimeType=application/x-ironvale-deck;\n"));
        // %f passes the program a single file path, as a double-click on one file does.
        QVERIFY(text.contains("Exec=ironvale-deck %f\n"));
    }

    void metadataIsValid()
    {
        // --no-net keeps the check from fetching the URLs named in the metadata, so it runs
        // offline; both files are checked in one run.
        const Run validate = run(
            "appstreamcli", {"validate", "--no-net",
                             installed("usr/share/metainfo/org.ironvale.DeckBuilder.metainfo.xml"),
                             installed("usr/share/metainfo/org.ironvale.Table.metainfo.xml")});
        QVERIFY2(validate.status == 0, qPrintable(validate.output));
    }

    // The manual pages are the programs' --help under their installed names.
    void manualPagesAreTheHelp_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("option");
        QTest::newRow("deck builder") << "ironvale-deck"
                                      << "--version";
        QTest::newRow("table") << "ironvale-tablenet"
                               << "--join";
    }

    void manualPagesAreTheHelp()
    {
        QFETCH(QString, program);
        QFETCH(QString, option);
        // gzip -dc writes the unpacked page to standard output, which run() collects as the page
        // text; a broken archive makes the status nonzero.
        const Run page = run("gzip", {"-dc", installed("usr/share/man/man6/" + program + ".6.gz")});
        QVERIFY2(page.status == 0, qPrintable(page.output));
        // The title line carries the name in upper case and section 6, as in .TH IRONVALE-DECK
        // "6".
        QVERIFY2(page.output.contains(".TH " + program.toUpper() + " \"6\""),
                 qPrintable(page.output));
        QVERIFY2(page.output.contains(".B " + program + "\n"), qPrintable(page.output));
        // roff writes a plain minus as \-, so --join is looked for as \-\-join; the copy keeps
        // option itself unchanged.
        QVERIFY2(page.output.contains(QString(option).replace("-", "\\-")),
                 qPrintable(page.output));
    }

    // The libraries come from what the programs link, and what they load without linking is
    // named.
    void dependsOnWhatTheProgramsNeed()
    {
        // --field prints just the Depends value from the package's control data.
        const Run depends = run("dpkg-deb", {"--field", m_package, "Depends"});
        QVERIFY2(depends.status == 0, qPrintable(depends.output));
        // A name counts only when a space, as before a version, or a comma follows it, so
        // libsqlite3-0 is not found inside libsqlite3-0-dev.
        for (const char* package :
             {"libqt6widgets6", "libqt6network6", "libqt6printsupport6", "libmdb3", "libsqlite3-0",
              "libqt6sql6-sqlite", "qt6-qpa-plugins"})
            QVERIFY2(depends.output.contains(QString::fromLatin1(package) + ' ') ||
                         depends.output.contains(QString::fromLatin1(package) + ','),
                     qPrintable(package + (" is missing from: " + depends.output)));
    }

    void lintianFindsNothing()
    {
        // --fail-on error,warning makes lintian exit nonzero on warnings as well as errors.
        const Run lintian = run("lintian", {"--fail-on", "error,warning", m_package});
        QVERIFY2(lintian.status == 0, qPrintable(lintian.output));
    }

    void programsSayTheirVersion_data()
    {
        QTest::addColumn<QString>("program");
        QTest::newRow("deck builder") << "ironvale-deck";
        QTest::newRow("table") << "ironvale-tablenet";
    }

    void programsSayTheirVersion()
    {
        QFETCH(QString, program);
        // The copy unpacked from the package is started, not the one in the build tree.
        const Run version = run(installed("usr/games/" + program), {"--version"});
        QCOMPARE(version.status, 0);
        // IRONVALE_VERSION must be a string literal, joined at compile time; with merged channels
        // any extra line, a warning too, breaks the match.
        QCOMPARE(version.output, program + " " IRONVALE_VERSION "\n");
    }

    // Each program reads the card file beside it, else the user's own, else the sample the
    // package installed, found from the program's own folder; and builds its window on it.
    void programsFindTheirCardFile_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("place");
        // Six rows: each program with each of the three places.
        for (const char* program : {"ironvale-deck", "ironvale-tablenet"})
            for (const char* place : {"sample", "user", "program"})
                QTest::addRow("%s, %s", program, place) << program << place;
    }

    void programsFindTheirCardFile()
    {
        QFETCH(QString, program);
        QFETCH(QString, place);
        // Each row gets its own home, such as home-ironvale-deck-user, so no row finds another's
        // card file.
        const QString home = m_dir.filePath(QStringLiteral("home-%1-%2").arg(program, place));
        const QString userFolder = home + "/.local/share/Ironvale";
        QVERIFY(QDir().mkpath(userFolder));
        const QString sample = installed(sampleFolder + "/ironvale.mdb");
        const QString beside = installed("usr/games/ironvale.mdb");
        const QString expected = place == "sample" ? sample
                                 : place == "user" ? userFolder + "/ironvale.mdb"
                                                   : beside;
        // The sample stays where it is, so for user and program the program must prefer the copy
        // over the sample.
        if (place != "sample")
            QVERIFY(QFile::copy(sample, expected));
        // The guard removes the copy beside the program on every exit, early failures included,
        // since later rows start the same installed tree and would find it first.
        const auto removeBeside = qScopeGuard([&] { QFile::remove(beside); });
        // Taken before the start, to show below that the program did not write the file.
        const QDateTime written = QFileInfo(expected).lastModified();

        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        // With the XDG variables removed, the user data folder falls back to HOME/.local/share,
        // which is where userFolder is made.
        environment.insert("HOME", home);
        for (const char* variable : {"XDG_DATA_HOME", "XDG_CONFIG_HOME", "XDG_CACHE_HOME"})
            environment.remove(variable);
        // offscreen lets the window be built with no display.
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        // Enables the info messages of the ironvale.cardfile category, which print the line waited
        // for below.
        environment.insert("QT_LOGGING_RULES", "ironvale.cardfile.info=true");
        QProcess process;
        process.setProcessEnvironment(environment);
        process.setProcessChannelMode(QProcess::MergedChannels);
        process.setWorkingDirectory(home);
        process.start(installed("usr/games/" + program), {});
        QVERIFY2(process.waitForStarted(), qPrintable(process.errorString()));

        // The full path is expected, e.g. userFolder + "/ironvale.mdb" for the user row.
        const QString told = "Cards read from " + expected + "\n";
        QString output;
        QElapsedTimer waited;
        waited.start();
        // Reads until the line appears, the program ends, or 30 s pass; a running window does not
        // end by itself.
        while (!output.contains(told) && process.state() == QProcess::Running &&
               waited.elapsed() < 30000) {
            process.waitForReadyRead(1000);
            output += QString::fromLocal8Bit(process.readAll());
        }
        // Taken before kill, which ends the program in every case: a program that quit on its own
        // has failed.
        const bool running = process.state() == QProcess::Running;
        process.kill();
        process.waitForFinished();
        QVERIFY2(output.contains(told), qPrintable(output));
        QVERIFY2(running, qPrintable(output));
        // Only read: the player's card file is as it was.
        QCOMPARE(QFileInfo(expected).lastModified(), written);
    }
};

// A QCoreApplication is enough here, since the programs run in their own processes.
QTEST_GUILESS_MAIN(TestPackage)
#include "tst_package.moc"
