/*
 * Drives one table's turn panel through a TableBoard built on the card database, checking the turn
 * and phase labels, the chat lines and the frames recorded in `sent` after each click or received
 * message. Each test seats a fresh board with `seated`, which replaces the previous one, so no
 * turn, slot or frame carries from one test to the next. `cleanup` drops the board after every
 * test. `initTestCase` opens the database once and keeps the id and trimmed name of the card that
 * `firstMission` returns; the marker tests place that card and expect its name in chat. Clicks go
 * through `click`, which also lets the board's scripted questions settle before the test reads any
 * result.
 */
#include "carddata/carddatabase.h"
#include "tablenet/windows/tablecardface.h"
#include "tests/tablenet/tableboard.h"

#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QPushButton>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

#include <cmath>
#include <memory>

namespace {

// The database file `ironvale.mdb` is read from the directory the build passes in
// IRONVALE_PROGRAM_DIR.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Two characters per slot, tapped first and depleted second. A tapped card that is not depleted
// reads "T-", and one that is both reads "TD". The `after` column of untapAndRepair_data is
// written in this form.
QString marks(const TableSlot& slot)
{
    // Each conditional builds a one-character QString from a char16_t literal, so the two halves
    // join into one QString.
    return QString(slot.tapped ? u'T' : u'-') + QString(slot.depleted ? u'D' : u'-');
}

} // namespace

// The turn panel: the phases and how the turn passes, the untap and repair phases, the dice,
// and the peer's requests this table answers at once.
class TestTurns : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by every board the tests seat.
    CardDatabase m_cards;
    // Its path is handed to every TableBoard, and it lives as long as the test object, so all
    // boards of a run share it.
    QTemporaryDir m_dir;
    // Only one board exists at a time; `seated` replaces it and `cleanup` releases it.
    std::unique_ptr<TableBoard> m_board;
    // Id of the card every marker test places on the table. It stays 0 until initTestCase has
    // found a card.
    qint16 m_mission = 0;
    // Trimmed, because stored card names are padded with spaces and the chat lines hold the bare
    // name.
    QString m_missionName;

    // Builds a new board for the given seat. Assigning to the unique_ptr destroys any board left
    // from an earlier call before the reference to the new one is returned.
    TableBoard& seated(Seat seat)
    {
        m_board = std::make_unique<TableBoard>(m_cards, seat, m_dir.path(), false);
        // Frames the board sent while it was being set up are cleared, so every count of `sent` a
        // test makes starts from zero.
        m_board->sent.clear();
        return *m_board;
    }
    void click(TableBoard& b, const char* button)
    {
        // The button is found by its object name among the board's children.
        auto* pushButton = b.board.findChild<QPushButton*>(QString::fromLatin1(button));
        // A failed QVERIFY here returns only from this helper. The failure is still recorded for
        // the running test, but the caller's next lines still run.
        QVERIFY(pushButton);
        QTest::mouseClick(pushButton, Qt::LeftButton);
        // The click may open a question, such as the dice count, and `settle` must report true
        // before the test goes on to read labels, chat or frames.
        QVERIFY(b.questions.settle());
    }

private slots:
    void initTestCase()
    {
        QString error;
        // The error text filled in by `open` becomes the failure message if the database cannot be
        // read.
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        // The mission card is looked up once here rather than in each test; every later placement
        // uses its id.
        const Card* mission = firstMission(m_cards);
        QVERIFY(mission);
        m_mission = mission->id;
        m_missionName = mission->name.trimmed();
    }

    // Releasing the board after every test function, data rows included, keeps one row's table and
    // frames out of the next.
    void cleanup() { m_board.reset(); }

    // A new board is on turn 1 at the first phase, with no player name after the turn number, and
    // all three turn-panel buttons are shown.
    void thePanelStartsOnTheFirstPhase()
    {
        TableBoard& b = seated(Seat::Host);
        QCOMPARE(b.board.turnLabel()->text(), QStringLiteral("Turn 1"));
        QCOMPARE(b.board.phaseLabel()->text(), QStringLiteral("Untap Phase"));
        for (const char* name : {"nextPhaseButton", "rollButton", "statusButton"})
            QVERIFY(b.board.findChild<QPushButton*>(QString::fromLatin1(name))->isVisible());
        // The roll button's caption includes literal double quotes around X.
        QCOMPARE(b.board.findChild<QPushButton*>("rollButton")->text(),
                 QStringLiteral("Roll \"X\" D6's"));
    }

    // The turn line shows whose turn it is in that player's colour, the same as his cards'
    // border, lightened where needed so that it reads on the panel.
    void theTurnLineTakesTheActivePlayersColour()
    {
        TableBoard& b = seated(Seat::Host);
        // Naming player 0 as first sets the active player, whose colour the turn line then takes.
        b.game.receive(Protocol::FirstPlayer{0});
        QLabel* line = b.board.turnLabel();
        // Grabs the label as drawn and collects every distinct pixel colour in it. The mask
        // 0xffffff drops the alpha byte, so the colours compare with QColor::rgb() masked the same
        // way.
        const auto shown = [line] {
            const QImage drawn = line->grab().toImage();
            QSet<QRgb> colours;
            for (int y = 0; y < drawn.height(); ++y) {
                for (int x = 0; x < drawn.width(); ++x)
                    colours.insert(drawn.pixel(x, y) & 0xffffff);
            }
            return colours;
        };
        // The WCAG contrast test: relative luminance of each colour, then (L1 + 0.05) / (L2 +
        // 0.05) must be at least 4.5. Against grey (64, 64, 64), whose luminance is about 0.051, a
        // colour passes when its own luminance is at least about 4.5 × 0.101 − 0.05 ≈ 0.41.
        const auto readable = [](const QColor& colour) {
            const auto luminance = [](const QColor& c) {
                const auto linear = [](double v) {
                    // The sRGB transfer curve: values up to 0.03928 are scaled linearly, and
                    // larger ones follow the 2.4 power law.
                    return v <= 0.03928 ? v / 12.92 : std::pow((v + 0.055) / 1.055, 2.4);
                };
                // The standard weights of linear red, green and blue in relative luminance.
                return 0.2126 * linear(c.redF()) + 0.7152 * linear(c.greenF()) +
                       0.0722 * linear(c.blueF());
            };
            return (luminance(colour) + 0.05) / (luminance(QColor(64, 64, 64)) + 0.05) >= 4.5;
        };

        // The colour is read from the label's palette, and the next lines check it both against
        // the owner colour and in the drawn pixels.
        const QColor host = line->palette().color(QPalette::WindowText);
        // For player 0 the turn line uses exactly the owner colour, with no lightening.
        QCOMPARE(host, TableCardFace::ownerColour(0));
        QVERIFY(shown().contains(host.rgb() & 0xffffff));
        // Six steps finish the first half, and the turn passes to player 1; turnPassing_data shows
        // the same with its six-step row.
        for (int step = 0; step < 6; ++step)
            click(b, "nextPhaseButton");
        QCOMPARE(b.game.state().turn().active, 1);
        const QColor joiner = line->palette().color(QPalette::WindowText);
        QVERIFY(shown().contains(joiner.rgb() & 0xffffff));
        // Once the turn has passed, the host's colour is gone from the drawn line, so the palette
        // change has reached the painting.
        QVERIFY(!shown().contains(host.rgb() & 0xffffff));
        // Both colours must pass the contrast check, whether or not either was lightened.
        for (const QColor& colour : {host, joiner})
            QVERIFY2(readable(colour), qPrintable(colour.name()));
        // The joiner's colour may be lightened but must keep its hue within 12 degrees of owner
        // colour 1.
        QVERIFY(qAbs(joiner.hslHue() - TableCardFace::ownerColour(1).hslHue()) <= 12);
    }

    // Steps by "Next Phase" or by the peer's 031; Ann is player 0 and goes first, Bob is 1.
    void turnPassing_data()
    {
        // Which seat the board takes: host, joiner or solo.
        QTest::addColumn<Seat>("seat");
        // True steps the board by feeding it the peer's NextPhase message; false clicks the
        // button.
        QTest::addColumn<bool>("received");
        QTest::addColumn<int>("steps");
        // The TurnRecord after the steps, read as turn, half, phase, active; each half has six
        // phases.
        QTest::addColumn<QList<int>>("record"); // turn, half, phase, active
        QTest::addColumn<QString>("turnLabel");
        QTest::addColumn<QString>("phaseLabel");

        // One click from phase 1 of the first half gives phase 2, still Ann's.
        QTest::newRow("one step") << Seat::Host << false << 1 << QList<int>{1, 1, 2, 0}
                                  << "Turn 1, Ann"
                                  << "Draw Phase";
        QTest::newRow("to the end of the turn")
            << Seat::Host << false << 5 << QList<int>{1, 1, 6, 0} << "Turn 1, Ann"
            << "End of Turn Phase";
        // Six steps run past phase 6: half 2 begins at phase 1 with player 1 active.
        QTest::newRow("first half passes")
            << Seat::Host << false << 6 << QList<int>{1, 2, 1, 1} << "Turn 1, Bob"
            << "UnTap Phase";
        // Twelve steps are two full halves, so turn 2 begins with Ann again.
        QTest::newRow("second half passes")
            << Seat::Host << false << 12 << QList<int>{2, 1, 1, 0} << "Turn 2, Ann"
            << "UnTap Phase";
        // Twelve steps reach turn 2, six more reach its second half, and two more reach phase 3:
        // the record is {2, 2, 3, 1}.
        QTest::newRow("third half")
            << Seat::Host << false << 20 << QList<int>{2, 2, 3, 1} << "Turn 2, Bob"
            << "Repair/Reload Phase";
        QTest::newRow("received steps")
            << Seat::Joiner << true << 12 << QList<int>{2, 1, 1, 0} << "Turn 2, Bob"
            << "UnTap Phase";
        // The joiner's ten received steps are six for the first half and four more, reaching phase
        // 5 of half 2.
        QTest::newRow("received half")
            << Seat::Joiner << true << 10 << QList<int>{1, 2, 5, 1} << "Turn 1, Ann"
            << "Missions Phase";
        // Alone, six steps finish the whole turn, because there is no second half: turn 2 begins
        // at phase 1.
        QTest::newRow("alone") << Seat::Solo << false << 6 << QList<int>{2, 1, 1, 0}
                               << "Turn 2, Ann"
                               << "UnTap Phase";
        // Thirteen steps alone are two whole turns of six and one more, giving turn 3, phase 2.
        QTest::newRow("alone twice")
            << Seat::Solo << false << 13 << QList<int>{3, 1, 2, 0} << "Turn 3, Ann"
            << "Draw Phase";
    }
    void turnPassing()
    {
        QFETCH(Seat, seat);
        QFETCH(bool, received);
        QFETCH(int, steps);
        QFETCH(QList<int>, record);
        QFETCH(QString, turnLabel);
        QFETCH(QString, phaseLabel);

        TableBoard& b = seated(seat);
        // Only a two-player table needs to be told who goes first; a solo board starts with player
        // 0 active.
        if (seat != Seat::Solo)
            b.game.receive(Protocol::FirstPlayer{0});
        // Taken after seating, so lines the board writes when it opens do not count.
        const int linesBefore = int(b.chatLines().size());
        for (int i = 0; i < steps; ++i) {
            // A received step stands for the peer's 031 frame arriving, not for a click on this
            // table.
            if (received)
                b.game.receive(Protocol::NextPhase{});
            else
                click(b, "nextPhaseButton");
        }
        const TurnRecord& turn = b.game.state().turn();
        // The braces build one QList to compare whole with the data row, so a mismatch prints all
        // four numbers.
        QCOMPARE((QList<int>{turn.turn, turn.half, turn.phase, turn.active}), record);
        QCOMPARE(b.board.turnLabel()->text(), turnLabel);
        QCOMPARE(b.board.phaseLabel()->text(), phaseLabel);
        // Every label is shown whole, the longest phase names included.
        for (const QLabel* label : {b.board.turnLabel(), b.board.phaseLabel()})
            QVERIFY2(QFontMetrics(label->font()).horizontalAdvance(label->text()) <= label->width(),
                     qPrintable(label->text()));
        // A step of one's own stands in the own chat as the peer is told of it; the peer's
        // step is told by the peer's own chat line.
        if (seat == Seat::Host && !received) {
            QCOMPARE(b.chatLines().size(), linesBefore + steps);
            QCOMPARE(b.chatLines().last(), "Ann:Move to " + phaseLabel + ".");
        } else {
            // Received steps and solo clicks add no chat line.
            QCOMPARE(b.chatLines().size(), linesBefore);
        }
        if (seat == Seat::Host) {
            // Each host step sends two frames: the chat line "004:Move to <phase>.+" first, then
            // "031:+". Twelve steps therefore send 24 frames.
            QCOMPARE(b.sent.size(), 2 * steps);
            QCOMPARE(b.sent.mid(b.sent.size() - 2),
                     (QStringList{"004:Move to " + phaseLabel + ".+", "031:+"}));
        } else {
            // A solo board has no peer, and a joiner that only received steps answers nothing.
            QVERIFY(b.sent.isEmpty());
        }
    }

    // Slots 1-4 are Ann's (player 0), 5-8 Bob's, each four as untouched, tapped, depleted,
    // tapped and depleted.
    void untapAndRepair_data()
    {
        // The turn before the click, read as phase, half, active.
        QTest::addColumn<QList<int>>("before"); // phase, half, active
        // The marks of slots 1 to 8 after one click, in the form `marks` gives.
        QTest::addColumn<QStringList>("after");
        QTest::addColumn<QStringList>("lines");
        // Every frame the click sends, in order. The chat frame for the step comes second to last,
        // and the test derives the step's chat line from it.
        QTest::addColumn<QStringList>("frames");

        // Phase 2 to 3 enters Repair/Reload and undepletes only the active player's cards. Ann's
        // slot 3 (-D) becomes --, and slot 4 (TD) becomes T-. Each card freed sends its own 012
        // frame with the slot number.
        QTest::newRow("repair, own")
            << QList<int>{2, 1, 0} << QStringList{"--", "T-", "--", "T-", "--", "T-", "-D", "TD"}
            << QStringList{"%1 UnDepleted.", "%1 UnDepleted."}
            << QStringList{"012:3         U+", "012:4         U+",
                           "004:Move to Repair/Reload Phase.+", "031:+"};
        // The same in the second half with Bob active: only slots 7 and 8 lose their depleted
        // mark, and Ann's slots 3 and 4 keep it.
        QTest::newRow("repair, opponent's")
            << QList<int>{2, 2, 1} << QStringList{"--", "T-", "-D", "TD", "--", "T-", "--", "T-"}
            << QStringList{"%1 UnDepleted.", "%1 UnDepleted."}
            << QStringList{"012:7         U+", "012:8         U+",
                           "004:Move to Repair/Reload Phase.+", "031:+"};
        // Phase 6 passes the turn to Bob, and the UnTap phase untaps only his slot 6 (T-). Slot 8
        // (TD) stays tapped because it is also depleted. One 013 frame is sent.
        QTest::newRow("untap, turn passes to the opponent")
            << QList<int>{6, 1, 0} << QStringList{"--", "T-", "-D", "TD", "--", "--", "-D", "TD"}
            << QStringList{"%1 UnTapped."}
            << QStringList{"013:6         U+", "004:Move to UnTap Phase.+", "031:+"};
        // The turn comes back to Ann, and only her slot 2 (T-) is untapped, sent as 013:2; her
        // slot 4 (TD) keeps both marks.
        QTest::newRow("untap, turn comes back")
            << QList<int>{6, 2, 1} << QStringList{"--", "--", "-D", "TD", "--", "T-", "-D", "TD"}
            << QStringList{"%1 UnTapped."}
            << QStringList{"013:2         U+", "004:Move to UnTap Phase.+", "031:+"};
        // Entering phase 4 changes no marker, so only the two frames of the step itself are sent.
        QTest::newRow("other phases free nothing")
            << QList<int>{3, 1, 0} << QStringList{"--", "T-", "-D", "TD", "--", "T-", "-D", "TD"}
            << QStringList{} << QStringList{"004:Move to Deploy Phase.+", "031:+"};
    }
    void untapAndRepair()
    {
        QFETCH(QList<int>, before);
        QFETCH(QStringList, after);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, frames);

        TableBoard& b = seated(Seat::Host);
        // Eight cards are placed, owner 0 first, so slots 1 to 4 are Ann's and 5 to 8 Bob's, as
        // the data rows assume.
        for (int owner : {0, 1}) {
            for (int marked = 0; marked < 4; ++marked) {
                TableSlot* slot = b.game.state().table().slot(
                    b.place(owner, m_mission, 3000 + 900 * marked, 1500 + 1000 * owner));
                // Bit 0 sets tapped and bit 1 sets depleted, so marked 0 to 3 gives --, T-, -D and
                // TD in that order.
                slot->tapped = marked & 1;
                slot->depleted = marked & 2;
            }
        }
        // The turn is set directly instead of stepped there, so the click below is the only step
        // and the only source of frames.
        TurnRecord& turn = b.game.state().turn();
        turn.phase = before[0];
        turn.half = before[1];
        turn.active = before[2];
        // Frames sent while the cards were placed are dropped; only those of the click are
        // compared.
        b.sent.clear();
        const QStringList linesBefore = b.chatLines();

        click(b, "nextPhaseButton");

        QStringList shown;
        for (int number = 1; number <= 8; ++number)
            shown.append(marks(b.slot(number)));
        QCOMPARE(shown, after);
        // The expected chat lines carry the placed card's name in place of %1.
        lines.replaceInStrings("%1", m_missionName);
        // The step itself, as the peer is told of it.
        lines.append("Ann:" + frames.last(2).first().mid(4).chopped(1));
        // Only lines added by the click are compared, so the lines from placing the cards do not
        // matter.
        QCOMPARE(b.chatLines().mid(linesBefore.size()), lines);
        QCOMPARE(b.sent, frames);
    }

    void untapAloneSendsNothing()
    {
        TableBoard& b = seated(Seat::Solo);
        // One card of player 0's, tapped, with phase 6 next: the click passes the turn straight
        // into its UnTap phase.
        TableSlot* slot = b.game.state().table().slot(b.place(0, m_mission, 3000, 1500));
        slot->tapped = true;
        b.game.state().turn().phase = 6;
        click(b, "nextPhaseButton");
        // The card is untapped and the chat says so with the card's name, yet a solo table sends
        // no frame for it.
        QVERIFY(!b.slot(1).tapped);
        QCOMPARE(b.chatLines().last(), m_missionName + " UnTapped.");
        QVERIFY(b.sent.isEmpty());
    }

    // The 031 receiver leaves the markers alone: their changes come as their own messages.
    void aReceivedStepFreesNothing()
    {
        TableBoard& b = seated(Seat::Joiner);
        // Player 0's card lies tapped while player 1 is active at phase 6, so the received step
        // hands the turn to player 0.
        TableSlot* slot = b.game.state().table().slot(b.place(0, m_mission, 3000, 1500));
        slot->tapped = true;
        slot->depleted = false;
        b.game.state().turn().phase = 6;
        b.game.state().turn().active = 1;
        b.game.receive(Protocol::NextPhase{});
        QCOMPARE(b.game.state().turn().active, 0);
        // The card is still tapped after the step, and no reply frame is sent.
        QVERIFY(b.slot(1).tapped);
        QVERIFY(b.sent.isEmpty());
    }

    void dice_data()
    {
        QTest::addColumn<Seat>("seat");
        // The text the scripted player types into the dice question.
        QTest::addColumn<QString>("answer");
        QTest::addColumn<QStringList>("lines");

        // The rolls shown come from the board's chance source, so the expected values hold only
        // for the rolls it gives here.
        QTest::newRow("three") << Seat::Host << "3"
                               << QStringList{"Roll 1 - 2", "Roll 2 - 4", "Roll 3 - 3"};
        // "2.7" rolls two dice, the whole part of the number.
        QTest::newRow("fraction rolls its whole part")
            << Seat::Host << "2.7" << QStringList{"Roll 1 - 2", "Roll 2 - 4"};
        // Alone the roll is still written to chat, though no frame is sent.
        QTest::newRow("alone") << Seat::Solo << "1" << QStringList{"Roll 1 - 2"};
        // Eleven, zero, an empty answer and a word are all refused with the same warning, and
        // nothing is rolled.
        QTest::newRow("eleven") << Seat::Host << "11" << QStringList{};
        QTest::newRow("none") << Seat::Host << "0" << QStringList{};
        QTest::newRow("empty") << Seat::Host << "" << QStringList{};
        QTest::newRow("no number") << Seat::Host << "many" << QStringList{};
    }
    void dice()
    {
        QFETCH(Seat, seat);
        QFETCH(QString, answer);
        QFETCH(QStringList, lines);

        TableBoard& b = seated(seat);
        // One queued answer for the one question the roll button asks.
        b.questions.textAnswers = {answer};
        const qsizetype linesBefore = b.chatLines().size();
        click(b, "rollButton");

        // The question proposes "1" as its default text.
        QCOMPARE(b.questions.proposedTexts, QStringList{"1"});
        QCOMPARE(b.chatLines().mid(linesBefore), lines);
        if (lines.isEmpty()) {
            // A refusal is a warning box titled "Valdrake" with the text "Illegal value.".
            QCOMPARE(b.questions.shown.last().text, QStringLiteral("Illegal value."));
            QCOMPARE(b.questions.shown.last().title, QStringLiteral("Valdrake"));
            QCOMPARE(b.questions.shown.last().icon, QMessageBox::Warning);
        }
        QStringList frames;
        // Each roll line also goes to the peer as its own chat frame, "004:" + line + "+". With no
        // lines nothing is sent, and a solo table sends nothing.
        if (seat != Seat::Solo) {
            for (const QString& line : lines)
                frames.append("004:" + line + "+");
        }
        QCOMPARE(b.sent, frames);
    }

    // Ann holds a seven-card stockpile A..G, a hand of H and I, and J in her scrapheap.
    void answers_data()
    {
        // The frame the opponent sends, with its final "+".
        QTest::addColumn<QString>("request");
        QTest::addColumn<QString>("answer");

        // A request for 99 from a pile of seven returns all seven, each name followed by "$". The
        // count field is left-justified to ten characters, so "99" is followed by eight spaces.
        QTest::newRow("whole stockpile") << "005:99+"
                                         << "006:99        A$B$C$D$E$F$G$+";
        QTest::newRow("top three") << "005:3+"
                                   << "006:3         A$B$C$+";
        // Asking for more than the stockpile holds, or for exactly all seven, is answered with 99
        // and the whole pile, the same as asking for 99.
        QTest::newRow("more than it holds") << "005:50+"
                                            << "006:99        A$B$C$D$E$F$G$+";
        QTest::newRow("all of them by number") << "005:7+"
                                               << "006:99        A$B$C$D$E$F$G$+";
        // Zero and negative counts both give the count 0 and no names.
        QTest::newRow("none") << "005:0+"
                              << "006:0         +";
        QTest::newRow("below none") << "005:-4+"
                                    << "006:0         +";
        // The status reply holds the stockpile count (7) and the hand count (2), each padded to
        // five characters, then the scrapheap names, here J.
        QTest::newRow("status") << "007:+"
                                << "008:7    2    J$+";
        // The hand reply gives the hand count padded to ten characters, then each hand card's
        // name.
        QTest::newRow("hand") << "040:+"
                              << "041:2         H$I$+";
    }
    void answers()
    {
        QFETCH(QString, request);
        QFETCH(QString, answer);

        TableBoard& b = seated(Seat::Host);
        // Cards are named by single letters padded to 40 characters, the width stored names have;
        // the ids are left at their default.
        const auto cards = [](const QString& names) {
            QList<PileCard> pile;
            for (const QChar name : names) {
                PileCard card;
                card.name = QString(name).leftJustified(40);
                pile.append(card);
            }
            return pile;
        };
        GameState& state = b.game.state();
        state.setStockpile(cards("ABCDEFG"));
        // Both piles are emptied first, so the hand and scrapheap hold only the cards added below.
        state.clearHandAndScrapheap();
        for (const PileCard& card : cards("HI"))
            state.append(Pile::Hand, card);
        state.append(Pile::Scrapheap, cards("J").first());
        const QStringList linesBefore = b.chatLines();

        // `decode` is given the frame without its final "+"; the dereference assumes every request
        // here decodes.
        b.game.receive(*Protocol::decode(request.chopped(1)));

        // Exactly one frame answers the request.
        QCOMPARE(b.sent, QStringList{answer});
        // Answering writes nothing to this table's chat.
        QCOMPARE(b.chatLines(), linesBefore);
        // Showing the stockpile leaves all seven cards in it.
        QCOMPARE(state.stockcount(), 7);
    }

    // Each letter is one card of that name; the cards are told apart by their ids 1, 2, 3...
    // The opponent is first shown the cards its request asks for, if it asks.
    void stockOrder_data()
    {
        // One letter per card, top first, each given id = position + 1.
        QTest::addColumn<QString>("stockpile");
        // A 005 request received before the order, or empty for none; it decides which cards the
        // order may rearrange.
        QTest::addColumn<QString>("request");
        // The opponent's 060 order: names, each followed by "$".
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QList<int>>("ids");

        const QString all = "005:99+";
        // The pile is B(1) A(2) C(3) D(4). Ordering A then B puts A(2) on top and B(1) next, and
        // the rest keep their places: {2, 1, 3, 4}.
        QTest::newRow("the order named") << "BACD" << all << "060:A$B$+" << QList<int>{2, 1, 3, 4};
        QTest::newRow("nothing named") << "ABCD" << all << "060:+" << QList<int>{1, 2, 3, 4};
        QTest::newRow("names not on top") << "ABCD" << all << "060:X$A$+" << QList<int>{2, 1, 3, 4};
        QTest::newRow("a card below the names")
            << "ABCD" << all << "060:C$D$+" << QList<int>{1, 2, 3, 4};
        QTest::newRow("one name twice") << "ABCD" << all << "060:B$B$+" << QList<int>{2, 1, 3, 4};
        // From A(1) A(2) B(3), the order A B A takes the first A, then B, then the second A: {1,
        // 3, 2}.
        QTest::newRow("two cards of one name")
            << "AAB" << all << "060:A$B$A$+" << QList<int>{1, 3, 2};
        QTest::newRow("the order as it lies")
            << "AAB" << all << "060:A$A$B$+" << QList<int>{1, 2, 3};
        // Names beyond the cards the pile holds are passed over: C B A reverse the three cards,
        // and D and E match nothing.
        QTest::newRow("more names than cards")
            << "ABC" << all << "060:C$B$A$D$E$+" << QList<int>{3, 2, 1};
        QTest::newRow("empty stockpile") << "" << all << "060:A$+" << QList<int>{};
        // Only two cards were shown, so the order is applied to A and B alone: B goes on top and C
        // stays third, though the order names it.
        QTest::newRow("only the cards shown") << "ABCD"
                                              << "005:2+"
                                              << "060:B$C$A$+" << QList<int>{2, 1, 3, 4};
        // With no stockpile shown first, the order changes nothing.
        QTest::newRow("nothing shown") << "ABCD"
                                       << ""
                                       << "060:B$A$+" << QList<int>{1, 2, 3, 4};
    }
    void stockOrder()
    {
        QFETCH(QString, stockpile);
        QFETCH(QString, request);
        QFETCH(QString, frame);
        QFETCH(QList<int>, ids);

        TableBoard& b = seated(Seat::Host);
        QList<PileCard> pile;
        for (const QChar name : stockpile) {
            PileCard card;
            // Ids start at 1 and follow the letters, so `stockpile[card.id - 1]` finds the letter
            // each card began as.
            card.id = qint16(pile.size() + 1);
            card.name = QString(name).leftJustified(40);
            pile.append(card);
        }
        b.game.state().setStockpile(pile);
        // The reply to the request goes into `sent` and is cleared just below; the order itself
        // must send nothing.
        if (!request.isEmpty())
            b.game.receive(*Protocol::decode(request.chopped(1)));
        b.sent.clear();

        b.game.receive(*Protocol::decode(frame.chopped(1)));
        // One order for each list shown: a second changes nothing.
        b.game.receive(*Protocol::decode(QStringLiteral("060:D$C$B$A$")));

        QList<int> order;
        for (const PileCard& card : b.game.state().stockpile()) {
            order.append(card.id);
            // Each card must keep its own name, so the cards are moved and not renamed.
            QCOMPARE(card.name.trimmed(), QString(stockpile[card.id - 1]));
        }
        QCOMPARE(order, ids);
        // Reordering sends no frame back to the opponent.
        QVERIFY(b.sent.isEmpty());
    }

    // The opponent reveals the top card between seeing the stockpile and ordering it: the order
    // is for cards that no longer lie as shown.
    void anOrderForCardsMovedSinceChangesNothing()
    {
        TableBoard& b = seated(Seat::Host);
        QList<PileCard> pile;
        for (const QChar name : QStringLiteral("ABCD")) {
            PileCard card;
            card.id = qint16(pile.size() + 1);
            card.name = QString(name).leftJustified(40);
            pile.append(card);
        }
        b.game.state().setStockpile(pile);
        // The opponent sees the stockpile (005), reveals the top card (050), then orders the rest.
        // The frames are written without their final "+".
        for (const QString frame : {"005:99", "050:", "060:D$C$B$"})
            b.game.receive(*Protocol::decode(frame));
        QList<int> order;
        for (const PileCard& card : b.game.state().stockpile())
            order.append(card.id);
        // A(1) has left the stockpile and the order D C B is not applied, so B, C and D lie as
        // before.
        QCOMPARE(order, (QList<int>{2, 3, 4}));
    }

    void statusButton_data()
    {
        QTest::addColumn<Seat>("seat");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QString>("refusal");
        // A joiner's status button sends only the request "007:+" and opens no box.
        QTest::newRow("two players") << Seat::Joiner << QStringList{"007:+"} << QString();
        // Alone there is no one to ask, so a warning box refuses and nothing is sent.
        QTest::newRow("alone") << Seat::Solo << QStringList{} << "You have no opponent!";
    }
    void statusButton()
    {
        QFETCH(Seat, seat);
        QFETCH(QStringList, frames);
        QFETCH(QString, refusal);
        TableBoard& b = seated(seat);
        // Counted before the click so the two-player row can check that no new box appeared.
        const qsizetype shownBefore = b.questions.shown.size();
        click(b, "statusButton");
        QCOMPARE(b.sent, frames);
        if (refusal.isEmpty()) {
            QCOMPARE(b.questions.shown.size(), shownBefore);
        } else {
            QCOMPARE(b.questions.shown.last().text, refusal);
            QCOMPARE(b.questions.shown.last().icon, QMessageBox::Warning);
        }
    }
};

QTEST_MAIN(TestTurns)
#include "tst_turns.moc"
