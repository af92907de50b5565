// The peer's bytes as the table reads them: cut into frames in arrivals of varying size, each
// frame taken by the link's resumable stream (which keeps the link's own frames and counts the
// game's) and the game's read and applied to a game in progress, with cards on the table,
// filled piles and a turn under way, the opponent's stockpile, hand and status asked for, and
// the player's own stockpile viewer open and worked between arrivals. Every frame is also
// judged as a returning joiner's first words, and as the host's answer to one.

#include "carddata/ansitext.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "fuzz/fuzzsupport.h"
#include "tablenet/game/game.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/gameserver.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/resumablestream.h"
#include "testsupport/viewerbuttons.h"

#include <QSet>
#include <QTemporaryDir>

#include <algorithm>
#include <cstddef>
#include <cstdint>

namespace {

struct Fixture
{
    CardDatabase cards;
    QTemporaryDir logs;
    GameState inProgress;
};

Fixture* fixture = nullptr;

Deck readDeck(const QString& name)
{
    Deck deck;
    QString error;
    if (!DeckFile::read(QStringLiteral(IRONVALE_PROGRAM_DIR "/") + name, &deck, &error))
        FuzzSupport::fail("the sample deck reads", error);
    return deck;
}

// The host's side after a few turns: the opening cards dealt, two of the hand's cards and three
// of the opponent's on the table (one face down, one tapped), the opponent to move.
GameState playedGame()
{
    SeededRandom random(1);
    Game game(fixture->cards, random);
    game.setLogFolders(fixture->logs.path(), fixture->logs.path());
    game.seat(Seat::Host, QStringLiteral("Ann"));
    game.receive(Protocol::PlayerName{QStringLiteral("Bob")});
    game.begin(readDeck(QStringLiteral("Outpost.ZDK")), QRect(0, 6592, 750, 840));
    const QList<PileCard> hand = game.state().hand();
    if (hand.size() < 2)
        FuzzSupport::fail("the opening hand holds cards");
    game.placement().placeCard(0, 1500, 5000, hand[0].id, 0);
    game.placement().placeCard(0, 2400, 5000, hand[1].id, -1);
    game.receive(Protocol::CardPlaced{1500, 1000, 1, hand[0].id, false});
    game.receive(Protocol::CardPlaced{2400, 1000, 1, hand[1].id, true});
    game.receive(Protocol::CardPlaced{3300, 1000, 1, hand[0].id, false});
    game.receive(
        Protocol::CardMarked{Protocol::Marker::Tapped, game.state().table().cardcount(), true});
    game.receive(Protocol::FirstPlayer{1});
    game.receive(Protocol::NextPhase{});
    return game.state();
}

// The table stays whole whatever the peer said: every card in the stacking order is a slot on
// the table, and each is there once.
void checkTable(const TableCards& table)
{
    QSet<int> seen;
    for (int number : table.stackingOrder()) {
        const TableSlot* slot = table.slot(number);
        if (!slot || !slot->onTable || seen.contains(number))
            FuzzSupport::fail("the stacking order holds each card on the table once");
        seen.insert(number);
    }
    for (int number = 1; number <= table.cardcount(); ++number) {
        if (table.slot(number)->onTable != seen.contains(number))
            FuzzSupport::fail("every card on the table is stacked");
    }
}

// The player's own cards off the table, by id: what a viewer action may move between piles but
// never create or lose.
QList<int> ownPileCards(const GameState& state)
{
    QList<int> ids;
    for (const QList<PileCard>* pile : {&state.stockpile(), &state.hand(), &state.scrapheap()}) {
        for (const PileCard& card : *pile)
            ids.append(card.id);
    }
    std::sort(ids.begin(), ids.end());
    return ids;
}

// One of the viewer's buttons on one of its rows, as the player might press it while the
// opponent's frames keep arriving; `choice`, the last byte of an arrival, picks both.
void workViewer(StockpileView& view, const GameState& state, uint8_t choice)
{
    const QList<int> before = ownPileCards(state);
    pressViewerButton(view, choice >> 3, int(choice % 8) - 1);
    if (ownPileCards(state) != before)
        FuzzSupport::fail("the viewer moves the player's cards between piles, losing none");
}

// The link's counts stay whole whatever the peer said: it never acknowledges more than was sent,
// a returning joiner is taken back only with the game's secret and a count that was sent, and
// the frames sent again are the ones after the count.
void checkStream(ResumableStream& host, ResumableStream& joiner, const QString& frame)
{
    for (const ResumableStream* stream : {&host, &joiner}) {
        const LinkJournal& journal = stream->journal();
        if (journal.acknowledgedCount() < 0 || journal.acknowledgedCount() > journal.sentCount())
            FuzzSupport::fail("what the peer acknowledged was sent");
    }
    const std::optional<LinkFrames::Message> message = LinkFrames::decode(frame);
    if (!message)
        return;
    if (const auto* rejoin = std::get_if<LinkFrames::Rejoin>(&*message)) {
        if (host.refusalOf(*rejoin).isEmpty()) {
            if (rejoin->secret != QStringLiteral("00112233445566778899aabbccddeeff"))
                FuzzSupport::fail("only the game's secret takes the seat back");
            const qint64 missed = host.journal().sentCount() - rejoin->received;
            if (host.takeBack(*rejoin).size() != 1 + missed)
                FuzzSupport::fail("the frames after the joiner's count are sent again");
        }
    } else if (const auto* rejoined = std::get_if<LinkFrames::Rejoined>(&*message)) {
        const qint64 sent = joiner.journal().sentCount();
        const std::optional<QStringList> missed = joiner.rejoined(*rejoined);
        if (missed && missed->size() != sent - rejoined->received)
            FuzzSupport::fail("the frames after the host's count are sent again");
    }
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    fixture = new Fixture;
    QString error;
    if (!fixture->cards.open(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), &error))
        FuzzSupport::fail("the sample card database opens", error);
    fixture->inProgress = playedGame();
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    SeededRandom random(2);
    Game game(fixture->cards, random);
    game.seat(Seat::Host, QStringLiteral("Ann"));
    game.state() = fixture->inProgress;
    GameServer server([&game](const Protocol::Message& message) { game.receive(message); });

    // Both sides of a link that agreed to take a drop back, each with frames of its own kept.
    ResumableStream host(ResumableStream::Role::Host);
    ResumableStream joiner(ResumableStream::Role::Joiner);
    QStringList replies;
    host.offer();
    host.take(QStringLiteral("094:00112233445566778899aabbccddeeff"), &replies);
    joiner.take(QStringLiteral("093:"), &replies);
    for (int frame = 0; frame < 3; ++frame) {
        host.send(QStringLiteral("004:kept+"));
        joiner.send(QStringLiteral("004:kept+"));
    }

    // Answers are shown only when asked for, so ask for each twice, for its reading to be
    // reached, and for a second answer too.
    for (int request = 0; request < 2; ++request) {
        game.viewers().requestOpponentsStockpile();
        game.viewers().requestOpponentsHand();
        game.viewers().requestStatus();
    }
    StockpileView view = game.viewers().stockpileView(6);

    // Arrivals of 1 to 64 bytes, in an order fixed by the input's length, so frames end in every
    // position of an arrival.
    FrameReader reader;
    quint32 lengths = quint32(size) * 2654435761u + 1;
    size_t at = 0;
    while (at < size) {
        lengths = lengths * 1664525u + 1013904223u;
        const size_t length = std::min<size_t>(size - at, 1 + (lengths >> 26));
        QStringList frames;
        const QByteArray arrival(reinterpret_cast<const char*>(data) + at, qsizetype(length));
        if (!reader.feed(AnsiText::decode(arrival), &frames))
            break;
        for (const QString& frame : frames) {
            replies.clear();
            const bool forTheGame = joiner.take(frame, &replies);
            host.take(frame, &replies);
            checkStream(host, joiner, frame);
            if (forTheGame)
                server.receive(frame);
        }
        workViewer(view, game.state(), uint8_t(arrival.back()));
        at += length;
    }
    checkTable(game.state().table());
    return 0;
}
