#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "cardui/carddetailpanel.h"
#include "cardui/twips.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/tablecardface.h"
#include "tests/tablenet/tableboard.h"
#include "testsupport/dropevents.h"
#include "testsupport/pixelchecks.h"
#include "testsupport/textrecorder.h"

#include <QApplication>
#include <QDropEvent>
#include <QImage>
#include <QMenu>
#include <QPainter>
#include <QRegularExpression>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>
#include <memory>

Q_DECLARE_METATYPE(Card)
Q_DECLARE_METATYPE(CardPicture)

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// A slot holding `card` as a placement fills it.
TableSlot slotOf(const Card& card, CardPicture picture, int owner = 0)
{
    TableSlot slot;
    slot.card.id = card.id;
    slot.card.name = AnsiText::fitted(card.name, PileCard::nameWidth);
    slot.card.owner = qint16(owner);
    slot.picture = picture;
    return slot;
}

CardPicture pictureOf(const Card& card)
{
    if (card.mainType == QLatin1String("'Vude"))
        return CardPicture::Blue;
    return card.mainType == QLatin1String("Command") ? CardPicture::Green : CardPicture::Red;
}

QImage faceImage(const TableSlot& slot, const Card* card)
{
    return TableCardFace::picture(slot, card, 1.0).toImage();
}

// The table as the window shows it now, read from the window's own backing store: what the
// repaints so far left there, not a fresh drawing of the whole.
QImage shownTable(TableBoard& board)
{
    const QPoint at = board.surface()->mapTo(&board.board, QPoint(0, 0));
    return board.board.screen()
        ->grabWindow(board.board.winId(), at.x(), at.y(), board.surface()->width(),
                     board.surface()->height())
        .toImage()
        .convertToFormat(QImage::Format_RGB32);
}

// The frame a selected card at `place` (twips) shows, taken from the lone card of `lone` moved
// there: the pixels of the table that change as it is selected, the rest transparent.
QImage selectionFrameAt(TableBoard& lone, int number, const QPoint& place)
{
    TableCards& table = lone.game.state().table();
    table.moveTo(number, place.x(), place.y());
    table.clearSelection();
    const QImage plain = lone.surface()->grab().toImage();
    table.select(number, false);
    const QImage selected = lone.surface()->grab().toImage();
    table.clearSelection();
    QImage frame(selected.size(), QImage::Format_ARGB32);
    frame.fill(Qt::transparent);
    for (int y = 0; y < frame.height(); ++y) {
        for (int x = 0; x < frame.width(); ++x) {
            if (selected.pixel(x, y) != plain.pixel(x, y))
                frame.setPixel(x, y, selected.pixel(x, y));
        }
    }
    return frame;
}

// What the table of `board` should show: the pictures of its cards laid on the bare table bottom
// card first, a selected card's frame over its own picture. `lone` holds card `loneCard` alone,
// at the same scale, to show each frame.
QImage stackedPictures(const QImage& bare, TableBoard& board, TableBoard& lone, int loneCard)
{
    QImage stacked = bare.convertToFormat(QImage::Format_RGB32);
    QPainter painter(&stacked);
    for (const int number : board.table().stackingOrder()) {
        const TableSlot& slot = board.slot(number);
        painter.drawPixmap(board.onScreen(QPoint(slot.x, slot.y)),
                           board.surface()->cardPicture(slot));
        if (slot.selected)
            painter.drawImage(0, 0, selectionFrameAt(lone, loneCard, QPoint(slot.x, slot.y)));
    }
    return stacked;
}

} // namespace

// What a card on the table shows: its whole name, main type and cost, its state at a glance, its
// owner's colour; the same on both screens, and nothing of a face-down card.
class TestTableFaces : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_dir;

    const Card* firstOfType(const QString& mainType) const
    {
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == mainType && card.cost > 0)
                return &card;
        }
        return nullptr;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    // Every sample card, bare and with every counter and marker that leaves it upright, shows
    // its name, main type and cost whole inside their places at the design size, never below
    // the size a person still reads there.
    void textsAreDrawnWholeAtTheDesignSize_data()
    {
        QTest::addColumn<Card>("card");
        QTest::addColumn<bool>("marked");
        for (const Card& card : m_cards.cards()) {
            QTest::addRow("%s", qPrintable(card.name)) << card << false;
            QTest::addRow("%s, counted and marked", qPrintable(card.name)) << card << true;
        }
    }

    void textsAreDrawnWholeAtTheDesignSize()
    {
        QFETCH(Card, card);
        QFETCH(bool, marked);
        TableSlot slot = slotOf(card, pictureOf(card));
        if (marked) {
            slot.card.construction = 3;
            slot.card.damage = 12;
            slot.card.general = 99;
            slot.guarding = true;
            slot.depleted = true;
        }
        const TableCardFace::Texts texts = TableCardFace::texts(slot, &card);
        const QString cost = card.mainType == "Mission" || card.cost < 0
                                 ? QString()
                                 : QString::number(card.cost);
        const struct
        {
            const char* what;
            const TableCardFace::Text& text;
            QString expected;
            int readable;
        } shown[] = {{"name", texts.name, slot.card.name.trimmed(), marked ? 5 : 6},
                     {"type", texts.type, card.mainType, 5},
                     {"cost", texts.cost, cost, 6}};

        TextRecorder recorder(Twips::toPixels(QSize(TableSlot::width, TableSlot::height)));
        QPainter painter(&recorder);
        TableCardFace::paintFace(painter, QSize(recorder.width(), recorder.height()), slot, &card,
                                 1.0);
        painter.end();

        // Below the name come the marks; nothing of the texts may reach them.
        const int marksTop = Twips::toPixels(TableCardFace::marks(slot).value(0).box.top());
        for (const auto& text : shown) {
            const QRectF allowed = QRectF(text.text.box).adjusted(-0.5, -0.5, 0.5, 0.5);
            QString painted;
            for (const TextRecorder::Piece& piece : recorder.pieces()) {
                if (!QRectF(text.text.box).contains(piece.place.center()))
                    continue;
                painted += piece.text;
                QVERIFY2(allowed.contains(piece.place),
                         qPrintable(QStringLiteral("%1 '%2' leaves its place")
                                        .arg(text.what, piece.text)));
                QVERIFY2(piece.font.pixelSize() >= text.readable,
                         qPrintable(QStringLiteral("%1 '%2' is %3 pixels high")
                                        .arg(text.what, piece.text)
                                        .arg(piece.font.pixelSize())));
                if (marked)
                    QVERIFY(piece.place.bottom() <= marksTop + 0.5);
            }
            QCOMPARE(withoutBlanks(painted), withoutBlanks(text.expected));
        }
    }

    // Every colour a face draws text in keeps a contrast of 4.5 to 1 with what lies behind it,
    // on every card colour, plain and depleted; and the faces really draw with those colours.
    void everyTextIsReadableOnItsColour_data()
    {
        QTest::addColumn<CardPicture>("picture");
        QTest::addColumn<bool>("depleted");
        QTest::addColumn<bool>("guarding");
        const std::pair<CardPicture, const char*> pictures[] = {
            {CardPicture::Blue, "blue"},
            {CardPicture::Green, "green"},
            {CardPicture::Red, "red"},
            {CardPicture::Hidden, "face down"}};
        for (const auto& [picture, name] : pictures) {
            for (const bool depleted : {false, true}) {
                for (const bool guarding : {false, true}) {
                    QTest::addRow("%s%s%s", name, depleted ? ", depleted" : "",
                                  guarding ? ", guarding" : "")
                        << picture << depleted << guarding;
                }
            }
        }
    }

    void everyTextIsReadableOnItsColour()
    {
        QFETCH(CardPicture, picture);
        QFETCH(bool, depleted);
        QFETCH(bool, guarding);
        for (const TableCardFace::InkOnBacking& pair : TableCardFace::inkOnBackings()) {
            QVERIFY2(contrast(pair.ink, pair.backing) >= 4.5,
                     qPrintable(QStringLiteral("%1: %2").arg(pair.what).arg(
                         contrast(pair.ink, pair.backing))));
        }

        const Card* card = firstOfType(QStringLiteral("'Vude"));
        QVERIFY(card);
        TableSlot slot = slotOf(*card, picture);
        slot.card.hdn = picture == CardPicture::Hidden ? -1 : 0;
        slot.depleted = depleted;
        slot.guarding = guarding;
        const QImage face = faceImage(slot, card);
        const TableCardFace::Texts texts = TableCardFace::texts(slot, card);
        const QColor behind = mostCommonColour(face, texts.name.box);
        QCOMPARE(behind, TableCardFace::pictureColour(picture, depleted));
        const double strongest = strongestContrast(face, texts.name.box, behind);
        QVERIFY2(strongest >= 4.5, qPrintable(QString::number(strongest)));
        if (!texts.cost.lines.isEmpty()) {
            const QColor costBehind = mostCommonColour(face, texts.cost.box);
            QVERIFY(strongestContrast(face, texts.cost.box, costBehind) >= 4.5);
        }
    }

    // A face-down card looks like every other face-down card of its owner: neither its name, nor
    // its type, nor its cost shows, on either screen.
    void aFaceDownCardGivesNothingAway()
    {
        const Card* vude = firstOfType(QStringLiteral("'Vude"));
        const Card* command = firstOfType(QStringLiteral("Command"));
        QVERIFY(vude && command);
        TableSlot first = slotOf(*vude, CardPicture::Hidden, 1);
        TableSlot second = slotOf(*command, CardPicture::Hidden, 1);
        first.card.hdn = second.card.hdn = -1;
        const TableCardFace::Texts texts = TableCardFace::texts(first, vude);
        QCOMPARE(texts.name.lines, QStringList{"(Hidden)"});
        QVERIFY(texts.type.lines.isEmpty());
        QVERIFY(texts.cost.lines.isEmpty());
        for (const bool tapped : {false, true}) {
            first.tapped = second.tapped = tapped;
            QCOMPARE(faceImage(first, vude), faceImage(second, command));
        }
        first.card.hdn = 0;
        first.picture = CardPicture::Blue;
        QVERIFY(faceImage(first, vude) != faceImage(second, command));
    }

    // Whose card it is shows in its border, in the same colour on the host's table and the
    // joiner's: both see player 1's card bordered alike, and player 0's in another colour.
    void eachCardIsBorderedInItsOwnersColourOnBothTables()
    {
        TableBoard host(m_cards, Seat::Host, m_dir.path(), false);
        TableBoard joiner(m_cards, Seat::Joiner, m_dir.path(), false);
        const Card* vude = firstOfType(QStringLiteral("'Vude"));
        QVERIFY(vude);
        QList<QImage> seen;
        for (TableBoard* board : {&host, &joiner}) {
            const int joiners = board->place(1, vude->id, 3000, 1500);
            const int hosts = board->place(0, vude->id, 4500, 1500);
            const QImage table = board->surface()->grab().toImage();
            for (const int number : {joiners, hosts}) {
                const TableSlot& card = board->slot(number);
                seen.append(table.copy(Twips::toPixels(
                    QRect(card.x, card.y, TableSlot::width, TableSlot::height))));
            }
            const QPoint joinersBorder = Twips::toPixels(QPoint(board->slot(joiners).x + 375,
                                                                board->slot(joiners).y + 10));
            const QPoint hostsBorder = Twips::toPixels(QPoint(board->slot(hosts).x + 375,
                                                              board->slot(hosts).y + 10));
            QCOMPARE(table.pixelColor(joinersBorder), TableCardFace::ownerColour(1));
            QCOMPARE(table.pixelColor(hostsBorder), TableCardFace::ownerColour(0));
        }
        QCOMPARE(seen[0], seen[2]);
        QCOMPARE(seen[1], seen[3]);
        QVERIFY(seen[0] != seen[1]);
    }

    // Tapped through the card menu, a card lies turned within its own place: nothing outside the
    // place changes, the table shows around the turned face inside it, and the card still takes
    // the pointer where it did.
    void aTappedCardTurnsWithinItsPlace()
    {
        TableBoard board(m_cards, Seat::Host, m_dir.path(), false);
        const Card* vude = firstOfType(QStringLiteral("'Vude"));
        QVERIFY(vude);
        const int number = board.place(0, vude->id, 3000, 1500);
        const QRect place = Twips::toPixels(QRect(3000, 1500, TableSlot::width, TableSlot::height));
        const QImage upright = board.surface()->grab().toImage();
        QVERIFY(board.useCardMenu(number, QStringLiteral("Tap/UnTap")));
        QVERIFY(board.slot(number).tapped);
        const QImage tapped = board.surface()->grab().toImage();
        const QRect changed = changedPixels(upright, tapped);
        QVERIFY(!changed.isEmpty());
        QVERIFY2(place.contains(changed), qPrintable(QStringLiteral("%1,%2 %3x%4")
                                                         .arg(changed.x())
                                                         .arg(changed.y())
                                                         .arg(changed.width())
                                                         .arg(changed.height())));
        // Turned, the card is wider than high: its top and bottom edges leave the place.
        const QColor owner = TableCardFace::ownerColour(0);
        QVERIFY(tapped.pixelColor(place.center().x(), place.top()) != owner);
        QCOMPARE(tapped.pixelColor(place.left(), place.center().y()), owner);
        QCOMPARE(upright.pixelColor(place.center().x(), place.top()), owner);

        // The same menu on the same place turns it back.
        QVERIFY(board.useCardMenu(number, QStringLiteral("Tap/UnTap")));
        QVERIFY(!board.slot(number).tapped);
        QCOMPARE(board.surface()->grab().toImage(), upright);
    }

    // A crowded table shows each card as its picture laid over the cards below it, a selected
    // card's frame over its own picture and under the cards above: at the design size and
    // enlarged, drawn whole, and after moves have repainted only what they changed, a card
    // dropped into the pile and one taken out of it to the bare table.
    void aCrowdedTableShowsEachCardOverThoseBelow_data()
    {
        QTest::addColumn<qreal>("scale");
        QTest::newRow("design size") << 1.0;
        QTest::newRow("one and a half times") << 1.5;
        QTest::newRow("twice") << 2.0;
    }

    void aCrowdedTableShowsEachCardOverThoseBelow()
    {
        QFETCH(qreal, scale);
        const Card* vude = firstOfType(QStringLiteral("'Vude"));
        const Card* command = firstOfType(QStringLiteral("Command"));
        QVERIFY(vude && command);
        TableBoard board(m_cards, Seat::Host, m_dir.path(), false);
        TableBoard lone(m_cards, Seat::Host, m_dir.path(), false);
        for (TableBoard* each : {&board, &lone}) {
            QVERIFY(QTest::qWaitForWindowExposed(&each->board));
            each->board.resize((QSizeF(each->board.minimumSize()) * scale).toSize());
            QTRY_VERIFY(qAbs(each->surface()->scale() - scale) < 0.01);
        }
        const QImage bare = board.surface()->grab().toImage();
        const int loneCard = lone.place(0, vude->id, 0, 0);

        // This player's own cards, which no ring marks, on a grid of whole pixels at every scale,
        // a fifth of a card apart.
        TableCards& table = board.game.state().table();
        for (int card = 0; card < 40; ++card) {
            const int number =
                board.place(0, card % 3 ? vude->id : command->id, 3000 + card * 7 % 13 * 150,
                            1500 + card * 5 % 11 * 150, card % 7 == 0);
            TableSlot& slot = *table.slot(number);
            slot.tapped = card % 3 == 0;
            slot.depleted = card % 5 == 0;
            slot.guarding = card % 4 == 0;
            slot.card.damage = qint16(card % 4);
            slot.selected = card % 6 == 0;
        }
        board.surface()->update();
        QCOMPARE(board.surface()->markedSlot(), 0);
        QCOMPARE(board.surface()->grab().toImage().convertToFormat(QImage::Format_RGB32),
                 stackedPictures(bare, board, lone, loneCard));

        const struct
        {
            int card;
            QPoint to;
        } moves[] = {{2, QPoint(3600, 2100)}, {table.stackingOrder().at(20), QPoint(7500, 3000)}};
        for (const auto& move : moves) {
            QVERIFY(!board.slot(move.card).selected);
            std::unique_ptr<QMimeData> data(board.board.dragData(
                TableDrag{TableDrag::Source::Card, move.card, QPoint(300, 300)}));
            const QPoint pointer = board.onScreen(move.to);
            QVERIFY(dropOn(board.surface(), pointer, data.get()));
            QTRY_COMPARE(board.slot(move.card).x, board.surface()->toTwips(pointer).x() - 300);
            const QImage wanted = stackedPictures(bare, board, lone, loneCard);
            QTRY_COMPARE(shownTable(board), wanted);
        }
    }

    // The opponent's placement and his move ring his card for a moment; this player's own move
    // rings nothing and leaves the ring where it was.
    void theOpponentsLastCardIsRingedForAMoment()
    {
        TableBoard board(m_cards, Seat::Host, m_dir.path(), false);
        const Card* vude = firstOfType(QStringLiteral("'Vude"));
        QVERIFY(vude);
        TableSurface* surface = board.surface();
        QCOMPARE(surface->markedSlot(), 0);
        const int own = board.place(0, vude->id, 6000, 1500);
        QCOMPARE(surface->markedSlot(), 0);

        board.game.receive(Protocol::CardPlaced{3000, 1500, 1, vude->id, false});
        const int theirs = board.table().cardcount();
        QCOMPARE(surface->markedSlot(), theirs);
        const QRect place = Twips::toPixels(QRect(3000, 1500, TableSlot::width, TableSlot::height));
        const QImage ringed = surface->grab().toImage();
        QCOMPARE(ringed.pixelColor(place.center().x(), place.top() - 2), QColor(Qt::white));

        // Dropped by this player, his own card moves unringed.
        std::unique_ptr<QMimeData> data(
            board.board.dragData(TableDrag{TableDrag::Source::Card, own, QPoint(300, 400)}));
        QVERIFY(dropOn(surface, board.onScreen(QPoint(7500, 3000)), data.get()));
        QTRY_COMPARE(board.slot(own).x, 7500 - 300);
        QCOMPARE(surface->markedSlot(), theirs);

        board.game.receive(Protocol::CardMoved{own, 3000, 4500});
        QCOMPARE(surface->markedSlot(), own);
        QTRY_COMPARE_WITH_TIMEOUT(surface->markedSlot(), 0, TableSurface::markMilliseconds + 2000);
        QVERIFY(surface->grab().toImage().pixelColor(place.center().x(), place.top() - 2) !=
                QColor(Qt::white));
    }

    // Pointing at a line of the hand shows that card in the detail panel; pointing at the
    // opponent's face-down card hides the panel and never shows what the card is.
    void pointingShowsCardsButNotTheOpponentsHiddenOnes()
    {
        TableBoard board(m_cards, Seat::Host, m_dir.path(), false);
        QVERIFY(QTest::qWaitForWindowExposed(&board.board));
        PileList* hand = board.board.handList();
        QVERIFY(hand->count() >= 2);
        CardDetailPanel* panel = board.board.detailPanel();
        const QRect line = hand->visualItemRect(hand->item(1));
        QTest::mouseMove(hand->viewport(), line.center());
        QTRY_COMPARE(panel->shownName(), m_cards.card(board.game.state().hand()[1].id)->name);
        QVERIFY(panel->isVisible());

        const Card* command = firstOfType(QStringLiteral("Command"));
        QVERIFY(command);
        board.game.receive(Protocol::CardPlaced{3000, 1500, 1, command->id, true});
        const int hidden = board.table().cardcount();
        QTest::mouseMove(board.surface(), board.faceOf(hidden));
        QTRY_VERIFY(!panel->isVisible());
        QVERIFY(panel->shownName() != command->name);
    }

    // The detail panel grows with the window as the table does, and fills its corner.
    void theDetailPanelScalesWithTheWindow()
    {
        TableBoard board(m_cards, Seat::Host, m_dir.path(), false);
        CardDetailPanel* panel = board.board.detailPanel();
        board.game.receive(Protocol::PlayerName{QStringLiteral("Bob")});
        PileList* hand = board.board.handList();
        hand->setCurrentRow(0);
        const QSize design = panel->size();
        board.board.resize(board.board.size() * 2);
        QTRY_COMPARE(board.surface()->scale(), 2.0);
        QCOMPARE(panel->size(), design * 2);
        // Its bottom right corner is drawn, not left empty.
        const QImage shown = panel->grab().toImage();
        QCOMPARE(shown.pixelColor(shown.width() - 2, shown.height() - 2), QColor(0, 64, 64));
    }
};

QTEST_MAIN(TestTableFaces)
#include "tst_tablefaces.moc"
