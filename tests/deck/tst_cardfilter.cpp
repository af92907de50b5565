/*
 * Tests the card filter dialog in two ways. Through the main window, the toolbar button or Ctrl+C
 * opens it and its OK narrows the card browser. On its own, it is built over the shared app's
 * cards and a BrowserQuery. The helpers in the anonymous namespace drive controls as a user would:
 * typing into drop-down lists, clicking a check-box line and pressing space, and clicking tab
 * headers. The browser's expected contents come from `expected`, which filters the sample cards
 * with a predicate and sorts them as the browser does. Messages the code under test would show go
 * to a ScriptedPrompter, and each test checks its `shown` list for title, text and icon.
 */
#include "carddata/carddatabase.h"
#include "cardui/carddetailpanel.h"
#include "cardui/cardlistview.h"
#include "deck/dialogs/cardfilterdialog.h"
#include "deck/model/browserquery.h"
#include "deck/model/filtersettings.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/mainwindow.h"
#include "tests/deck/deckbuilder.h"
#include "testsupport/controls.h"
#include "testsupport/modaldialogs.h"
#include "testsupport/scriptedprompter.h"

#include <QAction>
#include <QApplication>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QListWidget>
#include <QPushButton>
#include <QRadioButton>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QStatusBar>
#include <QTabBar>
#include <QTabWidget>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QToolBar>

#include <algorithm>
#include <functional>
#include <memory>

namespace {

// Picks an item of a drop-down list by typing its first letters, as a user does. Letters typed
// within the keyboard interval add to one search, so each pick waits it out first.
void choose(QWidget* parent, const QString& list, const QString& item)
{
    auto* combo = child<QComboBox>(parent, list);
    // The extra 20 ms is a margin past the interval, so the search started by the previous pick
    // has surely ended before the first letter here.
    QTest::qWait(QApplication::keyboardInputInterval() + 20);
    QTest::keyClicks(combo, item);
    // Typing selects the first item starting with the letters typed, so a prefix shared with an
    // earlier item can land on the wrong one. qFatal ends the run naming both texts, rather than
    // letting a later comparison fail with no hint why.
    if (combo->currentText() != item)
        qFatal("%s shows %s, not %s", qPrintable(list), qPrintable(combo->currentText()),
               qPrintable(item));
}

// Ticks or clears an entry of a check-box list: a click selects its line, the space bar turns
// its box.
void toggle(QWidget* parent, const QString& list, const QString& entry)
{
    auto* view = child<QListWidget>(parent, list);
    // An exact match, so "Clan (General)" finds only itself and not some longer entry; zero or
    // several matches end the run.
    const QList<QListWidgetItem*> items = view->findItems(entry, Qt::MatchExactly);
    if (items.size() != 1)
        qFatal("no entry %s", qPrintable(entry));
    // The click goes to the viewport, where the items are painted, at the item's centre; it makes
    // that line current so the space bar acts on it.
    QTest::mouseClick(view->viewport(), Qt::LeftButton, {},
                      view->visualItemRect(items.first()).center());
    // Space turns the check box of the current line, so whatever the dialog does on a change of
    // check state runs as it would for a keyboard user.
    QTest::keyClick(view, Qt::Key_Space);
}

// Clicks the header of tab `tab` in the widget named "tabs", the way a user switches pages.
void showTab(QWidget* parent, int tab)
{
    QTabBar* bar = child<QTabWidget>(parent, "tabs")->tabBar();
    QTest::mouseClick(bar, Qt::LeftButton, {}, bar->tabRect(tab).center());
}

// The texts of the entries whose state is Qt::Checked, in row order; partly checked entries are
// left out.
QStringList ticked(QWidget* parent, const QString& list)
{
    auto* view = child<QListWidget>(parent, list);
    QStringList entries;
    for (int row = 0; row < view->count(); ++row) {
        if (view->item(row)->checkState() == Qt::Checked)
            entries.append(view->item(row)->text());
    }
    return entries;
}

// Every item text of a drop-down list in list order, for comparing against what the lookup tables
// should give.
QStringList items(QWidget* parent, const QString& list)
{
    auto* combo = child<QComboBox>(parent, list);
    QStringList texts;
    for (int i = 0; i < combo->count(); ++i)
        texts.append(combo->itemText(i));
    return texts;
}

// Presses the toolbar's "Card Filter" and runs `act` on the dialog it opens.
void filterThroughTheToolbar(MainWindow& window, std::function<void(QWidget*)> act)
{
    QAction* filter = window.findChild<QAction*>("cardFilterButton");
    // A failed check returns from this helper only; QTest records the failure and the calling test
    // carries on.
    QVERIFY(filter);
    QCOMPARE(filter->toolTip(), QStringLiteral("Card Filter"));
    // The button the toolbar made for the action must be visible, so the click below lands on a
    // real widget.
    QWidget* button = window.findChild<QToolBar*>()->widgetForAction(filter);
    QVERIFY(button && button->isVisible());
    bool opened = false;
    // The handler is in place before the click, so it is ready when the dialog opens; `act` must
    // close the dialog itself.
    onNextDialog([&opened, act](QWidget* dialog) {
        opened = true;
        act(dialog);
    });
    QTest::mouseClick(button, Qt::LeftButton);
    // False when the click opened no dialog at all, so a dead button fails here rather than later.
    QVERIFY(opened);
}

} // namespace

// Each window test starts its own DeckBuilderApp with its own prompter, so no filter or message
// carries over from another test. The dialog-only tests build CardFilterDialog over the cards of
// the shared m_app.
class TestCardFilter : public QObject
{
    Q_OBJECT

private:
    // The program's database for the filter dialog alone, opened as the program opens it.
    std::unique_ptr<DeckBuilderApp> m_app;
    // The sample cards read from m_app, used to work out the browser's expected ids and to look up
    // names by id.
    CardCatalogue m_cards;

    // The ids of the sample cards that `selects` accepts, in the browser's order.
    QList<qint16> expected(const std::function<bool(const Card&)>& selects) const
    {
        QList<const Card*> cards;
        for (const Card& card : m_cards.cards()) {
            if (selects(card))
                cards.append(&card);
        }
        // The order of the query's "order by [maintype],[card name]": type first, then name, both
        // without regard to case. For example, "'Vude" sorts before "Command", since the
        // apostrophe compares below C. stable_sort keeps catalogue order among cards equal on
        // both.
        std::stable_sort(cards.begin(), cards.end(), [](const Card* a, const Card* b) {
            const int byType = a->mainType.compare(b->mainType, Qt::CaseInsensitive);
            // compare gives a negative, zero or positive number, so only a zero type difference
            // falls through to the name.
            return byType != 0 ? byType < 0 : a->name.compare(b->name, Qt::CaseInsensitive) < 0;
        });
        QList<qint16> ids;
        for (const Card* card : cards)
            ids.append(card->id);
        return ids;
    }

    // The display text of column 0 in a browser row, which is what that line shows to the user.
    static QString browserLine(MainWindow& window, int row)
    {
        return window.browser()->model()->index(row, 0).data().toString();
    }

private slots:
    void initTestCase()
    {
        // Runs once before every test; m_app stays open until the test object ends.
        m_app = startDeckBuilder();
        m_cards = CardCatalogue(*m_app);
        // Quick typing stays one search; a short interval keeps the waits between picks short.
        QApplication::setKeyboardInputInterval(100);
    }

    // The type combines with the affiliations by and, while the two ticked affiliations combine by
    // or. So the browser must list exactly the 'Vude cards flagged Davion or Steiner.
    void filterByTypeAndAffiliation()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));

        filterThroughTheToolbar(window, [](QWidget* dialog) {
            QCOMPARE(dialog->windowTitle(), QStringLiteral("Card Filter"));
            choose(dialog, "typeChoice", "'Vude");
            click(dialog, "selectAffiliationsButton");
            toggle(dialog, "affiliationChecklist", "Davion");
            toggle(dialog, "affiliationChecklist", "Steiner");
            click(dialog, "okButton");
        });
        QVERIFY(prompter.shown.isEmpty());
        const QList<qint16> vudeOfDavionOrSteiner = expected([](const Card& c) {
            return c.mainType == "'Vude" && (c.has(CardFlag::Davion) || c.has(CardFlag::Steiner));
        });
        // More than one card, so the order of the list is tested as well as its members.
        QVERIFY(vudeOfDavionOrSteiner.size() > 1);
        QCOMPARE(window.browserIds(), vudeOfDavionOrSteiner);
        // The first line is chosen and its card shown.
        QCOMPARE(window.browser()->currentIndex().row(), 0);
        QCOMPARE(window.detailPanel()->shownName(), m_cards.card(vudeOfDavionOrSteiner[0])->name);

        // The dialog opens afresh: a cancelled one keeps the filter in force.
        filterThroughTheToolbar(window, [](QWidget* dialog) {
            QCOMPARE(child<QComboBox>(dialog, "typeChoice")->currentText(), QStringLiteral("All"));
            click(dialog, "cancelButton");
        });
        // The cancelled dialog left both the list and the chosen line as they were.
        QCOMPARE(window.browserIds(), vudeOfDavionOrSteiner);
        QCOMPARE(window.browser()->currentIndex().row(), 0);
    }

    // File > Card Filter is Ctrl+C, except in a text box, where Ctrl+C copies.
    void ctrlCOpensTheFilterOutsideTextBoxes()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QAction* filter = window.findChild<QAction*>("cardFilterButton");
        QVERIFY(filter);
        QCOMPARE(filter->text(), QStringLiteral("&Card Filter"));
        QCOMPARE(filter->shortcut(), QKeySequence(Qt::CTRL | Qt::Key_C));

        bool opened = false;
        onNextDialog([&opened](QWidget* dialog) {
            // True only if the dialog that came up is the filter dialog and not some other one.
            opened = dialog->objectName() == "CardFilterDialog";
            click(dialog, "cancelButton");
        });
        // Focus rests on the browser, outside any text box, so Ctrl+C reaches the action's
        // shortcut.
        window.browser()->setFocus();
        QTest::keyClick(window.browser(), Qt::Key_C, Qt::ControlModifier);
        QVERIFY(opened);
        // After Cancel, focus is back on the browser it came from.
        QCOMPARE(window.focusWidget(), window.browser());

        CardSearchBox* search = window.searchBox();
        search->setFocus();
        // The text is typed and selected, so a copy has something to act on; the text must still
        // be there afterwards.
        QTest::keyClicks(search, "wolf");
        search->selectAll();
        // Should the dialog open after all, this closes it, so the test fails instead of waiting.
        UnexpectedDialogGuard guard;
        QTest::keyClick(search, Qt::Key_C, Qt::ControlModifier);
        QVERIFY(!guard.dialogOpened());
        QCOMPARE(search->text(), QStringLiteral("wolf"));
    }

    // While a filter narrows the list the status bar says so, and its button shows every card
    // again.
    void anActiveFilterIsShownAndCleared()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // The full list before any filter, compared again once the filter is cleared.
        const QList<qint16> everyCard = window.browserIds();
        QVERIFY(!window.statusBar()->isVisible());
        filterThroughTheToolbar(window, [](QWidget* dialog) {
            choose(dialog, "typeChoice", "Command");
            click(dialog, "okButton");
        });
        const QList<qint16> commands =
            expected([](const Card& c) { return c.mainType == "Command"; });
        QCOMPARE(window.browserIds(), commands);
        QVERIFY(window.statusBar()->isVisible());
        // The label counts the lines the filter leaves, here the number of Command cards.
        QCOMPARE(child<QLabel>(&window, "filterState")->text(),
                 QStringLiteral("Card Filter on: %1 cards shown").arg(commands.size()));
        click(&window, "clearFilterButton");
        QCOMPARE(window.browserIds(), everyCard);
        QVERIFY(!window.statusBar()->isVisible());
        QVERIFY(prompter.shown.isEmpty());
    }

    void aFilterMatchingNothingIsRefusedAndChangesNothing()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        // A first filter that does match, so the refused one below must leave this list in place.
        filterThroughTheToolbar(window, [](QWidget* dialog) {
            choose(dialog, "typeChoice", "Command");
            click(dialog, "okButton");
        });
        const QList<qint16> commands =
            expected([](const Card& c) { return c.mainType == "Command"; });
        QCOMPARE(window.browserIds(), commands);

        bool stayedOpen = false;
        filterThroughTheToolbar(window, [&](QWidget* dialog) {
            choose(dialog, "typeChoice", "Mission");
            // Tab 2 holds amountChoice0; together with the Mission type, its choice of 30 matches
            // no sample card, as the message checked below shows.
            showTab(dialog, 2);
            choose(dialog, "amountChoice0", "30");
            click(dialog, "okButton");
            // Read before Cancel: a refused OK must leave the dialog open behind its warning.
            stayedOpen = dialog->isVisible();
            click(dialog, "cancelButton");
        });
        QVERIFY(stayedOpen);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake: Filter Editor"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("No cards match this filter."));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(window.browserIds(), commands);
    }

    // Choosing to select affiliations but ticking none is refused at OK with a warning; the dialog
    // stays open and the browser keeps its list.
    void selectAffiliationsNeedsOneTicked()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<qint16> before = window.browserIds();
        bool stayedOpen = false;
        filterThroughTheToolbar(window, [&](QWidget* dialog) {
            click(dialog, "selectAffiliationsButton");
            click(dialog, "okButton");
            stayedOpen = dialog->isVisible();
            dialog->close();
        });
        QVERIFY(stayedOpen);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake: Card Filter"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("You must select an Affiliation!"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        QCOMPARE(window.browserIds(), before);
    }

    // The rules of the affiliation list, through its check boxes.
    void affiliationListTicks()
    {
        ScriptedPrompter prompter;
        // A BrowserQuery over the shared app's cards lets the dialog be built without a main
        // window.
        BrowserQuery browserSet(m_app->cards());
        CardFilterDialog dialog(m_app->cards(), browserSet, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        // The list is locked until "select affiliations" is chosen.
        QVERIFY(!child<QListWidget>(&dialog, "affiliationChecklist")->isEnabled());

        click(&dialog, "selectAffiliationsButton");
        toggle(&dialog, "affiliationChecklist", "Wolf");
        toggle(&dialog, "affiliationChecklist", "Davion");
        // Two ordinary entries may be ticked together.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), (QStringList{"Wolf", "Davion"}));
        toggle(&dialog, "affiliationChecklist", "Inner Sphere (General)");
        // A general entry clears every other tick when it is ticked.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{"Inner Sphere (General)"});
        toggle(&dialog, "affiliationChecklist", "Clan (General)");
        // One general entry replaces the other in the same way.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{"Clan (General)"});
        toggle(&dialog, "affiliationChecklist", "Steel Viper");
        // An ordinary entry in turn clears a ticked general one.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{"Steel Viper"});
        toggle(&dialog, "affiliationChecklist", "Steel Viper");
        // Turning the only ticked entry again leaves none ticked.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{});
        toggle(&dialog, "affiliationChecklist", "Davion");
        // With Davion alone, the query holds one bracketed flag test; the type, still All, adds no
        // condition.
        QCOMPARE(buildQuery(dialog.settings()),
                 QStringLiteral("select * from ironvale2 where ( [Davion] = True ) order by "
                                "[maintype],[card name]"));

        // "All" clears the list and locks it.
        click(&dialog, "allAffiliationsButton");
        // The earlier Davion tick does not survive the switch to All.
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{});
        QVERIFY(!child<QListWidget>(&dialog, "affiliationChecklist")->isEnabled());
    }

    void theMechsTabFollowsTheTypeAndKeepsItsChoices()
    {
        ScriptedPrompter prompter;
        BrowserQuery browserSet(m_app->cards());
        CardFilterDialog dialog(m_app->cards(), browserSet, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        auto* tabs = child<QTabWidget>(&dialog, "tabs");
        // Tab 1 is disabled while the type is All, and the dialog opens on tab 0.
        QCOMPARE(tabs->currentIndex(), 0);
        QVERIFY(!tabs->isTabEnabled(1));

        choose(&dialog, "typeChoice", "'Vude");
        // Choosing 'Vude enables tab 1.
        QVERIFY(tabs->isTabEnabled(1));
        showTab(&dialog, 1);
        QCOMPARE(tabs->currentIndex(), 1);
        choose(&dialog, "speedChoice", "F");
        toggle(&dialog, "vudeOptionChecklist", "Jump");

        choose(&dialog, "typeChoice", "Command");
        // Leaving 'Vude disables tab 1 and moves back to tab 0. The speed and Jump choices made
        // there still reach the query, with F written as "Fast".
        QVERIFY(!tabs->isTabEnabled(1));
        QCOMPARE(tabs->currentIndex(), 0);
        QCOMPARE(buildQuery(dialog.settings()),
                 QStringLiteral("select * from ironvale2 where  MainType = \"Command\"  And  "
                                "Speed = \"Fast\"  And  Jump = True  order by "
                                "[maintype],[card name]"));
    }

    void resetReturnsEveryChoiceToItsStart()
    {
        ScriptedPrompter prompter;
        BrowserQuery browserSet(m_app->cards());
        CardFilterDialog dialog(m_app->cards(), browserSet, prompter);
        dialog.show();
        QVERIFY(QTest::qWaitForWindowExposed(&dialog));
        choose(&dialog, "typeChoice", "'Vude");
        choose(&dialog, "rarityChoice", "Rare");
        choose(&dialog, "resourceTypeChoice", "M");
        click(&dialog, "uniqueOnlyButton");
        click(&dialog, "selectAffiliationsButton");
        toggle(&dialog, "affiliationChecklist", "Wolf");
        showTab(&dialog, 1);
        choose(&dialog, "massChoice", "50");
        toggle(&dialog, "vudeOptionChecklist", "ECM");
        showTab(&dialog, 3);
        choose(&dialog, "operatorChoice8", "<>");
        choose(&dialog, "amountChoice8", "2");
        // The choices made here change the query from a default FilterSettings, so the reset below
        // has something to undo.
        QVERIFY(buildQuery(dialog.settings()) != buildQuery(FilterSettings()));

        click(&dialog, "resetButton");
        // Reset brings the settings back to what a fresh FilterSettings gives, and each control
        // back to its start.
        QCOMPARE(buildQuery(dialog.settings()), buildQuery(FilterSettings()));
        // The operator list returns to "=", its first item.
        QCOMPARE(child<QComboBox>(&dialog, "operatorChoice8")->currentText(), QStringLiteral("="));
        QCOMPARE(ticked(&dialog, "affiliationChecklist"), QStringList{});
        QCOMPARE(ticked(&dialog, "vudeOptionChecklist"), QStringList{});
        QVERIFY(!child<QListWidget>(&dialog, "affiliationChecklist")->isEnabled());
        // The all-cards button is checked again, undoing the unique-only choice.
        QVERIFY(child<QRadioButton>(&dialog, "allCardsButton")->isChecked());
    }

    void listsAreFilledFromTheLookupTables()
    {
        ScriptedPrompter prompter;
        BrowserQuery browserSet(m_app->cards());
        CardFilterDialog dialog(m_app->cards(), browserSet, prompter);
        // Built but never shown: the lists are filled when the dialog is constructed, and complete
        // lookup tables give no message.
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(items(&dialog, "expansionChoice"),
                 (QStringList{"All", "Ashen Marches", "Crown of Cinders", "Founders Box",
                              "Iron Dawn", "Promotional"}));
        QCOMPARE(items(&dialog, "rarityChoice"),
                 (QStringList{"All", "Box Power", "Common", "Promo", "Rare", "Uncommon"}));
        // 15 items: All and 14 names, of which only the first two are checked.
        QCOMPARE(items(&dialog, "artistChoice").size(), 15);
        QCOMPARE(items(&dialog, "artistChoice").mid(0, 3),
                 (QStringList{"All", "Anselm Grey", "Corin Ashby"}));
        // The subtype list also starts with All; only two of its entries are checked.
        QVERIFY(items(&dialog, "subTypeChoice").startsWith("All"));
        QVERIFY(items(&dialog, "subTypeChoice").contains("Pilot"));
        QVERIFY(items(&dialog, "subTypeChoice").contains("Alliance"));
        QCOMPARE(items(&dialog, "typeChoice"),
                 (QStringList{"All", "'Vude", "Battle Armor", "Command", "Mission", "Vehicle"}));
        // The resource letters are not alphabetical: L comes after T.
        QCOMPARE(items(&dialog, "resourceTypeChoice"),
                 (QStringList{"All", "A", "M", "P", "T", "L"}));
        QCOMPARE(items(&dialog, "speedChoice"), (QStringList{"All", "F", "M", "S"}));
        // The operator lists hold the six comparisons and no All.
        QCOMPARE(items(&dialog, "operatorChoice3"), (QStringList{"=", "<>", "<=", ">=", "<", ">"}));
        QCOMPARE(items(&dialog, "massOperatorChoice"),
                 (QStringList{"=", "<>", "<=", ">=", "<", ">"}));
        // Only the count and the last item are checked; 30 ends the amount list, and 100 ends the
        // mass list below.
        QCOMPARE(items(&dialog, "amountChoice5").size(), 32);
        QCOMPARE(items(&dialog, "amountChoice5").last(), QStringLiteral("30"));
        QCOMPARE(items(&dialog, "massChoice").size(), 21);
        QCOMPARE(items(&dialog, "massChoice").last(), QStringLiteral("100"));
    }

    // Without a lookup table the dialog says which, and offers "All" in that list.
    void aMissingLookupTableIsNamed()
    {
        // A copy of the program's database in a temporary directory, so dropping a table leaves
        // the real file alone.
        QTemporaryDir dir;
        const QString path = dir.filePath("ironvale.mdb");
        QVERIFY(QFile::copy(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), path));
        // QFile::copy keeps the source's permissions, which may be read-only; owner read and write
        // lets the driver change the copy.
        QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner);
        {
            // A connection of its own, under the name "fixture", so it stays apart from any
            // connection the app opens.
            QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", "fixture");
            db.setDatabaseName(path);
            QVERIFY(db.open());
            QSqlQuery drop(db);
            QVERIFY(drop.exec("drop table lkpArtist"));
        }
        // The block has ended, so db and drop are gone; removeDatabase expects no object still
        // using the connection.
        QSqlDatabase::removeDatabase("fixture");

        ScriptedPrompter prompter;
        DeckBuilderApp app(&prompter);
        QString error;
        // The app opens the changed copy, and open's error text is shown if that fails.
        QVERIFY2(app.open(path, &error), qPrintable(error));
        MainWindow& window = *app.window();
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        QStringList artists;
        QStringList rarities;
        filterThroughTheToolbar(window, [&](QWidget* dialog) {
            artists = items(dialog, "artistChoice");
            rarities = items(dialog, "rarityChoice");
            click(dialog, "cancelButton");
        });
        // One warning naming the missing table in quotes and the file. The artist list falls back
        // to All alone, while rarity still fills with its six items.
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake: Card Filter"));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        QVERIFY2(prompter.shown[0].text.contains("\"lkpArtist\""),
                 qPrintable(prompter.shown[0].text));
        QVERIFY2(prompter.shown[0].text.contains("ironvale.mdb"),
                 qPrintable(prompter.shown[0].text));
        QCOMPARE(artists, QStringList{"All"});
        QCOMPARE(rarities.size(), 6);
    }

    void searchNarrowsTheFilteredBrowserAndEscapeClears()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        CardSearchBox* search = window.searchBox();
        const QList<qint16> everyCard = window.browserIds();

        // A word matches when it is in the card's name or its text, without regard to case.
        const auto holds = [](const Card& c, const QString& word) {
            return c.name.contains(word, Qt::CaseInsensitive) ||
                   c.cardText.contains(word, Qt::CaseInsensitive);
        };
        QTest::mouseClick(search, Qt::LeftButton);
        // Typed in capitals but compared in lower case, since the search ignores case.
        QTest::keyClicks(search, "WOLF");
        const QList<qint16> wolves = expected([&](const Card& c) { return holds(c, "wolf"); });
        // More than one match, so a second line exists to click.
        QVERIFY(wolves.size() > 1);
        QCOMPARE(window.browserIds(), wolves);

        // The card chosen in the narrowed list stays chosen when the search is cleared.
        CardListView* browser = window.browser();
        // Row 1, the second line, so a kept choice is not simply the first row.
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                          browser->visualRect(browser->model()->index(1, 0)).center());
        QCOMPARE(window.detailPanel()->shownName(), m_cards.card(wolves[1])->name);
        search->setFocus();
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(search->text(), QString());
        QCOMPARE(window.browserIds(), everyCard);
        // The row now current in the full list holds the same card id as before.
        QCOMPARE(window.browserIds().value(browser->currentIndex().row()), wolves[1]);

        // The filter's choice and the search together.
        filterThroughTheToolbar(window, [](QWidget* dialog) {
            choose(dialog, "typeChoice", "Command");
            click(dialog, "okButton");
        });
        // Both words must be present, each checked on its own rather than as one phrase, and only
        // among Command cards.
        QTest::keyClicks(search, "draw card");
        const QList<qint16> commandsToDraw = expected([&](const Card& c) {
            return c.mainType == "Command" && holds(c, "draw") && holds(c, "card");
        });
        QVERIFY(!commandsToDraw.isEmpty());
        QCOMPARE(window.browserIds(), commandsToDraw);

        // A line of the narrowed list shows its own card.
        const int last = int(commandsToDraw.size()) - 1;
        QTest::mouseClick(browser->viewport(), Qt::LeftButton, {},
                          browser->visualRect(browser->model()->index(last, 0)).center());
        QCOMPARE(window.detailPanel()->shownName(), m_cards.card(commandsToDraw[last])->name);
        // The detail panel and the line's own text both give the card at that row, even with the
        // list narrowed by both filter and search.
        QCOMPARE(browserLine(window, last), m_cards.card(commandsToDraw[last])->name);

        search->setFocus();
        // Escape clears only the search; the Command filter stays in force.
        QTest::keyClick(search, Qt::Key_Escape);
        QCOMPARE(window.browserIds(),
                 expected([](const Card& c) { return c.mainType == "Command"; }));
    }
};

QTEST_MAIN(TestCardFilter)
#include "tst_cardfilter.moc"
