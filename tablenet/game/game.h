#pragma once

#include "carddata/deckfile.h"
#include "tablenet/link/chatlog.h"
#include "tablenet/game/cardcommands.h"
#include "tablenet/game/chat.h"
#include "tablenet/game/dealing.h"
#include "tablenet/game/gameevents.h"
#include "tablenet/game/gamestate.h"
#include "tablenet/game/moves.h"
#include "tablenet/game/placement.h"
#include "tablenet/game/session.h"
#include "tablenet/game/stockpilecommands.h"
#include "tablenet/game/tablecontext.h"
#include "tablenet/game/turns.h"
#include "tablenet/game/viewers.h"

#include <QDateTime>
#include <QRect>
#include <QString>

#include <functional>
#include <optional>

class CardDatabase;
class RandomSource;

// One player's side of the one game of a program run: its state, its chat and log, and the
// operations on them, one unit per area. It knows no widget; the table window shows the state
// and turns the user's actions into calls on the units. What the peer must hear comes out as
// messages (the events' messageReady), what the user must read as chat lines.
class Game : public GameEvents
{
    Q_OBJECT

public:
    Game(const CardDatabase& cards, RandomSource& random, QObject* parent = nullptr);

    const GameState& state() const { return m_state; }
    // The units change the state through their operations and the windows only read it;
    // tests of what the windows show set it up directly.
    GameState& state() { return m_state; }
    ChatLog& chat() { return m_chat; }
    const ChatLog& chat() const { return m_chat; }

    void seat(Seat seat, const QString& name) { m_state.seat(seat, name); }

    // Where the game log goes: the program folder, else the user's data folder; and the clock
    // that names it.
    void setLogFolders(const QString& programFolder, const QString& fallbackFolder);
    void setClock(std::function<QDateTime()> clock) { m_clock = std::move(clock); }
    // Starts the game's log file with what the chat holds so far.
    void openLog();

    // The host's first words, said once: the offer of the slot exchange and the greeting. A
    // waiting host says them before any opponent is seated, so each connection hears them as it
    // arrives and the one that answers with its name takes the seat.
    void greet();
    // The table window's first activation: the log starts, the host greets the opponent unless
    // it has already, and this side's opening cards are dealt. The joiner deals once
    // the host's name has come: the host sends its name only after the placements of its own
    // opening cards, so those reach the joiner first and both tables give every card the same
    // slot number; by then each side has heard whether the other exchanges slot numbers.
    void begin(const Deck& deck, const QRect& ownStockpile);

    Dealing& dealing() { return m_dealing; }
    Placement& placement() { return m_placement; }
    Chat& talk() { return m_talk; }
    Session& session() { return m_session; }
    CardCommands& cardCommands() { return m_cardCommands; }
    StockpileCommands& stockpileCommands() { return m_stockpileCommands; }
    Moves& moves() { return m_moves; }
    Turns& turns() { return m_turns; }
    Viewers& viewers() { return m_viewers; }

    // A message from the peer, already read and checked, handed to the unit of its area once
    // the slot number it names is this table's.
    void receive(const Protocol::Message& message);

private:
    void deal();

    GameState m_state;
    ChatLog m_chat;
    TableContext m_context;
    Placement m_placement;
    Dealing m_dealing;
    Chat m_talk;
    Session m_session;
    CardCommands m_cardCommands;
    StockpileCommands m_stockpileCommands;
    Moves m_moves;
    Turns m_turns;
    Viewers m_viewers;

    QString m_logFolder;
    QString m_fallbackLogFolder;
    std::function<QDateTime()> m_clock = [] { return QDateTime::currentDateTime(); };
    bool m_greeted = false;
    // The deck waiting to be dealt, and where, while the joiner waits for the host's name.
    std::optional<Deck> m_pendingDeck;
    QRect m_pendingStockpile;
};
