/*
 * Exercises one side of the card-table game against a real card database and deck files read from
 * the program folder: dealing and shuffling, numbered table slots, moves between piles, chat log
 * files, and the limits put on messages from the peer. It uses two harnesses. Table wires the
 * state, chat, events and the placement, dealing and moves units by hand, and records each
 * outgoing message as its encoded frame. makeGame builds a whole Game whose log lands in a
 * temporary folder. Results are checked as encoded frames, chat lines and pile contents.
 * initTestCase must open the database first, because card names, main types and known ids all come
 * from it.
 */
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/game.h"
#include "tablenet/game/moves.h"
#include "tablenet/link/frame.h"

#include <QDir>
#include <QFile>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

// The folder comes from a build macro; the database file and every deck file are read from
// directly below it.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
// The player's stockpile picture, as the table window lays it out for the host.
const QRect ownStockpile(0, 6592, 750, 840);

// Counts how the shuffle draws, so a test can tell eight passes over the whole pile.
class CountingRandom : public RandomSource
{
public:
    // Every shuffle must call reseed exactly once, even on an empty pile, and the shuffle test
    // checks this count.
    int reseeds = 0;
    // The shuffle test expects eight draws per card in the pile, so an empty pile gives 0 draws
    // and three cards give 24.
    int draws = 0;
    double value = 0.0;
    void reseed() override { ++reseeds; }
    // Each draw counts itself and returns the same fixed value, so a shuffle's result depends on
    // the pile alone and can be written down in the test data.
    double uniform() override
    {
        ++draws;
        return value;
    }
};

// On a read failure this only prints the error and returns the default-built deck, so the calling
// test goes on and fails at its own checks.
Deck readDeck(const QString& name)
{
    Deck deck;
    QString error;
    if (!DeckFile::read(programDir + u'/' + name, &deck, &error))
        qWarning("%s", qPrintable(error));
    return deck;
}

// Keeps pile order, so comparing the lists checks both which cards are in the pile and where each
// one lies.
QList<qint16> ids(const QList<PileCard>& pile)
{
    QList<qint16> result;
    for (const PileCard& card : pile)
        result.append(card.id);
    return result;
}

// Builds made-up pile cards that carry only an id and a name; these ids need not exist in the
// database.
QList<PileCard> pileOf(QList<qint16> cardIds)
{
    QList<PileCard> pile;
    for (qint16 id : cardIds) {
        PileCard card;
        card.id = id;
        // The name is padded to 40 characters, the width dealt names have, so tests trim it before
        // comparing; for example id 2 shows in chat as "Card 2".
        card.name = QStringLiteral("Card %1").arg(id).leftJustified(40);
        pile.append(card);
    }
    return pile;
}

// One side's state with the units under test, as the game wires them; every message sent is
// kept as its frame.
struct Table
{
    // C++ builds members in declaration order, so state, chat and events must come before context,
    // which refers to them, and context before placement, dealing and moves, which are given it
    // (and placement) when they are built.
    GameState state;
    ChatLog chat;
    GameEvents events;
    TableContext context;
    Placement placement{context};
    Dealing dealing{context, placement};
    // The fixed table of 11415 by 9155 twips is the area that the peer-move tests expect
    // out-of-range places to be held inside.
    Moves moves{context, placement, QSize(11415, 9155)};
    QStringList sent;

    // Seats this side as "Ann". Each messageReady is then encoded and appended to sent in emission
    // order, so tests compare whole frame sequences.
    Table(const CardDatabase& cards, RandomSource& random, Seat seat)
        : context{state, chat, events, cards, random}
    {
        state.seat(seat, QStringLiteral("Ann"));
        QObject::connect(&events, &GameEvents::messageReady,
                         [this](const Protocol::Message& m) { sent.append(Protocol::encode(m)); });
    }
};

} // namespace

// Opens the card database once for all tests and keeps one temporary folder for every log the
// games write.
class TestGame : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    // By default QTemporaryDir deletes its folder when destroyed, so the logs written by the tests
    // do not outlive the run.
    QTemporaryDir m_logs;

    // A whole game of "Ann", its log in a temporary folder.
    std::unique_ptr<Game> makeGame(RandomSource& random, Seat seat)
    {
        auto game = std::make_unique<Game>(m_cards, random);
        game->seat(seat, "Ann");
        // The log goes into the first folder when it can be written there, otherwise into the
        // "fallback" subfolder, as unwritableProgramFolderMovesTheLog checks.
        game->setLogFolders(m_logs.path(), m_logs.filePath("fallback"));
        return game;
    }

    // Returns the first card in database order whose main type matches exactly. It returns 0 when
    // none does, and callers treat 0 as "not found".
    qint16 firstCardOfType(const QString& mainType)
    {
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == mainType)
                return card.id;
        }
        return 0;
    }

private slots:
    // Runs before every test function; if the database won't open, the run stops with the
    // database's own error text.
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    // Solo uses index 0 both for this side and for the opponent; the host is 0 against 1, and the
    // joiner is the reverse. ownsLower is the expected value of ownsStockpile(true).
    void seats_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<int>("myindex");
        QTest::addColumn<int>("oppindex");
        QTest::addColumn<bool>("solomode");
        QTest::addColumn<bool>("isjoiner");
        QTest::addColumn<bool>("ownsLower");
        QTest::newRow("solo") << int(Seat::Solo) << 0 << 0 << true << false << true;
        QTest::newRow("host") << int(Seat::Host) << 0 << 1 << false << false << true;
        QTest::newRow("joiner") << int(Seat::Joiner) << 1 << 0 << false << true << false;
    }

    // The own name is known as soon as the seat is taken. Both names count as known only in solo,
    // until setOpponentName supplies the other one.
    void seats()
    {
        QFETCH(int, seat);
        GameState state;
        state.seat(Seat(seat), "Ann");
        QTEST(state.myindex(), "myindex");
        QTEST(state.oppindex(), "oppindex");
        QTEST(state.solomode(), "solomode");
        QTEST(state.isjoiner(), "isjoiner");
        QTEST(state.ownsStockpile(true), "ownsLower");
        // In every seat exactly one of the two stockpiles belongs to this side.
        QCOMPARE(state.ownsStockpile(false), !state.ownsStockpile(true));
        QCOMPARE(state.playerName(state.myindex()), QStringLiteral("Ann"));
        QCOMPARE(state.bothNamesKnown(), Seat(seat) == Seat::Solo);
        state.setOpponentName("Bo");
        QVERIFY(state.bothNamesKnown());
    }

    // Vanguard deals 5 to the hand and keeps 55 in the stockpile, 60 cards in all. Nothing goes to
    // the table.
    void ordinaryDeckDealsFiveAndKeepsFiftyFive()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Solo);
        const Deck deck = readDeck("Vanguard.ZDK");
        QVERIFY(table.dealing.initialize(deck, ownStockpile));

        QCOMPARE(table.state.handcount(), 5);
        QCOMPARE(table.state.stockcount(), 55);
        QCOMPARE(table.state.stockpileStatus(), QStringLiteral("Stockpile: 55"));
        QCOMPARE(table.state.table().cardcount(), 0);
        // Hand and stockpile together must hold the deck entries expanded by count: no card lost
        // or duplicated, whatever the shuffle order.
        QList<qint16> dealt = ids(table.state.hand()) + ids(table.state.stockpile());
        QList<qint16> expected;
        for (const DeckEntry& entry : deck.entries)
            expected += QList<qint16>(entry.count, entry.id);
        // Sorting both lists takes the random shuffle order out of the comparison.
        std::sort(dealt.begin(), dealt.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(dealt, expected);
        QCOMPARE(table.state.hand().first().name.size(), 40);
    }

    // Worked numbers: the stockpile picture starts at left 0 and is 750 wide, so the first card
    // goes to 0 + 750 + 20 = 770, and the next ones to 1540, 2310, 3080 and 3850, all at the
    // picture's top, 6592.
    void cardsThatBeginInPlayStandInOneRow()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        QVERIFY(table.dealing.initialize(readDeck("Outpost.ZDK"), ownStockpile));

        // Three Forward Supply Caches (80), the Citadel (241) and the Garrison Sentinel (35),
        // in one row from 20 twips right of the stockpile picture, each 770 twips further on.
        const QStringList expected = {
            "004:Dropped Forward Supply Cache to table from deck.+",
            "010:770       6592      0         80        F+",
            "010:1540      6592      0         80        F+",
            "010:2310      6592      0         80        F+",
            "004:Dropped Citadel of the Ninth Forge to table from deck.+",
            "010:3080      6592      0         241       F+",
            "004:Dropped Garrison Sentinel to table from deck.+",
            "010:3850      6592      0         35        F+",
        };
        // Each kind of card is announced once in a chat frame (004) before its placement frames
        // (010), so the three caches share a single announcement.
        QCOMPARE(table.sent, expected);
        const QList<int> lefts = {770, 1540, 2310, 3080, 3850};
        const QList<qint16> cardIds = {80, 80, 80, 241, 35};
        // Host cards that begin in play are placed face up (hdn 0) with owner 0, in slots 1 to 5
        // in the order they are announced.
        QCOMPARE(table.state.table().cardcount(), 5);
        for (int slot = 1; slot <= 5; ++slot) {
            const TableSlot* placed = table.state.table().slot(slot);
            QCOMPARE(placed->card.id, cardIds[slot - 1]);
            QCOMPARE(placed->x, lefts[slot - 1]);
            QCOMPARE(placed->y, 6592);
            QCOMPARE(placed->card.hdn, qint16(0));
            QCOMPARE(placed->card.owner, qint16(0));
        }
        // The five cards that begin in play leave 55 cards for the stockpile and the hand
        // together.
        QCOMPARE(table.state.stockcount() + table.state.handcount(), 55);
        // Only the drop announcements reach the chat, one line per card kind, each ended with CR
        // LF.
        QCOMPARE(table.chat.text(), "Dropped Forward Supply Cache to table from deck.\r\n"
                                    "Dropped Citadel of the Ninth Forge to table from deck.\r\n"
                                    "Dropped Garrison Sentinel to table from deck.\r\n");
    }

    // The three-card Scouts deck gets no hand: all three cards stay in the stockpile.
    void smallDeckDealsNoHand()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Solo);
        QVERIFY(table.dealing.initialize(readDeck("Scouts.ZDK"), ownStockpile));
        QCOMPARE(table.state.handcount(), 0);
        QCOMPARE(table.state.stockcount(), 3);
    }

    // Solo still places the five Outpost cards, draws and chats locally, but never emits
    // messageReady. The chat line appears under the player's own name.
    void soloSendsNothing()
    {
        SeededRandom random(7);
        auto game = makeGame(random, Seat::Solo);
        QSignalSpy messages(game.get(), &Game::messageReady);
        game->begin(readDeck("Outpost.ZDK"), ownStockpile);
        game->dealing().drawcards(1, 1);
        game->talk().sendChat("hello");
        QCOMPARE(game->state().table().cardcount(), 5);
        QCOMPARE(messages.count(), 0);
        QVERIFY(game->chat().text().endsWith("Ann:hello\r\n"));
    }

    // -31000 appears in two entries but is listed only once, in first-seen order. The refused deck
    // deals nothing and writes nothing to chat.
    void unknownCardsRefuseTheDeck()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Solo);
        Deck deck = readDeck("Vanguard.ZDK");
        // The bad entry is inserted in the middle as well as appended, so both checks must look at
        // every entry and not only the last ones.
        deck.entries.insert(1, DeckEntry{-31000, 2, "Nobody knows"});
        deck.entries.append(DeckEntry{-31000, 1, "Nobody knows"});
        deck.entries.append(DeckEntry{-30999, 1, "Nor this"});

        QCOMPARE(Dealing::unknownCardIds(deck, m_cards), (QList<qint16>{-31000, -30999}));
        QVERIFY(!table.dealing.initialize(deck, ownStockpile));
        QCOMPARE(table.state.stockcount(), 0);
        QCOMPARE(table.state.handcount(), 0);
        QCOMPARE(table.state.table().cardcount(), 0);
        QVERIFY(table.chat.text().isEmpty());
    }

    // The host offers the slot exchange, greets and deals at once; the joiner deals only once
    // the host's name has come, so the host's opening placements take the first slots on both
    // tables.
    void whoDealsWhen_data()
    {
        QTest::addColumn<int>("seat");
        QTest::addColumn<bool>("dealtAtOnce");
        QTest::addColumn<QStringList>("firstSent");
        QTest::newRow("host") << int(Seat::Host) << true << QStringList{"092:+", "001:+"};
        QTest::newRow("joiner") << int(Seat::Joiner) << false << QStringList{"002:Ann+"};
        QTest::newRow("solo") << int(Seat::Solo) << true << QStringList{};
    }

    void whoDealsWhen()
    {
        QFETCH(int, seat);
        QFETCH(bool, dealtAtOnce);
        QFETCH(QStringList, firstSent);
        // The seat comes from the data row; deals are counted through the dealt signal and frames
        // are recorded separately.
        SeededRandom random(7);
        auto game = makeGame(random, Seat(seat));
        QStringList sent;
        connect(game.get(), &Game::messageReady,
                [&sent](const Protocol::Message& m) { sent.append(Protocol::encode(m)); });
        QSignalSpy dealt(game.get(), &Game::dealt);

        game->begin(readDeck("Vanguard.ZDK"), ownStockpile);
        QCOMPARE(dealt.count(), dealtAtOnce ? 1 : 0);
        QCOMPARE(game->state().handcount(), dealtAtOnce ? 5 : 0);
        if (Seat(seat) == Seat::Joiner) {
            // Before the host's name arrives the joiner has no log open; the final check shows
            // that each seat has one by the end.
            QVERIFY(game->chat().logpath().isEmpty());
            // Hello alone does not start the deal; only the PlayerName frame that follows does.
            game->receive(Protocol::Hello{});
            QCOMPARE(dealt.count(), 0);
            game->receive(Protocol::PlayerName{"Bo"});
            QCOMPARE(dealt.count(), 1);
            QCOMPARE(game->state().handcount(), 5);
            // A name repeated by the peer deals nothing twice.
            game->receive(Protocol::PlayerName{"Bo"});
            QCOMPARE(dealt.count(), 1);
        }
        // Only the leading frames are compared, because later frames (placements, chat) can follow
        // in sent.
        QCOMPARE(sent.mid(0, firstSent.size()), firstSent);
        QVERIFY(!game->chat().logpath().isEmpty());
    }

    void openLogNamesItByTheStartSecond()
    {
        SeededRandom random(7);
        auto game = makeGame(random, Seat::Solo);
        // The clock is injected so the log name is fixed: the number in it is the start second
        // taken from this clock.
        game->setClock([] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); });
        game->chat().append("Bo:early");
        game->openLog();
        const QString path = QDir(m_logs.path()).filePath("game3155673600.log");
        QCOMPARE(game->chat().logpath(), path);
        // Chat written before the log opens is kept, and the log's path, in native separators, is
        // appended as the next line.
        QCOMPARE(game->chat().text(), "Bo:early\r\n" + QDir::toNativeSeparators(path) + "\r\n");
        QVERIFY(QFile::exists(path));
    }

    void unwritableProgramFolderMovesTheLog()
    {
        SeededRandom random(7);
        auto game = makeGame(random, Seat::Solo);
        // A folder below a plain file can never be created, whoever runs the test.
        const QString plainFile = m_logs.filePath("not-a-folder");
        QFile file(plainFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        const QString fallback = m_logs.filePath("fallback");
        // The first folder lies below a plain file, so openLog has to write into the fallback
        // folder.
        game->setLogFolders(plainFile + "/programs", fallback);
        game->openLog();

        const QString logpath = game->chat().logpath();
        QVERIFY(logpath.startsWith(fallback));
        QVERIFY(QFile::exists(logpath));
        const QStringList lines = game->chat().text().split("\r\n", Qt::SkipEmptyParts);
        // Exactly two lines result: one naming the fallback folder, and then the path of the log
        // actually opened.
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QDir::toNativeSeparators(fallback)));
        QCOMPARE(lines[1], QDir::toNativeSeparators(logpath));
    }

    // The pile is cards 1, 2, 3 with 1 on top. A draw returns 0 on success. It returns -1 when the
    // number is negative or larger than the pile, and then it moves nothing and sends nothing. A
    // draw of 0 is still announced.
    void drawcardsEdges_data()
    {
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<qint16>>("hand");
        QTest::addColumn<QList<qint16>>("left");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("two from the top") << 2 << 0 << QList<qint16>{1, 2} << QList<qint16>{3}
                                          << QStringList{"004:Draws 2 cards.+"};
        QTest::newRow("none still reports") << 0 << 0 << QList<qint16>{} << QList<qint16>{1, 2, 3}
                                            << QStringList{"004:Draws 0 cards.+"};
        QTest::newRow("all empties the pile") << 3 << 0 << QList<qint16>{1, 2, 3} << QList<qint16>{}
                                              << QStringList{"004:Draws 3 cards.+"};
        QTest::newRow("more than the pile")
            << 4 << -1 << QList<qint16>{} << QList<qint16>{1, 2, 3} << QStringList{};
        QTest::newRow("negative") << -1 << -1 << QList<qint16>{} << QList<qint16>{1, 2, 3}
                                  << QStringList{};
    }

    void drawcardsEdges()
    {
        QFETCH(int, num);
        QFETCH(int, result);
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        // setStockpile fills the stockpile directly, so no deal or shuffle runs and the top card
        // is id 1.
        table.state.setStockpile(pileOf({1, 2, 3}));

        QCOMPARE(table.dealing.drawcards(num, 1), result);
        QTEST(ids(table.state.hand()), "hand");
        QTEST(ids(table.state.stockpile()), "left");
        QTEST(table.sent, "sent");
        // What the peer is told stands in the own chat too, under the player's name.
        QFETCH(QStringList, sent);
        // The regular expression turns "004:Draws 2 cards.+" into "Ann:Draws 2 cards.", so the own
        // chat must hold exactly the announced text; refused rows expect an empty chat.
        const QStringList told = sent.replaceInStrings(QRegularExpression("^004:(.*)\\+$"),
                                                       QStringLiteral("Ann:\\1"));
        QCOMPARE(table.chat.text().split("\r\n", Qt::SkipEmptyParts), told);
    }

    void shuffleIsAPermutation()
    {
        // With this fixed seed the shuffle is known to change the order, so the inequality check
        // below is repeatable.
        SeededRandom random(2024);
        Table table(m_cards, random, Seat::Solo);
        QList<qint16> before;
        for (int id = 1; id <= 60; ++id)
            before.append(qint16(id % 20));
        table.state.setStockpile(pileOf(before));
        table.dealing.shuffle_deck();
        QList<qint16> after = ids(table.state.stockpile());
        // The sorted comparison below proves the multiset is kept; this check makes sure the
        // shuffle did reorder it.
        QVERIFY(after != before);
        std::sort(after.begin(), after.end());
        std::sort(before.begin(), before.end());
        QCOMPARE(after, before);
    }

    void shuffleMakesEightPassesOverTheWholePile_data()
    {
        QTest::addColumn<QList<qint16>>("pile");
        QTest::addColumn<QList<qint16>>("shuffled");
        QTest::newRow("empty") << QList<qint16>{} << QList<qint16>{};
        QTest::newRow("one card") << QList<qint16>{1} << QList<qint16>{1};
        // A draw of 0 always picks the first card as partner. Were partners drawn from j on,
        // the pile would stay as it was; drawn from the whole pile, each pass turns (a b c)
        // into (c a b), and eight passes leave (b c a).
        QTest::newRow("three cards") << QList<qint16>{1, 2, 3} << QList<qint16>{2, 3, 1};
    }

    void shuffleMakesEightPassesOverTheWholePile()
    {
        QFETCH(QList<qint16>, pile);
        CountingRandom random;
        Table table(m_cards, random, Seat::Solo);
        table.state.setStockpile(pileOf(pile));
        table.dealing.shuffle_deck();
        // A single reseed per shuffle, even for the empty pile, which makes no draws at all.
        QCOMPARE(random.reseeds, 1);
        QCOMPARE(random.draws, 8 * int(pile.size()));
        QTEST(ids(table.state.stockpile()), "shuffled");
    }

    void slotsAreNumberedInOrderAndNeverReused()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        // Numbers are handed out from 1 in placement order, whether this side places the card, the
        // peer does (Origin::Peer) or placeAndSend does.
        QCOMPARE(table.placement.placeCard(0, 100, 100, 16, 0), 1);
        QCOMPARE(table.placement.placeCard(1, 200, 100, 16, 0, Placement::Origin::Peer), 2);
        QCOMPARE(table.placement.placeAndSend(0, 300, 100, 16, 0), 3);
        // takeOff drops slot 2 from the stacking order, but its number is not given out again: the
        // next placement gets 4, and cardcount still counts 4 numbers.
        table.state.table().takeOff(2);
        QCOMPARE(table.placement.placeCard(0, 400, 100, 16, 0), 4);
        QCOMPARE(table.state.table().cardcount(), 4);
        // Every placement of this side is announced once; the peer's is not echoed.
        QCOMPARE(table.sent, (QStringList{"010:100       100       0         16        F+",
                                          "010:300       100       0         16        F+",
                                          "010:400       100       0         16        F+"}));
        QCOMPARE(table.state.table().stackingOrder(), (QList<int>{1, 3, 4}));
        // Slot 0 and any number past the last one issued have no record, so slot returns null.
        QVERIFY(!table.state.table().slot(0));
        QVERIFY(!table.state.table().slot(5));
    }

    void placementsShowTheirPicture_data()
    {
        QTest::addColumn<QString>("mainType");
        QTest::addColumn<int>("hdn");
        QTest::addColumn<int>("picture");
        QTest::addColumn<QString>("frameEnd");
        // The picture follows the card's main type. Any nonzero hdn, here -1, gives the Hidden
        // picture and turns the frame's last flag from F to T.
        QTest::newRow("'Vude is blue") << "'Vude" << 0 << int(CardPicture::Blue) << "F+";
        QTest::newRow("Command is green") << "Command" << 0 << int(CardPicture::Green) << "F+";
        QTest::newRow("Mission is red") << "Mission" << 0 << int(CardPicture::Red) << "F+";
        QTest::newRow("Vehicle is red") << "Vehicle" << 0 << int(CardPicture::Red) << "F+";
        QTest::newRow("face down is black") << "'Vude" << -1 << int(CardPicture::Hidden) << "T+";
    }

    void placementsShowTheirPicture()
    {
        QFETCH(QString, mainType);
        QFETCH(int, hdn);
        QFETCH(int, picture);
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        // The card is the first one of the row's main type in the database; 0 would mean the
        // database has no card of that type.
        const qint16 id = firstCardOfType(mainType);
        QVERIFY(id != 0);
        const TableSlot* slot =
            table.state.table().slot(table.placement.placeCard(0, -40, 15, id, hdn));
        QCOMPARE(int(slot->picture), picture);
        // Face down, the record still knows the card; only what is shown changes.
        QCOMPARE(slot->card.id, id);
        // The slot's name is the database name cut to 40 characters; both sides are trimmed
        // because the stored name is padded.
        QCOMPARE(slot->card.name.trimmed(), m_cards.card(id)->name.left(40).trimmed());
        QCOMPARE(slot->label(), hdn ? QStringLiteral("(Hidden)") : slot->card.name.trimmed());
        QCOMPARE(slot->x, -40);
        // A new slot starts unselected, untapped, not depleted and not guarding.
        QVERIFY(!slot->selected && !slot->tapped && !slot->depleted && !slot->guarding);
        QTEST(table.sent.value(0).right(2), "frameEnd");
    }

    // 32767 is the largest value a qint16 holds, so the peer can fill slots 1 to 32767. One more
    // placement is dropped and leaves the table as it was.
    void aPeerCannotPlaceMoreCardsThanSlotNumbersReach()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        const Protocol::CardPlaced placed{0, 0, 1, 16, false};
        // All 32767 placements go through receive, so this test walks through every slot number
        // the peer can reach.
        for (int count = 0; count < 32767; ++count)
            table.placement.receive(placed);
        QCOMPARE(table.state.table().cardcount(), 32767);
        table.placement.receive(placed);
        QCOMPARE(table.state.table().cardcount(), 32767);
        // Placements received from the peer are never echoed back, so nothing is sent at all.
        QVERIFY(table.sent.isEmpty());
    }

    // Moves of the peer naming slots that are not on the table, or absurd places: nothing
    // breaks, no slot appears, and what is on the table keeps its order.
    void badMovesFromThePeer_data()
    {
        // Slot 2 is removed during setup and slot 3 never exists, so the table holds only the
        // numbers 1 and 2.
        QTest::addColumn<int>("slot");
        QTest::addColumn<QPoint>("to");
        QTest::addColumn<QPoint>("lands");
        const QPoint nowhere;
        QTest::newRow("slot 0") << 0 << QPoint(10, 10) << nowhere;
        QTest::newRow("negative slot") << -5 << QPoint(10, 10) << nowhere;
        QTest::newRow("beyond the last slot") << 3 << QPoint(10, 10) << nowhere;
        QTest::newRow("largest slot number") << 32767 << QPoint(10, 10) << nowhere;
        QTest::newRow("a card that left the table") << 2 << QPoint(10, 10) << nowhere;
        // Held on the table of 11415 x 9155 twips, 75 twips inside its far edges.
        QTest::newRow("far off the table") << 1 << QPoint(-32768, 32767) << QPoint(1, 8255);
    }

    // Worked numbers for the far row: the top is held at 9155 - 825 - 75 = 8255 and the left at 1,
    // the same limits the rights test builds from 825 and 75.
    void badMovesFromThePeer()
    {
        QFETCH(int, slot);
        QFETCH(QPoint, to);
        QFETCH(QPoint, lands);
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        // Slot 1 is this side's card at (100, 100); slot 2 is owner 1's card at (900, 100), which
        // the peer removes next.
        table.placement.placeCard(0, 100, 100, 16, 0);
        table.placement.placeCard(1, 900, 100, 16, 0);
        table.moves.receive(Protocol::CardRemoved{2});
        const QList<int> order = table.state.table().stackingOrder();

        table.moves.receive(Protocol::CardMoved{slot, to.x(), to.y()});
        table.moves.receive(Protocol::CardToFront{slot});
        // For the slot 1 row, slot 0 is removed instead, so slot 1 stays on the table and its
        // landing place can be checked.
        table.moves.receive(Protocol::CardRemoved{slot == 1 ? 0 : slot});
        // cardcount stays 2 even though slot 2 left: a removed slot keeps its number and its
        // record, with onTable false.
        QCOMPARE(table.state.table().cardcount(), 2);
        QCOMPARE(table.state.table().stackingOrder(), order);
        QVERIFY(!table.state.table().slot(2)->onTable);
        if (slot == 1)
            QCOMPARE(QPoint(table.state.table().slot(1)->x, table.state.table().slot(1)->y), lands);
    }

    // Ann hosts; her card lies in slot 1, Eve's in slot 2. Eve may place and give only cards of
    // her own, and moves any card only to a place on the table, as Ann's own moves are held:
    // any other frame leaves Ann's table and chat as they were.
    void thePeerActsOnlyWithinItsRights_data()
    {
        // Each row gives the frame from Eve, then the owners and places of slots 1 onward, then
        // the new chat lines, where %1 stands for the card's name.
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QList<int>>("owners");
        QTest::addColumn<QList<QPoint>>("places");
        QTest::addColumn<QStringList>("lines");

        // padfield makes the 10-character fields seen in the frames above, so these helpers build
        // the same 010 (place) and 015 (move) frames.
        const auto field = [](int number) { return Frame::padfield(QString::number(number), 10); };
        const auto placed = [&](int owner, int id) {
            return "010:" + field(100) + field(200) + field(owner) + field(id) + "F";
        };
        const auto moved = [&](int slot, int left, int top) {
            return "015:" + field(slot) + field(left) + field(top);
        };
        const QSize table = BoardLayout::compute().surface.size();
        // The far limits are the table size less 750 and 825, the widths and heights used for a
        // card, and less another 75 twips.
        const int farLeft = table.width() - 750 - 75;
        const int farTop = table.height() - 825 - 75;
        const QPoint ann(3000, 2000);
        const QPoint eve(5000, 2000);

        // Eve gives her own card in slot 2: its owner becomes 0 (Ann), and the chat names the
        // card.
        QTest::newRow("Eve gives her card")
            << "011:2" << QList<int>{0, 0} << QList<QPoint>{ann, eve}
            << QStringList{"Eve gives you %1."};
        QTest::newRow("Eve gives Ann's card")
            << "011:1" << QList<int>{0, 1} << QList<QPoint>{ann, eve} << QStringList{};
        // A placement of Eve's own card becomes slot 3 at (100, 200) with owner 1.
        QTest::newRow("Eve places her card")
            << placed(1, 16) << QList<int>{0, 1, 1} << QList<QPoint>{ann, eve, QPoint(100, 200)}
            << QStringList{};
        QTest::newRow("Eve places a card as Ann's")
            << placed(0, 9999) << QList<int>{0, 1} << QList<QPoint>{ann, eve} << QStringList{};
        QTest::newRow("Eve places a card of nobody's")
            << placed(7, 16) << QList<int>{0, 1} << QList<QPoint>{ann, eve} << QStringList{};
        // Moving Ann's card to a place inside the table is allowed and takes effect.
        QTest::newRow("Eve moves Ann's card on the table")
            << moved(1, 4000, 3000) << QList<int>{0, 1} << QList<QPoint>{QPoint(4000, 3000), eve}
            << QStringList{};
        // Out-of-range places are held at the limits: the far corner at (farLeft, farTop), a far
        // left at 1, and a place above the table at top 1.
        QTest::newRow("Eve moves a card past the far corner")
            << moved(2, 32767, 32767) << QList<int>{0, 1}
            << QList<QPoint>{ann, QPoint(farLeft, farTop)} << QStringList{};
        QTest::newRow("Eve moves a card far off to the lower left")
            << moved(1, -32768, 32767) << QList<int>{0, 1} << QList<QPoint>{QPoint(1, farTop), eve}
            << QStringList{};
        QTest::newRow("Eve moves a card above the table")
            << moved(2, 200, -5000) << QList<int>{0, 1} << QList<QPoint>{ann, QPoint(200, 1)}
            << QStringList{};
    }
    void thePeerActsOnlyWithinItsRights()
    {
        QFETCH(QString, frame);
        QFETCH(QList<int>, owners);
        QFETCH(QList<QPoint>, places);
        QFETCH(QStringList, lines);

        SeededRandom random(7);
        std::unique_ptr<Game> game = makeGame(random, Seat::Host);
        // Eve is set as the opponent so that the chat line reads "Eve gives you ...".
        game->state().setOpponentName(QStringLiteral("Eve"));
        game->placement().placeCard(0, 3000, 2000, 16, 0);
        // This frame gives Eve's card (owner 1) slot 2 at (5000, 2000), after Ann's own card in
        // slot 1.
        game->receive(*Protocol::decode(QStringLiteral("010:5000      2000      1         16"
                                                       "        F")));
        // This counts characters, not lines; only the chat text that the frame under test adds is
        // compared.
        const qsizetype linesBefore = game->chat().text().size();

        const std::optional<Protocol::Message> message = Protocol::decode(frame);
        QVERIFY(message);
        game->receive(*message);

        const TableCards& table = game->state().table();
        QList<int> ownersAfter;
        QList<QPoint> placesAfter;
        for (int slot = 1; slot <= table.cardcount(); ++slot) {
            ownersAfter.append(table.slot(slot)->card.owner);
            placesAfter.append(QPoint(table.slot(slot)->x, table.slot(slot)->y));
        }
        QCOMPARE(ownersAfter, owners);
        QCOMPARE(placesAfter, places);
        // The expected chat uses the database name of card 16, cut to 40 characters and trimmed,
        // the same way slot names are built.
        const QString name = m_cards.card(16)->name.left(40).trimmed();
        QStringList expected;
        for (const QString& line : lines)
            expected.append(line.arg(name));
        QCOMPARE(game->chat().text().mid(linesBefore).split("\r\n", Qt::SkipEmptyParts), expected);
    }

    // A move of a card that left the table while it was being dragged moves nothing.
    void aCardGoneDuringItsDragStaysGone()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        table.placement.placeCard(0, 100, 100, 16, 0);
        // Clearing here means the later checks see only frames caused by the steps after the
        // placement.
        table.sent.clear();
        table.moves.receive(Protocol::CardRemoved{1});
        table.moves.moveOnTable(1, QPoint(3000, 3000), QPoint(10, 10));
        table.moves.pressCard(1, false);
        table.moves.tableToPile(Pile::Hand);
        QVERIFY(table.sent.isEmpty());
        QVERIFY(table.state.hand().isEmpty());
        // The removed slot keeps its record, so its place can still be read, and it stays where it
        // was placed.
        QCOMPARE(QPoint(table.state.table().slot(1)->x, table.state.table().slot(1)->y),
                 QPoint(100, 100));
    }

    // Lists and the peer can name rows that are not in the pile: only real rows move.
    void pileRowsOutsideThePileMoveNothing()
    {
        // Solo seat, so sent is not checked. The hand gets cards 1, 2, 3 at rows 0 to 2.
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Solo);
        table.state.setStockpile(pileOf({1, 2, 3}));
        table.state.drawToHand(3);
        // Rows -1 and 7 are ignored and row 1, named twice, moves once: card 2 goes to the
        // scrapheap, and the hand keeps 1 and 3.
        table.moves.pileToPile(Pile::Hand, {-1, 1, 1, 7}, Pile::Scrapheap);
        QCOMPARE(ids(table.state.hand()), (QList<qint16>{1, 3}));
        QCOMPARE(ids(table.state.scrapheap()), (QList<qint16>{2}));
        const OperationResult drop =
            table.moves.pileToTable(Pile::Hand, {5}, QPoint(3000, 3000), false);
        QCOMPARE(table.state.table().cardcount(), 0);
        QCOMPARE(drop.kind, OperationResult::Kind::Refused);
    }

    // Each command that asks first, run with the player's answer as a game in progress stands
    // when the answer comes: what it asks, and then what it does or why it is refused. Between
    // the question and the answer the peer may change the table ("meanwhile").
    void commandsTakeTheAnswers_data()
    {
        // Each row gives the command, the seat, the question expected, an optional change by the
        // peer, the answer given, the expected refusal, and then the expected chat lines, frames,
        // hand count and stockpile count.
        QTest::addColumn<QString>("command");
        QTest::addColumn<Seat>("seat");
        QTest::addColumn<QString>("question");
        QTest::addColumn<QString>("meanwhile");
        QTest::addColumn<double>("answer");
        QTest::addColumn<QString>("refusal");
        QTest::addColumn<QStringList>("lines");
        QTest::addColumn<QStringList>("frames");
        QTest::addColumn<int>("handcount");
        QTest::addColumn<int>("stockcount");

        const QStringList none;
        const Seat host = Seat::Host;
        // The stockpile is cards 1 to 10 with 1 on top. Draw 2 leaves hand 2 and stockpile 8, and
        // an answer of 2.5 draws 2 as well. A revealed top card leaves 9, so asking for 10 is
        // refused.
        QTest::newRow("give") << "give" << host << "Are you Sure?"
                              << "" << 1.0 << "" << QStringList{"%card given to Bob."}
                              << QStringList{"011:1+"} << 0 << 10;
        QTest::newRow("give: the card left the table")
            << "give" << host << "Are you Sure?"
            << "remove the card" << 1.0 << "That card is no longer on the table." << none << none
            << 0 << 10;
        QTest::newRow("give: alone") << "give" << Seat::Solo << "You have no opponent!"
                                     << "" << 1.0 << "" << none << none << 0 << 10;
        QTest::newRow("counters") << "counters" << host << ""
                                  << "" << 1.0 << "" << QStringList{"Counters changed on %card."}
                                  << QStringList{"004:Counters changed on %card.+",
                                                 Protocol::encode(
                                                     Protocol::CardCounters{1, 0, 2, 0, 0})}
                                  << 0 << 10;
        QTest::newRow("counters: the card left the table")
            << "counters" << host << ""
            << "remove the card" << 1.0 << "That card is no longer on the table." << none << none
            << 0 << 10;
        QTest::newRow("draw") << "draw" << host << "How many cards do you draw?"
                              << "" << 2.0 << "" << QStringList{"Ann:Draws 2 cards."}
                              << QStringList{"004:Draws 2 cards.+"} << 2 << 8;
        QTest::newRow("draw: a half draws the even number")
            << "draw" << host << "How many cards do you draw?"
            << "" << 2.5 << "" << QStringList{"Ann:Draws 2 cards."}
            << QStringList{"004:Draws 2 cards.+"} << 2 << 8;
        QTest::newRow("draw: below nothing") << "draw" << host << "How many cards do you draw?"
                                             << "" << -1.0 << "" << none << none << 0 << 10;
        QTest::newRow("draw: the top card was revealed")
            << "draw" << host << "How many cards do you draw?"
            << "reveal my top card" << 10.0 << "You only have 9 left!" << none << none << 0 << 9;
        // Scrap 2 moves Card 1 and Card 2 to the scrapheap, one chat line and one frame each; hand
        // and stockpile are left with 0 and 8.
        QTest::newRow("scrap") << "scrap" << host << "How many cards do you scrap?"
                               << "" << 2.0 << ""
                               << QStringList{"Scrapped Card 1.", "Scrapped Card 2."}
                               << QStringList{"004:Scrapped Card 1.+", "004:Scrapped Card 2.+"} << 0
                               << 8;
        QTest::newRow("scrap: the top card was revealed")
            << "scrap" << host << "How many cards do you scrap?"
            << "reveal my top card" << 10.0 << "You only have 9 left!" << none << none << 0 << 9;
        // The mulligan draws 5 and then announces itself, which leaves 5 in the hand and 5 in the
        // stockpile. It is refused once the peer has put a card on the table.
        QTest::newRow("mulligan") << "mulligan" << host << "Are you sure?"
                                  << "" << 1.0 << ""
                                  << QStringList{"Ann:Draws 5 cards.", "Mulligan."}
                                  << QStringList{"004:Draws 5 cards.+", "004:Mulligan.+"} << 5 << 5;
        QTest::newRow("mulligan: the peer put a card on the table")
            << "mulligan" << host << "Are you sure?"
            << "place a card" << 1.0 << "Can't Mulligan anymore!" << none << none << 0 << 10;
        QTest::newRow("dice") << "dice" << host << "How many dice do I roll?"
                              << "" << 2.0 << "" << QStringList{"Roll 1 - %die", "Roll 2 - %die"}
                              << QStringList{"004:Roll 1 - %die+", "004:Roll 2 - %die+"} << 0 << 10;
        QTest::newRow("dice: eleven") << "dice" << host << "How many dice do I roll?"
                                      << "" << 11.0 << "Illegal value." << none << none << 0 << 10;
        QTest::newRow("opponent's top cards")
            << "opponent's top" << host
            << "How many cards from the top of your opponent's stockpile do you want to view?"
            << "" << 3.0 << "" << none << QStringList{"005:3+"} << 0 << 10;
        QTest::newRow("opponent's top cards: below one")
            << "opponent's top" << host
            << "How many cards from the top of your opponent's stockpile do you want to view?"
            << "" << 0.4 << "Illegal Value!" << none << none << 0 << 10;
        QTest::newRow("opponent's top cards: alone")
            << "opponent's top" << Seat::Solo << "You have no opponent!"
            << "" << 3.0 << "" << none << none << 0 << 10;
        QTest::newRow("own top cards: below one")
            << "own top" << host
            << "How many cards from the top of your stockpile do you want to view?"
            << "" << 0.0 << "Illegal Value!" << none << none << 0 << 10;
        // Row 1 of the stockpile view is Card 2, because rows count from 0. Showing the card sends
        // two lines; hiding it sends one.
        QTest::newRow("to the hand, shown")
            << "to the hand" << host << "Do you show your opponent the card?"
            << "" << 1.0 << ""
            << QStringList{"Ann:Showing you Card 2", "Ann:I moved Card 2 to my hand."}
            << QStringList{"004:Showing you Card 2+", "004:I moved Card 2 to my hand.+"} << 1 << 9;
        QTest::newRow("to the hand, hidden")
            << "to the hand" << host << "Do you show your opponent the card?"
            << "" << 0.0 << "" << QStringList{"Ann:Moved hidden card to my hand."}
            << QStringList{"004:Moved hidden card to my hand.+"} << 1 << 9;
        QTest::newRow("to the hand: the top card was revealed")
            << "to the hand" << host << "Do you show your opponent the card?"
            << "reveal my top card" << 1.0
            << "That card is no longer where it was in your stockpile." << none << none << 0 << 9;
        QTest::newRow("to the hand, alone") << "to the hand" << Seat::Solo << ""
                                            << "" << 0.0 << "" << none << none << 1 << 9;
    }

    void commandsTakeTheAnswers()
    {
        QFETCH(QString, command);
        QFETCH(Seat, seat);
        QFETCH(QString, question);
        QFETCH(QString, meanwhile);
        QFETCH(double, answer);
        QFETCH(QString, refusal);
        QFETCH(QStringList, lines);
        QFETCH(QStringList, frames);
        QFETCH(int, handcount);
        QFETCH(int, stockcount);

        // This seed fixes the dice rolls, but the checks below mask the rolled values.
        SeededRandom random(3);
        std::unique_ptr<Game> game = makeGame(random, seat);
        // Outside solo the opponent's name has to arrive first; the give question in solo refuses
        // with "You have no opponent!".
        if (seat != Seat::Solo)
            game->receive(Protocol::PlayerName{QStringLiteral("Bob")});
        game->state().setStockpile(pileOf({1, 2, 3, 4, 5, 6, 7, 8, 9, 10}));
        const qint16 mission = firstCardOfType(QStringLiteral("Mission"));
        // Only give and counters act on the table, so only they place a Mission card at (3000,
        // 5000); the other commands use slot 0.
        const bool onTable = command == "give" || command == "counters";
        const int slot = onTable ? game->placement().placeCard(0, 3000, 5000, mission, 0) : 0;
        const QString cardName =
            onTable ? game->state().table().slot(slot)->card.name.trimmed() : QString();
        QStringList sent;
        connect(game.get(), &Game::messageReady, this,
                [&sent](const Protocol::Message& m) { sent.append(Protocol::encode(m)); });
        // The view of the top three cards and the asked card are taken before the peer acts, so a
        // later reveal leaves the view stale and the move is refused.
        StockpileView view = game->viewers().stockpileView(3);
        const PileCard asked = view.card(1);

        Question asking;
        if (command == "give")
            asking = game->cardCommands().giveQuestion(slot);
        else if (command == "draw")
            asking = StockpileCommands::drawQuestion();
        else if (command == "scrap")
            asking = StockpileCommands::scrapQuestion();
        else if (command == "mulligan")
            asking = game->stockpileCommands().mulliganQuestion();
        else if (command == "dice")
            asking = Turns::diceQuestion();
        else if (command == "opponent's top")
            asking = game->viewers().requestOpponentsTopQuestion();
        else if (command == "own top")
            asking = Viewers::viewTopQuestion();
        else if (command == "to the hand")
            asking.text = view.moveToHandQuestion().value_or(QString());
        QCOMPARE(asking.text, question);
        const QStringList linesBefore = game->chat().text().split("\r\n", Qt::SkipEmptyParts);

        if (meanwhile == "remove the card")
            game->receive(Protocol::CardRemoved{slot});
        else if (meanwhile == "reveal my top card")
            game->receive(Protocol::RevealTop{});
        else if (meanwhile == "place a card")
            game->receive(Protocol::CardPlaced{3000, 1000, 1, mission, false});
        // The frames and chat lines written so far are set aside, so only what the answer causes
        // is compared.
        sent.clear();
        const int chatBefore = int(game->chat().text().split("\r\n", Qt::SkipEmptyParts).size());

        OperationResult result;
        // When the question itself refuses, the command never runs, and the question's text
        // becomes the expected refusal.
        if (asking.kind == Question::Kind::Refused) {
            result = OperationResult::refused(asking.text);
        } else if (command == "give") {
            result = game->cardCommands().give(slot);
        } else if (command == "counters") {
            result = game->cardCommands().changeCounters(slot, {}, {0, 2, 0, 0});
        } else if (command == "draw") {
            result = game->stockpileCommands().drawCards(answer);
        } else if (command == "scrap") {
            result = game->stockpileCommands().scrapCards(answer);
        } else if (command == "mulligan") {
            result = game->stockpileCommands().mulligan();
        } else if (command == "dice") {
            result = game->turns().rollDice(answer);
        } else if (command == "opponent's top") {
            result = game->viewers().requestOpponentsTop(answer);
        } else if (command == "own top") {
            OwnViewing viewing;
            result = game->viewers().viewTopOfStockpile(answer, viewing);
        } else if (command == "to the hand") {
            // Any nonzero answer means the card is shown to the opponent.
            result = view.moveToHand(1, asked, answer != 0);
        }

        const QString expectedRefusal =
            asking.kind == Question::Kind::Refused ? asking.text : refusal;
        QCOMPARE(result.refusal, expectedRefusal);
        // A result counts as refused exactly when a refusal text is expected.
        QCOMPARE(result.kind == OperationResult::Kind::Refused, !expectedRefusal.isEmpty());
        QStringList written = game->chat().text().split("\r\n", Qt::SkipEmptyParts).mid(chatBefore);
        // The dice fall as the seeded source gives them; the words around them are fixed.
        static const QRegularExpression die(QStringLiteral("Roll (\\d) - [1-6]"));
        // Dice values are masked as %die in the written lines and the sent frames alike, while the
        // roll numbers are kept.
        written.replaceInStrings(die, QStringLiteral("Roll \\1 - %die"));
        sent.replaceInStrings(die, QStringLiteral("Roll \\1 - %die"));
        // %card is replaced by the table card's trimmed name, which is empty for commands that
        // place no card.
        lines.replaceInStrings(QStringLiteral("%card"), cardName);
        frames.replaceInStrings(QStringLiteral("%card"), cardName);
        QCOMPARE(written, lines);
        QCOMPARE(sent, frames);
        QCOMPARE(game->state().handcount(), handcount);
        QCOMPARE(game->state().stockcount(), stockcount);
        // No card is lost or made: each lies in exactly one place.
        QCOMPARE(game->state().handcount() + game->state().stockcount() +
                     game->state().scrapcount(),
                 10 - (meanwhile == "reveal my top card" ? 1 : 0));
    }

    // Restocked cards go to the bottom: the next draw takes the old top card.
    void restockingAddsToTheBottom()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Solo);
        // Worked numbers: drawing 2 leaves hand {1, 2} and stockpile {3, 4}. Hand row 0 (card 1)
        // goes to the bottom, giving {3, 4, 1}, so the next draw takes 3 and the hand becomes {2,
        // 3}.
        table.state.setStockpile(pileOf({1, 2, 3, 4}));
        table.state.drawToHand(2);
        table.moves.pileToPile(Pile::Hand, {0}, Pile::Stockpile);
        QCOMPARE(ids(table.state.stockpile()), (QList<qint16>{3, 4, 1}));
        QVERIFY(table.dealing.drawcards(1, 0) >= 0);
        QCOMPARE(ids(table.state.hand()), (QList<qint16>{2, 3}));
    }

    void peerPlacementOfAnUnknownCardStillTakesItsSlot()
    {
        SeededRandom random(7);
        Table table(m_cards, random, Seat::Host);
        // The id is not in the database, yet the peer's placement still takes slot 1, and its
        // label shows the id.
        table.placement.receive(Protocol::CardPlaced{0, 0, 1, -32000, false});
        QCOMPARE(table.state.table().slot(1)->label(), QStringLiteral("(Unknown card -32000)"));
        // The unknown card's slot counts, so the next own placement gets 2.
        QCOMPARE(table.placement.placeCard(0, 0, 0, 16, 0), 2);
    }
};

// Builds a main function that runs all the slots without a GUI; the moc include is needed because
// TestGame is declared in this .cpp file.
QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
