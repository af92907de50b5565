/*
 * Ties one side's state, chat log and operation units together, and routes each peer message to
 * its unit after translating its slot number. TableContext bundles references to the state, chat,
 * events, card table and random source, and the units work through it. A host greets, then begin
 * deals at once, except for a joiner still waiting for the host's name; the opponentNamed
 * connection finishes that deal later. Dealing always opens the log first.
 */
#include "tablenet/game/game.h"

#include "tablenet/game/boardlayout.h"

#include <QDir>
#include <QFileInfo>

namespace {

// The peer names table cards by its own slot numbers; each becomes this table's number before
// any unit acts on it. A message about a card the peer never matched with one of this table's
// is dropped rather than applied to another card.
std::optional<Protocol::Message> inOwnSlotNumbers(Protocol::Message message, const SlotMap& map)
{
    // The requires test picks out, per message kind and at compile time, only those carrying a
    // slot field; the others pass through unchanged.
    const bool known = std::visit(
        [&map](auto& m) {
            if constexpr (requires { m.slot; }) {
                const std::optional<int> own = map.own(m.slot);
                if (!own)
                    return false;
                m.slot = *own;
            }
            return true;
        },
        message);
    if (!known)
        return std::nullopt;
    return message;
}

} // namespace

// Members are built in declaration order, so m_state and m_chat exist before m_context takes
// references to them, and m_context exists before the units that hold it; reordering the members
// in the header would hand the units references to unconstructed objects.
Game::Game(const CardDatabase& cards, RandomSource& random, QObject* parent)
    : GameEvents(parent), m_context{m_state, m_chat, *this, cards, random}, m_placement(m_context),
      m_dealing(m_context, m_placement), m_talk(m_context), m_session(m_context),
      m_cardCommands(m_context, m_placement),
      m_stockpileCommands(m_context, m_dealing, m_placement, BoardLayout::compute().lowerStockpile,
                          BoardLayout::compute().upperStockpile),
      m_moves(m_context, m_placement, BoardLayout::compute().surface.size()), m_turns(m_context),
      m_viewers(m_context)
{
    // The game goes on without its log, but the user should know the record is incomplete.
    // Queued, so the line is added after the append that failed has finished.
    connect(
        &m_chat, &ChatLog::logWriteFailed, this,
        [this](const QString& path) {
            m_chat.append(QStringLiteral("The game log cannot be written to %1.")
                              .arg(QDir::toNativeSeparators(path)));
        },
        Qt::QueuedConnection);
    // Completes a joiner's deferred deal when the host's name arrives; with no pending deck
    // (already dealt, or begin not yet called) it does nothing, so a repeated name cannot deal
    // twice.
    connect(this, &GameEvents::opponentNamed, this, [this] {
        if (m_pendingDeck)
            deal();
    });
}

void Game::setLogFolders(const QString& programFolder, const QString& fallbackFolder)
{
    m_logFolder = programFolder;
    m_fallbackLogFolder = fallbackFolder;
}

void Game::openLog()
{
    const QString path = m_chat.startLog(m_logFolder, m_clock(), m_fallbackLogFolder);
    // The returned path already lies in the fallback folder here, so its directory is the one
    // reported.
    if (m_chat.usesFallbackFolder()) {
        m_chat.append(QStringLiteral("The program folder %1 cannot be written; the game log is "
                                     "kept in %2 instead.")
                          .arg(QDir::toNativeSeparators(m_logFolder),
                               QDir::toNativeSeparators(QFileInfo(path).absolutePath())));
    }
    m_chat.append(QDir::toNativeSeparators(path));
}

void Game::greet()
{
    // greet may run both while the host waits and again from begin; the flag makes the later call
    // do nothing.
    if (m_greeted)
        return;
    m_greeted = true;
    m_placement.offerSlotExchange();
    m_session.sendHello();
}

void Game::begin(const Deck& deck, const QRect& ownStockpile)
{
    // Only a host greets here: solo has no peer, and a joiner never greets from begin.
    if (!m_state.solomode() && !m_state.isjoiner())
        greet();
    m_pendingDeck = deck;
    m_pendingStockpile = ownStockpile;
    // A joiner without the host's name keeps the deck pending for the opponentNamed handler; host
    // and solo deal at once.
    if (m_state.isjoiner() && m_state.opponentName().isEmpty())
        return;
    deal();
}

void Game::deal()
{
    // The deck is copied out and the pending one cleared first, so any later opponentNamed finds
    // nothing left to deal.
    const Deck deck = *m_pendingDeck;
    m_pendingDeck.reset();
    // openLog runs before the deal, so the log's path line comes before any chat lines the deal
    // adds.
    openLog();
    m_dealing.initialize(deck, m_pendingStockpile);
    // dealt is emitted whether or not initialize accepted the deck.
    emit dealt();
}

void Game::receive(const Protocol::Message& message)
{
    using namespace Protocol;
    const std::optional<Message> own = inOwnSlotNumbers(message, m_placement.slotMap());
    if (!own)
        return;
    // Overloaded needs a handler for every message kind, so a kind added to Protocol::Message
    // without one here fails to compile.
    std::visit(Protocol::Overloaded{
                   [this](const Hello& m) { m_session.receive(m); },
                   [this](const PlayerName& m) { m_session.receive(m); },
                   [this](const ChatLine& m) { m_talk.receive(m); },
                   [this](const CardPlaced& m) { m_placement.receive(m); },
                   [this](const CardGiven& m) { m_cardCommands.receive(m); },
                   [this](const CardMarked& m) { m_cardCommands.receive(m); },
                   [this](const CardHidden& m) { m_cardCommands.receive(m); },
                   [this](const CardCounters& m) { m_cardCommands.receive(m); },
                   [this](const CardMoved& m) { m_moves.receive(m); },
                   [this](const CardRemoved& m) { m_moves.receive(m); },
                   [this](const CardToFront& m) { m_moves.receive(m); },
                   [this](const FirstPlayer& m) { m_turns.receive(m); },
                   [this](const NextPhase& m) { m_turns.receive(m); },
                   [this](const GameEnded& m) { m_session.receive(m); },
                   [this](const RevealTop& m) { m_stockpileCommands.receive(m); },
                   [this](const StockRequest& m) { m_viewers.receive(m); },
                   [this](const StatusRequest& m) { m_viewers.receive(m); },
                   [this](const HandRequest& m) { m_viewers.receive(m); },
                   [this](const StockOrder& m) { m_viewers.receive(m); },
                   [this](const StockList& m) { m_viewers.receive(m); },
                   [this](const HandList& m) { m_viewers.receive(m); },
                   [this](const StatusReply& m) { m_viewers.receive(m); },
                   [this](const SlotExchange& m) { m_placement.receive(m); },
                   [this](const PlacementSlot& m) { m_placement.receive(m); },
                   [this](const SlotMatch& m) { m_placement.receive(m); },
               },
               *own);
}
