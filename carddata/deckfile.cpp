/*
 * Converts deck files between bytes and the DeckHeader, DeckEntry and Deck structures. A file is a
 * 92-byte header followed by entryCount records of 44 bytes, with every number a little-endian
 * qint16 and every text a 40-byte field through AnsiText. read loads the whole file and checks its
 * sizes and counts before anything reaches the caller. write encodes from the structures and hands
 * the finished bytes to PlayerFile::write.
 */
#include "carddata/deckfile.h"

#include "carddata/ansitext.h"
#include "carddata/playerfile.h"

#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QtEndian>

namespace {

// Appends exactly two bytes, low byte first, so each number takes a fixed slot and the header's
// six numbers sit at offsets 80 to 91.
void putNumber(QByteArray& bytes, qint16 value)
{
    char raw[2];
    qToLittleEndian<qint16>(value, raw);
    bytes.append(raw, 2);
}

// Reads two bytes at offset, so offset + 2 must lie within bytes; decodeHeader and decodeEntry
// assert that length first.
qint16 numberAt(const QByteArray& bytes, int offset)
{
    return qFromLittleEndian<qint16>(bytes.constData() + offset);
}

// Some writers pad text with NUL bytes where this one pads with spaces. NULs at either end of
// a field, alone or among the blanks, are padding and read as spaces, so that a name is trimmed
// alike wherever it is shown; a NUL between other characters is left as it is.
QString textAt(const QByteArray& bytes, int offset)
{
    QString text = AnsiText::decode(bytes.mid(offset, DeckFile::textSize));
    const auto isPadding = [](QChar c) { return c.isNull() || c.isSpace(); };
    qsizetype end = text.size();
    // Walks back from the end over blanks and NULs, turning each NUL into a space, and stops at
    // the first other character. So "Ace\0 \0" ends as "Ace   ", keeping its length, while the NUL
    // in "A\0B" stays.
    for (; end > 0 && isPadding(text[end - 1]); --end)
        text[end - 1] = text[end - 1].isNull() ? QChar(u' ') : text[end - 1];
    // Stops at end, so a field that is all padding is changed by the backward loop alone.
    for (qsizetype start = 0; start < end && isPadding(text[start]); ++start)
        text[start] = text[start].isNull() ? QChar(u' ') : text[start];
    return text;
}

QString failure(const QString& path, const QString& problem)
{
    return QStringLiteral("The deck file \"%1\" cannot be read: %2")
        .arg(QDir::toNativeSeparators(path), problem);
}

} // namespace

QString DeckFile::withExtension(const QString& path)
{
    // For example, "decks/mine" becomes "decks/mine.ZDK", while "mine.deck" is returned as it is.
    return QFileInfo(path).suffix().isEmpty() ? path + QStringLiteral(".ZDK") : path;
}

QByteArray DeckFile::encodeHeader(const DeckHeader& header)
{
    // The field order fixes the layout: the name at 0–39, the author at 40–79, then maxSize
    // through entryCount, for headerSize bytes in all.
    QByteArray bytes = AnsiText::encodeField(header.deckName, textSize);
    bytes += AnsiText::encodeField(header.author, textSize);
    for (qint16 value : {header.maxSize, header.universalRules, header.clanHouse, header.maxCopies,
                         header.oneUnique, header.entryCount})
        putNumber(bytes, value);
    return bytes;
}

QByteArray DeckFile::encodeEntry(const DeckEntry& entry)
{
    QByteArray bytes;
    // The id goes at 0, the count at 2 and the name at 4–43, for entrySize bytes.
    putNumber(bytes, entry.id);
    putNumber(bytes, entry.count);
    bytes += AnsiText::encodeField(entry.name, textSize);
    return bytes;
}

DeckHeader DeckFile::decodeHeader(const QByteArray& bytes)
{
    // The assertion is checked only in debug builds; readHeader and read test the length before
    // calling.
    Q_ASSERT(bytes.size() >= headerSize);
    DeckHeader header;
    header.deckName = textAt(bytes, 0);
    header.author = textAt(bytes, 40);
    header.maxSize = numberAt(bytes, 80);
    header.universalRules = numberAt(bytes, 82);
    header.clanHouse = numberAt(bytes, 84);
    header.maxCopies = numberAt(bytes, 86);
    header.oneUnique = numberAt(bytes, 88);
    header.entryCount = numberAt(bytes, 90);
    return header;
}

DeckEntry DeckFile::decodeEntry(const QByteArray& bytes)
{
    Q_ASSERT(bytes.size() >= entrySize);
    DeckEntry entry;
    entry.id = numberAt(bytes, 0);
    entry.count = numberAt(bytes, 2);
    entry.name = textAt(bytes, 4);
    return entry;
}

bool DeckFile::readHeader(const QString& path, DeckHeader* header, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = failure(path, file.errorString());
        return false;
    }
    // Only the header is read, so the entries that follow are neither read nor checked here.
    const QByteArray bytes = file.read(headerSize);
    if (bytes.size() < headerSize) {
        *error = failure(path, QStringLiteral("it is %1 bytes long, shorter than a deck header "
                                              "(%2 bytes).")
                                   .arg(bytes.size())
                                   .arg(headerSize));
        return false;
    }
    *header = decodeHeader(bytes);
    return true;
}

bool DeckFile::read(const QString& path, Deck* deck, QString* error)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = failure(path, file.errorString());
        return false;
    }
    const QByteArray bytes = file.readAll();
    if (bytes.size() < headerSize) {
        *error = failure(path, QStringLiteral("it is %1 bytes long, shorter than a deck header "
                                              "(%2 bytes).")
                                   .arg(bytes.size())
                                   .arg(headerSize));
        return false;
    }
    const DeckHeader header = decodeHeader(bytes);
    // Refused before the size is worked out, so a negative count cannot shrink the size the file
    // needs.
    if (header.entryCount < 0) {
        *error = failure(
            path,
            QStringLiteral("it claims a negative number of cards (%1).").arg(header.entryCount));
        return false;
    }
    // For example, three entries need 92 + 3 × 44 = 224 bytes. Any bytes beyond that are ignored.
    const qint64 needed = headerSize + qint64(header.entryCount) * entrySize;
    if (bytes.size() < needed) {
        *error = failure(path, QStringLiteral("it promises %1 entries (%2 bytes) but holds only "
                                              "%3 bytes.")
                                   .arg(header.entryCount)
                                   .arg(needed)
                                   .arg(bytes.size()));
        return false;
    }
    Deck result;
    result.header = header;
    result.entries.reserve(header.entryCount);
    // The running total is checked after each entry, so it stops at the first entry that takes it
    // past maxCards. Since each count is at most 32767, it never exceeds 65534.
    int copies = 0;
    for (int i = 0; i < header.entryCount; ++i) {
        const DeckEntry entry = decodeEntry(bytes.mid(headerSize + i * entrySize, entrySize));
        if (entry.count < 0) {
            *error = failure(path, QStringLiteral("entry %1 claims a negative number of copies "
                                                  "(%2).")
                                       .arg(i + 1)
                                       .arg(entry.count));
            return false;
        }
        copies += entry.count;
        if (copies > maxCards) {
            *error = failure(path, QStringLiteral("it holds more than %1 cards.").arg(maxCards));
            return false;
        }
        result.entries.append(entry);
    }
    *deck = result;
    return true;
}

bool DeckFile::write(const QString& path, Deck& deck, QString* error, Tail tail)
{
    // The count is taken from the list, so callers need not keep it in step. The deck passed in is
    // changed even when writing fails.
    deck.header.entryCount = qint16(deck.entries.size());
    QByteArray bytes = encodeHeader(deck.header);
    for (const DeckEntry& entry : deck.entries)
        bytes += encodeEntry(entry);
    // Keep appends whatever the former file holds past the new length. For example, a former
    // 400-byte file saved with three entries keeps bytes 224–399 and stays 400 bytes long. Nothing
    // is appended when the former file is no longer than the new bytes or cannot be opened.
    if (tail == Tail::Keep) {
        QFile former(path);
        if (former.open(QIODevice::ReadOnly) && former.size() > bytes.size() &&
            former.seek(bytes.size()))
            bytes += former.readAll();
    }
    // The message from PlayerFile::write is wrapped in a sentence that names the deck file.
    if (!PlayerFile::write(path, bytes, error)) {
        *error = QStringLiteral("The deck file \"%1\" cannot be written: %2")
                     .arg(QDir::toNativeSeparators(path), *error);
        return false;
    }
    return true;
}
