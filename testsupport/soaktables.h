#pragma once

#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/game.h"
#include "tablenet/game/promptnumber.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/gameserver.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/protocol.h"
#include "tablenet/link/resumablestream.h"
#include "testsupport/viewerbuttons.h"

#include <QFile>
#include <QHash>
#include <QTemporaryDir>

#include <algorithm>
#include <memory>
#include <random>

// Two games of this program in one process, joined by a wire that holds frames back and hands
// them over in pieces of random length, each game played by a random player doing what the
// table offers. What the players may not do is what the message catalogue cannot keep equal on
// two tables: both changing one card at the same time (only the owner works a card here), and
// a phase stepped while the other table still has messages on their way.
//
// The wire may also drop the connection, losing what was on its way, the end of a frame among
// it; the two sides' resumable streams then take it back as two linked tables do.
namespace Soak {

// One direction of the wire: frames wait as text and arrive in pieces cut anywhere, read as
// the link reads them, through the sending and the receiving side's resumable streams.
class Line
{
public:
    Line(Game& receiver, ResumableStream& from, ResumableStream& to)
        : m_from(from), m_to(to),
          m_server([&receiver](const Protocol::Message& message) { receiver.receive(message); })
    {
    }
    // The other direction, which carries this side's link frames back.
    void setBack(Line* back) { m_back = back; }

    void send(const Protocol::Message& message)
    {
        const QString frame = Protocol::encode(message);
        if (!m_from.send(frame))
            qFatal("what one side keeps for the other passed its limits");
        if (up)
            m_waiting += frame;
        ++frames;
    }
    // A frame of the link's own, written as it is while the connection stands.
    void write(const QString& frame)
    {
        if (up)
            m_waiting += frame;
    }
    // The connection drops: what was on its way is lost, the end of a frame among it.
    void cut()
    {
        up = false;
        m_waiting.clear();
        m_reader = FrameReader();
    }
    bool up = true;
    bool idle() const { return m_waiting.isEmpty(); }
    bool carriesPlacement() const { return m_waiting.contains(QLatin1String("010:")); }
    // Hands over the first `count` characters waiting.
    void deliver(qsizetype count)
    {
        const QString piece = m_waiting.left(count);
        m_waiting.remove(0, piece.size());
        QStringList arrived;
        if (!m_reader.feed(piece, &arrived))
            qFatal("a frame of the game grew beyond the reader's limit");
        for (const QString& frame : arrived) {
            QStringList replies;
            const bool forTheGame = m_to.take(frame, &replies);
            for (const QString& reply : replies)
                m_back->write(reply);
            if (m_to.acknowledgementDue()) {
                if (const std::optional<QString> count = m_to.acknowledgement(false))
                    m_back->write(*count);
            }
            if (forTheGame)
                m_server.receive(frame);
        }
    }
    // The receiving side says how far it got, as its link does once a second.
    void acknowledge()
    {
        if (const std::optional<QString> count = m_to.acknowledgement(false))
            m_back->write(*count);
    }
    void deliverAll() { deliver(m_waiting.size()); }
    qsizetype waiting() const { return m_waiting.size(); }

    qint64 frames = 0;

private:
    ResumableStream& m_from;
    ResumableStream& m_to;
    Line* m_back = nullptr;
    QString m_waiting;
    FrameReader m_reader;
    GameServer m_server;
};

// A random player at one table: each call of act() is one thing the table offers.
class Player
{
public:
    Player(Game& game, std::mt19937& random) : m_game(game), m_random(random)
    {
        QObject::connect(
            &game, &Game::opponentStockpileListed, &game,
            [this](const QStringList& names, bool whole) { viewOpponents(names, whole); });
        QObject::connect(&game, &Game::opponentHandListed, &game, [this](const QStringList&) {
            const Viewing viewing = Viewers::opponentsHandViewing();
            m_game.viewers().open(viewing);
            m_game.viewers().close(viewing);
        });
        QObject::connect(&game, &Game::opponentStatusArrived, &game,
                         [this](int stock, int hand, const QStringList& scrapheap) {
                             toldStock = stock;
                             toldHand = hand;
                             toldScrapheap = int(scrapheap.size());
                         });
    }

    // What the opponent's last status answer said.
    int toldStock = -1;
    int toldHand = -1;
    int toldScrapheap = -1;
    qint64 actions = 0;

    void act()
    {
        ++actions;
        switch (m_random() % 22) {
        case 0:
        case 1:
        case 2:
            dropFromList();
            break;
        case 3:
            listToPile();
            break;
        case 4:
            tableToPile();
            break;
        case 5:
        case 6:
            moveOwnCards();
            break;
        case 7:
            if (const int slot = anyCard())
                m_game.moves().pressCard(slot, m_random() % 4 == 0);
            break;
        case 8:
            if (const int slot = ownCard())
                m_game.cardCommands().toggle(slot, Protocol::Marker(m_random() % 3));
            break;
        case 9:
            if (const int slot = ownCard())
                m_game.cardCommands().doubleClick(slot);
            break;
        case 10:
            if (const int slot = ownCard())
                m_game.cardCommands().hideOrReveal(slot);
            break;
        case 11:
            if (const int slot = ownCard(); slot && m_random() % 3 == 0)
                if (yes())
                    m_game.cardCommands().give(slot);
            break;
        case 12:
            counters();
            break;
        case 13:
            stockpileCommand();
            break;
        case 14:
        case 15:
            viewOwnStockpile();
            break;
        case 16:
            askOpponent();
            break;
        case 17:
            m_game.turns().rollDice(typed().value_or(0));
            break;
        case 18:
            m_game.talk().sendChat(QStringLiteral("soak %1 says %2").arg(actions).arg(m_random()));
            break;
        default:
            m_game.cardCommands().doubleClick(anyCard());
            break;
        }
    }

    // Puts one card on the table from the hand, else the scrapheap; false when both are empty.
    bool placeCard()
    {
        for (const Pile from : {Pile::Hand, Pile::Scrapheap}) {
            const int count = int(m_game.state().pile(from).size());
            if (count > 0) {
                ++actions;
                m_game.moves().pileToTable(from, {int(m_random() % count)}, tablePoint(),
                                           m_random() % 2);
                return true;
            }
        }
        return false;
    }

private:
    QPoint tablePoint() const
    {
        const QSize table = BoardLayout::compute().surface.size();
        return QPoint(int(m_random() % table.width()), int(m_random() % table.height()));
    }
    QList<int> cardsOnTable(bool ownOnly) const
    {
        QList<int> onTable;
        const TableCards& table = m_game.state().table();
        for (int slot = 1; slot <= table.cardcount(); ++slot) {
            const TableSlot* card = table.slot(slot);
            if (card->onTable && (!ownOnly || card->card.owner == m_game.state().myindex()))
                onTable.append(slot);
        }
        return onTable;
    }
    int pick(const QList<int>& choices) const
    {
        return choices.isEmpty() ? 0 : choices[int(m_random() % choices.size())];
    }
    int ownCard() const { return pick(cardsOnTable(true)); }
    int anyCard() const { return pick(cardsOnTable(false)); }
    QList<int> someRows(int count) const
    {
        QList<int> rows;
        for (int i = 0; i < 1 + int(m_random() % 3); ++i)
            rows.append(int(m_random() % count));
        std::sort(rows.begin(), rows.end());
        rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
        return rows;
    }

    void dropFromList()
    {
        const Pile from = m_random() % 4 ? Pile::Hand : Pile::Scrapheap;
        const int count = int(m_game.state().pile(from).size());
        if (count > 0)
            m_game.moves().pileToTable(from, someRows(count).mid(0, 1), tablePoint(),
                                       m_random() % 2);
    }
    void listToPile()
    {
        const Pile from = m_random() % 2 ? Pile::Hand : Pile::Scrapheap;
        const int count = int(m_game.state().pile(from).size());
        if (count == 0)
            return;
        const Pile to = from == Pile::Hand ? (m_random() % 2 ? Pile::Stockpile : Pile::Scrapheap)
                                           : (m_random() % 2 ? Pile::Stockpile : Pile::Hand);
        m_game.moves().pileToPile(from, someRows(count), to);
    }
    void tableToPile()
    {
        const int slot = ownCard();
        if (!slot)
            return;
        m_game.moves().pressCard(slot, false);
        m_game.moves().tableToPile(Pile(m_random() % 3));
    }
    // One own card dragged, alone or with the own cards a band around it selects.
    void moveOwnCards()
    {
        const int slot = ownCard();
        if (!slot)
            return;
        const TableSlot& card = *m_game.state().table().slot(slot);
        const bool group = m_random() % 2;
        if (group) {
            m_game.moves().openBand();
            m_game.moves().closeBand(
                QRect(card.x - 1500, card.y - 1500, 3000 + int(m_random() % 3000), 3000));
        }
        m_game.moves().beginDrag(slot, group);
        const QPoint grab(int(m_random() % TableSlot::width), int(m_random() % TableSlot::height));
        m_game.moves().moveOnTable(slot, tablePoint(), grab);
    }
    void counters()
    {
        const int slot = ownCard();
        if (!slot)
            return;
        const CardCounterValues before = m_game.cardCommands().counters(slot);
        CardCounterValues after = before;
        after.construction = int(m_random() % 4);
        after.damage = int(m_random() % 5);
        after.general = int(m_random() % 3);
        after.hidegeneral = int(m_random() % 2);
        m_game.cardCommands().changeCounters(slot, before, after);
    }
    void stockpileCommand()
    {
        StockpileCommands& stockpile = m_game.stockpileCommands();
        switch (m_random() % 7) {
        case 0:
            if (const std::optional<double> number = typed())
                stockpile.drawCards(*number);
            break;
        case 1:
            if (const std::optional<double> number = typed())
                stockpile.scrapCards(*number);
            break;
        case 2:
            stockpile.revealTop();
            break;
        case 3:
            stockpile.revealOpponentsTop();
            break;
        case 4:
            if (yes())
                stockpile.reshuffle();
            break;
        case 5:
            if (stockpile.mulliganQuestion().kind == Question::Kind::YesNo && yes())
                stockpile.mulligan();
            break;
        default:
            if (const std::optional<double> number = typed())
                stockpile.drawCards(*number);
            break;
        }
    }
    // The own viewer, whole or its top cards, with a few of its buttons pressed.
    void viewOwnStockpile()
    {
        Viewers& viewers = m_game.viewers();
        std::optional<OwnViewing> viewing;
        if (m_random() % 2) {
            viewing = viewers.viewEntireStockpile();
        } else if (const std::optional<double> number = typed()) {
            OwnViewing top;
            if (viewers.viewTopOfStockpile(*number, top).kind == OperationResult::Kind::Done)
                viewing = top;
        }
        if (!viewing)
            return;
        viewers.open(viewing->viewing);
        StockpileView view = viewers.stockpileView(viewing->count);
        for (int press = int(m_random() % 4); press > 0 && view.count() > 0; --press) {
            const int row = int(m_random() % view.count());
            pressViewerButton(view, unsigned(m_random()), row);
        }
        viewers.close(viewing->viewing);
    }
    void askOpponent()
    {
        Viewers& viewers = m_game.viewers();
        switch (m_random() % 4) {
        case 0:
            viewers.requestOpponentsStockpile();
            break;
        case 1:
            if (const std::optional<double> number = typed())
                viewers.requestOpponentsTop(*number);
            break;
        case 2:
            viewers.requestOpponentsHand();
            break;
        default:
            viewers.requestStatus();
            break;
        }
    }
    // The opponent's stockpile viewer: a few moves, then "&Close" with the new order, or now
    // and then the close box, which gives none.
    void viewOpponents(QStringList names, bool whole)
    {
        Viewers& viewers = m_game.viewers();
        const Viewing viewing = Viewers::opponentsStockpileViewing(names.size(), whole);
        viewers.open(viewing);
        for (int move = int(m_random() % 3); move > 0 && names.size() > 1; --move) {
            const int row = int(m_random() % (names.size() - 1));
            names.swapItemsAt(row, row + 1);
            viewers.tellRearranged();
        }
        if (m_random() % 4)
            viewers.sendOrder(names);
        viewers.close(viewing);
    }

    // A player's answers to the table's questions, clicked at random: Yes or No, and a line
    // typed into a number question (nothing when it is left empty).
    bool yes() { return m_random() % 2; }
    std::optional<double> typed()
    {
        static const QStringList answers{"",  "0", "1",   "1", "2",  "2",  "3", "4",
                                         "5", "7", "2.5", "x", "-1", "12", "99"};
        return PromptNumber::read(answers[int(m_random() % answers.size())]);
    }

    Game& m_game;
    std::mt19937& m_random;
};

// The two tables, their wire and their players, with the checks that both agree.
class Tables
{
public:
    Tables(const CardDatabase& cards, const QString& logFolder, unsigned seed)
        : m_random(seed), m_hostDice(seed + 1), m_joinerDice(seed + 2), m_host(cards, m_hostDice),
          m_joiner(cards, m_joinerDice), m_toJoiner(m_joiner, m_hostStream, m_joinerStream),
          m_toHost(m_host, m_joinerStream, m_hostStream), m_hostPlayer(m_host, m_random),
          m_joinerPlayer(m_joiner, m_random)
    {
        m_toJoiner.setBack(&m_toHost);
        m_toHost.setBack(&m_toJoiner);
        m_host.seat(Seat::Host, QStringLiteral("Ann"));
        m_joiner.seat(Seat::Joiner, QStringLiteral("Bo"));
        m_host.setLogFolders(logFolder + "/host", logFolder + "/host");
        m_joiner.setLogFolders(logFolder + "/joiner", logFolder + "/joiner");
        // The players act at machine speed; their chat is measured as if each step took a
        // second, as a person's would.
        for (Game* game : {&m_host, &m_joiner})
            game->talk().setClock([this] { return m_playedMilliseconds; });
        QObject::connect(
            &m_host, &Game::messageReady, &m_host,
            [this](const Protocol::Message& message) { carry(message, m_toJoiner, m_hostSaid); });
        QObject::connect(
            &m_joiner, &Game::messageReady, &m_joiner,
            [this](const Protocol::Message& message) { carry(message, m_toHost, m_joinerSaid); });
    }

    // Both tables open with their decks and the opening exchange goes through.
    bool begin(const QString& hostDeck, const QString& joinerDeck, QString* error)
    {
        for (const auto& [path, deck] :
             {std::pair{hostDeck, &m_hostDeck}, {joinerDeck, &m_joinerDeck}}) {
            if (!DeckFile::read(path, deck, error))
                return false;
        }
        const BoardLayout layout = BoardLayout::compute();
        m_toJoiner.write(m_hostStream.offer());
        m_host.begin(m_hostDeck, layout.lowerStockpile);
        m_joiner.begin(m_joinerDeck, layout.upperStockpile);
        settle();
        m_host.turns().tossCoin(true);
        settle();
        return true;
    }

    // `actions` random actions; every `crossEvery`-th step both players place a card with
    // nothing delivered in between, so the two placements cross on the wire. Unless `holdBack`,
    // every frame arrives before the next action, and nothing crosses. With `cutEvery`, the
    // connection drops every `cutEvery`-th step unless it is down already, part of what was on
    // its way delivered first, and comes back up to 20 steps later, the players acting on
    // meanwhile (a phase stepped brings it back at once).
    void play(qint64 actions, int crossEvery, bool holdBack = true, int cutEvery = 0)
    {
        for (qint64 step = 1; step <= actions; ++step) {
            m_playedMilliseconds += 1000;
            if (m_downFor > 0 && --m_downFor == 0)
                reconnect();
            if (cutEvery > 0 && m_downFor == 0 && step % cutEvery == 0)
                cut();
            if (crossEvery > 0 && step % crossEvery == 0) {
                m_hostPlayer.placeCard();
                m_joinerPlayer.placeCard();
                if (m_toHost.carriesPlacement() && m_toJoiner.carriesPlacement())
                    ++crossings;
            } else if (m_random() % 40 == 0) {
                // The turn moves on only once both tables have heard everything.
                settle();
                activePlayer().act();
                settle();
                activeGame().turns().nextPhase();
                ++phases;
            } else {
                (m_random() % 2 ? m_hostPlayer : m_joinerPlayer).act();
            }
            if (!holdBack)
                settle();
            for (Line* line : {&m_toJoiner, &m_toHost}) {
                if (!line->idle() && m_random() % 3 == 0)
                    line->deliver(1 + qsizetype(m_random() % line->waiting()));
                if (m_random() % 8 == 0)
                    line->acknowledge();
            }
            longestJournal = std::max({longestJournal, m_hostStream.journal().sentCount() -
                                                           m_hostStream.journal().acknowledgedCount(),
                                       m_joinerStream.journal().sentCount() -
                                           m_joinerStream.journal().acknowledgedCount()});
        }
        settle();
    }

    // Every frame on its way arrives, and every answer it brings; a dropped connection comes
    // back first.
    void settle()
    {
        if (m_downFor > 0)
            reconnect();
        while (!m_toJoiner.idle() || !m_toHost.idle()) {
            m_toJoiner.deliverAll();
            m_toHost.deliverAll();
        }
    }

    // What differs between the two tables, or was lost or made on the way; empty when
    // nothing.
    QStringList disagreements()
    {
        QStringList found = rejoinFaults;
        if (cuts > 0 && !(m_hostStream.isResumable() && m_joinerStream.isResumable()))
            found.append(QStringLiteral("the two sides never agreed to take a drop back"));
        compareTables(&found);
        countCards(&found);
        compareStatus(&found);
        compareChat(m_hostSaid, m_joiner, QStringLiteral("Ann"), &found);
        compareChat(m_joinerSaid, m_host, QStringLiteral("Bo"), &found);
        compareLog(m_host, QStringLiteral("host"), &found);
        compareLog(m_joiner, QStringLiteral("joiner"), &found);
        return found;
    }

    Game& host() { return m_host; }
    Game& joiner() { return m_joiner; }
    qint64 actions() const { return m_hostPlayer.actions + m_joinerPlayer.actions + phases; }
    qint64 frames() const { return m_toJoiner.frames + m_toHost.frames; }
    qint64 crossings = 0;
    qint64 phases = 0;
    qint64 cuts = 0;
    // The most frames one side kept for the other at once.
    qint64 longestJournal = 0;
    // What went wrong taking a dropped connection back.
    QStringList rejoinFaults;

private:
    qint64 m_playedMilliseconds = 0;
    int m_downFor = 0;

    // Part of what is on its way arrives, likely ending inside a frame, then the rest is lost.
    void cut()
    {
        for (Line* line : {&m_toJoiner, &m_toHost}) {
            if (!line->idle())
                line->deliver(qsizetype(m_random() % line->waiting()));
            line->cut();
        }
        ++cuts;
        m_downFor = 1 + int(m_random() % 20);
        m_host.session().connectionLost();
        m_joiner.session().connectionLost();
    }
    // The joiner comes back with the game's secret and its count; the host answers with its
    // own, and each sends what the other lacks.
    void reconnect()
    {
        m_downFor = 0;
        const std::optional<LinkFrames::Message> said =
            LinkFrames::decode(m_joinerStream.rejoin().chopped(1));
        const auto* rejoin = said ? std::get_if<LinkFrames::Rejoin>(&*said) : nullptr;
        const QString refusal = rejoin ? m_hostStream.refusalOf(*rejoin) : QStringLiteral("no rejoin");
        if (!refusal.isEmpty()) {
            rejoinFaults.append(QStringLiteral("cut %1: the host refused: %2").arg(cuts).arg(refusal));
            return;
        }
        m_toJoiner.up = m_toHost.up = true;
        const QStringList fromHost = m_hostStream.takeBack(*rejoin);
        const std::optional<LinkFrames::Message> answer =
            LinkFrames::decode(fromHost.first().chopped(1));
        const auto* rejoined = answer ? std::get_if<LinkFrames::Rejoined>(&*answer) : nullptr;
        const std::optional<QStringList> fromJoiner =
            rejoined ? m_joinerStream.rejoined(*rejoined) : std::nullopt;
        if (!fromJoiner) {
            rejoinFaults.append(QStringLiteral("cut %1: the joiner refused the host's count").arg(cuts));
            return;
        }
        for (const QString& frame : fromHost.mid(1))
            m_toJoiner.write(frame);
        for (const QString& frame : *fromJoiner)
            m_toHost.write(frame);
        m_host.session().connectionBack(0);
        m_joiner.session().connectionBack(0);
    }

    void carry(const Protocol::Message& message, Line& line, QStringList& said)
    {
        if (const auto* chat = std::get_if<Protocol::ChatLine>(&message))
            said.append(chat->text);
        line.send(message);
    }
    Game& activeGame() { return m_host.state().turn().active == 0 ? m_host : m_joiner; }
    Player& activePlayer()
    {
        return m_host.state().turn().active == 0 ? m_hostPlayer : m_joinerPlayer;
    }

    // Slot by slot, each host slot against the joiner's slot for the same card: the numbers
    // differ where placements crossed, and the joiner's map of the host's numbers says which.
    void compareTables(QStringList* found)
    {
        const TableCards& host = m_host.state().table();
        const TableCards& joiner = m_joiner.state().table();
        if (host.cardcount() != joiner.cardcount()) {
            found->append(QStringLiteral("slots: %1 against %2")
                              .arg(host.cardcount())
                              .arg(joiner.cardcount()));
        }
        const auto fields = [](const TableSlot& s) {
            return QStringList{QString::number(s.card.id),
                               QString::number(s.card.owner),
                               QString::number(s.card.hdn),
                               QString::number(s.x),
                               QString::number(s.y),
                               QString::number(s.onTable),
                               QString::number(s.tapped),
                               QString::number(s.depleted),
                               QString::number(s.guarding),
                               QString::number(s.card.damage),
                               QString::number(s.card.construction),
                               QString::number(s.card.general),
                               QString::number(s.card.hidegeneral)}
                .join(u',');
        };
        for (int slot = 1; slot <= host.cardcount(); ++slot) {
            const std::optional<int> same = m_joiner.placement().slotMap().own(slot);
            const TableSlot* there = same ? joiner.slot(*same) : nullptr;
            if (!there) {
                found->append(
                    QStringLiteral("host slot %1: no card on the joiner's table").arg(slot));
                continue;
            }
            const QString here = fields(*host.slot(slot));
            if (here != fields(*there)) {
                found->append(QStringLiteral("host slot %1 (joiner's %2): %3 against %4")
                                  .arg(slot)
                                  .arg(*same)
                                  .arg(here, fields(*there)));
            }
        }
    }

    // Every card of both decks is in exactly one place: a pile of one program, or the table.
    void countCards(QStringList* found) const
    {
        QHash<qint16, int> balance;
        for (const Deck* deck : {&m_hostDeck, &m_joinerDeck}) {
            for (const DeckEntry& entry : deck->entries)
                balance[entry.id] += entry.count;
        }
        for (const Game* game : {&m_host, &m_joiner}) {
            for (const Pile pile : {Pile::Stockpile, Pile::Hand, Pile::Scrapheap}) {
                for (const PileCard& card : game->state().pile(pile))
                    --balance[card.id];
            }
        }
        const TableCards& table = m_host.state().table();
        for (int slot = 1; slot <= table.cardcount(); ++slot) {
            if (table.slot(slot)->onTable)
                --balance[table.slot(slot)->card.id];
        }
        for (auto card = balance.cbegin(); card != balance.cend(); ++card) {
            if (card.value() != 0) {
                found->append(QStringLiteral("card %1: %2 %3")
                                  .arg(card.key())
                                  .arg(std::abs(card.value()))
                                  .arg(card.value() > 0 ? "lost" : "made"));
            }
        }
    }

    // Each side asks the other for its status: the counts told are the counts held.
    void compareStatus(QStringList* found)
    {
        for (Player* player : {&m_hostPlayer, &m_joinerPlayer})
            player->toldStock = player->toldHand = player->toldScrapheap = -1;
        m_host.viewers().requestStatus();
        m_joiner.viewers().requestStatus();
        settle();
        const auto check = [found](const Player& asker, const GameState& told, const char* who) {
            if (asker.toldStock != told.stockcount() || asker.toldHand != told.handcount() ||
                asker.toldScrapheap != told.scrapcount()) {
                found->append(QStringLiteral("%1 told %2/%3/%4, holds %5/%6/%7")
                                  .arg(QLatin1String(who))
                                  .arg(asker.toldStock)
                                  .arg(asker.toldHand)
                                  .arg(asker.toldScrapheap)
                                  .arg(told.stockcount())
                                  .arg(told.handcount())
                                  .arg(told.scrapcount()));
            }
        };
        check(m_hostPlayer, m_joiner.state(), "the joiner");
        check(m_joinerPlayer, m_host.state(), "the host");
    }

    // Every chat line one side sent stands, in order, in the other's chat, and as often as it
    // was sent: none lost, none doubled.
    static void compareChat(const QStringList& said, const Game& hearer, const QString& speaker,
                            QStringList* found)
    {
        const QStringList heard = hearer.chat().text().split(QStringLiteral("\r\n"));
        QHash<QString, int> balance;
        for (const QString& text : said)
            ++balance[text];
        qsizetype next = 0;
        for (const QString& line : heard) {
            // Lines that came before the speaker's name was known carry no name.
            const QString text = line.startsWith(speaker + u':') ? line.mid(speaker.size() + 1)
                                 : line.startsWith(u':')         ? line.mid(1)
                                                                 : QString();
            if (text.isNull())
                continue;
            if (next < said.size() && text == said[next])
                ++next;
            if (balance.contains(text))
                --balance[text];
        }
        if (next != said.size()) {
            found->append(QStringLiteral("%1 heard %2 of %3's %4 lines; the first missing: %5")
                              .arg(hearer.state().myname())
                              .arg(next)
                              .arg(speaker)
                              .arg(said.size())
                              .arg(said[next]));
        }
        for (auto text = balance.cbegin(); text != balance.cend(); ++text) {
            if (text.value() != 0) {
                found->append(QStringLiteral("%1 heard \"%2\" %3 times more than %4 said it")
                                  .arg(hearer.state().myname(), text.key())
                                  .arg(-text.value())
                                  .arg(speaker));
            }
        }
    }

    // The log on disk holds the whole chat.
    static void compareLog(Game& game, const QString& who, QStringList* found)
    {
        game.chat().finalWrite();
        QFile log(game.chat().logpath());
        if (!log.open(QIODevice::ReadOnly)) {
            found->append(who + QStringLiteral(": no log at ") + log.fileName());
            return;
        }
        QString text = QString::fromUtf8(log.readAll());
        if (text.startsWith(QChar(0xFEFF)))
            text.remove(0, 1);
        // The file ends with one CR LF more than the text, as the log always has.
        if (text != game.chat().text() + QStringLiteral("\r\n"))
            found->append(who + QStringLiteral(": the log differs from the chat"));
    }

    std::mt19937 m_random;
    SeededRandom m_hostDice;
    SeededRandom m_joinerDice;
    Game m_host;
    Game m_joiner;
    ResumableStream m_hostStream{ResumableStream::Role::Host};
    ResumableStream m_joinerStream{ResumableStream::Role::Joiner};
    Line m_toJoiner;
    Line m_toHost;
    Player m_hostPlayer;
    Player m_joinerPlayer;
    Deck m_hostDeck;
    Deck m_joinerDeck;
    QStringList m_hostSaid;
    QStringList m_joinerSaid;
};

} // namespace Soak
