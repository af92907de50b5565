/*
 * Builds a Jet 4 database file page by page in memory and writes it in one go. FileBuilder::write
 * sets up page 0 for the header, page 1 for usage maps and page 2 for the catalog definition, and
 * gives each user table a definition page; it then writes the catalog and each table through
 * writeTable. writeTable encodes every row with encodeRow, packs the rows onto data pages owned by
 * its definition page, stores the table's two usage maps as rows on the map pages and fills in the
 * definition. Memo values go through storeLongText to long-value pages that all tables share. The
 * header is encrypted last, after all of its fields are set.
 */
#include "tools/jetwriter.h"

#include <QSaveFile>
#include <QtEndian>

#include <array>
#include <functional>
#include <vector>

namespace {

using Type = JetWriter::Type;

// Every page, the header included, is this size, so page n starts at byte n × 4096 of the file.
constexpr int pageSize = 4096;
// Page type, a constant 1, free space, owner, four unknown bytes, row count.
constexpr int dataHeaderSize = 14;
// A row's address is its page and a one-byte row number.
constexpr int maxRowsPerPage = 255;
// The largest row a page can hold is the page less its header and one two-byte offset entry: 4096
// − 14 − 2 = 4080 bytes.
constexpr int rowCapacity = pageSize - dataHeaderSize - 2;
// These are flags in the first four bytes of a long-value reference. The inline flag is used here
// only for empty text, the other for a value held in one row; with neither flag set, the value is
// a chain of rows.
constexpr quint32 inlineLongValue = 0x80000000;
constexpr quint32 singlePageLongValue = 0x40000000;
constexpr int longValueFieldSize = 12;
// Access compresses a long text only up to this many characters.
constexpr int longestCompressedMemo = 1024;
// This counts characters, not bytes: a Text column is declared as 510 bytes, two per character.
constexpr int longestText = 255;
// The catalog's property column; written Null only.
constexpr Type oleType = Type(0x0B);
// Written into the Flags column of the catalog's row for itself.
constexpr quint32 systemTableFlags = 0x80000002;
// write() fixes this layout: page 0 is the header, page 1 the first map page and page 2 the
// catalog definition.
constexpr int catalogPage = 2;

// All numbers are written little-endian and in place, so `at` plus the value's width must lie
// inside the array.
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
QByteArray encodeText(const QString& text, bool mayCompress)
{
    const QByteArray plain = uncompressed(text);
    if (!mayCompress)
        return plain;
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
// then XORed with the next keystream byte. Running it a second time with the same key gives back
// the original bytes.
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

    // The catalog's columns show how this works. Id (LongInteger), Name (Text), Type (Integer),
    // Flags (LongInteger) and LvProp give Id, Type and Flags the fixed offsets 0, 4 and 6, and
    // give Name and LvProp the variable indexes 0 and 1. The result is fixedBytes 10 and varCount
    // 2.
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
    bool write(const QString& path, const QList<JetWriter::Table>& userTables, QString* error);

private:
    int newPage();
    int newDataPage(quint32 owner);
    int newLongValuePage();
    // The row's number on the page, or -1 when it has no room for it.
    int addRow(int page, const QByteArray& row);
    quint32 addRowSomewhere(int* page, const QByteArray& row, const std::function<int()>& fresh);
    bool encodeRow(const JetWriter::Table& table, const Layout& layout, const QVariantList& values,
                   QByteArray* row, QString* error);
    QByteArray storeLongText(const QString& text);
    bool writeTable(const JetWriter::Table& table, int definitionPage, bool system, QString* error);
    QByteArray usageMap(const std::vector<int>& dataPages, bool withPages) const;
    void writeHeader();

    // m_pages[n] is page n of the file.
    std::vector<QByteArray> m_pages;
    // The long-value page that single-row memos are added to, shared by all tables. It is -1 until
    // the first such memo.
    int m_longValuePage = -1;
    // Usage maps are added here. write() creates page 1 as an empty data page before any table is
    // written.
    int m_mapPage = 1;
};

int FileBuilder::newPage()
{
    // Pages start zero-filled, so any field that is never written reads as 0.
    m_pages.emplace_back(pageSize, '\0');
    return int(m_pages.size() - 1);
}

int FileBuilder::newDataPage(quint32 owner)
{
    const int page = newPage();
    QByteArray& bytes = m_pages[page];
    bytes[0] = 0x01;
    bytes[1] = 0x01;
    // At first the free space is everything after the 14-byte header. The owner at byte 4 is the
    // table's definition page, and the row count at 12 starts at 0.
    put16(bytes, 2, pageSize - dataHeaderSize);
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

// Rows are placed from the end of the page downward, each just below the previous one, while the
// offset table grows up from byte 14. On an empty page, a 100-byte row goes at 3996 with its
// offset at 14; the count becomes 1 and the free space 3996 − 14 − 2 = 3980.
int FileBuilder::addRow(int page, const QByteArray& row)
{
    QByteArray& bytes = m_pages[page];
    const int rows = qFromLittleEndian<quint16>(bytes.constData() + 12);
    // The last entry of the offset table, at 12 + 2 × rows, is where the previous row starts, so
    // the new row ends there.
    const int end =
        rows == 0 ? pageSize : qFromLittleEndian<quint16>(bytes.constData() + 12 + rows * 2);
    const int start = end - int(row.size());
    // A page holds at most 255 rows because row numbers fit one byte; the room check also counts
    // the new offset entry.
    if (rows >= maxRowsPerPage || start < dataHeaderSize + (rows + 1) * 2)
        return -1;
    bytes.replace(start, row.size(), row);
    put16(bytes, 14 + rows * 2, quint16(start));
    put16(bytes, 12, quint16(rows + 1));
    put16(bytes, 2, quint16(start - dataHeaderSize - (rows + 1) * 2));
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
        // A row of at most rowCapacity bytes fits an empty page, so for such a row this second
        // attempt succeeds.
        number = addRow(*page, row);
    }
    // Row 3 on page 17, for example, gets the address 0x1103.
    return quint32(*page) << 8 | quint32(number);
}

// A long text lives on long-value pages: on one when it fits, else as a chain of rows that
// each begin with the address of the next. The row itself holds a 12-byte reference.
QByteArray FileBuilder::storeLongText(const QString& text)
{
    // Memos longer than 1024 characters are stored uncompressed.
    const QByteArray data = encodeText(text, text.size() <= longestCompressedMemo);
    QByteArray field(longValueFieldSize, '\0');
    // Empty text needs no page: the reference carries only the inline flag and a length of 0.
    if (data.isEmpty()) {
        put32(field, 0, inlineLongValue);
        return field;
    }
    if (data.size() <= rowCapacity) {
        const quint32 address =
            addRowSomewhere(&m_longValuePage, data, [this] { return newLongValuePage(); });
        // A single-row value puts its length with the flag in bytes 0–3 and the row's address in
        // bytes 4–7.
        put32(field, 0, singlePageLongValue | quint32(data.size()));
        put32(field, 4, address);
        return field;
    }
    // Each chain row gives 4 bytes to the next row's address, which leaves 4076 bytes of data. A
    // 10,000-byte text takes 3 rows of 4076, 4076 and 1848 bytes, each on a new page.
    constexpr int chunk = rowCapacity - 4;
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
    put32(field, 0, quint32(data.size()));
    put32(field, 4, quint32(first) << 8);
    return field;
}

// A row is the column count in 2 bytes, the fixed area, the variable values, a tail of their
// offsets and then the null mask. The offsets count from the start of the row.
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
        // Meaningful only for fixed columns; variable columns are found through varIndex.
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
            variable[layout.varIndex[i]] = encodeText(text, true);
            break;
        }
        case Type::Memo:
            // Only the 12-byte reference goes into the row; the text itself is placed on
            // long-value pages right away.
            variable[layout.varIndex[i]] = storeLongText(value.toString());
            break;
        // The catalog's OLE column, or any other type not listed, accepts only Null.
        default:
            *error = QStringLiteral("%1 in %2: only Null is written to this column")
                         .arg(columns[i].name, table.name);
            return false;
        }
    }

    QByteArray bytes(2, '\0');
    put16(bytes, 0, quint16(columns.size()));
    bytes += fixed;
    // Variable values starting at 12 and 20, with the data ending at 30, give the tail 30, 20, 12
    // and then the count 2, each in two bytes.
    if (layout.varCount > 0) {
        std::vector<quint16> offsets;
        for (const QByteArray& value : variable) {
            offsets.push_back(quint16(bytes.size()));
            bytes += value;
        }
        // The end of the data first, then the offsets in reverse, then how many there are.
        QByteArray tail(2 + layout.varCount * 2 + 2, '\0');
        put16(tail, 0, quint16(bytes.size()));
        for (int v = 0; v < layout.varCount; ++v)
            put16(tail, 2 + (layout.varCount - 1 - v) * 2, offsets[v]);
        put16(tail, 2 + layout.varCount * 2, quint16(layout.varCount));
        bytes += tail;
    }
    bytes += nullMask;
    // The row must fit an empty page, and the tail and mask count toward that limit.
    if (bytes.size() > rowCapacity) {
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
    // elsewhere, such as long-value pages made while encoding rows, keep their bits clear.
    const int first = dataPages.empty() ? 0 : dataPages.front();
    const int last = dataPages.empty() ? 0 : dataPages.back();
    // An empty table gives a 6-byte map that names page 0 and has no bits set.
    QByteArray map(5 + (last - first) / 8 + 1, '\0');
    put32(map, 1, quint32(first));
    if (withPages) {
        for (const int page : dataPages)
            map[5 + (page - first) / 8] =
                char(map[5 + (page - first) / 8] | (1 << ((page - first) % 8)));
    }
    return map;
}

// Rows are encoded and placed first, so the definition can then record the row count and the
// addresses of both usage maps. write() has already created the definition page; this only fills
// it.
bool FileBuilder::writeTable(const JetWriter::Table& table, int definitionPage, bool system,
                             QString* error)
{
    const Layout layout(table.columns);
    std::vector<int> dataPages;
    int page = -1;
    for (const QVariantList& values : table.rows) {
        QByteArray row;
        if (!encodeRow(table, layout, values, &row, error))
            return false;
        const int before = page;
        addRowSomewhere(&page, row, [&] { return newDataPage(quint32(definitionPage)); });
        // A page enters the list only when `page` changes, which happens only when a new page is
        // appended, so the list stays in increasing order as usageMap needs.
        if (page != before)
            dataPages.push_back(page);
    }

    const auto mapPage = [this] { return newDataPage(0); };
    // Both maps are stored as rows on the shared map pages, and the definition records their row
    // addresses.
    const quint32 usedPages = addRowSomewhere(&m_mapPage, usageMap(dataPages, true), mapPage);
    const quint32 freePages = addRowSomewhere(&m_mapPage, usageMap(dataPages, false), mapPage);

    QByteArray& definition = m_pages[definitionPage];
    definition[0] = 0x02;
    definition[1] = 0x01;
    // This counts every row given, since each one is written.
    put32(definition, 16, quint32(table.rows.size()));
    definition[40] = system ? 0x53 : 0x4E;
    put16(definition, 41, quint16(table.columns.size()));
    // Byte 43 holds the number of variable columns; bytes 41 and 45 both hold the total column
    // count.
    put16(definition, 43, quint16(layout.varCount));
    put16(definition, 45, quint16(table.columns.size()));
    put32(definition, 55, usedPages);
    put32(definition, 59, freePages);
    // Column entries of 25 bytes each begin at byte 63, and the column names follow them.
    int at = 63;
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        const Type type = table.columns[i].type;
        const bool text = type == Type::Text || type == Type::Memo;
        definition[at] = char(type);
        // A column's number and its place in the row are both its index in the table.
        put16(definition, at + 5, quint16(i));
        put16(definition, at + 7, quint16(layout.varIndex[i]));
        put16(definition, at + 9, quint16(i));
        if (text)
            put16(definition, at + 11, 0x409);
        definition[at + 15] = isFixed(type) ? 0x03 : 0x02;
        definition[at + 16] = text ? 0x01 : 0x00;
        put16(definition, at + 21, quint16(layout.fixedOffset[i]));
        // A Text column is declared as 510 bytes, two for each of the 255 allowed characters, and
        // a Memo column as 0.
        put16(definition, at + 23,
              quint16(type == Type::Text    ? longestText * 2
                      : type == Type::YesNo ? 1
                                            : fixedSize(type)));
        at += 25;
    }
    for (const JetWriter::Column& column : table.columns) {
        const QByteArray name = uncompressed(column.name);
        // The extra 2 bytes are kept for the 0xFFFF that ends the definition.
        if (at + 2 + name.size() + 2 > pageSize) {
            *error = QStringLiteral("the definition of %1 does not fit one page").arg(table.name);
            return false;
        }
        // Names are uncompressed UTF-16 after a two-byte count of bytes, so "Id" is written 04 00
        // 49 00 64 00.
        put16(definition, at, quint16(name.size()));
        definition.replace(at + 2, name.size(), name);
        at += 2 + int(name.size());
    }
    // No long-value column has pages of its own listed.
    put16(definition, at, 0xFFFF);
    at += 2;
    // Byte 8 records how much of the definition page is used, and byte 2 the space left after it.
    put32(definition, 8, quint32(at));
    put16(definition, 2, quint16(pageSize - at));
    return true;
}

void FileBuilder::writeHeader()
{
    // The fields inside the encrypted range must be set before rc4 runs, and since a second run
    // would undo it, this is called just once, at the end of write().
    QByteArray& header = m_pages[0];
    header[1] = 0x01;
    header.replace(4, 16, QByteArray("Standard Jet DB\0", 16));
    header[0x14] = 0x01;
    // Stored encrypted: the code page, a database key of 0 (the pages are not encrypted) and
    // the sort order.
    put16(header, 0x3C, 1252);
    put32(header, 0x3E, 0);
    put16(header, 0x6E, 0x409);
    // Encrypts 128 bytes from 0x18, which covers the code page at 0x3C, the key at 0x3E and the
    // sort order at 0x6E.
    rc4({0xC7, 0xDA, 0x39, 0x6B}, header.data() + 0x18, 128);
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
    for (qsizetype i = 0; i < userTables.size(); ++i)
        catalogRows.append({newPage(), userTables[i].name, 1, 0, QVariant()});
    const JetWriter::Table catalog{QStringLiteral("MSysObjects"),
                                   {{"Id", Type::LongInteger},
                                    {"Name", Type::Text},
                                    {"Type", Type::Integer},
                                    {"Flags", Type::LongInteger},
                                    {"LvProp", oleType}},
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
    // Each call builds a new FileBuilder, so no pages or long-value state carry over between
    // files.
    return FileBuilder().write(path, tables, error);
}
