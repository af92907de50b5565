#include "carddatabase.h"
#include "deckfile.h"
#include "game.h"
#include "randomsource.h"

#include <QDir>
#include <QFile>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);
// The player's stockpile picture, as the table window lays it out for the host.
const QRect ownStockpile(0, 6592, 750, 840);

// Counts how the shuffle draws, so a test can tell eight passes over the whole pile.
class CountingRandom : public RandomSource
{
public:
    int reseeds = 0;
    int draws = 0;
    double value = 0.0;
    void reseed() override { ++reseeds; }
    double uniform() override
    {
        ++draws;
        return value;
    }
};

Deck readDeck(const QString& name)
{
    Deck deck;
    QString error;
    if (!DeckFile::read(programDir + u'/' + name, &deck, &error))
        qWarning("%s", qPrintable(error));
    return deck;
}

QList<qint16> ids(const QList<PileCard>& pile)
{
    QList<qint16> result;
    for (const PileCard& card : pile)
        result.append(card.id);
    return result;
}

PileCard pileCard(qint16 id)
{
    PileCard card;
    card.id = id;
    card.name = QStringLiteral("Card %1").arg(id).leftJustified(40);
    return card;
}

} // namespace

class TestGame : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_logs;

    // A game whose log goes to a temporary folder, as the solo player or as the host.
    std::unique_ptr<Game> makeGame(RandomSource& random, bool solo)
    {
        auto game = std::make_unique<Game>(m_cards, random);
        game->logFolder = m_logs.path();
        game->fallbackLogFolder = m_logs.filePath("fallback");
        if (solo) {
            game->setupSolo("Ann");
        } else {
            game->myname = "Ann";
            game->playernames[0] = "Ann";
        }
        return game;
    }

    qint16 firstCardOfType(const QString& mainType)
    {
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == mainType)
                return card.id;
        }
        return 0;
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void ordinaryDeckDealsFiveAndKeepsFiftyFive()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        const Deck deck = readDeck("Vanguard.ZDK");
        QVERIFY(game->initialize(deck, ownStockpile));

        QCOMPARE(game->handcount(), 5);
        QCOMPARE(game->stockcount(), 55);
        QCOMPARE(game->stockpileStatus(), QStringLiteral("Stockpile: 55"));
        QCOMPARE(game->table.cardcount(), 0);
        QList<qint16> dealt = ids(game->hand) + ids(game->stockpile);
        QList<qint16> expected;
        for (const DeckEntry& entry : deck.entries)
            expected += QList<qint16>(entry.count, entry.id);
        std::sort(dealt.begin(), dealt.end());
        std::sort(expected.begin(), expected.end());
        QCOMPARE(dealt, expected);
        QCOMPARE(game->hand.first().name.size(), 40);
    }

    void cardsThatBeginInPlayStandInOneRow()
    {
        SeededRandom random(7);
        auto game = makeGame(random, false);
        QSignalSpy frames(game.get(), &Game::frameReady);
        const Deck deck = readDeck("Outpost.ZDK");
        QVERIFY(game->initialize(deck, ownStockpile));

        QStringList expectedFrames;
        QStringList expectedLines;
        int inPlay = 0;
        int slot = 0;
        int x = ownStockpile.right() + 1 + 20;
        for (const DeckEntry& entry : deck.entries) {
            if (!m_cards.card(entry.id)->has(CardFlag::BeginInPlay))
                continue;
            const QString text = "Dropped " + entry.name.trimmed() + " to table from deck.";
            expectedLines.append(text);
            expectedFrames.append("004:" + text + "+");
            for (int copy = 0; copy < entry.count; ++copy) {
                const TableSlot* placed = game->table.slot(++slot);
                QVERIFY(placed);
                QCOMPARE(placed->card.id, entry.id);
                QCOMPARE(placed->x, x);
                QCOMPARE(placed->y, ownStockpile.top());
                QCOMPARE(placed->card.hdn, qint16(0));
                QCOMPARE(placed->card.owner, qint16(0));
                expectedFrames.append(QStringLiteral("010:%1%2%3%4F+")
                                          .arg(QString::number(x), -10)
                                          .arg(QString::number(ownStockpile.top()), -10)
                                          .arg(QString::number(0), -10)
                                          .arg(QString::number(entry.id), -10));
                x += ownStockpile.width() + 20;
                ++inPlay;
            }
        }
        QVERIFY2(inPlay >= 4, "the sample deck holds an entry of three cards that begin in play");
        QCOMPARE(game->table.cardcount(), inPlay);
        QCOMPARE(game->stockcount() + game->handcount(), 60 - inPlay);

        QStringList sent;
        for (const QList<QVariant>& frame : frames)
            sent.append(frame.first().toString());
        QCOMPARE(sent, expectedFrames);
        for (const QString& line : expectedLines)
            QCOMPARE(game->chat.text().count(line + "\r\n"), 1);
    }

    void smallDeckDealsNoHand()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        const Deck deck = readDeck("Scouts.ZDK");
        int cards = 0;
        for (const DeckEntry& entry : deck.entries)
            cards += entry.count;
        QVERIFY(cards < 5);
        QVERIFY(game->initialize(deck, ownStockpile));
        QCOMPARE(game->handcount(), 0);
        QCOMPARE(game->stockcount(), cards);
    }

    void soloSendsNothing()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        QSignalSpy frames(game.get(), &Game::frameReady);
        QVERIFY(game->initialize(readDeck("Outpost.ZDK"), ownStockpile));
        game->drawcards(1, 1);
        game->sendChat("hello");
        QVERIFY(game->table.cardcount() > 0);
        QCOMPARE(frames.count(), 0);
        QVERIFY(game->chat.text().endsWith("Ann:hello\r\n"));
    }

    void unknownCardsRefuseTheDeck()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        Deck deck = readDeck("Vanguard.ZDK");
        deck.entries.insert(1, DeckEntry{-31000, 2, "Nobody knows"});
        deck.entries.append(DeckEntry{-31000, 1, "Nobody knows"});
        deck.entries.append(DeckEntry{-30999, 1, "Nor this"});

        QCOMPARE(Game::unknownCardIds(deck, m_cards), (QList<qint16>{-31000, -30999}));
        QVERIFY(!game->initialize(deck, ownStockpile));
        QCOMPARE(game->stockcount(), 0);
        QCOMPARE(game->handcount(), 0);
        QCOMPARE(game->table.cardcount(), 0);
        QVERIFY(game->chat.text().isEmpty());
        QVERIFY(game->chat.logpath().isEmpty());
    }

    void initializeStartsTheLog()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        game->clock = [] { return QDateTime(QDate(2000, 1, 1), QTime(0, 0)); };
        QVERIFY(game->initialize(readDeck("Vanguard.ZDK"), ownStockpile));
        const QString path = QDir(m_logs.path()).filePath("game3155673600.log");
        QCOMPARE(game->chat.logpath(), path);
        QCOMPARE(game->chat.text(), QDir::toNativeSeparators(path) + "\r\n");
        QFile log(path);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QCOMPARE(log.readAll(),
                 "\xEF\xBB\xBF" + (QDir::toNativeSeparators(path) + "\r\n\r\n").toUtf8());
    }

    void unwritableProgramFolderMovesTheLog()
    {
        SeededRandom random(7);
        auto game = makeGame(random, true);
        // A folder below a plain file can never be created, whoever runs the test.
        const QString plainFile = m_logs.filePath("not-a-folder");
        QFile file(plainFile);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.close();
        game->logFolder = plainFile + "/programs";
        QVERIFY(game->initialize(readDeck("Scouts.ZDK"), ownStockpile));

        const QString logpath = game->chat.logpath();
        QVERIFY(logpath.startsWith(game->fallbackLogFolder));
        QVERIFY(QFile::exists(logpath));
        const QStringList lines = game->chat.text().split("\r\n", Qt::SkipEmptyParts);
        QCOMPARE(lines.size(), 2);
        QVERIFY(lines[0].contains(QDir::toNativeSeparators(game->fallbackLogFolder)));
        QCOMPARE(lines[1], QDir::toNativeSeparators(logpath));
    }

    void drawcardsEdges_data()
    {
        QTest::addColumn<int>("stock");
        QTest::addColumn<int>("num");
        QTest::addColumn<int>("result");
        QTest::addColumn<QList<qint16>>("hand");
        QTest::addColumn<QList<qint16>>("left");
        QTest::addColumn<QStringList>("sent");
        QTest::newRow("two from the top")
            << 4 << 2 << 0 << QList<qint16>{1, 2} << QList<qint16>{3, 4}
            << QStringList{"004:Draws 2 cards.+"};
        QTest::newRow("none still reports")
            << 3 << 0 << 0 << QList<qint16>{} << QList<qint16>{1, 2, 3}
            << QStringList{"004:Draws 0 cards.+"};
        QTest::newRow("all empties the pile")
            << 3 << 3 << 0 << QList<qint16>{1, 2, 3} << QList<qint16>{}
            << QStringList{"004:Draws 3 cards.+"};
        QTest::newRow("more than the pile")
            << 3 << 4 << -1 << QList<qint16>{} << QList<qint16>{1, 2, 3} << QStringList{};
    }

    void drawcardsEdges()
    {
        QFETCH(int, stock);
        QFETCH(int, num);
        QFETCH(int, result);
        QFETCH(QList<qint16>, hand);
        QFETCH(QList<qint16>, left);
        QFETCH(QStringList, sent);
        SeededRandom random(7);
        auto game = makeGame(random, false);
        for (int id = 1; id <= stock; ++id)
            game->stockpile.append(pileCard(qint16(id)));
        QSignalSpy frames(game.get(), &Game::frameReady);

        QCOMPARE(game->drawcards(num, 1), result);
        QCOMPARE(ids(game->hand), hand);
        QCOMPARE(ids(game->stockpile), left);
        QCOMPARE(game->stockpileStatus(), QStringLiteral("Stockpile: %1").arg(left.size()));
        QStringList frameTexts;
        for (const QList<QVariant>& frame : frames)
            frameTexts.append(frame.first().toString());
        QCOMPARE(frameTexts, sent);
        QVERIFY(game->chat.text().isEmpty());
    }

    void shuffleIsAPermutation()
    {
        SeededRandom random(2024);
        auto game = makeGame(random, true);
        for (int id = 1; id <= 60; ++id)
            game->stockpile.append(pileCard(qint16(id % 20)));
        const QList<qint16> before = ids(game->stockpile);
        game->shuffle_deck();
        QList<qint16> after = ids(game->stockpile);
        QVERIFY(after != before);
        std::sort(after.begin(), after.end());
        QList<qint16> sorted = before;
        std::sort(sorted.begin(), sorted.end());
        QCOMPARE(after, sorted);
    }

    void shuffleMakesEightPassesOverTheWholePile_data()
    {
        QTest::addColumn<int>("cards");
        QTest::newRow("empty") << 0;
        QTest::newRow("one card") << 1;
        QTest::newRow("three cards") << 3;
    }

    void shuffleMakesEightPassesOverTheWholePile()
    {
        QFETCH(int, cards);
        CountingRandom random;
        auto game = makeGame(random, true);
        for (int id = 1; id <= cards; ++id)
            game->stockpile.append(pileCard(qint16(id)));
        game->shuffle_deck();
        QCOMPARE(random.reseeds, 1);
        QCOMPARE(random.draws, 8 * cards);
        // A draw of 0 always picks the first card as partner. Were partners drawn from j on,
        // the pile would stay as it was; drawn from the whole pile, each pass turns (a b c)
        // into (c a b), and eight passes leave (b c a).
        if (cards == 3)
            QCOMPARE(ids(game->stockpile), (QList<qint16>{2, 3, 1}));
        if (cards == 1)
            QCOMPARE(ids(game->stockpile), QList<qint16>{1});
    }

    void slotsAreNumberedInOrderAndNeverReused()
    {
        SeededRandom random(7);
        auto game = makeGame(random, false);
        const qint16 id = m_cards.cards().first().id;
        QSignalSpy frames(game.get(), &Game::frameReady);
        QCOMPARE(game->addcard(0, 100, 100, id, 0), 1);
        QCOMPARE(game->addcard(1, 200, 100, id, 0, Game::Origin::Peer), 2);
        QCOMPARE(game->addcard_send(0, 300, 100, id, 0), 3);
        game->table.slot(2)->onTable = false;
        QCOMPARE(game->addcard(0, 400, 100, id, 0), 4);
        QCOMPARE(game->table.cardcount(), 4);
        // Every placement of this side is announced once; the peer's is not echoed.
        QCOMPARE(frames.count(), 3);
        QCOMPARE(game->table.stackingOrder(), (QList<int>{1, 3, 4}));
        QVERIFY(!game->table.slot(0));
        QVERIFY(!game->table.slot(5));
    }

    void placementsShowTheirPicture_data()
    {
        QTest::addColumn<QString>("mainType");
        QTest::addColumn<int>("hdn");
        QTest::addColumn<int>("picture");
        QTest::newRow("'Vude is blue") << "'Vude" << 0 << int(CardPicture::Blue);
        QTest::newRow("Command is green") << "Command" << 0 << int(CardPicture::Green);
        QTest::newRow("Mission is red") << "Mission" << 0 << int(CardPicture::Red);
        QTest::newRow("Vehicle is red") << "Vehicle" << 0 << int(CardPicture::Red);
        QTest::newRow("face down is black") << "'Vude" << -1 << int(CardPicture::Hidden);
    }

    void placementsShowTheirPicture()
    {
        QFETCH(QString, mainType);
        QFETCH(int, hdn);
        QFETCH(int, picture);
        SeededRandom random(7);
        auto game = makeGame(random, false);
        QSignalSpy frames(game.get(), &Game::frameReady);
        const qint16 id = firstCardOfType(mainType);
        QVERIFY(id != 0);
        const TableSlot* slot = game->table.slot(game->addcard(0, -40, 15, id, hdn));
        QCOMPARE(int(slot->picture), picture);
        // Face down, the record still knows the card; only what is shown changes.
        QCOMPARE(slot->card.id, id);
        QCOMPARE(slot->card.name.trimmed(), m_cards.card(id)->name.left(40).trimmed());
        QCOMPARE(slot->label(), hdn ? QStringLiteral("(Hidden)") : slot->card.name.trimmed());
        QCOMPARE(slot->x, -40);
        QVERIFY(!slot->selected && !slot->tapped && !slot->depleted && !slot->guarding);
        QCOMPARE(frames.first().first().toString().right(2),
                 hdn ? QStringLiteral("T+") : QStringLiteral("F+"));
    }

    void aPeerCannotPlaceMoreCardsThanSlotNumbersReach()
    {
        SeededRandom random(7);
        auto game = makeGame(random, false);
        const qint16 id = m_cards.cards().first().id;
        for (int placed = 0; placed < 32767; ++placed)
            game->receivePlacement(0, 0, 1, id, false);
        QCOMPARE(game->table.cardcount(), 32767);
        game->receivePlacement(0, 0, 1, id, false);
        QCOMPARE(game->table.cardcount(), 32767);
    }

    void peerPlacementOfAnUnknownCardStillTakesItsSlot()
    {
        SeededRandom random(7);
        auto game = makeGame(random, false);
        QCOMPARE(game->addcard(1, 0, 0, -32000, 0, Game::Origin::Peer), 1);
        QCOMPARE(game->table.slot(1)->label(), QStringLiteral("(Unknown card -32000)"));
        QCOMPARE(game->addcard(0, 0, 0, m_cards.cards().first().id, 0), 2);
    }
};

QTEST_GUILESS_MAIN(TestGame)
#include "tst_game.moc"
