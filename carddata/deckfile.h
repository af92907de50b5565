#pragma once

#include <QList>
#include <QString>
#include <QtGlobal>

// The 92-byte record at the start of a deck file. Text fields hold 40 characters, padding
// included, as stored; NUL padding is read as spaces.
struct DeckHeader
{
    QString deckName = QStringLiteral("Untitled");
    QString author;
    qint16 maxSize = 60;
    qint16 universalRules = 0;
    qint16 clanHouse = -1;
    qint16 maxCopies = 6;
    qint16 oneUnique = 1;
    qint16 entryCount = 0;
};

// One 44-byte record per distinct card of a deck.
struct DeckEntry
{
    qint16 id = 0;
    qint16 count = 0;
    QString name;
};

struct Deck
{
    DeckHeader header;
    QList<DeckEntry> entries;
};

// Reads and writes deck files (*.ZDK) byte for byte: little-endian 16-bit numbers and 40-byte
// space-padded single-byte text. Reading is strict: a damaged file is refused as a whole.
class DeckFile
{
public:
    static constexpr int headerSize = 92;
    static constexpr int entrySize = 44;
    static constexpr int textSize = 40;
    // Counts are 16-bit numbers, and a game deals every copy of a deck into one pile whose size
    // is one too: a file that lists more entries or holds more copies is refused.
    static constexpr int maxEntries = 32767;
    static constexpr int maxCards = 32767;

    // The name a deck is saved under: `path` itself when its file name has an extension, else
    // `path` with ".ZDK" added, so that the Open dialog lists the file.
    static QString withExtension(const QString& path);

    static QByteArray encodeHeader(const DeckHeader& header);
    static QByteArray encodeEntry(const DeckEntry& entry);
    static DeckHeader decodeHeader(const QByteArray& bytes);
    static DeckEntry decodeEntry(const QByteArray& bytes);

    // On failure `error` tells which file and what is wrong, and the outputs are untouched.
    static bool readHeader(const QString& path, DeckHeader* header, QString* error);
    static bool read(const QString& path, Deck* deck, QString* error);

    // What becomes of an existing file's bytes behind the new last entry. Save keeps them, as
    // the deck builder always has (every reader ignores them); Save As replaces the file whole.
    enum class Tail { Keep, Drop };
    // Sets the header's entry count and writes header and entries from offset 0. The file is
    // replaced in one step once it is complete, so a failure leaves the former file as it was.
    static bool write(const QString& path, Deck& deck, QString* error, Tail tail = Tail::Keep);
};
