#include "carddata/jetcardreader.h"

#include "carddata/cardschema.h"

#include <QFile>
#include <QFileInfo>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>
#include <QtEndian>

// glib must come first: mdbtools.h uses its types without including it in C++.
#include <glib.h>

#include <mdbtools.h>

#include <memory>
#include <optional>
#include <vector>

namespace {

constexpr int jetVersionOffset = 0x14;
constexpr int rowOffsetMask = 0x1FFF;
// Long values carry flags in their top two bits.
constexpr quint32 longValueLengthMask = 0x3FFFFFFF;
// No card text comes near this; a longer length is a damaged reference.
constexpr quint32 longestLongValue = 16 * 1024 * 1024;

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
using Handle = std::unique_ptr<MdbHandle, HandleCloser>;
using Table = std::unique_ptr<MdbTableDef, TableFreer>;

class TableCopier
{
public:
    TableCopier(MdbHandle* mdb, QSqlDatabase& target) : m_mdb(mdb), m_target(target) {}
    bool copy(const CardSchema::Table& schema, QString* error);
    bool copiedIds() const { return m_copiedIds; }

private:
    struct Source
    {
        const CardSchema::Column* column;
        int jetIndex;
    };
    bool readValue(const Source& source, const QString& tableName, MdbTableDef* table,
                   const MdbField& field, QVariant* value, QString* error);
    bool readId(const QVariant& value, QString* error) const;
    QVariant text(const MdbColumn* column, const MdbField& field, bool* readable);

    MdbHandle* m_mdb;
    QSqlDatabase& m_target;
    bool m_copiedIds = false;
};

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

// What a Null becomes where the card table allows none: an empty text, and for a number the
// value that means "none" (a cost, armor, structure or attack of -1; a resource cost or mass of
// 0), as the programs read a missing value.
QVariant nullReplacement(const CardSchema::Column& column)
{
    if (column.kind == CardSchema::Kind::Text)
        return QString::fromLatin1("");
    static const QStringList noneIsMinusOne = {"Cost", "Armor", "Structure", "Attack"};
    return noneIsMinusOne.contains(column.name) ? -1 : 0;
}

QVariant TableCopier::text(const MdbColumn* column, const MdbField& field, bool* readable)
{
    quint32 length = quint32(field.siz);
    if (column->col_type == MDB_MEMO) {
        if (field.siz < MDB_MEMO_OVERHEAD) {
            *readable = false;
            return {};
        }
        length =
            qFromLittleEndian<quint32>(static_cast<const char*>(field.value)) & longValueLengthMask;
        if (length > longestLongValue) {
            *readable = false;
            return {};
        }
    }
    // libmdb cuts converted text at its bind size. A stored byte becomes at most three bytes
    // of UTF-8 (a character of a Jet 3 code page, or half of a Jet 4 UTF-16 unit), so this
    // size never cuts.
    mdb_set_bind_size(m_mdb, size_t(length) * 3 + 16);
    char* converted =
        mdb_col_to_string(m_mdb, m_mdb->pg_buf, field.start, column->col_type, field.siz);
    const QString result = QString::fromUtf8(converted);
    g_free(converted);
    // A long value that libmdb could not follow comes back empty.
    *readable = !(column->col_type == MDB_MEMO && length > 0 && result.isEmpty());
    return result;
}

bool TableCopier::readValue(const Source& source, const QString& tableName, MdbTableDef* table,
                            const MdbField& field, QVariant* value, QString* error)
{
    const auto* column =
        static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, source.jetIndex));
    const char* bytes = static_cast<const char*>(field.value);
    const auto unreadable = [&] {
        *error = QStringLiteral("the value in the column %1 of a row of the table %2 cannot be "
                                "read.")
                     .arg(quoted(source.column->name), quoted(tableName));
        return false;
    };
    // A Yes/No value is its bit in the null mask.
    if (column->col_type == MDB_BOOL) {
        *value = field.is_null ? 0 : 1;
        return true;
    }
    if (field.is_null) {
        *value = source.column->nullable ? QVariant() : nullReplacement(*source.column);
        return true;
    }
    if (field.siz < fixedSize(column->col_type))
        return unreadable();
    switch (column->col_type) {
    case MDB_BYTE:
        *value = int(quint8(bytes[0]));
        return true;
    case MDB_INT:
        *value = int(qFromLittleEndian<qint16>(bytes));
        return true;
    case MDB_LONGINT:
        *value = int(qFromLittleEndian<qint32>(bytes));
        return true;
    case MDB_FLOAT:
        *value = double(qFromLittleEndian<float>(bytes));
        return true;
    case MDB_DOUBLE:
        *value = qFromLittleEndian<double>(bytes);
        return true;
    case MDB_MONEY:
        *value = double(qFromLittleEndian<qint64>(bytes)) / 10000.0;
        return true;
    case MDB_TEXT:
    case MDB_MEMO: {
        bool readable = true;
        *value = text(column, field, &readable);
        return readable || unreadable();
    }
    default:
        *error = QStringLiteral("the column %1 of the table %2 holds neither text nor numbers.")
                     .arg(quoted(source.column->name), quoted(tableName));
        return false;
    }
}

// Decks, piles and messages name a card by a 16-bit id, so a card needs one that fits.
bool TableCopier::readId(const QVariant& value, QString* error) const
{
    bool isNumber = false;
    const double id = value.toDouble(&isNumber);
    if (value.isNull() || !isNumber || id != double(qint16(id))) {
        *error = QStringLiteral("a card of the table %1 has the id \"%2\", which is not a "
                                "whole number from -32768 to 32767.")
                     .arg(quoted(CardSchema::cardTable()), value.toString());
        return false;
    }
    return true;
}

bool TableCopier::copy(const CardSchema::Table& schema, QString* error)
{
    MdbCatalogEntry* entry = mdb_get_catalogentry_by_name(m_mdb, schema.name.toUtf8().constData());
    if (!entry || entry->object_type != MDB_TABLE) {
        *error = QStringLiteral("the file has no table %1.").arg(quoted(schema.name));
        return false;
    }
    const Table table(mdb_read_table(entry));
    if (!table || !mdb_read_columns(table.get())) {
        *error = QStringLiteral("the definition of the table %1 cannot be read.")
                     .arg(quoted(schema.name));
        return false;
    }

    std::vector<Source> sources;
    QStringList present;
    QStringList columnList;
    QStringList placeholders;
    for (const CardSchema::Column& column : schema.columns) {
        for (guint i = 0; i < table->num_cols; ++i) {
            const auto* jet = static_cast<const MdbColumn*>(g_ptr_array_index(table->columns, i));
            if (column.name.compare(QString::fromUtf8(jet->name), Qt::CaseInsensitive) == 0) {
                sources.push_back({&column, int(i)});
                present.append(column.name);
                columnList.append(u'[' + column.name + u']');
                placeholders.append(QStringLiteral("?"));
                break;
            }
        }
    }
    // The card table's missing columns are named by the check every card database gets; a
    // lookup table has only the one.
    if (schema.name != CardSchema::cardTable() && sources.empty()) {
        *error = QStringLiteral("the table %1 lacks the column %2.")
                     .arg(quoted(schema.name), quoted(schema.columns.front().name));
        return false;
    }

    QSqlQuery insert(m_target);
    if (!insert.exec(CardSchema::createStatement(schema, present)) ||
        !insert.prepare(QStringLiteral("INSERT INTO %1 (%2) VALUES (%3)")
                            .arg(schema.name, columnList.join(u','), placeholders.join(u',')))) {
        *error = insert.lastError().text() + u'.';
        return false;
    }

    const CardSchema::Column* idColumn = nullptr;
    if (schema.name == CardSchema::cardTable()) {
        for (const Source& source : sources) {
            if (source.column->name == QLatin1String("id"))
                idColumn = source.column;
        }
        m_copiedIds = idColumn != nullptr;
    }

    std::vector<MdbField> fields(table->num_cols);
    unsigned int rows = 0;
    mdb_rewind_table(table.get());
    while (mdb_fetch_row(table.get())) {
        // The row just fetched is still on the current page; crack it again to tell Null from
        // empty text, which libmdb's bound values do not.
        int start = 0;
        size_t size = 0;
        if (mdb_find_row(m_mdb, int(table->cur_row) - 1, &start, &size) != 0 ||
            mdb_crack_row(table.get(), start & rowOffsetMask, size, fields.data()) < 0) {
            *error =
                QStringLiteral("a row of the table %1 cannot be read.").arg(quoted(schema.name));
            return false;
        }
        for (size_t i = 0; i < sources.size(); ++i) {
            const MdbField& field = fields[sources[i].jetIndex];
            QVariant value;
            if (!readValue(sources[i], schema.name, table.get(), field, &value, error))
                return false;
            if (sources[i].column == idColumn && !readId(field.is_null ? QVariant() : value, error))
                return false;
            insert.bindValue(int(i), value);
        }
        if (!insert.exec()) {
            *error = QStringLiteral("a row of the table %1 cannot be copied: %2.")
                         .arg(quoted(schema.name), insert.lastError().text());
            return false;
        }
        ++rows;
    }
    // A page that cannot be read ends libmdb's walk early, and silently. The definition counts
    // the rows (it holds 0 when Access was not closed properly, and then cannot be checked).
    if (table->num_rows != 0 && rows != table->num_rows) {
        *error = QStringLiteral("the table %1 holds %2 rows, but only %3 of them can be read.")
                     .arg(quoted(schema.name))
                     .arg(table->num_rows)
                     .arg(rows);
        return false;
    }
    return true;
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
    // Jet writes whole pages only; a file that ends within one was cut short.
    const qint64 pageSize = kind == Kind::Jet3 ? 2048 : 4096;
    const qint64 size = QFileInfo(path).size();
    if (size % pageSize != 0 || size < 3 * pageSize) {
        *error = QStringLiteral("the file ends within a page: it is truncated.");
        return false;
    }

    Handle mdb;
    {
        const Utf8Text utf8;
        mdb.reset(mdb_open(QFile::encodeName(path).constData(), MDB_NOFLAGS));
    }
    if (!mdb) {
        *error = QStringLiteral("its first page cannot be read.");
        return false;
    }
    if (!mdb_read_catalog(mdb.get(), MDB_TABLE)) {
        *error = QStringLiteral("its list of tables cannot be read.");
        return false;
    }
    TableCopier copier(mdb.get(), target);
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
