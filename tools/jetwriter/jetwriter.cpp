/*
 * Builds a Jet 4 or Jet 3 database file page by page in memory and writes it in one go. Both
 * versions share one builder and differ in page size, the field offsets kept in Geometry, text
 * encoding and the row tail. FileBuilder::write makes page 0 for the header, page 1 for usage
 * maps, page 2 for the catalog definition and one definition page per user table, then writes the
 * catalog and each table through writeTable. writeTable encodes rows with encodeRow, places them
 * on data pages owned by the definition page, flags deleted rows, stores both usage maps on the
 * shared map pages and fills in the definition. Memo and Ole values go to long-value pages, and
 * the header is encrypted last.
 */
#include "tools/jetwriter/jetwriter.h"

#include <QSaveFile>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QtEndian>

#include <array>
#include <functional>
#include <vector>

namespace {

using Type = JetWriter::Type;
using Version = JetWriter::Version;

// Where each version keeps what the writer writes: page sizes, the row count of a data page
// (its row offsets follow it), the fields of a table definition and of its column entries.
struct Geometry
{
    // The size of every page: 4096 bytes in Jet 4 and 2048 in Jet 3.
    int pageSize;
    // The offset of a data page's row count, 12 in Jet 4 or 8 in Jet 3; the row offset entries
    // follow it at +2.
    int rowCount;
    // How many header bytes from 0x18 are encrypted: 128 in Jet 4, 126 in Jet 3.
    int encryptedHeader;
    // This and the fields up to tableColumnsStart are offsets within a table definition page; the
    // two bytes before tableColumns hold the number of variable columns.
    int tableRows;
    int tableType;
    int tableMaxColumns;
    int tableColumns;
    int tableUsedPages;
    int tableFreePages;
    int tableColumnsStart;
    // The length of one column entry, 25 or 18 bytes. The column fields after it are offsets
    // within an entry.
    int columnSize;
    int columnNumber;
    int columnVarIndex;
    int columnRowNumber;
    int columnSortOrder;
    int columnFlags;
    int columnFixedOffset;
    int columnLength;
    // The size of the length written before each column name: 2 bytes in Jet 4, where it counts
    // UTF-16 bytes, and 1 byte in Jet 3.
    int nameLengthBytes;
    // The declared length of a Text column in bytes: 510 in Jet 4, two per character, and 255 in
    // Jet 3, one per character.
    int textColumnLength;
};

// The values follow the fields in order, and the second line starts at columnSize.
constexpr Geometry jet4Geometry{4096, 12, 128, 16, 40, 41, 45, 55, 59, 63,
                                25,   5,  7,   9,  11, 15, 21, 23, 2,  510};
constexpr Geometry jet3Geometry{2048, 8, 126, 12, 20, 21, 25, 35, 39, 43,
                                18,   1, 3,   5,  7,  13, 14, 16, 1,  255};

// A row's address is its page and a one-byte row number.
constexpr int maxRowsPerPage = 255;
constexpr quint32 inlineLongValue = 0x80000000;
constexpr quint32 singlePageLongValue = 0x40000000;
constexpr int longValueFieldSize = 12;
// Access compresses a long text only up to this many characters.
constexpr int longestCompressedMemo = 1024;
constexpr int longestText = 255;
// A row offset entry holds its position in the low 13 bits. The flags markRow sets lie above those
// bits, so anything reading an offset back must mask them off.
constexpr int rowOffsetMask = 0x1FFF;
constexpr quint16 deletedRow = 0x8000;
constexpr quint16 deletedAsAccessFlagsIt = 0xC000;
constexpr quint32 systemTableFlags = 0x80000002;
constexpr int catalogPage = 2;
// This one value is written both into the header and into each text column's entry.
constexpr quint16 generalSortOrder = 0x409;

void put16(QByteArray& bytes, int at, quint16 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

void put32(QByteArray& bytes, int at, quint32 value)
{
    qToLittleEndian(value, bytes.data() + at);
}

// Two bytes per character, low byte first, with no marker: "Ab" becomes 41 00 62 00.
QByteArray uncompressed(const QString& text)
{
    QByteArray bytes(text.size() * 2, '\0');
    for (qsizetype i = 0; i < text.size(); ++i)
        put16(bytes, int(i * 2), text[i].unicode());
    return bytes;
}

// Jet 4 text is UTF-16; in the compressed form (marked by FF FE) a zero byte switches between
// runs of one byte per character (those below U+0100) and runs of two. A character whose low
// byte is zero would read as such a switch, so text holding one is never compressed.
QByteArray compressedIfShorter(const QString& text)
{
    const QByteArray plain = uncompressed(text);
    for (const QChar c : text) {
        if ((c.unicode() & 0xFF) == 0)
            return plain;
    }
    // "Abc" packs to FF FE 41 62 63, which is 5 bytes against 6 plain, so the packed form is kept.
    // "Ab" packs to 4 bytes, no shorter than plain, so the plain form is kept.
    QByteArray packed("\xFF\xFE", 2);
    bool narrowRun = true;
    for (const QChar c : text) {
        const bool narrow = c.unicode() < 0x100;
        if (narrow != narrowRun) {
            packed.append('\0');
            narrowRun = narrow;
        }
        packed.append(char(c.unicode() & 0xFF));
        if (!narrow)
            packed.append(char(c.unicode() >> 8));
    }
    return packed.size() < plain.size() ? packed : plain;
}

// This is RC4. The key schedule mixes the 4-byte key into a 256-byte state, and each data byte is
// then XORed with the next keystream byte. Running it again with the same key restores the data.
void rc4(const std::array<quint8, 4>& key, char* data, int length)
{
    std::array<quint8, 256> state;
    for (int i = 0; i < 256; ++i)
        state[i] = quint8(i);
    for (int i = 0, j = 0; i < 256; ++i) {
        j = (j + state[i] + key[i % key.size()]) & 0xFF;
        std::swap(state[i], state[j]);
    }
    for (int n = 0, i = 0, j = 0; n < length; ++n) {
        i = (i + 1) & 0xFF;
        j = (j + state[i]) & 0xFF;
        std::swap(state[i], state[j]);
        data[n] = char(quint8(data[n]) ^ state[(state[i] + state[j]) & 0xFF]);
    }
}

// Yes/No counts as fixed but takes no bytes in the fixed area; its value lives only in its
// null-mask bit.
bool isFixed(Type type)
{
    return type == Type::YesNo || type == Type::Integer || type == Type::LongInteger;
}

int fixedSize(Type type)
{
    return type == Type::Integer ? 2 : type == Type::LongInteger ? 4 : 0;
}

// Where each column of a table lives in its rows.
struct Layout
{
    // The byte offset of each column within the fixed area. It is 0, and unused, for variable
    // columns.
    std::vector<int> fixedOffset;
    // The position of each variable column among the variable ones. It is 0 for fixed columns.
    std::vector<int> varIndex;
    int fixedBytes = 0;
    int varCount = 0;

    // The catalog's columns show how this works. Id, Type and Flags get the fixed offsets 0, 4 and
    // 6, while Name and LvProp (Ole) get the variable indexes 0 and 1. The result is fixedBytes 10
    // and varCount 2.
    explicit Layout(const QList<JetWriter::Column>& columns)
    {
        for (const JetWriter::Column& column : columns) {
            fixedOffset.push_back(isFixed(column.type) ? fixedBytes : 0);
            varIndex.push_back(isFixed(column.type) ? 0 : varCount);
            if (isFixed(column.type))
                fixedBytes += fixedSize(column.type);
            else
                ++varCount;
        }
    }
};

// Holds the whole file as a list of pages while it is built. A row address is the page index
// shifted left by 8, ORed with the row number, so addresses stay valid only because pages are
// appended and never moved.
class FileBuilder
{
public:
    explicit FileBuilder(const JetWriter::Format& format);
    bool write(const QString& path, const QList<JetWriter::Table>& userTables, QString* error);

private:
    bool jet4() const { return m_format.version == Version::Jet4; }
    // Everything before the row offset entries, up to and including the two-byte row count: 14
    // bytes in Jet 4 and 10 in Jet 3.
    int dataHeaderSize() const { return m_geometry.rowCount + 2; }
    // The largest row an empty page holds: 4080 bytes in Jet 4 and 2036 in Jet 3.
    int rowCapacity() const { return m_geometry.pageSize - dataHeaderSize() - 2; }
    bool encodeText(const QString& text, bool mayCompress, QByteArray* bytes, QString* error);
    int newPage();
    int newDataPage(quint32 owner);
    int newLongValuePage();
    // The row's number on the page, or -1 when it has no room for it.
    int addRow(int page, const QByteArray& row);
    quint32 addRowSomewhere(int* page, const QByteArray& row, const std::function<int()>& fresh);
    bool encodeRow(const JetWriter::Table& table, const Layout& layout, const QVariantList& values,
                   QByteArray* row, QString* error);
    QByteArray rowTail(const std::vector<int>& offsets, int end, int nullMaskSize) const;
    bool storeLongText(const QString& text, QByteArray* field, QString* error);
    void storeLongValue(const QByteArray& data, QByteArray* field);
    void markRow(quint32 address, JetWriter::RowState state);
    bool writeTable(const JetWriter::Table& table, int definitionPage, bool system, QString* error);
    QByteArray usageMap(const std::vector<int>& dataPages, bool withPages) const;
    void writeHeader();

    JetWriter::Format m_format;
    Geometry m_geometry;
    // Both converters exist for either version, but only Jet 3 text goes through them.
    QStringEncoder m_encoder;
    QStringDecoder m_decoder;
    // m_pages[n] is page n of the file.
    std::vector<QByteArray> m_pages;
    // The long-value page that single-row values are added to, shared by all tables. It is -1
    // until the first such value.
    int m_longValuePage = -1;
    // Usage maps are added here. write() creates page 1 as an empty data page before any table is
    // written.
    int m_mapPage = 1;
};

// A code page of 1252 names the converter windows-1252. The decoder uses the same code page, so
// that encodeText can check a round trip.
FileBuilder::FileBuilder(const JetWriter::Format& format)
    : m_format(format), m_geometry(format.version == Version::Jet4 ? jet4Geometry : jet3Geometry),
      m_encoder(QStringLiteral("windows-%1").arg(format.codePage).toLatin1().constData()),
      m_decoder(QStringLiteral("windows-%1").arg(format.codePage).toLatin1().constData())
{
}

// Jet 3 text is in the file's code page; what the code page lacks cannot be written.
bool FileBuilder::encodeText(const QString& text, bool mayCompress, QByteArray* bytes,
                             QString* error)
{
    // Jet 4 text never fails here.
    if (jet4()) {
        *bytes = mayCompress ? compressedIfShorter(text) : uncompressed(text);
        return true;
    }
    // The encoder is invalid when Qt has no converter by that name.
    if (!m_encoder.isValid()) {
        *error = QStringLiteral("no converter for code page %1").arg(m_format.codePage);
        return false;
    }
    *bytes = m_encoder.encode(text);
    // A character the code page lacks, such as a Greek letter in code page 1252, comes back
    // different, so the text is refused instead of being written with substitutes; the message
    // shows at most its first 40 characters.
    if (QString(m_decoder.decode(*bytes)) != text) {
        *error = QStringLiteral("\"%1\" cannot be written in code page %2")
                     .arg(text.left(40))
                     .arg(m_format.codePage);
        return false;
    }
    return true;
}

int FileBuilder::newPage()
{
    // Pages start zero-filled, so any field that is never written reads as 0.
    m_pages.emplace_back(m_geometry.pageSize, '\0');
    return int(m_pages.size() - 1);
}

int FileBuilder::newDataPage(quint32 owner)
{
    const int page = newPage();
    QByteArray& bytes = m_pages[page];
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    // At first the free space is everything after the header. The owner at byte 4 is the
    // definition page, and the row count starts at 0.
    put16(bytes, 2, quint16(m_geometry.pageSize - dataHeaderSize()));
    put32(bytes, 4, owner);
    return page;
}

int FileBuilder::newLongValuePage()
{
    const int page = newDataPage(0);
    // The four letters LVAL in the owner field mark a long-value page instead of a page number.
    m_pages[page].replace(4, 4, "LVAL", 4);
    return page;
}

// Rows are placed from the end of the page downward, while the offset table grows up after the row
// count. On an empty Jet 4 page, a 100-byte row goes at 3996 with its offset entry at 14; the
// count becomes 1 and the free space 3996 − 14 − 2 = 3980.
int FileBuilder::addRow(int page, const QByteArray& row)
{
    QByteArray& bytes = m_pages[page];
    const int countAt = m_geometry.rowCount;
    const int rows = qFromLittleEndian<quint16>(bytes.constData() + countAt);
    // The last offset entry marks where the previous row starts. The mask removes any delete flags
    // markRow has set, or the new row would be placed by a wrong offset.
    const int end = rows == 0 ? m_geometry.pageSize
                              : qFromLittleEndian<quint16>(bytes.constData() + countAt + rows * 2) &
                                    rowOffsetMask;
    const int start = end - int(row.size());
    // A page holds at most 255 rows because row numbers fit one byte; the room check also counts
    // the new offset entry.
    if (rows >= maxRowsPerPage || start < dataHeaderSize() + (rows + 1) * 2)
        return -1;
    bytes.replace(start, row.size(), row);
    put16(bytes, countAt + 2 + rows * 2, quint16(start));
    put16(bytes, countAt, quint16(rows + 1));
    put16(bytes, 2, quint16(start - dataHeaderSize() - (rows + 1) * 2));
    return rows;
}

// Adds the row to `*page`, or to a `fresh` page when that one is full; gives the row's address.
quint32 FileBuilder::addRowSomewhere(int* page, const QByteArray& row,
                                     const std::function<int()>& fresh)
{
    // A page of -1 means none has been started yet, as at the start of each table.
    int number = *page < 0 ? -1 : addRow(*page, row);
    if (number < 0) {
        *page = fresh();
        number = addRow(*page, row);
    }
    // Row 3 on page 17, for example, gets the address 0x1103.
    return quint32(*page) << 8 | quint32(number);
}

// Live rows are left alone. For other states, the flag bits are ORed into the row's offset entry
// and the position bits stay as they were, so addRow can still read the entry through the mask.
void FileBuilder::markRow(quint32 address, JetWriter::RowState state)
{
    using State = JetWriter::RowState;
    if (state == State::Live)
        return;
    QByteArray& bytes = m_pages[address >> 8];
    const int at = m_geometry.rowCount + 2 + int(address & 0xFF) * 2;
    // DeletedFlagOnly sets one flag bit; Reclaimed, or any other state that is not Live, sets
    // both.
    const quint16 flags = state == State::DeletedFlagOnly ? deletedRow : deletedAsAccessFlagsIt;
    put16(bytes, at, qFromLittleEndian<quint16>(bytes.constData() + at) | flags);
}

// A long text lives on long-value pages: on one when it fits, else as a chain of rows that
// each begin with the address of the next. The row itself holds a 12-byte reference.
bool FileBuilder::storeLongText(const QString& text, QByteArray* field, QString* error)
{
    QByteArray data;
    // Memos of more than 1024 characters are not compressed. In Jet 3, a memo that the code page
    // cannot hold makes the row fail here.
    if (!encodeText(text, text.size() <= longestCompressedMemo, &data, error))
        return false;
    storeLongValue(data, field);
    return true;
}

// Holds memo text and Ole bytes alike, and fills `field` with the 12-byte reference that goes into
// the row.
void FileBuilder::storeLongValue(const QByteArray& data, QByteArray* field)
{
    *field = QByteArray(longValueFieldSize, '\0');
    // An empty value needs no page: the reference carries only the inline flag and a length of 0.
    if (data.isEmpty()) {
        put32(*field, 0, inlineLongValue);
        return;
    }
    if (data.size() <= rowCapacity()) {
        const quint32 address =
            addRowSomewhere(&m_longValuePage, data, [this] { return newLongValuePage(); });
        // A single-row value puts its length with the flag in bytes 0–3 and the row's address in
        // bytes 4–7.
        put32(*field, 0, singlePageLongValue | quint32(data.size()));
        put32(*field, 4, address);
        return;
    }
    // Each chain row gives 4 bytes to the next row's address, which leaves 4076 bytes of data in
    // Jet 4 and 2032 in Jet 3. In Jet 4, 10,000 bytes take 3 rows of 4076, 4076 and 1848 bytes,
    // each on a new page.
    const int chunk = rowCapacity() - 4;
    const int chunks = int((data.size() + chunk - 1) / chunk);
    // The chain's pages are made as one block, so the next row is always row 0 of page first + i +
    // 1; the last row's next address stays 0. These pages never become m_longValuePage.
    const int first = int(m_pages.size());
    for (int i = 0; i < chunks; ++i)
        newLongValuePage();
    for (int i = 0; i < chunks; ++i) {
        QByteArray row(4, '\0');
        if (i + 1 < chunks)
            put32(row, 0, quint32(first + i + 1) << 8);
        row += data.mid(qsizetype(i) * chunk, chunk);
        addRow(first + i, row);
    }
    // With no flag set, bytes 0–3 hold the total length and bytes 4–7 the address of the first
    // chain row.
    put32(*field, 0, quint32(data.size()));
    put32(*field, 4, quint32(first) << 8);
}

// What follows a row's values: where its variable columns start and end, how many there are,
// and the null mask. Jet 4 keeps the offsets in two bytes each; Jet 3 in one, with a table of
// the columns at which they pass each multiple of 256 (one entry for every 256 bytes of the
// row, the ones not needed holding 0xFF).
QByteArray FileBuilder::rowTail(const std::vector<int>& offsets, int end, int nullMaskSize) const
{
    const int count = int(offsets.size());
    std::vector<int> entries = offsets;
    entries.push_back(end);
    if (jet4()) {
        // In Jet 4, values starting at 12 and 20 with the end at 30 give the two-byte entries 30,
        // 20, 12 and then the count 2.
        QByteArray tail(2 * (count + 1) + 2, '\0');
        for (int i = 0; i <= count; ++i)
            put16(tail, 2 * (count - i), quint16(entries[i]));
        put16(tail, 2 * (count + 1), quint16(count));
        return tail;
    }
    // The row's length without the jump table: the data, one byte for each offset and for the end,
    // the count byte and the null mask.
    const int fixedPart = end + (count + 1) + 1 + nullMaskSize;
    int jumps = 0;
    // The jump entries themselves lengthen the row, so the count is found by repeating until it
    // settles. A fixedPart of 256 needs no entry. One of 257 gives (256) / 256 = 1, and with that
    // entry (257) / 256 is still 1, so the loop stops at 1.
    while ((fixedPart + jumps - 1) / 256 != jumps)
        jumps = (fixedPart + jumps - 1) / 256;
    QByteArray tail;
    for (int i = count; i >= 0; --i)
        tail.append(char(entries[i] & 0xFF));
    QByteArray jumpTable(jumps, '\xFF');
    // Offsets 10, 200 and 270, the end at 290 and a 1-byte mask give a fixedPart of 296 and one
    // jump entry. The low bytes go out as 22 0E C8 0A, the entry is 02 because index 2 is the
    // first past 256, and the count 03 closes the tail. An entry that no offset reaches stays
    // 0xFF.
    for (int j = 0; j < jumps; ++j) {
        for (int i = 0; i <= count; ++i) {
            if (entries[i] >= 256 * (j + 1)) {
                jumpTable[jumps - 1 - j] = char(i);
                break;
            }
        }
    }
    tail += jumpTable;
    tail.append(char(count));
    return tail;
}

// A row is the column count (2 bytes in Jet 4, 1 in Jet 3), the fixed area, the variable values,
// the tail from rowTail and then the null mask. The offsets count from the start of the row.
bool FileBuilder::encodeRow(const JetWriter::Table& table, const Layout& layout,
                            const QVariantList& values, QByteArray* row, QString* error)
{
    const auto& columns = table.columns;
    if (values.size() != columns.size()) {
        *error = QStringLiteral("a row of %1 has %2 values for %3 columns")
                     .arg(table.name)
                     .arg(values.size())
                     .arg(columns.size());
        return false;
    }
    QByteArray fixed(layout.fixedBytes, '\0');
    std::vector<QByteArray> variable(layout.varCount);
    // The mask has one bit per column, rounded up to whole bytes: 5 columns take 1 byte and 9 take
    // 2.
    QByteArray nullMask((columns.size() + 7) / 8, '\0');
    for (qsizetype i = 0; i < columns.size(); ++i) {
        const QVariant& value = values[i];
        const Type type = columns[i].type;
        // A Yes/No value is its bit in the null mask; for any other column the bit says that
        // the value is not Null.
        const bool bit = type == Type::YesNo ? value.toBool() : !value.isNull();
        if (bit)
            nullMask[i / 8] = char(nullMask[i / 8] | (1 << (i % 8)));
        // A Null value leaves its fixed bytes zero and its variable value empty, so it takes no
        // variable space.
        if (value.isNull() || type == Type::YesNo)
            continue;
        const int at = layout.fixedOffset[i];
        switch (type) {
        case Type::Integer: {
            const int number = value.toInt();
            if (number < -32768 || number > 32767) {
                *error = QStringLiteral("%1 in %2: %3 does not fit an Integer column")
                             .arg(columns[i].name, table.name)
                             .arg(number);
                return false;
            }
            // Negative numbers are stored in two's complement, so -1 is written FF FF.
            put16(fixed, at, quint16(qint16(number)));
            break;
        }
        case Type::LongInteger:
            put32(fixed, at, quint32(value.toInt()));
            break;
        case Type::Text: {
            const QString text = value.toString();
            if (text.size() > longestText) {
                *error = QStringLiteral("%1 in %2: a text of %3 characters does not fit a Text "
                                        "column")
                             .arg(columns[i].name, table.name)
                             .arg(text.size());
                return false;
            }
            // Text columns may always be compressed. In Jet 3, text that the code page cannot hold
            // fails the whole row.
            if (!encodeText(text, true, &variable[layout.varIndex[i]], error))
                return false;
            break;
        }
        case Type::Memo:
            if (!storeLongText(value.toString(), &variable[layout.varIndex[i]], error))
                return false;
            break;
        case Type::Ole:
            // The bytes are stored as they are, never compressed; empty bytes give the inline
            // empty reference.
            storeLongValue(value.toByteArray(), &variable[layout.varIndex[i]]);
            break;
        case Type::YesNo:
            // Held in the null mask alone, as above.
            break;
        }
    }

    QByteArray bytes(jet4() ? 2 : 1, '\0');
    if (jet4())
        put16(bytes, 0, quint16(columns.size()));
    else
        bytes[0] = char(columns.size());
    bytes += fixed;
    if (layout.varCount > 0) {
        std::vector<int> offsets;
        for (const QByteArray& value : variable) {
            offsets.push_back(int(bytes.size()));
            bytes += value;
        }
        // The length so far, passed as `end`, is where the variable data stops and the tail
        // begins.
        bytes += rowTail(offsets, int(bytes.size()), int(nullMask.size()));
    }
    bytes += nullMask;
    // The row must fit an empty page, and the tail and mask count toward that limit.
    if (bytes.size() > rowCapacity()) {
        *error = QStringLiteral("a row of %1 is %2 bytes long, more than a page holds")
                     .arg(table.name)
                     .arg(bytes.size());
        return false;
    }
    *row = bytes;
    return true;
}

// The table's pages from the first one on, one bit each; an empty map when `withPages` is false
// (the pages with free space, which a reader does not need).
QByteArray FileBuilder::usageMap(const std::vector<int>& dataPages, bool withPages) const
{
    // Byte 0 stays 0, bytes 1–4 hold the first page, and one bit per page follows from there.
    // Pages 5, 6 and 9 give a 6-byte map whose last byte is 0x13. Pages in that range that belong
    // elsewhere, such as long-value pages, keep their bits clear. An empty table gives 6 bytes
    // that name page 0.
    const int first = dataPages.empty() ? 0 : dataPages.front();
    const int last = dataPages.empty() ? 0 : dataPages.back();
    QByteArray map(5 + (last - first) / 8 + 1, '\0');
    put32(map, 1, quint32(first));
    if (withPages) {
        for (const int page : dataPages) {
            const int bit = page - first;
            map[5 + bit / 8] = char(map[5 + bit / 8] | (1 << (bit % 8)));
        }
    }
    return map;
}

// Rows are encoded and placed first, so the definition can then record the live row count and the
// addresses of both usage maps. write() has already created the definition page; this only fills
// it.
bool FileBuilder::writeTable(const JetWriter::Table& table, int definitionPage, bool system,
                             QString* error)
{
    const Layout layout(table.columns);
    std::vector<int> dataPages;
    int page = -1;
    // Only Live rows are counted in the definition's row count, though every row takes a slot.
    quint32 liveRows = 0;
    for (qsizetype i = 0; i < table.rows.size(); ++i) {
        using State = JetWriter::RowState;
        // rowStates may be shorter than rows; a row without a state is Live.
        const State state = i < table.rowStates.size() ? table.rowStates[i] : State::Live;
        QByteArray row;
        // A Reclaimed row is not encoded. Its empty row still takes an offset entry and a row
        // number, and markRow flags it.
        if (state != State::Reclaimed && !encodeRow(table, layout, table.rows[i], &row, error))
            return false;
        const int before = page;
        const quint32 address =
            addRowSomewhere(&page, row, [&] { return newDataPage(quint32(definitionPage)); });
        // A page enters the list only when `page` changes, which happens only when a new page is
        // appended, so the list stays in increasing order as usageMap needs.
        if (page != before)
            dataPages.push_back(page);
        markRow(address, state);
        if (state == State::Live)
            ++liveRows;
    }

    const auto mapPage = [this] { return newDataPage(0); };
    // Both maps are stored as rows on the shared map pages, and the definition records their row
    // addresses.
    const quint32 usedPages = addRowSomewhere(&m_mapPage, usageMap(dataPages, true), mapPage);
    const quint32 freePages = addRowSomewhere(&m_mapPage, usageMap(dataPages, false), mapPage);

    const Geometry& g = m_geometry;
    QByteArray& definition = m_pages[definitionPage];
    definition[0] = 0x02;
    definition[1] = 0x01;
    // Jet 3 definitions carry VC at byte 2, where Jet 4 records the free space.
    if (!jet4())
        definition.replace(2, 2, "VC", 2);
    put32(definition, g.tableRows, liveRows);
    definition[g.tableType] = system ? 0x53 : 0x4E;
    put16(definition, g.tableMaxColumns, quint16(table.columns.size()));
    // Byte 43 in Jet 4 and 23 in Jet 3 hold the number of variable columns.
    put16(definition, g.tableColumns - 2, quint16(layout.varCount));
    put16(definition, g.tableColumns, quint16(table.columns.size()));
    put32(definition, g.tableUsedPages, usedPages);
    put32(definition, g.tableFreePages, freePages);
    // The column entries come first and the names after them.
    int at = g.tableColumnsStart;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const Type type = table.columns[i].type;
        const bool text = type == Type::Text || type == Type::Memo;
        definition[at] = char(type);
        put16(definition, at + g.columnNumber, quint16(i));
        put16(definition, at + g.columnVarIndex, quint16(layout.varIndex[i]));
        // A column's number and its place in the row are both its index in the table.
        put16(definition, at + g.columnRowNumber, quint16(i));
        if (text)
            put16(definition, at + g.columnSortOrder, generalSortOrder);
        // Jet 3 text columns also carry the code page, right after the sort order.
        if (text && !jet4())
            put16(definition, at + g.columnSortOrder + 2, quint16(m_format.codePage));
        definition[at + g.columnFlags] = isFixed(type) ? 0x03 : 0x02;
        if (text && jet4())
            definition[at + g.columnFlags + 1] = 0x01;
        put16(definition, at + g.columnFixedOffset, quint16(layout.fixedOffset[i]));
        // A Text column is declared as g.textColumnLength bytes; Memo and Ole columns are declared
        // as 0.
        put16(definition, at + g.columnLength,
              quint16(type == Type::Text    ? g.textColumnLength
                      : type == Type::YesNo ? 1
                                            : fixedSize(type)));
        at += g.columnSize;
    }
    for (const JetWriter::Column& column : table.columns) {
        QByteArray name;
        if (jet4())
            name = uncompressed(column.name);
        else if (!encodeText(column.name, false, &name, error))
            return false;
        // The extra 2 bytes are kept for the 0xFFFF that ends the definition.
        if (at + g.nameLengthBytes + name.size() + 2 > g.pageSize) {
            *error = QStringLiteral("the definition of %1 does not fit one page").arg(table.name);
            return false;
        }
        if (jet4())
            put16(definition, at, quint16(name.size()));
        else
            definition[at] = char(name.size());
        definition.replace(at + g.nameLengthBytes, name.size(), name);
        at += g.nameLengthBytes + int(name.size());
    }
    // No long-value column has pages of its own listed.
    put16(definition, at, 0xFFFF);
    at += 2;
    // Byte 8 records how much of the definition page is used. Only Jet 4 also records the space
    // left, at byte 2.
    put32(definition, 8, quint32(at));
    if (jet4())
        put16(definition, 2, quint16(g.pageSize - at));
    return true;
}

void FileBuilder::writeHeader()
{
    // The fields inside the encrypted range must be set before rc4 runs, and since a second run
    // would undo it, this is called just once, at the end of write().
    QByteArray& header = m_pages[0];
    header[1] = 0x01;
    header.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    header[0x14] = jet4() ? 0x01 : 0x00;
    // Stored encrypted: the sort order, the code page and a database key of 0 (the pages are
    // not encrypted).
    put16(header, jet4() ? 0x6E : 0x3A, generalSortOrder);
    put16(header, 0x3C, quint16(m_format.codePage));
    put32(header, 0x3E, 0);
    // Encrypts 128 bytes in Jet 4 or 126 in Jet 3, starting at 0x18.
    rc4({0xC7, 0xDA, 0x39, 0x6B}, header.data() + 0x18, m_geometry.encryptedHeader);
}

bool FileBuilder::write(const QString& path, const QList<JetWriter::Table>& userTables,
                        QString* error)
{
    // Pages 0–2 are made first, so their indexes match the header, the first map page and
    // catalogPage. Each user table's definition page follows in table order, so the catalog can
    // name it before the table is written.
    m_pages.clear();
    newPage();
    newDataPage(0);
    newPage();
    QList<QVariantList> catalogRows = {
        {catalogPage, QStringLiteral("MSysObjects"), 1, int(systemTableFlags), QVariant()}};
    // A table with non-empty properties gets them in LvProp, stored as an Ole long value;
    // otherwise LvProp is Null.
    for (qsizetype i = 0; i < userTables.size(); ++i)
        catalogRows.append({newPage(), userTables[i].name, 1, 0,
                            userTables[i].properties.isEmpty() ? QVariant()
                                                               : QVariant(userTables[i].properties)});
    const JetWriter::Table catalog{QStringLiteral("MSysObjects"),
                                   {{"Id", Type::LongInteger},
                                    {"Name", Type::Text},
                                    {"Type", Type::Integer},
                                    {"Flags", Type::LongInteger},
                                    {"LvProp", Type::Ole}},
                                   catalogRows};
    // The catalog is written first, so its rows and maps take the earliest pages after the
    // definitions.
    if (!writeTable(catalog, catalogPage, true, error))
        return false;
    for (qsizetype i = 0; i < userTables.size(); ++i) {
        // Catalog row i + 1 belongs to user table i; its Id is the definition page made for that
        // table.
        if (!writeTable(userTables[i], catalogRows[i + 1][0].toInt(), false, error))
            return false;
    }
    writeHeader();

    // QSaveFile writes to a temporary file and replaces `path` only on commit, so a failed write
    // leaves any existing file as it was.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly)) {
        *error = file.errorString();
        return false;
    }
    for (const QByteArray& page : m_pages)
        file.write(page);
    if (!file.commit()) {
        *error = file.errorString();
        return false;
    }
    return true;
}

} // namespace

bool JetWriter::write(const QString& path, const QList<Table>& tables, QString* error)
{
    // The default Format is Jet 4 with code page 1252.
    return write(path, tables, error, Format());
}

bool JetWriter::write(const QString& path, const QList<Table>& tables, QString* error,
                      const Format& format)
{
    // Each call builds a new FileBuilder, so no pages or long-value state carry over between
    // files.
    return FileBuilder(format).write(path, tables, error);
}
