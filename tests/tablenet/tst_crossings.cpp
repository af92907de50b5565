#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/link/frame.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/gameserver.h"

#include <QRegularExpression>
#include <QTemporaryDir>
#include <QTest>

#include <memory>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

QString field(int value)
{
    return Frame::padfield(QString::number(value), 10);
}

QString placed(int x, int y, int owner, int id, bool faceDown = false)
{
    return "010:" + field(x) + field(y) + field(owner) + field(id) + (faceDown ? "T" : "F");
}

QString tapped(int slot)
{
    return "013:" + field(slot) + "D";
}

QString placementSlot(int number)
{
    return "090:" + QString::number(number);
}

QString slotMatch(int yours, int mine)
{
    return "091:" + field(yours) + field(mine);
}

// The codes of the catalogue end below this program's own.
bool inCatalogue(const QString& frame)
{
    return FrameReader::codeOf(frame) < int(Protocol::MessageCode::PlacementSlot);
}

// One table as the receive loop drives it, with the frames it sent that the wire has not yet
// delivered. A table that speaks only the catalogue neither sends nor hears this program's own
// codes, as a peer that does not know them ignores them.
struct Side
{
    SeededRandom random;
    Game game;
    GameServer server{[this](const Protocol::Message& message) { game.receive(message); }};
    FrameReader reader;
    QStringList outbox;
    QStringList sent;
    bool catalogueOnly = false;

    Side(const CardDatabase& cards, unsigned seed, Seat seat, const QString& name,
         const QString& logFolder)
        : random(seed), game(cards, random)
    {
        game.seat(seat, name);
        game.setLogFolders(logFolder, logFolder + "/fallback");
        QObject::connect(&game, &Game::messageReady, [this](const Protocol::Message& message) {
            const QString frame = Protocol::encode(message);
            if (catalogueOnly && !inCatalogue(frame))
                return;
            sent.append(frame);
            outbox.append(frame);
        });
    }

    void receive(const QString& arrival)
    {
        QStringList frames;
        QVERIFY(reader.feed(arrival, &frames));
        for (const QString& frame : frames) {
            if (!catalogueOnly || inCatalogue(frame))
                server.receive(frame);
        }
    }
    // Frames from a script, each in its own arrival.
    void receiveEach(const QStringList& frames)
    {
        for (const QString& frame : frames)
            receive(frame + "+");
    }

    const TableCards& table() const { return game.state().table(); }
};

// How the wire delivers what both tables sent before either heard the other.
enum class Order { HostFirst, JoinerFirst, Together, FrameByFrame };

// Delivers until both tables are quiet. A table that echoed what it hears would never be.
bool deliver(Side& host, Side& joiner, Order order)
{
    const auto all = [](Side& from, Side& to) {
        to.receive(from.outbox.join(QString()));
        from.outbox.clear();
    };
    const auto one = [](Side& from, Side& to) {
        if (!from.outbox.isEmpty())
            to.receive(from.outbox.takeFirst());
    };
    for (int round = 0; round < 1000; ++round) {
        if (host.outbox.isEmpty() && joiner.outbox.isEmpty())
            return true;
        switch (order) {
        case Order::HostFirst:
            all(host, joiner);
            all(joiner, host);
            break;
        case Order::JoinerFirst:
            all(joiner, host);
            all(host, joiner);
            break;
        case Order::Together: {
            const QString fromHost = host.outbox.join(QString());
            const QString fromJoiner = joiner.outbox.join(QString());
            host.outbox.clear();
            joiner.outbox.clear();
            joiner.receive(fromHost);
            host.receive(fromJoiner);
            break;
        }
        case Order::FrameByFrame:
            one(host, joiner);
            one(joiner, host);
            break;
        }
    }
    return false;
}

// Everything both players see of one slot.
QString describe(const TableSlot& slot)
{
    const PileCard& card = slot.card;
    return QStringLiteral("%1 owner %2 hdn %3 at %4,%5 picture %6 on %7 T%8 D%9 G%10 "
                          "c%11 d%12 g%13 h%14")
        .arg(card.id)
        .arg(card.owner)
        .arg(card.hdn)
        .arg(slot.x)
        .arg(slot.y)
        .arg(int(slot.picture))
        .arg(slot.onTable)
        .arg(slot.tapped)
        .arg(slot.depleted)
        .arg(slot.guarding)
        .arg(card.construction)
        .arg(card.damage)
        .arg(card.general)
        .arg(card.hidegeneral);
}

// The cards of a table as both players see them, whatever numbers it gave its slots. Which of
// two cards brought to the front at the same moment lies on top is left out: each table puts
// the one it hears of last there.
QStringList seen(const TableCards& table)
{
    QStringList lines;
    for (int slot = 1; slot <= table.cardcount(); ++slot)
        lines.append(describe(*table.slot(slot)));
    lines.sort();
    return lines;
}

} // namespace

class TestCrossings : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_logs;
    // Cards that no deck of the test holds, so each names one slot only.
    QList<qint16> m_handCards;

    std::unique_ptr<Side> makeSide(Seat seat)
    {
        return seat == Seat::Host
                   ? std::make_unique<Side>(m_cards, 3, Seat::Host, "Ann", m_logs.path())
                   : std::make_unique<Side>(m_cards, 4, Seat::Joiner, "Bo", m_logs.path());
    }

    // Both tables begin with their opening cards dealt, each holding three cards of its own in
    // hand, none of them like any other card of the game.
    bool begin(Side& host, Side& joiner)
    {
        Deck deck;
        QString error;
        if (!DeckFile::read(programDir + "/Outpost.ZDK", &deck, &error))
            return false;
        host.game.begin(deck, QRect(0, 6592, 750, 840));
        joiner.game.begin(deck, QRect(0, 0, 750, 840));
        if (!deliver(host, joiner, Order::HostFirst))
            return false;
        for (Side* side : {&host, &joiner}) {
            const int first = side == &host ? 0 : 3;
            QList<PileCard> cards;
            for (qint16 id : m_handCards.mid(first, 3)) {
                PileCard card;
                card.id = id;
                card.name = m_cards.card(id)->name.left(40).leftJustified(40);
                cards.append(card);
            }
            side->game.state().clearHandAndScrapheap();
            side->game.state().setStockpile(cards);
            side->game.state().drawToHand(3);
        }
        return host.table().cardcount() == 10 && joiner.table().cardcount() == 10;
    }

    // The opponent's card a table placed last, and its own.
    static int lastCardOf(const Side& side, int owner)
    {
        for (int slot = side.table().cardcount(); slot >= 1; --slot) {
            if (side.table().slot(slot)->card.owner == owner)
                return slot;
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        Deck deck;
        QVERIFY(DeckFile::read(programDir + "/Outpost.ZDK", &deck, &error));
        QList<qint16> inDeck;
        for (const DeckEntry& entry : deck.entries)
            inDeck.append(entry.id);
        for (const Card& card : m_cards.cards()) {
            if (!inDeck.contains(card.id) && !card.has(CardFlag::BeginInPlay))
                m_handCards.append(card.id);
        }
        QVERIFY(m_handCards.size() >= 6);
    }

    void crossingsKeepBothTablesEqual_data()
    {
        QTest::addColumn<int>("order");
        QTest::addColumn<bool>("catalogueOnly");
        QTest::newRow("host's frames first") << int(Order::HostFirst) << false;
        QTest::newRow("joiner's frames first") << int(Order::JoinerFirst) << false;
        QTest::newRow("both in one arrival") << int(Order::Together) << false;
        QTest::newRow("one frame at a time") << int(Order::FrameByFrame) << false;
        // Tables that do not exchange slot numbers name the crossed cards wrongly: without the
        // exchange, the play below cannot leave them equal.
        QTest::newRow("catalogue tables") << int(Order::HostFirst) << true;
    }

    // Both players act on both crossed cards, every step crossing the other's in transit;
    // afterwards both tables show the same cards, and each names every card of the other by
    // the slot that holds it.
    void crossingsKeepBothTablesEqual()
    {
        QFETCH(int, order);
        QFETCH(bool, catalogueOnly);
        auto host = makeSide(Seat::Host);
        auto joiner = makeSide(Seat::Joiner);
        host->catalogueOnly = catalogueOnly;
        joiner->catalogueOnly = catalogueOnly;
        QVERIFY(begin(*host, *joiner));
        const auto step = [&] { return deliver(*host, *joiner, Order(order)); };

        // Both drop a hand card at once, Bo's face down.
        host->game.moves().pileToTable(Pile::Hand, {0}, QPoint(3000, 5000), false);
        joiner->game.moves().pileToTable(Pile::Hand, {0}, QPoint(3000, 2000), true);
        const int annAtAnn = host->table().cardcount();
        const int boAtBo = joiner->table().cardcount();
        QVERIFY(step());
        const int boAtAnn = lastCardOf(*host, 1);
        const int annAtBo = lastCardOf(*joiner, 0);
        QCOMPARE(host->table().cardcount(), 12);
        QCOMPARE(joiner->table().cardcount(), 12);

        // Each marks and counts its own card and brings the other's to the front and moves it.
        host->game.cardCommands().toggle(annAtAnn, Protocol::Marker::Tapped);
        host->game.moves().pressCard(boAtAnn, false);
        host->game.moves().moveOnTable(boAtAnn, QPoint(5300, 4400), QPoint(300, 400));
        host->game.cardCommands().changeCounters(boAtAnn, {}, {1, 2, 3, 1});
        joiner->game.cardCommands().toggle(boAtBo, Protocol::Marker::Guarding);
        joiner->game.moves().pressCard(annAtBo, false);
        joiner->game.moves().moveOnTable(annAtBo, QPoint(7300, 3400), QPoint(300, 400));
        joiner->game.cardCommands().changeCounters(annAtBo, {}, {4, 5, 6, 0});
        QVERIFY(step());

        // Ann turns hers face down and depletes it; Bo turns his face up and gives it to Ann.
        host->game.cardCommands().hideOrReveal(annAtAnn);
        host->game.cardCommands().toggle(annAtAnn, Protocol::Marker::Depleted);
        joiner->game.cardCommands().hideOrReveal(boAtBo);
        QCOMPARE(joiner->game.cardCommands().give(boAtBo).kind, OperationResult::Kind::Done);
        QVERIFY(step());

        // Both drop a second card at once and act on it before the other has seen it.
        host->game.moves().pileToTable(Pile::Hand, {0}, QPoint(9000, 5000), false);
        const int secondAtAnn = host->table().cardcount();
        host->game.cardCommands().toggle(secondAtAnn, Protocol::Marker::Guarding);
        host->game.moves().pressCard(secondAtAnn, false);
        joiner->game.moves().pileToTable(Pile::Hand, {0}, QPoint(9000, 2000), false);
        const int secondAtBo = joiner->table().cardcount();
        joiner->game.cardCommands().toggle(secondAtBo, Protocol::Marker::Tapped);
        joiner->game.moves().moveOnTable(secondAtBo, QPoint(1300, 1400), QPoint(300, 400));
        QVERIFY(step());

        // Ann takes her first card back into her hand and Bo his second to his scrapheap.
        host->game.moves().pressCard(annAtAnn, false);
        host->game.moves().tableToPile(Pile::Hand);
        joiner->game.moves().pressCard(secondAtBo, false);
        joiner->game.moves().tableToPile(Pile::Scrapheap);
        QVERIFY(step());

        QCOMPARE(host->table().cardcount(), 14);
        QCOMPARE(joiner->table().cardcount(), 14);
        const QStringList annSees = seen(host->table());
        const QStringList boSees = seen(joiner->table());
        if (catalogueOnly) {
            QVERIFY(annSees != boSees);
            return;
        }
        QCOMPARE(annSees, boSees);
        // Slot by slot, through the numbers each table learnt of the other's.
        for (const auto& [mine, theirs] :
             {std::pair{host.get(), joiner.get()}, std::pair{joiner.get(), host.get()}}) {
            QList<int> matched;
            for (int slot = 1; slot <= theirs->table().cardcount(); ++slot) {
                const std::optional<int> own = mine->game.placement().slotMap().own(slot);
                QVERIFY(own && mine->table().slot(*own));
                QVERIFY(!matched.contains(*own));
                matched.append(*own);
                QCOMPARE(describe(*mine->table().slot(*own)),
                         describe(*theirs->table().slot(slot)));
            }
        }
        // What happened to each card is what its player did.
        const TableSlot& bos = *host->table().slot(boAtAnn);
        QVERIFY(bos.guarding && !bos.tapped && bos.card.hdn == 0 && bos.card.owner == 0);
        QCOMPARE(QPoint(bos.x, bos.y), QPoint(5000, 4000));
        QCOMPARE(host->game.cardCommands().counters(boAtAnn), (CardCounterValues{1, 2, 3, 1}));
        QVERIFY(!host->table().slot(annAtAnn)->onTable);
        QCOMPARE(host->game.state().hand().last().id, host->table().slot(annAtAnn)->card.id);
        QVERIFY(host->table().slot(secondAtAnn)->guarding);
    }

    // A peer that speaks only the catalogue hears exactly the frames a table of the catalogue
    // sends, but for the one offer before the greeting, and its slot numbers name this table's
    // slots as they always did.
    void aCatalogueJoinerHearsTheCatalogue()
    {
        auto host = makeSide(Seat::Host);
        Deck deck;
        QString error;
        QVERIFY(DeckFile::read(programDir + "/Outpost.ZDK", &deck, &error));
        host->game.begin(deck, QRect(0, 6592, 750, 840));
        const qint16 bos = m_handCards[0];
        host->receiveEach({"002:Bo", placed(1000, 500, 1, bos), tapped(6), "080:1"});
        host->game.moves().pileToTable(Pile::Hand, {0}, QPoint(3000, 5000), false);
        const QString annName = host->table().slot(7)->card.name.trimmed();
        host->receiveEach({"015:" + field(7) + field(4000) + field(4500)});
        host->game.cardCommands().toggle(7, Protocol::Marker::Guarding);

        const QStringList expected = {
            "092:+",
            "001:+",
            "004:Dropped Forward Supply Cache to table from deck.+",
            placed(770, 6592, 0, 80) + "+",
            placed(1540, 6592, 0, 80) + "+",
            placed(2310, 6592, 0, 80) + "+",
            "004:Dropped Citadel of the Ninth Forge to table from deck.+",
            placed(3080, 6592, 0, 241) + "+",
            "004:Dropped Garrison Sentinel to table from deck.+",
            placed(3850, 6592, 0, 35) + "+",
            "002:Ann+",
            "004:Dropped " + annName + " to table from hand.+",
            placed(2625, 4588, 0, host->table().slot(7)->card.id) + "+",
            "014:7         D+",
        };
        QCOMPARE(host->sent, expected);
        QCOMPARE(host->table().cardcount(), 7);
        QVERIFY(host->table().slot(6)->tapped && host->table().slot(6)->card.id == bos);
        QCOMPARE(host->table().stackingOrder(), (QList<int>{2, 3, 4, 5, 6, 1, 7}));
        const TableSlot& anns = *host->table().slot(7);
        QVERIFY(anns.guarding && !anns.tapped);
        QCOMPARE(QPoint(anns.x, anns.y), QPoint(4000, 4500));
    }

    // A joiner never offers the exchange unasked: a host of the catalogue hears from it only
    // the catalogue, byte for byte.
    void aCatalogueHostHearsTheCatalogue()
    {
        auto joiner = makeSide(Seat::Joiner);
        Deck deck;
        QString error;
        QVERIFY(DeckFile::read(programDir + "/Outpost.ZDK", &deck, &error));
        joiner->game.begin(deck, QRect(0, 0, 750, 840));
        joiner->receiveEach({"001:", placed(770, 6592, 0, 80), "002:Ann"});
        joiner->receiveEach({placed(1000, 5000, 0, m_handCards[0]), tapped(7), "080:2"});
        joiner->game.cardCommands().toggle(2, Protocol::Marker::Guarding);

        const QStringList expected = {
            "002:Bo+",
            "004:Dropped Forward Supply Cache to table from deck.+",
            placed(770, 0, 1, 80) + "+",
            placed(1540, 0, 1, 80) + "+",
            placed(2310, 0, 1, 80) + "+",
            "004:Dropped Citadel of the Ninth Forge to table from deck.+",
            placed(3080, 0, 1, 241) + "+",
            "004:Dropped Garrison Sentinel to table from deck.+",
            placed(3850, 0, 1, 35) + "+",
            "014:2         D+",
        };
        QCOMPARE(joiner->sent, expected);
        QVERIFY(joiner->table().slot(7)->tapped && joiner->table().slot(7)->card.owner == 0);
        QVERIFY(joiner->table().slot(2)->guarding);
        QCOMPARE(joiner->table().stackingOrder().last(), 2);
    }

    // Numbers from a peer that misbehaves: absurd, repeated, for slots that do not exist or
    // await no answer. Nothing breaks, no peer number ever names two slots nor two numbers one
    // slot, and a card whose number went astray is left alone rather than mistaken for another.
    void hostileSlotNumbers_data()
    {
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<QList<int>>("tappedSlots");
        QTest::addColumn<QStringList>("answers");
        // Before each row: slot 1 Bo's card placed before the exchange began, slots 2 and 3
        // Ann's, announced with their numbers and waiting for Bo's.
        QTest::newRow("the answers as they should be")
            << QStringList{slotMatch(2, 9), slotMatch(3, 10), tapped(9), tapped(1)}
            << QList<int>{1, 2} << QStringList{};
        QTest::newRow("a slot that awaits no answer")
            << QStringList{slotMatch(1, 9), tapped(9), tapped(1)} << QList<int>{1} << QStringList{};
        QTest::newRow("slots that do not exist")
            << QStringList{slotMatch(4, 9), slotMatch(-4, 9), slotMatch(0, 9), slotMatch(32767, 9),
                           tapped(9),       slotMatch(2, 9),  tapped(9)}
            << QList<int>{2} << QStringList{};
        QTest::newRow("peer numbers that are no slot numbers")
            << QStringList{slotMatch(2, 0), slotMatch(2, -1), slotMatch(2, -32768), tapped(0),
                           tapped(-1),      tapped(2),        slotMatch(2, 9),      tapped(9)}
            << QList<int>{2} << QStringList{};
        QTest::newRow("an answer repeated")
            << QStringList{slotMatch(2, 9), slotMatch(2, 11), tapped(11), tapped(9)}
            << QList<int>{2} << QStringList{};
        QTest::newRow("one peer number for two slots")
            << QStringList{slotMatch(2, 9), slotMatch(3, 9),  tapped(9), tapped(3),
                           tapped(10),      slotMatch(3, 10), tapped(10)}
            << QList<int>{2, 3} << QStringList{};
        QTest::newRow("a placement number repeated")
            << QStringList{placementSlot(9), placed(100, 100, 1, 16),
                           placementSlot(9), placed(200, 100, 1, 16),
                           tapped(5),        tapped(9)}
            << QList<int>{4} << QStringList{slotMatch(9, 4) + "+"};
        QTest::newRow("placement numbers that are no slot numbers")
            << QStringList{placementSlot(0),  placed(100, 100, 1, 16),
                           placementSlot(-3), placed(200, 100, 1, 16),
                           tapped(0),         tapped(-3),
                           tapped(4),         tapped(5)}
            << QList<int>{} << QStringList{};
        QTest::newRow("a numbered placement refused")
            << QStringList{placementSlot(1), placed(100, 100, 7, 16), tapped(1)} << QList<int>{}
            << QStringList{};
        QTest::newRow("a number waiting for its placement")
            << QStringList{placementSlot(9), tapped(1), placed(100, 100, 1, 16), tapped(9)}
            << QList<int>{1, 4} << QStringList{slotMatch(9, 4) + "+"};
        QTest::newRow("a later number replaces an earlier one")
            << QStringList{placementSlot(8), placementSlot(9), placed(100, 100, 1, 16), tapped(8),
                           tapped(9)}
            << QList<int>{4} << QStringList{slotMatch(9, 4) + "+"};
        QTest::newRow("numbers that cannot be read")
            << QStringList{"090:",
                           "090:x",
                           "090:99999",
                           "091:" + field(2),
                           "091:" + field(2) + field(9) + "x",
                           "091:two       nine      ",
                           tapped(9),
                           tapped(2)}
            << QList<int>{} << QStringList{};
    }

    void hostileSlotNumbers()
    {
        QFETCH(QStringList, frames);
        QFETCH(QList<int>, tappedSlots);
        QFETCH(QStringList, answers);
        auto host = makeSide(Seat::Host);
        host->receiveEach({"002:Bo", placed(5000, 500, 1, 16), "092:"});
        host->game.placement().placeCard(0, 1000, 6592, 16, 0);
        host->game.placement().placeCard(0, 1770, 6592, 16, 0);
        QCOMPARE(host->sent.filter(QRegularExpression("^09")),
                 (QStringList{"092:+", "090:2+", "090:3+"}));
        host->sent.clear();

        host->receiveEach(frames);

        QList<int> marked;
        for (int slot = 1; slot <= host->table().cardcount(); ++slot) {
            if (host->table().slot(slot)->tapped)
                marked.append(slot);
        }
        QCOMPARE(marked, tappedSlots);
        QCOMPARE(host->sent, answers);
        QVERIFY(host->table().cardcount() <= 5);
        // No number of the peer names a slot another of its numbers names.
        QList<int> named;
        for (int peer = -2; peer <= 12; ++peer) {
            const std::optional<int> own = host->game.placement().slotMap().own(peer);
            if (own && host->table().slot(*own)) {
                QVERIFY2(!named.contains(*own), qPrintable(QString::number(peer)));
                named.append(*own);
            }
        }
    }

    // Without the peer's offer, its numbers and answers are not heard and nothing is answered.
    void numbersWithoutAnOfferAreIgnored()
    {
        auto host = makeSide(Seat::Host);
        host->receiveEach(
            {"002:Bo", placementSlot(9), placed(5000, 500, 1, 16), tapped(1), slotMatch(2, 9)});
        host->game.placement().placeCard(0, 1000, 6592, 16, 0);
        host->receiveEach({tapped(2), tapped(9)});
        QCOMPARE(host->sent.filter(QRegularExpression("^09")), QStringList{});
        QVERIFY(host->table().slot(1)->tapped && host->table().slot(2)->tapped);
    }
};

QTEST_GUILESS_MAIN(TestCrossings)
#include "tst_crossings.moc"
