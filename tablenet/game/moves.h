#pragma once

#include "tablenet/game/gamestate.h"
#include "tablenet/game/operationresult.h"
#include "tablenet/link/protocol.h"

#include <QList>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <QString>

#include <optional>

class Placement;
struct TableContext;

// Cards moving between the four zones a player works with: the hand, the scrapheap, the own
// stockpile and the table; and the pointer's choices on the table that come before a move:
// which cards are selected and which lies in front.
class Moves
{
public:
    Moves(const TableContext& context, Placement& placement, const QSize& tableSize)
        : m_context(context), m_placement(placement), m_tableSize(tableSize)
    {
    }

    // A left press on a card: it comes to the front on both tables and, unless the selection
    // is kept, becomes the only selected card.
    void pressCard(int slot, bool keepSelection);
    // A drag of one's own card begins: in front here (the press already told the peer) and,
    // unless the selection is kept, the only selected card.
    void beginDrag(int slot, bool keepSelection);
    // The rubber band: opening it clears the selection, closing it selects one's own cards
    // with a corner inside it.
    void openBand();
    void closeBand(const QRect& band);

    // The question a drop of `rows` of a list on the table puts before it is made: "Drop
    // Hidden (face down)?" for one hand card, none otherwise.
    std::optional<QString> pileToTableQuestion(Pile from, const QList<int>& rows) const;
    // The drops, by route. `rows` are the selected lines of the source list, in list order.
    // A hand card lands face down when `faceDown` is set; a scrapheap card always face up.
    // The rows are read against the pile as it is when the drop is made, after any question:
    // rows that no longer name a card of the pile are refused.
    OperationResult pileToTable(Pile from, const QList<int>& rows, const QPoint& drop,
                                bool faceDown);
    void pileToPile(Pile from, const QList<int>& rows, Pile to);
    // The one selected table card leaves the table for a pile; refused when more are selected.
    OperationResult tableToPile(Pile to);
    // The dragged card lands with its grab point on `drop`; the other selected cards follow it
    // by the same displacement.
    void moveOnTable(int slot, const QPoint& drop, const QPoint& grab);

    // The peer's moves; a message naming a slot that does not exist is ignored.
    void receive(const Protocol::CardMoved& moved);
    void receive(const Protocol::CardRemoved& removed);
    void receive(const Protocol::CardToFront& front);

private:
    // Whether each moved card is shown as it moves, or the whole table once all have moved.
    enum class Shown { EachCard, Afterwards };
    // Moves a card to `topLeft`, kept on the table, and tells the peer.
    void moveCard(int slot, const QPoint& topLeft, Shown shown);
    void setPosition(int slot, const QPoint& topLeft, Shown shown);

    const TableContext& m_context;
    Placement& m_placement;
    QSize m_tableSize;
};
