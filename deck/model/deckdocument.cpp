/*
 * Holds one deck's header and entries and edits them as plain data. Each edit that changes the
 * number of entries copies the new size into header.entryCount, and every edit marks the deck
 * changed. Reading and writing go through DeckFile and clear `changed` on success. Adding a copy
 * first checks the deck file's limits, so a deck that grows here can still be written.
 */
#include "deck/model/deckdocument.h"

#include "carddata/ansitext.h"
#include "carddata/card.h"

#include <QSet>

QString DeckDocument::listLine(const DeckEntry& entry)
{
    // For example, count 3 and name " Ash Wolf " give "3 - Ash Wolf".
    return QString::number(entry.count) + QStringLiteral(" - ") + entry.name.trimmed();
}

QStringList DeckDocument::listLines() const
{
    QStringList lines;
    lines.reserve(entries.size());
    for (const DeckEntry& entry : entries)
        lines.append(listLine(entry));
    return lines;
}

int DeckDocument::totalCount() const
{
    int total = 0;
    for (const DeckEntry& entry : entries)
        total += entry.count;
    return total;
}

int DeckDocument::indexOf(qint16 id) const
{
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (entries[i].id == id)
            return int(i);
    }
    return -1;
}

bool DeckDocument::hasRoomForCopy(qint16 id) const
{
    // A further copy of an existing entry needs only room under maxCards; a new card also needs a
    // free entry under maxEntries.
    return totalCount() < DeckFile::maxCards &&
           (indexOf(id) >= 0 || entries.size() < DeckFile::maxEntries);
}

bool DeckDocument::addCopy(qint16 id, const QString& name)
{
    if (!hasRoomForCopy(id))
        return false;
    const int row = indexOf(id);
    if (row >= 0)
        ++entries[row].count;
    else
        entries.append(DeckEntry{id, 1, AnsiText::fitted(name, DeckFile::textSize)});
    header.entryCount = qint16(entries.size());
    changed = true;
    return true;
}

void DeckDocument::removeRows(const QList<int>& rows)
{
    // The rows go into a set, so duplicate or unknown rows remove nothing extra.
    const QSet<int> dropped(rows.begin(), rows.end());
    QList<DeckEntry> kept;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        if (!dropped.contains(int(i)))
            kept.append(entries[i]);
    }
    entries = kept;
    header.entryCount = qint16(entries.size());
    changed = true;
}

void DeckDocument::insertEntries(const QList<std::pair<int, DeckEntry>>& rows)
{
    // The order matters because each insert shifts the rows after it. Rows [1, 3] return to their
    // old places only if row 1 goes in before row 3.
    for (const auto& [row, entry] : rows)
        entries.insert(row, entry);
    header.entryCount = qint16(entries.size());
    changed = true;
}

void DeckDocument::setCount(int row, int count)
{
    // header.entryCount stays as it is, because the number of entries does not change.
    entries[row].count = qint16(count);
    changed = true;
}

QList<qint16> DeckDocument::unknownIds(const CardLookup& lookup) const
{
    return unknownCardIds(entries, lookup);
}

OtherCopies DeckDocument::otherCopies(int row, const CardLookup& lookup) const
{
    OtherCopies others;
    for (qsizetype i = 0; i < entries.size(); ++i) {
        // Only the given row is skipped, so a row of -1 counts every entry.
        if (i == row)
            continue;
        others.total += entries[i].count;
        const Card* card = lookup(entries[i].id);
        if (card && countsTowardDeckSize(*card))
            others.counted += entries[i].count;
    }
    return others;
}

bool DeckDocument::open(const QString& filePath, QString* error)
{
    Deck deck;
    if (!DeckFile::read(filePath, &deck, error))
        return false;
    // The document changes only once the file has been read, so a failed open leaves it as it was.
    header = deck.header;
    entries = deck.entries;
    path = filePath;
    changed = false;
    return true;
}

bool DeckDocument::save(QString* error)
{
    return write(path, DeckFile::Tail::Keep, error);
}

bool DeckDocument::saveAs(const QString& target, QString* error)
{
    // `path` moves to `target` only after a write that succeeds.
    if (!write(target, DeckFile::Tail::Drop, error))
        return false;
    path = target;
    return true;
}

bool DeckDocument::write(const QString& target, DeckFile::Tail tail, QString* error)
{
    Deck deck{header, entries};
    if (!DeckFile::write(target, deck, error, tail))
        return false;
    // The entry count is read back from the written copy, so the header holds whatever
    // DeckFile::write left in it.
    header.entryCount = deck.header.entryCount;
    changed = false;
    return true;
}
