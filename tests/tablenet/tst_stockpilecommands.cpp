/*
 * Qt Test suite that drives each command of the own Stockpile menu through a TableBoard fixture
 * and checks what follows. A card database is opened once, each test seats a fresh board over it,
 * scripts the answers its question stub will give, picks a menu entry with useStockpileMenu, then
 * compares the game's piles, the chat lines, the protocol lines in `sent` and the board widgets.
 * Data-driven tests pair a `_data` function with its body. `cleanup` drops the board after every
 * row, so no state carries between cases.
 */
#include "carddata/carddatabase.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/game/promptnumber.h"
#include "tests/tablenet/tableboard.h"

#include <QLabel>
#include <QListWidget>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <cmath>
#include <memory>

namespace {

// Comes from a compile-time macro; the card database file is looked up in this directory.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Takes the pile by value and orders it by id, then name, so two piles holding the same cards in
// any order compare equal; reshuffle and mulligan use it to prove that cards were only moved,
// never lost or added.
QList<PileCard> sorted(QList<PileCard> pile)
{
    std::sort(pile.begin(), pile.end(), [](const PileCard& a, const PileCard& b) {
        return std::tie(a.id, a.name) < std::tie(b.id, b.name);
    });
    return pile;
}

} // namespace

// The Stockpile menu's commands, chosen from the menu that a press on the own stockpile opens.
class TestStockpileCommands : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by every board the tests seat.
    CardDatabase m_cards;
    // Its path is handed to each board; QTemporaryDir deletes the directory when the test object
    // is destroyed.
    QTemporaryDir m_dir;
    // Owns the current board: `seated` replaces it and `cleanup` resets it.
    std::unique_ptr<TableBoard> m_board;

    // A table that starts without cards, unless `openingCards`.
    TableBoard& seated(Seat seat, bool openingCards = false)
    {
        // The assignment destroys any earlier board first, so a reference returned by an earlier
        // call must not be used after the next call or after cleanup.
        return *(m_board = std::make_unique<TableBoard>(m_cards, seat, m_dir.path(), openingCards));
    }
    // Leaves only the top `count` cards in the stockpile.
    static void keepStockpile(TableBoard& b, int count)
    {
        // mid(0, count) keeps the first `count` cards, which are the top ones; a count at least
        // the pile's size keeps all, and 0 empties it.
        b.game.state().setStockpile(b.game.state().stockpile().mid(0, count));
        // Emitted by hand after setStockpile so that listeners redraw from the trimmed pile before
        // the command under test runs.
        emit b.game.pilesChanged();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // If the database cannot be opened, the run fails at once and reports the database's error
        // text.
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    // Runs after every test function and every data row.
    void cleanup() { m_board.reset(); }

    void answersAreReadByTheirLeadingNumber_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<double>("number"); // NaN: no number, the command ends
        // Only a truly empty answer yields no value; every other text below yields some number.
        QTest::newRow("empty") << "" << std::nan("");
        QTest::newRow("a number") << "3" << 3.0;
        QTest::newRow("spaces first") << "  12" << 12.0;
        QTest::newRow("words after") << "7 cards" << 7.0;
        // Text without a leading number still reads as 0 rather than as no number, so it does not
        // cancel.
        QTest::newRow("no number") << "many" << 0.0;
        QTest::newRow("a lone space") << " " << 0.0;
        QTest::newRow("negative") << "-2" << -2.0;
        QTest::newRow("a fraction") << "2.5" << 2.5;
        QTest::newRow("a point first") << ".5" << 0.5;
        QTest::newRow("plus") << "+4" << 4.0;
        // Four hundred nines overflow a double and read as infinity instead of failing.
        QTest::newRow("too long for any count") << QString(400, u'9') << HUGE_VAL;
    }

    void answersAreReadByTheirLeadingNumber()
    {
        QFETCH(QString, answer);
        QFETCH(double, number);
        const std::optional<double> read = PromptNumber::read(answer);
        // NaN marks rows where no value is expected; the values are compared only when one was
        // read, since NaN never equals itself.
        QCOMPARE(read.has_value(), !std::isnan(number));
        if (read)
            QCOMPARE(*read, number);
    }

    void drawX_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("drawn"); // -1: nothing, and nothing sent
        QTest::addColumn<QString>("refusal");
        QTest::newRow("two") << 10 << "2" << 2 << "";
        QTest::newRow("cancel") << 10 << "" << -1 << "";
        // A negative count is treated like a cancel: no draw and no message.
        QTest::newRow("negative") << 10 << "-1" << -1 << "";
        // Zero is still a draw of 0 cards, announced in chat and sent to the peer.
        QTest::newRow("zero is still reported") << 10 << "0" << 0 << "";
        QTest::newRow("no number reads 0") << 10 << "x" << 0 << "";
        // Halves round to even: 2.5 becomes 2 and 3.5 becomes 4.
        QTest::newRow("a half to even, down") << 10 << "2.5" << 2 << "";
        QTest::newRow("a half to even, up") << 10 << "3.5" << 4 << "";
        QTest::newRow("the whole stockpile") << 3 << "3" << 3 << "";
        // Asking for more than remains is refused with a message, and nothing is drawn.
        QTest::newRow("more than the stockpile") << 3 << "4" << -1 << "You only have 3 left!";
        // Thirty nines exceed any int, yet they get the same refusal rather than some wrapped
        // count.
        QTest::newRow("far more") << 3 << QString(30, u'9') << -1 << "You only have 3 left!";
    }

    void drawX()
    {
        QFETCH(int, stock);
        QFETCH(QString, answer);
        QFETCH(int, drawn);
        QFETCH(QString, refusal);
        TableBoard& b = seated(Seat::Host);
        keepStockpile(b, stock);
        const QList<PileCard> hand = b.game.state().hand();
        const QList<PileCard> stockpile = b.game.state().stockpile();
        const int lines = int(b.chatLines().size());
        // Scripted answers that the question stub hands out, in order, to each text prompt.
        b.questions.textAnswers = {answer};
        b.useStockpileMenu("Draw X Cards");

        QCOMPARE(b.questions.shown.first().text, QStringLiteral("How many cards do you draw?"));
        QCOMPARE(b.questions.shown.first().title, QStringLiteral("Valdrake"));
        // The prompt offers "2" as its default answer.
        QCOMPARE(b.questions.proposedTexts, QStringList{"2"});
        // The first shown text is the prompt itself; any text after it is the refusal.
        QCOMPARE(b.questions.texts().mid(1),
                 refusal.isEmpty() ? QStringList{} : QStringList{refusal});
        // The draw the peer is told of stands in the own chat under the player's name.
        QCOMPARE(b.chatLines().mid(lines),
                 drawn < 0 ? QStringList{}
                           : QStringList{QStringLiteral("Ann:Draws %1 cards.").arg(drawn)});
        // Clamps the -1 "nothing" marker to 0 so the pile arithmetic holds for every row; for
        // example, stock 10 with "2" moves the top two cards to the hand and leaves "Stockpile:
        // 8".
        const int taken = std::max(drawn, 0);
        QCOMPARE(b.game.state().hand(), hand + stockpile.mid(0, taken));
        QCOMPARE(b.game.state().stockpile(), stockpile.mid(taken));
        // The peer gets the same words as the chat line, without the name, inside a "004:" prefix
        // and a "+" suffix.
        QCOMPARE(b.sent, drawn < 0
                             ? QStringList{}
                             : QStringList{QStringLiteral("004:Draws %1 cards.+").arg(drawn)});
        QCOMPARE(b.board.stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(stock - taken));
        QCOMPARE(b.board.handList()->count(), hand.size() + taken);
    }

    void scrapX_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<QStringList>("answers");
        QTest::addColumn<int>("scrapped");
        QTest::addColumn<int>("warnings");
        QTest::newRow("one") << 10 << QStringList{"1"} << 1 << 0;
        // The answer 5 exceeds the 3 left, so it draws one warning and the question is asked
        // again; the 2 given next is carried out.
        QTest::newRow("too many, then two") << 3 << QStringList{"5", "2"} << 2 << 1;
        // Scrap keeps the whole part, so 2.9 scraps 2, unlike the rounding in Draw X.
        QTest::newRow("the whole part") << 10 << QStringList{"2.9"} << 2 << 0;
        QTest::newRow("cancel") << 10 << QStringList{""} << 0 << 0;
        QTest::newRow("negative") << 10 << QStringList{"-3"} << 0 << 0;
        // With nothing left, each positive answer is warned about and asked again, until 0 ends
        // it: three prompts and two warnings.
        QTest::newRow("empty stockpile, asked again") << 0 << QStringList{"1", "2", "0"} << 0 << 2;
        QTest::newRow("empty stockpile, then cancel") << 0 << QStringList{"1", ""} << 0 << 1;
    }

    void scrapX()
    {
        QFETCH(int, stock);
        QFETCH(QStringList, answers);
        QFETCH(int, scrapped);
        QFETCH(int, warnings);
        TableBoard& b = seated(Seat::Host);
        keepStockpile(b, stock);
        const QList<PileCard> stockpile = b.game.state().stockpile();
        const int lines = int(b.chatLines().size());
        b.questions.textAnswers = answers;
        b.useStockpileMenu("Scrap X Cards");

        // One prompt per scripted answer, each offering "1" as its default.
        QCOMPARE(b.questions.proposedTexts, QStringList(answers.size(), "1"));
        QCOMPARE(b.questions.texts().count("How many cards do you scrap?"), answers.size());
        QCOMPARE(b.questions.texts().count(QStringLiteral("You only have %1 left!").arg(stock)),
                 warnings);
        QStringList expected;
        // One chat line per scrapped card, top card first, with its name trimmed.
        for (const PileCard& card : stockpile.mid(0, scrapped))
            expected.append("Scrapped " + card.name.trimmed() + ".");
        QCOMPARE(b.chatLines().mid(lines), expected);
        // The same lines, wrapped for sending, are what the peer must receive.
        for (QString& line : expected)
            line = "004:" + line + "+";
        QCOMPARE(b.sent, expected);
        // The scrapheap receives the cards in stockpile order.
        QCOMPARE(b.game.state().scrapheap(), stockpile.mid(0, scrapped));
        QCOMPARE(b.game.state().stockpile(), stockpile.mid(scrapped));
        QCOMPARE(b.board.scrapheapList()->count(), scrapped);
        QCOMPARE(b.board.stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(stock - scrapped));
    }

    // While the player answers, the opponent reveals his top card: the answer is measured
    // against the stockpile as it is now.
    void scrapMeetsTheStockpileAsItIsAfterTheAnswer()
    {
        TableBoard& b = seated(Seat::Host);
        keepStockpile(b, 3);
        b.questions.textAnswers = {"3", "2"};
        bool once = false;
        // The `once` flag limits the reveal to the first prompt; the stockpile then drops from 3
        // to 2, so the answer 3 is warned about and the later 2 scraps the two cards that remain.
        b.questions.whileAskingText = [&] {
            if (!std::exchange(once, true))
                b.game.receive(Protocol::RevealTop{});
        };
        const QList<PileCard> stockpile = b.game.state().stockpile();
        b.useStockpileMenu("Scrap X Cards");
        QVERIFY(b.questions.texts().contains("You only have 2 left!"));
        QCOMPARE(b.game.state().scrapheap(), stockpile.mid(1, 2));
        QVERIFY(b.game.state().stockpile().isEmpty());
        // Slot 1 holds the original top card that the opponent's request laid on the table.
        QCOMPARE(b.table().slot(1)->card.id, stockpile.first().id);
    }

    // The revealed card lies in the row beside the own stockpile picture, at the first spot no
    // card covers; the picture still opens the Stockpile menu.
    void revealOwnTopCard_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<QList<int>>("covered"); // left edges of cards lying in the row first
        QTest::addColumn<int>("left");
        // With an empty row, every seat's revealed card lands at left edge 770.
        QTest::newRow("host") << int(Seat::Host) << QList<int>{} << 770;
        QTest::newRow("joiner") << int(Seat::Joiner) << QList<int>{} << 770;
        QTest::newRow("alone") << int(Seat::Solo) << QList<int>{} << 770;
        // Spots lie 770 apart, so a card already at 770 pushes the reveal to 1540.
        QTest::newRow("first spot taken") << int(Seat::Host) << QList<int>{770} << 1540;
        // A card lying at 1400 keeps the reveal off both 770 and 1540, so it lands at 2310.
        QTest::newRow("first spot partly covered") << int(Seat::Host) << QList<int>{1400} << 2310;
        QTest::newRow("the joiner's first two taken")
            << int(Seat::Joiner) << QList<int>{770, 1540} << 2310;
    }

    void revealOwnTopCard()
    {
        QFETCH(int, seat);
        QFETCH(QList<int>, covered);
        QFETCH(int, left);
        TableBoard& b = seated(Seat(seat));
        // The Joiner's own stockpile is the upper one; Host and Solo use the lower one.
        const QRect own = Seat(seat) == Seat::Joiner ? b.board.boardLayout().upperStockpile
                                                     : b.board.boardLayout().lowerStockpile;
        for (int x : covered)
            b.place(b.game.state().myindex(), b.game.state().hand()[0].id, x, own.top() + 100);
        // Cleared so that only the reveal's messages are compared below.
        b.sent.clear();
        // The revealed card takes the slot after the cards already on the table.
        const int first = b.table().cardcount() + 1;
        const QList<PileCard> stockpile = b.game.state().stockpile();
        const int lines = int(b.chatLines().size());
        b.useStockpileMenu("Reveal Top Card of your Stockpile");

        QCOMPARE(b.chatLines().mid(lines), QStringList{"Revealed top card of my stockpile."});
        QCOMPARE(b.game.state().stockpile(), stockpile.mid(1));
        QCOMPARE(b.board.stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(stockpile.size() - 1));
        const TableSlot& shown = *b.table().slot(first);
        QCOMPARE(QPoint(shown.x, shown.y), QPoint(left, own.top()));
        QCOMPARE(shown.card.id, stockpile.first().id);
        // hdn 0 means it lies face up, and it belongs to this player.
        QCOMPARE(shown.card.hdn, qint16(0));
        QCOMPARE(int(shown.card.owner), b.game.state().myindex());
        // Playing alone there is no peer, so nothing is sent.
        if (Seat(seat) == Seat::Solo) {
            QVERIFY(b.sent.isEmpty());
        } else {
            // The peer gets the announcement first, then the placement at the same spot and
            // unhidden.
            QCOMPARE(b.sent, (QStringList{"004:Revealed top card of my stockpile.+",
                                          Protocol::encode(Protocol::CardPlaced{
                                              left, own.top(), b.game.state().myindex(),
                                              stockpile.first().id, false})}));
        }

        // A press on the picture opens the menu again, End Game and all.
        b.questions.yesNoAnswers = {false};
        b.useStockpileMenu("End Game (Disconnect)");
        QCOMPARE(b.questions.texts().last(), QStringLiteral("Are you sure?"));
    }

    void revealingAnEmptyStockpileIsRefused()
    {
        TableBoard& b = seated(Seat::Host);
        keepStockpile(b, 0);
        b.useStockpileMenu("Reveal Top Card of your Stockpile");
        // The only effect is this message: no card is placed and nothing is sent.
        QCOMPARE(b.questions.texts(), QStringList{"Your stockpile is empty!"});
        QCOMPARE(b.table().cardcount(), 0);
        QVERIFY(b.sent.isEmpty());

        // The opponent's request finds no card either, and nothing breaks.
        b.game.receive(Protocol::RevealTop{});
        QCOMPARE(b.table().cardcount(), 0);
        QVERIFY(b.sent.isEmpty());
    }

    void revealOpponentsTopCard()
    {
        TableBoard& b = seated(Seat::Host);
        const int lines = int(b.chatLines().size());
        b.useStockpileMenu("Reveal Top Card of Opponent's Stockpile");
        // "050" asks the peer to reveal; the announcement follows it.
        QCOMPARE(b.sent, (QStringList{"050:+", "004:Revealed top card of your stockpile.+"}));
        QCOMPARE(b.chatLines().mid(lines), QStringList{"Revealed top card of your stockpile."});

        // Seating again replaces the Host board, so from here on only `alone` is used.
        TableBoard& alone = seated(Seat::Solo);
        alone.useStockpileMenu("Reveal Top Card of Opponent's Stockpile");
        QCOMPARE(alone.questions.texts(), QStringList{"You have no opponent!"});
        QCOMPARE(alone.questions.shown.first().icon, QMessageBox::Warning);
    }

    // The opponent's 050 reveals this player's own top card, announced with 010 only.
    void theOpponentRevealsMyTopCard()
    {
        // The Joiner is player index 1, and its own stockpile lies in the upper row.
        TableBoard& b = seated(Seat::Joiner);
        const QList<PileCard> stockpile = b.game.state().stockpile();
        const int lines = int(b.chatLines().size());
        b.game.receive(Protocol::RevealTop{});
        const int top = b.board.boardLayout().upperStockpile.top();
        // Only the placement is sent, and no chat line is added here.
        QCOMPARE(b.sent, QStringList{Protocol::encode(
                             Protocol::CardPlaced{770, top, 1, stockpile.first().id, false})});
        QCOMPARE(b.chatLines().size(), lines);
        QCOMPARE(b.game.state().stockpile(), stockpile.mid(1));
        QCOMPARE(b.board.stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(stockpile.size() - 1));
    }

    void reshuffle_data()
    {
        QTest::addColumn<bool>("answer");
        QTest::newRow("yes") << true;
        QTest::newRow("no") << false;
    }

    void reshuffle()
    {
        QFETCH(bool, answer);
        TableBoard& b = seated(Seat::Host);
        const QList<PileCard> stockpile = b.game.state().stockpile();
        const int lines = int(b.chatLines().size());
        b.questions.yesNoAnswers = {answer};
        b.useStockpileMenu("ReShuffle Stockpile");
        // Both answers first meet the same confirmation question.
        QCOMPARE(b.questions.texts(), QStringList{"Are you sure?"});
        QCOMPARE(b.questions.shown.first().icon, QMessageBox::NoIcon);
        QCOMPARE(b.chatLines().mid(lines),
                 answer ? QStringList{"Deck reshuffled."} : QStringList{});
        QCOMPARE(b.sent, answer ? QStringList{"004:Reshuffled my Deck.+"} : QStringList{});
        // After a yes the order must differ from before; after a no it stays the same.
        QCOMPARE(b.game.state().stockpile() != stockpile, answer);
        // Either way, the stockpile holds the same cards.
        QCOMPARE(sorted(b.game.state().stockpile()), sorted(stockpile));
    }

    void mulligan_data()
    {
        QTest::addColumn<QString>("before"); // what happened first
        QTest::addColumn<bool>("answer");
        QTest::addColumn<bool>("refused");
        QTest::newRow("first") << "" << true << false;
        QTest::newRow("not sure") << "" << false << false;
        QTest::newRow("second") << "mulligan" << true << true;
        QTest::newRow("after a card that began in play") << "opening" << true << true;
        QTest::newRow("after the peer's placement") << "placed" << true << true;
        QTest::newRow("after turn 1") << "turn" << true << true;
        QTest::newRow("a card placed while asking") << "asking" << true << true;
    }

    void mulligan()
    {
        QFETCH(QString, before);
        QFETCH(bool, answer);
        QFETCH(bool, refused);
        // Only the "opening" row starts with cards already in play.
        TableBoard& b = seated(Seat::Host, before == "opening");
        GameState& state = b.game.state();
        // A first, accepted Mulligan; clearing `shown` leaves only the second attempt's questions
        // to check.
        if (before == "mulligan") {
            b.questions.yesNoAnswers = {true};
            b.useStockpileMenu("Mulligan");
            b.questions.shown.clear();
        } else if (before == "placed") {
            // A placement by the peer, sent as player 1.
            b.game.receive(Protocol::CardPlaced{100, 100, 1, state.hand()[0].id, false});
        } else if (before == "turn") {
            state.turn().turn = 2;
        } else if (before == "asking") {
            // Runs while the yes/no question is open, so a card lands after the question was asked
            // but before the answer is acted on.
            b.questions.whileAsking = [&] {
                b.game.receive(Protocol::CardPlaced{100, 100, 1, state.hand()[0].id, false});
            };
        }
        b.sent.clear();
        // Stockpile and hand together, so the check below can show that no card was lost.
        const QList<PileCard> everything = state.stockpile() + state.hand();
        const QList<PileCard> hand = state.hand();
        const int lines = int(b.chatLines().size());
        b.questions.yesNoAnswers = {answer};
        b.useStockpileMenu("Mulligan");

        const QString refusal = "Can't Mulligan anymore!";
        if (refused) {
            // For the "asking" row the confirmation came first, so the refusal is checked as the
            // last text.
            QCOMPARE(b.questions.texts().last(), refusal);
            QCOMPARE(b.questions.shown.last().icon, QMessageBox::Warning);
            QCOMPARE(state.hand(), hand);
            QVERIFY(b.sent.isEmpty());
            QCOMPARE(b.chatLines().size(), lines);
            return;
        }
        QCOMPARE(b.questions.texts(), QStringList{"Are you sure?"});
        QCOMPARE(b.questions.shown.first().icon, QMessageBox::NoIcon);
        if (!answer) {
            QCOMPARE(state.hand(), hand);
            QVERIFY(b.sent.isEmpty());
            // Declining does not use up the Mulligan.
            QVERIFY(!b.game.stockpileCommands().mulliganUsed());
            return;
        }
        // The draw of five is announced before the Mulligan itself.
        QCOMPARE(b.sent, (QStringList{"004:Draws 5 cards.+", "004:Mulligan.+"}));
        QCOMPARE(b.chatLines().mid(lines), (QStringList{"Ann:Draws 5 cards.", "Mulligan."}));
        QCOMPARE(state.handcount(), 5);
        QCOMPARE(sorted(state.stockpile() + state.hand()), sorted(everything));
        QCOMPARE(b.board.handList()->count(), 5);
    }

    // Fewer than five cards in stockpile and hand together: the hand goes back and nothing is
    // drawn.
    void aMulliganWithTooFewCardsDrawsNothing()
    {
        TableBoard& b = seated(Seat::Host);
        GameState& state = b.game.state();
        // With the stockpile empty and two of the hand's cards removed, only 3 cards remain, as
        // the stock count below confirms.
        keepStockpile(b, 0);
        state.remove(Pile::Hand, {0, 1});
        b.questions.yesNoAnswers = {true};
        b.useStockpileMenu("Mulligan");
        QCOMPARE(state.handcount(), 0);
        QCOMPARE(state.stockcount(), 3);
        // Only the Mulligan is announced; no draw message is sent.
        QCOMPARE(b.sent, QStringList{"004:Mulligan.+"});
    }
};

// Generates main(), which creates the Qt application and runs every private slot as a test.
QTEST_MAIN(TestStockpileCommands)
#include "tst_stockpilecommands.moc"
