/*
 * Carries out this player's card moves between piles and onto, across and off the table, and
 * applies the peer's table moves. The pile operations change GameState, emit pilesChanged or
 * tableChanged, add a chat line here and send the peer one, and table changes also send a message
 * naming the slot. Pile rows from the windows pass through validRows first, which also orders them
 * as GameState::remove requires. Peer messages arrive already in this table's slot numbers, and
 * slots this table lacks are ignored.
 */
#include "tablenet/game/moves.h"

#include "tablenet/game/placement.h"
#include "tablenet/game/tablecontext.h"
#include "tablenet/game/tablegeometry.h"

#include <algorithm>

namespace {

// How each pile is named in the lines of a move between piles.
struct PileToPileTexts
{
    Pile from;
    Pile to;
    const char* local; // around the card's name
    const char* localEnd;
    // When peerEnd is empty the peer's line is peer alone and leaves out the card's name, so a
    // restock does not show the peer which card went back.
    const char* peer; // around the card's name, or without it
    const char* peerEnd;
};

// Only these four routes exist; pileToPile ignores any other pair, such as stockpile to hand.
constexpr PileToPileTexts pileToPileTexts[] = {
    {Pile::Hand, Pile::Stockpile, "Restocked ", " from Hand.", "Restocked a card from hand.", ""},
    {Pile::Scrapheap, Pile::Stockpile, "Restocked ", " from scrapheap.",
     "Restocked a card from scrapheap.", ""},
    {Pile::Hand, Pile::Scrapheap, "Move ", " from Hand to Scrapheap.", "Move ", " to Scrapheap."},
    {Pile::Scrapheap, Pile::Hand, "Move ", " to Hand from Scrapheap.", "Move ",
     " to Hand from Scrapheap."},
};

// The lines of a card leaving the table: the refusal when more than one card is selected, and
// the words around the card's name, the same for both players.
struct TableToPileTexts
{
    Pile to;
    const char* refusal;
    const char* before;
    const char* after;
};

constexpr TableToPileTexts tableToPileTexts[] = {
    {Pile::Stockpile, "You can only restock 1 card at a time from the table.", "Restocked ",
     " from table."},
    {Pile::Scrapheap, "You can only move 1 card at a time from the table.", "Moved ",
     " from table to scrapheap."},
    {Pile::Hand, "You can only drop move 1 card at a time from the table.", "Moved ",
     " from table to hand."},
};

// The rows that name cards of the pile, in order, each once.
QList<int> validRows(QList<int> rows, qsizetype pileSize)
{
    // Sorted and deduplicated first, since GameState::remove needs ascending positions and a
    // repeated row would copy a card twice in pileToPile. Example: rows {3, 1, 3, -1, 7} in a pile
    // of five give {1, 3}.
    std::sort(rows.begin(), rows.end());
    rows.erase(std::unique(rows.begin(), rows.end()), rows.end());
    rows.removeIf([pileSize](int row) { return row < 0 || row >= pileSize; });
    return rows;
}

} // namespace

void Moves::pressCard(int slot, bool keepSelection)
{
    TableCards& table = m_context.state.table();
    const TableSlot* pressed = table.slot(slot);
    // Only a card lying on the table reacts; a stale slot from the window is ignored.
    if (!pressed || !pressed->onTable)
        return;
    table.bringToFront(slot);
    // The peer brings the same slot forward on its table.
    m_context.send(Protocol::CardToFront{slot});
    if (!keepSelection)
        table.select(slot, false);
    emit m_context.events.tableChanged();
}

void Moves::beginDrag(int slot, bool keepSelection)
{
    TableCards& table = m_context.state.table();
    const TableSlot* dragged = table.slot(slot);
    if (!dragged || !dragged->onTable)
        return;
    // Unlike pressCard, no CardToFront is sent here.
    table.bringToFront(slot);
    if (!keepSelection)
        table.select(slot, false);
    emit m_context.events.tableChanged();
}

void Moves::openBand()
{
    // A new band starts from an empty selection; closeBand then adds the cards it encloses.
    m_context.state.table().clearSelection();
    emit m_context.events.tableChanged();
}

void Moves::closeBand(const QRect& band)
{
    TableCards& table = m_context.state.table();
    for (int slot : TableGeometry::cardsInBand(table, band, m_context.state.myindex()))
        table.select(slot, true);
    emit m_context.events.tableChanged();
}

std::optional<QString> Moves::pileToTableQuestion(Pile from, const QList<int>& rows) const
{
    // Asked only for exactly one valid hand row, the only case in which pileToTable can drop a
    // card face down.
    if (from != Pile::Hand || validRows(rows, m_context.state.hand().size()).size() != 1)
        return std::nullopt;
    return QStringLiteral("Drop Hidden (face down)?");
}

OperationResult Moves::pileToTable(Pile from, const QList<int>& rows, const QPoint& drop,
                                   bool faceDown)
{
    // The stockpile is never dropped from directly, and an empty choice is not an error.
    if (from == Pile::Stockpile || rows.isEmpty())
        return OperationResult::nothing();
    GameState& state = m_context.state;
    const QList<int> chosen = validRows(rows, state.pile(from).size());
    if (chosen.isEmpty()) {
        return OperationResult::refused(
            from == Pile::Hand ? QStringLiteral("That card is no longer in your hand.")
                               : QStringLiteral("That card is no longer in your scrapheap."));
    }
    // Several valid rows are refused as a whole, and no card leaves the pile.
    if (chosen.size() > 1)
        return OperationResult::refused(
            QStringLiteral("You can only drop 1 card at a time to the table!"));

    // Copied before remove, which rebuilds the list.
    const PileCard card = state.pile(from)[chosen.first()];
    state.remove(from, chosen);
    emit m_context.events.pilesChanged();

    const QPoint topLeft = TableGeometry::dropCentre(drop);
    const QString name = card.name.trimmed();
    // A scrapheap card always lands face up, whatever the caller asked.
    faceDown = faceDown && from == Pile::Hand;
    QString local;
    QString peer;
    if (from == Pile::Hand) {
        local = faceDown
                    ? QStringLiteral("Dropped ") + name +
                          QStringLiteral(" (hidden) to table from hand.")
                    : QStringLiteral("Dropped ") + name + QStringLiteral(" to table from hand.");
        // A hidden drop keeps the name out of the peer's line, while the local line still names
        // it.
        peer = faceDown
                   ? QStringLiteral("Dropped a hidden card to table from hand.")
                   : QStringLiteral("Dropped ") + name + QStringLiteral(" to table from hand.");
    } else {
        local = QStringLiteral("Dropped ") + name + QStringLiteral(" to table from scrapheap.");
        peer = local;
    }
    m_context.chat.append(local);
    m_context.send(Protocol::ChatLine{peer});
    m_placement.placeCard(state.myindex(), topLeft.x(), topLeft.y(), card.id, faceDown ? -1 : 0);
    return {};
}

void Moves::pileToPile(Pile from, const QList<int>& rows, Pile to)
{
    const auto texts = std::find_if(
        std::begin(pileToPileTexts), std::end(pileToPileTexts),
        [&](const PileToPileTexts& route) { return route.from == from && route.to == to; });
    if (texts == std::end(pileToPileTexts))
        return;
    GameState& state = m_context.state;
    const QList<int> chosen = validRows(rows, state.pile(from).size());
    if (chosen.isEmpty())
        return;
    // Each card is appended to the target while it is still in the source, and all are removed
    // after the loop, so the rows stay valid indices throughout. Example: hand rows {0, 2} to the
    // scrapheap append both cards in hand order, then remove 0 and 2 together.
    for (int row : chosen) {
        const PileCard card = state.pile(from)[row];
        const QString name = card.name.trimmed();
        m_context.send(Protocol::ChatLine{
            QString::fromLatin1(texts->peer) +
            (*texts->peerEnd ? name + QString::fromLatin1(texts->peerEnd) : QString())});
        m_context.chat.append(QString::fromLatin1(texts->local) + name +
                              QString::fromLatin1(texts->localEnd));
        state.append(to, card);
    }
    state.remove(from, chosen);
    emit m_context.events.pilesChanged();
}

OperationResult Moves::tableToPile(Pile to)
{
    const auto texts = std::find_if(std::begin(tableToPileTexts), std::end(tableToPileTexts),
                                    [to](const TableToPileTexts& route) { return route.to == to; });
    TableCards& table = m_context.state.table();
    const QList<int> selected = table.selectedSlots();
    if (selected.isEmpty())
        return OperationResult::nothing();
    // Only one table card leaves at a time, and the refusal text matches the target pile.
    if (selected.size() > 1)
        return OperationResult::refused(QString::fromLatin1(texts->refusal));
    const int slot = selected.first();
    const PileCard card = table.slot(slot)->card;
    table.takeOff(slot);
    m_context.state.append(to, card);
    emit m_context.events.tableChanged();
    emit m_context.events.pilesChanged();

    // A face-down card that leaves the table is named to both players.
    const QString line = QString::fromLatin1(texts->before) + card.name.trimmed() +
                         QString::fromLatin1(texts->after);
    // The peer gets the named line first, then CardRemoved for the slot.
    m_context.send(Protocol::ChatLine{line});
    m_context.send(Protocol::CardRemoved{slot});
    m_context.chat.append(line);
    return {};
}

void Moves::moveOnTable(int slot, const QPoint& drop, const QPoint& grab)
{
    TableCards& table = m_context.state.table();
    const TableSlot* dragged = table.slot(slot);
    if (!dragged || !dragged->onTable)
        return;
    // grab is where the pointer held the card relative to its top-left, so target is the new
    // top-left. Example: a card at (100, 100) grabbed at (10, 5) and dropped at (310, 205) gets
    // target (300, 200) and displacement (200, 100); a follower at (50, 400) goes to (250, 500),
    // each clamped on its own.
    const QPoint target = drop - grab;
    // The others follow by the displacement the pointer asked for, not by where the dragged
    // card came to rest: each is held on the table by itself.
    const QPoint displacement = target - QPoint(dragged->x, dragged->y);
    // The displacement is taken before moveCard moves the dragged card, whose x and y change
    // afterwards.
    QList<int> followers = table.selectedSlots();
    followers.removeOne(slot);
    // A group is shown once it has moved, however many cards it holds.
    const Shown shown = followers.isEmpty() ? Shown::EachCard : Shown::Afterwards;
    moveCard(slot, target, shown);
    for (int other : std::as_const(followers)) {
        const TableSlot* follower = table.slot(other);
        moveCard(other, QPoint(follower->x, follower->y) + displacement, shown);
    }
    if (shown == Shown::Afterwards)
        emit m_context.events.tableChanged();
}

void Moves::moveCard(int slot, const QPoint& topLeft, Shown shown)
{
    // Clamped before both the local move and the message, so the peer gets the very position kept
    // here.
    const QPoint kept = TableGeometry::clamped(topLeft, m_tableSize);
    setPosition(slot, kept, shown);
    m_context.send(Protocol::CardMoved{slot, kept.x(), kept.y()});
}

void Moves::setPosition(int slot, const QPoint& topLeft, Shown shown)
{
    TableCards& table = m_context.state.table();
    // from is taken before moveTo, so cardMoved carries where the picture used to lie and the
    // window can redraw that area.
    const QRect from = TableGeometry::cardRect(*table.slot(slot));
    table.moveTo(slot, topLeft.x(), topLeft.y());
    if (shown == Shown::EachCard)
        emit m_context.events.cardMoved(slot, from);
}

void Moves::receive(const Protocol::CardMoved& moved)
{
    // Held on the table as this player's own moves are: the peer's table clamps them alike, so
    // only a place no table would give changes.
    if (m_context.state.table().slot(moved.slot)) {
        setPosition(moved.slot, TableGeometry::clamped(QPoint(moved.left, moved.top), m_tableSize),
                    Shown::EachCard);
    }
}

void Moves::receive(const Protocol::CardRemoved& removed)
{
    // Unknown slots are ignored, as with the other peer table messages here.
    if (!m_context.state.table().slot(removed.slot))
        return;
    m_context.state.table().takeOff(removed.slot);
    emit m_context.events.tableChanged();
}

void Moves::receive(const Protocol::CardToFront& front)
{
    if (!m_context.state.table().slot(front.slot))
        return;
    m_context.state.table().bringToFront(front.slot);
    // Only the card's own rectangle is announced, since bringing it forward changes nothing else.
    emit m_context.events.tableAreaChanged(
        TableGeometry::cardRect(*m_context.state.table().slot(front.slot)));
}
