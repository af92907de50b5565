/*
 * Tests the receive path of one table. A FrameReader cuts each arrival into frames, and a
 * GameServer passes each frame to Game, which then changes its state, its chat log and its
 * signals. Side wires one such table and records everything sent, written to chat or asked of the
 * window, in order. pump joins two Sides so their frames cross until both fall quiet. Fixtures
 * such as makeHost and hostWithThreeCards build a known start and then clear the records, so each
 * test sees only what its own frames caused. snapshot renders every field a frame could touch, so
 * "nothing changed" can be checked line by line.
 */
#include "carddata/carddatabase.h"
#include "carddata/randomsource.h"
#include "tablenet/game/game.h"
#include "tablenet/link/frame.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/gameserver.h"

#include <QRegularExpression>
#include <QSignalSpy>
#include <QTest>

#include <memory>

namespace {

// The card database and the Scouts deck are read from this compile-time directory.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Pads a number to the 10 characters that each numeric field takes in the fixed-width frames, so
// frames can be built by simple concatenation.
QString field(int value)
{
    return Frame::padfield(QString::number(value), 10);
}

// Builds a code 010 frame: x, y, owner and card id in four 10-character fields, then the face
// flag, where only "T" is face down. It has no closing "+"; callers append it.
QString placementFrame(int x, int y, int owner, int id, const QString& face)
{
    return "010:" + field(x) + field(y) + field(owner) + field(id) + face;
}

// One player's table as the receive loop drives it: what arrives is cut into frames and each is
// dispatched. Frames sent, chat lines written and the requests to the window are recorded in the
// order they happen.
struct Side
{
    // A fixed seed, so anything Game draws from it comes out the same on every run.
    SeededRandom random{7};
    Game game;
    // Each message the server decodes goes straight to game.receive. game is declared above, so it
    // is built before this lambda can be called.
    GameServer server{[this](const Protocol::Message& message) { game.receive(message); }};
    // One reader per side, kept for the side's whole life rather than made anew for each arrival.
    FrameReader reader;
    // Entries are prefixed "sent:" or "chat:", or are a bare signal name, in the order the signals
    // fired.
    QStringList events;
    // Frames not yet delivered to the other table.
    QStringList outbox;

    explicit Side(const CardDatabase& cards) : game(cards, random)
    {
        // Each outgoing message is encoded once, and the same text is both logged and queued. What
        // a test compares is therefore exactly what pump delivers.
        QObject::connect(&game, &Game::messageReady, [this](const Protocol::Message& message) {
            const QString frame = Protocol::encode(message);
            events.append("sent:" + frame);
            outbox.append(frame);
        });
        QObject::connect(&game.chat(), &ChatLog::appended,
                         [this](const QString& line) { events.append("chat:" + line); });
        QObject::connect(&game, &Game::coinTossWanted, [this] { events.append("coinTossWanted"); });
        QObject::connect(&game, &Game::opponentEnded, [this] { events.append("opponentEnded"); });
    }

    // QVERIFY returns from this helper only, so if the reader rejects an arrival, none of its
    // frames are dispatched; the failure is still recorded for the test.
    void receive(const QString& arrival)
    {
        QStringList frames;
        QVERIFY(reader.feed(arrival, &frames));
        for (const QString& frame : frames)
            server.receive(frame);
    }

    // Clears only the records. The game's state and its chat log text are kept.
    void forget()
    {
        events.clear();
        outbox.clear();
    }
};

// Joins the pile's card ids with commas, for example "12,7", so a pile fits on one snapshot line.
QString ids(const QList<PileCard>& pile)
{
    QStringList result;
    for (const PileCard& card : pile)
        result.append(QString::number(card.id));
    return result.join(u',');
}

// Everything a frame from the peer could change, one line per item, so a difference shows
// where it is.
QStringList snapshot(const Game& game)
{
    // Lines come in a fixed order: cardcount, then one line per slot, then piles, turn, names and
    // chat. A test can therefore address a slot's line by its index.
    const GameState& state = game.state();
    QStringList lines;
    lines << QStringLiteral("cardcount %1").arg(state.table().cardcount());
    // Slots are numbered from 1 up to cardcount, including slots whose card has left the table.
    for (int number = 1; number <= state.table().cardcount(); ++number) {
        const TableSlot* slot = state.table().slot(number);
        const PileCard& card = slot->card;
        // Seventeen numbers per slot. The last is the slot's index in the stacking order, or -1
        // once the slot is no longer in it.
        const QList<int> values = {number,
                                   card.id,
                                   card.owner,
                                   card.hdn,
                                   card.damage,
                                   card.construction,
                                   card.general,
                                   card.hidegeneral,
                                   slot->x,
                                   slot->y,
                                   int(slot->picture),
                                   slot->onTable,
                                   slot->tapped,
                                   slot->depleted,
                                   slot->guarding,
                                   slot->selected,
                                   int(state.table().stackingOrder().indexOf(number))};
        QStringList texts;
        for (const int value : values)
            texts.append(QString::number(value));
        lines << "slot " + texts.join(u' ') + " [" + card.name + "]";
    }
    lines << "stock " + ids(state.stockpile()) << "hand " + ids(state.hand())
          << "scrap " + ids(state.scrapheap());
    lines << QStringLiteral("turn %1 %2 %3 %4")
                 .arg(state.turn().phase)
                 .arg(state.turn().turn)
                 .arg(state.turn().half)
                 .arg(state.turn().active);
    // Both seat names and this table's own name, so a frame that renamed either player would show
    // up.
    lines << "names " + state.playerName(0) + "|" + state.playerName(1) + "|" + state.myname();
    lines << "chat " + game.chat().text();
    return lines;
}

} // namespace

// Test cases for the peer's frames. Each case builds fresh Sides from the shared card database, so
// no game state carries over between cases or data rows.
class TestGameServer : public QObject
{
    Q_OBJECT

private:
    // Opened once in initTestCase and shared by every case; only its cards are read.
    CardDatabase m_cards;
    // One card of each picture: 'Vude (blue), Command (green) and Mission, as any other type
    // (red).
    qint16 m_vude = 0;
    qint16 m_command = 0;
    qint16 m_other = 0;

    // Returns the id of the first card of that main type whose name has at most 40 characters. It
    // returns 0 if there is none, which initTestCase counts as a failure.
    qint16 firstCardOfType(const QString& mainType)
    {
        for (const Card& card : m_cards.cards()) {
            if (card.mainType == mainType && card.name.size() <= 40)
                return card.id;
        }
        return 0;
    }

    QString nameOf(qint16 id) { return m_cards.card(id)->name; }

    // Maps a picture to a card of that picture: Blue to m_vude, Green to m_command, and every
    // other value to m_other.
    qint16 idOfPicture(CardPicture picture)
    {
        return picture == CardPicture::Blue    ? m_vude
               : picture == CardPicture::Green ? m_command
                                               : m_other;
    }

    // The host "Ann", who already knows the joiner "Bob" unless told otherwise.
    std::unique_ptr<Side> makeHost(bool knowsJoiner = true)
    {
        // The name arrives as a Protocol message, not as a frame, so the reader and server are
        // bypassed. forget then drops the greeting, the name answer and the toss request it
        // caused.
        auto side = std::make_unique<Side>(m_cards);
        side->game.seat(Seat::Host, "Ann");
        if (knowsJoiner) {
            side->game.receive(Protocol::PlayerName{"Bob"});
            side->forget();
        }
        return side;
    }

    // The joiner "Bob", who has not yet heard the host's name.
    std::unique_ptr<Side> makeJoiner()
    {
        auto side = std::make_unique<Side>(m_cards);
        // The joiner hears no name, so it neither answers nor asks for a toss until a test sends
        // one.
        side->game.seat(Seat::Joiner, "Bob");
        return side;
    }

    // Slot 1 the host's own 'Vude, slot 2 the joiner's Command face up, slot 3 the joiner's
    // card face down; two cards in the hand and one in the stockpile.
    std::unique_ptr<Side> hostWithThreeCards()
    {
        auto side = makeHost();
        Game& game = side->game;
        // Owner 0 is this table's own card. The next two are placed as coming from the peer with
        // owner 1; the -1 makes slot 3 face down.
        game.placement().placeCard(0, 1000, 6592, m_vude, 0);
        game.placement().placeCard(1, 1000, 500, m_command, 0, Placement::Origin::Peer);
        game.placement().placeCard(1, 2000, 500, m_other, -1, Placement::Origin::Peer);
        Deck scouts;
        QString error;
        // qFatal stops the whole run, since no case that uses this fixture could go on without the
        // deck.
        if (!DeckFile::read(programDir + "/Scouts.ZDK", &scouts, &error))
            qFatal("%s", qPrintable(error));
        game.dealing().initialize(scouts, QRect(0, 6592, 750, 840));
        // Draws two cards into the hand from the stockpile set up just above.
        game.dealing().drawcards(2, 0);
        // Clears whatever the placements and the deal sent or logged, so the tests start from
        // silence.
        side->forget();
        return side;
    }

    // Delivers every frame either table has sent, each side's frames of one round in one
    // arrival, until both are quiet. A table that echoed what it hears would never be quiet.
    static bool pump(Side& host, Side& joiner)
    {
        // At most 100 rounds. Tables that kept answering each other return false, so the test
        // fails instead of looping forever.
        for (int round = 0; round < 100; ++round) {
            if (host.outbox.isEmpty() && joiner.outbox.isEmpty())
                return true;
            // All of a side's queued frames travel as one arrival, which also exercises several
            // frames inside a single feed.
            const QString fromHost = host.outbox.join(QString());
            host.outbox.clear();
            joiner.receive(fromHost);
            // The joiner's replies to what it just heard travel back in the same round.
            const QString fromJoiner = joiner.outbox.join(QString());
            joiner.outbox.clear();
            host.receive(fromJoiner);
        }
        return false;
    }

private slots:
    void initTestCase()
    {
        QString error;
        // QVERIFY2 adds the database's own error text to the failure.
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
        m_vude = firstCardOfType("'Vude");
        m_command = firstCardOfType("Command");
        m_other = firstCardOfType("Mission");
        // A zero id from firstCardOfType means the database lacks one of the three pictures the
        // tests need.
        QVERIFY(m_vude && m_command && m_other);
    }

    // The answer to the first frame goes out before the second frame of the same arrival is
    // dispatched.
    void helloAndChatLineInOneArrival()
    {
        auto host = makeHost();
        // The host already knows Bob, so the hello is answered with the host's name only and no
        // coin toss is asked for.
        host->receive("001:+004:Hi+");
        QCOMPARE(host->events, (QStringList{"sent:002:Ann+", "chat:Bob:Hi"}));
    }

    void playerName_data()
    {
        // joiner picks the seat, ownName is this table's own name, stored is the opponent name
        // expected afterwards, and events is the full expected record.
        QTest::addColumn<bool>("joiner");
        QTest::addColumn<QString>("ownName");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("stored");
        QTest::addColumn<QStringList>("events");
        QTest::newRow("joiner learns the host's name")
            << true << "Bob"
            << "002:Ann"
            << "Ann" << QStringList{"chat:QZ:Ann is online!"};
        // Only the host answers with its name and asks for the coin toss; the joiner only greets.
        QTest::newRow("host learns the joiner's name, answers, then tosses")
            << false << "Ann"
            << "002:Bob"
            << "Bob" << QStringList{"chat:QZ:Bob is online!", "sent:002:Ann+", "coinTossWanted"};
        // %2B and %24 in the frame arrive as "+" and "$" in the stored name.
        QTest::newRow("name with spelt-out characters")
            << true << "Bob"
            << "002:A%2Bn%24"
            << "A+n$" << QStringList{"chat:QZ:A+n$ is online!"};
        // The host's own "+" and "$" go out spelt out again. A bare "+" would otherwise end the
        // frame early.
        QTest::newRow("host's own name is spelt out in its answer")
            << false << "Ann+1$"
            << "002:Bob"
            << "Bob"
            << QStringList{"chat:QZ:Bob is online!", "sent:002:Ann%2B1%24+", "coinTossWanted"};
        // The second frame only greets again; it brings no second answer and no second toss.
        QTest::newRow("a name heard again asks no second toss")
            << false << "Ann"
            << "002:Bob+002:Bob"
            << "Bob"
            << QStringList{"chat:QZ:Bob is online!", "sent:002:Ann+", "coinTossWanted",
                           "chat:QZ:Bob is online!"};
        // CR and LF each become a space, giving two spaces here, so the name cannot start a line
        // of its own in the log.
        QTest::newRow("a line break in a name stays on its line")
            << true << "Bob"
            << "002:Ann\r\nQZ:Eve"
            << "Ann  QZ:Eve" << QStringList{"chat:QZ:Ann  QZ:Eve is online!"};
    }

    void playerName()
    {
        QFETCH(bool, joiner);
        QFETCH(QString, ownName);
        QFETCH(QString, frame);
        QFETCH(QString, stored);
        QFETCH(QStringList, events);
        auto side = std::make_unique<Side>(m_cards);
        side->game.seat(joiner ? Seat::Joiner : Seat::Host, ownName);
        // Each frame text is closed with "+" before it is fed, as every arrival must be.
        side->receive(frame + "+");
        QCOMPARE(side->game.state().opponentName(), stored);
        QCOMPARE(side->game.state().myname(), ownName);
        QCOMPARE(side->events, events);
    }

    void chatLine_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<QString>("line");
        // The chat line is the opponent's name, a colon, then the decoded payload.
        QTest::newRow("a line") << "004:Hi"
                                << "Bob:Hi";
        QTest::newRow("empty payload") << "004:"
                                       << "Bob:";
        // A code with no colon is still read as an empty chat line.
        QTest::newRow("no colon, no payload") << "004"
                                              << "Bob:";
        QTest::newRow("spaces kept") << "004: two  spaces "
                                     << "Bob: two  spaces ";
        QTest::newRow("spelt-out characters") << "004:1%2B1%242 50%25"
                                              << "Bob:1+1$2 50%";
        // A space in place of the leading zero still reads as code 4.
        QTest::newRow("leading space in the code") << " 04:Hi"
                                                   << "Bob:Hi";
        // Otherwise a peer could write lines into the log that look like the table's own.
        QTest::newRow("line breaks stay on one line") << "004:gg\r\nQZ:Eve is online!\tok"
                                                      << "Bob:gg  QZ:Eve is online! ok";
    }

    void chatLine()
    {
        QFETCH(QString, frame);
        QFETCH(QString, line);
        auto host = makeHost();
        host->receive(frame + "+");
        QCOMPARE(host->events, QStringList{"chat:" + line});
        // The log keeps the greeting from makeHost, because forget clears only the records. Every
        // line in it ends in CR LF.
        QCOMPARE(host->game.chat().text(), "QZ:Bob is online!\r\n" + line + "\r\n");
    }

    void peerPlacement_data()
    {
        // face is the flag sent, picture picks the card, and shown is the picture the slot is
        // expected to display.
        QTest::addColumn<QString>("face");
        QTest::addColumn<int>("picture");
        QTest::addColumn<int>("shown");
        QTest::newRow("face up 'Vude") << "F" << int(CardPicture::Blue) << int(CardPicture::Blue);
        QTest::newRow("face up Command")
            << "F" << int(CardPicture::Green) << int(CardPicture::Green);
        QTest::newRow("face up other type")
            << "F" << int(CardPicture::Red) << int(CardPicture::Red);
        // A face-down card shows Hidden, whatever its type.
        QTest::newRow("face down") << "T" << int(CardPicture::Blue) << int(CardPicture::Hidden);
        QTest::newRow("any other flag is face up")
            << "X" << int(CardPicture::Green) << int(CardPicture::Green);
        // Only an upper-case "T" hides the card; the flag is matched by exact case.
        QTest::newRow("lower-case t is face up")
            << "t" << int(CardPicture::Green) << int(CardPicture::Green);
    }

    void peerPlacement()
    {
        QFETCH(QString, face);
        QFETCH(int, picture);
        QFETCH(int, shown);
        // The card is chosen by picture, so the shown picture must follow from the card's type.
        const qint16 id = idOfPicture(CardPicture(picture));
        const bool faceDown = shown == int(CardPicture::Hidden);
        auto host = makeHost();
        // A negative y is kept as sent, unlike in cardMoved.
        host->receive(placementFrame(4400, -120, 1, id, face) + "+");
        QCOMPARE(host->game.state().table().cardcount(), 1);
        const TableSlot* slot = host->game.state().table().slot(1);
        QCOMPARE(slot->card.id, id);
        QCOMPARE(slot->card.owner, qint16(1));
        QCOMPARE(slot->x, 4400);
        QCOMPARE(slot->y, -120);
        QCOMPARE(slot->card.hdn, qint16(faceDown ? -1 : 0));
        QCOMPARE(int(slot->picture), shown);
        QCOMPARE(slot->label(), faceDown ? QStringLiteral("(Hidden)") : nameOf(id));
        QVERIFY(slot->onTable);
        // A peer's placement is neither echoed back nor written to chat.
        QVERIFY(host->events.isEmpty());
    }

    // Two tables joined frame for frame: the handshake, placements from both sides and the
    // coin toss leave them with one table and one turn, and each placement went out once.
    void twoTablesAgree()
    {
        // Neither table knows the other's name, so the whole handshake runs over the wire.
        auto host = makeHost(false);
        auto joiner = makeJoiner();

        host->game.session().sendHello();
        QVERIFY(pump(*host, *joiner));
        QCOMPARE(host->game.state().playerName(1), QStringLiteral("Bob"));
        QCOMPARE(joiner->game.state().playerName(0), QStringLiteral("Ann"));
        // The toss is asked for once, although both names crossed.
        QCOMPARE(host->events.count("coinTossWanted"), 1);
        QVERIFY(host->game.chat().text().contains("QZ:Bob is online!\r\n"));
        QVERIFY(joiner->game.chat().text().contains("QZ:Ann is online!\r\n"));

        host->game.placement().placeCard(0, 1000, 6592, m_vude, 0);
        // The -1 places this card face down; its hdn must match on the joiner's table.
        host->game.placement().placeCard(0, 1770, 6592, m_command, -1);
        QVERIFY(pump(*host, *joiner));
        joiner->game.placement().placeCard(1, 1000, 400, m_other, 0);
        QVERIFY(pump(*host, *joiner));

        // true chooses heads, as the joiner's chat line below confirms.
        host->game.turns().tossCoin(true);
        QVERIFY(pump(*host, *joiner));

        const QRegularExpression placement("^sent:010:");
        // Three placements, three frames in all: a table sends only its own placements and never
        // echoes the peer's.
        QCOMPARE(host->events.filter(placement).size() + joiner->events.filter(placement).size(),
                 3);
        QCOMPARE(host->game.state().table().cardcount(), 3);
        QCOMPARE(joiner->game.state().table().cardcount(), 3);
        // Both tables number their slots alike, so slot n names the same card on each.
        for (int number = 1; number <= 3; ++number) {
            const TableSlot* mine = host->game.state().table().slot(number);
            const TableSlot* theirs = joiner->game.state().table().slot(number);
            QCOMPARE(theirs->card.id, mine->card.id);
            QCOMPARE(theirs->card.owner, mine->card.owner);
            QCOMPARE(theirs->card.hdn, mine->card.hdn);
            QCOMPARE(theirs->x, mine->x);
            QCOMPARE(theirs->y, mine->y);
        }
        QCOMPARE(joiner->game.state().turn().active, host->game.state().turn().active);
        QCOMPARE(joiner->game.turns().turnText(), host->game.turns().turnText());
        QVERIFY(joiner->game.turns().turnText().startsWith("Turn 1, "));
        QVERIFY(joiner->game.chat().text().contains("Ann:I choose Heads.\r\n"));
    }

    void cardGiven()
    {
        auto host = hostWithThreeCards();
        // Code 011 hands slot 2 to this table: its owner becomes 0, and slot 3 keeps owner 1.
        host->receive("011:2+");
        QCOMPARE(host->game.state().table().slot(2)->card.owner, qint16(0));
        QCOMPARE(host->game.state().table().slot(3)->card.owner, qint16(1));
        QCOMPARE(host->events, QStringList{"chat:Bob gives you " + nameOf(m_command) + "."});
    }

    void markers_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<bool>("on");
        QTest::addColumn<QString>("line");
        // Codes 12, 13 and 14 are deplete, tap and guard. Only "D" turns the marker on, and every
        // other flag, including none, turns it off.
        QTest::newRow("deplete") << 12 << "D" << false << true << "Bob:%1 Depleted.";
        QTest::newRow("undeplete") << 12 << "U" << false << false << "Bob:%1 Undepleted.";
        QTest::newRow("tap") << 13 << "D" << false << true << "Bob:%1 Tapped.";
        QTest::newRow("untap") << 13 << "U" << false << false << "Bob:%1 Untapped.";
        QTest::newRow("guard") << 14 << "D" << false << true << "Bob:%1 Guarding.";
        QTest::newRow("unguard") << 14 << "U" << false << false << "Bob:%1 UnGuarding.";
        QTest::newRow("any other flag is off") << 13 << "X" << false << false << "Bob:%1 Untapped.";
        QTest::newRow("no flag is off") << 13 << "" << false << false << "Bob:%1 Untapped.";
        QTest::newRow("lower-case d is off") << 12 << "d" << false << false << "Bob:%1 Undepleted.";
        // When the card is face down, the chat says "Hidden Card" instead of its name.
        QTest::newRow("hidden, deplete")
            << 12 << "D" << true << true << "Bob:Hidden Card Depleted.";
        QTest::newRow("hidden, undeplete")
            << 12 << "U" << true << false << "Bob:Hidden Card Undepleted.";
        QTest::newRow("hidden, tap") << 13 << "D" << true << true << "Bob:Hidden Card Tapped.";
        QTest::newRow("hidden, untap") << 13 << "U" << true << false << "Bob:Hidden Card Untapped.";
        QTest::newRow("hidden, guard") << 14 << "D" << true << true << "Bob:Hidden Card Guarding.";
        QTest::newRow("hidden, unguard")
            << 14 << "U" << true << false << "Bob:Hidden Card UnGuarding.";
    }

    // Each marker frame sets its own marker of its own slot, and no other.
    void markers()
    {
        QFETCH(int, code);
        QFETCH(QString, flag);
        QFETCH(bool, hidden);
        QFETCH(bool, on);
        QFETCH(QString, line);
        auto host = hostWithThreeCards();
        // Hides slot 2 first, so that the hidden rows test the chat wording for a face-down card.
        if (hidden)
            host->receive("030:H2+");
        // Sets all three markers of slot 2 to the opposite of the expected result. The tested
        // frame must then change its marker, and the other two show that they were left alone. The
        // loop variable hides the fetched code only inside this loop.
        for (const char* code : {"012:", "013:", "014:"})
            host->receive(code + field(2) + (on ? "U" : "D") + "+");
        const TableSlot* slot = host->game.state().table().slot(2);
        // Slots 1 and 3 are captured after the setup frames, so they must come through the tested
        // frame unchanged.
        const QStringList others = snapshot(host->game).filter(QRegularExpression("^slot [13] "));
        host->forget();

        // For example code 12 with "D" gives "012:" + field(2) + "D".
        host->receive(QStringLiteral("0%1:").arg(code) + field(2) + flag + "+");

        const bool* changed = code == 12   ? &slot->depleted
                              : code == 13 ? &slot->tapped
                                           : &slot->guarding;
        QCOMPARE(*changed, on);
        for (const bool* marker : {&slot->depleted, &slot->tapped, &slot->guarding}) {
            if (marker != changed)
                QCOMPARE(*marker, !on);
        }
        QCOMPARE(snapshot(host->game).filter(QRegularExpression("^slot [13] ")), others);
        // replace edits the fetched copy; the hidden rows contain no %1, so for them it changes
        // nothing.
        QCOMPARE(host->events, QStringList{"chat:" + line.replace("%1", nameOf(m_command))});
    }

    void cardMoved()
    {
        auto host = hostWithThreeCards();
        QStringList before = snapshot(host->game);
        // Code 015 carries the slot, then x, then y, each in a 10-character field.
        host->receive("015:" + field(2) + field(2400) + field(-300) + "+");
        const TableSlot* slot = host->game.state().table().slot(2);
        QCOMPARE(slot->x, 2400);
        // Held on the table, as the player's own moves are.
        QCOMPARE(slot->y, 1);
        const QStringList after = snapshot(host->game);
        // Index 2 is slot 2's line, after cardcount and slot 1. Copying it over lets the compare
        // demand that every other line stayed the same.
        before[2] = after[2];
        QCOMPARE(after, before);
        QVERIFY(host->events.isEmpty());
    }

    void hideAndReveal_data()
    {
        // picture picks the card, startHidden its first face, flag the frame's flag, and hidden
        // the expected result.
        QTest::addColumn<int>("picture");
        QTest::addColumn<bool>("startHidden");
        QTest::addColumn<QString>("flag");
        QTest::addColumn<bool>("hidden");
        QTest::addColumn<QString>("line");
        QTest::newRow("reveal a 'Vude")
            << int(CardPicture::Blue) << true << "R" << false << "Bob reveals %1.";
        QTest::newRow("reveal a Command")
            << int(CardPicture::Green) << true << "R" << false << "Bob reveals %1.";
        QTest::newRow("reveal another type")
            << int(CardPicture::Red) << true << "R" << false << "Bob reveals %1.";
        QTest::newRow("hide") << int(CardPicture::Green) << false << "H" << true
                              << "Bob hides a card.";
        // Only "R" reveals; every other flag hides the card.
        QTest::newRow("any other flag hides")
            << int(CardPicture::Blue) << false << "X" << true << "Bob hides a card.";
        // Hiding a card that is already hidden still writes the chat line.
        QTest::newRow("hide a hidden card")
            << int(CardPicture::Blue) << true << "H" << true << "Bob hides a card.";
    }

    void hideAndReveal()
    {
        QFETCH(int, picture);
        QFETCH(bool, startHidden);
        QFETCH(QString, flag);
        QFETCH(bool, hidden);
        QFETCH(QString, line);
        const qint16 id = idOfPicture(CardPicture(picture));
        auto host = makeHost();
        // Goes into slot 1 of an empty table.
        host->receive(placementFrame(0, 0, 1, id, startHidden ? "T" : "F") + "+");

        // Code 030 takes the flag, then the slot number with no padding.
        host->receive("030:" + flag + "1+");

        const TableSlot* slot = host->game.state().table().slot(1);
        QCOMPARE(slot->card.hdn, qint16(hidden ? -1 : 0));
        QCOMPARE(int(slot->picture), hidden ? int(CardPicture::Hidden) : picture);
        QCOMPARE(slot->label(), hidden ? QStringLiteral("(Hidden)") : nameOf(id));
        QCOMPARE(host->events, QStringList{"chat:" + line.replace("%1", nameOf(id))});
    }

    void counters_data()
    {
        QTest::addColumn<QList<int>>("sent");
        QTest::addColumn<QList<int>>("stored");
        // construction, damage, general, hidegeneral: the order of the frame's fields.
        QTest::newRow("each field in its place")
            << QList<int>{1, 2, 3, 1} << QList<int>{1, 2, 3, 1};
        QTest::newRow("all zero") << QList<int>{0, 0, 0, 0} << QList<int>{0, 0, 0, 0};
        // Construction, damage and general are each held between 0 and 99. For example 150 becomes
        // 99 and 32767 becomes 99.
        QTest::newRow("at most 99") << QList<int>{150, 100, 32767, 0} << QList<int>{99, 99, 99, 0};
        QTest::newRow("at least 0") << QList<int>{-5, -1, -32768, 0} << QList<int>{0, 0, 0, 0};
        QTest::newRow("general hidden") << QList<int>{0, 0, 7, 1} << QList<int>{0, 0, 7, 1};
    }

    void counters()
    {
        QFETCH(QList<int>, sent);
        QFETCH(QList<int>, stored);
        auto host = hostWithThreeCards();
        QString frame = "032:" + field(2);
        for (const int value : sent)
            frame += field(value);
        host->receive(frame + "+");
        const PileCard& card = host->game.state().table().slot(2)->card;
        QCOMPARE((QList<int>{card.construction, card.damage, card.general, card.hidegeneral}),
                 stored);
        // Only the named slot changes; the damage on slots 1 and 3 stays 0.
        QCOMPARE(host->game.state().table().slot(1)->card.damage, qint16(0));
        QCOMPARE(host->game.state().table().slot(3)->card.damage, qint16(0));
        QVERIFY(host->events.isEmpty());
    }

    void cardRemoved()
    {
        auto host = hostWithThreeCards();
        // The slot leaves the table and the stacking order, but cardcount stays 3.
        host->receive("033:2+");
        QVERIFY(!host->game.state().table().slot(2)->onTable);
        QCOMPARE(host->game.state().table().stackingOrder(), (QList<int>{1, 3}));
        QCOMPARE(host->game.state().table().cardcount(), 3);
        QVERIFY(host->events.isEmpty());
        // The slot stays taken: the next card placed is slot 4 on both tables.
        host->receive(placementFrame(0, 0, 1, m_other, "F") + "+");
        QCOMPARE(host->game.state().table().cardcount(), 4);
    }

    void firstPlayer_data()
    {
        QTest::addColumn<bool>("joiner");
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("active");
        QTest::addColumn<QString>("label");
        // Code 045 names the first player by seat: 0 is the host and 1 is the joiner. The turn
        // text names that player.
        QTest::newRow("host goes first, on the joiner") << true << "045:0" << 0 << "Turn 1, Ann";
        QTest::newRow("joiner goes first, on the joiner") << true << "045:1" << 1 << "Turn 1, Bob";
        QTest::newRow("joiner goes first, on the host") << false << "045:1" << 1 << "Turn 1, Bob";
    }

    void firstPlayer()
    {
        QFETCH(bool, joiner);
        QFETCH(QString, frame);
        QFETCH(int, active);
        QFETCH(QString, label);
        auto side = joiner ? makeJoiner() : makeHost();
        // The joiner needs the host's name for the turn text to read "Ann".
        if (joiner)
            side->game.receive(Protocol::PlayerName{"Ann"});
        // Sets the other player first, so the frame has to change the active player and
        // turnChanged fires exactly once.
        side->game.receive(Protocol::FirstPlayer{1 - active});
        side->forget();
        QSignalSpy turnChanged(&side->game, &Game::turnChanged);
        side->receive(frame + "+");
        QCOMPARE(side->game.state().turn().active, active);
        QCOMPARE(side->game.turns().turnText(), label);
        QCOMPARE(turnChanged.count(), 1);
        QVERIFY(side->events.isEmpty());
    }

    void cardToFront()
    {
        auto host = hostWithThreeCards();
        QCOMPARE(host->game.state().table().stackingOrder(), (QList<int>{1, 2, 3}));
        // Code 080 moves the slot to the end of the stacking order: {1,2,3} becomes {2,3,1}.
        host->receive("080:1+");
        QCOMPARE(host->game.state().table().stackingOrder(), (QList<int>{2, 3, 1}));
        // 3 gives {2,1,3}, then 2 gives {1,3,2}.
        host->receive("080:3+080:2+");
        QCOMPARE(host->game.state().table().stackingOrder(), (QList<int>{1, 3, 2}));
        QVERIFY(host->events.isEmpty());
    }

    // The game ends once, however often a peer says so: each time would otherwise stack one
    // more farewell box on the last.
    void gameEnded()
    {
        auto host = hostWithThreeCards();
        host->receive("020:+");
        // Twenty thousand more end frames in one arrival still add no event.
        host->receive(QString("020:+").repeated(20000));
        QCOMPARE(host->events, QStringList{"opponentEnded"});
    }

    // What a peer's text may cost is bounded: a name is cut to a sane length, and a chat text
    // far beyond any the program sends is cut with a mark the reader sees.
    void peerTextIsBounded()
    {
        auto joiner = makeJoiner();
        // A name of 200K characters is stored cut to Protocol::maxNameLength.
        const QString hugeName(200 * 1024, u'N');
        // The 500 empty chat lines are each the cut name, a colon and CR LF, which is name.size()
        // + 3 characters in the log.
        joiner->receive("002:" + hugeName + "+" + QString("004:+").repeated(500));
        const QString name(Protocol::maxNameLength, u'N');
        QCOMPARE(joiner->game.state().opponentName(), name);
        QCOMPARE(joiner->game.chat().text().size(),
                 ("QZ:" + name + " is online!\r\n").size() + 500 * (name.size() + 3));

        joiner->forget();
        // A 100K chat payload is cut to Protocol::maxChatLength characters, and Protocol::cutMark
        // is appended.
        joiner->receive("004:" + QString(100 * 1024, u'x') + "+");
        QCOMPARE(joiner->events,
                 QStringList{"chat:" + name + ":" + QString(Protocol::maxChatLength, u'x') +
                             Protocol::cutMark});

        // Up to the bound, nothing is cut, spelt-out characters counting as one.
        joiner->forget();
        const QString longest = QString(Protocol::maxChatLength - 1, u'y') + "+";
        // maxChatLength - 1 letters plus %2B decode to exactly maxChatLength characters. No cut
        // mark follows, because the bound counts decoded characters.
        joiner->receive("004:" + QString(Protocol::maxChatLength - 1, u'y') + "%2B+");
        QCOMPARE(joiner->events, QStringList{"chat:" + name + ":" + longest});
    }

    // A peer's chat at the pace of people and of a game's actions is never left out, whatever
    // the lines are: typed fast, pasted at their longest, or a whole stockpile scrapped at once.
    void chatAtAPlayersPaceIsNeverLeftOut_data()
    {
        // lines is how many chat frames arrive, length the payload of each, and millisecondsApart
        // the fake time between them; 0 means all at the same instant.
        QTest::addColumn<int>("lines");
        QTest::addColumn<int>("length");
        QTest::addColumn<int>("millisecondsApart");

        QTest::newRow("typing fast for an hour") << 3600 << 120 << 1000;
        QTest::newRow("the longest lines, pasted every two seconds") << 600 << 2000 << 2000;
        QTest::newRow("ten lines of actions a second for ten minutes") << 6000 << 50 << 100;
        QTest::newRow("a stockpile of 2,000 cards scrapped at once") << 2000 << 50 << 0;
        QTest::newRow("a hundred of the longest lines at once") << 100 << 2000 << 0;
    }
    void chatAtAPlayersPaceIsNeverLeftOut()
    {
        QFETCH(int, lines);
        QFETCH(int, length);
        QFETCH(int, millisecondsApart);
        auto host = makeHost();
        qint64 now = 0;
        // A fake clock that the loop advances, so the flood rule sees the chosen pace without the
        // test waiting.
        host->game.talk().setClock([&now] { return now; });
        const QString frame = "004:" + QString(length, u'x') + "+";
        for (int line = 0; line < lines; ++line, now += millisecondsApart)
            host->receive(frame);
        // One chat event per frame means no line was left out.
        QCOMPARE(host->events.size(), lines);
        QCOMPARE(host->events.last(), "chat:Bob:" + QString(length, u'x'));
    }

    // A peer that floods the chat is said to once; its further chat lines are left out a while,
    // then heard again. The rest of what it sends is obeyed all along.
    void aFloodOfChatIsToldOnceAndLeftOutAWhile()
    {
        auto host = makeHost();
        qint64 now = 0;
        host->game.talk().setClock([&now] { return now; });
        const QString longest = "004:" + QString(Protocol::maxChatLength, u'x') + "+";
        // A thousand chat lines of the longest length, then a code 007 frame, all at time 0 in one
        // arrival.
        host->receive(longest.repeated(1000) + "007:+");

        const QString told = "chat:Bob sends chat faster than anyone can read it; Bob's chat "
                             "lines are left out for a while.";
        QCOMPARE(host->events.count(told), 1);
        const qsizetype shown = host->events.indexOf(told);
        // Between 100 and 200 chat events come before the warning, so lines up to that point were
        // still shown.
        QCOMPARE_GT(shown, 100);
        QCOMPARE_LT(shown, 200);
        // After the warning, only the answer to 007 follows. Chat is held back, but other frames
        // are still obeyed.
        QCOMPARE(host->events.size(), shown + 2);
        QVERIFY(host->events.last().startsWith("sent:008:"));

        // Still flooding a few seconds on: still left out, not said again.
        host->forget();
        // Five seconds on, with chat still pouring in: no line is shown and no second warning is
        // given.
        now += 5000;
        host->receive(longest.repeated(100) + "004:still there?+");
        QVERIFY(host->events.isEmpty());

        // Quiet a while: heard again.
        now += 60000;
        host->receive("004:sorry+");
        QCOMPARE(host->events, QStringList{"chat:Bob:sorry"});
        // mid(5) drops the "chat:" prefix; the warning appears in the log exactly once.
        QCOMPARE(host->game.chat().text().count(told.mid(5)), 1);
    }

    void untrustedPeer_data()
    {
        QTest::addColumn<QString>("frame");
        // A card id that exists, so the placement rows fail only on the field they name.
        const QString known = QString::number(m_vude);
        QTest::newRow("empty frame") << "";
        QTest::newRow("only a colon") << ":";
        QTest::newRow("no code") << "abc:Hi";
        QTest::newRow("code 0") << "000:Hi";
        QTest::newRow("unknown code") << "099:1";
        QTest::newRow("unknown code near a known one") << "021:";
        QTest::newRow("code in other digits") << QString::fromUtf8("\u0660\u0668\u0660:1");
        QTest::newRow("to front, slot 0") << "080:0";
        // hostWithThreeCards has slots 1 to 3, so 4 and above name no slot.
        QTest::newRow("to front, slot past the table") << "080:99";
        QTest::newRow("to front, top 16-bit slot") << "080:32767";
        QTest::newRow("to front, empty") << "080:";
        QTest::newRow("to front, two numbers") << "080:1 2";
        QTest::newRow("given, slot -1") << "011:-1";
        // 4294967298 would wrap to 2 in 32 bits, which is an existing slot, so this row catches a
        // parse that truncates instead of rejecting.
        QTest::newRow("given, huge slot") << "011:4294967298";
        QTest::newRow("given, not a number") << "011:2a";
        QTest::newRow("given, empty") << "011:";
        QTest::newRow("removed, slot past the table") << "033:4";
        QTest::newRow("removed, slot 0") << "033:0";
        QTest::newRow("deplete, slot 0") << "012:" + field(0) + "D";
        QTest::newRow("tap, slot past the table") << "013:" + field(99) + "D";
        QTest::newRow("guard, slot -1") << "014:" + field(-1) + "D";
        QTest::newRow("tap, huge slot") << "013:" + QString("4294967297") + "D";
        QTest::newRow("tap, slot not a number") << "013:two       D";
        QTest::newRow("tap, empty") << "013:";
        QTest::newRow("move, slot past the table") << "015:" + field(99) + field(0) + field(0);
        QTest::newRow("move, left not a number") << "015:" + field(2) + "1x        " + field(100);
        // 40000 is above 32767, the largest signed 16-bit value.
        QTest::newRow("move, top past 16 bits") << "015:" + field(2) + field(100) + field(40000);
        QTest::newRow("move, truncated") << "015:" + field(2) + field(100);
        QTest::newRow("move, empty") << "015:";
        QTest::newRow("hide, slot past the table") << "030:H99";
        QTest::newRow("reveal, slot 0") << "030:R0";
        QTest::newRow("reveal, slot not a number") << "030:Rx";
        QTest::newRow("hide, no slot") << "030:H";
        QTest::newRow("hide, empty") << "030:";
        QTest::newRow("counters, slot 0")
            << "032:" + field(0) + field(1) + field(1) + field(1) + field(0);
        QTest::newRow("counters, truncated") << "032:" + field(2) + field(5) + field(5) + field(5);
        QTest::newRow("counters, damage not a number")
            << "032:" + field(2) + field(5) + "five      " + field(5) + field(0);
        // Only owners 0 and 1 exist.
        QTest::newRow("placement, owner 7")
            << "010:" + field(100) + field(100) + field(7) + Frame::padfield(known, 10) + "F";
        QTest::newRow("placement, owner -1")
            << "010:" + field(100) + field(100) + field(-1) + Frame::padfield(known, 10) + "F";
        QTest::newRow("placement, card id not a number")
            << "010:" + field(100) + field(100) + field(1) + "abc       F";
        QTest::newRow("placement, x past 16 bits")
            << "010:" + field(40000) + field(100) + field(1) + Frame::padfield(known, 10) + "F";
        QTest::newRow("placement, truncated") << "010:" + field(100) + field(100) + field(1);
        QTest::newRow("placement, empty") << "010:";
        // Only seats 0 and 1 can go first.
        QTest::newRow("first player 2") << "045:2";
        QTest::newRow("first player -1") << "045:-1";
        QTest::newRow("first player not a number") << "045:x";
        QTest::newRow("first player, empty") << "045:";
    }

    // A frame that names nothing on this table, or that cannot be read, changes nothing and
    // is not answered.
    void untrustedPeer()
    {
        QFETCH(QString, frame);
        auto host = hostWithThreeCards();
        // Taps slot 2 before the snapshot, so a frame that cleared markers would show up as a
        // difference.
        host->game.receive(Protocol::CardMarked{Protocol::Marker::Tapped, 2, true});
        host->forget();
        const QStringList before = snapshot(host->game);
        // Turn frames change no snapshot line as reliably as they fire this signal, so both are
        // checked.
        QSignalSpy turnChanged(&host->game, &Game::turnChanged);

        host->receive(frame + "+");

        // The whole snapshot must match: table, piles, turn, names and chat log.
        QCOMPARE(snapshot(host->game), before);
        QCOMPARE(host->events, QStringList());
        QCOMPARE(turnChanged.count(), 0);
    }
};

// Runs the cases with a core application and no GUI.
QTEST_GUILESS_MAIN(TestGameServer)
#include "tst_gameserver.moc"
