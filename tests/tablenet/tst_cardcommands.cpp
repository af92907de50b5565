/*
 * Drives the player's own table cards through the card menu, the double-click and the counters
 * dialog, and checks what each command leaves: the chat lines, the frames captured in the board's
 * sent list, and the marks drawn on the card. Every test seats a fresh board whose table starts
 * empty, so the first card placed takes slot 1 and the expected frame texts can be written out
 * whole. Cards are placed as the peer places them and sent is cleared afterwards, so only the
 * command's own frames are compared. The peer's frames are fed in through game.receive while a
 * menu or dialog is still open. All tests rely on initTestCase having opened the card file and
 * found a Mission card.
 */
#include "carddata/carddatabase.h"
#include "tablenet/windows/countersdialog.h"
#include "tablenet/windows/tablecardface.h"
#include "tests/tablenet/tableboard.h"

#include <QCheckBox>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

// Folder of the built programs, where the card file ironvale.mdb lies.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
// Placement coordinates in twips; a test's second own card goes at cardLeft + 1500, so the two
// faces are pressed apart.
constexpr int cardLeft = 3000;
constexpr int cardTop = 1500;

// What a card shows over its picture: counters and markers.
QStringList marksOf(const TableSlot& slot)
{
    // The marks come in the order the face draws them, and the expected lists follow it: counters
    // before markers, as in {"2", "[T]"}.
    QStringList texts;
    for (const TableCardFace::Mark& mark : TableCardFace::marks(slot))
        texts.append(mark.text);
    return texts;
}

// Empties a counter box and types `text` into it.
void typeInto(QLineEdit* box, const QString& text)
{
    // Select-all and Backspace empty the box through key events, so what is typed next passes the
    // box's own input rules, such as its two-character limit.
    box->selectAll();
    QTest::keyClick(box, Qt::Key_Backspace);
    QTest::keyClicks(box, text);
}

} // namespace

// The commands on one's own table cards: the card menu, the double-click and the counters
// dialog, each driven through its own control.
class TestCardCommands : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by every board the tests seat.
    CardDatabase m_cards;
    QTemporaryDir m_dir;
    // Replaced by each seated() call and reset in cleanup, so each test row starts on a fresh
    // window.
    std::unique_ptr<TableBoard> m_board;
    // Id and trimmed name of the first Mission card that does not begin in play; the expected chat
    // lines and labels use the name.
    qint16 m_mission = 0;
    QString m_missionName;

    // A table that starts empty, so Ann's first card takes slot 1.
    TableBoard& seated(Seat seat)
    {
        // Assigning the new board destroys the previous one, if a test seats twice.
        return *(m_board = std::make_unique<TableBoard>(m_cards, seat, m_dir.path(), false));
    }
    // One of Ann's Mission cards on the bare table.
    int ownMission(TableBoard& b, bool faceDown = false, int left = cardLeft)
    {
        // The owner is the player's own index, so the card is theirs to command; clearing sent
        // leaves the list empty for the command under test.
        const int slot = b.place(b.game.state().myindex(), m_mission, left, cardTop, faceDown);
        b.sent.clear();
        return slot;
    }
    CountersDialog* openCounters(TableBoard& b, int slot)
    {
        // Null when the card menu did not open, as on a card that is not the player's; the
        // caller's QVERIFY(dialog) then fails.
        if (!b.useCardMenu(slot, "countersAction"))
            return nullptr;
        return b.board.countersDialog();
    }

private slots:
    void initTestCase()
    {
        QString error;
        // A failure here skips every test, since all of them place cards from this file.
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        const Card* mission = firstMission(m_cards);
        QVERIFY(mission);
        m_mission = mission->id;
        m_missionName = mission->name.trimmed();
    }

    // Runs after each row, failed or not, so no window or open dialog is left for the next row.
    void cleanup() { m_board.reset(); }

    void theMenuHoldsItsEntriesInOrder()
    {
        TableBoard& b = seated(Seat::Host);
        QStringList entries;
        // An action with no text, such as a separator, is listed as the "" of the expected list.
        for (QAction* action : b.board.cardMenu()->actions()) {
            entries.append(action->text());
            // Every entry, the one without text too, must be enabled on a fresh board before any
            // card is pressed.
            QVERIFY(action->isEnabled());
        }
        QCOMPARE(entries, (QStringList{"Tap/UnTap", "Deplete/UnDeplete", "Hide/Reveal",
                                       "Guard/UnGuard", "Counters....", "", "Give to Opponent"}));
    }

    // %1 in the texts stands for the card's name.
    void toggles_data()
    {
        QTest::addColumn<QString>("entry"); // a card menu entry, or "double-click"
        QTest::addColumn<bool>("faceDown");
        QTest::addColumn<int>("times");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QStringList>("marks");

        // Each row uses its entry `times` times; an even count takes the card back to its start,
        // so no mark is left. A frame is the code, the slot padded to ten characters, then D when
        // the mark is set or U when it is cleared, then "+".
        QTest::newRow("tap") << "tapAction" << false << 1 << QStringList{"%1 Tapped."}
                             << QStringList{"013:1         D+"} << QStringList{"[T]"};
        QTest::newRow("tap and untap")
            << "tapAction" << false << 2 << QStringList{"%1 Tapped.", "%1 UnTapped."}
            << QStringList{"013:1         D+", "013:1         U+"} << QStringList{};
        // Face down, the chat says Hidden Card instead of the name, while the frames are the same
        // as face up.
        QTest::newRow("tap face down")
            << "tapAction" << true << 2
            << QStringList{"Hidden Card Tapped.", "Hidden Card UnTapped."}
            << QStringList{"013:1         D+", "013:1         U+"} << QStringList{};
        QTest::newRow("double-click taps")
            << "double-click" << false << 1 << QStringList{"%1 Tapped."}
            << QStringList{"013:1         D+"} << QStringList{"[T]"};
        QTest::newRow("double-click untaps face down")
            << "double-click" << true << 2
            << QStringList{"Hidden Card Tapped.", "Hidden Card UnTapped."}
            << QStringList{"013:1         D+", "013:1         U+"} << QStringList{};
        QTest::newRow("deplete") << "depleteAction" << false << 1 << QStringList{"%1 Depleted."}
                                 << QStringList{"012:1         D+"} << QStringList{"[D]"};
        // A face-down card still shows its [D] mark.
        QTest::newRow("deplete face down")
            << "depleteAction" << true << 1 << QStringList{"Hidden Card Depleted."}
            << QStringList{"012:1         D+"} << QStringList{"[D]"};
        QTest::newRow("deplete and undeplete")
            << "depleteAction" << false << 2 << QStringList{"%1 Depleted.", "%1 UnDepleted."}
            << QStringList{"012:1         D+", "012:1         U+"} << QStringList{};
        QTest::newRow("undeplete face down")
            << "depleteAction" << true << 2
            << QStringList{"Hidden Card Depleted.", "Hidden Card UnDepleted."}
            << QStringList{"012:1         D+", "012:1         U+"} << QStringList{};
        QTest::newRow("guard") << "guardAction" << false << 1 << QStringList{"%1 Guarding."}
                               << QStringList{"014:1         D+"} << QStringList{"[G]"};
        QTest::newRow("guard face down")
            << "guardAction" << true << 1 << QStringList{"Hidden Card Guarding."}
            << QStringList{"014:1         D+"} << QStringList{"[G]"};
        QTest::newRow("guard and unguard")
            << "guardAction" << false << 2 << QStringList{"%1 Guarding.", "%1 UnGuarding."}
            << QStringList{"014:1         D+", "014:1         U+"} << QStringList{};
        QTest::newRow("unguard face down")
            << "guardAction" << true << 2
            << QStringList{"Hidden Card Guarding.", "Hidden Card UnGuarding."}
            << QStringList{"014:1         D+", "014:1         U+"} << QStringList{};
    }

    void toggles()
    {
        QFETCH(QString, entry);
        QFETCH(bool, faceDown);
        QFETCH(int, times);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, marks);
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b, faceDown);
        // The empty table makes this slot 1, the number the frame texts hold.
        QCOMPARE(slot, 1);
        // Counting the lines now lets mid(before) skip whatever the chat held before the commands.
        const int before = int(b.chatLines().size());
        for (int time = 0; time < times; ++time) {
            if (entry == "double-click")
                QTest::mouseDClick(b.surface(), Qt::LeftButton, {}, b.faceOf(slot));
            else
                QVERIFY(b.useCardMenu(slot, entry));
        }
        QStringList expected;
        for (const QString& line : lines)
            expected.append(QString(line).replace("%1", m_missionName));
        QCOMPARE(b.chatLines().mid(before), expected);
        // A press on a card brings it to the front first (080); the commands' frames follow.
        b.sent.removeAll("080:1+");
        QCOMPARE(b.sent, frames);
        QCOMPARE(marksOf(b.slot(slot)), marks);
    }

    // The opponent's cards take neither the double-click nor the card menu; a right
    // double-click taps nothing.
    void theOpponentsCardsAreNotCommanded()
    {
        TableBoard& b = seated(Seat::Host);
        // Owner 1 is the opponent: the player's cards carry owner 0, as giveToOpponent checks.
        const int theirs = b.place(1, m_mission, cardLeft, cardTop);
        QTest::mouseDClick(b.surface(), Qt::LeftButton, {}, b.faceOf(theirs));
        // useCardMenu returns false when the press opens no card menu, which is what this checks.
        QVERIFY(!b.useCardMenu(theirs, "tapAction"));
        QVERIFY(!b.slot(theirs).tapped);

        const int mine = ownMission(b);
        // The timer fires inside the event loop of any popup the right press opens and closes it,
        // so the double-click goes on to its end.
        QTimer::singleShot(0, b.surface(), [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        QTest::mouseDClick(b.surface(), Qt::RightButton, {}, b.faceOf(mine));
        QVERIFY(!b.slot(mine).tapped);
        // The tap frame for mine, which is slot 2 here, would read "013:2         D+".
        QVERIFY(!b.sent.contains("013:" + QString::number(mine).leftJustified(10) + "D+"));
    }

    // The card menu is open while frames arrive: the peer's placements and commands are
    // applied, and the command still acts on the card the menu was opened for.
    void framesArriveWhileTheMenuIsOpen()
    {
        TableBoard& b = seated(Seat::Host);
        const int mine = ownMission(b);
        // mine took slot 1, so theirs takes slot 2.
        const int theirs = b.place(1, m_mission, cardLeft + 1500, cardTop);
        b.sent.clear();
        QVERIFY(b.useCardMenu(mine, "guardAction", [&] {
            // Runs while the menu is open: the peer places a new card and taps theirs.
            b.game.receive(Protocol::CardPlaced{200, 300, 1, m_mission, false});
            b.game.receive(Protocol::CardMarked{Protocol::Marker::Tapped, theirs, true});
        }));
        // The peer's card took the next slot, so there are theirs + 1, that is three, cards.
        QCOMPARE(b.table().cardcount(), theirs + 1);
        QVERIFY(b.slot(mine).guarding);
        QVERIFY(!b.slot(theirs).guarding && b.slot(theirs).tapped);
        // The guard frame names mine, not a slot that was added or changed while the menu was
        // open.
        QCOMPARE(b.sent.last(), "014:" + QString::number(mine).leftJustified(10) + "D+");
    }

    // A face-down Mission card revealed gets the red picture and its name back; hidden again,
    // "(Hidden)" and the black picture. Markers and counters stay.
    void hideAndReveal()
    {
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b, true);
        // setcounters takes damage first: this gives damage 2 and no other count, drawn as the
        // mark 2.
        b.game.cardCommands().setcounters(slot, 2, 0, 0, 0);
        QVERIFY(b.useCardMenu(slot, "tapAction"));
        // Cleared after the tap, so only the reveal and hide frames are compared.
        b.sent.clear();
        const int before = int(b.chatLines().size());

        // On a face-down card the entry reveals it; used a second time it hides it again.
        QVERIFY(b.useCardMenu(slot, "hideAction"));
        QCOMPARE(b.slot(slot).picture, CardPicture::Red);
        QCOMPARE(b.slot(slot).label(), m_missionName);
        QVERIFY(b.useCardMenu(slot, "hideAction"));
        QCOMPARE(b.slot(slot).picture, CardPicture::Hidden);
        QCOMPARE(b.slot(slot).label(), QStringLiteral("(Hidden)"));

        QCOMPARE(b.chatLines().mid(before),
                 (QStringList{"Reveal " + m_missionName + ".", "Hide " + m_missionName + "."}));
        b.sent.removeAll("080:1+");
        // The first frame is the reveal, the second the hide, each naming slot 1.
        QCOMPARE(b.sent, (QStringList{"030:R1+", "030:H1+"}));
        QCOMPARE(marksOf(b.slot(slot)), (QStringList{"2", "[T]"}));
        // Revealing and hiding leave the card where it lay.
        QCOMPARE(QPoint(b.slot(slot).x, b.slot(slot).y), QPoint(cardLeft, cardTop));
    }

    void giveToOpponent_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<bool>("answer");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<bool>("given");
        // Seated alone, only the notice is shown, no yes/no question is asked, and the answer goes
        // unused.
        QTest::newRow("yes") << int(Seat::Host) << true << "Are you Sure?" << true;
        QTest::newRow("no") << int(Seat::Host) << false << "Are you Sure?" << false;
        QTest::newRow("alone") << int(Seat::Solo) << true << "You have no opponent!" << false;
    }

    void giveToOpponent()
    {
        QFETCH(int, seat);
        QFETCH(bool, answer);
        QFETCH(QString, shown);
        QFETCH(bool, given);
        TableBoard& b = seated(Seat(seat));
        const int slot = ownMission(b, true);
        // The script answers the first yes/no question with this row's answer.
        b.questions.yesNoAnswers = {answer};
        const int before = int(b.chatLines().size());
        QVERIFY(b.useCardMenu(slot, "giveAction"));
        QCOMPARE(b.questions.texts(), QStringList{shown});
        b.sent.removeAll("080:1+");
        if (!given) {
            // The owner stays 0, the player's own index.
            QCOMPARE(b.slot(slot).card.owner, qint16(0));
            QCOMPARE(b.chatLines().size(), before);
            QVERIFY(b.sent.isEmpty());
            return;
        }
        QCOMPARE(b.questions.shown.first().icon, QMessageBox::Question);
        // The giver knows the card, face down as it lies.
        QCOMPARE(b.chatLines().mid(before), QStringList{m_missionName + " given to Bob."});
        QCOMPARE(b.sent, QStringList{"011:1+"});
        // hdn stays -1, the value place() gives a face-down card: the card changes hands without
        // turning over.
        QCOMPARE(b.slot(slot).card.owner, qint16(1));
        QCOMPARE(b.slot(slot).card.hdn, qint16(-1));
        // The card is no longer the giver's to command.
        QVERIFY(!b.useCardMenu(slot, "tapAction"));
        QTest::mouseDClick(b.surface(), Qt::LeftButton, {}, b.faceOf(slot));
        QVERIFY(!b.slot(slot).tapped);
    }

    // The counters dialog opens with the card's name and counts, and stores only through
    // "&Done". Boxes are typed in as given; "-" leaves a box as it is.
    void counters_data()
    {
        QTest::addColumn<bool>("faceDown");
        QTest::addColumn<QString>("construction");
        QTest::addColumn<QString>("damage");
        QTest::addColumn<QString>("general");
        QTest::addColumn<bool>("clickHide");
        QTest::addColumn<QStringList>("frames"); // %1 the card's name
        QTest::addColumn<QStringList>("marks");
        // The card starts with construction 1, damage 2, general 3, shown.
        QTest::newRow("no change") << false << "-"
                                   << "-"
                                   << "-" << false << QStringList{} << QStringList{"1", "2", "3"};
        // "02" reads as the number 2, equal to the stored damage, so nothing is stored or sent:
        // counts are compared, not the text.
        QTest::newRow("the same typed again")
            << false << "1"
            << "02"
            << "3" << false << QStringList{} << QStringList{"1", "2", "3"};
        // Only the hide box is ticked: the frame's last field becomes 1 and the general count is
        // drawn as "?".
        QTest::newRow("only the box")
            << false << "-"
            << "-"
            << "-" << true
            << QStringList{"004:Counters changed on %1.+",
                           "032:1         1         2         3         1         +"}
            << QStringList{"1", "2", "?"};
        // After 032: come the slot, construction, damage, general and the hide flag, each padded
        // to ten characters; a count of 0 draws no mark.
        QTest::newRow("new counts")
            << false << "12"
            << "99"
            << "0" << false
            << QStringList{"004:Counters changed on %1.+",
                           "032:1         12        99        0         0         +"}
            << QStringList{"12", "99"};
        // "123" is cut to "12" as it is typed, so damage 12 is stored.
        QTest::newRow("a box takes two characters")
            << false << "-"
            << "123"
            << "-" << false
            << QStringList{"004:Counters changed on %1.+",
                           "032:1         1         12        3         0         +"}
            << QStringList{"1", "12", "3"};
        // Face down, the frame says hidden card rather than the name.
        QTest::newRow("face down")
            << true << "5"
            << "-"
            << "-" << false
            << QStringList{"004:Counters changed on hidden card.+",
                           "032:1         5         2         3         0         +"}
            << QStringList{"5", "2", "3"};
        // An empty box and "-7" both count 0, and zeros draw nothing, leaving only the general 3.
        QTest::newRow("empty and negative boxes count 0")
            << false << ""
            << "-7"
            << "-" << false
            << QStringList{"004:Counters changed on %1.+",
                           "032:1         0         0         3         0         +"}
            << QStringList{"3"};
        QTest::newRow("hidden general counters of 0 show nothing")
            << false << "-"
            << "-"
            << "0" << true
            << QStringList{"004:Counters changed on %1.+",
                           "032:1         1         2         0         1         +"}
            << QStringList{"1", "2"};
    }

    void counters()
    {
        QFETCH(bool, faceDown);
        QFETCH(QString, construction);
        QFETCH(QString, damage);
        QFETCH(QString, general);
        QFETCH(bool, clickHide);
        QFETCH(QStringList, frames);
        QFETCH(QStringList, marks);
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b, faceDown);
        // setcounters takes damage, general and construction in that order: 2, 3, 1 opens the
        // dialog with construction 1, damage 2 and general 3, as checked below.
        b.game.cardCommands().setcounters(slot, 2, 3, 1, 0);
        CountersDialog* dialog = openCounters(b, slot);
        QVERIFY(dialog);
        QVERIFY(dialog->isVisible() && dialog->isModal());
        QCOMPARE(dialog->windowTitle(), QStringLiteral("Counters"));
        QCOMPARE(dialog->findChild<QLabel*>("cardName")->text(), m_missionName);
        QCOMPARE(dialog->constructionBox()->text(), QStringLiteral("1"));
        QCOMPARE(dialog->damageBox()->text(), QStringLiteral("2"));
        QCOMPARE(dialog->generalBox()->text(), QStringLiteral("3"));
        QVERIFY(!dialog->hideGeneralBox()->isChecked());
        // Cleared after the menu was used, so only what "&Done" sends is compared.
        b.sent.clear();
        const int before = int(b.chatLines().size());

        const QList<QPair<QLineEdit*, QString>> typed{{dialog->constructionBox(), construction},
                                                      {dialog->damageBox(), damage},
                                                      {dialog->generalBox(), general}};
        for (const auto& [box, text] : typed) {
            if (text != "-")
                typeInto(box, text);
        }
        if (clickHide)
            QTest::mouseClick(dialog->hideGeneralBox(), Qt::LeftButton, {},
                              QPoint(8, dialog->hideGeneralBox()->height() / 2));
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        // The dialog goes away after "&Done"; QTRY waits until the board no longer holds it.
        QTRY_VERIFY(!b.board.countersDialog());

        QStringList expected;
        for (const QString& frame : frames)
            expected.append(QString(frame).replace("%1", m_missionName));
        QCOMPARE(b.sent, expected);
        // The owner's own line always names the card.
        QCOMPARE(b.chatLines().mid(before),
                 frames.isEmpty() ? QStringList{}
                                  : QStringList{"Counters changed on " + m_missionName + "."});
        QCOMPARE(marksOf(b.slot(slot)), marks);
        // None of these inputs may bring up a warning or question.
        QVERIFY(b.questions.shown.isEmpty());
    }

    // The card leaves the table while its counters dialog is open: "&Done" stores and sends
    // nothing for it, says why, and the dialog closes once that is read.
    void countersOfACardGoneFromTheTableAreRefused()
    {
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b);
        CountersDialog* dialog = openCounters(b, slot);
        QVERIFY(dialog);
        typeInto(dialog->damageBox(), "4");
        // Pressing the card and sending it to the hand takes it off the table while its dialog is
        // still open.
        b.game.moves().pressCard(slot, false);
        b.game.moves().tableToPile(Pile::Hand);
        QVERIFY(!b.slot(slot).onTable);
        b.sent.clear();
        const qsizetype before = b.chatLines().size();

        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        // settle returns once the warning was shown and answered by the script.
        QVERIFY(b.questions.settle());
        QCOMPARE(b.questions.texts(), QStringList{"That card is no longer on the table."});
        QCOMPARE(b.questions.shown.first().icon, QMessageBox::Warning);
        QTRY_VERIFY(!b.board.countersDialog());
        QVERIFY(b.sent.isEmpty());
        QCOMPARE(b.chatLines().size(), before);
        // The card, now last in the hand, keeps damage 0: the typed 4 was not stored.
        QCOMPARE(b.game.state().hand().last().damage, qint16(0));
    }

    // Text that is no whole number is refused with the range message (a box takes two
    // characters, so no count above 99 can be typed);
    // the dialog stays open, keeps what was typed and stores nothing until corrected.
    void countsOutOfRangeAreRefused_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("letters") << "ab";
        // A lone minus fits in the box but is no number.
        QTest::newRow("a lone minus") << "-";
        // "1." fits in two characters but is no whole number.
        QTest::newRow("a decimal point") << "1.";
    }

    void countsOutOfRangeAreRefused()
    {
        QFETCH(QString, typed);
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b);
        CountersDialog* dialog = openCounters(b, slot);
        QVERIFY(dialog);
        b.sent.clear();
        typeInto(dialog->damageBox(), typed);
        // The general box is left empty to show that the refusal fills it with "0".
        typeInto(dialog->generalBox(), "");
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QCOMPARE(b.questions.texts(), QStringList{"The valid range for counters is 0-99"});
        QCOMPARE(b.questions.shown.first().icon, QMessageBox::Warning);
        QVERIFY(b.board.countersDialog() && dialog->isVisible());
        // At most two characters are taken; the empty box reads "0" now.
        QCOMPARE(dialog->damageBox()->text(), typed.left(2));
        QCOMPARE(dialog->generalBox()->text(), QStringLiteral("0"));
        QVERIFY(b.sent.isEmpty());
        // The card keeps damage 0 while the refusal stands.
        QCOMPARE(b.slot(slot).card.damage, qint16(0));

        typeInto(dialog->damageBox(), "7");
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!b.board.countersDialog());
        QCOMPARE(b.slot(slot).card.damage, qint16(7));
        // The corrected count sends two frames, the chat frame and the counters frame, as in
        // counters_data.
        QCOMPARE(b.sent.size(), 2);
    }

    // The close box stores and sends nothing.
    void theCloseBoxStoresNothing()
    {
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b);
        CountersDialog* dialog = openCounters(b, slot);
        QVERIFY(dialog);
        b.sent.clear();
        typeInto(dialog->damageBox(), "9");
        // close() takes the same path as the close box: the 9 typed before it is dropped.
        dialog->close();
        QTRY_VERIFY(!b.board.countersDialog());
        QCOMPARE(b.slot(slot).card.damage, qint16(0));
        QVERIFY(b.sent.isEmpty());
    }

    // The dialog keeps its slot while frames arrive; the peer's counters on another card
    // change only that card, and "&Done" stores on the card the dialog was opened for.
    void theDialogKeepsItsCardWhileFramesArrive()
    {
        TableBoard& b = seated(Seat::Host);
        const int mine = ownMission(b);
        const int other = ownMission(b, false, cardLeft + 1500);
        CountersDialog* dialog = openCounters(b, mine);
        QVERIFY(dialog);
        // The dialog reports the slot it was opened for, 1 here.
        QCOMPARE(dialog->slot(), mine);
        // The peer's placement adds a third card while the dialog is open.
        b.game.receive(Protocol::CardPlaced{200, 300, 1, m_mission, false});
        // The peer sets construction 4, damage 5 and general 6 hidden on other, drawn as 4, 5 and
        // ?.
        b.game.receive(Protocol::CardCounters{other, 4, 5, 6, 1});
        QCOMPARE(marksOf(b.slot(other)), (QStringList{"4", "5", "?"}));
        typeInto(dialog->constructionBox(), "8");
        b.sent.clear();
        QTest::mouseClick(dialog->doneButton(), Qt::LeftButton);
        QTRY_VERIFY(!b.board.countersDialog());
        QCOMPARE(marksOf(b.slot(mine)), QStringList{"8"});
        QCOMPARE(marksOf(b.slot(other)), (QStringList{"4", "5", "?"}));
        // The stored counts are the dialog's: construction 8 and the other counts 0, as they
        // opened.
        QCOMPARE(b.sent.last(), Protocol::encode(Protocol::CardCounters{mine, 8, 0, 0, 0}));
    }

    // The focus starts in the construction box; a box taking the focus has its text selected.
    void theBoxesSelectTheirTextOnFocus()
    {
        TableBoard& b = seated(Seat::Host);
        const int slot = ownMission(b);
        // Damage 23 and construction 45 give the boxes different texts, so the selected text shows
        // which box holds the focus.
        b.game.cardCommands().setcounters(slot, 23, 0, 45, 0);
        CountersDialog* dialog = openCounters(b, slot);
        QVERIFY(dialog);
        // Activation can arrive late, so the focus checks that follow are retried with QTRY.
        dialog->activateWindow();
        QTRY_COMPARE(QApplication::focusWidget(), dialog->constructionBox());
        QTRY_COMPARE(dialog->constructionBox()->selectedText(), QStringLiteral("45"));
        // Tab moves on to the damage box, next in the dialog's focus order.
        QTest::keyClick(dialog->constructionBox(), Qt::Key_Tab);
        QTRY_COMPARE(QApplication::focusWidget(), dialog->damageBox());
        QTRY_COMPARE(dialog->damageBox()->selectedText(), QStringLiteral("23"));
        dialog->close();
    }
};

// QTEST_MAIN makes a full QApplication, which the window, menus and dialog need.
QTEST_MAIN(TestCardCommands)
#include "tst_cardcommands.moc"
