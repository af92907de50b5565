/*
 * Carries out card commands on table slots and applies the peer's matching messages. Each local
 * command checks that the slot holds this player's card on the table, changes the slot, appends a
 * chat line, sends a Protocol message and emits tableChanged. Each receive applies the peer's
 * message to the slot found by number. Counter values from either side go through setcounters,
 * which clamps them.
 */
#include "tablenet/game/cardcommands.h"

#include "tablenet/game/placement.h"
#include "tablenet/game/tablecontext.h"

#include <QRegularExpression>

#include <algorithm>

namespace {

const QString cardGone = QStringLiteral("That card is no longer on the table.");
const QString noOpponent = QStringLiteral("You have no opponent!");

// What each marker's command says, turned on and off, in this order of Protocol::Marker.
struct MarkerWords
{
    const char* on;
    const char* off;
};
// Indexed by int(marker), so the rows must stay in Depleted, Tapped, Guarding order; the peer's
// rows differ only in capitalisation.
constexpr MarkerWords ownWords[] = {
    {"Depleted.", "UnDepleted."}, {"Tapped.", "UnTapped."}, {"Guarding.", "UnGuarding."}};
constexpr MarkerWords peerWords[] = {
    {"Depleted.", "Undepleted."}, {"Tapped.", "Untapped."}, {"Guarding.", "UnGuarding."}};

// Returns a reference so that callers flip or set the flag in place; Guarding, and any other
// value, reach the final return.
bool& markerOf(TableSlot& slot, Protocol::Marker marker)
{
    switch (marker) {
    case Protocol::Marker::Depleted:
        return slot.depleted;
    case Protocol::Marker::Tapped:
        return slot.tapped;
    case Protocol::Marker::Guarding:
        break;
    }
    return slot.guarding;
}

// The line about a marker: a face-down card is spoken of as a hidden card.
QString markerLine(const TableSlot& slot, const MarkerWords& words, bool on)
{
    const QString what = QString::fromLatin1(on ? words.on : words.off);
    // Names are trimmed: a tapped card named "Sword  " gives "Sword Tapped.", or "Hidden Card
    // Tapped." when its hdn is nonzero.
    return slot.card.hdn ? QStringLiteral("Hidden Card ") + what
                         : slot.card.name.trimmed() + u' ' + what;
}

} // namespace

TableSlot* CardCommands::ownCardOnTable(int slot) const
{
    TableSlot* found = m_context.state.table().slot(slot);
    // Null unless the slot exists, is on the table and belongs to myindex.
    if (!found || !found->onTable || found->card.owner != m_context.state.myindex())
        return nullptr;
    return found;
}

void CardCommands::toggle(int slot, Protocol::Marker marker)
{
    TableSlot* card = ownCardOnTable(slot);
    if (!card)
        return;
    bool& shown = markerOf(*card, marker);
    // Flipped before the chat line and the message, so both report the new state.
    shown = !shown;
    m_context.chat.append(markerLine(*card, ownWords[int(marker)], shown));
    m_context.send(Protocol::CardMarked{marker, slot, shown});
    emit m_context.events.tableChanged();
}

void CardCommands::doubleClick(int slot)
{
    toggle(slot, Protocol::Marker::Tapped);
}

void CardCommands::hideOrReveal(int slot)
{
    TableSlot* card = ownCardOnTable(slot);
    if (!card)
        return;
    // An hdn of 0 means face up; any other value counts as hidden, and hiding stores -1.
    const bool hide = card->card.hdn == 0;
    card->card.hdn = hide ? -1 : 0;
    const QString name = card->card.name.trimmed();
    m_context.chat.append((hide ? QStringLiteral("Hide ") : QStringLiteral("Reveal ")) + name +
                          u'.');
    m_context.send(Protocol::CardHidden{hide, slot});
    // Revealing looks the picture up again from the card id through Placement.
    card->picture = hide ? CardPicture::Hidden : m_placement.pictureFor(card->card.id);
    emit m_context.events.tableChanged();
}

Question CardCommands::giveQuestion(int slot) const
{
    // The card is checked before solo mode, so a vanished card reports cardGone even when playing
    // alone; give checks in the other order.
    if (!ownCardOnTable(slot))
        return Question::refused(cardGone);
    if (m_context.state.solomode())
        return Question::refused(noOpponent);
    return Question::yesNo(QStringLiteral("Are you Sure?"));
}

OperationResult CardCommands::give(int slot)
{
    if (m_context.state.solomode())
        return OperationResult::refused(noOpponent);
    TableSlot* card = ownCardOnTable(slot);
    if (!card)
        return OperationResult::refused(cardGone);
    m_context.chat.append(card->card.name.trimmed() + QStringLiteral(" given to ") +
                          m_context.state.opponentName() + u'.');
    // From here on the slot's owner is oppindex, so ownCardOnTable refuses any further command on
    // it.
    card->card.owner = qint16(m_context.state.oppindex());
    m_context.send(Protocol::CardGiven{slot});
    emit m_context.events.tableChanged();
    return {};
}

CardCounterValues CardCommands::counters(int slot) const
{
    const TableSlot* card = m_context.state.table().slot(slot);
    // There is no onTable check here, and a missing slot yields all zeros.
    if (!card)
        return {};
    return {card->card.construction, card->card.damage, card->card.general, card->card.hidegeneral};
}

OperationResult CardCommands::changeCounters(int slot, const CardCounterValues& remembered,
                                             const CardCounterValues& now)
{
    const TableSlot* card = m_context.state.table().slot(slot);
    if (!card || !card->onTable)
        return OperationResult::refused(cardGone);
    setcounters(slot, now.damage, now.general, now.construction, now.hidegeneral);
    // Compared after storing, so clamping counts: remembered damage 99 and entered 150 store 99,
    // and with the rest unchanged nothing is reported or sent.
    const CardCounterValues stored = counters(slot);
    if (stored == remembered)
        return OperationResult::nothing();
    const QString named = QStringLiteral("Counters changed on ") + card->card.name.trimmed() + u'.';
    m_context.chat.append(named);
    // The peer's chat line leaves out the card's name while it is face down; the local line always
    // names it.
    m_context.send(Protocol::ChatLine{
        card->card.hdn ? QStringLiteral("Counters changed on hidden card.") : named});
    // Sends the stored, clamped values, with the hide flag as 0 or 1.
    m_context.send(Protocol::CardCounters{slot, stored.construction, stored.damage, stored.general,
                                          stored.hidegeneral});
    return {};
}

QString CardCommands::settledCounterText(const QString& text)
{
    static const QRegularExpression negative(QStringLiteral("^\\s*-\\d+\\s*$"));
    // "  -5 " becomes "0"; text such as "abc" is left as it is, for counterValue to refuse.
    if (text.trimmed().isEmpty() || negative.match(text).hasMatch())
        return QStringLiteral("0");
    return text;
}

std::optional<int> CardCommands::counterValue(const QString& text)
{
    // Only digits count: letters, a lone sign or a decimal point are refused rather than
    // guessed at, so a slip of the keyboard never stores a count the player did not mean.
    static const QRegularExpression whole(QStringLiteral("^\\s*\\d+\\s*$"));
    if (!whole.match(text).hasMatch())
        return std::nullopt;
    const int value = text.trimmed().toInt();
    // "100" matches the digit pattern but is refused here.
    if (value > 99)
        return std::nullopt;
    return value;
}

void CardCommands::setcounters(int slot, int damage, int general, int construction, int hidegeneral)
{
    TableSlot* counted = m_context.state.table().slot(slot);
    // There is no onTable check, so a peer's counters also reach a slot that is off the table.
    if (!counted)
        return;
    // Each count is held from 0 to 99, so -3 becomes 0 and 250 becomes 99; any nonzero hide flag
    // is stored as 1.
    const auto bounded = [](int value) { return qint16(std::clamp(value, 0, 99)); };
    counted->card.damage = bounded(damage);
    counted->card.general = bounded(general);
    counted->card.construction = bounded(construction);
    counted->card.hidegeneral = hidegeneral ? 1 : 0;
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardGiven& given)
{
    // Only the card's owner can give it: a peer cannot give this player what it already holds.
    TableSlot* slot = m_context.state.table().slot(given.slot);
    if (!slot || slot->card.owner != m_context.state.oppindex())
        return;
    slot->card.owner = qint16(m_context.state.myindex());
    m_context.chat.append(m_context.state.opponentName() + QStringLiteral(" gives you ") +
                          slot->card.name.trimmed() + u'.');
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardMarked& marked)
{
    TableSlot* slot = m_context.state.table().slot(marked.slot);
    if (!slot)
        return;
    // Sets the flag to the value sent rather than flipping it, so a repeated message leaves the
    // same state; ownership is not checked.
    markerOf(*slot, marked.marker) = marked.on;
    m_context.chat.append(m_context.state.opponentName() + u':' +
                          markerLine(*slot, peerWords[int(marked.marker)], marked.on));
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardHidden& hidden)
{
    TableSlot* slot = m_context.state.table().slot(hidden.slot);
    if (!slot)
        return;
    const QString peer = m_context.state.opponentName();
    if (hidden.hide) {
        // Same encoding as hideOrReveal: -1 is hidden and 0 is shown, with the picture kept in
        // step.
        slot->card.hdn = -1;
        slot->picture = CardPicture::Hidden;
        m_context.chat.append(peer + QStringLiteral(" hides a card."));
    } else {
        slot->card.hdn = 0;
        slot->picture = m_placement.pictureFor(slot->card.id);
        m_context.chat.append(peer + QStringLiteral(" reveals ") + slot->card.name.trimmed() +
                              u'.');
    }
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardCounters& counters)
{
    // The peer's counts go through the same clamping; no chat line is added here, and
    // changeCounters sends the peer a separate ChatLine.
    setcounters(counters.slot, counters.damage, counters.general, counters.construction,
                counters.hidegeneral);
}
