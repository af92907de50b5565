#pragma once

#include "carddata/deckfile.h"
#include "deck/model/deckrules.h"
#include "deck/model/quantityrules.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <utility>

// One deck as a deck window edits it: header, entries in list order, file and unsaved changes.
// It knows no widget.
class DeckDocument
{
public:
    DeckHeader header;
    QList<DeckEntry> entries;
    QString path;
    bool changed = false;

    // "3 - X": the count, " - " and the trimmed name.
    static QString listLine(const DeckEntry& entry);
    QStringList listLines() const;
    int totalCount() const;
    // Index of the entry with this id, or -1.
    int indexOf(qint16 id) const;

    // Whether one more copy of the card keeps the deck within what a deck file holds, so that
    // the saved deck opens again.
    bool hasRoomForCopy(qint16 id) const;
    // One more copy of a card that passed the rules: a further copy of an existing entry, or a
    // new entry with count 1 and this name. Marks the deck changed. False, and nothing changes,
    // when the deck has no room for it.
    bool addCopy(qint16 id, const QString& name);
    // Drops the entries at these list rows, keeping the others in order. Marks it changed.
    void removeRows(const QList<int>& rows);
    // Puts entries back at the rows they held, given in ascending order. Marks it changed.
    void insertEntries(const QList<std::pair<int, DeckEntry>>& rows);
    // Sets the count of the entry at `row`. Marks it changed.
    void setCount(int row, int count);

    // Ids of the entries the card table does not hold, each once in list order, so the window can
    // name them when the deck opens.
    QList<qint16> unknownIds(const CardLookup& lookup) const;
    // The copies of every entry but the one at `row`, for the quantity dialog. An entry whose
    // card the table does not hold is not counted by the size rule, as the rules do not.
    OtherCopies otherCopies(int row, const CardLookup& lookup) const;

    // Reads the deck file at `path`; on failure nothing changes and `error` says why.
    bool open(const QString& path, QString* error);
    // Writes to `path`, keeping the bytes of the former file behind the last entry; clears
    // `changed`. On failure the file on disk is as it was and `error` says why.
    bool save(QString* error);
    // Writes the deck as the whole of `target`, replacing any file there; on success `target`
    // becomes `path` and `changed` clears, on failure nothing changes.
    bool saveAs(const QString& target, QString* error);

private:
    bool write(const QString& target, DeckFile::Tail tail, QString* error);
};
