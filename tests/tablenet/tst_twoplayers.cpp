/*
 * Runs two whole TablenetApp copies in one process, a host and a joiner linked over loopback TCP
 * on a port found free for each test, and plays them through their real windows: drops, menus,
 * buttons, dialogs and typed chat. Each Player holds one app with its own seeded chance source and
 * an OpenQuestions helper that answers that app's dialogs from scripted answers. `init` makes both
 * players fresh and `cleanup` destroys the joiner before the host. `startGame` brings both into a
 * dealt game; a test then acts on one table and waits with QTRY_ or qWaitFor until the other table
 * has caught up, then compares slots, chat lines, messages or log files. Later tests cut the
 * connection from outside to drive the pause, resume and end paths, and the last ones check
 * hosting, joining and the join countdown alone.
 */
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/game/tabledrag.h"
#include "tablenet/link/joincountdown.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/chatpane.h"
#include "tablenet/windows/cointossdialog.h"
#include "tablenet/windows/connectionpausebar.h"
#include "tablenet/windows/countersdialog.h"
#include "tablenet/windows/hostdialog.h"
#include "tablenet/windows/imagebutton.h"
#include "tablenet/windows/joindialog.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "tests/tablenet/tablemenus.h"
#include "testsupport/dropevents.h"
#include "testsupport/linkcut.h"
#include "testsupport/modaldialogs.h"
#include "testsupport/openquestions.h"

#include <QCheckBox>
#include <QDialogButtonBox>
#include <QFile>
#include <QInputDialog>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMessageBox>
#include <QPushButton>
#include <QSignalSpy>
#include <QStandardPaths>
#include <QTcpServer>
#include <QTcpSocket>
#include <QTemporaryDir>
#include <QTest>

namespace {

// The database and the deck files are read from the directory the build passes in
// IRONVALE_PROGRAM_DIR.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
// Milliseconds allowed for anything that must cross the connection, used as the timeout of most
// waits.
constexpr int patience = 10000;

// Listening on port 0 makes the system choose a free port. The probe server closes when it goes
// out of scope, leaving that port for the app to listen on.
quint16 freePort()
{
    QTcpServer probe;
    probe.listen(QHostAddress::LocalHost, 0);
    return probe.serverPort();
}

// One copy of the program: its own chance and windows, and the player answering its questions.
struct Player
{
    // Declared before `app`, so it is constructed before the app is built with it and destroyed
    // after the app.
    SeededRandom random;
    std::unique_ptr<TablenetApp> app;
    // Counts how often the app has emitted `finished`; the end-of-game tests expect exactly one.
    std::unique_ptr<QSignalSpy> finished;
    // The list of windows is built each time the helper calls it, so windows the app opens later,
    // and the board above all, are searched as well.
    OpenQuestions questions{[this] {
        return QList<const QWidget*>{app->hostDialog(), app->joinDialog(), app->board()};
    }};

    Player(const CardDatabase& cards, quint16 port, const QString& logFolder, unsigned seed)
        : random(seed), app(std::make_unique<TablenetApp>(cards, random))
    {
        // Both players get the same port: the host listens on it and the joiner connects to it.
        app->setPort(port);
        // Both players share one log folder, with a fallback folder inside it;
        // chatLinesTravelBothWays checks that each still writes its own file.
        app->setLogFolders(logFolder, logFolder + "/fallback");
        // The joiner sees its connection at once: the host's opening cards must still take
        // the first slots on both tables.
        app->setTimerIntervals(5);
        // The spy is made after the app, which it watches, and lives as long as the player.
        finished = std::make_unique<QSignalSpy>(app.get(), &TablenetApp::finished);
    }

    Game* game() const { return app->game(); }
    QStringList chatLines() const
    {
        // Chat text lines end with CRLF; empty pieces are dropped, so the last element is the last
        // written line.
        return game()->chat().text().split("\r\n", Qt::SkipEmptyParts);
    }
    // True if the text appeared in any question this player has been asked so far, whether
    // answered or still open.
    bool shown(const QString& text) const { return questions.texts().contains(text); }
    // Assumes the board is open; the pause bar is found among its children.
    ConnectionPauseBar* pauseBar() const { return board()->findChild<ConnectionPauseBar*>(); }
    // A line typed into the message line and sent with Enter.
    void type(const QString& line) const
    {
        QLineEdit* entry = board()->findChild<ChatPane*>()->chatEntry();
        // The characters are typed into the chat pane's entry, and Return sends them as a player
        // would.
        QTest::keyClicks(entry, line);
        QTest::keyClick(entry, Qt::Key_Return);
    }

    TableWindow* board() const { return app->board(); }
    const TableCards& table() const { return game()->state().table(); }
    // Converts table coordinates in twips into the table widget's pixel coordinates.
    QPoint onScreen(const QPoint& twips) const { return board()->table()->toScreen(twips); }
    // Selects one table card with a left press on its face.
    void click(int slot) const
    {
        const TableSlot& card = *table().slot(slot);
        // A point 300 twips right of and 400 below the card's top-left corner lies on its face.
        const QPoint at = onScreen(QPoint(card.x + 300, card.y + 400));
        QTest::mouseClick(board()->table(), Qt::LeftButton, {}, at);
    }
    void selectRows(PileList* list, const QList<int>& rows) const
    {
        // Control-clicks add to the selection, so after clearing, exactly the listed rows end up
        // selected.
        list->clearSelection();
        for (int row : rows)
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier,
                              list->visualItemRect(list->item(row)).center());
    }
    // Drops the drag of one of this window's controls on a point of the table, in twips.
    bool dropOnTable(const TableDrag& drag, const QPoint& twips) const
    {
        // The mime data is built from this window's own drag description, held only for the drop
        // and deleted when it returns.
        std::unique_ptr<QMimeData> data(board()->dragData(drag));
        // `dropOn` reports whether the drop was accepted; the paused-table test expects a refusal.
        return dropOn(board()->table(), onScreen(twips), data.get());
    }
    bool dropOnList(const TableDrag& drag, PileList* list) const
    {
        std::unique_ptr<QMimeData> data(board()->dragData(drag));
        // Any point in the list's viewport serves; (10, 10) lies inside the first row's area.
        return dropOn(list->viewport(), QPoint(10, 10), data.get());
    }
    // Hand names are padded, so they are trimmed to match chat lines.
    QString handName(int row) const { return game()->state().hand()[row].name.trimmed(); }
    // Each command waits until the questions it asked are answered.
    bool useCardMenu(int slot, const QString& entry)
    {
        // `opened` is false when the menu entry could not be used, as for a card this player no
        // longer owns.
        const bool opened = TableMenus::useCardMenu(*board(), game()->state(), slot, entry);
        // `settle` is called first, so a dialog the entry opened is answered even when the result
        // is then false.
        return questions.settle() && opened;
    }
    void useStockpileMenu(const QString& entry)
    {
        TableMenus::useStockpileMenu(*board(), game()->state(), entry);
        // A Stockpile menu entry always ends by settling its questions, so answers queued in
        // `questions` are used up here.
        QVERIFY(questions.settle());
    }
};

// Counts the cards of a deck that begin in play, adding each entry's copies, so 2 × this is what
// both tables hold after dealing when both players use the same deck.
int inPlayCards(const CardDatabase& cards, const QString& deckFile)
{
    Deck deck;
    QString error;
    DeckFile::read(programDir + u'/' + deckFile, &deck, &error);
    int count = 0;
    for (const DeckEntry& entry : deck.entries) {
        // The entry's id is looked up in the database, which must know every card the deck lists.
        if (cards.card(entry.id)->has(CardFlag::BeginInPlay))
            count += entry.count;
    }
    return count;
}

} // namespace

// Two tables joined over real loopback TCP, driven as two players would.
class TestTwoPlayers : public QObject
{
    Q_OBJECT

private:
    // Opened once and shared by both players in every test.
    CardDatabase m_cards;
    // Both players' logs go into this folder for the whole run.
    QTemporaryDir m_logs;
    // Found anew for every test in `init`, so each test listens on a port no earlier test used.
    quint16 m_port = 0;
    std::unique_ptr<Player> m_host;
    std::unique_ptr<Player> m_joiner;

    // Host and join, both with `deckFile`, call heads in the coin toss, and wait until both
    // tables hold every card that begins in play.
    bool startGame(const QString& deckFile = QStringLiteral("Outpost.ZDK"))
    {
        const QString deck = programDir + u'/' + deckFile;
        if (!m_host->app->startGame(TablenetApp::Mode::Host, "Ann", deck))
            return false;
        if (!m_joiner->app->startGame(TablenetApp::Mode::Join, "Bo", deck, "127.0.0.1"))
            return false;
        // The coin toss dialog exists only on the host's board, after the joiner has connected.
        if (!QTest::qWaitFor(
                [&] { return m_host->app->board() && m_host->app->board()->coinTossDialog(); },
                patience))
            return false;
        // The test clicks the first push button found in the dialog, which stands for calling
        // heads.
        m_host->app->board()->coinTossDialog()->findChild<QPushButton*>()->click();
        // Doubled because both players use the same deck, so each table holds its own opening
        // cards and the opponent's.
        const int total = 2 * inPlayCards(m_cards, deckFile);
        return QTest::qWaitFor(
            [&] {
                // The turn label check makes sure the turn message has reached the joiner too, not
                // only the cards.
                return m_joiner->app->board() &&
                       m_host->game()->state().table().cardcount() == total &&
                       m_joiner->game()->state().table().cardcount() == total &&
                       m_joiner->app->board()->turnLabel()->text() ==
                           m_host->game()->turns().turnText();
            },
            patience);
    }

private slots:
    void initTestCase()
    {
        // The start dialogs remember the player's choices: never in the real user's settings.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void init()
    {
        // A free port per test keeps a socket left from the previous test from taking this test's
        // connection.
        m_port = freePort();
        // Seeds 3 for the host and 4 for the joiner make every run shuffle and toss alike. The
        // Heads result that chatLinesTravelBothWays reads follows from the host's seed.
        m_host = std::make_unique<Player>(m_cards, m_port, m_logs.path(), 3);
        m_joiner = std::make_unique<Player>(m_cards, m_port, m_logs.path(), 4);
    }

    void cleanup()
    {
        // The joiner goes first, so its app closes while the host still exists.
        m_joiner.reset();
        m_host.reset();
    }

    void bothTablesAgreeSlotBySlot()
    {
        QVERIFY(startGame());
        const TableCards& hostTable = m_host->game()->state().table();
        const TableCards& joinerTable = m_joiner->game()->state().table();
        // The host's opening cards take slots 1 to ownCards, and the joiner's take the slots
        // after.
        const int ownCards = inPlayCards(m_cards, "Outpost.ZDK");
        for (int slot = 1; slot <= hostTable.cardcount(); ++slot) {
            const TableSlot* a = hostTable.slot(slot);
            const TableSlot* b = joinerTable.slot(slot);
            // Only id, owner, hidden flag and position are compared; marks and counters are
            // compared by the later tests.
            QCOMPARE(a->card.id, b->card.id);
            QCOMPARE(a->card.owner, b->card.owner);
            QCOMPARE(a->card.hdn, b->card.hdn);
            QCOMPARE(QPoint(a->x, a->y), QPoint(b->x, b->y));
            // The host placed first: its cards take the first slots on both tables.
            QCOMPARE(int(a->card.owner), slot <= ownCards ? 0 : 1);
        }
        const BoardLayout& layout = m_host->app->board()->boardLayout();
        // The host's first card lies at the top of the lower stockpile, and the joiner's first
        // card at the top of the upper one, on both tables.
        QCOMPARE(hostTable.slot(1)->y, layout.lowerStockpile.top());
        QCOMPARE(hostTable.slot(ownCards + 1)->y, layout.upperStockpile.top());

        // Both screens name the host low and the joiner high.
        for (Player* player : {m_host.get(), m_joiner.get()}) {
            TableSurface* surface = player->app->board()->table();
            // A retry, since the other player's name may reach a table after its cards.
            QTRY_COMPARE(surface->lowerName(), QStringLiteral("Ann"));
            QCOMPARE(surface->upperName(), QStringLiteral("Bo"));
            // Both turn labels must read the host's turn text, so the turn shown matches on both
            // sides.
            QCOMPARE(player->app->board()->turnLabel()->text(), m_host->game()->turns().turnText());
        }
    }

    // Whether the joiner's table opens before or after the host's name has arrived, once both
    // are dealt each table names the host's stockpile low and the joiner's high.
    void bothTablesNameBothStockpiles_data()
    {
        // The joiner's timer interval, which sets how soon its table opens after connecting.
        QTest::addColumn<int>("joinTickMilliseconds");
        QTest::newRow("the table opens at once") << 5;
        QTest::newRow("the host's name arrives first") << 500;
    }

    void bothTablesNameBothStockpiles()
    {
        QFETCH(int, joinTickMilliseconds);
        // Overrides the 5 ms the Player constructor set, before the game starts.
        m_joiner->app->setTimerIntervals(joinTickMilliseconds);
        // At 500 ms the host's name is already known when the joiner's table opens; at 5 ms the
        // table opens first and learns the name later.
        QVERIFY(startGame());
        for (Player* player : {m_host.get(), m_joiner.get()}) {
            const TableSurface* surface = player->board()->table();
            QCOMPARE(surface->lowerName(), QStringLiteral("Ann"));
            QCOMPARE(surface->upperName(), QStringLiteral("Bo"));
        }
    }

    // Both players play every route; afterwards both tables hold the same cards slot by slot,
    // in the same stacking order, and each chat says what the other did.
    void everyRoutePlayedLeavesBothTablesEqual()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        using S = TableDrag::Source;
        // Both rectangles are read from Ann's layout and used on both screens: Ann's stockpile is
        // low on each table and Bo's high.
        const QRect annStockpile = ann.board()->boardLayout().lowerStockpile;
        const QRect boStockpile = ann.board()->boardLayout().upperStockpile;

        // Ann drops a hand card face down, Bo one face up.
        const QString hidden = ann.handName(0);
        ann.selectRows(ann.board()->handList(), {0});
        // Dropped at (6000, 5000) in the lower half; answering Yes to the drop question lays it
        // face down.
        QVERIFY(ann.dropOnTable({S::Hand, 0, {}}, QPoint(6000, 5000)));
        QVERIFY(pressInMessageBox(ann.board(), QMessageBox::Yes));
        // The new card takes the highest slot number, which Bo's table must reach before Bo drops,
        // so both tables number the two cards alike.
        const int hiddenSlot = ann.table().cardcount();
        const QString shown = bo.handName(0);
        bo.selectRows(bo.board()->handList(), {0});
        // Waiting here keeps Bo's drop from crossing Ann's on the wire.
        QTRY_COMPARE(bo.table().cardcount(), hiddenSlot);
        QVERIFY(bo.dropOnTable({S::Hand, 0, {}}, QPoint(6000, 2000)));
        // No lays Bo's card face up.
        QVERIFY(pressInMessageBox(bo.board(), QMessageBox::No));
        const int shownSlot = bo.table().cardcount();
        QTRY_COMPARE(ann.table().cardcount(), shownSlot);
        // On Bo's table Ann's face-down card shows only "(Hidden)".
        QCOMPARE(bo.table().slot(hiddenSlot)->label(), QStringLiteral("(Hidden)"));

        // Ann sends two cards to her scrapheap and plays one of them back from there.
        const QStringList scrapped{ann.handName(0), ann.handName(1)};
        ann.selectRows(ann.board()->handList(), {0, 1});
        // Both selected hand rows move together to the scrapheap list with one drop.
        QVERIFY(ann.dropOnList({S::Hand, 0, {}}, ann.board()->scrapheapList()));
        // Row 1 of the scrapheap is the second card scrapped, as the chat lines below expect.
        ann.selectRows(ann.board()->scrapheapList(), {1});
        QVERIFY(ann.dropOnTable({S::Scrapheap, 0, {}}, QPoint(8000, 5000)));
        const int fromScrapheap = ann.table().cardcount();

        // Ann moves her two opening cards as a group with Shift, then takes her hidden card
        // back into her hand; Bo restocks his card and brings one of Ann's to the front.
        const int firstOpening = 1;
        const TableSlot& opening = *ann.table().slot(firstOpening);
        // A press just above and left of the first opening card, dragged 900 twips right, draws a
        // selection band over both of Ann's opening cards.
        QTest::mousePress(ann.board()->table(), Qt::LeftButton, {},
                          ann.onScreen(QPoint(opening.x - 100, opening.y - 100)));
        QTest::mouseMove(ann.board()->table(),
                         ann.onScreen(QPoint(opening.x + 800, opening.y + 100)));
        QTest::mouseRelease(ann.board()->table(), Qt::LeftButton, {},
                            ann.onScreen(QPoint(opening.x + 800, opening.y + 100)));
        // The band must select both cards, or the drop below would move only one.
        QCOMPARE(ann.table().selectedSlots().size(), 2);
        // The drag holds the card 100 twips inside its corner, so dropped at (1995, 3990) its
        // corner lies at x = 1995 − 100 = 1895, as checked below.
        QVERIFY(ann.dropOnTable({S::Card, firstOpening, QPoint(100, 100)}, QPoint(1995, 3990)));
        ann.click(hiddenSlot);
        QVERIFY(ann.dropOnList({S::Card, hiddenSlot, {}}, ann.board()->handList()));
        // The hidden card goes to the end of Ann's hand.
        QCOMPARE(ann.game()->state().hand().last().name.trimmed(), hidden);

        // Bo must see the hidden card leave the table before he acts.
        QTRY_VERIFY(!bo.table().slot(hiddenSlot)->onTable);
        bo.click(shownSlot);
        std::unique_ptr<QMimeData> card(bo.board()->dragData({S::Card, shownSlot, {}}));
        // A table card dropped on its owner's stockpile picture is restocked and becomes the last
        // card of the stockpile.
        QVERIFY(dropOn(bo.board()->table(), bo.onScreen(boStockpile.center()), card.get()));
        QCOMPARE(bo.game()->state().stockpile().last().name.trimmed(), shown);
        // Clicking Ann's card on Bo's table brings it to the front, so the stacking orders
        // compared below depend on Bo's click too.
        bo.click(fromScrapheap);

        // Ann restocks a hand card and takes her other scrapped card back into her hand.
        ann.selectRows(ann.board()->handList(), {0});
        std::unique_ptr<QMimeData> hand(ann.board()->dragData({S::Hand, 0, {}}));
        // A hand card dropped on Ann's stockpile picture is restocked from the hand.
        QVERIFY(dropOn(ann.board()->table(), ann.onScreen(annStockpile.center()), hand.get()));
        ann.selectRows(ann.board()->scrapheapList(), {0});
        // Row 0 of the scrapheap is the first card scrapped; it goes back to the hand.
        QVERIFY(ann.dropOnList({S::Scrapheap, 0, {}}, ann.board()->handList()));

        // Ann scraps the card she played from her scrapheap, then restocks it from there.
        const TableSlot& replayed = *ann.table().slot(fromScrapheap);
        // The card played from the scrapheap is selected by a press on its face before it is
        // dragged.
        QTest::mouseClick(ann.board()->table(), Qt::LeftButton, {},
                          ann.onScreen(QPoint(replayed.x + 300, replayed.y + 400)));
        QVERIFY(ann.dropOnList({S::Card, fromScrapheap, {}}, ann.board()->scrapheapList()));
        ann.selectRows(ann.board()->scrapheapList(), {0});
        std::unique_ptr<QMimeData> scrapheap(ann.board()->dragData({S::Scrapheap, 0, {}}));
        QVERIFY(dropOn(ann.board()->table(), ann.onScreen(annStockpile.center()), scrapheap.get()));
        // After the scrapheap restock the card played twice is last in Ann's stockpile.
        QCOMPARE(ann.game()->state().stockpile().last().name.trimmed(), scrapped[1]);

        // Equal means the same number of slots, the same stacking order, and in each slot the same
        // card, position and presence on the table.
        const auto agree = [&] {
            const TableCards& a = ann.table();
            const TableCards& b = bo.table();
            if (a.cardcount() != b.cardcount() || a.stackingOrder() != b.stackingOrder())
                return false;
            for (int slot = 1; slot <= a.cardcount(); ++slot) {
                const TableSlot& x = *a.slot(slot);
                const TableSlot& y = *b.slot(slot);
                if (x.card != y.card || x.x != y.x || x.y != y.y || x.onTable != y.onTable)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(agree(), patience);
        // A card taken off the table keeps its slot with onTable false; slot numbers are not
        // reused.
        QVERIFY(!ann.table().slot(fromScrapheap)->onTable);
        QCOMPARE(ann.table().slot(firstOpening)->x, 1995 - 100);
        // The second opening card keeps its 770-twip distance from the first, so the group moved
        // as one.
        QCOMPARE(ann.table().slot(firstOpening + 1)->x - ann.table().slot(firstOpening)->x, 770);

        // Ann's own lines carry no name prefix; Bo's lines on her pane start with "Bo:".
        const QStringList annSees = ann.chatLines();
        for (const QString& line :
             QStringList{"Dropped " + hidden + " (hidden) to table from hand.",
                         "Bo:Dropped " + shown + " to table from hand.",
                         "Move " + scrapped[0] + " from Hand to Scrapheap.",
                         "Dropped " + scrapped[1] + " to table from scrapheap.",
                         "Moved " + hidden + " from table to hand.",
                         "Bo:Restocked " + shown + " from table.",
                         "Move " + scrapped[0] + " to Hand from Scrapheap.",
                         "Moved " + scrapped[1] + " from table to scrapheap.",
                         "Restocked " + scrapped[1] + " from scrapheap."})
            QVERIFY2(annSees.contains(line), qPrintable(line));
        // Waiting for Ann's last action first means every earlier line has reached Bo before the
        // list is checked.
        QTRY_VERIFY(bo.chatLines().contains("Ann:Restocked a card from scrapheap."));
        // Bo learns the hidden drop and both restocks from hand and scrapheap without their card
        // names, and each card scrapped from Ann's hand has its own line.
        for (const QString& line :
             QStringList{"Ann:Dropped a hidden card to table from hand.",
                         "Dropped " + shown + " to table from hand.",
                         "Ann:Move " + scrapped[0] + " to Scrapheap.",
                         "Ann:Move " + scrapped[1] + " to Scrapheap.",
                         "Ann:Dropped " + scrapped[1] + " to table from scrapheap.",
                         "Ann:Moved " + hidden + " from table to hand.",
                         "Restocked " + shown + " from table.", "Ann:Restocked a card from hand.",
                         "Ann:Move " + scrapped[0] + " to Hand from Scrapheap.",
                         "Ann:Moved " + scrapped[1] + " from table to scrapheap."})
            QVERIFY2(bo.chatLines().contains(line), qPrintable(line));
    }

    // Both players use the card menu and the Stockpile menu; afterwards both tables hold the
    // same cards with the same markers and counters, and each chat says what the other did.
    void cardAndStockpileCommandsLeaveBothTablesEqual()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        // Slot 1 is Ann's first opening card, and the last slot is Bo's last opening card, since
        // the host's cards were placed first.
        const int annCard = 1;
        const QString annName = ann.table().slot(annCard)->card.name.trimmed();
        const int boCard = ann.table().cardcount();
        const QString boName = bo.table().slot(boCard)->card.name.trimmed();

        // Ann marks her card, turns it face down, untaps it hidden and counts on it.
        for (const char* entry :
             {"tapAction", "depleteAction", "guardAction", "hideAction", "tapAction"})
            QVERIFY(ann.useCardMenu(annCard, entry));
        QVERIFY(ann.useCardMenu(annCard, "countersAction"));
        CountersDialog* dialog = ann.board()->countersDialog();
        QVERIFY(dialog);
        // Damage 3 and general 5 are set; the hide-general box is clicked near its left edge,
        // where the check indicator is.
        dialog->damageBox()->setText("3");
        dialog->generalBox()->setText("5");
        QTest::mouseClick(dialog->hideGeneralBox(), Qt::LeftButton, {},
                          QPoint(8, dialog->hideGeneralBox()->height() / 2));
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        // The dialog closes once Done is clicked.
        QTRY_VERIFY(!ann.board()->countersDialog());

        // Bo's card: guarded, then given to Ann, who may command it from then on.
        QVERIFY(bo.useCardMenu(boCard, "guardAction"));
        // Yes confirms the give question.
        bo.questions.yesNoAnswers = {true};
        QVERIFY(bo.useCardMenu(boCard, "giveAction"));
        // Once given, the card is no longer Bo's and his tap entry is refused, so useCardMenu
        // returns false.
        QVERIFY(!bo.useCardMenu(boCard, "tapAction"));
        // The new owner reaches Ann's table, after which she may deplete the card.
        QTRY_COMPARE(ann.table().slot(boCard)->card.owner, qint16(0));
        QVERIFY(ann.useCardMenu(boCard, "depleteAction"));

        // Ann draws, scraps and reveals her top card; Bo reveals Ann's next top card.
        ann.questions.textAnswers = {"2", "1"};
        ann.useStockpileMenu("Draw X Cards");
        ann.useStockpileMenu("Scrap X Cards");
        // The scrapped card is the last in Ann's scrapheap.
        const QString scrapped = ann.game()->state().scrapheap().last().name.trimmed();
        // No mulligan once cards lie on the table.
        ann.useStockpileMenu("Mulligan");
        // Mulligan is refused because cards already lie on the table.
        QVERIFY(ann.shown("Can't Mulligan anymore!"));
        // A revealed card lies beside its owner's stockpile picture, at its height.
        const int before = ann.table().cardcount();
        ann.useStockpileMenu("Reveal Top Card of your Stockpile");
        QTRY_COMPARE(bo.table().cardcount(), before + 1);
        // The first card of the stockpile is its top, so Bo's reveal must show this id.
        const qint16 annNextTop = ann.game()->state().stockpile().first().id;
        bo.useStockpileMenu("Reveal Top Card of Opponent's Stockpile");
        QTRY_COMPARE(bo.table().cardcount(), before + 2);
        // Bo's reveal takes the slot after Ann's own reveal on both tables.
        const TableSlot& revealed = *bo.table().slot(before + 2);
        QCOMPARE(revealed.card.id, annNextTop);
        QCOMPARE(revealed.card.owner, qint16(0));
        // A revealed card lies face up, hdn 0, and stays Ann's.
        QCOMPARE(revealed.card.hdn, qint16(0));
        const QRect annStockpile = bo.board()->boardLayout().lowerStockpile;
        // It lies at the top edge of Ann's stockpile picture and to its right.
        QCOMPARE(revealed.y, annStockpile.top());
        QVERIFY(revealed.x > annStockpile.right());
        QCOMPARE(ann.table().slot(before + 2)->card.id, annNextTop);
        QCOMPARE(QPoint(ann.table().slot(before + 2)->x, ann.table().slot(before + 2)->y),
                 QPoint(revealed.x, revealed.y));
        // Her stockpile picture still opens her menu; asked for no number, she draws none.
        ann.useStockpileMenu("Draw X Cards");

        // Bo reshuffles.
        bo.questions.yesNoAnswers = {true};
        bo.useStockpileMenu("ReShuffle Stockpile");

        // Beyond the route test's fields, this also compares the picture, the tapped, depleted and
        // guarding marks.
        const auto agree = [&] {
            const TableCards& a = ann.table();
            const TableCards& b = bo.table();
            if (a.cardcount() != b.cardcount())
                return false;
            for (int slot = 1; slot <= a.cardcount(); ++slot) {
                const TableSlot& x = *a.slot(slot);
                const TableSlot& y = *b.slot(slot);
                if (x.card != y.card || x.x != y.x || x.y != y.y || x.onTable != y.onTable ||
                    x.picture != y.picture || x.tapped != y.tapped || x.depleted != y.depleted ||
                    x.guarding != y.guarding)
                    return false;
            }
            return true;
        };
        QTRY_VERIFY_WITH_TIMEOUT(agree(), patience);
        // On Bo's table Ann's card is still face down, yet its marks and counters arrived.
        const TableSlot& counted = *bo.table().slot(annCard);
        QCOMPARE(counted.label(), QStringLiteral("(Hidden)"));
        QVERIFY(!counted.tapped && counted.depleted && counted.guarding);
        QCOMPARE(counted.card.general, qint16(5));
        // The hide-general click reached the peer as hidegeneral 1.
        QCOMPARE(counted.card.hidegeneral, qint16(1));

        // The last of Ann's actions is awaited before the other lines are checked.
        QTRY_VERIFY(bo.chatLines().contains("Ann:Revealed top card of my stockpile."));
        // Once the card is hidden, Bo's lines say "Hidden Card" and "hidden card" instead of its
        // name.
        for (const QString& line :
             QStringList{"Ann:" + annName + " Tapped.", "Ann:" + annName + " Depleted.",
                         "Ann:" + annName + " Guarding.", "Ann hides a card.",
                         "Ann:Hidden Card Untapped.", "Ann:Counters changed on hidden card.",
                         "Ann:Draws 2 cards.", "Ann:Scrapped " + scrapped + ".",
                         "Revealed top card of your stockpile.", "Deck reshuffled."})
            QVERIFY2(bo.chatLines().contains(line), qPrintable(line));
        QTRY_VERIFY(ann.chatLines().contains("Bo:Reshuffled my Deck."));
        // Ann's own lines name her card, and Bo's give comes to her as "Bo gives you" with the
        // card's name.
        for (const QString& line :
             QStringList{"Bo:" + boName + " Guarding.", "Bo gives you " + boName + ".",
                         "Bo:Revealed top card of your stockpile.", "Hide " + annName + ".",
                         "Counters changed on " + annName + ".", boName + " Depleted."})
            QVERIFY2(ann.chatLines().contains(line), qPrintable(line));
        QVERIFY(bo.chatLines().contains(boName + " given to Ann."));
        QVERIFY(bo.chatLines().contains("Ann:" + boName + " Depleted."));
    }

    // Both players drop a hand card at the same moment, so each placement is on its way while
    // the other is made and each table numbers its own card first; then each marks his own
    // card. Both tables show the same, and each chat names the card the other marked.
    // A question stays open on Ann's table while Bo plays on: his status request is answered at
    // once with her piles as they stand (the card asked about still where it was), his move
    // shows on her table, and her answer then acts on the table as it is at that moment, or is
    // refused when Bo's doing made it impossible.
    void questionsWaitWhileThePeerPlays_data()
    {
        QTest::addColumn<QString>("command");
        // True makes Bo change the game while Ann's question is open: a face-up drop for the
        // mulligan row, a reveal of her top card for the others.
        QTest::addColumn<bool>("revealMeanwhile");
        // The refusal Ann must see when she answers; empty means the command goes through. %1
        // stands for the stockpile count when she answers.
        QTest::addColumn<QString>("refusal");
        QTest::newRow("hidden drop") << "hidden drop" << false << "";
        QTest::newRow("mulligan") << "mulligan" << false << "";
        QTest::newRow("mulligan: Bo put a card on the table")
            << "mulligan" << true << "Can't Mulligan anymore!";
        QTest::newRow("give") << "give" << false << "";
        QTest::newRow("counters") << "counters" << false << "";
        QTest::newRow("draw X") << "draw" << false << "";
        QTest::newRow("draw X: Bo revealed the top card")
            << "draw" << true << "You only have %1 left!";
        QTest::newRow("move to hand") << "to the hand" << false << "";
        QTest::newRow("move to hand: Bo revealed the top card")
            << "to the hand" << true << "That card is no longer where it was in your stockpile.";
    }

    void questionsWaitWhileThePeerPlays()
    {
        QFETCH(QString, command);
        QFETCH(bool, revealMeanwhile);
        QFETCH(QString, refusal);
        // A mulligan is for a table that no card has reached yet: the deck holds none that
        // begins in play.
        const bool mulligan = command == "mulligan";
        // Vanguard.ZDK holds no card that begins in play, so the table starts empty and a mulligan
        // is still allowed.
        QVERIFY(startGame(mulligan ? "Vanguard.ZDK" : "Outpost.ZDK"));
        // The table is empty for the mulligan row and has cards for every other row.
        QCOMPARE(m_host->table().cardcount() == 0, mulligan);
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        // Ann's questions stay open until the test answers them itself.
        ann.questions.answering = false;
        TableWindow* board = ann.board();
        const GameState& state = ann.game()->state();
        const int annCard = 1;
        // Bo's last opening card; 0 when the table is empty, and then the move below is skipped.
        const int boCard = ann.table().cardcount();
        const int handBefore = state.handcount();
        const int stockBefore = state.stockcount();

        // Ann's command asks its question, and the question waits.
        QMessageBox* box = nullptr;
        QInputDialog* input = nullptr;
        CountersDialog* counters = nullptr;
        // Each branch starts one command and waits for the question it asks to be open.
        if (command == "hidden drop") {
            ann.selectRows(board->handList(), {0});
            QVERIFY(ann.dropOnTable(TableDrag{TableDrag::Source::Hand, 0, {}}, QPoint(6000, 3000)));
            QTRY_VERIFY((box = OpenQuestion::find<QMessageBox>(board)));
        } else if (command == "give") {
            QVERIFY(TableMenus::useCardMenu(*board, state, annCard, "giveAction"));
            QTRY_VERIFY((box = OpenQuestion::find<QMessageBox>(board)));
        } else if (command == "mulligan") {
            TableMenus::useStockpileMenu(*board, state, "Mulligan");
            QTRY_VERIFY((box = OpenQuestion::find<QMessageBox>(board)));
        } else if (command == "counters") {
            QVERIFY(TableMenus::useCardMenu(*board, state, annCard, "countersAction"));
            QTRY_VERIFY((counters = board->countersDialog()));
        } else if (command == "draw") {
            TableMenus::useStockpileMenu(*board, state, "Draw X Cards");
            QTRY_VERIFY((input = OpenQuestion::find<QInputDialog>(board)));
        } else {
            // The last branch views the top three cards, answers that question at once, picks the
            // first row and asks to take it into the hand, which opens a yes/no box.
            TableMenus::useStockpileMenu(*board, state, "View Top X Cards of your Stockpile");
            QInputDialog* howMany = nullptr;
            QTRY_VERIFY((howMany = OpenQuestion::find<QInputDialog>(board)));
            OpenQuestion::answer(howMany, "3");
            QWidget* viewer = nullptr;
            QTRY_VERIFY((viewer = board->findChild<QWidget*>("OwnStockpileViewer")));
            auto* list = viewer->findChild<QListWidget*>("namesList");
            QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                              list->visualItemRect(list->item(0)).center());
            QTest::mouseClick(viewer->findChild<QAbstractButton*>("toHandButton"), Qt::LeftButton);
            QTRY_VERIFY((box = OpenQuestion::find<QMessageBox>(board)));
        }
        // Each message box here must offer Yes, which Ann presses later.
        if (box)
            QVERIFY(box->button(QMessageBox::Yes));

        // Bo asks for Ann's status: answered at once, every card where it was before.
        QTest::mouseClick(bo.board()->findChild<QPushButton*>("statusButton"), Qt::LeftButton);
        QWidget* status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = bo.board()->findChild<QWidget*>("OpponentStatusWindow")),
                                 patience);
        // The counts are those from before Ann's command, so nothing has moved while her question
        // waits.
        QCOMPARE(status->findChild<QLabel*>("handCount")->text(), QString::number(handBefore));
        QCOMPARE(status->findChild<QLabel*>("stockCount")->text(), QString::number(stockBefore));
        QTest::mouseClick(status->findChild<QAbstractButton*>("closeButton"), Qt::LeftButton);
        // Bo moves a card of his: it moves on Ann's table at once.
        if (boCard > 0) {
            // Bo's card is moved directly through his game's moves, with no drag.
            bo.game()->moves().moveOnTable(boCard, QPoint(7300, 1700), QPoint(0, 0));
            QTRY_COMPARE_WITH_TIMEOUT(
                QPoint(ann.table().slot(boCard)->x, ann.table().slot(boCard)->y),
                QPoint(bo.table().slot(boCard)->x, bo.table().slot(boCard)->y), patience);
        }
        // Reduced by one when Bo reveals Ann's top card, which leaves her stockpile.
        int stockWhenAnswered = stockBefore;
        // In the mulligan row, Bo's card reaching Ann's empty table is what makes her mulligan
        // impossible.
        if (mulligan && revealMeanwhile) {
            // Bo drops a card of his hand on the table, face up: it lies on Ann's table at once.
            bo.selectRows(bo.board()->handList(), {0});
            QVERIFY(bo.dropOnTable(TableDrag{TableDrag::Source::Hand, 0, {}}, QPoint(6000, 2000)));
            // Bo's scripted answer to his own drop question must settle.
            QVERIFY(bo.questions.settle());
            QTRY_COMPARE_WITH_TIMEOUT(ann.table().cardcount(), 1, patience);
        } else if (revealMeanwhile) {
            bo.useStockpileMenu("Reveal Top Card of Opponent's Stockpile");
            --stockWhenAnswered;
            QTRY_COMPARE_WITH_TIMEOUT(state.stockcount(), stockWhenAnswered, patience);
        }

        // Ann answers: the command acts on the table as it is now.
        const int tableBefore = ann.table().cardcount();
        if (command == "draw") {
            // With N cards before, the reveal leaves N − 1; asking for N is refused with "You only
            // have N − 1 left!". Without the reveal two cards are drawn.
            OpenQuestion::answer(input, QString::number(revealMeanwhile ? stockBefore : 2));
        } else if (command == "counters") {
            counters->damageBox()->setText("4");
            QTest::mouseClick(counters->doneButton(), Qt::LeftButton);
        } else {
            // Every other command waits on a message box, and Yes carries it out.
            QVERIFY(OpenQuestion::press(box, QMessageBox::Yes));
        }
        if (!refusal.isEmpty()) {
            QMessageBox* refused = nullptr;
            QTRY_VERIFY((refused = OpenQuestion::find<QMessageBox>(board)));
            // The refusal names the count at the moment of answering, so %1 becomes
            // stockWhenAnswered.
            QCOMPARE(refused->text(), refusal.arg(stockWhenAnswered));
            QCOMPARE(refused->icon(), QMessageBox::Warning);
            // A refused command moves no card: the hand and stockpile counts stand as they were
            // before it.
            QCOMPARE(state.handcount(), handBefore);
            QCOMPARE(state.stockcount(), stockWhenAnswered);
            QVERIFY(OpenQuestion::press(refused, QMessageBox::Ok));
        } else if (command == "hidden drop") {
            QCOMPARE(state.handcount(), handBefore - 1);
            QTRY_COMPARE_WITH_TIMEOUT(bo.table().cardcount(), tableBefore + 1, patience);
            // Ann's face-down card reaches Bo's table with hdn −1.
            QCOMPARE(bo.table().slot(tableBefore + 1)->card.hdn, qint16(-1));
        } else if (command == "give") {
            QTRY_COMPARE_WITH_TIMEOUT(bo.table().slot(annCard)->card.owner, qint16(1), patience);
            QCOMPARE(ann.table().slot(annCard)->card.owner, qint16(1));
        } else if (command == "counters") {
            QTRY_COMPARE_WITH_TIMEOUT(bo.table().slot(annCard)->card.damage, qint16(4), patience);
        } else if (command == "mulligan") {
            // The mulligan leaves five cards in the hand and keeps every card between hand and
            // stockpile.
            QCOMPARE(state.handcount(), 5);
            QCOMPARE(state.handcount() + state.stockcount(), handBefore + stockBefore);
            QTRY_VERIFY_WITH_TIMEOUT(bo.chatLines().contains("Ann:Mulligan."), patience);
        } else if (command == "draw") {
            QCOMPARE(state.handcount(), handBefore + 2);
            QCOMPARE(state.stockcount(), stockWhenAnswered - 2);
        } else {
            QCOMPARE(state.handcount(), handBefore + 1);
            QCOMPARE(state.stockcount(), stockWhenAnswered - 1);
        }
        // Both tables agree, card by card.
        QTRY_COMPARE_WITH_TIMEOUT(bo.table().cardcount(), ann.table().cardcount(), patience);
        for (int slot = 1; slot <= ann.table().cardcount(); ++slot) {
            QCOMPARE(ann.table().slot(slot)->card.id, bo.table().slot(slot)->card.id);
            QCOMPARE(ann.table().slot(slot)->card.owner, bo.table().slot(slot)->card.owner);
            QCOMPARE(ann.table().slot(slot)->onTable, bo.table().slot(slot)->onTable);
        }
    }

    void cardsDroppedAtOnceKeepBothTablesEqual()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        const int before = ann.table().cardcount();
        const QString annName = ann.handName(0);
        const QString boName = bo.handName(0);
        ann.selectRows(ann.board()->handList(), {0});
        bo.selectRows(bo.board()->handList(), {0});
        std::unique_ptr<QMimeData> annDrag(ann.board()->dragData({TableDrag::Source::Hand, 0, {}}));
        std::unique_ptr<QMimeData> boDrag(bo.board()->dragData({TableDrag::Source::Hand, 0, {}}));
        // Both drops are carried out together, before either table reads from the connection.
        for (const auto& [player, data, at] : {std::tuple{&ann, annDrag.get(), QPoint(6000, 5000)},
                                               std::tuple{&bo, boDrag.get(), QPoint(6000, 2000)}}) {
            QWidget* table = player->board()->table();
            const QPoint point = player->onScreen(at);
            const Qt::DropActions actions = Qt::CopyAction | Qt::MoveAction;
            QDragEnterEvent enter(point, actions, data, Qt::LeftButton, {});
            QApplication::sendEvent(table, &enter);
            QDragMoveEvent move(point, actions, data, Qt::LeftButton, {});
            QApplication::sendEvent(table, &move);
            QDropEvent dropped(QPointF(point), actions, data, Qt::LeftButton, {});
            QApplication::sendEvent(table, &dropped);
            // The drop must be accepted on both sides before the drop questions come up.
            QVERIFY(dropped.isAccepted());
        }
        // Both are asked "Drop Hidden (face down)?" and answer before either reads on.
        QTRY_VERIFY(openMessageBox(ann.board()) && openMessageBox(bo.board()));
        // No lays both cards face up.
        QVERIFY(pressInMessageBox(ann.board(), QMessageBox::No));
        QVERIFY(pressInMessageBox(bo.board(), QMessageBox::No));
        QTRY_COMPARE(ann.table().cardcount(), before + 2);
        QTRY_COMPARE(bo.table().cardcount(), before + 2);
        // Each table numbers its own card first: before + 1 is Ann's card on her table and Bo's
        // card on his.
        QCOMPARE(ann.table().slot(before + 1)->card.owner, qint16(0));
        QCOMPARE(bo.table().slot(before + 1)->card.owner, qint16(1));

        // Each player marks his own card by his own slot number, before + 1 on both sides.
        QVERIFY(ann.useCardMenu(before + 1, "tapAction"));
        QVERIFY(bo.useCardMenu(before + 1, "guardAction"));
        QTRY_VERIFY(ann.chatLines().contains("Bo:" + boName + " Guarding."));
        QTRY_VERIFY(bo.chatLines().contains("Ann:" + annName + " Tapped."));
        // The pairs cross over: Ann's slot before + 1 is Bo's before + 2, and the other way round;
        // the same card must show the same position and marks on both tables.
        for (const auto& [annCard, boCard] :
             {std::pair{ann.table().slot(before + 1), bo.table().slot(before + 2)},
              std::pair{ann.table().slot(before + 2), bo.table().slot(before + 1)}}) {
            QCOMPARE(annCard->card, boCard->card);
            QCOMPARE(QPoint(annCard->x, annCard->y), QPoint(boCard->x, boCard->y));
            QCOMPARE(annCard->tapped, boCard->tapped);
            QCOMPARE(annCard->guarding, boCard->guarding);
        }
        const TableSlot& anns = *ann.table().slot(before + 1);
        QVERIFY(anns.tapped && !anns.guarding && anns.card.name.trimmed() == annName);
        const TableSlot& bos = *bo.table().slot(before + 1);
        QVERIFY(bos.guarding && !bos.tapped && bos.card.name.trimmed() == boName);
    }

    void chatLinesTravelBothWays()
    {
        QVERIFY(startGame());
        const QStringList host = m_host->chatLines();
        // The online lines carry the prefix "QZ:", not a player's name.
        QVERIFY(host.contains("QZ:Bo is online!"));
        QVERIFY(host.contains("I choose Heads."));
        QVERIFY(host.contains("Bo:Dropped Forward Supply Cache to table from deck."));
        // The host writes its own opening drop once, with no name prefix.
        QCOMPARE(host.count("Dropped Forward Supply Cache to table from deck."), 1);
        // The host's chance is seeded: after the shuffle of its stockpile the coin shows Heads,
        // which the host called, so the host goes first.
        const QString flip = "Flip Coin...It's Heads";
        QVERIFY(host.contains(flip));

        const QStringList joiner = m_joiner->chatLines();
        QVERIFY(joiner.contains("QZ:Ann is online!"));
        QVERIFY(joiner.contains("Ann:I choose Heads."));
        QVERIFY(joiner.contains("Ann:" + flip));
        QCOMPARE(m_joiner->game()->turns().turnText(), "Turn 1, Ann");

        // The leading and trailing spaces are sent along: the host shows the line trimmed, while
        // Bo's own pane keeps it as typed.
        m_joiner->game()->talk().sendChat("  good luck ");
        m_host->game()->talk().sendChat("you too");
        QTRY_VERIFY(m_host->chatLines().contains("Bo:good luck"));
        QTRY_VERIFY(m_joiner->chatLines().contains("Ann:you too"));
        QVERIFY(m_joiner->chatLines().contains("Bo:  good luck "));
        // Each side keeps its own log file, though both started in the same folder.
        QVERIFY(m_host->game()->chat().logpath() != m_joiner->game()->chat().logpath());
    }

    // Both tables step through two halves alike; a request of the peer is answered while this
    // side's own question is still open.
    void turnsAndRequestsTravel()
    {
        QVERIFY(startGame());
        TableWindow* host = m_host->board();
        TableWindow* joiner = m_joiner->board();
        // The host's six clicks carry its half through to phase 1 of Bo's half; the joiner's
        // labels follow once the messages arrive.
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(host->findChild<QPushButton*>("nextPhaseButton"), Qt::LeftButton);
        QTRY_COMPARE(joiner->phaseLabel()->text(), QStringLiteral("UnTap Phase"));
        QCOMPARE(joiner->turnLabel()->text(), QStringLiteral("Turn 1, Bo"));
        QCOMPARE(host->turnLabel()->text(), QStringLiteral("Turn 1, Bo"));
        QVERIFY(m_joiner->chatLines().contains("Ann:Move to End of Turn Phase."));
        for (int i = 0; i < 6; ++i)
            QTest::mouseClick(joiner->findChild<QPushButton*>("nextPhaseButton"), Qt::LeftButton);
        QTRY_COMPARE(host->turnLabel()->text(), QStringLiteral("Turn 2, Ann"));
        const TurnRecord& a = m_host->game()->state().turn();
        const TurnRecord& b = m_joiner->game()->state().turn();
        // All four turn numbers must match on both sides after two halves.
        QCOMPARE((QList<int>{a.turn, a.half, a.phase, a.active}),
                 (QList<int>{b.turn, b.half, b.phase, b.active}));

        bool statusAnswered = false;
        // Sets the flag as soon as the host's game sends a status reply.
        connect(m_host->game(), &Game::messageReady, this, [&](const Protocol::Message& message) {
            statusAnswered |= std::holds_alternative<Protocol::StatusReply>(message);
        });
        bool answeredMeanwhile = false;
        m_host->questions.textAnswers = {"1"};
        // Runs while the host's dice question is still open: Bo asks for status, and the wait only
        // passes if the host answers before its question is closed.
        m_host->questions.whileAskingText = [&] {
            QTest::mouseClick(joiner->findChild<QPushButton*>("statusButton"), Qt::LeftButton);
            answeredMeanwhile = QTest::qWaitFor([&] { return statusAnswered; }, patience);
        };
        QTest::mouseClick(host->findChild<QPushButton*>("rollButton"), Qt::LeftButton);
        // The roll question settles only after the nested wait has finished.
        QVERIFY(m_host->questions.settle());
        QVERIFY(answeredMeanwhile);
        const QString roll = m_host->chatLines().last();
        // One die is rolled, from the single answer "1".
        QVERIFY(roll.startsWith("Roll 1 - "));
        QTRY_VERIFY(m_joiner->chatLines().contains("Ann:" + roll));
    }

    // Every viewer over the wire: each viewing bracketed by its lines on both chat panes, the
    // peer's request answered while a viewer is open, and the opponent's stockpile rearranged.
    void viewersTravel()
    {
        QVERIFY(startGame());
        // The names of the first `count` cards, trimmed, top first.
        const auto namesOf = [](const QList<PileCard>& pile, qsizetype count) {
            QStringList names;
            for (const PileCard& card : pile.mid(0, count))
                names.append(card.name.trimmed());
            return names;
        };
        // The rows of a viewer's name list, in the order shown.
        const auto listed = [](QWidget* viewer) {
            const auto* list = viewer->findChild<QListWidget*>("namesList");
            QStringList names;
            for (int row = 0; row < list->count(); ++row)
                names.append(list->item(row)->text());
            return names;
        };
        const auto press = [](QWidget* viewer, const char* button) {
            QTest::mouseClick(viewer->findChild<QAbstractButton*>(button), Qt::LeftButton);
        };
        const GameState& ann = m_host->game()->state();

        // Ann looks at her top three and takes the second into her hand, shown.
        m_host->questions.textAnswers = {"3"};
        m_host->questions.yesNoAnswers = {true};
        m_host->useStockpileMenu("View Top X Cards of your Stockpile");
        QWidget* own = nullptr;
        QTRY_VERIFY((own = m_host->board()->findChild<QWidget*>("OwnStockpileViewer")));
        QCOMPARE(listed(own), namesOf(ann.stockpile(), 3));
        // The card in row 1, the second from the top, is the one moved to the hand.
        const QString taken = ann.stockpile()[1].name.trimmed();
        auto* ownList = own->findChild<QListWidget*>("namesList");
        QTest::mouseClick(ownList->viewport(), Qt::LeftButton, {},
                          ownList->visualItemRect(ownList->item(1)).center());
        press(own, "toHandButton");
        QVERIFY(m_host->questions.settle());
        QCOMPARE(ann.hand().last().name.trimmed(), taken);

        // Bo asks for Ann's status while her viewer is open.
        QTest::mouseClick(m_joiner->board()->findChild<QPushButton*>("statusButton"),
                          Qt::LeftButton);
        QWidget* status = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((status = m_joiner->board()->findChild<QWidget*>("OpponentStatusWindow")),
                                 patience);
        QCOMPARE(status->findChild<QLabel*>("opponentName")->text(), QStringLiteral("Ann"));
        // The counts shown are the current ones, after the card moved to her hand.
        QCOMPARE(status->findChild<QLabel*>("stockCount")->text(),
                 QString::number(ann.stockcount()));
        QCOMPARE(status->findChild<QLabel*>("handCount")->text(), QString::number(ann.handcount()));
        press(status, "closeButton");
        press(own, "closeButton");
        // The four lines Bo must read, in this order, bracketing the viewing.
        const QStringList annSays{"Viewing top 3 cards of my Stockpile.", "Showing you " + taken,
                                  "I moved " + taken + " to my hand.",
                                  "Done viewing top 3 cards of my Stockpile."};
        QTRY_VERIFY_WITH_TIMEOUT(m_joiner->chatLines().contains("Ann:" + annSays.last()), patience);
        // Only Ann's lines that are in the list are collected, in arrival order, so extra lines in
        // between do not count.
        QStringList heard;
        for (const QString& line : m_joiner->chatLines()) {
            if (line.startsWith("Ann:") && annSays.contains(line.mid(4)))
                heard.append(line.mid(4));
        }
        QCOMPARE(heard, annSays);
        QVERIFY(m_host->chatLines().contains("Done viewing top 3 cards of my Stockpile."));

        // Bo views Ann's whole stockpile, moves her second card to the top, and closes.
        const QList<PileCard> before = ann.stockpile();
        m_joiner->useStockpileMenu("View Opponent's Entire Stockpile");
        QWidget* theirs = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((theirs = m_joiner->board()->findChild<QWidget*>("OpponentStockpileViewer")),
                                 patience);
        QCOMPARE(listed(theirs), namesOf(before, before.size()));
        auto* theirList = theirs->findChild<QListWidget*>("namesList");
        QTest::mouseClick(theirList->viewport(), Qt::LeftButton, {},
                          theirList->visualItemRect(theirList->item(1)).center());
        // Up moves the selected second card above the first, so the expected stockpile swaps items
        // 0 and 1.
        press(theirs, "upButton");
        press(theirs, "closeButton");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->chatLines().contains("Bo:Done viewing your Stockpile."),
                                 patience);
        QList<PileCard> expected = before;
        expected.swapItemsAt(0, 1);
        QCOMPARE(ann.stockpile(), expected);
        const QStringList boSays{"Viewing your Stockpile.", "I rearranged your stockpile.",
                                 "Done viewing your Stockpile."};
        for (const QString& line : boSays)
            QVERIFY2(m_host->chatLines().contains("Bo:" + line), qPrintable(line));
        QVERIFY(m_joiner->chatLines().contains("Done viewing your Stockpile."));

        // And Ann's hand.
        m_joiner->useStockpileMenu("View Opponent's Hand");
        QWidget* hand = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((hand = m_joiner->board()->findChild<QWidget*>("OpponentHandViewer")),
                                 patience);
        // Bo's hand viewer lists exactly Ann's hand in order.
        QCOMPARE(listed(hand), namesOf(ann.hand(), ann.handcount()));
        press(hand, "closeButton");
        QTRY_VERIFY_WITH_TIMEOUT(
            m_host->chatLines().contains("Bo:Done viewing your opponent's Hand."), patience);
        QVERIFY(m_host->chatLines().contains("Bo:Viewing your opponent's Hand."));
    }

    // Bo rearranges Ann's stockpile while she draws: his order comes too late. Her stockpile
    // stays as her draw left it, and both chat panes, and so both logs, say why.
    void anOrderThatComesTooLateIsSaidOnBothTables()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        // Bo's viewer is open on the stockpile as it stood before Ann's draw.
        bo.useStockpileMenu("View Opponent's Entire Stockpile");
        QWidget* theirs = nullptr;
        QTRY_VERIFY_WITH_TIMEOUT((theirs = bo.board()->findChild<QWidget*>("OpponentStockpileViewer")), patience);
        ann.questions.textAnswers = {"1"};
        ann.useStockpileMenu("Draw X Cards");
        // The stockpile just after the one-card draw, which Bo's order must not change.
        const QList<PileCard> afterDraw = ann.game()->state().stockpile();

        auto* list = theirs->findChild<QListWidget*>("namesList");
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(1)).center());
        QTest::mouseClick(theirs->findChild<QAbstractButton*>("upButton"), Qt::LeftButton);
        QTest::mouseClick(theirs->findChild<QAbstractButton*>("closeButton"), Qt::LeftButton);

        const QString notUsed = "arrived: the order came too late and was not used.";
        const QString annReads = "Your stockpile changed before Bo's order " + notUsed;
        const QString boReads = "Ann:My stockpile changed before your order " + notUsed;
        // Bo reads the refusal as a line of Ann's, and Ann reads it once in her own words.
        QTRY_VERIFY_WITH_TIMEOUT(bo.chatLines().contains(boReads), patience);
        QCOMPARE(ann.chatLines().count(annReads), 1);
        QCOMPARE(ann.game()->state().stockpile(), afterDraw);
        for (const auto& [player, line] : {std::pair{&ann, annReads}, std::pair{&bo, boReads}}) {
            QFile log(player->game()->chat().logpath());
            QVERIFY(log.open(QIODevice::ReadOnly));
            // Each log file holds the line in Latin-1 followed by CRLF.
            QVERIFY2(log.readAll().contains(line.toLatin1() + "\r\n"), qPrintable(line));
        }
    }

    // Ann drags her card past the table's far corner: it stops inside on both tables alike.
    void aCardHeldAtTheTableEdgeLiesAlikeOnBothTables()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        const int card = 1;
        const QSize table = ann.board()->boardLayout().surface.size();
        ann.click(card);
        // The drag holds the card at (100, 100) inside it and drops it 10 twips short of the far
        // corner, past where a card can lie.
        QVERIFY(ann.dropOnTable({TableDrag::Source::Card, card, QPoint(100, 100)},
                                QPoint(table.width() - 10, table.height() - 10)));
        // The position the card is held to, derived from the surface size.
        const QPoint held(table.width() - 750 - 75, table.height() - 825 - 75);
        const auto at = [card](const Player& player) {
            const TableSlot& slot = *player.table().slot(card);
            return QPoint(slot.x, slot.y);
        };
        QCOMPARE(at(ann), held);
        // Bo's table must show the same held position, not the point Ann aimed at.
        QTRY_COMPARE_WITH_TIMEOUT(at(bo), held, patience);
    }

    void endGame_data()
    {
        QTest::addColumn<bool>("hostEnds");
        QTest::newRow("the host ends") << true;
        QTest::newRow("the joiner ends") << false;
    }

    void endGame()
    {
        QFETCH(bool, hostEnds);
        QVERIFY(startGame());
        Player& ender = hostEnds ? *m_host : *m_joiner;
        Player& other = hostEnds ? *m_joiner : *m_host;
        const QString enderName = hostEnds ? "Ann" : "Bo";

        // Yes confirms ending the game.
        ender.questions.yesNoAnswers = {true};
        ender.app->board()->endGame();
        QVERIFY(ender.questions.settle());
        // The ender is shown "Click Me to Disconnect.", its app finishes once, and the last chat
        // line names a voluntary end.
        QVERIFY(ender.shown("Click Me to Disconnect."));
        QCOMPARE(ender.finished->count(), 1);
        QCOMPARE(ender.chatLines().last(), QStringLiteral("Game ended Voluntarily."));

        QTRY_COMPARE_WITH_TIMEOUT(other.finished->count(), 1, patience);
        QVERIFY(other.shown("Your opponent has ended the game and disconnected."));
        // The other side reads the voluntary end, not the plain disconnect message.
        QVERIFY(!other.shown("Your opponent has disconnected."));
        QVERIFY(other.chatLines().contains(
            enderName + ":Your opponent has chosen to voluntarily end this game."));
        QFile log(other.game()->chat().logpath());
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log ends with the peer's end line followed by an empty line.
        QVERIFY(log.readAll().endsWith("end this game.\r\n\r\n"));
    }

    // The connection cut from outside mid-game is a pause: the joiner says so and comes back
    // by itself, what the host's player typed meanwhile arrives once, and play goes on.
    void aDroppedConnectionIsAPause()
    {
        QVERIFY(startGame());
        // The host's connection is cut from outside the link, as a network would drop it.
        QVERIFY(cutFromOutside(*m_host->app->link()));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_joiner->chatLines().contains(QStringLiteral("Connection to Ann lost \u2013 reconnecting\u2026")),
            patience);
        // Typed while the connection is away, the line still reaches the joiner once it is back.
        m_host->type("said while away");
        QTRY_VERIFY_WITH_TIMEOUT(m_joiner->chatLines().contains("Ann:said while away"), patience);
        const QStringList joinerLines = m_joiner->chatLines();
        // Delivered exactly once, not again when the link comes back.
        QCOMPARE(joinerLines.count("Ann:said while away"), 1);
        // A later line reports how long the connection was away.
        QVERIFY(std::any_of(joinerLines.cbegin(), joinerLines.cend(), [](const QString& line) {
            return line.startsWith("Connection to Ann is back after ");
        }));
        m_joiner->type("and back");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->chatLines().contains("Bo:and back"), patience);
        const int cards = m_host->table().cardcount();
        // Play goes on after the pause: a reveal crosses the connection.
        m_host->useStockpileMenu("Reveal Top Card of your Stockpile");
        QTRY_COMPARE_WITH_TIMEOUT(m_joiner->table().cardcount(), cards + 1, patience);
        QCOMPARE(m_host->finished->count(), 0);
        QCOMPARE(m_joiner->finished->count(), 0);
        // No question was raised on either side during the pause.
        QVERIFY(m_host->questions.texts().isEmpty());
        QVERIFY(m_joiner->questions.texts().isEmpty());
    }

    // The connection cut as the game begins, Bo's answer to the host's offer lost on its way:
    // Ann's table cannot take him back, so both games end and each player reads why; neither
    // table is left waiting for the other.
    void aCutAsTheGameBeginsEndsBothGames()
    {
        PeerLink& ann = *m_host->app->link();
        PeerLink& bo = *m_joiner->app->link();
        // Bo's table is still counting down in the join dialog when the cut comes, and Ann is
        // still reading why her game ended when Bo comes back.
        m_joiner->app->setTimerIntervals(1000);
        // Ann's reason for the end stays open on her table while Bo tries to come back.
        m_host->questions.answering = false;
        bool cut = false;
        // Runs at each frame Bo's link receives, and cuts once: when Bo's link can resume, Ann's
        // cannot yet, and one of Bo's sockets still holds bytes unwritten, which are taken to be
        // his answer.
        connect(&bo, &PeerLink::frameReceived, &bo, [&] {
            const QList<QTcpSocket*> sockets = bo.findChildren<QTcpSocket*>();
            const bool answerUnsent =
                std::any_of(sockets.cbegin(), sockets.cend(),
                            [](QTcpSocket* s) { return s->bytesToWrite() > 0; });
            // `cut` makes sure the connection is cut only once.
            if (!cut && bo.isResumable() && !ann.isResumable() && answerUnsent)
                cut = cutFromOutside(bo);
        });
        const QString deck = programDir + "/Outpost.ZDK";
        QVERIFY(m_host->app->startGame(TablenetApp::Mode::Host, "Ann", deck));
        QVERIFY(m_joiner->app->startGame(TablenetApp::Mode::Join, "Bo", deck, "127.0.0.1"));
        // The connection must have been cut before the ends of both games are checked.
        QTRY_VERIFY_WITH_TIMEOUT(cut, patience);
        QTRY_VERIFY_WITH_TIMEOUT(m_host->shown("Your opponent has disconnected."), patience);
        // Bo is asked exactly one question, the reason given below.
        QTRY_COMPARE_WITH_TIMEOUT(m_joiner->questions.texts().size(), 1, patience);
        QCOMPARE(m_joiner->questions.texts().first(),
                 QStringLiteral("The other table did not take this one back: The connection "
                                "dropped as the game began, before this table could keep the "
                                "game through a drop; the game is over."));
        // Bo's link is not left paused, no board opened, and the join dialog can start again.
        QVERIFY(!bo.isPaused());
        QVERIFY(!m_joiner->app->board());
        QVERIFY(m_joiner->app->joinDialog()->button(StartDialog::Action)->isEnabled());
    }

    // The connection cut as the game begins, just after Ann's table heard Bo's answer, while
    // Bo's still counts down in the join dialog and Ann is away: the game is under way, so
    // Bo's table opens with the pause band, and the game goes on once Ann is back.
    void aCutJustAfterTheAnswerOpensThePausedTable()
    {
        PeerLink& ann = *m_host->app->link();
        // One-second ticks keep Bo's table counting down in the join dialog.
        m_joiner->app->setTimerIntervals(1000);
        const QString deck = programDir + "/Outpost.ZDK";
        QVERIFY(m_host->app->startGame(TablenetApp::Mode::Host, "Ann", deck));
        QVERIFY(m_joiner->app->startGame(TablenetApp::Mode::Join, "Bo", deck, "127.0.0.1"));
        // Ann's link can resume once it has heard Bo's answer; Bo's board is still closed at that
        // point.
        QTRY_VERIFY_WITH_TIMEOUT(ann.isResumable(), patience);
        QVERIFY(!m_joiner->board());
        // Ann stops listening before the cut, so Bo cannot come back until she listens again.
        ann.stopListening();
        QVERIFY(cutFromOutside(ann));
        // Bo's table opens straight into the pause, with the pause bar showing.
        QTRY_VERIFY_WITH_TIMEOUT(m_joiner->board() && m_joiner->pauseBar()->isVisible(),
                                 patience);
        QVERIFY(m_joiner->pauseBar()->text()->text().startsWith(
            QStringLiteral("Connection to Ann lost \u2013 reconnecting\u2026")));
        QVERIFY(m_host->pauseBar()->isVisible());
        QString error;
        // Listening again on the same port lets Bo's "Try Now" reach her.
        QVERIFY2(ann.listen(m_port, &error), qPrintable(error));
        QTest::mouseClick(m_joiner->pauseBar()->tryNowButton(), Qt::LeftButton);
        // Both pause bars hide once the connection is back.
        QTRY_VERIFY_WITH_TIMEOUT(
            !m_joiner->pauseBar()->isVisible() && !m_host->pauseBar()->isVisible(), patience);
        m_joiner->type("here after all");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->chatLines().contains("Bo:here after all"), patience);
        QVERIFY(m_host->questions.texts().isEmpty());
        QVERIFY(m_joiner->questions.texts().isEmpty());
    }

    // While the connection is away both tables say so, with the seconds counting, and take
    // no move the opponent would have to see; the chat still takes lines, which arrive once
    // the opponent is back, and then the table takes moves again.
    void thePausedTableTakesNoMoves()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        // The host stops taking connections for a while, so the pause lasts.
        ann.app->link()->stopListening();
        QVERIFY(cutFromOutside(*ann.app->link()));
        QTRY_VERIFY_WITH_TIMEOUT(bo.pauseBar()->isVisible() && ann.pauseBar()->isVisible(),
                                 patience);
        QVERIFY(bo.pauseBar()->text()->text().startsWith(
            QStringLiteral("Connection to Ann lost \u2013 reconnecting\u2026")));
        QVERIFY(ann.pauseBar()->text()->text().startsWith(
            QStringLiteral("Connection to Bo lost \u2013 waiting for Bo to return\u2026")));
        // The seconds count on Bo's bar must reach at least " 1 s".
        QTRY_VERIFY_WITH_TIMEOUT(bo.pauseBar()->text()->text().endsWith(" 1 s"), patience);

        const int cards = bo.table().cardcount();
        const int handCards = bo.game()->state().handcount();
        bo.selectRows(bo.board()->handList(), {0});
        // While paused, the drop is refused and no card is added to the table.
        QVERIFY(!bo.dropOnTable({TableDrag::Source::Hand, 0, {}}, QPoint(6000, 2000)));
        QCOMPARE(bo.table().cardcount(), cards);
        QVERIFY(!bo.board()->findChild<QAction*>("drawAction")->isEnabled());
        QVERIFY(!bo.board()->findChild<QPushButton*>("nextPhaseButton")->isEnabled());
        // Ctrl+R and F2 are pressed while paused; the hand count checked after the pause shows
        // they moved no card.
        QTest::keyClick(bo.board(), Qt::Key_R, Qt::ControlModifier);
        QTest::keyClick(bo.board(), Qt::Key_F2);
        // Ending the game stays possible during the pause.
        QVERIFY(bo.board()->findChild<QAction*>("endGameAction")->isEnabled());
        bo.type("typed in the pause");
        // A line typed during the pause shows on Bo's own pane at once.
        QVERIFY(bo.chatLines().contains("Bo:typed in the pause"));

        // Only the joiner, which reconnects, has a "Try Now" button.
        QVERIFY(!ann.pauseBar()->tryNowButton()->isVisible());
        QVERIFY(bo.pauseBar()->tryNowButton()->isVisible());
        // Bo's waits have grown past the time this test gives; he tries again by hand.
        QTest::qWait(2500);
        QString error;
        QVERIFY2(ann.app->link()->listen(m_port, &error), qPrintable(error));
        QTest::mouseClick(bo.pauseBar()->tryNowButton(), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bo.pauseBar()->isVisible() && !ann.pauseBar()->isVisible(),
                                 2000);
        QTRY_VERIFY_WITH_TIMEOUT(ann.chatLines().contains("Bo:typed in the pause"), patience);
        // The line typed in the pause reaches Ann exactly once.
        QCOMPARE(ann.chatLines().count("Bo:typed in the pause"), 1);
        QCOMPARE(bo.game()->state().handcount(), handCards);
        QCOMPARE(ann.game()->turns().turnText(), bo.game()->turns().turnText());
        QVERIFY(bo.board()->findChild<QAction*>("drawAction")->isEnabled());
        QVERIFY(bo.board()->findChild<QPushButton*>("nextPhaseButton")->isEnabled());
        bo.selectRows(bo.board()->handList(), {0});
        QVERIFY(bo.dropOnTable({TableDrag::Source::Hand, 0, {}}, QPoint(6000, 2000)));
        QVERIFY(pressInMessageBox(bo.board(), QMessageBox::No));
        QCOMPARE(bo.table().cardcount(), cards + 1);
        QTRY_COMPARE_WITH_TIMEOUT(ann.table().cardcount(), cards + 1, patience);
        QVERIFY(ann.questions.texts().isEmpty());
        // Bo was asked only the drop question after the pause.
        QCOMPARE(bo.questions.texts(), QStringList{"Drop Hidden (face down)?"});
    }

    // Bo resumes the game by hand where Ann's table is now, after it moved to another port:
    // the join dialog, titled for resuming and filled with the game's name, address and port,
    // refuses an empty address or port as it always does, then resumes at the port given; a
    // later drop finds Ann there without a hand.
    void theJoinerResumesWhereTheHostIsNow()
    {
        QVERIFY(startGame());
        Player& ann = *m_host;
        Player& bo = *m_joiner;
        ann.app->link()->stopListening();
        QVERIFY(cutFromOutside(*ann.app->link()));
        QTRY_VERIFY_WITH_TIMEOUT(bo.pauseBar()->isVisible() && ann.pauseBar()->isVisible(),
                                 patience);
        // The host has no resume button; only the joiner can resume by hand.
        QVERIFY(!ann.pauseBar()->resumeButton()->isVisible());
        // Ann now listens on a new port, where Bo's automatic retries on the old port cannot find
        // her.
        const quint16 newPort = freePort();
        QString error;
        QVERIFY2(ann.app->link()->listen(newPort, &error), qPrintable(error));

        QTest::mouseClick(bo.pauseBar()->resumeButton(), Qt::LeftButton);
        auto* dialog = OpenQuestion::find<JoinDialog>(bo.board());
        QVERIFY(dialog);
        // The join dialog opens in resume form: its title and action button say Resume, the name
        // is fixed, and the deck controls are hidden.
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Resume Game"));
        QCOMPARE(dialog->button(StartDialog::Action)->text(), QStringLiteral("Resume"));
        auto* name = dialog->findChild<QLineEdit*>("nameBox");
        auto* address = dialog->findChild<QLineEdit*>("addressBox");
        auto* port = dialog->findChild<QLineEdit*>("portBox");
        QCOMPARE(name->text(), QStringLiteral("Bo"));
        QVERIFY(name->isReadOnly());
        QVERIFY(!dialog->findChild<QLineEdit*>("deckBox")->isVisible());
        QVERIFY(!dialog->button(StartDialog::SelectDeck)->isVisible());
        QCOMPARE(address->text(), QStringLiteral("127.0.0.1"));
        // The port is still the old one, from which Ann has moved.
        QCOMPARE(port->text(), QString::number(m_port));

        // An empty address is refused first, then an empty port after the address is restored;
        // each refusal is a question that must settle.
        address->clear();
        QTest::mouseClick(dialog->button(StartDialog::Action), Qt::LeftButton);
        QVERIFY(bo.questions.settle());
        QTest::keyClicks(address, "127.0.0.1");
        port->clear();
        QTest::mouseClick(dialog->button(StartDialog::Action), Qt::LeftButton);
        QVERIFY(bo.questions.settle());
        // The two refusals are the only questions Bo was asked.
        QCOMPARE(bo.questions.texts(), (QStringList{"You must enter an IP Address!",
                                                    "You must enter a Port from 1 to 65535!"}));
        // After a refusal the dialog stays open and the pause goes on.
        QVERIFY(dialog->isVisible());
        QVERIFY(bo.pauseBar()->isVisible());

        // With the new port the resume goes through and both pause bars hide.
        QTest::keyClicks(port, QString::number(newPort));
        QTest::mouseClick(dialog->button(StartDialog::Action), Qt::LeftButton);
        QTRY_VERIFY_WITH_TIMEOUT(!bo.pauseBar()->isVisible() && !ann.pauseBar()->isVisible(),
                                 patience);
        QVERIFY(!OpenQuestion::find<JoinDialog>(bo.board()));
        bo.type("resumed by hand");
        QTRY_VERIFY_WITH_TIMEOUT(ann.chatLines().contains("Bo:resumed by hand"), patience);

        // A second cut: Bo finds Ann at the new port without the dialog, which gives the second
        // "is back after" line.
        QVERIFY(cutFromOutside(*ann.app->link()));
        const auto backLines = [](const Player& player) {
            const QStringList lines = player.chatLines();
            return std::count_if(lines.cbegin(), lines.cend(), [](const QString& line) {
                return line.startsWith("Connection to Ann is back after ");
            });
        };
        QTRY_COMPARE_WITH_TIMEOUT(backLines(bo), 2, patience);
        ann.type("found again");
        QTRY_VERIFY_WITH_TIMEOUT(bo.chatLines().contains("Ann:found again"), patience);
        QCOMPARE(ann.finished->count(), 0);
        QCOMPARE(bo.finished->count(), 0);
    }

    // The player who stops waiting ends the game, as a lost connection always did.
    void givingUpEndsTheGame()
    {
        QVERIFY(startGame());
        m_host->app->link()->stopListening();
        QVERIFY(cutFromOutside(*m_host->app->link()));
        QTRY_VERIFY_WITH_TIMEOUT(m_joiner->pauseBar()->isVisible(), patience);
        // Yes confirms stopping the wait.
        m_joiner->questions.yesNoAnswers = {true};
        QTest::mouseClick(m_joiner->pauseBar()->giveUpButton(), Qt::LeftButton);
        QTRY_COMPARE_WITH_TIMEOUT(m_joiner->finished->count(), 1, patience);
        QVERIFY(m_joiner->shown("Stop waiting for Ann and end the game?"));
        QVERIFY(m_joiner->shown("Your opponent has disconnected."));
        // Only the joiner that gave up finishes; the host keeps waiting.
        QCOMPARE(m_host->finished->count(), 0);
    }

    // An opponent that knows only the catalogue: a dropped connection ends the game as it
    // always did.
    void aCatalogueOpponentsDropEndsTheGame()
    {
        QVERIFY(m_host->app->startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Outpost.ZDK"));
        // A bare socket stands for an opponent that speaks only the message catalogue.
        QTcpSocket opponent;
        QByteArray heard;
        connect(&opponent, &QTcpSocket::readyRead, [&] { heard += opponent.readAll(); });
        opponent.connectToHost(QHostAddress::LocalHost, m_port);
        // The host's first frame is "001:+", and it answers the name "002:Bo+" with "002:Ann+".
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("001:+"), patience);
        opponent.write("002:Bo+");
        QTRY_VERIFY_WITH_TIMEOUT(heard.contains("002:Ann+"), patience);
        // A chat frame from the bare opponent shows on the host's pane.
        opponent.write("004:bye+");
        QTRY_VERIFY_WITH_TIMEOUT(m_host->chatLines().contains("Bo:bye"), patience);
        // Abort drops the connection at once, and the host ends the game rather than pausing.
        opponent.abort();
        QTRY_COMPARE_WITH_TIMEOUT(m_host->finished->count(), 1, patience);
        QVERIFY(m_host->shown("Your opponent has disconnected."));
        QCOMPARE(m_host->questions.shown.last().icon, QMessageBox::Critical);
        // No pause line was written: the game simply ended, with a critical box.
        QVERIFY(!m_host->game()->chat().text().contains("Connection to Bo lost"));
        // It heard the offer once and nothing more of the link's own words.
        QCOMPARE(heard.count("093:+"), 1);
        for (const char* code : {"094:", "095:", "096:", "097:", "098:"})
            QVERIFY2(!heard.contains(code), code);
    }

    void aThirdTableIsTurnedAway()
    {
        QVERIFY(startGame());
        QTcpSocket intruder;
        intruder.connectToHost(QHostAddress::LocalHost, m_port);
        // The third connection's chat frame never shows on the host's pane, and its socket is
        // closed.
        intruder.write("004:let me in+");
        QTRY_VERIFY_WITH_TIMEOUT(intruder.state() == QAbstractSocket::UnconnectedState, patience);
        // The game between the two players goes on afterwards.
        m_joiner->game()->talk().sendChat("still here");
        QTRY_VERIFY(m_host->chatLines().contains("Bo:still here"));
        QVERIFY(!m_host->chatLines().join("\n").contains("let me in"));
        QCOMPARE(m_host->finished->count(), 0);
    }

    void aFrameThatNeverEndsClosesTheConnection()
    {
        QVERIFY(startGame());
        const int cards = m_host->game()->state().table().cardcount();
        const QString before = m_host->game()->chat().text();
        // The joiner sends a run of characters ten longer than the longest frame the reader
        // accepts, with no "+" to end it.
        m_joiner->app->link()->send(QString(FrameReader::maxFrameLength + 10, u'x'));
        QTRY_VERIFY_WITH_TIMEOUT(
            m_host->shown("Your opponent sent a message longer than any game message; the "
                          "connection is closed."),
            patience);
        // Nothing of the long frame reached the host's table or chat.
        QCOMPARE(m_host->game()->state().table().cardcount(), cards);
        QCOMPARE(m_host->game()->chat().text(), before);
        QTRY_COMPARE_WITH_TIMEOUT(m_host->finished->count(), 1, patience);
        // The reason is the one message: no second box on top of it ends the game unread.
        QVERIFY(!m_host->shown("Your opponent has disconnected."));
        // One box only: the reason for closing the connection.
        QCOMPARE(m_host->questions.shown.size(), 1);
    }

    void hostingOnATakenPortSaysWhy()
    {
        QTcpServer squatter;
        // Another server holds the port on every address, so the host cannot listen on it.
        QVERIFY(squatter.listen(QHostAddress::Any, m_port));
        QVERIFY(m_host->app->startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Scouts.ZDK"));
        // A single message names the port, hosting does not start, and the waiting line stays
        // hidden.
        QCOMPARE(m_host->questions.shown.size(), 1);
        QVERIFY2(m_host->questions.shown[0].text.contains(
                     QStringLiteral("Cannot host a game on port %1").arg(m_port)),
                 qPrintable(m_host->questions.shown[0].text));
        QVERIFY(!m_host->app->link()->isListening());
        QVERIFY(!m_host->app->hostDialog()->findChild<QLabel*>("waitingLine")->isVisible());
    }

    void waitingCanBeCancelledAndBeginsOnlyOnce()
    {
        QVERIFY(m_host->app->startGame(TablenetApp::Mode::Host, "Ann", programDir + "/Scouts.ZDK"));
        HostDialog* dialog = m_host->app->hostDialog();
        QVERIFY(m_host->app->link()->isListening());
        QVERIFY(dialog->findChild<QLabel*>("waitingLine")->isVisible());
        // While waiting, the deck cannot be changed.
        QVERIFY(!dialog->button(StartDialog::SelectDeck)->isEnabled());
        // Pressing the action a second time while waiting opens no question, so the hosting begins
        // only once.
        dialog->pressAction();
        QVERIFY(m_host->questions.shown.isEmpty());

        // Cancel is triggered through its `activated` signal.
        emit dialog->button(StartDialog::Cancel)->activated();
        QVERIFY(!m_host->app->link()->isListening());
        QTcpServer again;
        // Another server can listen on the port, so cancelling stopped the listening.
        QVERIFY(again.listen(QHostAddress::Any, m_port));
    }

    void joiningNobodyTimesOut()
    {
        // One-millisecond ticks let the join countdown run out quickly, with no host listening on
        // the port.
        m_joiner->app->setTimerIntervals(1);
        QVERIFY(m_joiner->app->startGame(TablenetApp::Mode::Join, "Bo", programDir + "/Scouts.ZDK",
                                         "127.0.0.1"));
        QTRY_VERIFY_WITH_TIMEOUT(m_joiner->shown("Connection Timed Out."), patience);
        JoinDialog* dialog = m_joiner->app->joinDialog();
        // After the timeout the join dialog stays open and can start again, and no board opened.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->button(StartDialog::Action)->isEnabled());
        QVERIFY(!m_joiner->app->board());
    }

    void cancelStopsAJoinAttempt()
    {
        // One-second ticks keep the attempt going while the test cancels it.
        m_joiner->app->setTimerIntervals(1000);
        QVERIFY(m_joiner->app->startGame(TablenetApp::Mode::Join, "Bo", programDir + "/Scouts.ZDK",
                                         "127.0.0.1"));
        JoinDialog* dialog = m_joiner->app->joinDialog();
        // The action button is disabled while the join attempt runs.
        QVERIFY(!dialog->button(StartDialog::Action)->isEnabled());
        emit dialog->button(StartDialog::Cancel)->activated();
        QVERIFY(m_joiner->shown("Connect attempt stopped by user."));
        // After the stop message the dialog stays open and the action button is enabled again.
        QVERIFY(dialog->isVisible());
        QVERIFY(dialog->button(StartDialog::Action)->isEnabled());
    }

    void countdownGivesUpOnTheSixtiethTick()
    {
        JoinCountdown countdown;
        countdown.start();
        // After `start`, each of the first 59 ticks returns Waiting, and the shown count falls
        // from 60 to 2.
        for (int expected = 60; expected >= 2; --expected) {
            QCOMPARE(countdown.tick(false), JoinCountdown::Outcome::Waiting);
            QCOMPARE(countdown.shown(), expected);
        }
        // The 60th tick returns TimedOut even when its argument is true, and shows 1.
        QCOMPARE(countdown.tick(true), JoinCountdown::Outcome::TimedOut);
        QCOMPARE(countdown.shown(), 1);

        // Restarted, a tick with true early in the count returns Connected.
        countdown.start();
        countdown.tick(false);
        QCOMPARE(countdown.tick(true), JoinCountdown::Outcome::Connected);
    }
};

QTEST_MAIN(TestTwoPlayers)
#include "tst_twoplayers.moc"
