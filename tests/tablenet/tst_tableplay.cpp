#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "cardui/carddetailpanel.h"
#include "cardui/twips.h"
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/game.h"
#include "tablenet/game/tabledrag.h"
#include "tablenet/link/protocol.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "tests/tablenet/tableboard.h"
#include "testsupport/dropevents.h"
#include "testsupport/modaldialogs.h"
#include "testsupport/openquestions.h"

#include <QApplication>
#include <QDir>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QLineEdit>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QMimeData>
#include <QPaintEvent>
#include <QPlainTextEdit>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Where the tests lay their cards: a bare part of the table, clear of the opening cards.
constexpr int cardLeft = 3000;
constexpr int cardTop = 1500;

QStringList encoded(const QList<Protocol::Message>& messages)
{
    QStringList frames;
    for (const Protocol::Message& message : messages)
        frames << Protocol::encode(message);
    return frames;
}

// The drag the last pointer action started from `source`. The offscreen platform ends a drag at
// once without a drop; the test carries its data to the target as the window system would.
QDrag* startedDrag(QObject* source)
{
    const QList<QDrag*> drags = source->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.last();
}

// One player's table window on a game dealt from a sample deck, with every frame it sends.
struct Board : TableBoard
{
    Board(const CardDatabase& cards, Seat seat, const QString& logFolder)
        : TableBoard(cards, seat, logFolder)
    {
        // The drops' questions are answered here by hand; refusals are read from the record.
        questions.answering = false;
    }

    // A card of the first hand card's kind.
    int place(int owner, int left, int top = cardTop, bool faceDown = false)
    {
        return TableBoard::place(owner, game.state().hand()[0].id, left, top, faceDown);
    }
    // A press with the left button on a card's face, as a player selects it.
    void click(int slot, Qt::KeyboardModifiers modifiers = {})
    {
        const QPoint point = faceOf(slot);
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, point);
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, point);
    }
    // The pointer resting at a point of the table with no button held.
    void hover(const QPoint& twips)
    {
        QMouseEvent move(QEvent::MouseMove, onScreen(twips),
                         surface()->mapToGlobal(onScreen(twips)), Qt::NoButton, Qt::NoButton, {});
        QApplication::sendEvent(surface(), &move);
    }
    // Presses the left button on a card's face and pulls: the drag the board starts, if any.
    QDrag* pull(int slot, const QPoint& grab, Qt::KeyboardModifiers modifiers = {})
    {
        const TableSlot& card = *table().slot(slot);
        const QPoint at = onScreen(QPoint(card.x, card.y) + grab);
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, at);
        const int before = int(surface()->findChildren<QDrag*>().size());
        // The keys are still held as the pointer moves on.
        QMouseEvent move(QEvent::MouseMove, at + QPoint(5, 5),
                         surface()->mapToGlobal(at + QPoint(5, 5)), Qt::NoButton, Qt::LeftButton,
                         modifiers);
        QApplication::sendEvent(surface(), &move);
        QDrag* drag = int(surface()->findChildren<QDrag*>().size()) > before
                          ? startedDrag(surface())
                          : nullptr;
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, at + QPoint(5, 5));
        return drag;
    }
    QList<int> selected() const { return table().selectedSlots(); }

    // A rubber band dragged open on the bare table between two points in twips.
    void band(const QPoint& from, const QPoint& to)
    {
        QTest::mousePress(surface(), Qt::LeftButton, {}, onScreen(from));
        QTest::mouseMove(surface(), onScreen(to));
        QTest::mouseRelease(surface(), Qt::LeftButton, {}, onScreen(to));
    }
    void selectRows(PileList* list, const QList<int>& rows)
    {
        list->clearSelection();
        for (int row : rows) {
            const QRect line = list->visualItemRect(list->item(row));
            QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, line.center());
        }
    }
    QStringList chatLines() const { return game.chat().text().split("\r\n", Qt::SkipEmptyParts); }

    // Selects one line of a list and pulls it with the left button: the drag the list starts.
    QDrag* pullFromList(PileList* list, int row)
    {
        selectRows(list, {row});
        const QPoint line = list->visualItemRect(list->item(row)).center();
        QTest::mousePress(list->viewport(), Qt::LeftButton, {}, line);
        // The list takes the first move as the start of a drag, the next as its pull.
        QTest::mouseMove(list->viewport(), line + QPoint(20, 5));
        QTest::mouseMove(list->viewport(), line + QPoint(40, 10));
        QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, line);
        return startedDrag(list);
    }
    // Drops the selected hand card on a bare point of the table: the question it asks opens.
    QMessageBox* dropHandCard(const QPoint& twips)
    {
        std::unique_ptr<QMimeData> data(board.dragData(TableDrag{TableDrag::Source::Hand, 0, {}}));
        if (!dropOn(surface(), onScreen(twips), data.get()))
            return nullptr;
        return openMessageBox(&board);
    }
};

// Collects the regions the table is repainted in.
class PaintRegions : public QObject
{
public:
    QRegion region;

protected:
    bool eventFilter(QObject* watched, QEvent* event) override
    {
        if (event->type() == QEvent::Paint)
            region += static_cast<QPaintEvent*>(event)->region();
        return QObject::eventFilter(watched, event);
    }
};

enum class Target { Table, OwnStockpile, OtherStockpile, Hand, Scrapheap };

} // namespace

Q_DECLARE_METATYPE(TableDrag::Source)
Q_DECLARE_METATYPE(Target)

// Playing cards on the table window: what the pointer selects and drags, and every route a card
// takes between the hand, the scrapheap, the stockpile and the table.
class TestTablePlay : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_dir;
    std::unique_ptr<Board> m_board;

    Board& host()
    {
        return *(m_board = std::make_unique<Board>(m_cards, Seat::Host, m_dir.path()));
    }

    QWidget* targetWidget(Board& b, Target target) const
    {
        switch (target) {
        case Target::Hand:
            return b.board.handList()->viewport();
        case Target::Scrapheap:
            return b.board.scrapheapList()->viewport();
        default:
            return b.surface();
        }
    }
    QPoint targetPoint(Board& b, Target target, const QPoint& tablePoint) const
    {
        const BoardLayout& layout = b.board.boardLayout();
        switch (target) {
        case Target::Table:
            return b.onScreen(tablePoint);
        case Target::OwnStockpile:
            return b.onScreen(layout.lowerStockpile.center());
        case Target::OtherStockpile:
            return b.onScreen(layout.upperStockpileName.center());
        default:
            return QPoint(20, 20);
        }
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void cleanup() { m_board.reset(); }

    void aPressBringsACardToTheFrontOnBothTablesAndSelectsIt_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QList<int>>("selected");
        // Slot 1 is selected before the press on slot 2.
        QTest::newRow("own card") << 0 << Qt::KeyboardModifiers() << QList<int>{2};
        QTest::newRow("opponent's card") << 1 << Qt::KeyboardModifiers() << QList<int>{2};
        QTest::newRow("shift keeps the selection")
            << 0 << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int>{1};
        QTest::newRow("shift with another key does not")
            << 0 << Qt::KeyboardModifiers(Qt::ShiftModifier | Qt::ControlModifier) << QList<int>{2};
    }

    void aPressBringsACardToTheFrontOnBothTablesAndSelectsIt()
    {
        QFETCH(int, owner);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QList<int>, selected);
        Board& b = host();
        const int first = b.place(0, cardLeft);
        const int second = b.place(owner, cardLeft + 1000);
        b.click(first);
        b.game.moves().receive(Protocol::CardToFront{first});
        b.sent.clear();

        b.click(second, modifiers);
        QCOMPARE(b.table().stackingOrder().last(), second);
        QCOMPARE(b.sent, encoded({Protocol::CardToFront{second}}));
        QList<int> expected;
        for (int card : selected)
            expected << (card == 1 ? first : second);
        QCOMPARE(b.selected(), expected);
    }

    void theBandSelectsOwnCardsByTheirCorners_data()
    {
        QTest::addColumn<QPoint>("from");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QList<int>>("selected");
        // Own cards: slot 1 at (3000, 1500), slot 2 at (5000, 1500); the opponent's slot 3 at
        // (3000, 3500). Slot 2 starts selected.
        QTest::newRow("round the top left corner")
            << QPoint(2900, 1400) << QPoint(3100, 1600) << QList<int>{1};
        QTest::newRow("dragged up and left round the bottom left corner")
            << QPoint(3100, 2400) << QPoint(2900, 2300) << QList<int>{1};
        QTest::newRow("round the bottom right corner, up and left")
            << QPoint(3800, 2400) << QPoint(3700, 2300) << QList<int>{1};
        QTest::newRow("both own cards")
            << QPoint(2900, 1400) << QPoint(5100, 1600) << QList<int>{1, 2};
        QTest::newRow("across a card, no corner")
            << QPoint(2900, 1700) << QPoint(3900, 1800) << QList<int>{};
        QTest::newRow("the opponent's card")
            << QPoint(2900, 3400) << QPoint(3100, 3600) << QList<int>{};
        QTest::newRow("a press and release on the bare table")
            << QPoint(9000, 6000) << QPoint(9000, 6000) << QList<int>{};
    }

    void theBandSelectsOwnCardsByTheirCorners()
    {
        QFETCH(QPoint, from);
        QFETCH(QPoint, to);
        QFETCH(QList<int>, selected);
        Board& b = host();
        const int base = b.table().cardcount();
        b.place(0, 3000, 1500);
        b.place(0, 5000, 1500);
        b.place(1, 3000, 3500);
        b.click(base + 2);

        // A press on the bare table clears the selection.
        QTest::mousePress(b.surface(), Qt::LeftButton, {}, b.onScreen(QPoint(9000, 6000)));
        QTest::mouseRelease(b.surface(), Qt::LeftButton, {}, b.onScreen(QPoint(9000, 6000)));
        QVERIFY(b.selected().isEmpty());
        b.click(base + 2);
        b.sent.clear();
        QVERIFY(!TableGeometry::cardAt(b.table(), from)); // else the press takes the card
        b.band(from, to);
        QList<int> expected;
        for (int slot : selected)
            expected << base + slot;
        QCOMPARE(b.selected(), expected);
        QVERIFY(b.sent.isEmpty()); // selection is never sent
    }

    void onlyOwnCardsAreDraggedAndTheDragCarriesTheGrab_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("dragged");
        QTest::newRow("own card") << 0 << true;
        QTest::newRow("opponent's card") << 1 << false;
    }

    void onlyOwnCardsAreDraggedAndTheDragCarriesTheGrab()
    {
        QFETCH(int, owner);
        QFETCH(bool, dragged);
        Board& b = host();
        const int slot = b.place(owner, cardLeft);
        QDrag* drag = b.pull(slot, QPoint(300, 150));
        QCOMPARE(drag != nullptr, dragged);
        // Either way the press brought it to the front and selected it.
        QCOMPARE(b.table().stackingOrder().last(), slot);
        QCOMPARE(b.selected(), QList<int>{slot});
        if (!drag)
            return;
        // The same card signed with another window's key, or carried in another format, is not
        // this window's drag: the table turns it away and the card stays where it lies.
        const QString format = drag->mimeData()->formats().constFirst();
        QList<QByteArray> otherKeyPayload = drag->mimeData()->data(format).split(' ');
        otherKeyPayload[0] = TableDrag::newKey();
        QMimeData otherKey;
        otherKey.setData(format, otherKeyPayload.join(' '));
        QMimeData otherFormat;
        otherFormat.setData("text/plain", drag->mimeData()->data(format));
        const QPoint lying(b.table().slot(slot)->x, b.table().slot(slot)->y);
        for (const QMimeData* foreign : {&otherKey, &otherFormat}) {
            QVERIFY(!dropOn(b.surface(), b.onScreen(QPoint(6000, 3000)), foreign));
            QCOMPARE(QPoint(b.table().slot(slot)->x, b.table().slot(slot)->y), lying);
        }
        QVERIFY(!drag->pixmap().isNull());
        // The card is held where the pointer was as the drag began, five pixels on.
        QCOMPARE(drag->hotSpot(), b.onScreen(QPoint(375, 225)));

        // Dropped elsewhere on the table, the card lands with its grab point on the drop point.
        b.sent.clear();
        QVERIFY(dropOn(b.surface(), b.onScreen(QPoint(6000, 3000)), drag->mimeData()));
        QCOMPARE(QPoint(b.table().slot(slot)->x, b.table().slot(slot)->y), QPoint(5625, 2775));
        QCOMPARE(b.sent, encoded({Protocol::CardMoved{slot, 5625, 2775}}));
    }

    // Three cards selected by a band; one of them is dragged with or without Shift, so far
    // that it stops at the table's edge.
    void aGroupMovesByTheFullDisplacement_data()
    {
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QList<int>>("moved");
        QTest::newRow("shift moves the selection")
            << Qt::KeyboardModifiers(Qt::ShiftModifier) << QList<int>{2, 1, 3};
        QTest::newRow("without shift the card alone") << Qt::KeyboardModifiers() << QList<int>{2};
    }

    void aGroupMovesByTheFullDisplacement()
    {
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QList<int>, moved);
        Board& b = host();
        const int base = b.table().cardcount();
        b.place(0, 3000, 1500);
        // On whole pixels, so the pointer's positions are exact in twips.
        b.place(0, 3990, 1500);
        b.place(0, 4995, 1500);
        b.band(QPoint(2900, 1400), QPoint(5100, 1600));
        QCOMPARE(b.selected(), (QList<int>{base + 1, base + 2, base + 3}));

        QDrag* drag = b.pull(base + 2, QPoint(300, 300), modifiers);
        QVERIFY(drag);
        b.sent.clear();
        // Held at (375, 375) inside the card, the pointer asks for 900 twips up and 1995 left:
        // the dragged card ends at (1995, 600), the first at (1005, 600), the third at
        // (3000, 600).
        QVERIFY(dropOn(b.surface(), b.onScreen(QPoint(2370, 975)), drag->mimeData()));
        const QList<QPoint> landed{{1005, 600}, {1995, 600}, {3000, 600}};
        QList<Protocol::Message> frames;
        for (int slot : moved)
            frames << Protocol::CardMoved{base + slot, landed[slot - 1].x(), landed[slot - 1].y()};
        QCOMPARE(b.sent, encoded(frames));
        for (int slot = 1; slot <= 3; ++slot) {
            const TableSlot& card = *b.table().slot(base + slot);
            const QPoint unmoved =
                QList<QPoint>{{3000, 1500}, {3990, 1500}, {4995, 1500}}[slot - 1];
            const QPoint expected = moved.contains(slot) ? landed[slot - 1] : unmoved;
            QCOMPARE(QPoint(card.x, card.y), expected);
        }
        QCOMPARE(b.selected().size(), moved.size());
    }

    void aMoveIsHeldOnTheTable_data()
    {
        QTest::addColumn<QPoint>("drop");
        QTest::addColumn<QPoint>("landed");
        // The table is 11415 by 9155 twips; the card is grabbed at its top left corner.
        QTest::newRow("left of the table") << QPoint(-200, 3000) << QPoint(1, 3000);
        QTest::newRow("above it") << QPoint(4000, -200) << QPoint(4000, 1);
        QTest::newRow("past the right edge")
            << QPoint(11000, 3000) << QPoint(11415 - 750 - 75, 3000);
        QTest::newRow("past the bottom edge")
            << QPoint(4000, 9000) << QPoint(4000, 9155 - 825 - 75);
    }

    void aMoveIsHeldOnTheTable()
    {
        QFETCH(QPoint, drop);
        QFETCH(QPoint, landed);
        Board& b = host();
        const int slot = b.place(0, cardLeft);
        b.game.moves().moveOnTable(slot, drop, QPoint(0, 0));
        QCOMPARE(QPoint(b.table().slot(slot)->x, b.table().slot(slot)->y), landed);
    }

    // In a group whose dragged card stops at the edge, the others still move the full way.
    void aGroupFollowsThePointerNotTheStoppedCard()
    {
        Board& b = host();
        const int base = b.table().cardcount();
        b.place(0, 1000, 3000);
        b.place(0, 3000, 3000);
        b.band(QPoint(900, 2900), QPoint(3100, 3100));
        b.game.moves().moveOnTable(base + 1, QPoint(-500, 3000), QPoint(0, 0));
        QCOMPARE(b.table().slot(base + 1)->x, 1);
        QCOMPARE(b.table().slot(base + 2)->x, 1500);
    }

    void restingOnACardShowsWhatItsOwnerMaySee_data()
    {
        QTest::addColumn<int>("owner");
        QTest::addColumn<bool>("faceDown");
        QTest::addColumn<bool>("shown");
        QTest::newRow("own face-up card") << 0 << false << true;
        QTest::newRow("own face-down card") << 0 << true << true;
        QTest::newRow("opponent's face-up card") << 1 << false << true;
        QTest::newRow("opponent's face-down card") << 1 << true << false;
    }

    void restingOnACardShowsWhatItsOwnerMaySee()
    {
        QFETCH(int, owner);
        QFETCH(bool, faceDown);
        QFETCH(bool, shown);
        Board& b = host();
        const int slot = b.place(owner, cardLeft, cardTop, faceDown);
        CardDetailPanel* panel = b.board.detailPanel();
        // The panel shows another card first: the first hand card is shown at the deal.
        b.game.state().table().slot(slot)->card.id = b.game.state().hand()[1].id;
        b.game.state().table().slot(slot)->card.name = b.game.state().hand()[1].name;
        QVERIFY(panel->isVisible());

        b.hover(QPoint(cardLeft + 300, cardTop + 400));
        QCOMPARE(panel->isVisible(), shown);
        if (shown)
            QCOMPARE(panel->shownName(), m_cards.card(b.game.state().hand()[1].id)->name);
    }

    // The peer places, moves and removes cards while the player answers "Drop Hidden (face
    // down)?": the dropped card takes the slot after them, and the peer's cards are untouched.
    void framesHandledDuringTheQuestionDoNotBreakTheDrop()
    {
        Board& b = host();
        const int mine = b.place(0, cardLeft);
        const int slotsBefore = b.table().cardcount();
        const PileCard dropped = b.game.state().hand()[0];
        const qint16 peerCard = b.game.state().hand()[1].id;
        b.selectRows(b.board.handList(), {0});
        b.sent.clear();
        QVERIFY(b.dropHandCard(QPoint(6000, 3000)));
        b.game.receive(Protocol::CardPlaced{200, 300, 1, peerCard, false});
        b.game.receive(Protocol::CardMoved{slotsBefore + 1, 400, 500});
        b.game.receive(Protocol::CardRemoved{mine});
        b.game.receive(Protocol::CardToFront{slotsBefore + 1});
        QVERIFY(pressInMessageBox(&b.board, QMessageBox::Yes));

        const TableSlot& peers = *b.table().slot(slotsBefore + 1);
        QCOMPARE(peers.card.owner, qint16(1));
        QCOMPARE(QPoint(peers.x, peers.y), QPoint(400, 500));
        QVERIFY(!b.table().slot(mine)->onTable);
        const TableSlot& placed = *b.table().slot(slotsBefore + 2);
        QCOMPARE(placed.card.id, dropped.id);
        QCOMPARE(placed.card.hdn, qint16(-1));
        QCOMPARE(b.table().stackingOrder().last(), slotsBefore + 2);
        QCOMPARE(b.sent, encoded({Protocol::ChatLine{"Dropped a hidden card to table from hand."},
                                  Protocol::CardPlaced{placed.x, placed.y, 0, dropped.id, true}}));
    }

    // "Drop Hidden (face down)?" in its real box: Yes lays the card face down, No face up; Escape
    // and the close box set the drop aside, the card staying in the hand and nothing sent.
    void theHiddenQuestionIsAnsweredOrSetAside_data()
    {
        QTest::addColumn<QString>("answer");
        QTest::addColumn<int>("hdn"); // 1: nothing placed
        QTest::newRow("yes") << "yes" << -1;
        QTest::newRow("no") << "no" << 0;
        QTest::newRow("escape") << "escape" << 1;
        QTest::newRow("close box") << "close" << 1;
    }

    void theHiddenQuestionIsAnsweredOrSetAside()
    {
        QFETCH(QString, answer);
        QFETCH(int, hdn);
        Board& b = host();
        const QList<PileCard> hand = b.game.state().hand();
        const int placedBefore = b.table().cardcount();
        const int lines = int(b.chatLines().size());
        b.selectRows(b.board.handList(), {1});
        b.sent.clear();
        QMessageBox* box = b.dropHandCard(QPoint(6000, 3000));
        QVERIFY(box);
        QCOMPARE(box->text(), QStringLiteral("Drop Hidden (face down)?"));
        QCOMPARE(box->windowTitle(), QStringLiteral("Valdrake"));
        QCOMPARE(box->icon(), QMessageBox::Question);
        QCOMPARE(box->standardButtons(), QMessageBox::Yes | QMessageBox::No);
        if (answer == "yes")
            QTest::mouseClick(box->button(QMessageBox::Yes), Qt::LeftButton);
        else if (answer == "no")
            QTest::mouseClick(box->button(QMessageBox::No), Qt::LeftButton);
        else if (answer == "escape")
            QTest::keyClick(box, Qt::Key_Escape);
        else
            box->close();
        QVERIFY(!openMessageBox(&b.board));

        if (hdn == 1) {
            QCOMPARE(b.game.state().hand(), hand);
            QCOMPARE(b.board.handList()->count(), hand.size());
            QCOMPARE(b.table().cardcount(), placedBefore);
            QCOMPARE(b.chatLines().size(), lines);
            QVERIFY(b.sent.isEmpty());
            return;
        }
        QCOMPARE(b.game.state().hand(), QList<PileCard>(hand).mid(0, 1) + hand.mid(2));
        QCOMPARE(b.table().cardcount(), placedBefore + 1);
        const TableSlot& placed = b.slot(placedBefore + 1);
        QCOMPARE(placed.card.id, hand[1].id);
        QCOMPARE(placed.card.hdn, qint16(hdn));
        QCOMPARE(b.sent.size(), 2);
    }

    // While the player answers, the card is still in the hand: the opponent's requests for the
    // hand and the status are answered as they were before the drop.
    void theCardStaysInTheHandUntilTheAnswer()
    {
        Board& b = host();
        b.sent.clear();
        b.game.receive(Protocol::HandRequest{});
        b.game.receive(Protocol::StatusRequest{});
        const QStringList before = b.sent;
        QCOMPARE(before.size(), 2);
        b.selectRows(b.board.handList(), {0});
        QVERIFY(b.dropHandCard(QPoint(6000, 3000)));
        b.sent.clear();
        b.game.receive(Protocol::HandRequest{});
        b.game.receive(Protocol::StatusRequest{});
        QCOMPARE(b.sent, before);
        QCOMPARE(b.board.handList()->count(), 5);
        QVERIFY(pressInMessageBox(&b.board, QMessageBox::No));
        QCOMPARE(b.game.state().handcount(), 4);
    }

    // The card leaves the hand while the player is asked: the drop is refused when answered,
    // and nothing else is placed.
    void aCardGoneDuringTheQuestionIsRefused()
    {
        Board& b = host();
        const int placedBefore = b.table().cardcount();
        b.selectRows(b.board.handList(), {4});
        QVERIFY(b.dropHandCard(QPoint(6000, 3000)));
        b.game.moves().pileToPile(Pile::Hand, {4}, Pile::Scrapheap);
        b.sent.clear();
        QVERIFY(pressInMessageBox(&b.board, QMessageBox::Yes));
        QCOMPARE(b.questions.texts(),
                 (QStringList{"Drop Hidden (face down)?", "That card is no longer in your hand."}));
        QCOMPARE(b.questions.shown.last().icon, QMessageBox::Warning);
        QCOMPARE(b.table().cardcount(), placedBefore);
        QCOMPARE(b.game.state().handcount(), 4);
        QVERIFY(b.sent.isEmpty());
    }

    // A card dragged out of a list towards the table, the pointer entering the table over the
    // other player's stockpile picture or its name label, which lie beside the lists, and
    // going on over the bare table: it lands centred where the button is released.
    void aDragCrossingTheOtherStockpileLandsWhereReleased_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<TableDrag::Source>("source");
        QTest::addColumn<bool>("overLabel");
        using S = TableDrag::Source;
        QTest::newRow("host's hand card over the picture") << int(Seat::Host) << S::Hand << false;
        QTest::newRow("host's hand card over the label") << int(Seat::Host) << S::Hand << true;
        QTest::newRow("host's scrapheap card") << int(Seat::Host) << S::Scrapheap << false;
        QTest::newRow("solo hand card") << int(Seat::Solo) << S::Hand << false;
        QTest::newRow("joiner's hand card") << int(Seat::Joiner) << S::Hand << false;
        QTest::newRow("joiner's scrapheap card") << int(Seat::Joiner) << S::Scrapheap << true;
    }

    void aDragCrossingTheOtherStockpileLandsWhereReleased()
    {
        QFETCH(int, seat);
        QFETCH(TableDrag::Source, source);
        QFETCH(bool, overLabel);
        m_board = std::make_unique<Board>(m_cards, Seat(seat), m_dir.path());
        Board& b = *m_board;
        GameState& state = b.game.state();
        if (source == TableDrag::Source::Scrapheap)
            b.game.moves().pileToPile(Pile::Hand, {0}, Pile::Scrapheap);
        const Pile pile = source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
        PileList* list =
            source == TableDrag::Source::Hand ? b.board.handList() : b.board.scrapheapList();
        const PileCard card = state.pile(pile).first();
        const qsizetype pileSize = state.pile(pile).size();
        QDrag* drag = b.pullFromList(list, 0);
        QVERIFY(drag);

        const BoardLayout& layout = b.board.boardLayout();
        const bool otherIsLower = !state.ownsStockpile(true);
        const QRect other =
            overLabel ? (otherIsLower ? layout.lowerStockpileName : layout.upperStockpileName)
                      : (otherIsLower ? layout.lowerStockpile : layout.upperStockpile);
        const QPoint line = list->visualItemRect(list->item(0)).center();
        const QPoint release(6000, 4005);
        const QList<DragStep> path{
            {list->viewport(), line},
            {list->viewport(), QPoint(list->viewport()->width() - 2, line.y())},
            {b.surface(), b.onScreen(QPoint(15, other.center().y()))},
            {b.surface(), b.onScreen(other.center())},
            {b.surface(), b.onScreen(QPoint(other.right() + 400, other.center().y()))},
            {b.surface(), b.onScreen(release)}};
        b.sent.clear();
        QVERIFY(dragAlong(path, drag->mimeData()));
        if (source == TableDrag::Source::Hand)
            QVERIFY(pressInMessageBox(&b.board, QMessageBox::No));

        const TableSlot& placed = b.slot(b.table().cardcount());
        QCOMPARE(placed.card.id, card.id);
        QCOMPARE(int(placed.card.owner), state.myindex());
        QCOMPARE(QPoint(placed.x, placed.y), QPoint(6000 - 375, 3592));
        QCOMPARE(state.pile(pile).size(), pileSize - 1);
        const QString from = source == TableDrag::Source::Hand ? "hand" : "scrapheap";
        QCOMPARE(b.chatLines().last(),
                 "Dropped " + card.name.trimmed() + " to table from " + from + ".");
    }

    // Drags that are not this window's own are turned away by every target.
    void foreignDragsAreTurnedAway_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("another window's key") << "key";
        QTest::newRow("plain text") << "text";
        QTest::newRow("a broken payload") << "broken";
    }

    void foreignDragsAreTurnedAway()
    {
        QFETCH(QString, kind);
        Board& b = host();
        Board other(m_cards, Seat::Joiner, m_dir.path());
        std::unique_ptr<QMimeData> data;
        if (kind == "key") {
            data.reset(other.board.dragData(TableDrag{TableDrag::Source::Hand, 0, {}}));
        } else {
            data = std::make_unique<QMimeData>();
            if (kind == "text")
                data->setText("handList");
            else
                data->setData("application/x-ironvale-table-drag", "handList Card 1 2");
        }
        b.selectRows(b.board.handList(), {0});
        const int hand = b.game.state().handcount();
        const BoardLayout& layout = b.board.boardLayout();
        QVERIFY(!dropOn(b.surface(), b.onScreen(QPoint(6000, 3000)), data.get()));
        QVERIFY(!dropOn(b.surface(), b.onScreen(layout.lowerStockpile.center()), data.get()));
        QVERIFY(!dropOn(b.board.scrapheapList()->viewport(), QPoint(20, 20), data.get()));
        QCOMPARE(b.game.state().handcount(), hand);
        QVERIFY(b.questions.shown.isEmpty());
    }

    // The other player's stockpile takes no drop; a list dropped on itself is turned away.
    void theOtherStockpileAndTheSourceListTakeNothing()
    {
        Board& b = host();
        const int slot = b.place(0, cardLeft);
        b.click(slot);
        b.selectRows(b.board.handList(), {0});
        const BoardLayout& layout = b.board.boardLayout();
        std::unique_ptr<QMimeData> card(
            b.board.dragData(TableDrag{TableDrag::Source::Card, slot, {}}));
        std::unique_ptr<QMimeData> hand(
            b.board.dragData(TableDrag{TableDrag::Source::Hand, 0, {}}));
        for (const QRect& upper : {layout.upperStockpile, layout.upperStockpileName}) {
            QVERIFY(!dropOn(b.surface(), b.onScreen(upper.center()), card.get()));
            QVERIFY(!dropOn(b.surface(), b.onScreen(upper.center()), hand.get()));
        }
        QVERIFY(!dropOn(b.board.handList()->viewport(), QPoint(20, 20), hand.get()));
        QVERIFY(b.table().slot(slot)->onTable);
        QCOMPARE(b.game.state().handcount(), 5);

        // The joiner's own stockpile is the upper one, and the lower takes nothing.
        Board joiner(m_cards, Seat::Joiner, m_dir.path());
        QVERIFY(!dropOn(joiner.surface(), joiner.onScreen(layout.lowerStockpile.center()),
                        joiner.board.dragData(TableDrag{TableDrag::Source::Hand, 0, {}})));
    }

    // While a drag hovers over the own stockpile it is lit; over the other one it is not taken.
    void theTargetShowsWhetherItTakesTheDrag()
    {
        Board& b = host();
        b.selectRows(b.board.handList(), {0});
        std::unique_ptr<QMimeData> hand(
            b.board.dragData(TableDrag{TableDrag::Source::Hand, 0, {}}));
        const BoardLayout& layout = b.board.boardLayout();
        const QImage before = b.surface()->grab().toImage();
        const QPoint own = b.onScreen(layout.lowerStockpile.center());
        QDragEnterEvent enter(own, Qt::CopyAction, hand.get(), Qt::LeftButton, {});
        QApplication::sendEvent(b.surface(), &enter);
        QVERIFY(enter.isAccepted());
        const QImage lit = b.surface()->grab().toImage();
        // Only the own stockpile's surroundings change: it is lit.
        const QRect stockpile = QRect(b.onScreen(layout.lowerStockpile.topLeft()),
                                      b.onScreen(layout.lowerStockpile.bottomRight()))
                                    .adjusted(-4, -4, 4, 4);
        QVERIFY(lit != before);
        for (int y = 0; y < lit.height(); y += 3) {
            for (int x = 0; x < lit.width(); x += 3) {
                if (lit.pixel(x, y) != before.pixel(x, y))
                    QVERIFY2(stockpile.contains(x, y), qPrintable(QString("%1,%2").arg(x).arg(y)));
            }
        }
        QDragMoveEvent over(b.onScreen(layout.upperStockpile.center()), Qt::CopyAction, hand.get(),
                            Qt::LeftButton, {});
        QApplication::sendEvent(b.surface(), &over);
        QVERIFY(!over.isAccepted());
        QCOMPARE(b.surface()->grab().toImage(), before);
        lit.save(QDir(QCoreApplication::applicationDirPath()).filePath("drop-on-stockpile.png"));
    }

    // Each move repaints at least every pixel it changed, though a card buried under others
    // repaints only the parts that show: the picture after the repaint is the one a fresh
    // drawing of the whole table gives.
    void aMoveRepaintsEverythingItChanged()
    {
        Board& b = host();
        const int base = b.table().cardcount();
        for (int card = 0; card < 8; ++card)
            b.place(card % 2, 3000 + card * 240, 1500 + card * 130);
        b.band(QPoint(2900, 1400), QPoint(6000, 1600));
        QCoreApplication::processEvents();
        PaintRegions painted;
        b.surface()->installEventFilter(&painted);
        const QList<QPair<int, QPoint>> moves{{base + 1, {3500, 1700}},
                                              {base + 8, {3100, 1500}},
                                              {base + 4, {8000, 5000}},
                                              {base + 4, {3300, 1600}},
                                              {base + 6, {-300, 2000}}};
        for (const auto& [slot, to] : moves) {
            const QImage before = b.surface()->grab().toImage();
            painted.region = QRegion();
            b.game.receive(Protocol::CardMoved{slot, to.x(), to.y()});
            QCoreApplication::processEvents();
            // Taken before the grab, which draws the whole table once more.
            const QRegion repainted = painted.region;
            const QImage after = b.surface()->grab().toImage();
            QRegion changed;
            for (int y = 0; y < after.height(); ++y) {
                for (int x = 0; x < after.width(); ++x) {
                    if (before.pixel(x, y) != after.pixel(x, y))
                        changed += QRect(x, y, 1, 1);
                }
            }
            QVERIFY(!changed.isEmpty());
            QVERIFY2(changed.subtracted(repainted).isEmpty(),
                     qPrintable(QString("slot %1").arg(slot)));
        }
    }

    // Every route with its one-card rule. In the expected texts %1, %2, %3 stand for the names
    // of the cards moved, in order; "placed" and "removed" for the table's frames.
    void everyRoute_data()
    {
        QTest::addColumn<TableDrag::Source>("source");
        QTest::addColumn<int>("count");
        QTest::addColumn<Target>("target");
        QTest::addColumn<bool>("faceDown");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("frames");
        using S = TableDrag::Source;
        const QString once = "You can only drop 1 card at a time to the table!";

        QTest::newRow("hand to table")
            << S::Hand << 1 << Target::Table << false << ""
            << QStringList{"Dropped %1 to table from hand."}
            << QStringList{"004:Dropped %1 to table from hand.", "placed"};
        QTest::newRow("hand to table, hidden")
            << S::Hand << 1 << Target::Table << true << ""
            << QStringList{"Dropped %1 (hidden) to table from hand."}
            << QStringList{"004:Dropped a hidden card to table from hand.", "placed"};
        QTest::newRow("two from the hand to the table")
            << S::Hand << 2 << Target::Table << false << once << QStringList{} << QStringList{};
        QTest::newRow("nothing from the hand to the table")
            << S::Hand << 0 << Target::Table << false << "" << QStringList{} << QStringList{};
        QTest::newRow("scrapheap to table")
            << S::Scrapheap << 1 << Target::Table << false << ""
            << QStringList{"Dropped %1 to table from scrapheap."}
            << QStringList{"004:Dropped %1 to table from scrapheap.", "placed"};
        QTest::newRow("two from the scrapheap to the table")
            << S::Scrapheap << 2 << Target::Table << false << once << QStringList{}
            << QStringList{};

        QTest::newRow("card to stockpile")
            << S::Card << 1 << Target::OwnStockpile << false << ""
            << QStringList{"Restocked %1 from table."}
            << QStringList{"004:Restocked %1 from table.", "removed"};
        QTest::newRow("two cards to stockpile")
            << S::Card << 2 << Target::OwnStockpile << false
            << "You can only restock 1 card at a time from the table." << QStringList{}
            << QStringList{};
        QTest::newRow("card to scrapheap")
            << S::Card << 1 << Target::Scrapheap << false << ""
            << QStringList{"Moved %1 from table to scrapheap."}
            << QStringList{"004:Moved %1 from table to scrapheap.", "removed"};
        QTest::newRow("two cards to scrapheap")
            << S::Card << 2 << Target::Scrapheap << false
            << "You can only move 1 card at a time from the table." << QStringList{}
            << QStringList{};
        QTest::newRow("card to hand") << S::Card << 1 << Target::Hand << false << ""
                                      << QStringList{"Moved %1 from table to hand."}
                                      << QStringList{"004:Moved %1 from table to hand.", "removed"};
        QTest::newRow("two cards to hand")
            << S::Card << 2 << Target::Hand << false
            << "You can only drop move 1 card at a time from the table." << QStringList{}
            << QStringList{};
        QTest::newRow("no card selected to hand")
            << S::Card << 0 << Target::Hand << false << "" << QStringList{} << QStringList{};

        QTest::newRow("hand to stockpile")
            << S::Hand << 2 << Target::OwnStockpile << false << ""
            << QStringList{"Restocked %1 from Hand.", "Restocked %2 from Hand."}
            << QStringList{"004:Restocked a card from hand.", "004:Restocked a card from hand."};
        QTest::newRow("scrapheap to stockpile")
            << S::Scrapheap << 1 << Target::OwnStockpile << false << ""
            << QStringList{"Restocked %1 from scrapheap."}
            << QStringList{"004:Restocked a card from scrapheap."};
        QTest::newRow("hand to scrapheap")
            << S::Hand << 3 << Target::Scrapheap << false << ""
            << QStringList{"Move %1 from Hand to Scrapheap.", "Move %2 from Hand to Scrapheap.",
                           "Move %3 from Hand to Scrapheap."}
            << QStringList{"004:Move %1 to Scrapheap.", "004:Move %2 to Scrapheap.",
                           "004:Move %3 to Scrapheap."};
        QTest::newRow("scrapheap to hand")
            << S::Scrapheap << 2 << Target::Hand << false << ""
            << QStringList{"Move %1 to Hand from Scrapheap.", "Move %2 to Hand from Scrapheap."}
            << QStringList{"004:Move %1 to Hand from Scrapheap.",
                           "004:Move %2 to Hand from Scrapheap."};
    }

    void everyRoute()
    {
        QFETCH(TableDrag::Source, source);
        QFETCH(int, count);
        QFETCH(Target, target);
        QFETCH(bool, faceDown);
        QFETCH(QString, refusal);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, frames);
        Board& b = host();
        GameState& state = b.game.state();
        // Two of the five hand cards go to the scrapheap first, so both lists have cards.
        for (int row = 0; row < 2; ++row)
            state.append(Pile::Scrapheap, state.hand()[row]);
        state.remove(Pile::Hand, {0, 1});
        emit b.game.pilesChanged();
        const int first = b.place(0, cardLeft);
        const int second = b.place(0, cardLeft + 1000);
        b.sent.clear();
        const int linesBefore = b.chatLines().size();

        // What is moved, and the drag that carries it.
        QStringList names;
        QMimeData* carried = nullptr;
        PileList* list =
            source == TableDrag::Source::Hand ? b.board.handList() : b.board.scrapheapList();
        const Pile pile = source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
        const QList<PileCard> before = state.pile(pile);
        if (source == TableDrag::Source::Card) {
            if (count == 1)
                b.click(first);
            else if (count == 2)
                b.band(QPoint(cardLeft - 100, cardTop - 100), QPoint(cardLeft + 1800, cardTop));
            else
                b.band(QPoint(100, 100), QPoint(200, 200));
            names << b.table().slot(first)->card.name.trimmed();
            // The rim's right press drags any card without touching the selection.
            const TableSlot& card = *b.table().slot(first);
            QTest::mousePress(b.surface(), Qt::RightButton, {},
                              b.onScreen(QPoint(card.x + 720, card.y + 300)));
            QTest::mouseRelease(b.surface(), Qt::RightButton, {},
                                b.onScreen(QPoint(card.x + 720, card.y + 300)));
            QDrag* drag = startedDrag(b.surface());
            QVERIFY(drag);
            carried = drag->mimeData();
            b.sent.clear();
        } else {
            QList<int> rows;
            for (int row = 0; row < count; ++row)
                rows << row;
            b.selectRows(list, rows);
            for (int row : rows)
                names << before[row].name.trimmed();
            if (count == 0) {
                carried = b.board.dragData(TableDrag{source, 0, {}});
            } else {
                const QRect line = list->visualItemRect(list->item(0));
                QTest::mousePress(list->viewport(), Qt::LeftButton, {}, line.center());
                // The list takes the first move as the start of a drag, the next as its pull.
                QTest::mouseMove(list->viewport(), line.center() + QPoint(20, 5));
                QTest::mouseMove(list->viewport(), line.center() + QPoint(40, 10));
                QDrag* drag = startedDrag(list);
                QVERIFY2(drag, "no drag started from the list");
                QVERIFY(!drag->pixmap().isNull());
                carried = drag->mimeData();
                QTest::mouseRelease(list->viewport(), Qt::LeftButton, {}, line.center());
                QCOMPARE(list->selectedRows(), rows);
            }
        }
        const QList<PileCard> stockBefore = state.stockpile();
        // A whole pixel on the table; its centre lies a half twip from the card's top edge.
        const QPoint dropPoint(6000, 4005);
        QVERIFY(dropOn(targetWidget(b, target), targetPoint(b, target, dropPoint), carried));
        // Only a single hand card dropped on the table asks first; until the answer nothing
        // has moved.
        QMessageBox* question = openMessageBox(&b.board);
        if (question && !question->button(QMessageBox::Yes))
            question = nullptr;
        QCOMPARE(question != nullptr,
                 source == TableDrag::Source::Hand && target == Target::Table && count == 1);
        if (question) {
            QCOMPARE(question->text(), QStringLiteral("Drop Hidden (face down)?"));
            QCOMPARE(state.pile(pile), before);
            QVERIFY(b.sent.isEmpty());
            QTest::mouseClick(question->button(faceDown ? QMessageBox::Yes : QMessageBox::No),
                              Qt::LeftButton);
        }

        const auto named = [&](QString text) {
            for (int i = 0; i < names.size(); ++i)
                text.replace(QStringLiteral("%%1").arg(i + 1), names[i]);
            return text;
        };
        QStringList expectedFrames;
        const int newSlot = b.table().cardcount();
        for (const QString& frame : frames) {
            if (frame == "placed") {
                const TableSlot& placed = *b.table().slot(newSlot);
                QCOMPARE(QPoint(placed.x, placed.y), QPoint(6000 - 375, 3592)); // 3592.5 to even
                expectedFrames << Protocol::encode(
                    Protocol::CardPlaced{placed.x, placed.y, 0, placed.card.id, faceDown});
            } else if (frame == "removed") {
                expectedFrames << Protocol::encode(Protocol::CardRemoved{first});
            } else {
                expectedFrames << named(frame) + u'+';
            }
        }
        QCOMPARE(b.sent, expectedFrames);
        QStringList expectedLines;
        for (const QString& line : lines)
            expectedLines << named(line);
        QCOMPARE(b.chatLines().mid(linesBefore), expectedLines);

        QCOMPARE(b.questions.texts().contains(refusal), !refusal.isEmpty());
        if (!refusal.isEmpty()) {
            QCOMPARE(state.pile(pile).size(), before.size());
            QVERIFY(b.table().slot(first)->onTable && b.table().slot(second)->onTable);
        }

        // The card itself went where the route says, its whole record with it.
        if (lines.isEmpty())
            return;
        if (source == TableDrag::Source::Card) {
            QVERIFY(!b.table().slot(first)->onTable);
            const Pile to = target == Target::Hand        ? Pile::Hand
                            : target == Target::Scrapheap ? Pile::Scrapheap
                                                          : Pile::Stockpile;
            QCOMPARE(state.pile(to).last().name.trimmed(), names.first());
            QCOMPARE(b.board.stockpileStatus()->text(),
                     QStringLiteral("Stockpile: %1").arg(state.stockcount()));
        } else if (target == Target::Table) {
            QCOMPARE(b.table().slot(newSlot)->card.hdn, qint16(faceDown ? -1 : 0));
            QCOMPARE(state.pile(pile), before.mid(1));
            QCOMPARE(list->count(), before.size() - 1);
        } else {
            const Pile to = target == Target::Hand        ? Pile::Hand
                            : target == Target::Scrapheap ? Pile::Scrapheap
                                                          : Pile::Stockpile;
            QCOMPARE(state.pile(to).mid(state.pile(to).size() - count), before.mid(0, count));
            QCOMPARE(state.pile(pile), before.mid(count));
            if (to == Pile::Stockpile)
                QCOMPARE(state.stockpile().mid(0, stockBefore.size()), stockBefore);
        }
    }

    // The menu bar's shortcuts carry out the commands of the Stockpile menu and the turn panel
    // wherever the focus is on the table, also while a card covers the stockpile picture, where
    // the Stockpile menu cannot be opened.
    void theShortcutsCarryOutTheirCommands_data()
    {
        QTest::addColumn<int>("key");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<QString>("focus");
        QTest::addColumn<bool>("revealed");
        QTest::addColumn<QString>("command");
        const struct
        {
            int key;
            Qt::KeyboardModifiers modifiers;
            const char* command;
        } shortcuts[] = {{Qt::Key_D, Qt::ControlModifier, "draw"},
                         {Qt::Key_F2, {}, "phase"},
                         {Qt::Key_R, Qt::ControlModifier, "roll"}};
        for (const auto& shortcut : shortcuts) {
            for (const char* focus : {"table", "hand list"}) {
                for (bool revealed : {false, true}) {
                    QTest::addRow("%s, focus on the %s%s", shortcut.command, focus,
                                  revealed ? ", a card on the stockpile" : "")
                        << shortcut.key << shortcut.modifiers << QString::fromLatin1(focus)
                        << revealed << QString::fromLatin1(shortcut.command);
                }
            }
        }
    }

    void theShortcutsCarryOutTheirCommands()
    {
        QFETCH(int, key);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(QString, focus);
        QFETCH(bool, revealed);
        QFETCH(QString, command);

        TableBoard b(m_cards, Seat::Host, m_dir.path(), false);
        b.board.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.board));
        const GameState& state = b.game.state();
        const QRect stockpile = b.board.boardLayout().lowerStockpile;
        if (revealed) {
            // A revealed card moved onto the picture covers it whole.
            b.place(0, state.stockpile().first().id, stockpile.left(), stockpile.top());
            // A press there now takes the card, not the menu.
            QTest::mouseClick(b.surface(), Qt::LeftButton, {}, b.onScreen(stockpile.center()));
            QVERIFY(!b.board.stockpileMenu()->isVisible());
        }
        if (focus == QLatin1String("table")) {
            QTest::mouseClick(b.surface(), Qt::LeftButton, {}, b.onScreen(QPoint(6000, 2500)));
            QTRY_VERIFY(b.surface()->hasFocus());
        } else {
            PileList* hand = b.board.handList();
            QTest::mouseClick(hand->viewport(), Qt::LeftButton, {},
                              hand->visualItemRect(hand->item(0)).center());
            QTRY_VERIFY(hand->hasFocus());
        }
        b.sent.clear();
        const qsizetype handBefore = state.hand().size();
        const int stockBefore = state.stockcount();
        b.questions.textAnswers = {QStringLiteral("2")};

        QTest::keyClick(QApplication::focusWidget(), Qt::Key(key), modifiers);
        QVERIFY(b.questions.settle());

        if (command == QLatin1String("draw")) {
            QCOMPARE(state.hand().size(), handBefore + 1);
            QCOMPARE(state.stockcount(), stockBefore - 1);
            QCOMPARE(b.sent, QStringList{"004:Draws 1 cards.+"});
            // No question: one card is what the shortcut draws.
            QVERIFY(b.questions.proposedTexts.isEmpty());
        } else if (command == QLatin1String("phase")) {
            QCOMPARE(state.turn().phase, 2);
            QCOMPARE(b.board.phaseLabel()->text(), QStringLiteral("Draw Phase"));
            QCOMPARE(b.sent, (QStringList{"004:Move to Draw Phase.+", "031:+"}));
        } else {
            QCOMPARE(b.questions.proposedTexts, QStringList{"1"});
            QCOMPARE(b.sent.size(), 2);
            for (int die = 1; die <= 2; ++die)
                QVERIFY2(b.sent[die - 1].startsWith(QStringLiteral("004:Roll %1 - ").arg(die)),
                         qPrintable(b.sent.join(' ')));
        }
    }

    // In the message line the keys belong to the text being typed: no shortcut acts there.
    void theMessageLineKeepsTheShortcutKeys()
    {
        TableBoard b(m_cards, Seat::Host, m_dir.path(), false);
        b.board.activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(&b.board));
        auto* entry = b.board.findChild<QLineEdit*>();
        QVERIFY(entry);
        QTest::mouseClick(entry, Qt::LeftButton);
        QTRY_VERIFY(entry->hasFocus());
        const qsizetype handBefore = b.game.state().hand().size();

        QTest::keyClicks(entry, QStringLiteral("gg"));
        QTest::keyClick(entry, Qt::Key_D, Qt::ControlModifier);
        QTest::keyClick(entry, Qt::Key_F2);
        QTest::keyClick(entry, Qt::Key_R, Qt::ControlModifier);
        QVERIFY(b.questions.settle());

        QVERIFY(b.sent.isEmpty());
        QCOMPARE(b.game.state().hand().size(), handBefore);
        QCOMPARE(b.game.state().turn().phase, 1);
        QVERIFY(b.questions.shown.isEmpty());
        QTest::keyClick(entry, Qt::Key_Return);
        QCOMPARE(b.sent, QStringList{"004:gg+"});
    }

    // The Game menu stands in the menu bar with the shortcuts shown beside its entries, and its
    // entries are the Stockpile menu's own commands.
    void theGameMenuOffersTheCommandsWithTheirShortcuts()
    {
        TableBoard b(m_cards, Seat::Host, m_dir.path(), false);
        QMenuBar* bar = b.board.menuBar();
        QVERIFY(bar && bar->isVisible());
        // The table starts under the menu bar, not behind it.
        QVERIFY(b.surface()->geometry().top() >= bar->geometry().bottom());
        auto* game = bar->findChild<QMenu*>(QStringLiteral("gameMenu"));
        QVERIFY(game);
        QTest::mouseClick(bar, Qt::LeftButton, {}, bar->actionGeometry(game->menuAction()).center());
        QTRY_VERIFY(game->isVisible());
        QStringList shortcuts;
        for (QAction* action : game->actions()) {
            if (!action->shortcut().isEmpty())
                shortcuts << action->text() + u' ' + action->shortcut().toString();
        }
        QCOMPARE(shortcuts,
                 (QStringList{"Draw One Card Ctrl+D", "Next Phase F2", "Roll Dice... Ctrl+R"}));

        const qsizetype handBefore = b.game.state().hand().size();
        b.sent.clear();
        TableMenus::pick(game, QStringLiteral("Draw X Cards"));
        b.questions.textAnswers = {QStringLiteral("2")};
        QVERIFY(b.questions.settle());
        QCOMPARE(b.game.state().hand().size(), handBefore + 2);
        QCOMPARE(b.sent, QStringList{"004:Draws 2 cards.+"});
    }

    // The grip above the chat pane pulls it taller: the message line and the turn panel rise
    // with it, the table shrinks to the room left and still shows whole, and pulled back down
    // everything is where the layout puts it.
    void theChatPaneIsMadeTallerByItsGrip()
    {
        TableBoard b(m_cards, Seat::Host, m_dir.path(), false);
        auto* grip = b.board.findChild<QWidget*>(QStringLiteral("chatGrip"));
        QVERIFY(grip && grip->isVisible() && grip->height() > 0);
        auto* chat = b.board.findChild<QPlainTextEdit*>();
        auto* entry = b.board.findChild<QLineEdit*>();
        const QRect chatBefore = chat->geometry();
        const QRect tableBefore = b.surface()->geometry();
        const qreal scaleBefore = b.surface()->scale();
        const auto pull = [grip](int up) {
            const QPoint hold = grip->rect().center();
            QTest::mousePress(grip, Qt::LeftButton, {}, hold);
            QTest::mouseMove(grip, hold - QPoint(0, up));
            QTest::mouseRelease(grip, Qt::LeftButton, {}, hold - QPoint(0, up));
        };

        pull(120);
        QCOMPARE(chat->geometry().bottom(), chatBefore.bottom());
        QVERIFY2(qAbs(chat->height() - (chatBefore.height() + 120)) <= 1,
                 qPrintable(QString::number(chat->height())));
        QVERIFY(b.surface()->geometry().bottom() < entry->geometry().top());
        QVERIFY(b.surface()->scale() < scaleBefore);
        const BoardLayout& layout = b.board.boardLayout();
        const QPoint farCorner =
            b.surface()->toScreen(QPoint(layout.surface.width(), layout.surface.height()));
        QVERIFY(b.surface()->rect().contains(farCorner - QPoint(1, 1)));

        pull(-1000);
        QCOMPARE(chat->geometry(), chatBefore);
        QCOMPARE(b.surface()->geometry(), tableBefore);
        QCOMPARE(b.surface()->scale(), scaleBefore);
    }
};

QTEST_MAIN(TestTablePlay)
#include "tst_tableplay.moc"
