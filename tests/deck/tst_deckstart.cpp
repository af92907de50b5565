// The deck builder's start as a terminal or a desktop starts it: its command line, and a deck
// file named there, as a double-click on a deck file names it, opened in a deck window.

#include "cardui/aboutbox.h"
#include "deck/deckbuilderapp.h"
#include "deck/windows/deckwindow.h"
#include "deck/windows/mainwindow.h"
#include "tests/deck/deckbuilder.h"
#include "testsupport/scriptedprompter.h"

#include <QApplication>
#include <QFile>
#include <QMessageBox>
#include <QProcess>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>

#include <chrono>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// A file named like a deck that holds no deck.
QString writeUnreadableDeck(const QTemporaryDir& dir)
{
    const QString path = dir.filePath("broken.ZDK");
    QFile file(path);
    if (!file.open(QIODevice::WriteOnly) || file.write("not a deck") < 0)
        qFatal("%s cannot be written", qPrintable(path));
    return path;
}

} // namespace

// Notes, in order, the main window's paints and the About box's showing.
class StartOrder : public QObject
{
public:
    explicit StartOrder(QWidget* mainWindow) : m_mainWindow(mainWindow)
    {
        qApp->installEventFilter(this);
    }
    ~StartOrder() override { qApp->removeEventFilter(this); }

    QStringList seen;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (watched == m_mainWindow && event->type() == QEvent::Paint)
            seen.append("main window painted");
        if (qobject_cast<AboutBox*>(watched) && event->type() == QEvent::Show)
            seen.append("About box shown");
        return false;
    }

private:
    QWidget* m_mainWindow;
};

class TestDeckStart : public QObject
{
    Q_OBJECT

private slots:
    void commandLineIsAnsweredOnTheTerminal_data()
    {
        QTest::addColumn<QStringList>("arguments");
        QTest::addColumn<int>("status");
        QTest::addColumn<QString>("told");
        QTest::newRow("help") << QStringList{"--help"} << 0 << "Usage: deck [options] [deck]";
        QTest::newRow("help says where the cards are read from")
            << QStringList{"--help"} << 0 << "else from the user's data folder";
        QTest::newRow("version") << QStringList{"--version"} << 0
                                 << QStringLiteral("deck " IRONVALE_VERSION "\n");
        QTest::newRow("short version")
            << QStringList{"-v"} << 0 << QStringLiteral("deck " IRONVALE_VERSION "\n");
        QTest::newRow("unknown option") << QStringList{"--bogus"} << 2 << "Unknown option 'bogus'";
        QTest::newRow("two decks")
            << QStringList{"a.ZDK", "b.ZDK"} << 2 << "name at most one deck file";
    }

    // Answered before a window system is reached: these run without a display.
    void commandLineIsAnsweredOnTheTerminal()
    {
        QFETCH(QStringList, arguments);
        QFETCH(int, status);
        QFETCH(QString, told);
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.remove("QT_QPA_PLATFORM");
        environment.remove("DISPLAY");
        process.setProcessEnvironment(environment);
        process.start(programDir + "/deck", arguments);
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        const QString output = QString::fromLocal8Bit(process.readAllStandardOutput() +
                                                      process.readAllStandardError());
        QCOMPARE(process.exitCode(), status);
        QVERIFY2(output.contains(told), qPrintable(output));
    }

    // Installed, the program goes by a longer name, and names itself so on the terminal.
    void tellsTheNameItWasStartedBy()
    {
        QTemporaryDir dir;
        const QString installed = dir.filePath("ironvale-deck");
        QVERIFY(QFile::link(programDir + "/deck", installed));
        QProcess process;
        process.start(installed, {"--bogus"});
        QVERIFY(process.waitForFinished(10000));
        QCOMPARE(process.exitCode(), 2);
        QCOMPARE(QString::fromLocal8Bit(process.readAllStandardError()),
                 "ironvale-deck: Unknown option 'bogus'.\nTry 'ironvale-deck --help'.\n");
    }

    // The start benchmark's way to time the program: it reports when the browser's filled list
    // has been painted, on the clock the benchmark reads, and ends by itself.
    void reportsTheFirstFilledPaintAndEndsWhenTimed()
    {
        QTemporaryDir settings;
        QProcess process;
        QProcessEnvironment environment = QProcessEnvironment::systemEnvironment();
        environment.insert("QT_QPA_PLATFORM", "offscreen");
        environment.insert("XDG_CONFIG_HOME", settings.path());
        environment.insert("IRONVALE_QUIT_AT_FIRST_PAINT", "1");
        process.setProcessEnvironment(environment);
        const auto started = std::chrono::steady_clock::now().time_since_epoch();
        process.start(programDir + "/deck");
        QVERIFY(process.waitForFinished(20000));
        QCOMPARE(process.exitStatus(), QProcess::NormalExit);
        QCOMPARE(process.exitCode(), 0);
        const QByteArray output = process.readAllStandardOutput();
        QVERIFY2(output.startsWith("painted "), output.constData());
        bool read = false;
        const qint64 painted = output.mid(8).trimmed().toLongLong(&read);
        QVERIFY(read);
        QVERIFY(painted > std::chrono::duration_cast<std::chrono::nanoseconds>(started).count());
    }

    // The main window comes first, maximised; the About box opens by itself over it, modal, once
    // the main window is on the screen.
    void theAboutBoxOpensOverTheMainWindowOnScreen()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        StartOrder order(app->window());
        app->show();
        QVERIFY(app->window()->isMaximized());
        QTRY_VERIFY(qobject_cast<AboutBox*>(QApplication::activeModalWidget()));
        auto* about = qobject_cast<AboutBox*>(QApplication::activeModalWidget());
        QCOMPARE(about->parentWidget(), app->window());
        QVERIFY(about->isVisible());
        QCOMPARE(order.seen.value(0), "main window painted");
        QCOMPARE(order.seen.count("About box shown"), 1);
        about->accept();
        QTRY_VERIFY(!QApplication::activeModalWidget());
    }

    void opensTheDeckNamedAtStart()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        const QString path = programDir + "/Outpost.ZDK";
        app->show(path);
        QTRY_COMPARE(app->window()->deckWindows().size(), 1);
        DeckWindow* deck = app->window()->deckWindows().first();
        QCOMPARE(app->window()->activeDeck(), deck);
        QCOMPARE(deck->document().path, path);
        QVERIFY(!deck->document().entries.isEmpty());
        QVERIFY(prompter.shown.isEmpty());
    }

    void aDeckThatCannotBeReadOpensNoWindow()
    {
        QTemporaryDir dir;
        const QString path = writeUnreadableDeck(dir);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        app->show(path);
        QTRY_COMPARE(prompter.shown.size(), 1);
        QVERIFY(app->window()->deckWindows().isEmpty());
        QVERIFY2(prompter.shown.first().text.contains("broken.ZDK"),
                 qPrintable(prompter.shown.first().text));
        QVERIFY(!app->openDeck(path));
        QCOMPARE(prompter.shown.size(), 2);
    }

    // The message about a deck named at start that cannot be read comes on top of the About
    // box, not hidden under it; once it is closed, the About box is still there to close.
    void aDeckThatCannotBeReadIsToldOverTheAboutBox()
    {
        QTemporaryDir dir;
        const QString path = writeUnreadableDeck(dir);
        const auto app = startDeckBuilder();
        bool told = false;
        bool aboutUnderneath = false;
        QTimer answerer;
        answerer.setInterval(20);
        connect(&answerer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                const auto* about = app->window()->findChild<AboutBox*>();
                aboutUnderneath = about && about->isVisible();
                told = true;
                box->button(QMessageBox::Ok)->click();
            }
        });
        answerer.start();
        app->show(path);
        QTRY_VERIFY(told);
        QVERIFY(aboutUnderneath);
        QTRY_VERIFY(qobject_cast<AboutBox*>(QApplication::activeModalWidget()));
        QApplication::activeModalWidget()->close();
    }
};

QTEST_MAIN(TestDeckStart)
#include "tst_deckstart.moc"
