#include "carddata/carddatabase.h"
#include "carddata/carddetailpanel.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "carddata/twips.h"
#include "tablenet/connection/protocol.h"
#include "tablenet/table/boardlayout.h"
#include "tablenet/table/frmboard.h"
#include "tablenet/table/game.h"
#include "tablenet/table/pilelist.h"
#include "tablenet/table/tabledrag.h"
#include "tablenet/table/tablesurface.h"
#include "tests/common/scriptedprompter.h"

#include <QApplication>
#include <QDrag>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QLabel>
#include <QMimeData>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Where the tests lay their cards: a bare part of the table, clear of the opening cards.
constexpr int cardLeft = 3000;
constexpr int cardTop = 1500;

// One player's table window on a game dealt from a sample deck, with every frame it sends.
struct Board
{
    ScriptedPrompter prompter;
    SeededRandom random{5};
    Game game;
    frmBoard board;
    QList<Protocol::Message> sent;

    Board(const CardDatabase& cards, Seat seat, const QString& logFolder)
        : game(cards, random, prompter), board(game, cards, prompter)
    {
        game.seat(seat, QStringLiteral("Ann"));
        game.state().setOpponentName(seat == Seat::Solo ? QString() : QStringLiteral("Bob"));
        game.setLogFolders(logFolder, logFolder + "/fallback");
        Deck deck;
        QString error;
        DeckFile::read(programDir + "/Outpost.ZDK", &deck, &error);
        board.setDeck(deck);
        QObject::connect(&game, &Game::messageReady,
                         [this](const Protocol::Message& message) { sent.append(message); });
        board.show();
        sent.clear();
    }

    TableSurface* surface() const { return board.table(); }
    const TableCards& table() const { return game.state().table(); }
    QPoint onScreen(const QPoint& twips) const { return surface()->toScreen(twips); }

    int place(int owner, int left, int top = cardTop, bool faceDown = false)
    {
        const int slot = game.placement().addcard(owner, left, top, game.state().hand()[0].id,
                                                  faceDown ? -1 : 0, Placement::Origin::Peer);
        return slot;
    }
    // A press with the left button on a card's face, as a player selects it.
    void click(int slot, Qt::KeyboardModifiers modifiers = {})
    {
        const TableSlot& card = *table().slot(slot);
        const QPoint point = onScreen(QPoint(card.x + 300, card.y + 400));
        QTest::mousePress(surface(), Qt::LeftButton, modifiers, point);
        QTest::mouseRelease(surface(), Qt::LeftButton, modifiers, point);
    }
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
};

// The drag the last pointer action started from `source`. The offscreen platform ends a drag at
// once without a drop; the test carries its data to the target as the window system would.
QDrag* startedDrag(QObject* source)
{
    const QList<QDrag*> drags = source->findChildren<QDrag*>();
    return drags.isEmpty() ? nullptr : drags.last();
}

// Drops `data` on `target` at `point` through the target's own handlers; false when the target
// turned it away on entry, on the move or on the drop.
bool drop(QWidget* target, const QPoint& point, const QMimeData* data)
{
    QDragEnterEvent enter(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &enter);
    if (!enter.isAccepted())
        return false;
    QDragMoveEvent move(point, Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &move);
    if (!move.isAccepted())
        return false;
    QDropEvent dropped(QPointF(point), Qt::CopyAction | Qt::MoveAction, data, Qt::LeftButton, {});
    QApplication::sendEvent(target, &dropped);
    // The move itself is carried out once the drop has finished.
    QCoreApplication::processEvents();
    return dropped.isAccepted();
}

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
            return b.onScreen(layout.image2.center());
        case Target::OtherStockpile:
            return b.onScreen(layout.lsoppo.center());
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
        b.prompter.yesNoAnswers = {faceDown};
        // A whole pixel on the table; its centre lies a half twip from the card's top edge.
        const QPoint dropPoint(6000, 4005);
        QVERIFY(drop(targetWidget(b, target), targetPoint(b, target, dropPoint), carried));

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
        QStringList sentFrames;
        for (const Protocol::Message& message : std::as_const(b.sent))
            sentFrames << Protocol::encode(message);
        QCOMPARE(sentFrames, expectedFrames);
        QStringList expectedLines;
        for (const QString& line : lines)
            expectedLines << named(line);
        QCOMPARE(b.chatLines().mid(linesBefore), expectedLines);

        const QStringList shown = b.prompter.texts();
        const QString question = "Drop Hidden (face down)?";
        QCOMPARE(shown.contains(question),
                 source == TableDrag::Source::Hand && target == Target::Table && count == 1);
        QCOMPARE(shown.contains(refusal), !refusal.isEmpty());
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
};

QTEST_MAIN(TestTablePlay)
#include "tst_tableplay.moc"
