/*
 * Drives the deck builder's windows end to end: the Deck Stats and Sample Draw dialogs, the report
 * window's list, file, clipboard and print paths, copying a deck as text, and making new decks
 * from pasted or file text lists. Most tests start a fresh deck builder with a ScriptedPrompter,
 * which records message boxes and file questions in `shown` and answers them from the lists the
 * test queues. Modal dialogs are handled by onNextDialog callbacks that close the dialog so the
 * click that opened it can return. initTestCase reads the sample deck and picks two decks from the
 * real card catalogue. Expected values come from the same model functions the first test file
 * checks, so these tests compare the windows with the model.
 */
#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "cardui/carddetailpanel.h"
#include "cardui/cardlist.h"
#include "cardui/messageboxprompter.h"
#include "deck/dialogs/deckreportwindow.h"
#include "deck/dialogs/reportprinter.h"
#include "deck/dialogs/sampledrawdialog.h"
#include "deck/model/deckmime.h"
#include "deck/model/deckreport.h"
#include "deck/model/deckstats.h"
#include "deck/model/decktexts.h"
#include "deck/model/sampledraw.h"
#include "deck/windows/deckwindow.h"
#include "deck/windows/mainwindow.h"
#include "tests/deck/deckbuilder.h"
#include "tests/deck/deckfiles.h"
#include "testsupport/controls.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/modaldialogs.h"
#include "testsupport/scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QDir>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPrintDialog>
#include <QPrintPreviewDialog>
#include <QPrintPreviewWidget>
#include <QPrinter>
#include <QPushButton>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>
#include <QToolButton>

#include <algorithm>
#include <memory>

namespace {

// How many pages a PDF file holds, by its page objects.
int pdfPages(const QString& path)
{
    // A missing file is a qFatal, which ends the whole test run rather than failing one test.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        qFatal("no PDF at %s", qPrintable(path));
    const QByteArray bytes = file.readAll();
    // "[^s]" keeps the "/Pages" tree node out of the count, so only page objects are counted; the
    // bytes are read as Latin-1, one character per byte.
    static const QRegularExpression page(QStringLiteral("/Type\\s*/Page[^s]"));
    return int(QString::fromLatin1(bytes).count(page));
}

// The toolbar button of an action, as the user presses it.
QToolButton* toolButtonOf(QMainWindow& window, QAction* action)
{
    // Asks every toolbar for the widget it made for the action and returns the first that is a
    // tool button.
    for (QToolBar* bar : window.findChildren<QToolBar*>()) {
        if (auto* button = qobject_cast<QToolButton*>(bar->widgetForAction(action)))
            return button;
    }
    qFatal("no toolbar button for %s", qPrintable(action->text()));
}

// A command of the main window's File menu, as the player finds it there.
QAction* fileCommand(const QMainWindow& window, const QString& text)
{
    // Both the menu title and the command text are matched with their mnemonic ampersands, so
    // moving a mnemonic breaks the lookup and aborts the run through qFatal.
    for (QAction* menu : window.menuBar()->actions()) {
        if (menu->text() != QStringLiteral("&File") || !menu->menu())
            continue;
        for (QAction* command : menu->menu()->actions()) {
            if (command->text() == text)
                return command;
        }
    }
    qFatal("no command %s in the File menu", qPrintable(text));
}

} // namespace

class TestDeckToolWindows : public QObject
{
    Q_OBJECT

private:
    // The card catalogue, taken in initTestCase from a started deck builder; lookup() and idNamed
    // read it.
    CardCatalogue m_cards;
    // One temporary directory for the whole run, so deck, report and PDF files from earlier tests
    // stay in it.
    QTemporaryDir m_dir;
    QList<DeckEntry> m_vanguard;
    // 60 'Vude entries: with the seven lines of headings, a report of 67 lines.
    QList<DeckEntry> m_sixtyVude;
    // Two 'Vude cards no rule refuses a few copies of.
    QList<DeckEntry> m_plainVude;

    CardLookup lookup() const
    {
        // The lambda captures this, so the lookup is valid only while the test object lives.
        return [this](qint16 id) { return m_cards.card(id); };
    }

    DeckWindow* openDeck(MainWindow& window, ScriptedPrompter& prompter,
                         const QList<DeckEntry>& entries,
                         const QString& name = QStringLiteral("deck.ZDK"))
    {
        // Writes the entries as a deck file in the shared directory, under the same default name
        // each time, and opens that file in the window.
        return openDeckFile(window, prompter, writeDeckFile(m_dir.filePath(name), entries));
    }

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_cards = CardCatalogue(*startDeckBuilder());
        Deck vanguard;
        QString error;
        // The sample deck is read from the program directory the build defines; its entries are
        // the deck the stats and print tests use.
        QVERIFY2(
            DeckFile::read(QStringLiteral(IRONVALE_PROGRAM_DIR "/Vanguard.ZDK"), &vanguard, &error),
            qPrintable(error));
        m_vanguard = vanguard.entries;
        // Takes the first 60 'Vude cards in catalogue order, one copy each, with names padded to
        // 40 characters by leftJustified.
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == "'Vude" && m_sixtyVude.size() < 60)
                m_sixtyVude.append(DeckEntry{card.id, 1, card.name.leftJustified(40)});
        }
        QCOMPARE(m_sixtyVude.size(), 60);
        // Picks two 'Vude cards that are neither unique nor banned and have different names; the
        // padded name is trimmed before it is compared with the card's name.
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == "'Vude" && !card.has(CardFlag::Unique) &&
                !card.has(CardFlag::Banned) && m_plainVude.size() < 2 &&
                (m_plainVude.isEmpty() || m_plainVude[0].name.trimmed() != card.name))
                m_plainVude.append(DeckEntry{card.id, 1, card.name.leftJustified(40)});
        }
        QCOMPARE(m_plainVude.size(), 2);
    }

    void deckStatsButtonShowsTheCounts()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeck(window, prompter, m_vanguard);
        QVERIFY(deck);
        // The labels are named counter0 to counter12 by index, so shown lines up with DeckStats's
        // counters.
        const DeckStats expected = DeckStats::count(m_vanguard, lookup());
        QStringList shown;
        onNextDialog([&shown](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Deck Stats"));
            for (int i = 0; i < DeckStats::counterCount; ++i)
                shown.append(
                    child<QLabel>(dialog, qPrintable(QStringLiteral("counter%1").arg(i)))->text());
            click(dialog, "doneButton");
        });
        click(deck, "statsButton");
        QStringList counts;
        for (int i = 0; i < DeckStats::counterCount; ++i)
            counts.append(QString::number(expected.counter(i)));
        QCOMPARE(shown, counts);
        // The sample deck: 20 resources and 9 commands, 20 'Vude, 5 missions and 6 vehicles.
        QCOMPARE(shown[3], QStringLiteral("20"));
        // Index 9 is Command Cards, which counts the 20 resources and 9 commands together: 29.
        // Index 11, the total, is 20 'Vude + 29 + 5 missions = 54, with the 6 vehicles left out.
        QCOMPARE(shown[9], QStringLiteral("29"));
        QCOMPARE(shown[10], QStringLiteral("5"));
        QCOMPARE(shown[11], QStringLiteral("54"));
        // No message box appears when the deck has cards.
        QVERIFY(prompter.shown.isEmpty());
    }

    void deckStatsOfAnEmptyDeckIsAMessage()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeck(window, prompter, {});
        QVERIFY(deck);
        // An empty deck opens no stats dialog; an information box is shown in its place.
        click(deck, "statsButton");
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Your deck contains no cards."));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Information);
    }

    // The button's dialog lists every copy; New Draw deals another order of the same copies,
    // copying gives the numbered list, and a click shows the card.
    void sampleDrawButton()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The window is shown and sized so the list items have on-screen rectangles for the mouse
        // click below.
        window.resize(1000, 700);
        window.show();
        const QList<DeckEntry> entries{m_plainVude[0], m_plainVude[1]};
        QList<DeckEntry> deckEntries = entries;
        // Counts of 3 and 2 make a draw of five copies.
        deckEntries[0].count = 3;
        deckEntries[1].count = 2;
        DeckWindow* deck = openDeck(window, prompter, deckEntries);
        QVERIFY(deck);

        QStringList first;
        QStringList second;
        QString copied;
        onNextDialog([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Sample Draw"));
            auto* drawList = child<QListWidget>(dialog, "drawList");
            first = lines(drawList);
            // Some new draw gives another order: 5 copies give 10 orders of names.
            for (int i = 0; i < 50 && (second.isEmpty() || second == first); ++i) {
                click(dialog, "newDrawButton");
                second = lines(drawList);
            }
            click(dialog, "copyButton");
            copied = QGuiApplication::clipboard()->text();
            // Clicking the fifth item shows that card in the main window's detail panel; the item
            // text is trimmed of its padding before the comparison.
            QTest::mouseClick(drawList->viewport(), Qt::LeftButton, {},
                              drawList->visualItemRect(drawList->item(4)).center());
            QCOMPARE(window.detailPanel()->shownName(), drawList->item(4)->text().trimmed());
            click(dialog, "doneButton");
        });
        click(deck, "sampleDrawButton");

        const QString a = deckEntries[0].name;
        const QString b = deckEntries[1].name;
        // The names are 40 characters long, the padding leftJustified added in initTestCase.
        QCOMPARE(a.size(), 40);
        QStringList sorted = first;
        std::sort(sorted.begin(), sorted.end());
        QStringList copies{a, a, a, b, b};
        std::sort(copies.begin(), copies.end());
        QCOMPARE(sorted, copies);
        QVERIFY(second != first);
        sorted = second;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(sorted, copies);

        // The copy holds the draw on screen when the button was pressed, numbered from 1 with " -
        // " and a CRLF after each line.
        QString numbered;
        for (int i = 0; i < second.size(); ++i)
            numbered += QString::number(i + 1) + " - " + second[i] + "\r\n";
        QCOMPARE(copied, numbered);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Sent to Clipboard!"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Information);
        // Drawing leaves the deck unchanged.
        QVERIFY(!deck->document().changed);
    }

    // The dialog shuffles with the source it is given: a seeded source, a known order.
    void sampleDrawWithASeededSource()
    {
        ScriptedPrompter prompter;
        SeededRandom random(7);
        QList<DeckEntry> entries{m_sixtyVude[0], m_sixtyVude[1], m_sixtyVude[2]};
        entries[0].count = 4;
        entries[2].count = 2;
        // Counts 4, 1 and 2 make seven copies; the dialog shuffles once from the given source when
        // it is built.
        SampleDrawDialog dialog(entries, random, prompter);

        SampleDraw expected(entries);
        SeededRandom replay(7);
        expected.shuffle(replay);
        QCOMPARE(lines(child<QListWidget>(&dialog, "drawList")), expected.lines());
        click(&dialog, "newDrawButton");
        // New Draw shuffles again from the same running source, so the replay's second shuffle
        // must match.
        expected.shuffle(replay);
        QCOMPARE(lines(child<QListWidget>(&dialog, "drawList")), expected.lines());
    }

    void sampleDrawOfAnEmptyDeck()
    {
        ScriptedPrompter prompter;
        SeededRandom random(1);
        SampleDrawDialog dialog({}, random, prompter);
        // The clipboard holds text first, so the empty result below shows the copy replaced it.
        QGuiApplication::clipboard()->setText(QStringLiteral("before"));
        click(&dialog, "newDrawButton");
        click(&dialog, "copyButton");
        QCOMPARE(child<QListWidget>(&dialog, "drawList")->count(), 0);
        QCOMPARE(QGuiApplication::clipboard()->text(), QString());
        // An empty draw still copies, and still confirms with the clipboard message.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Sent to Clipboard!")});
    }

    // Print from the menu and from the toolbar: the report window lists the report.
    void reportOpensFromTheMenuAndTheToolbar_data()
    {
        QTest::addColumn<bool>("toolbar");
        QTest::newRow("File > Print") << false;
        QTest::newRow("toolbar Print Deck") << true;
    }

    void reportOpensFromTheMenuAndTheToolbar()
    {
        QFETCH(bool, toolbar);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        // The Print Deck button is hidden while no deck window is open and shown once one is.
        QVERIFY(!window.printDeckButton()->isVisible());
        DeckWindow* deck = openDeck(window, prompter, m_vanguard);
        QVERIFY(deck);
        QVERIFY(window.printDeckButton()->isVisible());

        QStringList shown;
        QString font;
        onNextDialog([&](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Print "));
            shown = lines(child<QListWidget>(dialog, "reportList"));
            font = child<QListWidget>(dialog, "reportList")->font().family();
            click(dialog, "doneButton");
        });
        if (toolbar) {
            QTest::mouseClick(toolButtonOf(window, window.printDeckButton()), Qt::LeftButton);
        } else {
            QAction* print = nullptr;
            // Every action in the window is searched by its text with the mnemonic; the last match
            // is used.
            for (QAction* action : window.findChildren<QAction*>()) {
                if (action->text() == QStringLiteral("&Print"))
                    print = action;
            }
            QVERIFY(print);
            QCOMPARE(print->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_P));
            print->trigger();
        }
        QCOMPARE(shown, DeckReport::lines(m_vanguard, lookup()));
        // The report list uses a fixed font family, the one compared here.
        QCOMPARE(font, QStringLiteral("Courier New"));
    }

    // An empty deck and a deck of 67 report lines: the window, the file and the clipboard.
    void reportOutputs_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::newRow("empty deck") << true;
        QTest::newRow("67 lines") << false;
    }

    void reportOutputs()
    {
        QFETCH(bool, empty);
        const QList<DeckEntry> entries = empty ? QList<DeckEntry>{} : m_sixtyVude;
        ScriptedPrompter prompter;
        DeckReportWindow dialog(entries, lookup(), prompter);
        const QStringList shown = lines(child<QListWidget>(&dialog, "reportList"));
        // Line counts follow the model: 7 lines for the empty deck, 60 'Vude lines plus 7
        // otherwise; both end with the empty Mission Cards heading.
        QCOMPARE(shown.size(), empty ? 7 : 67);
        QCOMPARE(shown.first(), QStringLiteral("Created by Valdrake: Ironvale Deck Builder"));
        QCOMPARE(shown.last(), QStringLiteral("Mission Cards"));

        QByteArray expected;
        for (const QString& line : shown)
            expected += line.toLatin1() + "\r\n";
        if (empty)
            QCOMPARE(expected,
                     QByteArray("Created by Valdrake: Ironvale Deck Builder\r\n\r\n"
                                "'Mechs\r\n \r\nCommand Cards\r\n \r\nMission Cards\r\n"));

        const QString path = m_dir.filePath(empty ? "empty-report" : "full-report");
        // Removing any earlier file keeps the replace question from appearing, since it would add
        // a message and need a yes/no answer.
        QFile::remove(path + ".TXT");
        // The answer has no extension; the window writes the path with ".TXT" added.
        prompter.saveFileAnswers << path;
        click(&dialog, "fileButton");
        // The save question itself is the one recorded entry, with the window's title and its
        // suggested file name.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Save Report As"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("report.txt"));
        QFile file(path + ".TXT");
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), expected);

        // Cleared so the count below covers only the clipboard confirmation.
        prompter.shown.clear();
        click(&dialog, "clipboardButton");
        QCOMPARE(QGuiApplication::clipboard()->text(), QString::fromLatin1(expected));
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Sent to Clipboard!"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Information);
    }

    // A disk without room for the report: the message says why in the system's words and the
    // file it was to replace stays as it was.
    void aReportTheDiskRefusesKeepsTheFormerFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("report.txt");
        {
            QFile file(path);
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write("keep me");
        }
        ScriptedPrompter prompter;
        DeckReportWindow dialog(m_sixtyVude, lookup(), prompter);
        dialog.show();
        prompter.saveFileAnswers << path;
        // Yes to replacing the file, so the write is attempted over "keep me".
        prompter.yesNoAnswers << true;
        {
            // The limit holds only inside this block, while the click writes the 67-line report.
            const FileSizeLimit fullDisk(100);
            click(&dialog, "fileButton");
        }

        // Three entries: the save question, the replace question and the warning.
        QCOMPARE(prompter.shown.size(), 3);
        QCOMPARE(prompter.shown[2].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[2].text,
                 QStringLiteral("The report could not be written to \"%1\": %2")
                     .arg(QDir::toNativeSeparators(path), FileSizeLimit::refusal()));
        QCOMPARE(prompter.shown[2].icon, Prompter::Icon::Warning);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        QCOMPARE(file.readAll(), QByteArray("keep me"));
        // The directory holds only the original file, so no partial or temporary file is left
        // beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"report.txt"});
    }

    void reportFileReplacesOnlyWhenAsked_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("No keeps the file") << false;
        QTest::newRow("Yes replaces it") << true;
    }

    void reportFileReplacesOnlyWhenAsked()
    {
        QFETCH(bool, answer);
        const QString path = m_dir.filePath("existing.txt");
        {
            QFile file(path);
            // Truncate restores "keep me" for each data row, whatever the previous row wrote.
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            file.write("keep me");
        }
        ScriptedPrompter prompter;
        DeckReportWindow dialog({}, lookup(), prompter);
        dialog.show();
        prompter.saveFileAnswers << path;
        prompter.yesNoAnswers << answer;
        click(&dialog, "fileButton");
        // The save question comes first, then the replace question.
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[1].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[1].text, QStringLiteral("Replace Existing File?"));
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Question);
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // Yes writes the report over the file; No leaves "keep me".
        QCOMPARE(file.readAll().startsWith("Created by"), answer);
        // The report window stays open either way.
        QVERIFY(dialog.isVisible());
    }

    void cancelledReportFileWritesNothing()
    {
        ScriptedPrompter prompter;
        DeckReportWindow dialog({}, lookup(), prompter);
        const QStringList before = QDir(m_dir.path()).entryList(QDir::Files);
        // No save answer is queued, so the save question is cancelled and no file is added to the
        // shared directory.
        click(&dialog, "fileButton");
        QCOMPARE(QDir(m_dir.path()).entryList(QDir::Files), before);
        QCOMPARE(prompter.shown.size(), 1);
    }

    // On paper: 66 lines a page, so the 67th line starts a second page.
    void printedPagesThroughAPdfPrinter_data()
    {
        QTest::addColumn<bool>("empty");
        QTest::addColumn<int>("pages");
        QTest::newRow("empty deck") << true << 1;
        QTest::newRow("67 lines") << false << 2;
    }

    void printedPagesThroughAPdfPrinter()
    {
        QFETCH(bool, empty);
        QFETCH(int, pages);
        const QStringList lines =
            DeckReport::lines(empty ? QList<DeckEntry>{} : m_sixtyVude, lookup());
        // A high-resolution PDF printer stands in for paper; print() returns the page count, which
        // the PDF's own page objects must confirm.
        QPrinter printer(QPrinter::HighResolution);
        printer.setOutputFormat(QPrinter::PdfFormat);
        const QString path = m_dir.filePath(empty ? "empty.pdf" : "full.pdf");
        printer.setOutputFileName(path);
        QCOMPARE(ReportPrinter::print(&printer, lines, ReportPrinter::reportFont()), pages);
        QCOMPARE(pdfPages(path), pages);
    }

    // "&Print" shows the pages before any paper is used; the preview's Print asks for the
    // printer in the print dialog.
    void printShowsAPreviewThenThePrintDialog()
    {
        ScriptedPrompter prompter;
        DeckReportWindow dialog(m_sixtyVude, lookup(), prompter);
        dialog.show();
        int pages = -1;
        bool printDialog = false;
        // The preview must report two pages for 67 lines, and its Print action must open the print
        // dialog.
        onNextDialog([&](QWidget* preview) {
            QVERIFY(qobject_cast<QPrintPreviewDialog*>(preview));
            auto* widget = preview->findChild<QPrintPreviewWidget*>();
            QVERIFY(widget);
            pages = widget->pageCount();
            QAction* print = nullptr;
            for (QAction* action : preview->findChildren<QAction*>()) {
                // The preview's actions are matched with ampersands removed.
                if (action->text().remove(u'&') == QStringLiteral("Print"))
                    print = action;
            }
            QVERIFY(print);
            // Registered before the trigger, so the print dialog opened from inside the preview is
            // caught; closing it prints nothing.
            onNextDialog([&](QWidget* asked) {
                printDialog = qobject_cast<QPrintDialog*>(asked) != nullptr;
                asked->close();
            });
            print->trigger();
            preview->close();
        });
        click(&dialog, "printButton");
        QCOMPARE(pages, 2);
        QVERIFY(printDialog);
        // No message box appears along the way.
        QVERIFY(prompter.shown.isEmpty());
    }

    void deckCopiedAsText()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QList<DeckEntry> entries{m_plainVude[0], m_plainVude[1]};
        // The second entry keeps its one copy; the clipboard gets trimmed names with LF line ends.
        entries[0].count = 3;
        DeckWindow* deck = openDeck(window, prompter, entries);
        QVERIFY(deck);
        fileCommand(window, QStringLiteral("Copy Deck as &Text"))->trigger();
        QCOMPARE(QGuiApplication::clipboard()->text(),
                 "3 " + entries[0].name.trimmed() + "\n1 " + entries[1].name.trimmed() + "\n");
    }

    // A deck copied as text comes back as the same deck, through the File menu's commands of a
    // deck builder started as the program starts: its database finds every card by name.
    void deckListComesBackThroughTheMenus_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::newRow("New Deck from Clipboard Text") << false;
        QTest::newRow("New Deck from Text File") << true;
    }

    void deckListComesBackThroughTheMenus()
    {
        QFETCH(bool, fromFile);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QList<DeckEntry> entries = m_vanguard;
        DeckWindow* deck = openDeck(window, prompter, entries);
        QVERIFY(deck);

        fileCommand(window, QStringLiteral("Copy Deck as &Text"))->trigger();
        // Copying confirms with one message, cleared before the list is read back.
        QCOMPARE(prompter.texts(), QStringList{QStringLiteral("Sent to Clipboard!")});
        prompter.shown.clear();
        const QString list = m_dir.filePath("vanguard.txt");
        if (fromFile) {
            QFile file(list);
            QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
            // The text goes to the file as UTF-8, and the clipboard is emptied so the deck can
            // only come from the file.
            file.write(QGuiApplication::clipboard()->text().toUtf8());
            file.close();
            QGuiApplication::clipboard()->clear();
            prompter.fileAnswers << list;
        }
        // The new deck's properties dialog closes with its close box.
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        fileCommand(window, fromFile ? QStringLiteral("New Deck from Text F&ile...")
                                     : QStringLiteral("New Deck from C&lipboard Text"))
            ->trigger();

        // The file row records only the open-file question; neither row shows a warning, so every
        // line matched a card.
        QCOMPARE(prompter.shown.size(), fromFile ? 1 : 0);
        QCOMPARE(window.deckWindows().size(), 2);
        DeckWindow* copy = window.deckWindows().last();
        // Both the listed lines and each entry's id and count must match in order.
        QCOMPARE(lines(copy->list()), lines(deck->list()));
        QCOMPARE(copy->document().entries.size(), entries.size());
        for (qsizetype i = 0; i < entries.size(); ++i) {
            QCOMPARE(copy->document().entries[i].id, entries[i].id);
            QCOMPARE(copy->document().entries[i].count, entries[i].count);
        }
    }

    // A list none of whose lines names a card makes no deck: the lines are named and no empty
    // window is left behind.
    void aListNamingNoCardMakesNoDeck()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // Both lines fail: one names no card and the other has a count of 0.
        QGuiApplication::clipboard()->setText("3 No Such Card\n0 " + m_plainVude[0].name.trimmed() +
                                              "\n");
        // Should the properties dialog of a new deck open after all, this closes it, so the
        // test fails instead of waiting.
        UnexpectedDialogGuard guard;
        fileCommand(window, QStringLiteral("New Deck from C&lipboard Text"))->trigger();

        QVERIFY(!guard.dialogOpened());
        QVERIFY(window.deckWindows().isEmpty());
        // With no deck window, the Save Deck button stays hidden.
        QVERIFY(!window.saveDeckButton()->isVisible());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        // The warning lists the lines as written, separated by CRLF, with no line end after the
        // last.
        QCOMPARE(prompter.shown[0].text,
                 "No deck was made: none of these lines names a card of the card "
                 "database:\r\n\r\n3 No Such Card\r\n0 " +
                     m_plainVude[0].name.trimmed());
    }

    // A text deck list makes a new deck through the rules; the lines that match no card and
    // the refused copies are named in one message.
    qint16 idNamed(const QString& name) const
    {
        for (const Card& card : m_cards.cards()) {
            if (card.name == name)
                return card.id;
        }
        // A name the catalogue lacks ends the run through qFatal.
        qFatal("no card %s", qPrintable(name));
    }

    // Deck lists as players paste them, each with the deck it must give (ids and counts) and
    // the one message about the lines not taken.
    void pastedLists_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<QList<int>>("idsAndCounts");
        QTest::addColumn<QString>("message");

        const int cinder = idNamed("Cinderhound");
        const int brass = idNamed("Brasshand");
        QTest::newRow("counts before the name") << "3 Cinderhound\n2x Brasshand\n"
                                                << QList<int>{cinder, 3, brass, 2} << QString();
        QTest::newRow("3 x and a count after the name, any case")
            << "3 x cinderhound\r\nBRASSHAND x2\r\n"
            << QList<int>{cinder, 3, brass, 2} << QString();
        QTest::newRow("x 2 after the name") << "Brasshand X 2" << QList<int>{brass, 2} << QString();
        QTest::newRow("a name alone, blank and comment lines")
            << "# my deck\n\n// the units\nCinderhound\n   \n"
            << QList<int>{cinder, 1} << QString();
        // A name alone gives the id expected here; naming an expansion in parentheses picks the id
        // of that printing.
        QTest::newRow("the first printing of a name")
            << "2 Hold the Line" << QList<int>{62, 2} << QString();
        QTest::newRow("the printing the expansion names")
            << "2 Hold the Line (Crown of Cinders)" << QList<int>{193, 2} << QString();
        // An unknown expansion makes the whole line unmatched rather than falling back to another
        // printing; the Brasshand line is still added.
        QTest::newRow("an expansion with no such printing")
            << "2 Hold the Line (Nowhere)\n1 Brasshand" << QList<int>{brass, 1}
            << "These lines name no card of the card database:\r\n\r\n2 Hold the Line (Nowhere)";
        // A name typed without its accent still finds the card.
        QTest::newRow("an accent left out")
            << "1 Marquise Helene Vautrin" << QList<int>{55, 1} << QString();
        // Every line after a sideboard marker line is left out, and those lines are listed in the
        // message.
        QTest::newRow("the sideboard is not added")
            << "2 Cinderhound\nSideboard\n3 Brasshand\n1 Hold the Line\n"
            << QList<int>{cinder, 2}
            << "The sideboard was not added to the deck:\r\n\r\n3 Brasshand\r\n1 Hold the Line";
        // An "SB:" prefix marks just that one line as sideboard.
        QTest::newRow("SB: lines")
            << "2 Cinderhound\nSB: 3 Brasshand\n"
            << QList<int>{cinder, 2}
            << "The sideboard was not added to the deck:\r\n\r\nSB: 3 Brasshand";
        // The report's own text, with its title, headings, " " separators and "(expansion,
        // rarity)" parts, reads back as the same ids and counts with no message. The expansion it
        // prints keeps the printing 193.
        QTest::newRow("the report's own lines")
            << DeckReport::text(DeckReport::lines({DeckEntry{qint16(cinder), 6, "Cinderhound"},
                                                   DeckEntry{193, 2, "Hold the Line"}},
                                                  lookup()))
            << QList<int>{cinder, 6, 193, 2} << QString();
    }

    void pastedLists()
    {
        QFETCH(QString, text);
        QFETCH(QList<int>, idsAndCounts);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QGuiApplication::clipboard()->setText(text);
        // The new deck's properties dialog is closed with its close box.
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        fileCommand(window, "New Deck from C&lipboard Text")->trigger();
        QCOMPARE(window.deckWindows().size(), 1);
        const DeckWindow* deck = window.deckWindows().front();
        QList<int> read;
        for (const DeckEntry& entry : deck->document().entries)
            read << entry.id << entry.count;
        QCOMPARE(read, idsAndCounts);
        QStringList shown;
        for (const auto& box : prompter.shown)
            shown.append(box.text);
        // At most one message box is expected; an empty message in the row means none at all.
        QCOMPARE(shown, message.isEmpty() ? QStringList() : QStringList{message});
    }

    // A list whose every card the rules turn away leaves no empty deck window.
    void aListWithNothingAddedLeavesNoWindow()
    {
        // The first banned card in catalogue order.
        const Card* banned = nullptr;
        for (const Card& card : m_cards.cards()) {
            if (!banned && card.has(CardFlag::Banned))
                banned = &card;
        }
        QVERIFY(banned);
        ScriptedPrompter prompter;
        // No is the answer to the banned card's question, so its copy is refused and the deck is
        // left with nothing.
        prompter.yesNoAnswers << false;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QGuiApplication::clipboard()->setText("1 " + banned->name);
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        fileCommand(window, "New Deck from C&lipboard Text")->trigger();
        // Lets pending events run before the check, so a deck window closed through the event
        // queue is already gone.
        QCoreApplication::processEvents();
        QVERIFY(window.deckWindows().isEmpty());
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(prompter.shown[0].text.startsWith("Warning! " + banned->name));
    }

    void newDeckFromText()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QString a = m_plainVude[0].name.trimmed();
        const QString b = m_plainVude[1].name.trimmed();
        // The text holds a's 3 copies, b in upper case, an unknown name, 9 more copies of a, a
        // blank line and "zero b". A count spelled out is not read as a count, so the last line
        // becomes an unmatched name.
        const QString text =
            "3 " + a + "\n2x " + b.toUpper() + "\n4 No Such Card\n9 " + a + "\n\nzero " + b + "\n";
        // The properties dialog of the new deck closes with its close box.
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        DeckWindow* deck = window.newDeckFromText(text);
        QVERIFY(deck);
        // The duplicate limit of a new deck is 6: 3 and then 3 of the 9 copies.
        QCOMPARE(lines(deck->list()), (QStringList{"6 - " + a, "2 - " + b}));
        // A deck made from text starts as changed, since no file holds it yet.
        QVERIFY(deck->document().changed);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        // One warning joins both parts: the unmatched lines, then the refused copies, separated by
        // a blank CRLF line.
        QCOMPARE(prompter.shown[0].text,
                 "These lines name no card of the card database:\r\n\r\n4 No Such Card\r\nzero " +
                     b +
                     "\r\n\r\nThese cards were not added to the deck:\r\n\r\nYou've reached "
                     "the limit of 6 " +
                     a + ".");

        // The deck's own text makes the same deck again.
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        prompter.shown.clear();
        // The deck's own text makes the same list again with no message.
        DeckWindow* again = window.newDeckFromText(deck->deckText());
        QVERIFY(again);
        QCOMPARE(lines(again->list()), lines(deck->list()));
        QVERIFY(prompter.shown.isEmpty());
    }

    // 196 cards dropped on a deck with message boxes as the user sees them: one box, whose
    // buttons stay on the screen, listing every refusal.
    void aLargeDropIsOneBoxThatFitsTheScreen()
    {
        // No scripted prompter here: real message boxes are shown, so their size on the screen can
        // be measured.
        const auto app = startDeckBuilder();
        app->window()->show();
        // The new deck's properties dialog closes with its close box.
        onNextDialog([](QWidget* dialog) { dialog->close(); });
        DeckWindow* deck = app->window()->newDeck();

        QList<qint16> ids;
        for (const Card& card : m_cards.cards()) {
            if (!card.has(CardFlag::Banned) && ids.size() < 196)
                ids.append(card.id);
        }
        int boxes = 0;
        QRect frame;
        QString detailed;
        QTimer answerer;
        // Every 20 ms the timer presses OK on any modal message box, counting each one and keeping
        // its frame and detailed text. It still fires while dropCards waits inside the box's event
        // loop.
        answerer.setInterval(20);
        connect(&answerer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                frame = box->frameGeometry();
                detailed = box->detailedText();
                box->button(QMessageBox::Ok)->click();
            }
        });
        answerer.start();
        // The dropped data is the browser's list of the first 196 cards that are not banned;
        // unique_ptr deletes it after the drop.
        std::unique_ptr<QMimeData> data(DeckMime::browserLines(ids));
        QVERIFY(deck->dropCards(data.get()));
        answerer.stop();

        QCOMPARE(boxes, 1);
        const QRect screen = QGuiApplication::primaryScreen()->availableGeometry();
        // The box must fit within the primary screen's available height so its buttons stay
        // reachable.
        QVERIFY2(frame.height() <= screen.height(),
                 qPrintable(QStringLiteral("%1 high on a screen %2 high")
                                .arg(frame.height())
                                .arg(screen.height())));
        const QStringList listed = detailed.split(u'\n');
        QCOMPARE(listed.first(), QStringLiteral("These cards were not added to the deck:"));
        // The detailed text starts with the refusal heading and lists more than 100 refusals.
        QVERIFY(listed.size() > 100);
    }

    void textWithoutCardLinesMakesNoDeck()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // Text of only blank and comment lines makes no deck: a null result, no window and one
        // message.
        QVERIFY(!window.newDeckFromText(QStringLiteral("\n  \n# nothing\n")));
        QVERIFY(window.deckWindows().isEmpty());
        QCOMPARE(prompter.shown.size(), 1);
    }
};

// A full QApplication is needed for the windows, message boxes and clipboard these tests use.
QTEST_MAIN(TestDeckToolWindows)
#include "tst_decktoolwindows.moc"
