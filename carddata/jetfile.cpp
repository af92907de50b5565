#include "carddata/jetfile.h"

#include <QFileInfo>
#include <QSet>
#include <QtEndian>

namespace {

constexpr int rowOffsetMask = 0x1FFF;
// Access marks a row it deleted with 0x8000 (it writes 0xC000); once it reclaims the row's
// bytes, the offset points past the row before it and the row has no length.
constexpr int deletedRow = 0x8000;
constexpr int movedRow = 0x4000;
// Long values carry flags in their top two bits: the value within the row, or in one row
// elsewhere; with neither, on a chain of rows.
constexpr quint32 longValueLengthMask = 0x3FFFFFFF;
constexpr quint32 inRow = 0x80000000;
constexpr quint32 inOneRow = 0x40000000;
// No card text comes near this; a longer length is a damaged reference.
constexpr quint32 longestLongValue = 16 * 1024 * 1024;
// Access holds at most this many columns and indexes in a table; a definition that counts more
// is damaged, and libmdb would read on through the pages after it.
constexpr unsigned int mostColumns = 255;
constexpr unsigned int mostIndexes = 32;
// The catalog's definition is always on this page.
constexpr unsigned long catalogPage = 2;

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

// libmdb converts text to the character set MDBICONV names, UTF-8 when it is unset, and
// chooses when the file opens; the programs need UTF-8 whatever the user's environment says.
class Utf8Text
{
public:
    Utf8Text() : m_saved(qgetenv(name)), m_wasSet(qEnvironmentVariableIsSet(name))
    {
        qunsetenv(name);
    }
    ~Utf8Text()
    {
        if (m_wasSet)
            qputenv(name, m_saved);
    }
    Utf8Text(const Utf8Text&) = delete;
    Utf8Text& operator=(const Utf8Text&) = delete;

private:
    static constexpr const char* name = "MDBICONV";
    QByteArray m_saved;
    bool m_wasSet;
};

// libmdb finds a table's pages through the map its definition points to, and trusts it: a map
// too short to name a page, or of no type it knows, would send it astray.
bool hasPageMap(const MdbTableDef* table)
{
    constexpr size_t shortestMap = 5;
    return table->usage_map && table->map_sz >= shortestMap &&
           (table->usage_map[0] == 0 || table->usage_map[0] == 1);
}

// The position of the column `name` among the table's columns, or -1 when it has none of that
// name and type.
int columnIndex(const MdbTableDef* table, const char* name, int type)
{
    for (guint i = 0; i < table->num_cols; ++i) {
        const auto* column = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
        if (g_ascii_strcasecmp(column->name, name) == 0)
            return column->col_type == type ? int(i) : -1;
    }
    return -1;
}

// Jet 4 text that is all ASCII, copied as it stands: the same bytes libmdb's conversion gives,
// at a fraction of its cost, for the names and types a list shows. Stored text comes either
// as UTF-16 or, after the marker 0xFF 0xFE, a byte a character (a zero byte switches to UTF-16
// and back). The length written, or -1 when the text holds anything else (libmdb converts it).
int copyAsciiText(const unsigned char* text, int size, char* out)
{
    const auto ascii = [](unsigned char c) { return c > 0 && c < 0x80; };
    int length = 0;
    if (size >= 2 && text[0] == 0xFF && text[1] == 0xFE) {
        for (int i = 2; i < size; ++i) {
            if (!ascii(text[i]))
                return -1;
            out[length++] = char(text[i]);
        }
        return length;
    }
    if (size % 2 != 0)
        return -1;
    for (int i = 0; i < size; i += 2) {
        if (!ascii(text[i]) || text[i + 1] != 0)
            return -1;
        out[length++] = char(text[i]);
    }
    return length;
}

} // namespace

std::unique_ptr<JetFile> JetFile::open(const QString& path, QString* error)
{
    MdbHandle* mdb = nullptr;
    {
        const Utf8Text utf8;
        mdb = mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS);
    }
    if (!mdb) {
        *error = QStringLiteral("its first page cannot be read.");
        return nullptr;
    }
    std::unique_ptr<JetFile> file(new JetFile(mdb));
    // Jet writes whole pages only; a file that ends within one was cut short.
    const qint64 size = QFileInfo(path).size();
    if (size % file->m_pageSize != 0 || size < 3 * file->m_pageSize) {
        *error = QStringLiteral("the file ends within a page: it is truncated.");
        return nullptr;
    }
    if (!file->readCatalog(error))
        return nullptr;
    return file;
}

JetFile::JetFile(MdbHandle* mdb)
    : m_mdb(mdb), m_pageSize(mdb->fmt->pg_size), m_rowCountAt(mdb->fmt->row_count_offset)
{
}

JetFile::~JetFile()
{
    mdb_close(m_mdb);
}

int JetFile::rowCount(const unsigned char* page) const
{
    return qFromLittleEndian<quint16>(page + m_rowCountAt);
}

int JetFile::offsetOf(const unsigned char* page, int row) const
{
    return qFromLittleEndian<quint16>(page + m_rowCountAt + 2 + 2 * row);
}

bool JetFile::rowsFit(const unsigned char* page) const
{
    return m_rowCountAt + 2 + 2 * rowCount(page) <= m_pageSize;
}

std::optional<JetRowPlace> JetFile::findRow(const unsigned char* page, int row) const
{
    if (!rowsFit(page) || row >= rowCount(page))
        return std::nullopt;
    const int start = offsetOf(page, row) & rowOffsetMask;
    const int end = row == 0 ? m_pageSize : offsetOf(page, row - 1) & rowOffsetMask;
    if (start < m_rowCountAt + 2 + 2 * rowCount(page) || start > end || end > m_pageSize)
        return std::nullopt;
    return JetRowPlace{start, end - start};
}

// A moved row holds the address of its new place, on another data page of the table (where it
// is marked deleted, so that a walk meets it only through that address). A row moved on again
// from there would lead on, so none is followed.
std::optional<JetRowPlace> JetFile::followMovedRow(const MdbTableDef* table,
                                                   const JetRowPlace& place, JetRowAddress* address)
{
    if (place.size < 4)
        return std::nullopt;
    const auto moved = qFromLittleEndian<quint32>(m_mdb->pg_buf + place.start);
    const int row = int(moved & 0xFF);
    if (mdb_read_pg(m_mdb, moved >> 8) != m_pageSize || m_mdb->pg_buf[0] != MDB_PAGE_DATA ||
        qFromLittleEndian<quint32>(m_mdb->pg_buf + 4) != table->entry->table_pg ||
        row >= rowCount(m_mdb->pg_buf) || (offsetOf(m_mdb->pg_buf, row) & movedRow))
        return std::nullopt;
    *address = {moved >> 8, quint8(row)};
    return findRow(m_mdb->pg_buf, row);
}

bool JetFile::walkRows(MdbTableDef* table, const QString& name, const RowVisitor& visit,
                       unsigned int* rows, QString* error)
{
    const auto unreadable = [&] {
        *error = QStringLiteral("a row of the table %1 cannot be read.").arg(quoted(name));
        return false;
    };
    mdb_rewind_table(table);
    while (mdb_read_next_dpg(table)) {
        // libmdb reads a table's map of pages into its second buffer.
        m_longValuePage = 0;
        const auto page = quint32(table->cur_phys_pg);
        if (!rowsFit(m_mdb->pg_buf)) {
            *error = QStringLiteral("a page of the table %1 counts more rows than it can hold.")
                         .arg(quoted(name));
            return false;
        }
        const int count = rowCount(m_mdb->pg_buf);
        for (int row = 0; row < count; ++row) {
            // The flag comes first: the offset of a row whose bytes were reclaimed points past
            // the page's rows.
            const int offset = offsetOf(m_mdb->pg_buf, row);
            if (offset & deletedRow)
                continue;
            std::optional<JetRowPlace> place = findRow(m_mdb->pg_buf, row);
            if (!place)
                return unreadable();
            JetRowAddress address{page, quint8(row)};
            if (offset & movedRow) {
                place = followMovedRow(table, *place, &address);
                const bool visited = place && visit(*place, address, error);
                mdb_read_pg(m_mdb, page);
                if (!place)
                    return unreadable();
                if (!visited)
                    return false;
            } else if (!visit(*place, address, error)) {
                return false;
            }
            ++*rows;
        }
    }
    m_longValuePage = 0;
    return true;
}

std::optional<JetRowPlace> JetFile::readRow(JetRowAddress address)
{
    if (!readPage(address.page))
        return std::nullopt;
    return findRow(m_mdb->pg_buf, address.row);
}

bool JetFile::readPage(quint32 page)
{
    // libmdb reads nothing when the page is its current one.
    return mdb_read_pg(m_mdb, page) == m_pageSize && m_mdb->pg_buf[0] == MDB_PAGE_DATA;
}

bool JetFile::readLongValuePage(quint32 page)
{
    if (page != 0 && page == m_longValuePage)
        return true;
    m_longValuePage = 0;
    if (mdb_read_alt_pg(m_mdb, page) != m_pageSize)
        return false;
    m_longValuePage = page;
    return true;
}

// libmdb follows a value spread over pages from row to row until a row names no next one,
// trusting every link; here the chain must deliver the value's length without coming back on
// itself.
std::optional<QByteArrayView> JetFile::longValue(const unsigned char* field, int size)
{
    if (size < MDB_MEMO_OVERHEAD)
        return std::nullopt;
    const auto stored = qFromLittleEndian<quint32>(field);
    const quint32 length = stored & longValueLengthMask;
    if (length > longestLongValue)
        return std::nullopt;
    auto address = qFromLittleEndian<quint32>(field + 4);
    if (stored & inRow)
        return QByteArrayView(field + MDB_MEMO_OVERHEAD, size - MDB_MEMO_OVERHEAD);
    if (stored & inOneRow) {
        if (!readLongValuePage(address >> 8))
            return std::nullopt;
        const std::optional<JetRowPlace> place = findRow(m_mdb->alt_pg_buf, int(address & 0xFF));
        if (!place)
            return std::nullopt;
        return QByteArrayView(m_mdb->alt_pg_buf + place->start, place->size);
    }
    // Other flags are of no kind libmdb knows; only an empty value reads as one.
    if (stored & 0xFF000000)
        return length == 0 ? std::optional(QByteArrayView()) : std::nullopt;

    m_gathered.resize(0);
    QSet<quint32> visited;
    do {
        if (visited.contains(address) || !readLongValuePage(address >> 8))
            return std::nullopt;
        visited.insert(address);
        const std::optional<JetRowPlace> place = findRow(m_mdb->alt_pg_buf, int(address & 0xFF));
        // Each row begins with the address of the next.
        if (!place || place->size < 4 ||
            quint32(place->size - 4) > length - quint32(m_gathered.size()))
            return std::nullopt;
        m_gathered.append(reinterpret_cast<const char*>(m_mdb->alt_pg_buf) + place->start + 4,
                          place->size - 4);
        address = qFromLittleEndian<quint32>(m_mdb->alt_pg_buf + place->start);
    } while (address != 0);
    if (quint32(m_gathered.size()) != length)
        return std::nullopt;
    return QByteArrayView(m_gathered);
}

QByteArrayView JetFile::toUtf8(const unsigned char* text, int size)
{
    // A stored byte becomes at most three bytes of UTF-8 (a character of a Jet 3 code page,
    // or half of a Jet 4 UTF-16 unit). The text ends with a zero, as libmdb ends it.
    m_converted.resize(qsizetype(size) * 3 + 16);
    if (m_mdb->f->jet_version != MDB_VER_JET3) {
        const int copied = copyAsciiText(text, size, m_converted.data());
        if (copied >= 0) {
            m_converted[copied] = '\0';
            return QByteArrayView(m_converted.constData(), copied);
        }
    }
    const int length = mdb_unicode2ascii(m_mdb, reinterpret_cast<const char*>(text), size_t(size),
                                         m_converted.data(), size_t(m_converted.size()));
    return QByteArrayView(m_converted.constData(), length);
}

JetTableDefinition JetFile::readDefinition(MdbCatalogEntry* entry) const
{
    JetTableDefinition table(mdb_read_table(entry));
    if (!table || !hasPageMap(table.get()) || table->num_cols > mostColumns ||
        table->num_real_idxs > mostIndexes || !mdb_read_columns(table.get()))
        return {};
    return table;
}

bool JetFile::readCatalog(QString* error)
{
    const auto unreadable = [&] {
        *error = QStringLiteral("its list of tables cannot be read.");
        return false;
    };
    MdbCatalogEntry catalog{};
    catalog.mdb = m_mdb;
    catalog.object_type = MDB_TABLE;
    catalog.table_pg = catalogPage;
    qstrncpy(catalog.object_name, "MSysObjects", sizeof catalog.object_name);
    const JetTableDefinition table = readDefinition(&catalog);
    if (!table)
        return unreadable();
    const int idColumn = columnIndex(table.get(), "Id", MDB_LONGINT);
    const int nameColumn = columnIndex(table.get(), "Name", MDB_TEXT);
    const int typeColumn = columnIndex(table.get(), "Type", MDB_INT);
    if (idColumn < 0 || nameColumn < 0 || typeColumn < 0)
        return unreadable();

    std::vector<MdbField> fields(table->num_cols);
    const auto listTable = [&](const JetRowPlace& place, JetRowAddress, QString*) {
        if (mdb_crack_row(table.get(), place.start, size_t(place.size), fields.data()) < 0)
            return false;
        const MdbField& id = fields[idColumn];
        const MdbField& name = fields[nameColumn];
        const MdbField& type = fields[typeColumn];
        if (id.is_null || id.siz < 4 || name.is_null || name.siz < 0 || type.is_null ||
            type.siz < 2)
            return false;
        // Access keeps flags in the type's top bit.
        if ((qFromLittleEndian<quint16>(type.value) & 0x7F) != MDB_TABLE)
            return true;
        const QByteArrayView text = toUtf8(m_mdb->pg_buf + name.start, name.siz);
        const bool named = text.size() < qsizetype(sizeof catalog.object_name);
        if (named) {
            MdbCatalogEntry& entry = m_tables.emplace_back();
            entry.mdb = m_mdb;
            entry.object_type = MDB_TABLE;
            // The page is in the id's low three bytes.
            entry.table_pg = qFromLittleEndian<quint32>(id.value) & 0x00FFFFFF;
            qstrncpy(entry.object_name, text.data(), sizeof entry.object_name);
        }
        return named;
    };
    unsigned int rows = 0;
    QString walkError;
    return walkRows(table.get(), QStringLiteral("MSysObjects"), listTable, &rows, &walkError) ||
           unreadable();
}

JetTableDefinition JetFile::openTable(const QString& name, QString* error)
{
    for (MdbCatalogEntry& entry : m_tables) {
        if (name.compare(QString::fromUtf8(entry.object_name), Qt::CaseInsensitive) != 0)
            continue;
        JetTableDefinition table = readDefinition(&entry);
        // libmdb may read a definition that goes on over pages into its second buffer.
        m_longValuePage = 0;
        if (!table)
            *error =
                QStringLiteral("the definition of the table %1 cannot be read.").arg(quoted(name));
        return table;
    }
    *error = QStringLiteral("the file has no table %1.").arg(quoted(name));
    return {};
}
