#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QUndoCommand>

#include <utility>

class DeckDocument;

// One change to a deck, as the deck window's undo stack keeps it. Undoing a removal or redoing
// an addition brings copies back into the deck; the rules that let them in the first time judge
// them again, and the window asks refusal...() before it undoes or redoes, so that the history
// never lets in what the rules refuse now.
class DeckEdit : public QUndoCommand
{
public:
    // Why undoing (or redoing) this change would break a construction rule; empty when it may.
    virtual QString refusalToUndo(const CardLookup& lookup) const;
    virtual QString refusalToRedo(const CardLookup& lookup) const;

    // The same for any command of the stack: a deck edit, or a group of them, judged in the
    // order in which they would run.
    static QString refusalToUndo(const QUndoCommand* command, const CardLookup& lookup);
    static QString refusalToRedo(const QUndoCommand* command, const CardLookup& lookup);

protected:
    DeckEdit(DeckDocument& deck, const QString& text);

    // Why `copies` could not come back, one after another, through the rules of adding a copy.
    // A card the card database does not know is not judged: it comes back as it was.
    QString refusalToBringBack(const QList<DeckEntry>& copies, const CardLookup& lookup) const;

    DeckDocument& m_deck;
};

// One copy of a card added (by a drop, the keyboard or a pasted list).
class AddCopyEdit : public DeckEdit
{
public:
    AddCopyEdit(DeckDocument& deck, qint16 id, const QString& name);
    void redo() override;
    void undo() override;
    QString refusalToRedo(const CardLookup& lookup) const override;

private:
    qint16 m_id;
    QString m_name;
    bool m_newEntry = false;
};

// Whole entries taken out of the deck.
class RemoveRowsEdit : public DeckEdit
{
public:
    RemoveRowsEdit(DeckDocument& deck, const QList<int>& rows);
    void redo() override;
    void undo() override;
    QString refusalToUndo(const CardLookup& lookup) const override;

private:
    // The entries taken out, with the rows they held, in list order.
    QList<std::pair<int, DeckEntry>> m_removed;
};

// One entry's count set in the quantity dialog. Bringing a higher count back meets the
// quantity dialog's own limits.
class SetCountEdit : public DeckEdit
{
public:
    SetCountEdit(DeckDocument& deck, int row, int count);
    void redo() override;
    void undo() override;
    QString refusalToUndo(const CardLookup& lookup) const override;
    QString refusalToRedo(const CardLookup& lookup) const override;

private:
    QString refusalToSet(int count, const CardLookup& lookup) const;

    int m_row;
    int m_before;
    int m_after;
};

// The deck's properties changed.
class SetHeaderEdit : public DeckEdit
{
public:
    SetHeaderEdit(DeckDocument& deck, const DeckHeader& header);
    void redo() override;
    void undo() override;

private:
    void apply(const DeckHeader& header);

    DeckHeader m_before;
    DeckHeader m_after;
};
