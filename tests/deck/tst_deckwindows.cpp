/*
 * Drives the deck builder's main window and deck windows through Qt Test with real or synthesized
 * mouse, key and drag events, then checks the browser, the deck lists, the detail panel, the
 * recorded prompts and the bytes on disk. Each test slot starts its own application through
 * startDeckBuilder, usually with a ScriptedPrompter that records every message and answers from
 * queued lists, so answers must be queued in the order the code asks. initTestCase reads the
 * catalogue once and picks four plain cards, one unique card and one banned card, and the other
 * slots build their decks from those. Deck files go into a temporary folder that lasts the whole
 * run. Modal dialogs are answered by callbacks queued with onNextDialog before the call that opens
 * them.
 */
#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/cardlistmodel.h"
#include "carddata/deckfile.h"
#include "cardui/carddetailpanel.h"
#include "cardui/carddrag.h"
#include "cardui/cardlist.h"
#include "cardui/cardlistview.h"
#include "deck/model/deckmime.h"
#include "deck/model/decktexts.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/cardtextdialog.h"
#include "deck/windows/deckwindow.h"
#include "deck/windows/mainwindow.h"
#include "tests/deck/deckbuilder.h"
#include "tests/deck/deckfiles.h"
#include "testsupport/controls.h"
#include "testsupport/damagedfile.h"
#include "testsupport/filesizelimit.h"
#include "testsupport/modaldialogs.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/scrollbararrows.h"
#include "testsupport/temporaryhome.h"
#include "tools/cardsource/carddatabasewriter.h"

#include <QAction>
#include <QApplication>
#include <QClipboard>
#include <QComboBox>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFileDialog>
#include <QHeaderView>
#include <QLabel>
#include <QLineEdit>
#include <QMdiArea>
#include <QMenu>
#include <QMessageBox>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QSettings>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QtEndian>

#include <memory>

// Registers Damage as a metatype so QTest::addColumn<Damage> and QFETCH can carry it as a data
// column in noWindowOnADamagedCardDatabase.
Q_DECLARE_METATYPE(Damage)

namespace {

// Closes the next modal dialog with its close box.
void closeNextDialog()
{
    // The callback must be queued before the call that opens the dialog. Several tests call this
    // before newDeck and still get a deck window back, so a properties dialog closed this way
    // leaves the new deck in place.
    onNextDialog([](QWidget* dialog) { dialog->close(); });
}

// A drag that enters the deck list and is dropped there, as the window system delivers it.
bool dragOnto(DeckWindow* deck, const QMimeData* data)
{
    // Drag and drop events go to the list's viewport, as with any scroll area, and the centre of
    // the viewport is used as the point for both events.
    QWidget* target = deck->list()->viewport();
    const QPoint point = target->rect().center();
    // The enter event is sent first and must be accepted. If the list refuses the data type at
    // this stage, no drop is sent and false is returned, which is how the window system ends a
    // refused drag.
    QDragEnterEvent enter(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    // The drop uses the same point, action and data as the enter event, so the list sees one
    // consistent drag.
    QDropEvent drop(point, Qt::CopyAction, data, Qt::LeftButton, Qt::NoModifier);
    QApplication::sendEvent(target, &drop);
    // The cards go in once the drag is over.
    QCoreApplication::processEvents();
    // Returns true only when both the enter event and the drop itself were accepted. A list that
    // takes the enter event but refuses the data therefore still reports false.
    return drop.isAccepted();
}

// Returns the display text of column 0 in the given row. For the browser this is the card's name,
// which the tests compare against the catalogue.
QString line(const QAbstractItemView* list, int row)
{
    return list->model()->index(row, 0).data().toString();
}

// visualRect gives viewport coordinates. This is why every caller sends its clicks to viewport()
// and not to the view itself.
QPoint lineCentre(const QAbstractItemView* list, int row)
{
    return list->visualRect(list->model()->index(row, 0)).center();
}

// Clicks the header of a column of the browser, as the user sorts it.
void clickHeader(CardListView* browser, int column)
{
    // sectionViewportPosition gives the left edge of the section in header coordinates. Half the
    // section's width and half the header's height are added to reach its middle. For example, a
    // section at 120 that is 60 wide, in a header 24 high, gets the point (150, 12).
    QHeaderView* header = browser->horizontalHeader();
    const QPoint centre(header->sectionViewportPosition(column) + header->sectionSize(column) / 2,
                        header->height() / 2);
    QTest::mouseClick(header->viewport(), Qt::LeftButton, {}, centre);
}

// A card passes only when it has none of the flags Unique, Banned or Unit, its subtype is not
// Alliance, its main type is not Box, and its id lies outside 236 to 240 inclusive. For example,
// ids 235 and 241 pass and 238 fails.
bool ordinary(const Card& card)
{
    return !card.has(CardFlag::Unique) && !card.has(CardFlag::Banned) &&
           !card.has(CardFlag::Unit) && card.subType != "Alliance" && card.mainType != "Box" &&
           (card.id < 236 || card.id > 240);
}

// Builds the expected lines with DeckDocument::listLine, the same formatter the deck list uses,
// keeping the order of the entries. Tests therefore never need to spell out the "count - name"
// format by hand.
QStringList listLines(const QList<DeckEntry>& entries)
{
    QStringList result;
    for (const DeckEntry& entry : entries)
        result.append(DeckDocument::listLine(entry));
    return result;
}

// Returns an empty array when the file cannot be opened, so a missing file compares equal to an
// empty one. It is used to compare a file's bytes before and after a save.
QByteArray bytesOf(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A command of the File menu by its caption.
QAction* fileCommand(const MainWindow& window, const QString& text)
{
    // Matches the exact caption, including the & mnemonic (for example "&Save" or "Save &As"),
    // over every QAction child of the window; the first match wins.
    for (QAction* action : window.findChildren<QAction*>()) {
        if (action->text() == text)
            return action;
    }
    // qFatal aborts the whole run, so a caption that no longer matches any action stops everything
    // at once instead of dereferencing a null action.
    qFatal("no command %s", qPrintable(text));
}

// Double-clicks a line of the deck list, as the user opens the quantity dialog.
void doubleClickLine(DeckWindow* deck, int row)
{
    CardList* deckList = deck->list();
    // The point is the centre of the row's item rectangle, in viewport coordinates, which matches
    // the widget the events are sent to.
    const QPoint point = deckList->visualItemRect(deckList->item(row)).center();
    // The second press of a double-click comes as the double-click itself.
    QTest::mouseClick(deckList->viewport(), Qt::LeftButton, {}, point);
    QTest::mouseDClick(deckList->viewport(), Qt::LeftButton, {}, point);
}

// Runs `command`, which opens a file dialog, and answers the dialog: the file named and taken,
// or Escape when `typed` is empty. The folder the dialog
// opened in; empty when no file dialog opened.
QString fileDialogFolder(const std::function<void()>& command, const QString& typed = {})
{
    // Stays empty unless a QFileDialog becomes the active modal widget while command runs.
    QString folder;
    // A polling timer is needed because the file dialog is modal: command() blocks inside the
    // dialog's own event loop, and only timers and events can act while it waits. Ticking every 10
    // ms finds the dialog soon after it appears.
    QTimer watch;
    watch.setInterval(10);
    QObject::connect(&watch, &QTimer::timeout, [&] {
        // The active modal widget may be some other dialog. qobject_cast then yields null and
        // polling simply goes on until a file dialog appears.
        auto* dialog = qobject_cast<QFileDialog*>(QApplication::activeModalWidget());
        if (!dialog)
            return;
        // The timer is stopped before anything else, so only the first file dialog is answered.
        // Any later dialog opened by the same command is left to its own callbacks.
        watch.stop();
        // The folder is recorded before any answer, so it is the folder the dialog opened in, not
        // the one a typed path points to.
        folder = dialog->directory().absolutePath();
        if (typed.isEmpty()) {
            // Escape rejects the dialog, so the command sees a cancelled choice. The folder read
            // above is still returned.
            QTest::keyClick(dialog, Qt::Key_Escape);
            return;
        }
        // The whole path in the name box, and the dialog's own Open, without waiting for its
        // button or completions: they follow the file system's answers, which come when they
        // come.
        dialog->findChild<QLineEdit*>("fileNameEdit")->setText(typed);
        // invokeMethod with the default connection calls accept directly here, because the dialog
        // lives in the same thread as the timer.
        QMetaObject::invokeMethod(dialog, "accept");
    });
    // The timer starts before command() so that it is already running when the dialog's event loop
    // begins. It is destroyed when this function returns, whether or not it fired.
    watch.start();
    command();
    return folder;
}

} // namespace

// Each private slot without arguments is run by QTest as a test case, and the slots ending in
// _data supply rows to the slot of the same name. The members are shared across all cases.
class TestDeckWindows : public QObject
{
    Q_OBJECT

private:
    // Filled once in initTestCase. Every Card pointer kept below points into it, so it must not be
    // replaced after that. Each test compares what its own application shows against this
    // catalogue.
    CardCatalogue m_cards;
    // Holds every file written with writeDeck for the whole run. File names are reused between
    // tests, for example "keys.ZDK" by showWithDeck, so each write replaces the earlier file.
    QTemporaryDir m_dir;
    // Cards that no rule refuses in a small deck, with names that differ.
    QList<const Card*> m_plain;
    // Both stay null until initTestCase finds a matching card, and initTestCase fails if either is
    // still null.
    const Card* m_unique = nullptr;
    const Card* m_banned = nullptr;

    // Valid for i from 0 to 3 once initTestCase has checked that m_plain holds four cards.
    const Card* plain(int i) const { return m_plain.at(i); }

    // Writes the deck into the run's temporary folder and returns the path writeDeckFile gives
    // back. The header defaults to a DeckHeader built with its own defaults.
    QString writeDeck(const QString& name, const QList<DeckEntry>& entries, DeckHeader header = {})
    {
        return writeDeckFile(m_dir.filePath(name), entries, header);
    }

    // Builds an entry from the card's id and name. The count is a qint16, so callers cast wider
    // values, as in qint16(copies).
    DeckEntry entry(const Card* card, qint16 count) const { return {card->id, count, card->name}; }

private slots:
    void initTestCase()
    {
        // Every later test writes into this folder, so a folder that could not be made fails the
        // run here.
        QVERIFY(m_dir.isValid());
        // A deck builder is started just to build the catalogue and is released at the end of this
        // statement. Each test then starts its own application.
        m_cards = CardCatalogue(*startDeckBuilder());
        QStringList names;
        // One pass over the catalogue fills all three picks, and each pick stops taking cards once
        // it is full.
        for (const Card& card : m_cards.cards()) {
            // Checking names keeps the four plain cards distinct. Two printings can share a name,
            // as browserLinesActOnTheirOwnPrinting shows, and the deck takes only one printing of
            // a name.
            if (ordinary(card) && !names.contains(card.name) && m_plain.size() < 4) {
                m_plain.append(&card);
                names.append(card.name);
            }
            // The unique card must not also be banned, an Alliance or a Box, so that only the
            // uniqueness rule acts on it in the tests.
            if (!m_unique && card.has(CardFlag::Unique) && !card.has(CardFlag::Banned) &&
                card.subType != "Alliance" && card.mainType != "Box")
                m_unique = &card;
            // Likewise the banned card must not be unique, an Alliance or a Box, so that only the
            // banned-card question comes up for it.
            if (!m_banned && card.has(CardFlag::Banned) && !card.has(CardFlag::Unique) &&
                card.subType != "Alliance" && card.mainType != "Box")
                m_banned = &card;
        }
        // If the catalogue lacks any of these picks, the whole run fails here instead of in some
        // later, less clear check.
        QCOMPARE(m_plain.size(), 4);
        QVERIFY(m_unique);
        QVERIFY(m_banned);
    }

    void browserListsEveryCardByTypeThenName()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QCOMPARE(window.windowTitle(), QStringLiteral("Valdrake, Ironvale:TCG Deck Builder"));
        const CardListView* browser = window.browser();
        // browserIds lists the card id shown in each row, in row order, so ids[row] names the card
        // on that line.
        const QList<qint16> ids = window.browserIds();

        // The browser and browserIds both hold one row per catalogue card, no more and no fewer.
        QCOMPARE(browser->model()->rowCount(), m_cards.cards().size());
        QCOMPARE(ids.size(), m_cards.cards().size());
        QSet<qint16> seen;
        // Each row's name must match its card. Each pair of adjacent rows must be ordered by main
        // type, then by name, both ignoring case. Equal names pass through the "<= 0", as with two
        // printings of one card.
        for (int row = 0; row < browser->model()->rowCount(); ++row) {
            const Card* card = m_cards.card(ids[row]);
            QVERIFY(card);
            QCOMPARE(line(browser, row), card->name);
            seen.insert(card->id);
            if (row == 0)
                continue;
            const Card* before = m_cards.card(ids[row - 1]);
            const int byType = before->mainType.compare(card->mainType, Qt::CaseInsensitive);
            QVERIFY2(byType < 0 || (byType == 0 &&
                                    before->name.compare(card->name, Qt::CaseInsensitive) <= 0),
                     qPrintable(before->name + " before " + card->name));
        }
        // The set of ids has the catalogue's size only when no card is listed twice and none is
        // missing.
        QCOMPARE(seen.size(), m_cards.cards().size());

        // The first line is chosen at start and its card shown.
        QCOMPARE(browser->currentIndex().row(), 0);
        QCOMPARE(window.detailPanel()->shownName(), line(browser, 0));
    }

    void clickingABrowserLineShowsItsCard()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The window is sized and exposed so that visualRect and the click use real geometry. Row
        // 5 has to lie inside the visible viewport at 1000 by 700.
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CardListView* browser = window.browser();
        const int row = 5;
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, lineCentre(browser, row));
        // The panel must show the card whose id browserIds gives for row 5, which is the line that
        // was clicked.
        QCOMPARE(window.detailPanel()->shownName(), m_cards.card(window.browserIds()[row])->name);
    }

    // A click on a column's header sorts the browser by it, a second the other way round, a
    // third gives the query's order back; the search still narrows what is shown.
    void browserHeaderSortsByItsColumn()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The unsorted order is captured before any header click, because the third click must
        // give back exactly this list.
        const QList<qint16> queryOrder = window.browserIds();
        // Checks each adjacent pair. For descending order it swaps which of the pair counts as
        // "before", so a single ascending test covers both directions. For example, costs [2, 1]
        // with descending true compare 1 before 2 and pass. Ties are broken by name, ignoring
        // case.
        const auto costOrder = [this](const QList<qint16>& ids, bool ascending) {
            for (qsizetype row = 1; row < ids.size(); ++row) {
                const Card* before = m_cards.card(ids[ascending ? row - 1 : row]);
                const Card* after = m_cards.card(ids[ascending ? row : row - 1]);
                if (before->cost > after->cost ||
                    (before->cost == after->cost &&
                     before->name.compare(after->name, Qt::CaseInsensitive) > 0))
                    return false;
            }
            return true;
        };
        clickHeader(window.browser(), CardListModel::CostColumn);
        QVERIFY(costOrder(window.browserIds(), true));
        QCOMPARE(line(window.browser(), 0), m_cards.card(window.browserIds()[0])->name);
        // The cost column holds a null QVariant for a card whose cost is below zero, and the cost
        // itself otherwise.
        QCOMPARE(window.browser()->model()->index(0, CardListModel::CostColumn).data(),
                 m_cards.card(window.browserIds()[0])->cost < 0
                     ? QVariant()
                     : QVariant(m_cards.card(window.browserIds()[0])->cost));

        // The search narrows the sorted list. There must be more than one card found for the order
        // check to mean anything. Each card kept has "the" in its name or its card text.
        QTest::keyClicks(window.searchBox(), "the");
        const QList<qint16> found = window.browserIds();
        QVERIFY(found.size() > 1);
        QVERIFY(costOrder(found, true));
        for (qint16 id : found)
            QVERIFY(m_cards.card(id)->name.contains("the", Qt::CaseInsensitive) ||
                    m_cards.card(id)->cardText.contains("the", Qt::CaseInsensitive));

        // The second click reverses the order while the search still holds, so the count of lines
        // does not change.
        clickHeader(window.browser(), CardListModel::CostColumn);
        QVERIFY(costOrder(window.browserIds(), false));
        QCOMPARE(window.browserIds().size(), found.size());
        // Clearing the search brings every card back, and the descending sort stays in force.
        window.searchBox()->clear();
        QVERIFY(costOrder(window.browserIds(), false));
        clickHeader(window.browser(), CardListModel::CostColumn);
        QCOMPARE(window.browserIds(), queryOrder);
    }

    // The two printings of one name are told apart by their expansion, and a line acts on
    // its own printing whatever the order: a click shows it, Enter adds it, a drag carries it.
    void browserLinesActOnTheirOwnPrinting()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // Shows the window with an empty deck open and active, so Return in the browser adds to
        // that deck.
        DeckWindow* deck = showWithDeck(window, prompter, {});
        QVERIFY(deck);
        QList<const Card*> printings;
        for (const Card& card : m_cards.cards()) {
            // Collects every printing with this exact name. Exactly two are expected, and they
            // must differ in expansion.
            if (card.name == "Hold the Line")
                printings.append(&card);
        }
        QCOMPARE(printings.size(), 2);
        QVERIFY(printings[0]->expansion != printings[1]->expansion);
        // Typing the name narrows the browser to the two printings.
        QTest::keyClicks(window.searchBox(), "Hold the Line");
        CardListView* browser = window.browser();
        // Each pass clicks the expansion header once more: the first pass sorts ascending and the
        // second descending.
        for (bool descending : {false, true}) {
            clickHeader(browser, CardListModel::ExpansionColumn);
            QCOMPARE(browser->model()->rowCount(), 2);
            const QString first =
                browser->model()->index(0, CardListModel::ExpansionColumn).data().toString();
            const QString second =
                browser->model()->index(1, CardListModel::ExpansionColumn).data().toString();
            // The rows are in descending order exactly when the first expansion sorts after the
            // second.
            QCOMPARE(first.compare(second) > 0, descending);
            for (int row = 0; row < 2; ++row) {
                const QString expansion =
                    browser->model()->index(row, CardListModel::ExpansionColumn).data().toString();
                // Each row is mapped back to its printing by the expansion text it shows, so the
                // check holds whatever the sort order.
                const Card* printing =
                    printings[0]->expansion == expansion ? printings[0] : printings[1];
                QCOMPARE(printing->expansion, expansion);
                QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                                  lineCentre(browser, row));
                QCOMPARE(window.detailPanel()->shownName(), printing->name);
                // The deck takes one printing of a name: the other is refused while it holds
                // this one, so each is taken out again.
                QTest::keyClick(browser, Qt::Key_Return);
                QCOMPARE(lines(deck->list()), listLines({entry(printing, 1)}));
                QCOMPARE(deck->document().entries.front().id, printing->id);
                // Undo empties the deck again, so the other printing is not refused on the next
                // row.
                window.findChild<QAction*>("undoAction")->trigger();
                QVERIFY(deck->document().entries.isEmpty());
                // After the undo the clicked row is still the only one selected, and
                // CardDrag::selectedRows reports that row alone, so a drag would carry this
                // printing.
                QCOMPARE(browser->selectionModel()->selectedRows().size(), 1);
                QCOMPARE(CardDrag::selectedRows(*browser), QList<int>{row});
            }
        }
    }

    void dragStartsWithTheLeftButtonAlone_data()
    {
        // The buttons are kept as an int and turned back into Qt::MouseButtons in the test.
        QTest::addColumn<int>("buttons");
        QTest::addColumn<bool>("starts");
        QTest::newRow("left") << int(Qt::LeftButton) << true;
        QTest::newRow("right") << int(Qt::RightButton) << false;
        QTest::newRow("left and right") << int(Qt::LeftButton | Qt::RightButton) << false;
    }

    void dragStartsWithTheLeftButtonAlone()
    {
        QFETCH(int, buttons);
        QFETCH(bool, starts);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CardListView* browser = window.browser();
        // Recording the rows instead of dragging: a real drag would wait for the button's
        // release.
        QList<int> dragged;
        // The drag factory is replaced by one that records the rows it is given and returns
        // nullptr. If no drag ever starts, dragged stays empty.
        browser->setDragData([&dragged](const QList<int>& rows) {
            dragged = rows;
            return nullptr;
        });

        QWidget* viewport = browser->viewport();
        const QPoint from = lineCentre(browser, 2);
        const Qt::MouseButtons held(buttons);
        // The press names the left button whenever it is held. For example, left and right
        // together give a press of LeftButton with both buttons in its button state.
        const Qt::MouseButton first =
            held.testFlag(Qt::LeftButton) ? Qt::LeftButton : Qt::RightButton;
        QMouseEvent press(QEvent::MouseButtonPress, from, viewport->mapToGlobal(from), first, held,
                          Qt::NoModifier);
        QApplication::sendEvent(viewport, &press);
        // Three moves of 20 pixels each carry the pointer 60 pixels to the right, which is more
        // than the usual drag distance.
        for (int step = 1; step <= 3; ++step) {
            const QPoint to = from + QPoint(step * 20, 0);
            // Moves carry NoButton as their button and the held set as their state, as real mouse
            // moves do.
            QMouseEvent move(QEvent::MouseMove, to, viewport->mapToGlobal(to), Qt::NoButton, held,
                             Qt::NoModifier);
            QApplication::sendEvent(viewport, &move);
        }
        // Only the left button alone starts a drag, and that drag carries row 2, the row pressed
        // on.
        QCOMPARE(dragged, starts ? QList<int>{2} : QList<int>{});
    }

    void doubleClickOnTheCardTextOpensTheViewer()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // Row 0 is the card shown at start, so its name and text are what the viewer should show.
        const Card* shown = m_cards.card(window.browserIds()[0]);
        auto* cardText = window.detailPanel()->findChild<QPlainTextEdit*>();
        QVERIFY(cardText);
        // With no position given, the double-click lands in the middle of the card text's
        // viewport.
        QTest::mouseDClick(cardText->viewport(), Qt::LeftButton);

        // The checks run as soon as the double-click returns, so the viewer is already a child of
        // the window and on screen without a blocking loop of its own.
        auto* viewer = window.findChild<CardTextDialog*>();
        QVERIFY(viewer);
        QVERIFY(viewer->isModal());
        QCOMPARE(viewer->windowTitle(), "Card Text for " + shown->name);
        QCOMPARE(viewer->findChild<QPlainTextEdit*>()->toPlainText(), shown->cardText);
        viewer->findChild<QPushButton*>()->click();
        // QTRY_VERIFY keeps polling until its timeout, because the dialog may leave the window's
        // children only some time after its button is clicked.
        QTRY_VERIFY(!window.findChild<CardTextDialog*>());
    }

    void newDeckAsksForPropertiesFirstAndStartsUnchanged()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        // Starts as true, so a callback that never runs also fails the check that follows newDeck.
        bool windowShownDuringDialog = true;
        onNextDialog([&](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("DeckPropertiesDialog"));
            // The deck window already exists while the properties dialog is open, but it must not
            // be visible yet.
            windowShownDuringDialog = window.deckWindows().at(0)->isVisible();
            dialog->findChild<QLineEdit*>("deckNameEdit")->setText("Iron Wolves");
            dialog->findChild<QPushButton*>("doneButton")->click();
        });
        // newDeck returns only after the queued callback has named the deck and clicked Done.
        DeckWindow* deck = window.newDeck();
        QVERIFY(!windowShownDuringDialog);
        QCOMPARE(window.deckWindows(), QList<DeckWindow*>{deck});
        // "[*]" is where the caption shows unsaved changes.
        QCOMPARE(deck->windowTitle(), QStringLiteral("Iron Wolves[*]"));
        // A new deck opens unchanged and with no path, even though a name was set for it.
        QVERIFY(!deck->isWindowModified());
        QVERIFY(!deck->document().changed);
        QVERIFY(deck->document().path.isEmpty());
        // Nothing to lose: closing asks nothing.
        QVERIFY(deck->parentWidget()->close());
        QVERIFY(prompter.shown.isEmpty());
    }

    void dropFromTheBrowser_data()
    {
        QTest::addColumn<QList<int>>("inDeck");
        QTest::addColumn<QList<int>>("dropped");
        QTest::addColumn<QStringList>("expected");

        // "%N" stands for the name of plain(N). In the second row the card already in the deck
        // gains a copy and keeps the first line, and the new cards follow in the order they were
        // dropped.
        QTest::newRow("three new cards")
            << QList<int>{} << QList<int>{0, 1, 2} << QStringList{"1 - %0", "1 - %1", "1 - %2"};
        QTest::newRow("one already in the deck")
            << QList<int>{1} << QList<int>{0, 1, 2} << QStringList{"2 - %1", "1 - %0", "1 - %2"};
    }

    void dropFromTheBrowser()
    {
        QFETCH(QList<int>, inDeck);
        QFETCH(QList<int>, dropped);
        QFETCH(QStringList, expected);

        QList<DeckEntry> entries;
        for (int i : inDeck)
            entries.append(entry(plain(i), 1));
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeckFile(window, prompter, writeDeck("browser.ZDK", entries));
        QVERIFY(deck);

        QList<qint16> ids;
        for (int i : dropped)
            ids.append(plain(i)->id);
        // The mime data stays owned here, and the drop does not take it over.
        std::unique_ptr<QMimeData> data(DeckMime::browserLines(ids));
        QVERIFY(dragOnto(deck, data.get()));

        // QStringLiteral("%%1").arg(i) gives "%0" to "%3". For example, i = 1 yields "%1", which
        // is replaced by plain(1)'s name.
        for (QString& line : expected) {
            for (int i = 0; i < m_plain.size(); ++i)
                line.replace(QStringLiteral("%%1").arg(i), plain(i)->name);
        }
        QCOMPARE(lines(deck->list()), expected);
        // A drop marks the deck changed, and no message is shown for cards the rules accept.
        QVERIFY(deck->document().changed);
        QVERIFY(prompter.shown.isEmpty());
    }

    void dropFromAnotherDeckAddsOneCopyOfEachCard()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* a = openDeckFile(window, prompter,
                                     writeDeck("a.ZDK", {entry(plain(0), 3), entry(plain(1), 2)}));
        DeckWindow* b = openDeckFile(window, prompter, writeDeck("b.ZDK", {entry(plain(1), 1)}));
        QVERIFY(a && b);
        // Each deck window has its own tag, and the deck mime data carries the tag of the deck it
        // came from.
        QVERIFY(a->tag() != b->tag());

        // Carries every entry of deck a under a's tag.
        std::unique_ptr<QMimeData> data(DeckMime::deckLines(a->tag(), a->document().entries));
        QVERIFY(dragOnto(b, data.get()));
        // One copy per line goes in, whatever the source count: plain(1) goes from 1 to 2 even
        // though a holds 2 copies, and plain(0) goes in at 1, not at 3.
        QCOMPARE(lines(b->list()), (QStringList{"2 - " + plain(1)->name, "1 - " + plain(0)->name}));
        QVERIFY(b->document().changed);
        // The source deck is not touched.
        QCOMPARE(lines(a->list()), (QStringList{"3 - " + plain(0)->name, "2 - " + plain(1)->name}));
    }

    void dropOnItsOwnListDoesNothing()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* a = openDeckFile(window, prompter, writeDeck("own.ZDK", {entry(plain(0), 3)}));
        QVERIFY(a);
        std::unique_ptr<QMimeData> data(DeckMime::deckLines(a->tag(), a->document().entries));
        // The deck's own data is refused both through the drag events and through dropCards
        // directly, and the deck stays unchanged.
        QVERIFY(!dragOnto(a, data.get()));
        QVERIFY(!a->dropCards(data.get()));
        QCOMPARE(lines(a->list()), QStringList{"3 - " + plain(0)->name});
        QVERIFY(!a->document().changed);
    }

    void dropOfForeignDataDoesNothing()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeckFile(window, prompter, writeDeck("foreign.ZDK", {}));
        QVERIFY(deck);
        // Plain text holding a card id is not one of the deck's drag types, so it is refused.
        QMimeData text;
        text.setText(QString::number(plain(0)->id));
        QVERIFY(!dragOnto(deck, &text));
        // Our type, but not whole: the ids are cut short.
        QMimeData cut;
        cut.setData(DeckMime::browserLinesType, QByteArray("\0\0\0\5\0", 5));
        QVERIFY(!dragOnto(deck, &cut));
        // Neither drop added a line, and the deck stays unchanged.
        QCOMPARE(deck->list()->count(), 0);
        QVERIFY(!deck->document().changed);
    }

    void dropKeepsTheDeckWithinWhatAFileHolds_data()
    {
        QTest::addColumn<int>("copies");
        QTest::addColumn<int>("dropped");
        QTest::addColumn<bool>("added");

        // A deck without a duplicate limit: a card of the deck or another, by its index in
        // m_plain; -1 is a banned card.
        QTest::newRow("a copy more in a deck of 32767") << 32767 << 0 << false;
        QTest::newRow("a new card in a deck of 32767") << 32767 << 1 << false;
        QTest::newRow("no question about a banned card that cannot go in") << 32767 << -1 << false;
        // 32766 + 1 = 32767, the largest qint16, so the new card fits. At 32767 any further copy
        // would pass that limit.
        QTest::newRow("a new card in a deck of 32766") << 32766 << 1 << true;
    }

    // Whatever goes in, the saved deck opens again.
    void dropKeepsTheDeckWithinWhatAFileHolds()
    {
        QFETCH(int, copies);
        QFETCH(int, dropped);
        QFETCH(bool, added);

        DeckHeader noLimit;
        // A maxCopies of 0 is the deck without a duplicate limit that the data rows rely on.
        noLimit.maxCopies = 0;
        const QString path = writeDeck("full.ZDK", {entry(plain(0), qint16(copies))}, noLimit);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeckFile(window, prompter, path);
        QVERIFY(deck);
        // An index of -1 in the data selects the banned card.
        const Card* card = dropped < 0 ? m_banned : plain(dropped);
        // One Yes is queued for the banned card's question. The data row names the case where no
        // question comes, so this answer may remain unused.
        prompter.yesNoAnswers << true;
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({card->id}));
        // The drop is accepted even when nothing goes in; the refusal is told through the
        // prompter.
        QVERIFY(dragOnto(deck, data.get()));

        QStringList expected{QString::number(copies) + " - " + plain(0)->name};
        if (added) {
            expected.append("1 - " + card->name);
            QVERIFY(prompter.shown.isEmpty());
        } else {
            // Exactly one warning is shown, with the caption and the deck-full text.
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
            QCOMPARE(prompter.shown[0].text, deckFullText());
            QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        }
        QCOMPARE(lines(deck->list()), expected);
        // The deck counts as changed only when a card went in.
        QCOMPARE(deck->document().changed, added);

        // Cleared so that the reopen below starts from an empty record of prompts.
        prompter.shown.clear();
        // The save writes the deck even when nothing changed. Reopening the file then proves that
        // the saved deck reads back with the same lines.
        QCOMPARE(deck->save(), DeckWindow::SaveOutcome::Written);
        DeckWindow* reopened = openDeckFile(window, prompter, path);
        QVERIFY(reopened);
        QCOMPARE(lines(reopened->list()), expected);
    }

    void ruleVerdictsInADrop_data()
    {
        QTest::addColumn<bool>("bannedAnswer");
        QTest::addColumn<bool>("bannedAdded");
        QTest::newRow("banned card answered Yes") << true << true;
        QTest::newRow("banned card answered No") << false << false;
    }

    // A refused card is named and skipped; the cards after it in the same drop still go in.
    void ruleVerdictsInADrop()
    {
        QFETCH(bool, bannedAnswer);
        QFETCH(bool, bannedAdded);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The deck already holds the unique card, so a second copy of it in the drop is refused.
        DeckWindow* deck =
            openDeckFile(window, prompter, writeDeck("rules.ZDK", {entry(m_unique, 1)}));
        QVERIFY(deck);
        // A single answer is queued, for the banned card's question. The unique card's refusal is
        // a warning and needs no answer.
        prompter.yesNoAnswers << bannedAnswer;
        // The drop order is: a plain card, the refused unique card, the banned card that is asked
        // about, then another plain card.
        std::unique_ptr<QMimeData> data(
            DeckMime::browserLines({plain(0)->id, m_unique->id, m_banned->id, plain(1)->id}));
        QVERIFY(dragOnto(deck, data.get()));

        // The banned card is asked about as it comes; the refusal is told once the drop is in.
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[0].title, deckBuilderCaption());
        QVERIFY(prompter.shown[0].text.startsWith("Warning! " + m_banned->name));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(prompter.shown[1].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[1].text, m_unique->name + " is unique and already in your Deck.");
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Warning);

        // The unique card comes first, from the file. The cards that go in follow in drop order,
        // with the banned card between them only when the answer was Yes.
        QStringList expected{"1 - " + m_unique->name, "1 - " + plain(0)->name};
        if (bannedAdded)
            expected.append("1 - " + m_banned->name);
        expected.append("1 - " + plain(1)->name);
        QCOMPARE(lines(deck->list()), expected);
    }

    void deleteKeyRemovesTheSelectedEntries_data()
    {
        QTest::addColumn<QList<int>>("selected");
        QTest::addColumn<int>("key");
        QTest::addColumn<QList<int>>("kept");

        QTest::newRow("two of three") << QList<int>{0, 2} << int(Qt::Key_Delete) << QList<int>{1};
        QTest::newRow("all") << QList<int>{0, 1, 2} << int(Qt::Key_Delete) << QList<int>{};
        QTest::newRow("nothing selected")
            << QList<int>{} << int(Qt::Key_Delete) << QList<int>{0, 1, 2};
        // Backspace is not a delete key here: the selected line stays.
        QTest::newRow("another key")
            << QList<int>{0} << int(Qt::Key_Backspace) << QList<int>{0, 1, 2};
    }

    void deleteKeyRemovesTheSelectedEntries()
    {
        QFETCH(QList<int>, selected);
        QFETCH(int, key);
        QFETCH(QList<int>, kept);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QList<DeckEntry> entries{entry(plain(0), 2), entry(plain(1), 1), entry(plain(2), 4)};
        DeckWindow* deck = openDeckFile(window, prompter, writeDeck("delete.ZDK", entries));
        QVERIFY(deck);
        CardList* deckList = deck->list();
        // The selection is cleared first, so only the rows of the data row are selected when the
        // key arrives.
        deckList->clearSelection();
        for (int row : selected)
            deckList->item(row)->setSelected(true);
        QTest::keyClick(deckList, Qt::Key(key));

        QStringList expected;
        for (int row : kept)
            expected.append(DeckDocument::listLine(entries[row]));
        QCOMPARE(lines(deckList), expected);
        // The deck is changed only when some line went out. For example, "nothing selected" keeps
        // 3 of 3 lines, so the deck stays unchanged.
        QCOMPARE(deck->document().changed, kept.size() != entries.size());
    }

    void clickingADeckLineShowsItsCard()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        DeckWindow* deck = openDeckFile(
            window, prompter, writeDeck("click.ZDK", {entry(plain(0), 1), entry(plain(1), 1)}));
        QVERIFY(deck);
        QVERIFY(QTest::qWaitForWindowExposed(deck));
        CardList* deckList = deck->list();
        // Clicks the second line of the deck, and the panel must then show plain(1).
        QTest::mouseClick(deckList->viewport(), Qt::LeftButton, {},
                          deckList->visualItemRect(deckList->item(1)).center());
        QCOMPARE(window.detailPanel()->shownName(), plain(1)->name);
    }

    void quantityZeroTakesTheEntryOut()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeckFile(
            window, prompter, writeDeck("quantity.ZDK", {entry(plain(0), 3), entry(plain(1), 2)}));
        QVERIFY(deck);
        // Queued before editQuantity, which opens the quantity dialog modally and returns only
        // after Done.
        onNextDialog([](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("QuantityDialog"));
            dialog->findChild<QLineEdit*>("quantityEdit")->setText("0");
            dialog->findChild<QPushButton*>("doneButton")->click();
        });
        deck->editQuantity(0);
        // A quantity of zero removes the line entirely and leaves only the other entry.
        QCOMPARE(lines(deck->list()), QStringList{"2 - " + plain(1)->name});
        QVERIFY(deck->document().changed);
    }

    // A legal deck of 60 counted copies with "Box Power" cards beside them: the size rule does
    // not count those, and neither may the quantity dialog.
    void quantityDialogLeavesALegalDeckAlone_data()
    {
        // The test itself checks each id against the catalogue: the card must exist and its rarity
        // must be "Box Power".
        QTest::addColumn<QList<int>>("boxPower");
        QTest::newRow("a Box card") << QList<int>{241};
        QTest::newRow("a Box card and a Box Power command") << QList<int>{241, 246};
        QTest::newRow("a Box Power command alone") << QList<int>{246};
    }

    void quantityDialogLeavesALegalDeckAlone()
    {
        QFETCH(QList<int>, boxPower);
        DeckHeader noLimit;
        noLimit.maxCopies = 0;
        // Three entries of 20 give 60 counted copies. The deck has no duplicate limit, so 20
        // copies of one card are allowed.
        QList<DeckEntry> entries{entry(plain(0), 20), entry(plain(1), 20), entry(plain(2), 20)};
        for (int id : boxPower) {
            const Card* card = m_cards.card(qint16(id));
            QVERIFY(card);
            QCOMPARE(card->rarity, QStringLiteral("Box Power"));
            entries.append(entry(card, 1));
        }
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        DeckWindow* deck = openDeckFile(window, prompter, writeDeck("legal.ZDK", entries, noLimit));
        QVERIFY(deck);
        QVERIFY(QTest::qWaitForWindowExposed(deck));

        // Opens the quantity dialog on every line in turn, reads the number it shows and clicks
        // Done without changing it.
        for (int row = 0; row < entries.size(); ++row) {
            QString shown;
            onNextDialog([&shown](QWidget* dialog) {
                QCOMPARE(dialog->objectName(), QStringLiteral("QuantityDialog"));
                shown = dialog->findChild<QLineEdit*>("quantityEdit")->text();
                QTest::mouseClick(dialog->findChild<QPushButton*>("doneButton"), Qt::LeftButton);
            });
            doubleClickLine(deck, row);
            // The dialog must show the entry's own count, the Box Power lines included.
            QCOMPARE(shown, QString::number(entries[row].count));
        }
        // Confirming unchanged counts shows no message and leaves the deck unchanged.
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(lines(deck->list()), listLines(entries));
        QVERIFY(!deck->document().changed);
    }

    // The arrows and the box take the same size limit: a deck of 60 with room for 60 gets no
    // copy more either way.
    void quantityKeepsTheSizeLimitBothWaysIn_data()
    {
        QTest::addColumn<bool>("typed");
        QTest::newRow("up arrow") << false;
        QTest::newRow("typed into the box") << true;
    }

    void quantityKeepsTheSizeLimitBothWaysIn()
    {
        QFETCH(bool, typed);
        DeckHeader noLimit;
        noLimit.maxCopies = 0;
        // 20 + 20 + 20 = 60, a deck already at its size limit.
        const QList<DeckEntry> entries{entry(plain(0), 20), entry(plain(1), 20),
                                       entry(plain(2), 20)};
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        DeckWindow* deck =
            openDeckFile(window, prompter, writeDeck("full60.ZDK", entries, noLimit));
        QVERIFY(deck);
        QVERIFY(QTest::qWaitForWindowExposed(deck));

        // Typing replaces the 20 on row 0 with 50, which would give 20 + 20 + 50 = 90. One step of
        // the up arrow would give 61. Both are over 60.
        onNextDialog([typed](QWidget* dialog) {
            if (typed) {
                auto* quantityEdit = dialog->findChild<QLineEdit*>("quantityEdit");
                quantityEdit->selectAll();
                QTest::keyClicks(quantityEdit, "50");
            } else {
                ScrollBarArrows::press(dialog->findChild<QScrollBar*>("quantityBar"),
                                       ScrollBarArrows::Press::UpArrow);
            }
            QTest::mouseClick(dialog->findChild<QPushButton*>("doneButton"), Qt::LeftButton);
        });
        doubleClickLine(deck, 0);

        // The total stays at 60 whichever way the quantity was entered.
        QCOMPARE(deck->document().totalCount(), 60);
        QCOMPARE(lines(deck->list()), listLines(entries));
        // At least one warning must appear, and every message shown is the size-limit warning.
        QVERIFY(!prompter.shown.isEmpty());
        for (const ScriptedPrompter::Shown& shown : prompter.shown) {
            QCOMPARE(shown.title, QStringLiteral("Valdrake"));
            QCOMPARE(shown.text, QStringLiteral("This action will exceed your deck size limit!"));
        }
    }

    // A deck at its size limit of 20, every copy one card's, made as a player makes it: Ctrl+N
    // with the Maximum Deck Size 20, a card dragged in, its quantity typed as 20. In the quantity
    // dialog the up arrow is then held down, the real message box answered, and the arrow let go:
    // one warning, and the count stays.
    void holdingTheUpArrowOfAFullDeckWarnsOnce()
    {
        // No prompter is given, so real message boxes appear, and the timer below answers them.
        const auto app = startDeckBuilder();
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        // The window must be active for Ctrl+N to reach its shortcut.
        QVERIFY(QTest::qWaitForWindowActive(&window));

        // The properties dialog for the new deck: the maximum size is set to 20 and the first
        // copy-limit choice is picked.
        onNextDialog([](QWidget* dialog) {
            QCOMPARE(dialog->objectName(), QStringLiteral("DeckPropertiesDialog"));
            auto* maxSizeEdit = child<QLineEdit>(dialog, "maxSizeEdit");
            maxSizeEdit->selectAll();
            QTest::keyClicks(maxSizeEdit, "20");
            child<QComboBox>(dialog, "copyLimitChoice")->setCurrentIndex(0);
            click(dialog, "doneButton");
        });
        QTest::keyClick(&window, Qt::Key_N, Qt::ControlModifier);
        QCOMPARE(window.deckWindows().size(), 1);
        DeckWindow* deck = window.deckWindows().first();
        // The typed maximum size reached the deck's header.
        QCOMPARE(deck->document().header.maxSize, qint16(20));
        QVERIFY(QTest::qWaitForWindowExposed(deck));
        // One card is dragged in first, so the quantity dialog below has a line to act on.
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(0)->id}));
        QVERIFY(dragOnto(deck, data.get()));
        // Typing 20 replaces the count, and Enter confirms it, making the deck full at 20.
        onNextDialog([](QWidget* dialog) {
            auto* quantityEdit = child<QLineEdit>(dialog, "quantityEdit");
            quantityEdit->selectAll();
            QTest::keyClicks(quantityEdit, "20");
            QTest::keyClick(quantityEdit, Qt::Key_Return);
        });
        doubleClickLine(deck, 0);
        QCOMPARE(lines(deck->list()), QStringList{"20 - " + plain(0)->name});

        // boxesWhileHeld starts at -1, so a dialog callback that never ran shows up in the checks.
        int boxes = 0;
        int boxesWhileHeld = -1;
        QStringList said;
        QTimer answerer;
        answerer.setInterval(20);
        // Every 20 ms, any modal QMessageBox is answered with Ok, and its caption and text are
        // recorded first.
        connect(&answerer, &QTimer::timeout, [&] {
            if (auto* box = qobject_cast<QMessageBox*>(QApplication::activeModalWidget())) {
                ++boxes;
                said << box->windowTitle() << box->text();
                box->button(QMessageBox::Ok)->click();
            }
        });
        // Nothing here stops before the dialog is closed: a failed check would leave it open.
        QStringList shown;
        onNextDialog([&](QWidget* dialog) {
            auto* bar = child<QScrollBar>(dialog, "quantityBar");
            // The answerer starts only now, so any box it records comes from the quantity dialog.
            answerer.start();
            ScrollBarArrows::holdUpArrow(bar);
            // Long enough for the bar to step on by itself many times.
            QTest::qWait(1500);
            shown << child<QLineEdit>(dialog, "quantityEdit")->text();
            // No warning may appear while the arrow is still held down.
            boxesWhileHeld = boxes;
            ScrollBarArrows::letGoOfUpArrow(bar);
            // After the arrow is released, waits up to two seconds for the first warning.
            QTest::qWaitFor([&boxes] { return boxes > 0; }, 2000);
            // Time for a second warning, should one come.
            QTest::qWait(300);
            shown << child<QLineEdit>(dialog, "quantityEdit")->text();
            click(dialog, "doneButton");
        });
        doubleClickLine(deck, 0);
        // Stopped only after the quantity dialog has closed, so a late box could still be counted.
        answerer.stop();

        // The warning comes once, only after release, and the count stays at 20 both while the
        // arrow is held and after it is released.
        QCOMPARE(boxesWhileHeld, 0);
        QCOMPARE(boxes, 1);
        QCOMPARE(said, (QStringList{"Valdrake", "This action will exceed your deck size limit!"}));
        QCOMPARE(shown, (QStringList{"20", "20"}));
        QCOMPARE(lines(deck->list()), QStringList{"20 - " + plain(0)->name});
        QVERIFY(QApplication::activeModalWidget() == nullptr);
    }

    // Keys typed into the quantity dialog as it opens replace the count, and the arrows step on
    // from the number typed; Enter takes it.
    void typedQuantityReplacesTheCount_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<QString>("typed");
        QTest::addColumn<int>("arrow");
        QTest::addColumn<int>("quantity");

        // The duplicate limit of the deck is 6.
        QTest::newRow("4 typed over 1") << 1 << "4" << 0 << 4;
        // The 3 replaces the 6 instead of being added to it, since "63" would pass the limit of 6.
        // The down arrow then steps 3 - 1 = 2.
        QTest::newRow("down arrow after 3 typed over 6") << 6 << "3" << -1 << 2;
        // The 3 replaces the 1, and the up arrow steps 3 + 1 = 4.
        QTest::newRow("up arrow after 3 typed over 1") << 1 << "3" << 1 << 4;
    }

    void typedQuantityReplacesTheCount()
    {
        QFETCH(int, start);
        QFETCH(QString, typed);
        QFETCH(int, arrow);
        QFETCH(int, quantity);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 700);
        window.show();
        DeckWindow* deck = openDeckFile(window, prompter,
                                        writeDeck("typed.ZDK", {entry(plain(0), qint16(start))}));
        QVERIFY(deck);
        QVERIFY(QTest::qWaitForWindowExposed(deck));

        QString focused;
        QString shown;
        onNextDialog([&](QWidget* dialog) {
            // The test waits for the dialog to be active so that its focus widget is set before
            // any keys are sent.
            QTest::qWaitForWindowActive(dialog);
            QWidget* keys = dialog->focusWidget();
            // Without a focus widget the dialog is closed, so the test does not hang. focused
            // stays empty, and the check after the double-click then fails.
            if (!keys) {
                dialog->close();
                return;
            }
            focused = keys->objectName();
            // The keys go to whichever widget has the focus, which must be the quantity box.
            QTest::keyClicks(keys, typed);
            if (arrow != 0)
                ScrollBarArrows::press(child<QScrollBar>(dialog, "quantityBar"),
                                       arrow > 0 ? ScrollBarArrows::Press::UpArrow
                                                 : ScrollBarArrows::Press::DownArrow);
            // The box is read before Enter closes the dialog.
            shown = child<QLineEdit>(dialog, "quantityEdit")->text();
            QTest::keyClick(keys, Qt::Key_Return);
        });
        doubleClickLine(deck, 0);

        QCOMPARE(focused, QStringLiteral("quantityEdit"));
        QCOMPARE(shown, QString::number(quantity));
        QCOMPARE(lines(deck->list()),
                 QStringList{QString::number(quantity) + " - " + plain(0)->name});
        QVERIFY(prompter.shown.isEmpty());
    }

    // Many cards dropped at once: every refusal in one message that lists them; the question
    // about a banned card still comes for that card.
    void refusalsOfOneDropComeInOneMessage()
    {
        // The banned card comes first, followed by 26 ordinary cards with distinct names that are
        // not Box Power, for 27 ids. The unique card is then added twice, giving 29 ids.
        QList<qint16> ids{m_banned->id};
        QStringList names{m_banned->name};
        for (const Card& card : m_cards.cards()) {
            if (ordinary(card) && card.rarity != "Box Power" && !names.contains(card.name) &&
                ids.size() < 27) {
                ids.append(card.id);
                names.append(card.name);
            }
        }
        QCOMPARE(ids.size(), 27);
        ids << m_unique->id << m_unique->id;

        DeckHeader small;
        // A maximum size of 20 lets the banned card and 19 others fill the deck.
        small.maxSize = 20;
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = openDeckFile(window, prompter, writeDeck("many.ZDK", {}, small));
        QVERIFY(deck);
        // Yes is queued for the banned card's question, so it goes in.
        prompter.yesNoAnswers << true;
        std::unique_ptr<QMimeData> data(DeckMime::browserLines(ids));
        QVERIFY(dragOnto(deck, data.get()));

        // The banned card and 19 others fill the deck; 7 others and the unique card do not fit.
        QCOMPARE(deck->document().totalCount(), 20);
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Question);
        QVERIFY(prompter.shown[0].text.startsWith("Warning! " + m_banned->name));
        QCOMPARE(prompter.shown[1].title, deckBuilderCaption());
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Warning);
        // The refusals arrive as one message, with the lines separated by "\r\n".
        const QStringList listed = prompter.shown[1].text.split("\r\n");
        QStringList refused;
        // names[0] is the banned card and names[1] to names[19] fill the deck, so names[20] to
        // names[26] are the seven refused cards.
        for (qsizetype i = 20; i < 27; ++i)
            refused.append("Adding " + names[i] + " will your exceed your Deck Size Limit.");
        refused.append("Adding " + m_unique->name + " will your exceed your Deck Size Limit.");
        // Only the last eight lines of the message are compared, so any text before the list is
        // left unchecked.
        QCOMPARE(listed.mid(listed.size() - refused.size()), refused);
    }

    void saveAsOntoAnExistingFile_data()
    {
        QTest::addColumn<bool>("overwrite");
        QTest::newRow("answered No") << false;
        QTest::newRow("answered Yes") << true;
    }

    void saveAsOntoAnExistingFile()
    {
        QFETCH(bool, overwrite);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QString original = writeDeck("original.ZDK", {entry(plain(0), 2)});
        DeckWindow* deck = openDeckFile(window, prompter, original);
        QVERIFY(deck);
        const QString other = writeDeck("other.ZDK", {entry(plain(1), 4), entry(plain(2), 1)});
        // The target file's bytes are read before the save, so that a refused overwrite can be
        // checked byte for byte.
        QFile file(other);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();

        // The save dialog's answer is queued first, then the answer to "Overwrite?".
        prompter.saveFileAnswers << other;
        prompter.yesNoAnswers << overwrite;
        const DeckWindow::SaveOutcome outcome = deck->saveAs();

        // The save dialog is recorded with the deck's current path as its text, followed by the
        // overwrite question.
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Save Deck"));
        QCOMPARE(prompter.shown[0].text, original);
        QCOMPARE(prompter.shown[1].text, QStringLiteral("Overwrite?"));
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Warning);

        Deck written;
        QString error;
        // The other file must still read as a deck either way: as the new deck, or unchanged.
        QVERIFY(DeckFile::read(other, &written, &error));
        if (overwrite) {
            QCOMPARE(outcome, DeckWindow::SaveOutcome::Written);
            QCOMPARE(deck->document().path, other);
            QCOMPARE(written.entries.size(), 1);
            QCOMPARE(written.entries[0].id, plain(0)->id);
        } else {
            QCOMPARE(outcome, DeckWindow::SaveOutcome::Cancelled);
            QCOMPARE(deck->document().path, original);
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), before);
        }
    }

    // A disk without room for the changed deck: the message says why in the system's words, and
    // the file on disk and the window's own file stay as they were.
    void aSaveTheDiskRefusesKeepsEveryFile_data()
    {
        QTest::addColumn<QString>("command");
        QTest::newRow("Save") << "&Save";
        QTest::newRow("Save As onto another deck") << "Save &As";
    }

    void aSaveTheDiskRefusesKeepsEveryFile()
    {
        QFETCH(QString, command);

        // A folder of its own, so the file list check sees only the two decks written here.
        QTemporaryDir dir;
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QString own =
            writeDeckFile(dir.filePath("own.ZDK"), {entry(plain(0), 2), entry(plain(1), 1)});
        const QString other = writeDeckFile(dir.filePath("other.ZDK"), {entry(plain(3), 1)});
        DeckWindow* deck = openDeckFile(window, prompter, own);
        QVERIFY(deck);
        // The drop makes the deck three entries long and changed.
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(2)->id}));
        QVERIFY(dragOnto(deck, data.get()));
        // Save writes to the deck's own file, while Save As writes onto the other deck.
        const QString target = command == "&Save" ? own : other;
        const QByteArray before = bytesOf(target);
        // These answers are used only by Save As; Save does not ask.
        prompter.saveFileAnswers << other;
        prompter.yesNoAnswers << true;
        {
            // The changed deck is 92 + 3 x 44 bytes; one byte less fits.
            const FileSizeLimit fullDisk(92 + 3 * 44 - 1);
            fileCommand(window, command)->trigger();
        }

        QVERIFY(!prompter.shown.isEmpty());
        QCOMPARE(prompter.shown.last().title, deckBuilderCaption());
        // The message names the target with native separators and gives the system's reason as the
        // refusal text.
        QCOMPARE(prompter.shown.last().text,
                 QStringLiteral("The deck file \"%1\" cannot be written: %2")
                     .arg(QDir::toNativeSeparators(target), FileSizeLimit::refusal()));
        QCOMPARE(prompter.shown.last().icon, Prompter::Icon::Warning);
        // The refused write leaves the target's bytes as they were.
        QVERIFY(bytesOf(target) == before);
        // No other file is left behind in the folder, only the two decks.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList({"other.ZDK", "own.ZDK"}));
        // The deck keeps its own path and stays changed, even after a refused Save As.
        QCOMPARE(deck->document().path, own);
        QVERIFY(deck->document().changed);

        // With room again the same command writes the deck.
        prompter.saveFileAnswers << other;
        prompter.yesNoAnswers << true;
        fileCommand(window, command)->trigger();
        Deck written;
        QString error;
        QVERIFY2(DeckFile::read(target, &written, &error), qPrintable(error));
        QCOMPARE(written.entries.size(), 3);
        // 92 + 3 × 44 = 224 bytes, the full size, which the limit above refused at 223.
        QCOMPARE(bytesOf(target).size(), 92 + 3 * 44);
        QVERIFY(!deck->document().changed);
    }

    void saveAsAddsTheDeckExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("existing");
        QTest::addColumn<QString>("saved");
        QTest::addColumn<bool>("asked");

        // A name without an extension gets .ZDK added, and no question is asked.
        QTest::newRow("no extension") << "Wolves" << QString() << "Wolves.ZDK" << false;
        // When the name with its added extension already exists, the user is asked whether to
        // overwrite it.
        QTest::newRow("the final name exists") << "Taken"
                                               << "Taken.ZDK"
                                               << "Taken.ZDK" << true;
        // A file named exactly as typed exists, but the final name differs, so no question is
        // asked and that file is left alone.
        QTest::newRow("only the typed name exists") << "Bare"
                                                    << "Bare"
                                                    << "Bare.ZDK" << false;
        // A name with another extension is kept as typed.
        QTest::newRow("another extension") << "Wolves.bak" << QString() << "Wolves.bak" << false;
    }

    void saveAsAddsTheDeckExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, existing);
        QFETCH(QString, saved);
        QFETCH(bool, asked);

        QTemporaryDir dir;
        // Bytes that are not a deck, used to show whether a file of the same name was replaced or
        // left alone.
        const QByteArray other("not a deck of this deck window");
        if (!existing.isEmpty()) {
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::WriteOnly));
            file.write(other);
        }
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck =
            openDeckFile(window, prompter, writeDeck("named.ZDK", {entry(plain(0), 2)}));
        QVERIFY(deck);
        prompter.saveFileAnswers << dir.filePath(typed);
        // Yes is queued for any overwrite question. Rows that ask nothing leave it unused.
        prompter.yesNoAnswers << true;
        QCOMPARE(deck->saveAs(), DeckWindow::SaveOutcome::Written);

        // The overwrite question appears only in the row whose final name already existed.
        QCOMPARE(prompter.texts().contains(QStringLiteral("Overwrite?")), asked);
        QCOMPARE(deck->document().path, dir.filePath(saved));
        Deck written;
        QString error;
        QVERIFY2(DeckFile::read(dir.filePath(saved), &written, &error), qPrintable(error));
        QCOMPARE(written.entries.size(), 1);
        QCOMPARE(written.entries[0].id, plain(0)->id);
        // The Open dialog lists what was written.
        const QStringList listed = QDir(dir.path()).entryList({"*.ZDK"}, QDir::Files);
        // The "*.ZDK" filter lists the saved file only when its name ends in .ZDK. For example,
        // "Wolves.bak" is not listed.
        QCOMPARE(listed.contains(saved), saved.endsWith(".ZDK"));
        // A file that existed under another name than the one saved, such as "Bare", must still
        // hold its own bytes.
        if (existing != saved && !existing.isEmpty()) {
            QFile file(dir.filePath(existing));
            QVERIFY(file.open(QIODevice::ReadOnly));
            QCOMPARE(file.readAll(), other);
        }
    }

    void saveOfANeverSavedDeckAsksForAName()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The properties dialog of the new deck is closed, and newDeck still returns a deck.
        closeNextDialog();
        DeckWindow* deck = window.newDeck();
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(0)->id}));
        QVERIFY(deck->dropCards(data.get()));

        const QString path = m_dir.filePath("fresh.ZDK");
        // Any earlier file of this name is removed, so the save asks no overwrite question.
        QFile::remove(path);
        prompter.saveFileAnswers << path;
        // The only prompt is the save dialog, whose text is empty because the deck has no path
        // yet.
        QCOMPARE(deck->save(), DeckWindow::SaveOutcome::Written);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].text, QString());
        QVERIFY(!deck->document().changed);
        Deck written;
        QString error;
        QVERIFY2(DeckFile::read(path, &written, &error), qPrintable(error));
        QCOMPARE(written.entries.size(), 1);

        // Saved once, Save writes without asking.
        QVERIFY(deck->dropCards(data.get()));
        QCOMPARE(deck->save(), DeckWindow::SaveOutcome::Written);
        // The second save writes to the path it got from the first, so no new prompt appears.
        QCOMPARE(prompter.shown.size(), 1);
    }

    void closingWithChanges_data()
    {
        QTest::addColumn<int>("answer");
        QTest::addColumn<bool>("closes");
        QTest::addColumn<bool>("written");

        // The answer is kept as an int and turned back into Prompter::Answer in the test.
        QTest::newRow("Cancel") << int(Prompter::Answer::Cancel) << false << false;
        QTest::newRow("No") << int(Prompter::Answer::No) << true << false;
        QTest::newRow("Yes") << int(Prompter::Answer::Yes) << true << true;
    }

    // The program's end runs the close path of every deck window; Cancel stops it.
    void closingWithChanges()
    {
        QFETCH(int, answer);
        QFETCH(bool, closes);
        QFETCH(bool, written);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        const QString path = writeDeck("close.ZDK", {entry(plain(0), 1)});
        DeckWindow* deck = openDeckFile(window, prompter, path);
        QVERIFY(deck);
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(1)->id}));
        QVERIFY(deck->dropCards(data.get()));

        // This one answer is used for the "Save this deck?" question.
        prompter.yesNoCancelAnswers << Prompter::Answer(answer);
        // close() returns false when Cancel stops the exit, and true otherwise.
        QCOMPARE(window.close(), closes);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake, Ironvale:TCG Deck Builder"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("You've made changes. Save this deck?"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Question);
        QCOMPARE(window.isVisible(), !closes);
        QCOMPARE(window.deckWindows().size(), closes ? 0 : 1);

        Deck onDisk;
        QString error;
        QVERIFY(DeckFile::read(path, &onDisk, &error));
        // The file held one entry and the drop added a second, so two entries are on disk only
        // when Yes saved the deck.
        QCOMPARE(onDisk.entries.size(), written ? 2 : 1);
    }

    void cancelledSaveKeepsTheWindowOpen_data()
    {
        QTest::addColumn<bool>("programEnds");
        QTest::addColumn<bool>("nameTaken");

        QTest::newRow("file dialog cancelled on Close") << false << false;
        QTest::newRow("file dialog cancelled at the end") << true << false;
        QTest::newRow("Overwrite? answered No on Close") << false << true;
        QTest::newRow("Overwrite? answered No at the end") << true << true;
    }

    // Yes to "Save this deck?" on a deck without a file, and then no file is chosen.
    void cancelledSaveKeepsTheWindowOpen()
    {
        QFETCH(bool, programEnds);
        QFETCH(bool, nameTaken);

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        closeNextDialog();
        // A new deck without a path, so Yes to saving it leads to the save dialog.
        DeckWindow* deck = window.newDeck();
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(0)->id}));
        QVERIFY(deck->dropCards(data.get()));

        const QString taken = writeDeck("taken.ZDK", {entry(plain(1), 4)});
        QFile file(taken);
        QVERIFY(file.open(QIODevice::ReadOnly));
        const QByteArray before = file.readAll();
        file.close();
        // Yes is queued for the save question. When the name is taken, the save dialog's answer is
        // the taken file and the overwrite question is answered No.
        prompter.yesNoCancelAnswers << Prompter::Answer::Yes;
        if (nameTaken) {
            prompter.saveFileAnswers << taken;
            prompter.yesNoAnswers << false;
        }
        // Closing either through the program's end or through the deck's own frame must keep
        // everything open.
        const bool closed = programEnds ? window.close() : deck->parentWidget()->close();

        QVERIFY(!closed);
        QCOMPARE(prompter.texts().first(), QStringLiteral("You've made changes. Save this deck?"));
        // The last prompt is either the overwrite question or the save dialog, whose text is empty
        // for a deck without a path.
        QCOMPARE(prompter.texts().last(), nameTaken ? QStringLiteral("Overwrite?") : QString());
        QCOMPARE(window.deckWindows(), QList<DeckWindow*>{deck});
        QVERIFY(window.isVisible());
        QVERIFY(deck->document().changed);
        QVERIFY(deck->document().path.isEmpty());
        QCOMPARE(lines(deck->list()), QStringList{"1 - " + plain(0)->name});
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The taken file keeps its bytes, because the overwrite was refused.
        QCOMPARE(file.readAll(), before);
    }

    void cancelStopsTheExitBeforeLaterWindowsAreAsked()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        std::unique_ptr<QMimeData> data(DeckMime::browserLines({plain(1)->id}));
        for (const char* name : {"first.ZDK", "second.ZDK"}) {
            // Two changed decks, each opened from its own empty file.
            DeckWindow* deck = openDeckFile(window, prompter, writeDeck(name, {}));
            QVERIFY(deck && deck->dropCards(data.get()));
        }
        // With no answer queued, only one question is shown and both deck windows stay, so the
        // exit stops at the first deck asked.
        QVERIFY(!window.close());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(window.deckWindows().size(), 2);
    }

    void saveDeckIsShownWhileADeckWindowIsOpen()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QAction* saveDeck = window.saveDeckButton();
        QCOMPARE(saveDeck->text(), QStringLiteral("Save Deck"));
        // The Save Deck button is hidden while no deck window is open.
        QVERIFY(!saveDeck->isVisible());

        closeNextDialog();
        DeckWindow* first = window.newDeck();
        QVERIFY(saveDeck->isVisible());
        DeckWindow* second = openDeckFile(window, prompter, writeDeck("shown.ZDK", {}));
        QVERIFY(second);

        // The button stays visible while any deck window remains open, and is hidden again once
        // the last one closes.
        QVERIFY(first->parentWidget()->close());
        QVERIFY(saveDeck->isVisible());
        QVERIFY(second->parentWidget()->close());
        QVERIFY(!saveDeck->isVisible());

        // Opening a deck shows the button again.
        openDeckFile(window, prompter, writeDeck("shown.ZDK", {}));
        QVERIFY(saveDeck->isVisible());
    }

    void damagedDeckFileOpensNoWindow()
    {
        const QString path = writeDeck("damaged.ZDK", {entry(plain(0), 1), entry(plain(1), 1)});
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadWrite));
        // The file is cut to the header, one whole entry and ten bytes of the next, so the second
        // entry is incomplete.
        QVERIFY(file.resize(DeckFile::headerSize + DeckFile::entrySize + 10));
        file.close();

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The open dialog is answered with the damaged file.
        prompter.fileAnswers << path;
        QVERIFY(!window.openDeck());
        QVERIFY(window.deckWindows().isEmpty());
        QVERIFY(!window.saveDeckButton()->isVisible());
        // The open dialog is recorded first, followed by a warning that names the file.
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Warning);
        QVERIFY(prompter.shown[1].text.contains("damaged.ZDK"));
    }

    void unknownCardsAreNamedWhenTheDeckOpens()
    {
        // The first id from 1 upward that is not in the catalogue is used as the unknown card.
        qint16 unknown = 1;
        while (m_cards.card(unknown))
            ++unknown;
        const QString path = writeDeck(
            "unknown.ZDK", {entry(plain(0), 1), {unknown, 2, QStringLiteral("Lost Card")}});

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        prompter.fileAnswers << path;
        DeckWindow* deck = window.openDeck();
        QVERIFY(deck);
        // The unknown card's line shows the name stored in the file.
        QCOMPARE(lines(deck->list()), (QStringList{"1 - " + plain(0)->name, "2 - Lost Card"}));
        QCOMPARE(prompter.shown.size(), 2);
        QCOMPARE(prompter.shown[1].icon, Prompter::Icon::Warning);
        // The warning lists the unknown ids and ends with "card ids N.", where N is the unknown
        // id.
        QVERIFY2(prompter.shown[1].text.contains("card ids " + QString::number(unknown) + "."),
                 qPrintable(prompter.shown[1].text));
        // Reporting unknown cards does not by itself make the deck count as changed.
        QVERIFY(!deck->document().changed);
    }

    // Written by another program, which pads names with NULs.
    void nulPaddedNamesShowTrimmed()
    {
        // Pads the Latin-1 bytes of the text with NULs up to 40 bytes. For example, "Ann" becomes
        // 3 bytes followed by 37 NULs.
        const auto field = [](const QString& text) {
            const QByteArray bytes = text.toLatin1();
            return bytes + QByteArray(40 - bytes.size(), '\0');
        };
        const QString path = m_dir.filePath("nul.ZDK");
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        // The deck name and the second name field, each 40 bytes, are followed by the header bytes
        // exactly as given.
        file.write(field("Iron Wolves") + field("Ann") +
                   QByteArray::fromHex("3C000000FFFF060001000100"));
        // A 4-byte entry: the card id in little-endian order at offset 0 and a count of 2 at
        // offset 2, followed by the 40-byte padded name.
        QByteArray entry(4, '\0');
        qToLittleEndian<qint16>(plain(0)->id, entry.data());
        qToLittleEndian<qint16>(2, entry.data() + 2);
        file.write(entry + field(plain(0)->name));
        file.close();

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        DeckWindow* deck = openDeckFile(window, prompter, path);
        QVERIFY(deck);
        // "[*]" is where the caption shows unsaved changes.
        QCOMPARE(deck->windowTitle(), QStringLiteral("Iron Wolves[*]"));
        // The deck window's parent frame shows the same trimmed caption.
        QCOMPARE(deck->parentWidget()->windowTitle(), QStringLiteral("Iron Wolves[*]"));
        QVERIFY(!deck->isWindowModified());
        // The card name is shown without its NUL padding.
        QCOMPARE(lines(deck->list()), QStringList{"2 - " + plain(0)->name});
    }

    void cancelledOpenChangesNothing()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // No file answer is queued, so the open dialog comes back without a file and no deck
        // window opens.
        QVERIFY(!window.openDeck());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Open Deck"));
        QVERIFY(window.deckWindows().isEmpty());
    }

    // Without a card the deck builder cannot work: it builds no window and says why.
    // The deck builder on screen with one deck open and active, its window system's keys
    // reaching the focused control.
    DeckWindow* showWithDeck(MainWindow& window, ScriptedPrompter& prompter,
                             const QList<DeckEntry>& entries, DeckHeader header = {})
    {
        window.resize(1000, 700);
        window.show();
        window.activateWindow();
        // Returns null when the window never becomes active. Callers check the deck with QVERIFY
        // instead of sending keys to an inactive window.
        if (!QTest::qWaitForWindowActive(&window))
            return nullptr;
        // Always writes "keys.ZDK" in the run's folder, replacing the file from any earlier call.
        return openDeckFile(window, prompter, writeDeck("keys.ZDK", entries, header));
    }

    // The browser line of a card chosen, with the browser holding the keys.
    void chooseInBrowser(MainWindow& window, const Card* card)
    {
        // The row comes from browserIds. QVERIFY in this void helper returns from the helper only,
        // and the failure is still recorded against the test.
        const int row = int(window.browserIds().indexOf(card->id));
        QVERIFY(row >= 0);
        CardListView* browser = window.browser();
        browser->setFocus();
        // Makes the row current and gives the browser the focus without a click, so the next key
        // acts on that line.
        browser->setCurrentIndex(browser->model()->index(row, 0));
    }

    void enterAndDoubleClickInTheBrowserAddTheChosenCard()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = showWithDeck(window, prompter, {entry(plain(1), 1)});
        QVERIFY(deck);
        chooseInBrowser(window, plain(0));
        // Return adds one copy of the current card, after the line that was already in the deck.
        QTest::keyClick(window.browser(), Qt::Key_Return);
        QCOMPARE(lines(deck->list()),
                 (QStringList{"1 - " + plain(1)->name, "1 - " + plain(0)->name}));
        // The keypad's Enter adds one more copy of the same card.
        QTest::keyClick(window.browser(), Qt::Key_Enter, Qt::KeypadModifier);
        QCOMPARE(lines(deck->list()),
                 (QStringList{"1 - " + plain(1)->name, "2 - " + plain(0)->name}));
        CardListView* browser = window.browser();
        const QPoint point = lineCentre(browser, browser->currentIndex().row());
        // A click followed by a double-click on the same line adds a third copy.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {}, point);
        QTest::mouseDClick(browser->viewport(), Qt::LeftButton, {}, point);
        QCOMPARE(lines(deck->list()),
                 (QStringList{"1 - " + plain(1)->name, "3 - " + plain(0)->name}));
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(deck->isWindowModified());

        // The rules judge a card added by key as they judge a dropped one.
        chooseInBrowser(window, m_unique);
        // The first Return adds the unique card. The second is refused, because the deck already
        // holds it.
        QTest::keyClick(window.browser(), Qt::Key_Return);
        QTest::keyClick(window.browser(), Qt::Key_Return);
        QCOMPARE(lines(deck->list()).last(), "1 - " + m_unique->name);
        // The refusal of the unique card is the only message shown in this test.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("%1 is unique and already in your Deck.").arg(m_unique->name));
    }

    void plusAndMinusOnALine_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<int>("row");
        QTest::addColumn<QList<int>>("counts");
        const Qt::KeyboardModifiers none;
        QTest::newRow("+") << int(Qt::Key_Plus) << none << 0 << QList<int>{4, 1};
        QTest::newRow("keypad +") << int(Qt::Key_Plus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 0 << QList<int>{4, 1};
        QTest::newRow("-") << int(Qt::Key_Minus) << none << 0 << QList<int>{2, 1};
        QTest::newRow("keypad -") << int(Qt::Key_Minus) << Qt::KeyboardModifiers(Qt::KeypadModifier)
                                  << 0 << QList<int>{2, 1};
        // A minus on the last copy removes the whole line.
        QTest::newRow("- on the last copy") << int(Qt::Key_Minus) << none << 1 << QList<int>{3};
        // A third entry already at 6 copies stays at 6 when plus is pressed, and the limit is told
        // instead.
        QTest::newRow("+ past the copy limit")
            << int(Qt::Key_Plus) << none << 2 << QList<int>{3, 1, 6};
    }

    void plusAndMinusOnALine()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(int, row);
        QFETCH(QList<int>, counts);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        QList<DeckEntry> entries{entry(plain(0), 3), entry(plain(1), 1)};
        // Only the three-count rows need the third entry at 6 copies.
        if (counts.size() == 3)
            entries.append(entry(plain(2), 6));
        DeckWindow* deck = showWithDeck(window, prompter, entries);
        QVERIFY(deck);
        deck->list()->setFocus();
        deck->list()->setCurrentRow(row);
        QTest::keyClick(deck->list(), Qt::Key(key), modifiers);

        QList<DeckEntry> expected;
        for (int i = 0; i < counts.size(); ++i) {
            // When a line was removed, every index at or after the removed row shifts by one. For
            // example, removing row 0 of two lines makes i = 0 read entries[1].
            const DeckEntry& kept = entries[i + (counts.size() < entries.size() && i >= row)];
            expected.append(DeckEntry{kept.id, qint16(counts[i]), kept.name});
        }
        QCOMPARE(lines(deck->list()), listLines(expected));
        // The refused plus shows one message and leaves the window unmodified.
        if (counts == QList<int>{3, 1, 6}) {
            QCOMPARE(prompter.shown.size(), 1);
            QCOMPARE(prompter.shown[0].text,
                     QStringLiteral("You've reached the limit of 6 %1.").arg(plain(2)->name));
            QVERIFY(!deck->isWindowModified());
        } else {
            QVERIFY(prompter.shown.isEmpty());
            QVERIFY(deck->isWindowModified());
        }
    }

    // Enter, the keypad's Enter or F2 on a line opens the quantity dialog with its number
    // selected: what is typed replaces it.
    void enterOrF2OnALineOpensTheQuantityDialog_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("Enter") << int(Qt::Key_Return) << Qt::KeyboardModifiers();
        QTest::newRow("keypad Enter")
            << int(Qt::Key_Enter) << Qt::KeyboardModifiers(Qt::KeypadModifier);
        QTest::newRow("F2") << int(Qt::Key_F2) << Qt::KeyboardModifiers();
    }

    void enterOrF2OnALineOpensTheQuantityDialog()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = showWithDeck(window, prompter, {entry(plain(0), 3), entry(plain(1), 1)});
        QVERIFY(deck);
        deck->list()->setFocus();
        // Row 1 is the line the key opens the dialog for.
        deck->list()->setCurrentRow(1);
        QString opened;
        onNextDialog([&opened](QWidget* dialog) {
            opened = dialog->objectName();
            // The dialog opens with its number selected, so typing "5" replaces the 1 instead of
            // adding to it.
            QTest::keyClicks(dialog->focusWidget(), "5");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        QTest::keyClick(deck->list(), Qt::Key(key), modifiers);
        QCOMPARE(opened, QStringLiteral("QuantityDialog"));
        QCOMPARE(lines(deck->list()),
                 (QStringList{"3 - " + plain(0)->name, "5 - " + plain(1)->name}));
    }

    // Ctrl+Z and Ctrl+Y (or Ctrl+Shift+Z) through the window's shortcuts, each change its own
    // step, the saved deck the clean state.
    void undoAndRedoEveryChange()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QList<DeckEntry> opened{entry(plain(0), 3), entry(plain(1), 2)};
        DeckWindow* deck = showWithDeck(window, prompter, opened);
        QVERIFY(deck);
        CardList* list = deck->list();
        list->setFocus();
        list->setCurrentRow(0);
        // Four changes are made in order: plus on row 0 (3 to 4), Delete on row 1, F2 with "1"
        // typed over row 0 (4 to 1), and Return in the browser, which adds plain(2).
        QTest::keyClick(list, Qt::Key_Plus);
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Delete);
        onNextDialog([](QWidget* dialog) {
            QTest::keyClicks(dialog->focusWidget(), "1");
            QTest::keyClick(dialog->focusWidget(), Qt::Key_Return);
        });
        list->setCurrentRow(0);
        QTest::keyClick(list, Qt::Key_F2);
        // The window system gives the keys back to the window once the dialog is gone.
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        chooseInBrowser(window, plain(2));
        QTest::keyClick(window.browser(), Qt::Key_Return);
        const QStringList changed{"1 - " + plain(0)->name, "1 - " + plain(2)->name};
        QCOMPARE(lines(list), changed);
        // The undo command's caption names the latest change.
        QCOMPARE(window.findChild<QAction*>("undoAction")->text(), "&Undo Add Cards");

        list->setFocus();
        // The states the deck should show after each Ctrl+Z, newest change first, ending at the
        // deck as it was opened.
        const QList<QStringList> history{{"1 - " + plain(0)->name},
                                         {"4 - " + plain(0)->name},
                                         {"4 - " + plain(0)->name, "2 - " + plain(1)->name},
                                         listLines(opened)};
        for (const QStringList& step : history) {
            QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
            QCOMPARE(lines(list), step);
        }
        // Undoing every change returns the deck to its opened state, which counts as unchanged,
        // and Undo is then disabled.
        QVERIFY(!deck->isWindowModified());
        QVERIFY(!deck->document().changed);
        QVERIFY(!window.findChild<QAction*>("undoAction")->isEnabled());

        // Ctrl+Y redoes the plus, giving history[2]. Ctrl+Shift+Z then redoes the delete, giving
        // history[1].
        QTest::keyClick(list, Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(lines(list), history[2]);
        QVERIFY(deck->isWindowModified());
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier | Qt::ShiftModifier);
        QCOMPARE(lines(list), history[1]);

        // Saving makes this the clean state.
        QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
        QVERIFY(!deck->isWindowModified());
        Deck saved;
        QString error;
        QVERIFY2(DeckFile::read(deck->document().path, &saved, &error), qPrintable(error));
        QCOMPARE(listLines(saved.entries), history[1]);
        // Undo after the save moves away from the saved state, so the deck is modified again.
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lines(list), history[2]);
        QVERIFY(deck->isWindowModified());
        QVERIFY(deck->document().changed);
        QVERIFY(prompter.shown.isEmpty());
    }

    void undoAndRedoOfProperties()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = showWithDeck(window, prompter, {entry(plain(0), 3)});
        QVERIFY(deck);
        onNextDialog([](QWidget* dialog) {
            dialog->findChild<QLineEdit*>("deckNameEdit")->setText("Iron Wolves");
            dialog->findChild<QPushButton*>("doneButton")->click();
        });
        // The properties button opens the dialog that the callback answers.
        QTest::mouseClick(deck->findChild<QPushButton*>("propertiesButton"), Qt::LeftButton);
        QCOMPARE(deck->windowTitle(), QStringLiteral("Iron Wolves[*]"));
        QVERIFY(deck->isWindowModified());
        window.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&window));
        deck->list()->setFocus();
        // Undo brings back the old name and leaves the entry count at 1.
        QTest::keyClick(deck->list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(deck->document().header.deckName.trimmed(), QStringLiteral("Untitled"));
        QCOMPARE(deck->document().header.entryCount, qint16(1));
        QVERIFY(!deck->isWindowModified());
        QTest::keyClick(deck->list(), Qt::Key_Y, Qt::ControlModifier);
        QCOMPARE(deck->windowTitle(), QStringLiteral("Iron Wolves[*]"));
    }

    // A deck file may hold what the rules would not let in, such as two copies of a unique
    // card: once taken out, they do not come back by Undo, and the user is told why.
    void undoRefusesWhatTheRulesRefuse()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // The file holds two copies of the unique card, which the rules would not let in.
        DeckWindow* deck = showWithDeck(window, prompter, {entry(plain(0), 3), entry(m_unique, 2)});
        QVERIFY(deck);
        CardList* list = deck->list();
        list->setFocus();
        list->setCurrentRow(1);
        QTest::keyClick(list, Qt::Key_Delete);
        QCOMPARE(lines(list), QStringList{"3 - " + plain(0)->name});
        // The undo is refused: the line does not come back, a warning explains why, and the window
        // stays modified.
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lines(list), QStringList{"3 - " + plain(0)->name});
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(prompter.shown[0].text,
                 QStringLiteral("%1 is unique and already in your Deck.").arg(m_unique->name));
        QVERIFY(deck->isWindowModified());
    }

    // The program's own shortcuts on Ctrl+C, Ctrl+X, Ctrl+A and Ctrl+Z give way to a text
    // field that has the keys.
    void textFieldsKeepTheirKeys_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<int>("key");
        for (const char* field : {"search", "cardText"}) {
            QTest::addRow("%s Ctrl+C", field) << QString(field) << int(Qt::Key_C);
            QTest::addRow("%s Ctrl+A", field) << QString(field) << int(Qt::Key_A);
        }
        // Ctrl+X and Ctrl+Z are tried only in the search field.
        QTest::addRow("search Ctrl+X") << QStringLiteral("search") << int(Qt::Key_X);
        QTest::addRow("search Ctrl+Z") << QStringLiteral("search") << int(Qt::Key_Z);
    }

    void textFieldsKeepTheirKeys()
    {
        QFETCH(QString, field);
        QFETCH(int, key);
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = showWithDeck(window, prompter, {entry(plain(0), 3)});
        QVERIFY(deck);
        deck->list()->setFocus();
        deck->list()->setCurrentRow(0);
        // The plus makes one change to the deck, so a Ctrl+Z that reached the deck would show as 3
        // copies instead of 4.
        QTest::keyClick(deck->list(), Qt::Key_Plus);

        QWidget* target = window.searchBox();
        if (field == "search") {
            window.searchBox()->setFocus();
            QTest::keyClicks(window.searchBox(), "wolf");
        } else {
            target = window.detailPanel()->findChild<QPlainTextEdit*>();
            QVERIFY(target);
            target->setFocus();
        }
        QVERIFY(target->hasFocus());
        // The guard notices any dialog that opens while the key is handled.
        UnexpectedDialogGuard guard;
        QTest::keyClick(target, Qt::Key(key), Qt::ControlModifier);
        // A short wait lets any deferred dialog appear before the guard is checked.
        QTest::qWait(30);
        QVERIFY(!guard.dialogOpened());
        QVERIFY(prompter.shown.isEmpty());
        QVERIFY(window.isVisible());
        // The deck still holds 4 copies, so the program's own shortcuts did not run.
        QCOMPARE(lines(deck->list()), QStringList{"4 - " + plain(0)->name});
        if (field == "cardText") {
            // The keys do what they do in any text.
            auto* text = static_cast<QPlainTextEdit*>(target);
            QTest::keyClick(target, Qt::Key_A, Qt::ControlModifier);
            QTest::keyClick(target, Qt::Key_C, Qt::ControlModifier);
            QVERIFY(!text->toPlainText().isEmpty());
            // Ctrl+A selected all the text and Ctrl+C copied it, so the clipboard holds the whole
            // card text.
            QCOMPARE(QGuiApplication::clipboard()->text(), text->toPlainText());
        }
    }

    // The line under the list follows every change: the counted size against the limit, and
    // the deck's standing.
    void standingLineFollowsTheDeck()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        // No plain card is Box Power, so every copy counts toward the size.
        for (int i = 0; i < 4; ++i)
            QVERIFY(plain(i)->rarity != "Box Power");
        DeckWindow* deck = showWithDeck(
            window, prompter,
            {entry(plain(0), 6), entry(plain(1), 6), entry(plain(2), 6), entry(plain(3), 1)});
        QVERIFY(deck);
        QLabel* standing = deck->standingLine();
        QVERIFY(standing->isVisible());
        // 6 + 6 + 6 + 1 = 19 of 60, one short of the minimum of 20.
        QCOMPARE(standing->text(), QStringLiteral("19 / 60 \u2013 Minimum Deck Size is 20."));
        deck->list()->setFocus();
        deck->list()->setCurrentRow(3);
        QTest::keyClick(deck->list(), Qt::Key_Plus);
        // One more copy of row 3 gives 20, which is legal.
        QCOMPARE(standing->text(), QStringLiteral("20 / 60 \u2013 Legal"));
        QTest::keyClick(deck->list(), Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(standing->text(), QStringLiteral("19 / 60 \u2013 Minimum Deck Size is 20."));
    }

    // File > Recent Decks lists the decks last opened or saved, newest first, across runs; one
    // that cannot be read any more says why and leaves the list.
    void recentDecksAcrossRuns()
    {
        QStandardPaths::setTestModeEnabled(true);
        // The settings are cleared so the recent list starts empty.
        QSettings().clear();
        const QString first = writeDeck("first.ZDK", {entry(plain(0), 2)});
        const QString second = writeDeck("second.ZDK", {entry(plain(1), 3)});
        {
            ScriptedPrompter prompter;
            const auto app = startDeckBuilder(&prompter);
            QVERIFY(openDeckFile(*app->window(), prompter, first));
            QVERIFY(openDeckFile(*app->window(), prompter, second));
            app->window()->close();
        }
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        auto* recent = window.findChild<QMenu*>("recentDecks");
        QVERIFY(recent);
        // aboutToShow is emitted by hand so the menu rebuilds its actions without being shown.
        emit recent->aboutToShow();
        QStringList texts;
        for (QAction* action : recent->actions())
            texts.append(action->text());
        QCOMPARE(texts, (QStringList{"&1 second.ZDK", "&2 first.ZDK"}));
        // The second item is first.ZDK, the older of the two decks.
        recent->actions().at(1)->trigger();
        QCOMPARE(window.deckWindows().size(), 1);
        QCOMPARE(lines(window.deckWindows().front()->list()), QStringList{"2 - " + plain(0)->name});

        QVERIFY(QFile::remove(second));
        emit recent->aboutToShow();
        // Opening first.ZDK made it the newest, so the second item is now second.ZDK, which no
        // longer exists.
        recent->actions().at(1)->trigger();
        QCOMPARE(window.deckWindows().size(), 1);
        QCOMPARE(prompter.shown.size(), 1);
        QVERIFY(prompter.shown[0].text.contains("second.ZDK"));
        emit recent->aboutToShow();
        // After the failed open, only first.ZDK remains in the list.
        QCOMPARE(recent->actions().size(), 1);
        QCOMPARE(recent->actions().at(0)->text(), QStringLiteral("&1 first.ZDK"));
    }

    void mainWindowPlaceAcrossRuns()
    {
        const QRect place(40, 50, 900, 640);
        {
            const auto app = startDeckBuilder();
            app->window()->setGeometry(place);
            app->window()->show();
            QVERIFY(QTest::qWaitForWindowExposed(app->window()));
            app->window()->close();
        }
        const auto app = startDeckBuilder();
        // Only the size is compared after the restart, not the position.
        QCOMPARE(app->window()->geometry().size(), place.size());
    }

    // A deck window opens where it was when it last closed: a deck file's own place, one
    // place for new decks. A place beyond the main window's client area is moved into it.
    void deckWindowPlaceAcrossRuns_data()
    {
        QTest::addColumn<bool>("fromFile");
        QTest::addColumn<QRect>("left");
        QTest::addColumn<bool>("keptAsLeft");
        QTest::newRow("a deck file") << true << QRect(30, 40, DeckWindow::windowWidth, 420) << true;
        QTest::newRow("a new deck")
            << false << QRect(260, 20, DeckWindow::windowWidth, 360) << true;
        // A place far beyond the client area is expected to be moved into it at the area's full
        // height.
        QTest::newRow("beyond the client area")
            << true << QRect(2600, 1900, DeckWindow::windowWidth, 900) << false;
    }

    void deckWindowPlaceAcrossRuns()
    {
        QFETCH(bool, fromFile);
        QFETCH(QRect, left);
        QFETCH(bool, keptAsLeft);
        // Removes any places stored by earlier runs.
        QSettings().remove("deckWindows");
        const QString path = writeDeck("placed.ZDK", {entry(plain(0), 2)});
        // Opens the deck under test, either from its file or as a new deck with the properties
        // dialog closed.
        const auto openDeck = [&](MainWindow& window, ScriptedPrompter& prompter) {
            if (fromFile)
                return openDeckFile(window, prompter, path);
            closeNextDialog();
            return window.newDeck();
        };
        {
            ScriptedPrompter prompter;
            const auto app = startDeckBuilder(&prompter);
            // showWithDeck first opens "keys.ZDK", a different deck, whose place must be kept
            // apart from the deck under test.
            QVERIFY(showWithDeck(*app->window(), prompter, {}));
            DeckWindow* deck = openDeck(*app->window(), prompter);
            QVERIFY(deck);
            // Moves the frame of the deck under test to the place in the data row.
            deck->parentWidget()->setGeometry(left);
            // Another deck's place is kept apart.
            app->window()->deckWindows().front()->parentWidget()->move(500, 0);
            // Closing the window stores the places. Neither deck has changes, so nothing is asked.
            app->window()->close();
            QVERIFY(app->window()->deckWindows().isEmpty());
        }
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        QVERIFY(showWithDeck(*app->window(), prompter, {}));
        DeckWindow* deck = openDeck(*app->window(), prompter);
        QVERIFY(deck);
        const QRect place = deck->parentWidget()->geometry();
        const QRect area = app->window()->findChild<QMdiArea*>()->viewport()->rect();
        // The reopened deck lies inside the MDI area's viewport, and it keeps its own place unless
        // that place was beyond the area.
        QVERIFY(area.contains(place));
        if (keptAsLeft)
            QCOMPARE(place, left);
        else
            QCOMPARE(place.height(), area.height());
    }

    // Every deck file dialog opens in the folder a file was last chosen in, in this run or
    // one before; at first in the user's documents folder, or home when there is none.
    void fileDialogsOpenInTheFolderLastUsed_data()
    {
        QTest::addColumn<QString>("command");
        QTest::addColumn<bool>("withDocuments");
        QTest::newRow("open") << "&Open" << true;
        QTest::newRow("open, no documents folder") << "&Open" << false;
        QTest::newRow("save as") << "Save &As" << true;
        QTest::newRow("save as, no documents folder") << "Save &As" << false;
        QTest::newRow("deck list") << "New Deck from Text F&ile..." << true;
        // The report's file dialog is reached through the report window's file button.
        QTest::newRow("report") << "&Print" << true;
    }

    void fileDialogsOpenInTheFolderLastUsed()
    {
        QFETCH(QString, command);
        QFETCH(bool, withDocuments);
        // A home folder made for this test, with or without a Documents folder.
        const TemporaryHome home(withDocuments);
        // Removes any folder remembered by earlier runs.
        QSettings().remove("fileDialogs");
        QVERIFY(QDir(m_dir.path()).mkpath("elsewhere"));
        // The chosen file lies in a subfolder, so the remembered folder differs from the first
        // one.
        const QString chosen = writeDeck("elsewhere/chosen.ZDK", {entry(plain(0), 1)});
        // Save As and the report act on a deck without a file of its own.
        const auto run = [&](MainWindow& window) {
            return [&window, command] {
                // For the report, the callback clicks its file button, which opens the file dialog
                // this test answers, and then closes the report.
                if (command == "&Print")
                    onNextDialog([](QWidget* report) {
                        QTest::mouseClick(report->findChild<QPushButton*>("fileButton"),
                                          Qt::LeftButton);
                        report->close();
                    });
                fileCommand(window, command)->trigger();
            };
        };
        // With a Documents folder the first dialog opens there, and otherwise it opens in home.
        const QString first = withDocuments ? home.path() + "/Documents" : home.path();
        {
            const auto app = startDeckBuilder();
            MainWindow& window = *app->window();
            window.show();
            closeNextDialog();
            QVERIFY(window.newDeck());
            QCOMPARE(fileDialogFolder(run(window)), first);
            // A cancelled dialog does not change the folder, so the second try opens in the same
            // place.
            QCOMPARE(fileDialogFolder(run(window)), first);
            // Open still starts in the first folder. Taking the chosen file opens a second deck
            // window on it.
            QCOMPARE(fileDialogFolder([&] { fileCommand(window, "&Open")->trigger(); }, chosen),
                     first);
            QCOMPARE(window.deckWindows().size(), 2);
            QCOMPARE(window.deckWindows().back()->document().path, chosen);
        }
        const auto app = startDeckBuilder();
        MainWindow& window = *app->window();
        window.show();
        closeNextDialog();
        QVERIFY(window.newDeck());
        // In the next run the command's dialog opens where the file was chosen in the run before.
        QCOMPARE(fileDialogFolder(run(window)), QDir(m_dir.filePath("elsewhere")).canonicalPath());
    }

    // Sorting the list changes only the view: the keys act on the line shown, and the file
    // keeps the deck's own order.
    void sortedListKeepsTheFileOrder()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        const QList<DeckEntry> entries{entry(plain(2), 1), entry(plain(0), 3), entry(plain(1), 2)};
        DeckWindow* deck = showWithDeck(window, prompter, entries);
        QVERIFY(deck);
        auto* order = deck->findChild<QComboBox*>("orderChoice");
        QVERIFY(order);
        QCOMPARE(lines(deck->list()), listLines(entries));
        order->setFocus();
        // End picks the last choice, "By Name".
        QTest::keyClick(order, Qt::Key_End);
        QCOMPARE(order->currentText(), QStringLiteral("By Name"));
        QList<DeckEntry> byName = entries;
        // The expected order sorts trimmed names, ignoring case.
        std::sort(byName.begin(), byName.end(), [](const DeckEntry& a, const DeckEntry& b) {
            return a.name.trimmed().compare(b.name.trimmed(), Qt::CaseInsensitive) < 0;
        });
        QCOMPARE(lines(deck->list()), listLines(byName));

        deck->list()->setFocus();
        deck->list()->setCurrentRow(0);
        // Row 0 of the sorted view is byName[0], so plus raises that entry.
        QTest::keyClick(deck->list(), Qt::Key_Plus);
        ++byName[0].count;
        QCOMPARE(lines(deck->list()), listLines(byName));
        QTest::keyClick(deck->list(), Qt::Key_S, Qt::ControlModifier);
        Deck saved;
        QString error;
        QVERIFY2(DeckFile::read(deck->document().path, &saved, &error), qPrintable(error));
        QList<qint16> savedIds;
        for (const DeckEntry& e : saved.entries)
            savedIds.append(e.id);
        // The file keeps the order the deck was written in: plain(2), plain(0), then plain(1).
        QCOMPARE(savedIds, (QList<qint16>{plain(2)->id, plain(0)->id, plain(1)->id}));
        // The raised entry is saved with its new count.
        for (const DeckEntry& e : saved.entries) {
            if (e.id == byName[0].id)
                QCOMPARE(e.count, byName[0].count);
        }
    }

    // Grouped by type or cost, the list shows a heading over each group with its copies
    // counted. A heading is no card: the keys, the mouse and a drag act on card lines only, and
    // the file keeps the deck's own order.
    void groupedListHeadingsAreNoCards_data()
    {
        QTest::addColumn<int>("steps");
        QTest::addColumn<bool>("byType");
        QTest::newRow("by type") << 1 << true;
        // Down pressed once from the first choice gives grouping by type, and pressed twice gives
        // grouping by cost.
        QTest::newRow("by cost") << 2 << false;
    }

    void groupedListHeadingsAreNoCards()
    {
        QFETCH(int, steps);
        QFETCH(bool, byType);
        // Two cards of one type and cost and one of another, the odd one between them in the
        // file.
        const Card* first = nullptr;
        const Card* second = nullptr;
        const Card* other = nullptr;
        for (const Card& card : m_cards.cards()) {
            // Cards whose cost is below zero are skipped, because they have no cost group.
            if (!ordinary(card) || card.cost < 0)
                continue;
            // second shares first's type and cost but has another name. other differs from first
            // in both type and cost, so it lands in another group under either grouping.
            if (!first)
                first = &card;
            else if (!second && card.mainType == first->mainType && card.cost == first->cost &&
                     card.name != first->name)
                second = &card;
            else if (!other && card.mainType != first->mainType && card.cost != first->cost)
                other = &card;
        }
        QVERIFY(first && second && other);
        const QString group = byType ? first->mainType : QStringLiteral("Cost %1").arg(first->cost);
        const QString otherGroup =
            byType ? other->mainType : QStringLiteral("Cost %1").arg(other->cost);
        const bool firstGroupFirst =
            byType ? group.compare(otherGroup, Qt::CaseInsensitive) < 0 : first->cost < other->cost;
        // The file order puts other between first and second.
        const QList<DeckEntry> entries{entry(first, 2), entry(other, 3), entry(second, 1)};
        QList<DeckEntry> together{entry(first, 2), entry(second, 1)};
        std::sort(together.begin(), together.end(), [](const DeckEntry& a, const DeckEntry& b) {
            return a.name.compare(b.name, Qt::CaseInsensitive) < 0;
        });
        // A heading counts the copies in its group: first's 2 plus second's 1 give "(3)", and
        // other's 3 copies give its own "(3)".
        QStringList grouped = QStringList{group + " (3)"} + listLines(together);
        const QStringList otherLines{otherGroup + " (3)", listLines({entry(other, 3)}).front()};
        // The two groups are ordered by heading text, ignoring case, for type, and by cost for
        // cost.
        grouped = firstGroupFirst ? grouped + otherLines : otherLines + grouped;

        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        DeckWindow* deck = showWithDeck(window, prompter, entries);
        QVERIFY(deck);
        const QByteArray bytesBefore = bytesOf(deck->document().path);
        auto* order = deck->findChild<QComboBox*>("orderChoice");
        order->setFocus();
        for (int step = 0; step < steps; ++step)
            QTest::keyClick(order, Qt::Key_Down);
        CardList* list = deck->list();
        QCOMPARE(lines(list), grouped);

        const UnexpectedDialogGuard guard;
        list->setFocus();
        // The row of the heading over first and second.
        const int heading = int(grouped.indexOf(group + " (3)"));
        const QString shownBefore = window.detailPanel()->shownName();
        // Clicking or double-clicking a heading leaves the detail panel showing what it showed
        // before.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, heading));
        QTest::mouseDClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, heading));
        QCOMPARE(window.detailPanel()->shownName(), shownBefore);
        // From the card line under the heading, Up passes over it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, heading + 1));
        QTest::keyClick(list, Qt::Key_Up);
        QVERIFY(list->currentRow() != heading);
        list->setCurrentRow(heading);
        // None of these keys acts on a heading: no dialog opens, no line changes and the deck
        // stays unchanged.
        for (Qt::Key key : {Qt::Key_Delete, Qt::Key_Plus, Qt::Key_Minus, Qt::Key_Return,
                            Qt::Key_Enter, Qt::Key_F2})
            QTest::keyClick(list, key);
        QVERIFY(!guard.dialogOpened());
        QCOMPARE(lines(list), grouped);
        QVERIFY(!deck->document().changed);

        // Every line from the first card to the last, as a drag would carry them.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, lineCentre(list, 1));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ShiftModifier,
                          lineCentre(list, list->count() - 1));
        // Of the lines in that range, only the three card lines count as selected rows.
        QCOMPARE(CardDrag::selectedRows(*list).size(), 3);
        for (int row : CardDrag::selectedRows(*list))
            QVERIFY(!grouped[row].endsWith(" (3)"));

        // A copy more of the line under the heading: the heading counts it, the file keeps its
        // order.
        list->setCurrentRow(heading + 1);
        // The heading's count follows the change from 3 to 4, and the current row stays on the
        // card line.
        QTest::keyClick(list, Qt::Key_Plus);
        QCOMPARE(list->item(heading)->text(), group + " (4)");
        QCOMPARE(list->currentRow(), heading + 1);
        QTest::keyClick(list, Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(lines(list), grouped);
        QTest::keyClick(list, Qt::Key_S, Qt::ControlModifier);
        // After undo and save, the file's bytes match those read before, so the order on disk is
        // kept.
        QCOMPARE(bytesOf(deck->document().path), bytesBefore);
        QVERIFY(!guard.dialogOpened());
    }

    void noWindowWithoutCards_data()
    {
        QTest::addColumn<bool>("fileExists");
        QTest::addColumn<QString>("reason");
        // The expected reason is compared against the end of the error text.
        QTest::newRow("no card database") << false << "the file does not exist.";
        QTest::newRow("a card table without a card")
            << true << "holds no cards. The deck builder cannot work without them.";
    }

    void noWindowWithoutCards()
    {
        QFETCH(bool, fileExists);
        QFETCH(QString, reason);
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QString error;
        // A card database written with an empty card list exists but holds no cards.
        if (fileExists)
            QVERIFY2(writeCardDatabase(path, {}, &error), qPrintable(error));
        ScriptedPrompter prompter;
        // The application is built directly so that open can be called with this path.
        DeckBuilderApp app(&prompter);
        // open fails, the reason ends the error text, which names the file in quotes, and no
        // window or prompt appears.
        QVERIFY(!app.open(path, &error));
        QVERIFY2(error.endsWith(reason), qPrintable(error));
        QVERIFY2(error.contains("\"ironvale.mdb\""), qPrintable(error));
        QVERIFY(!app.window());
        QVERIFY(prompter.shown.isEmpty());
    }

    // The file opens without being read whole; the browser's read meets the damage. The deck
    // builder said the database held no cards, or listed the cards read before the damage.
    void noWindowOnADamagedCardDatabase_data()
    {
        QTest::addColumn<Damage>("damage");
        // Each row names the kind of damage damagedCopy applies to the copy it makes.
        QTest::newRow("spread over the file") << Damage::Spread;
        QTest::newRow("in the last page") << Damage::LastPage;
    }

    void noWindowOnADamagedCardDatabase()
    {
        QFETCH(Damage, damage);
        QTemporaryDir dir;
        // A damaged copy of the program's database, placed in the temporary folder. An empty path
        // means the copy could not be made.
        const QString path =
            damagedCopy(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), dir.path(), damage);
        QVERIFY(!path.isEmpty());
        ScriptedPrompter prompter;
        DeckBuilderApp app(&prompter);
        QString error;
        QVERIFY(!app.open(path, &error));
        // The error must start by naming the file and its folder with native separators. Only the
        // final period of the reason that follows is checked.
        const QString damaged =
            QStringLiteral("The card database \"ironvale.mdb\" in the folder \"%1\" cannot be "
                           "opened: the file is damaged: ")
                .arg(QDir::toNativeSeparators(dir.path()));
        QVERIFY2(error.startsWith(damaged), qPrintable(error));
        QVERIFY2(error.endsWith(u'.'), qPrintable(error));
        QVERIFY(!app.window());
        QVERIFY(prompter.shown.isEmpty());
    }
};

// QTEST_MAIN creates the application object and runs every test slot. The moc include is needed
// because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestDeckWindows)
#include "tst_deckwindows.moc"
