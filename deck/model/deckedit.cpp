/*
 * Undo commands for a deck window, each changing the shared DeckDocument in redo() and undo().
 * Before the stack replays a command, the refusal functions run the construction rules again on
 * the deck as it stands now. The static overloads walk grouped commands in the order their
 * children would run, and the first refusal found decides. refusalToBringBack simulates returning
 * copies one at a time. It calls the document's hasRoomForCopy and allowcard, so each later copy
 * is judged against a deck that already holds the earlier ones.
 */
#include "deck/model/deckedit.h"

#include "carddata/card.h"
#include "deck/model/deckdocument.h"
#include "deck/model/deckrules.h"
#include "deck/model/decktexts.h"
#include "deck/model/quantityrules.h"

#include <QSet>

DeckEdit::DeckEdit(DeckDocument& deck, const QString& text) : QUndoCommand(text), m_deck(deck) {}

QString DeckEdit::refusalToUndo(const CardLookup&) const
{
    return {};
}

QString DeckEdit::refusalToRedo(const CardLookup&) const
{
    return {};
}

// A command that is neither a DeckEdit nor has children yields an empty refusal, so it never
// blocks the undo.
QString DeckEdit::refusalToUndo(const QUndoCommand* command, const CardLookup& lookup)
{
    if (const auto* edit = dynamic_cast<const DeckEdit*>(command))
        return edit->refusalToUndo(lookup);
    // A group's changes undo last first, and each is judged against the deck as it stands:
    // undoing a group of additions brings nothing back.
    for (int i = command->childCount() - 1; i >= 0; --i) {
        const QString refusal = refusalToUndo(command->child(i), lookup);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

QString DeckEdit::refusalToRedo(const QUndoCommand* command, const CardLookup& lookup)
{
    if (const auto* edit = dynamic_cast<const DeckEdit*>(command))
        return edit->refusalToRedo(lookup);
    // Redo runs children first to last, so they are judged in that order; the first non-empty
    // refusal is returned.
    for (int i = 0; i < command->childCount(); ++i) {
        const QString refusal = refusalToRedo(command->child(i), lookup);
        if (!refusal.isEmpty())
            return refusal;
    }
    return {};
}

// Worked case: one entry with count 2. The first copy is judged against m_deck and then added to a
// working copy of the deck. The second copy is judged against that working copy, and the loop
// stops.
QString DeckEdit::refusalToBringBack(const QList<DeckEntry>& copies, const CardLookup& lookup) const
{
    // Most changes bring one copy back: it is judged against the deck itself, and a copy of
    // the deck is made only when later copies must be judged against the earlier ones.
    int left = 0;
    for (const DeckEntry& entry : copies)
        left += entry.count;
    DeckDocument grown;
    const DeckDocument* judged = &m_deck;
    for (const DeckEntry& entry : copies) {
        for (int copy = 0; copy < entry.count; ++copy) {
            --left;
            // Room is checked for every copy, including copies of cards the lookup does not know.
            if (!judged->hasRoomForCopy(entry.id))
                return deckFullText();
            if (lookup(entry.id)) {
                const RuleVerdict verdict =
                    allowcard(judged->header, judged->entries, entry.id, lookup);
                // A banned card was let in by the player's own answer; it comes back unasked.
                if (verdict.kind == RuleVerdict::Kind::Refused)
                    return verdict.text;
            }
            // The last copy is never added, because nothing is judged after it; with a single copy
            // the working deck is never built.
            if (left == 0)
                break;
            // The working deck is filled from m_deck only once, before the first copy is added to
            // it.
            if (judged != &grown) {
                grown.header = m_deck.header;
                grown.entries = m_deck.entries;
                judged = &grown;
            }
            grown.addCopy(entry.id, entry.name);
        }
    }
    return {};
}

AddCopyEdit::AddCopyEdit(DeckDocument& deck, qint16 id, const QString& name)
    : DeckEdit(deck, QStringLiteral("Add %1").arg(name.trimmed())), m_id(id), m_name(name)
{
}

void AddCopyEdit::redo()
{
    // Recomputed on every redo, so undo knows whether this copy created the row or only raised an
    // existing count.
    m_newEntry = m_deck.indexOf(m_id) < 0;
    m_deck.addCopy(m_id, m_name);
}

void AddCopyEdit::undo()
{
    const int row = m_deck.indexOf(m_id);
    // If the card's row is gone, undo has nothing to take back and leaves the deck as it is.
    if (row < 0)
        return;
    // A row this edit created is removed whole; otherwise its count drops by the one copy added.
    if (m_newEntry)
        m_deck.removeRows({row});
    else
        m_deck.setCount(row, m_deck.entries[row].count - 1);
}

QString AddCopyEdit::refusalToRedo(const CardLookup& lookup) const
{
    return refusalToBringBack({DeckEntry{m_id, 1, m_name}}, lookup);
}

RemoveRowsEdit::RemoveRowsEdit(DeckDocument& deck, const QList<int>& rows)
    : DeckEdit(deck, QStringLiteral("Remove"))
{
    // The set drops duplicate rows, and the scan keeps m_removed in ascending row order whatever
    // order the rows were given in; rows past the end are ignored.
    const QSet<int> taken(rows.begin(), rows.end());
    for (int row = 0; row < deck.entries.size(); ++row) {
        if (taken.contains(row))
            m_removed.append({row, deck.entries[row]});
    }
    // Only a single removed entry gives a named text; several keep the plain "Remove".
    if (m_removed.size() == 1)
        setText(QStringLiteral("Remove %1").arg(m_removed.front().second.name.trimmed()));
}

void RemoveRowsEdit::redo()
{
    QList<int> rows;
    for (const auto& [row, entry] : std::as_const(m_removed))
        rows.append(row);
    m_deck.removeRows(rows);
}

void RemoveRowsEdit::undo()
{
    // The entries go back at the rows they held, in the ascending order they were recorded.
    m_deck.insertEntries(m_removed);
}

QString RemoveRowsEdit::refusalToUndo(const CardLookup& lookup) const
{
    QList<DeckEntry> copies;
    for (const auto& [row, entry] : m_removed)
        copies.append(entry);
    // Every copy of every removed entry must come back through the rules, one after another.
    return refusalToBringBack(copies, lookup);
}

// The row must be valid here, because its name and current count are read at once.
SetCountEdit::SetCountEdit(DeckDocument& deck, int row, int count)
    : DeckEdit(deck, QStringLiteral("Set Quantity of %1").arg(deck.entries[row].name.trimmed())),
      m_row(row), m_before(deck.entries[row].count), m_after(count)
{
}

void SetCountEdit::redo()
{
    m_deck.setCount(m_row, m_after);
}

void SetCountEdit::undo()
{
    m_deck.setCount(m_row, m_before);
}

QString SetCountEdit::refusalToUndo(const CardLookup& lookup) const
{
    return refusalToSet(m_before, lookup);
}

QString SetCountEdit::refusalToRedo(const CardLookup& lookup) const
{
    return refusalToSet(m_after, lookup);
}

// A lower count is always taken; a higher one meets the limits the quantity dialog sets.
QString SetCountEdit::refusalToSet(int count, const CardLookup& lookup) const
{
    const int current = m_deck.entries.value(m_row).count;
    // Equal or lower counts need no judging; only a rise can break a limit.
    if (count <= current)
        return {};
    const Card* card = lookup(m_deck.entries[m_row].id);
    // A card the lookup does not know is not judged, so its count may be set freely.
    if (!card)
        return {};
    const QuantityRules rules(*card, current, m_deck.otherCopies(m_row, lookup), m_deck.header);
    QString refusal;
    // The count goes through the dialog's own parser as text; a refusal is written only when the
    // value is rejected.
    rules.acceptedQuantity(QString::number(count), &refusal);
    return refusal;
}

SetHeaderEdit::SetHeaderEdit(DeckDocument& deck, const DeckHeader& header)
    : DeckEdit(deck, QStringLiteral("Properties")), m_before(deck.header), m_after(header)
{
}

void SetHeaderEdit::redo()
{
    apply(m_after);
}

void SetHeaderEdit::undo()
{
    apply(m_before);
}

// The entry count belongs to the entries, not to the properties.
void SetHeaderEdit::apply(const DeckHeader& header)
{
    // Saved and restored around the assignment, so neither redo nor undo alters the entry count;
    // the deck is then marked changed.
    const qint16 entryCount = m_deck.header.entryCount;
    m_deck.header = header;
    m_deck.header.entryCount = entryCount;
    m_deck.changed = true;
}
