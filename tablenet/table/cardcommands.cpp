/*
 * Applies the peer's card messages to the table state, writes a chat line naming the opponent for
 * each message except counters, and emits tableChanged so the table repaints. Each handler first
 * looks the slot up and does nothing when it is not there.
 */
#include "tablenet/table/cardcommands.h"

#include "tablenet/table/placement.h"
#include "tablenet/table/tablecontext.h"

#include <algorithm>

void CardCommands::setcounters(int slot, int damage, int general, int construction, int hidegeneral)
{
    TableSlot* counted = m_context.state.table().slot(slot);
    if (!counted)
        return;
    // Clamps every counter: -5 becomes 0 and 150 becomes 99.
    const auto bounded = [](int value) { return qint16(std::clamp(value, 0, 99)); };
    counted->card.damage = bounded(damage);
    counted->card.general = bounded(general);
    counted->card.construction = bounded(construction);
    // Any nonzero value is stored as 1.
    counted->card.hidegeneral = hidegeneral ? 1 : 0;
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardGiven& given)
{
    TableSlot* slot = m_context.state.table().slot(given.slot);
    if (!slot)
        return;
    // A given card becomes this side's own, by this player's index.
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
    using Protocol::Marker;
    // The rows are picked by the marker's numeric value: depleted, tapped, guarding.
    static const struct
    {
        const char* on;
        const char* off;
    } words[] = {
        {"Depleted.", "Undepleted."}, {"Tapped.", "Untapped."}, {"Guarding.", "UnGuarding."}};
    // Any marker that is neither Depleted nor Tapped sets the guarding flag.
    bool* state = marked.marker == Marker::Depleted ? &slot->depleted
                  : marked.marker == Marker::Tapped ? &slot->tapped
                                                    : &slot->guarding;
    *state = marked.on;
    const auto& word = words[int(marked.marker)];
    const QString what = QString::fromLatin1(marked.on ? word.on : word.off);
    // A hidden card's name is not shown in the chat.
    const QString line = slot->card.hdn ? QStringLiteral("Hidden Card ") + what
                                        : slot->card.name.trimmed() + u' ' + what;
    m_context.chat.append(m_context.state.opponentName() + u':' + line);
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardHidden& hidden)
{
    TableSlot* slot = m_context.state.table().slot(hidden.slot);
    if (!slot)
        return;
    const QString peer = m_context.state.opponentName();
    if (hidden.hide) {
        // Hiding also swaps the picture, so the face is not drawn.
        slot->card.hdn = -1;
        slot->picture = CardPicture::Hidden;
        m_context.chat.append(peer + QStringLiteral(" hides a card."));
    } else {
        slot->card.hdn = 0;
        // Revealing restores the picture for the card's id from the placement.
        slot->picture = m_placement.pictureFor(slot->card.id);
        m_context.chat.append(peer + QStringLiteral(" reveals ") + slot->card.name.trimmed() +
                              u'.');
    }
    emit m_context.events.tableChanged();
}

void CardCommands::receive(const Protocol::CardCounters& counters)
{
    // Routed through setcounters, so the peer's values are clamped to 0 to 99.
    setcounters(counters.slot, counters.damage, counters.general, counters.construction,
                counters.hidegeneral);
}
