/*
 * Tests for the pile viewer windows on one table. Each test seats a fresh TableBoard and queues
 * canned answers in b.questions before the step that asks. It then drives the board through
 * stockpile menu entries, clicks, pointer moves and decoded incoming frames. Afterwards it
 * compares the viewer's list, the GameState piles, the board's own lists and status label, the
 * chat lines and the frames recorded in b.sent. The usual order is seat, queue answers, act, then
 * clear b.sent wherever only the frames of a later step are being checked.
 */
#include "carddata/carddatabase.h"
#include "cardui/carddetailpanel.h"
#include "tablenet/windows/ownstockpileviewer.h"
#include "tablenet/windows/opponentstockpileviewer.h"
#include "tablenet/windows/opponentstatuswindow.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/opponenthandviewer.h"
#include "tests/tablenet/tableboard.h"

#include <QApplication>
#include <QLabel>
#include <QListWidget>
#include <QMouseEvent>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <memory>

namespace {

// IRONVALE_PROGRAM_DIR is a macro that must be defined when this file is compiled; initTestCase
// looks for the card database in that directory.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// A pile of cards named by the letters of `names`, each with its own id.
QList<PileCard> pileOf(const QString& names)
{
    QList<PileCard> pile;
    for (const QChar name : names) {
        PileCard card;
        // The id is the letter's code point, so 'A' gives 65. Every letter in `names` gets a
        // distinct id, and a repeated letter repeats its id.
        card.id = qint16(name.unicode());
        // Names are padded with spaces to PileCard::nameWidth. namesOf trims them again, so
        // pileOf("ABC") reads back as "ABC".
        card.name = QString(name).leftJustified(PileCard::nameWidth);
        pile.append(card);
    }
    return pile;
}

// The pointer moves over a line of the list with no button held, as a hand resting on it does.
void pointAt(QListWidget* list, int row)
{
    // visualItemRect is in viewport coordinates, so the event goes to the viewport and not to the
    // list widget itself.
    const QPoint at = list->visualItemRect(list->item(row)).center();
    QMouseEvent move(QEvent::MouseMove, at, list->viewport()->mapToGlobal(at), Qt::NoButton,
                     Qt::NoButton, {});
    // sendEvent delivers the move at once, so any hover handling has started before this returns.
    // Callers still use QTRY_COMPARE in case the result shows up later.
    QApplication::sendEvent(list->viewport(), &move);
}

QString namesOf(const QList<PileCard>& pile)
{
    QString names;
    for (const PileCard& card : pile)
        names += card.name.trimmed();
    return names;
}

// Unlike the pile overload this does not trim. Comparing it with bare letters therefore also
// checks that the lists show names without their padding.
QString namesOf(const QListWidget* list)
{
    QString names;
    for (int row = 0; row < list->count(); ++row)
        names += list->item(row)->text();
    return names;
}

void clickRow(QListWidget* list, int row)
{
    QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                      list->visualItemRect(list->item(row)).center());
}

void press(QWidget* viewer, const char* button)
{
    auto* control = viewer->findChild<QAbstractButton*>(QString::fromLatin1(button));
    // A missing button records a failure, names it in the message and skips the click.
    QVERIFY2(control, button);
    QTest::mouseClick(control, Qt::LeftButton);
}

} // namespace

// The pile viewers on one table: the own stockpile viewer and its buttons, the prompts and
// refusals of the commands that open a viewer, and the opponent's answers as they arrive.
class TestViewers : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by every board that seated builds.
    CardDatabase m_cards;
    // A single temporary directory for the whole run. Its path is handed to each new TableBoard,
    // and QTemporaryDir removes it when the test object is destroyed.
    QTemporaryDir m_dir;
    // Owns the board of the current test. seated replaces it and cleanup destroys it, so no viewer
    // or state outlives a test row.
    std::unique_ptr<TableBoard> m_board;

    // Builds a fresh board for `seat` whose stockpile is the letters of `stockpile`, ten cards A
    // to J by default. The hand and scrapheap start empty.
    TableBoard& seated(Seat seat, const QString& stockpile = QStringLiteral("ABCDEFGHIJ"))
    {
        m_board = std::make_unique<TableBoard>(m_cards, seat, m_dir.path(), false);
        GameState& state = m_board->game.state();
        state.setStockpile(pileOf(stockpile));
        state.clearHandAndScrapheap();
        // Emitting pilesChanged after setting the state directly lets whatever is connected to it
        // see the new piles before the test starts.
        emit m_board->game.pilesChanged();
        // Frames sent while setting up are dropped, so each test checks only what its own steps
        // send.
        m_board->sent.clear();
        return *m_board;
    }
    template <class Viewer> Viewer* openViewer(TableBoard& b)
    {
        Viewer* viewer = nullptr;
        // QTRY_VERIFY returns from the enclosing function on failure, which only compiles in a
        // void function, so it runs inside a lambda. It waits until a child of that type exists
        // and is visible. Callers follow with QVERIFY(viewer) to stop when nothing was found.
        [&] { QTRY_VERIFY((viewer = b.board.findChild<Viewer*>()) && viewer->isVisible()); }();
        return viewer;
    }
    void receive(TableBoard& b, const QString& frame)
    {
        // Incoming frames end in '+'. chopped(1) removes that last character before decoding, and
        // a frame that does not decode fails the test with the frame as the message.
        const std::optional<Protocol::Message> message = Protocol::decode(frame.chopped(1));
        QVERIFY2(message, qPrintable(frame));
        // Feeds the decoded message to the game as if the peer had sent it.
        b.game.receive(*message);
    }

private slots:
    void initTestCase()
    {
        QString error;
        // If the database does not open, initTestCase fails and no test function runs.
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    // Called after every test function and every data row, so each row starts without a board.
    void cleanup() { m_board.reset(); }

    // Ann's stockpile is A..J; she views the top `asked` cards (0: the whole stockpile), selects
    // `row` and presses `button`; the hand question is answered with `showCard`.
    void ownViewer_data()
    {
        QTest::addColumn<Seat>("seat");
        QTest::addColumn<int>("asked");
        QTest::addColumn<int>("row");
        QTest::addColumn<QString>("button");
        QTest::addColumn<bool>("showCard");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<int>("selected");
        QTest::addColumn<QString>("stockpile");
        QTest::addColumn<QString>("hand");
        QTest::addColumn<QString>("scrapheap");
        QTest::addColumn<QStringList>("frames");

        const QString ten = "ABCDEFGHIJ";
        // Restock sends the selected card to the bottom. Here B leaves the top-three list, leaving
        // "AC", and the stockpile becomes ACDEFGHIJB with nothing selected.
        QTest::newRow("restock from the top three")
            << Seat::Host << 3 << 1 << "restockButton" << false << "AC" << -1 << "ACDEFGHIJB"
            << ""
            << "" << QStringList{"004:Restocked 1 card from stockpile.+"};
        QTest::newRow("restock from the whole stockpile")
            << Seat::Host << 0 << 1 << "restockButton" << false << "ACDEFGHIJB" << -1
            << "ACDEFGHIJB"
            << ""
            << "" << QStringList{"004:Restocked 1 card from stockpile.+"};
        // Up moves the selected card and keeps it selected. C at row 2 becomes row 1, giving "ACB"
        // with row 1 current.
        QTest::newRow("up") << Seat::Host << 3 << 2 << "upButton" << false << "ACB" << 1
                            << "ACBDEFGHIJ"
                            << ""
                            << "" << QStringList{"004:I rearranged my stockpile.+"};
        QTest::newRow("down") << Seat::Host << 3 << 0 << "downButton" << false << "BAC" << 1
                              << "BACDEFGHIJ"
                              << ""
                              << "" << QStringList{"004:I rearranged my stockpile.+"};
        // Moving past either end changes nothing, keeps the selection on the same row and sends no
        // frame.
        QTest::newRow("up on the first")
            << Seat::Host << 3 << 0 << "upButton" << false << "ABC" << 0 << ten << ""
            << "" << QStringList{};
        QTest::newRow("down on the last")
            << Seat::Host << 3 << 2 << "downButton" << false << "ABC" << 2 << ten << ""
            << "" << QStringList{};
        QTest::newRow("down on the last of the whole")
            << Seat::Host << 0 << 9 << "downButton" << false << ten << 9 << ten << ""
            << "" << QStringList{};
        // The yes/no answer decides the frames. Showing sends the card's name before the move,
        // while hiding sends a single line that names no card.
        QTest::newRow("to the hand, shown")
            << Seat::Host << 3 << 1 << "toHandButton" << true << "AC" << -1 << "ACDEFGHIJ"
            << "B"
            << "" << QStringList{"004:Showing you B+", "004:I moved B to my hand.+"};
        QTest::newRow("to the hand, hidden")
            << Seat::Host << 3 << 1 << "toHandButton" << false << "AC" << -1 << "ACDEFGHIJ"
            << "B"
            << "" << QStringList{"004:Moved hidden card to my hand.+"};
        // With no opponent the card moves without asking whether to show it, and nothing is sent.
        QTest::newRow("to the hand, alone")
            << Seat::Solo << 3 << 1 << "toHandButton" << false << "AC" << -1 << "ACDEFGHIJ"
            << "B"
            << "" << QStringList{};
        // Asked as 0, the whole stockpile is listed, so row 9 is J, the bottom card, which goes to
        // the scrapheap.
        QTest::newRow("scrap") << Seat::Host << 0 << 9 << "scrapButton" << false << "ABCDEFGHI"
                               << -1 << "ABCDEFGHI"
                               << ""
                               << "J" << QStringList{"004:I scrapped J+"};
        // Row -1 means no click at all, so Scrap has nothing to act on and every pile stays as
        // dealt.
        QTest::newRow("nothing selected")
            << Seat::Host << 3 << -1 << "scrapButton" << false << "ABC" << -1 << ten << ""
            << "" << QStringList{};
    }
    void ownViewer()
    {
        QFETCH(Seat, seat);
        QFETCH(int, asked);
        QFETCH(int, row);
        QFETCH(QString, button);
        QFETCH(bool, showCard);
        QFETCH(QString, listed);
        QFETCH(int, selected);
        QFETCH(QString, stockpile);
        QFETCH(QString, hand);
        QFETCH(QString, scrapheap);
        QFETCH(QStringList, frames);

        TableBoard& b = seated(seat);
        // Both answer queues are filled before the menu entry is used, because the viewer is modal
        // and the questions come while it is open.
        b.questions.textAnswers = {QString::number(asked)};
        b.questions.yesNoAnswers = {showCard};
        // Zero selects the whole-stockpile entry instead of asking for a count.
        b.useStockpileMenu(asked ? "View Top X Cards of your Stockpile" : "View Entire Stockpile");
        OwnStockpileViewer* viewer = openViewer<OwnStockpileViewer>(b);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Viewing your Cards"));
        QVERIFY(viewer->isModal());
        // Opening the viewer sends its own announcement (see ownViewerBrackets), so it is cleared
        // to leave only what the button sends.
        b.sent.clear();
        if (row >= 0)
            clickRow(viewer->list(), row);
        press(viewer, button.toLatin1());
        // settle must succeed before the state is read, because the button may still be asking a
        // question.
        QVERIFY(b.questions.settle());

        QCOMPARE(namesOf(viewer->list()), listed);
        // A row of -1 means the list must have no selection. Otherwise exactly one item is
        // selected and it is the current row.
        QCOMPARE(viewer->list()->selectedItems().size(), selected >= 0 ? 1 : 0);
        if (selected >= 0)
            QCOMPARE(viewer->list()->currentRow(), selected);
        QCOMPARE(namesOf(b.game.state().stockpile()), stockpile);
        QCOMPARE(namesOf(b.game.state().hand()), hand);
        QCOMPARE(namesOf(b.game.state().scrapheap()), scrapheap);
        QCOMPARE(namesOf(b.board.handList()), hand);
        QCOMPARE(namesOf(b.board.scrapheapList()), scrapheap);
        // The board's stockpile label must show the same text the game state reports, so the label
        // follows every change made in the viewer.
        QCOMPARE(b.board.stockpileStatus()->text(), b.game.state().stockpileStatus());
        // The show-card question is expected only for the hand button and only when there is an
        // opponent.
        const bool asks = button == "toHandButton" && seat != Seat::Solo;
        QCOMPARE(b.questions.texts().contains("Do you show your opponent the card?"), asks);
        QCOMPARE(b.sent, frames);
    }

    // What each way of opening the own viewer says before and after, here and to the peer.
    void ownViewerBrackets_data()
    {
        QTest::addColumn<Seat>("seat");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("listed");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("frames");

        const QString top = "View Top X Cards of your Stockpile";
        // The whole-stockpile entry's peer frames start with a space after the prefix, unlike the
        // top-X frames. The rows expect exactly these texts.
        QTest::newRow("whole") << Seat::Host << "View Entire Stockpile"
                               << "" << 10
                               << QStringList{"Viewing Stockpile.", "Done viewing Stockpile."}
                               << QStringList{"004: Viewing my Stockpile.+",
                                              "004: Done viewing my Stockpile.+"};
        QTest::newRow("whole, alone")
            << Seat::Solo << "View Entire Stockpile"
            << "" << 10 << QStringList{"Viewing Stockpile.", "Done viewing Stockpile."}
            << QStringList{};
        QTest::newRow("top three") << Seat::Host << top << "3" << 3
                                   << QStringList{"Viewing top 3 cards of my Stockpile.",
                                                  "Done viewing top 3 cards of my Stockpile."}
                                   << QStringList{"004:Viewing top 3 cards of my Stockpile.+",
                                                  "004:Done viewing top 3 cards of my Stockpile.+"};
        // A count of 2.5 is taken as 2 and 1.5 becomes 2 in requests, which fits rounding half to
        // even.
        QTest::newRow("half to even")
            << Seat::Host << top << "2.5" << 2
            << QStringList{"Viewing top 2 cards of my Stockpile.",
                           "Done viewing top 2 cards of my Stockpile."}
            << QStringList{"004:Viewing top 2 cards of my Stockpile.+",
                           "004:Done viewing top 2 cards of my Stockpile.+"};
        // Asking for 99 is treated as the whole stockpile and worded that way. The peer request
        // for the whole stockpile also carries 99.
        QTest::newRow("99 is the whole")
            << Seat::Host << top << "99" << 10
            << QStringList{"Viewing my Stockpile.", "Done viewing my Stockpile."}
            << QStringList{"004:Viewing my Stockpile.+", "004:Done viewing my Stockpile.+"};
        // A count larger than the stockpile lists all ten cards but repeats the number as typed,
        // even one beyond the range of int.
        QTest::newRow("more than it holds")
            << Seat::Solo << top << "500" << 10
            << QStringList{"Viewing top 500 cards of my Stockpile.",
                           "Done viewing top 500 cards of my Stockpile."}
            << QStringList{};
        QTest::newRow("absurdly many")
            << Seat::Solo << top << "123456789012" << 10
            << QStringList{"Viewing top 123456789012 cards of my Stockpile.",
                           "Done viewing top 123456789012 cards of my Stockpile."}
            << QStringList{};
    }
    void ownViewerBrackets()
    {
        QFETCH(Seat, seat);
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(int, listed);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, frames);

        TableBoard& b = seated(seat);
        b.questions.textAnswers = {answer};
        const qsizetype linesBefore = b.chatLines().size();
        b.useStockpileMenu(entry);
        OwnStockpileViewer* viewer = openViewer<OwnStockpileViewer>(b);
        QVERIFY(viewer);
        QCOMPARE(viewer->list()->count(), listed);
        // Before closing, only the opening line and frame are there. mid(0, 1) is the first
        // element, or an empty list for the solo rows.
        QCOMPARE(b.chatLines().mid(linesBefore), lines.mid(0, 1));
        QCOMPARE(b.sent, frames.mid(0, 1));
        // Only the Close button adds the closing line and frame.
        press(viewer, "closeButton");
        QCOMPARE(b.chatLines().mid(linesBefore), lines);
        QCOMPARE(b.sent, frames);
    }

    // Answers that open no viewer: each says what it says and sends nothing.
    void refusals_data()
    {
        QTest::addColumn<Seat>("seat");
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("shown");

        const QString own = "View Top X Cards of your Stockpile";
        const QString own_q = "How many cards from the top of your stockpile do you want to view?";
        const QString theirs = "View Top X Cards of Opponent's Stockpile";
        const QString theirs_q =
            "How many cards from the top of your opponent's stockpile do you want to view?";
        // An empty answer stands for a cancelled question: only the question is shown, with no
        // error.
        QTest::newRow("own, cancelled") << Seat::Host << own << "" << QStringList{own_q};
        // Zero, a non-number and 0.5 are all refused with the same message after the question.
        QTest::newRow("own, zero")
            << Seat::Host << own << "0" << QStringList{own_q, "Illegal Value!"};
        QTest::newRow("own, no number")
            << Seat::Host << own << "many" << QStringList{own_q, "Illegal Value!"};
        QTest::newRow("own, a half")
            << Seat::Host << own << "0.5" << QStringList{own_q, "Illegal Value!"};
        QTest::newRow("theirs, cancelled") << Seat::Host << theirs << "" << QStringList{theirs_q};
        QTest::newRow("theirs, negative")
            << Seat::Host << theirs << "-3" << QStringList{theirs_q, "Illegal Value!"};
        // Without an opponent, the three opponent entries answer at once and never ask the count
        // question.
        for (const char* entry : {"View Opponent's Hand", "View Opponent's Entire Stockpile",
                                  "View Top X Cards of Opponent's Stockpile"}) {
            QTest::addRow("alone: %s", entry) << Seat::Solo << QString::fromLatin1(entry) << "3"
                                              << QStringList{"You have no opponent!"};
        }
    }
    void refusals()
    {
        QFETCH(Seat, seat);
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(QStringList, shown);

        TableBoard& b = seated(seat);
        b.questions.textAnswers = {answer};
        const QStringList linesBefore = b.chatLines();
        b.useStockpileMenu(entry);
        // Gives a viewer that would open late the time to appear before checking that none did.
        QTest::qWait(20);
        QCOMPARE(b.questions.texts(), shown);
        // PileViewer is looked for, so this check covers the own and the opponent viewers alike.
        QVERIFY(!b.board.findChild<PileViewer*>());
        QVERIFY(b.sent.isEmpty());
        QCOMPARE(b.chatLines(), linesBefore);
    }

    void requests_data()
    {
        QTest::addColumn<QString>("entry");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("frame");

        QTest::newRow("hand") << "View Opponent's Hand"
                              << ""
                              << "040:+";
        // The whole-stockpile request carries 99, the same count that is announced as the whole
        // stockpile.
        QTest::newRow("whole stockpile") << "View Opponent's Entire Stockpile"
                                         << ""
                                         << "005:99+";
        QTest::newRow("top four") << "View Top X Cards of Opponent's Stockpile"
                                  << "4"
                                  << "005:4+";
        QTest::newRow("top 1.5") << "View Top X Cards of Opponent's Stockpile"
                                 << "1.5"
                                 << "005:2+";
        // A count too large for any pile is sent as 32767.
        QTest::newRow("absurdly many") << "View Top X Cards of Opponent's Stockpile"
                                       << "123456789012"
                                       << "005:32767+";
    }
    void requests()
    {
        QFETCH(QString, entry);
        QFETCH(QString, answer);
        QFETCH(QString, frame);

        TableBoard& b = seated(Seat::Joiner);
        b.questions.textAnswers = {answer};
        b.useStockpileMenu(entry);
        // The request goes out at once, because the menu step returns only after sending.
        QCOMPARE(b.sent, QStringList{frame});
        // Nothing opens until the answer comes.
        QTest::qWait(20);
        QVERIFY(!b.board.findChild<PileViewer*>());
    }

    // The opponent's stockpile as its answer lists it: the names the viewer shows, and what the
    // announcement says. Two of the answers break the rules: their count disagrees with the names.
    void opponentsStockpile_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QString>("listed");
        QTest::addColumn<QString>("opening");
        QTest::addColumn<QString>("closing");

        // An answer frame holds a count field padded to ten characters, then names each ended by
        // '$', then '+'. The viewer lists the names, and a count of 99 is announced as the whole
        // stockpile.
        QTest::newRow("whole") << "006:99        K$L$M$+"
                               << "KLM"
                               << "Viewing your Stockpile."
                               << "Done viewing your Stockpile.";
        QTest::newRow("top two") << "006:2         K$L$+"
                                 << "KL"
                                 << "Viewing top 2 cards of your Stockpile."
                                 << "Done viewing top 2 cards of your Stockpile.";
        // When the count is more than the names given, the announcement uses the number of names,
        // 2.
        QTest::newRow("count says more") << "006:5         K$L$+"
                                         << "KL"
                                         << "Viewing top 2 cards of your Stockpile."
                                         << "Done viewing top 2 cards of your Stockpile.";
        // A count that is not a number also falls back to the number of names, here 1.
        QTest::newRow("count not a number") << "006:lots      K$+"
                                            << "K"
                                            << "Viewing top 1 cards of your Stockpile."
                                            << "Done viewing top 1 cards of your Stockpile.";
        // Empty names are left out of the list, yet the announced count stays 3.
        QTest::newRow("empty names") << "006:3         $$K$+"
                                     << "K"
                                     << "Viewing top 3 cards of your Stockpile."
                                     << "Done viewing top 3 cards of your Stockpile.";
    }
    void opponentsStockpile()
    {
        QFETCH(QString, answer);
        QFETCH(QString, listed);
        QFETCH(QString, opening);
        QFETCH(QString, closing);

        // The request must be made first: an answer that nobody asked for opens nothing (see
        // answersFromAHostilePeer).
        TableBoard& b = seated(Seat::Joiner);
        b.useStockpileMenu("View Opponent's Entire Stockpile");
        b.sent.clear();
        const qsizetype linesBefore = b.chatLines().size();
        receive(b, answer);
        OpponentStockpileViewer* viewer = openViewer<OpponentStockpileViewer>(b);
        QVERIFY(viewer);
        QCOMPARE(viewer->windowTitle(), QStringLiteral("Viewing your Opponent's Stockpile"));
        QCOMPARE(namesOf(viewer->list()), listed);
        QCOMPARE(b.chatLines().mid(linesBefore), QStringList{opening});
        // The frame to the peer is the chat line between "004:" and the trailing '+'.
        QCOMPARE(b.sent, QStringList{"004:" + opening + "+"});
        press(viewer, "closeButton");
        QCOMPARE(b.chatLines().mid(linesBefore), (QStringList{opening, closing}));
        // Only the last frame is checked, since closing may send more than one.
        QCOMPARE(b.sent.last(), "004:" + closing + "+");
    }

    // Up and Down on the received names each tell the peer; "&Close" sends the order, the
    // window's close box does not.
    void opponentsStockpileOrder_data()
    {
        QTest::addColumn<bool>("byCloseButton");
        QTest::newRow("&Close") << true;
        QTest::newRow("close box") << false;
    }
    void opponentsStockpileOrder()
    {
        QFETCH(bool, byCloseButton);

        TableBoard& b = seated(Seat::Joiner);
        b.useStockpileMenu("View Opponent's Entire Stockpile");
        // The viewer starts as K, L, M from the top.
        receive(b, "006:99        K$L$M$+");
        OpponentStockpileViewer* viewer = openViewer<OpponentStockpileViewer>(b);
        QVERIFY(viewer);
        b.sent.clear();
        // Up on M twice gives KML, then MKL.
        clickRow(viewer->list(), 2);
        press(viewer, "upButton");
        press(viewer, "upButton");
        // The third Up finds M already at the top, so it changes nothing and sends nothing. That
        // is why only three "rearranged" frames are expected from four presses.
        press(viewer, "upButton");
        // Row 1 is now K. Down moves it below L, giving MLK with row 2 current.
        clickRow(viewer->list(), 1);
        press(viewer, "downButton");
        QCOMPARE(namesOf(viewer->list()), QStringLiteral("MLK"));
        QCOMPARE(viewer->list()->currentRow(), 2);
        // Both ways of closing must send the same closing line. Only the Close button also sends
        // the new order.
        if (byCloseButton)
            press(viewer, "closeButton");
        else
            viewer->close();
        const QString rearranged = "004:I rearranged your stockpile.+";
        QStringList expected{rearranged, rearranged, rearranged};
        // The order frame lists the names from the top, each ended by '$'.
        if (byCloseButton)
            expected << "060:M$L$K$+";
        expected << "004:Done viewing your Stockpile.+";
        QCOMPARE(b.sent, expected);
    }

    // Ann shows Bob her whole stockpile; before his new order arrives she may change it. An
    // order for cards that no longer lie as shown is not used, and both players read so: Ann
    // here, Bob in the chat line she sends him.
    void anOrderThatComesTooLateIsSaidToBoth_data()
    {
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<QString>("stockpile");
        QTest::addColumn<bool>("tooLate");

        QTest::newRow("nothing") << ""
                                 << "BACDEFGHIJ" << false;
        QTest::newRow("she draws") << "Draw X Cards"
                                   << "BCDEFGHIJ" << true;
        QTest::newRow("she restocks her top card") << "restockButton"
                                                   << "BCDEFGHIJA" << true;
        QTest::newRow("he reveals her top card") << "050:+"
                                                 << "BCDEFGHIJ" << true;
    }
    void anOrderThatComesTooLateIsSaidToBoth()
    {
        QFETCH(QString, meanwhile);
        QFETCH(QString, stockpile);
        QFETCH(bool, tooLate);

        TableBoard& b = seated(Seat::Host);
        // The peer's whole-stockpile request, the same frame requests expects the joiner to send.
        receive(b, "005:99+");
        // Each branch changes the top card before the order arrives. Drawing removes A, restocking
        // moves A to the bottom, and the reveal frame takes A off the top.
        if (meanwhile == "Draw X Cards") {
            b.questions.textAnswers = {"1"};
            b.useStockpileMenu(meanwhile);
        } else if (meanwhile == "restockButton") {
            b.useStockpileMenu("View Entire Stockpile");
            OwnStockpileViewer* viewer = openViewer<OwnStockpileViewer>(b);
            QVERIFY(viewer);
            // Row 0 of the whole stockpile is A, the card the order expects on top.
            clickRow(viewer->list(), 0);
            press(viewer, "restockButton");
            press(viewer, "closeButton");
        } else if (!meanwhile.isEmpty()) {
            receive(b, meanwhile);
        }
        // Frames from the step in between are dropped, so only the reply to the order is compared.
        b.sent.clear();
        const qsizetype linesBefore = b.chatLines().size();

        // The order names the top two cards, B then A. If applied to the untouched stockpile it
        // swaps them, giving BACDEFGHIJ.
        receive(b, "060:B$A$+");

        // In every case that changed the stockpile, it stays as that step left it.
        QCOMPARE(namesOf(b.game.state().stockpile()), stockpile);
        const QString notUsed = "arrived: the order came too late and was not used.";
        const QStringList annReads{"Your stockpile changed before Bob's order " + notUsed};
        const QStringList bobIsSent{"004:My stockpile changed before your order " + notUsed + "+"};
        QCOMPARE(b.chatLines().mid(linesBefore), tooLate ? annReads : QStringList{});
        QCOMPARE(b.sent, tooLate ? bobIsSent : QStringList{});
        // The order was answered once: a second one says nothing more.
        receive(b, "060:B$A$+");
        QCOMPARE(b.chatLines().size(), linesBefore + (tooLate ? 1 : 0));
        QCOMPARE(b.sent.size(), tooLate ? 1 : 0);
    }

    void opponentsHandAndStatus()
    {
        TableBoard& b = seated(Seat::Joiner);
        b.useStockpileMenu("View Opponent's Hand");
        b.sent.clear();
        const qsizetype linesBefore = b.chatLines().size();
        // The count field disagrees with the names: the names are shown.
        receive(b, "041:7         P$Q$+");
        OpponentHandViewer* hand = openViewer<OpponentHandViewer>(b);
        QVERIFY(hand);
        QCOMPARE(hand->windowTitle(), QStringLiteral("Viewing your Opponent's Hand"));
        QCOMPARE(namesOf(hand->list()), QStringLiteral("PQ"));
        press(hand, "closeButton");
        QCOMPARE(
            b.chatLines().mid(linesBefore),
            (QStringList{"Viewing your opponent's Hand.", "Done viewing your opponent's Hand."}));
        QCOMPARE(b.sent, (QStringList{"004:Viewing your opponent's Hand.+",
                                      "004:Done viewing your opponent's Hand.+"}));

        // Two rounds: one scrapheap whose last text has no closing '$' and is not listed, and one
        // empty scrapheap.
        for (const QString& scrapheap : {QStringLiteral("R$S$T$tail"), QString()}) {
            b.sent.clear();
            // The status request is a bare frame sent as soon as the button is clicked.
            QTest::mouseClick(b.board.findChild<QPushButton*>("statusButton"), Qt::LeftButton);
            QCOMPARE(b.sent, QStringList{"007:+"});
            // The status answer holds the stockpile count and the hand count, each padded to five
            // characters, followed by the scrapheap names.
            receive(b, "008:31   4    " + scrapheap + "+");
            OpponentStatusWindow* status = openViewer<OpponentStatusWindow>(b);
            QVERIFY(status);
            QCOMPARE(status->windowTitle(), QStringLiteral("Opponent Info"));
            QCOMPARE(status->findChild<QLabel*>("opponentName")->text(), QStringLiteral("Bob"));
            QCOMPARE(status->findChild<QLabel*>("stockCount")->text(), QStringLiteral("31"));
            QCOMPARE(status->findChild<QLabel*>("handCount")->text(), QStringLiteral("4"));
            QCOMPARE(namesOf(status->findChild<QListWidget*>("scrapheapList")),
                     scrapheap.isEmpty() ? QString() : QStringLiteral("RST"));
            press(status, "closeButton");
            // The window must be gone before the next round, or openViewer would find the old one.
            QTRY_VERIFY(!b.board.findChild<OpponentStatusWindow*>());
        }
        // Each round cleared b.sent, so only the second round's request is left.
        QCOMPARE(b.sent, QStringList{"007:+"});
        // Only the two hand-viewer lines were added; the status window writes nothing to the chat.
        QCOMPARE(b.chatLines().size(), linesBefore + 2);
    }

    // A peer may answer what nobody asked, or far more than any pile holds: an unasked answer
    // opens nothing, and a huge one is shown cut to what a pile could hold.
    void answersFromAHostilePeer()
    {
        TableBoard& b = seated(Seat::Joiner);
        // Three answers arrive with no request before them: a stockpile, a hand and a status.
        for (const QString& frame :
             {QStringLiteral("006:99        K$+"), QStringLiteral("041:1         K$+"),
              QStringLiteral("008:1    1    +")})
            receive(b, frame);
        QTest::qWait(20);
        // QDialog is checked, so this covers any kind of viewer or status window.
        QVERIFY(!b.board.findChild<QDialog*>());
        QVERIFY(b.sent.isEmpty());

        b.useStockpileMenu("View Opponent's Hand");
        // One name of 5000 characters followed by 100000 short names, far more than the stated
        // count of 3.
        const QString longName = QString(5000, u'x');
        QString names = longName + u'$';
        for (int i = 0; i < 100000; ++i)
            names += QStringLiteral("n$");
        receive(b, "041:3         " + names + "+");
        // A second answer to the one request is not shown.
        receive(b, "041:1         K$+");
        OpponentHandViewer* hand = openViewer<OpponentHandViewer>(b);
        QVERIFY(hand);
        // The list is capped at Viewers::maxListedNames entries, and the long first name is cut to
        // Protocol::maxNameLength characters.
        QCOMPARE(hand->list()->count(), Viewers::maxListedNames);
        QCOMPARE(hand->list()->item(0)->text().size(), Protocol::maxNameLength);
        // Exactly one hand viewer exists, the one opened by the first answer.
        QCOMPARE(b.board.findChildren<OpponentHandViewer*>().size(), 1);
    }

    // The opponent reveals the top card while the own viewer is open: the list follows, and a
    // card asked about in the hand question that has moved stays where it is.
    // Pointing at a line of a viewer shows that card in the detail panel: the own stockpile's by
    // its card, the opponent's hand and scrapheap by the names he sent.
    void pointingAtAViewersLineShowsItsCard()
    {
        TableBoard& b = seated(Seat::Joiner);
        // The board must be exposed before pointer moves are sent and before the panel's
        // visibility is checked.
        QVERIFY(QTest::qWaitForWindowExposed(&b.board));
        CardDetailPanel* panel = b.board.detailPanel();
        b.useStockpileMenu("View Entire Stockpile");
        OwnStockpileViewer* own = openViewer<OwnStockpileViewer>(b);
        QVERIFY(own);
        pointAt(own->list(), 2);
        // For the own stockpile the card is looked up by the id of the third card, so the panel
        // shows the database name rather than the padded pile name.
        QTRY_COMPARE(panel->shownName(), m_cards.card(b.game.state().stockpile()[2].id)->name);
        press(own, "closeButton");

        // Real card names from the database are used, so the panel can find the cards the opponent
        // names.
        const QString first = m_cards.cards()[3].name;
        const QString second = m_cards.cards()[7].name;
        b.useStockpileMenu("View Opponent's Hand");
        // Row 1 of this hand is `second`.
        receive(b, QStringLiteral("041:2         %1$%2$+").arg(first, second));
        OpponentHandViewer* hand = openViewer<OpponentHandViewer>(b);
        QVERIFY(hand);
        pointAt(hand->list(), 1);
        QTRY_COMPARE(panel->shownName(), second);
        QVERIFY(panel->isVisible());
        press(hand, "closeButton");

        QTest::mouseClick(b.board.findChild<QPushButton*>("statusButton"), Qt::LeftButton);
        // The scrapheap lists the same two cards in reverse, so row 1 is `first`.
        receive(b, QStringLiteral("008:31   4    %1$%2$+").arg(second, first));
        OpponentStatusWindow* status = openViewer<OpponentStatusWindow>(b);
        QVERIFY(status);
        pointAt(status->findChild<QListWidget*>("scrapheapList"), 1);
        QTRY_COMPARE(panel->shownName(), first);
        press(status, "closeButton");
    }

    void theStockpileChangesUnderTheViewer()
    {
        TableBoard& b = seated(Seat::Host);
        b.questions.textAnswers = {"3"};
        b.useStockpileMenu("View Top X Cards of your Stockpile");
        OwnStockpileViewer* viewer = openViewer<OwnStockpileViewer>(b);
        QVERIFY(viewer);
        b.questions.yesNoAnswers = {true};
        // The reveal arrives while the show-card question is being asked, so the top card A leaves
        // after B was chosen but before it moves.
        b.questions.whileAsking = [&] { receive(b, "050:+"); };
        clickRow(viewer->list(), 1);
        press(viewer, "toHandButton");
        QVERIFY(b.questions.settle());
        // B is now at row 0, not row 1, so the move is refused and this is the last text shown.
        QCOMPARE(b.questions.texts().last(),
                 QStringLiteral("That card is no longer where it was in your stockpile."));
        QCOMPARE(namesOf(b.game.state().hand()), QString());
        QCOMPARE(namesOf(b.game.state().stockpile()), QStringLiteral("BCDEFGHIJ"));
        // Still the top three.
        QCOMPARE(namesOf(viewer->list()), QStringLiteral("BCD"));

        // C now shows where B was selected: the selection goes, and Scrap takes nothing.
        clickRow(viewer->list(), 1);
        // Another reveal removes B, and the list shifts to show C, D, E.
        receive(b, "050:+");
        // Dropped so that anything sent by the reveal is not counted. Scrap must then send
        // nothing.
        b.sent.clear();
        press(viewer, "scrapButton");
        // The selection on row 1 does not carry over to the card that now lies there, so the
        // scrapheap stays empty.
        QCOMPARE(namesOf(viewer->list()), QStringLiteral("CDE"));
        QCOMPARE(namesOf(b.game.state().scrapheap()), QString());
        QVERIFY(b.sent.isEmpty());
    }
};

// QTEST_MAIN supplies main and the application object the widgets need. The moc include is
// required because the Q_OBJECT class is declared in this .cpp file.
QTEST_MAIN(TestViewers)
#include "tst_viewers.moc"
