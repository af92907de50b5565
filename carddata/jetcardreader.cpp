#include "carddata/jetcardreader.h"

#include "carddata/cardschema.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QSet>
#include <QVariant>
#include <QtEndian>

// glib must come first: mdbtools.h uses its types without including it in C++.
#include <glib.h>

#include <mdbtools.h>
#include <sqlite3.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int jetVersionOffset = 0x14;
constexpr int rowOffsetMask = 0x1FFF;
// Access marks a row it deleted with 0x8000 (it writes 0xC000); once it reclaims the row's
// bytes, the offset points past the row before it and the row has no length.
constexpr int deletedRow = 0x8000;
constexpr int movedRow = 0x4000;
// Long values carry flags in their top two bits.
constexpr quint32 longValueLengthMask = 0x3FFFFFFF;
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

// libmdb converts text to the character set MDBICONV names, UTF-8 when it is unset; the copy
// needs UTF-8 whatever the user's environment says.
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

struct HandleCloser
{
    void operator()(MdbHandle* mdb) const { mdb_close(mdb); }
};
struct TableFreer
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
struct StatementFinalizer
{
    void operator()(sqlite3_stmt* statement) const { sqlite3_finalize(statement); }
};
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;
using Statement = std::unique_ptr<sqlite3_stmt, StatementFinalizer>;

// How many bytes a fixed-size value of each type takes; 0 for other types.
int fixedSize(int type)
{
    switch (type) {
    case MDB_BYTE:
        return 1;
    case MDB_INT:
        return 2;
    case MDB_LONGINT:
    case MDB_FLOAT:
        return 4;
    case MDB_DOUBLE:
    case MDB_MONEY:
        return 8;
    default:
        return 0;
    }
}

// One value of a row on its way from libmdb to SQLite. Text is libmdb's UTF-8, handed on to
// SQLite without a copy.
struct Value
{
    enum Kind { Null, Integer, Real, Text } kind = Null;
    qint64 integer = 0;
    double real = 0;
    char* text = nullptr;

    Value() = default;
    Value(const Value&) = delete;
    Value& operator=(const Value&) = delete;
    ~Value() { g_free(text); }

    void bind(sqlite3_stmt* statement, int position)
    {
        switch (kind) {
        case Null:
            sqlite3_bind_null(statement, position);
            break;
        case Integer:
            sqlite3_bind_int64(statement, position, integer);
            break;
        case Real:
            sqlite3_bind_double(statement, position, real);
            break;
        case Text:
            sqlite3_bind_text(statement, position, text, -1, g_free);
            text = nullptr;
            break;
        }
    }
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

// Where a row's bytes lie on its page.
struct RowPlace
{
    int start;
    int size;
};

// A Jet file open in libmdb, whose pages are walked here with every count, offset and link
// checked against the page and the file. libmdb trusts them: a damaged file sends its own walks
// past the page, or round in a circle for ever. (Its reader of the catalog also parses every
// object's properties, and a damaged property list is such a circle; the catalog is read here.)
class JetFile
{
public:
    explicit JetFile(MdbHandle* mdb)
        : m_mdb(mdb), m_pageSize(mdb->fmt->pg_size), m_rowCountAt(mdb->fmt->row_count_offset)
    {
    }
    MdbHandle* handle() const { return m_mdb; }

    bool readCatalog(QString* error);
    // The definition of the table `name`, found without regard to case, with its columns.
    Table openTable(const QString& name, QString* error);

    // Hands every row of the table to `visit` while libmdb holds its page. A deleted row is
    // no row; a moved one is handed over at its new place.
    using RowVisitor = std::function<bool(const RowPlace& place, QString* error)>;
    bool walkRows(MdbTableDef* table, const QString& name, const RowVisitor& visit,
                  unsigned int* rows, QString* error);

    // Whether libmdb, reading the long value that `reference` (its 12 bytes in a row) names,
    // will find all of it. It follows a value spread over pages from row to row until a row
    // names no next one, trusting every link: the chain is walked here first, as it will walk
    // it, and must deliver the value's length without coming back on itself.
    bool longValueIsWhole(const char* reference);

private:
    Table readDefinition(MdbCatalogEntry* entry) const;
    int rowCount(const unsigned char* page) const
    {
        return qFromLittleEndian<quint16>(page + m_rowCountAt);
    }
    int offsetOf(const unsigned char* page, int row) const
    {
        return qFromLittleEndian<quint16>(page + m_rowCountAt + 2 + 2 * row);
    }
    // Rows lie between the page's offsets and its end.
    bool rowsFit(const unsigned char* page) const
    {
        return m_rowCountAt + 2 + 2 * rowCount(page) <= m_pageSize;
    }
    std::optional<RowPlace> findRow(const unsigned char* page, int row) const;
    std::optional<RowPlace> followMovedRow(const MdbTableDef* table, const RowPlace& place);

    MdbHandle* m_mdb;
    int m_pageSize;
    int m_rowCountAt;
    // The tables the catalog lists; libmdb keeps a pointer to the entry of each table it reads.
    std::deque<MdbCatalogEntry> m_tables;
};

std::optional<RowPlace> JetFile::findRow(const unsigned char* page, int row) const
{
    if (!rowsFit(page) || row >= rowCount(page))
        return std::nullopt;
    const int start = offsetOf(page, row) & rowOffsetMask;
    const int end = row == 0 ? m_pageSize : offsetOf(page, row - 1) & rowOffsetMask;
    if (start < m_rowCountAt + 2 + 2 * rowCount(page) || start > end || end > m_pageSize)
        return std::nullopt;
    return RowPlace{start, end - start};
}

// A moved row holds the address of its new place, on another data page of the table (where it
// is marked deleted, so that a walk meets it only through that address). A row moved on again
// from there would lead on, so none is followed.
std::optional<RowPlace> JetFile::followMovedRow(const MdbTableDef* table, const RowPlace& place)
{
    if (place.size < 4)
        return std::nullopt;
    const auto address = qFromLittleEndian<quint32>(m_mdb->pg_buf + place.start);
    const int row = int(address & 0xFF);
    if (mdb_read_pg(m_mdb, address >> 8) != m_pageSize || m_mdb->pg_buf[0] != MDB_PAGE_DATA ||
        qFromLittleEndian<quint32>(m_mdb->pg_buf + 4) != table->entry->table_pg ||
        row >= rowCount(m_mdb->pg_buf) || (offsetOf(m_mdb->pg_buf, row) & movedRow))
        return std::nullopt;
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
        const unsigned long page = table->cur_phys_pg;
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
            std::optional<RowPlace> place = findRow(m_mdb->pg_buf, row);
            if (!place)
                return unreadable();
            if (offset & movedRow) {
                place = followMovedRow(table, *place);
                const bool visited = place && visit(*place, error);
                mdb_read_pg(m_mdb, page);
                if (!place)
                    return unreadable();
                if (!visited)
                    return false;
            } else if (!visit(*place, error)) {
                return false;
            }
            ++*rows;
        }
    }
    return true;
}

bool JetFile::longValueIsWhole(const char* reference)
{
    const auto length = qFromLittleEndian<quint32>(reference);
    // A value within the row, or in one row elsewhere, which libmdb finds or reports empty;
    // other flags libmdb does not read, and reports empty too.
    if (length & 0xFF000000)
        return true;
    quint32 gathered = 0;
    QSet<quint32> visited;
    auto address = qFromLittleEndian<quint32>(reference + 4);
    do {
        if (visited.contains(address))
            return false;
        visited.insert(address);
        if (mdb_read_alt_pg(m_mdb, address >> 8) != m_pageSize)
            return false;
        const std::optional<RowPlace> place = findRow(m_mdb->alt_pg_buf, int(address & 0xFF));
        // Each row begins with the address of the next.
        if (!place || place->size < 4 || quint32(place->size - 4) > length - gathered)
            return false;
        gathered += quint32(place->size - 4);
        address = qFromLittleEndian<quint32>(m_mdb->alt_pg_buf + place->start);
    } while (address != 0);
    return gathered == length;
}

Table JetFile::readDefinition(MdbCatalogEntry* entry) const
{
    Table table(mdb_read_table(entry));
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
    const Table table = readDefinition(&catalog);
    if (!table)
        return unreadable();
    const int idColumn = columnIndex(table.get(), "Id", MDB_LONGINT);
    const int nameColumn = columnIndex(table.get(), "Name", MDB_TEXT);
    const int typeColumn = columnIndex(table.get(), "Type", MDB_INT);
    if (idColumn < 0 || nameColumn < 0 || typeColumn < 0)
        return unreadable();

    std::vector<MdbField> fields(table->num_cols);
    const auto listTable = [&](const RowPlace& place, QString*) {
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
        mdb_set_bind_size(m_mdb, size_t(name.siz) * 3 + 16);
        char* text = mdb_col_to_string(m_mdb, m_mdb->pg_buf, name.start, MDB_TEXT, name.siz);
        const bool named = text && qstrlen(text) < sizeof catalog.object_name;
        if (named) {
            MdbCatalogEntry& entry = m_tables.emplace_back();
            entry.mdb = m_mdb;
            entry.object_type = MDB_TABLE;
            // The page is in the id's low three bytes.
            entry.table_pg = qFromLittleEndian<quint32>(id.value) & 0x00FFFFFF;
            qstrncpy(entry.object_name, text, sizeof entry.object_name);
        }
        g_free(text);
        return named;
    };
    unsigned int rows = 0;
    QString walkError;
    return walkRows(table.get(), QStringLiteral("MSysObjects"), listTable, &rows, &walkError) ||
           unreadable();
}

Table JetFile::openTable(const QString& name, QString* error)
{
    for (MdbCatalogEntry& entry : m_tables) {
        if (name.compare(QString::fromUtf8(entry.object_name), Qt::CaseInsensitive) != 0)
            continue;
        Table table = readDefinition(&entry);
        if (!table)
            *error = QStringLiteral("the definition of the table %1 cannot be read.")
                         .arg(quoted(name));
        return table;
    }
    *error = QStringLiteral("the file has no table %1.").arg(quoted(name));
    return {};
}

class TableCopier
{
public:
    TableCopier(JetFile& file, QSqlDatabase& target, sqlite3* sqlite)
        : m_file(file), m_mdb(file.handle()), m_target(target), m_sqlite(sqlite)
    {
    }
    bool copy(const CardSchema::Table& schema, QString* error);
    bool copiedIds() const { return m_copiedIds; }

private:
    struct Source
    {
        const CardSchema::Column* column;
        const MdbColumn* jet;
        int jetIndex;
    };
    // One table's copy under way.
    struct Copy
    {
        const CardSchema::Table& schema;
        MdbTableDef* table;
        std::vector<Source> sources;
        const CardSchema::Column* idColumn = nullptr;
        sqlite3_stmt* insert = nullptr;
        std::vector<MdbField> fields;
    };
    bool prepare(Copy& copy, QString* error);
    bool copyRow(Copy& copy, const RowPlace& place, QString* error);
    bool read(const Source& source, const MdbField& field, Value* value);
    bool readText(const MdbColumn* column, const MdbField& field, Value* value);

    JetFile& m_file;
    MdbHandle* m_mdb;
    QSqlDatabase& m_target;
    sqlite3* m_sqlite;
    bool m_copiedIds = false;
};

// What a Null becomes where the card table allows none: an empty text, and for a number the
// value that means "none" (a cost, armor, structure or attack of -1; a resource cost or mass of
// 0), as the programs read a missing value.
void replaceNull(const CardSchema::Column& column, Value* value)
{
    if (column.kind == CardSchema::Kind::Text) {
        value->kind = Value::Text;
        value->text = g_strdup("");
        return;
    }
    static const QStringList noneIsMinusOne = {"Cost", "Armor", "Structure", "Attack"};
    value->kind = Value::Integer;
    value->integer = noneIsMinusOne.contains(column.name) ? -1 : 0;
}

bool TableCopier::readText(const MdbColumn* column, const MdbField& field, Value* value)
{
    quint32 length = quint32(field.siz);
    if (column->col_type == MDB_MEMO) {
        if (field.siz < MDB_MEMO_OVERHEAD)
            return false;
        const char* reference = static_cast<const char*>(field.value);
        length = qFromLittleEndian<quint32>(reference) & longValueLengthMask;
        if (length > longestLongValue || !m_file.longValueIsWhole(reference))
            return false;
    }
    // libmdb cuts converted text at its bind size. A stored byte becomes at most three bytes
    // of UTF-8 (a character of a Jet 3 code page, or half of a Jet 4 UTF-16 unit), so this
    // size never cuts.
    mdb_set_bind_size(m_mdb, size_t(length) * 3 + 16);
    value->kind = Value::Text;
    value->text = mdb_col_to_string(m_mdb, m_mdb->pg_buf, field.start, column->col_type, field.siz);
    // A long value that libmdb could not follow comes back empty.
    return value->text && !(column->col_type == MDB_MEMO && length > 0 && !value->text[0]);
}

bool TableCopier::read(const Source& source, const MdbField& field, Value* value)
{
    const char* bytes = static_cast<const char*>(field.value);
    const int type = source.jet->col_type;
    // A Yes/No value is its bit in the null mask.
    if (type == MDB_BOOL) {
        value->kind = Value::Integer;
        value->integer = field.is_null ? 0 : 1;
        return true;
    }
    if (field.is_null) {
        if (!source.column->nullable)
            replaceNull(*source.column, value);
        return true;
    }
    if (field.siz < fixedSize(type))
        return false;
    switch (type) {
    case MDB_BYTE:
        value->kind = Value::Integer;
        value->integer = quint8(bytes[0]);
        return true;
    case MDB_INT:
        value->kind = Value::Integer;
        value->integer = qFromLittleEndian<qint16>(bytes);
        return true;
    case MDB_LONGINT:
        value->kind = Value::Integer;
        value->integer = qFromLittleEndian<qint32>(bytes);
        return true;
    case MDB_FLOAT:
        value->kind = Value::Real;
        value->real = qFromLittleEndian<float>(bytes);
        return true;
    case MDB_DOUBLE:
        value->kind = Value::Real;
        value->real = qFromLittleEndian<double>(bytes);
        return true;
    case MDB_MONEY:
        value->kind = Value::Real;
        value->real = double(qFromLittleEndian<qint64>(bytes)) / 10000.0;
        return true;
    case MDB_TEXT:
    case MDB_MEMO:
        return readText(source.jet, field, value);
    default:
        return false;
    }
}

// Decks, piles and messages name a card by a 16-bit id, so a card needs one that fits.
QString badId(const Value& value)
{
    const auto fits = [](double id) { return id >= -32768 && id <= 32767 && id == qint16(id); };
    if ((value.kind == Value::Integer && fits(double(value.integer))) ||
        (value.kind == Value::Real && fits(value.real)))
        return {};
    QString shown;
    if (value.kind == Value::Integer)
        shown = QString::number(value.integer);
    else if (value.kind == Value::Real)
        shown = QString::number(value.real);
    else if (value.kind == Value::Text)
        shown = QString::fromUtf8(value.text);
    return QStringLiteral("a card of the table %1 has the id \"%2\", which is not a whole number "
                          "from -32768 to 32767.")
        .arg(quoted(CardSchema::cardTable()), shown);
}

bool TableCopier::copy(const CardSchema::Table& schema, QString* error)
{
    const Table table = m_file.openTable(schema.name, error);
    if (!table)
        return false;
    Copy copy{schema, table.get(), {}, nullptr, nullptr, std::vector<MdbField>(table->num_cols)};
    if (!prepare(copy, error))
        return false;
    const Statement insert(copy.insert);
    unsigned int rows = 0;
    const auto copyOne = [&](const RowPlace& place, QString* rowError) {
        return copyRow(copy, place, rowError);
    };
    if (!m_file.walkRows(table.get(), schema.name, copyOne, &rows, error))
        return false;
    // A page that cannot be read ends the walk early, and silently. The definition counts the
    // rows (it holds 0 when Access was not closed properly, and then cannot be checked).
    if (table->num_rows != 0 && rows != table->num_rows) {
        *error = QStringLiteral("the definition of the table %1 counts %2 rows, but %3 can be "
                                "read.")
                     .arg(quoted(schema.name))
                     .arg(table->num_rows)
                     .arg(rows);
        return false;
    }
    return true;
}

// Matches the table's columns by name, whatever their case, creates the copy's table with
// those it has and prepares the insert of a row.
bool TableCopier::prepare(Copy& copy, QString* error)
{
    const CardSchema::Table& schema = copy.schema;
    QStringList present;
    QStringList columnList;
    QStringList placeholders;
    for (const CardSchema::Column& column : schema.columns) {
        for (guint i = 0; i < copy.table->num_cols; ++i) {
            const auto* jet =
                static_cast<const MdbColumn*>(g_ptr_array_index(copy.table->columns, i));
            if (column.name.compare(QString::fromUtf8(jet->name), Qt::CaseInsensitive) == 0) {
                copy.sources.push_back({&column, jet, int(i)});
                present.append(column.name);
                columnList.append(u'[' + column.name + u']');
                placeholders.append(QStringLiteral("?"));
                break;
            }
        }
    }
    // The card table's missing columns are named by the check every card database gets; a
    // lookup table has only the one.
    if (schema.name != CardSchema::cardTable() && copy.sources.empty()) {
        *error = QStringLiteral("the table %1 lacks the column %2.")
                     .arg(quoted(schema.name), quoted(schema.columns.front().name));
        return false;
    }
    if (schema.name == CardSchema::cardTable()) {
        for (const Source& source : copy.sources) {
            if (source.column->name == QLatin1String("id"))
                copy.idColumn = source.column;
        }
        m_copiedIds = copy.idColumn != nullptr;
    }

    QSqlQuery create(m_target);
    if (!create.exec(CardSchema::createStatement(schema, present))) {
        *error = create.lastError().text() + u'.';
        return false;
    }
    const QByteArray insertSql =
        QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
            .arg(schema.name, columnList.join(u','), placeholders.join(u','))
            .toUtf8();
    if (sqlite3_prepare_v2(m_sqlite, insertSql.constData(), -1, &copy.insert, nullptr) !=
        SQLITE_OK) {
        *error = QString::fromUtf8(sqlite3_errmsg(m_sqlite)) + u'.';
        return false;
    }
    return true;
}

// Reads the row at `place` of the current page, value by value, into the copy.
bool TableCopier::copyRow(Copy& copy, const RowPlace& place, QString* error)
{
    if (mdb_crack_row(copy.table, place.start, size_t(place.size), copy.fields.data()) < 0) {
        *error =
            QStringLiteral("a row of the table %1 cannot be read.").arg(quoted(copy.schema.name));
        return false;
    }
    for (size_t i = 0; i < copy.sources.size(); ++i) {
        const Source& source = copy.sources[i];
        const MdbField& field = copy.fields[source.jetIndex];
        Value value;
        // A card without an id has none to stand in for it.
        if (source.column == copy.idColumn && field.is_null) {
            *error = badId(value);
            return false;
        }
        if (!read(source, field, &value)) {
            *error = QStringLiteral("the value in the column %1 of a row of the table %2 cannot "
                                    "be read.")
                         .arg(quoted(source.column->name), quoted(copy.schema.name));
            return false;
        }
        if (source.column == copy.idColumn) {
            *error = badId(value);
            if (!error->isEmpty())
                return false;
        }
        value.bind(copy.insert, int(i) + 1);
    }
    const bool inserted = sqlite3_step(copy.insert) == SQLITE_DONE;
    if (!inserted)
        *error = QStringLiteral("a row of the table %1 cannot be copied: %2.")
                     .arg(quoted(copy.schema.name), QString::fromUtf8(sqlite3_errmsg(m_sqlite)));
    sqlite3_reset(copy.insert);
    return inserted;
}

} // namespace

JetCardReader::Kind JetCardReader::recognise(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::NotJet;
    const QByteArray start = file.read(jetVersionOffset + 1);
    if (start.size() <= jetVersionOffset || !start.startsWith(QByteArray("\0\1\0\0", 4)))
        return Kind::NotJet;
    if (start.mid(4, 16) == QByteArray("Standard ACE DB\0", 16))
        return Kind::Later;
    if (start.mid(4, 16) != QByteArray("Standard Jet DB\0", 16))
        return Kind::NotJet;
    switch (start[jetVersionOffset]) {
    case 0:
        return Kind::Jet3;
    case 1:
        return Kind::Jet4;
    default:
        return Kind::Later;
    }
}

bool JetCardReader::copy(const QString& path, QSqlDatabase& target, QString* error)
{
    const Kind kind = recognise(path);
    if (kind != Kind::Jet3 && kind != Kind::Jet4) {
        *error = QStringLiteral("it is not a Jet 3 or Jet 4 database.");
        return false;
    }
    // Rows go into SQLite through its own interface: through Qt's, binding the values costs
    // more than reading them from the Jet file.
    const QVariant handle = target.driver()->handle();
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3* const*>(handle.constData())) {
        *error = QStringLiteral("the copy needs an open SQLite database.");
        return false;
    }
    sqlite3* sqlite = *static_cast<sqlite3* const*>(handle.constData());

    // libmdb seeks and reads the file once for every page it visits, and every long text is a
    // visit: it reads far faster from a copy in memory.
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly)) {
        *error = file.errorString() + u'.';
        return false;
    }
    QByteArray image = file.readAll();
    // Jet writes whole pages only; a file that ends within one was cut short.
    const qsizetype pageSize = kind == Kind::Jet3 ? 2048 : 4096;
    if (image.size() % pageSize != 0 || image.size() < 3 * pageSize) {
        *error = QStringLiteral("the file ends within a page: it is truncated.");
        return false;
    }

    Handle mdb;
    {
        const Utf8Text utf8;
        mdb.reset(mdb_open_buffer(image.data(), size_t(image.size()), MDB_NOFLAGS));
    }
    if (!mdb) {
        *error = QStringLiteral("its first page cannot be read.");
        return false;
    }
    JetFile jet(mdb.get());
    if (!jet.readCatalog(error))
        return false;
    TableCopier copier(jet, target, sqlite);
    target.transaction();
    for (const CardSchema::Table& table : CardSchema::tables()) {
        if (!copier.copy(table, error)) {
            target.rollback();
            return false;
        }
    }
    target.commit();
    QSqlQuery index(target);
    if (copier.copiedIds() && !index.exec(CardSchema::createIdIndexStatement())) {
        *error = QStringLiteral("the card table %1 holds the same id on more than one card.")
                     .arg(quoted(CardSchema::cardTable()));
        return false;
    }
    return true;
}
