#include "carddata/jettable.h"

#include <QtEndian>

#include <algorithm>
#include <map>

namespace {

QString quoted(const QString& name)
{
    return u'"' + name + u'"';
}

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
void replaceNull(const CardSchema::Column& column, JetValue* value)
{
    if (column.kind == CardSchema::Kind::Text) {
        value->kind = JetValue::Text;
        value->text = QByteArrayView("");
        return;
    }
    static const QStringList noneIsMinusOne = {"Cost", "Armor", "Structure", "Attack"};
    value->kind = JetValue::Integer;
    value->integer = noneIsMinusOne.contains(column.name) ? -1 : 0;
}

// Decks, piles and messages name a card by a 16-bit id, so a card needs one that fits.
QString badId(const JetValue& value)
{
    const auto fits = [](double id) { return id >= -32768 && id <= 32767 && id == qint16(id); };
    if ((value.kind == JetValue::Integer && fits(double(value.integer))) ||
        (value.kind == JetValue::Real && fits(value.real)))
        return {};
    QString shown;
    if (value.kind == JetValue::Integer)
        shown = QString::number(value.integer);
    else if (value.kind == JetValue::Real)
        shown = QString::number(value.real);
    else if (value.kind == JetValue::Text)
        shown = QString::fromUtf8(value.text);
    return QStringLiteral("a card of the table %1 has the id \"%2\", which is not a whole number "
                          "from -32768 to 32767.")
        .arg(quoted(CardSchema::cardTable()), shown);
}

qint16 idOf(const JetValue& value)
{
    return qint16(value.kind == JetValue::Integer ? value.integer : qint64(value.real));
}

} // namespace

std::unique_ptr<JetTable> JetTable::open(JetFile& file, const CardSchema::Table& schema,
                                         QString* error)
{
    JetTableDefinition definition = file.openTable(schema.name, error);
    if (!definition)
        return nullptr;
    std::unique_ptr<JetTable> table(new JetTable(file, schema, std::move(definition)));
    if (!table->matchColumns(error) || !table->readRows(error) || !table->indexIds(error))
        return nullptr;
    return table;
}

JetTable::JetTable(JetFile& file, const CardSchema::Table& schema, JetTableDefinition definition)
    : m_file(file), m_schema(schema), m_definition(std::move(definition))
{
}

QStringList JetTable::columns() const
{
    QStringList names;
    for (const Source& source : m_sources)
        names.append(source.column->name);
    return names;
}

QString JetTable::unreadable(int column) const
{
    return QStringLiteral("the value in the column %1 of a row of the table %2 cannot be read.")
        .arg(quoted(m_sources[column].column->name), quoted(m_schema.name));
}

bool JetTable::matchColumns(QString* error)
{
    for (const CardSchema::Column& column : m_schema.columns) {
        for (guint i = 0; i < m_definition->num_cols; ++i) {
            const auto* jet =
                static_cast<const MdbColumn*>(g_ptr_array_index(m_definition->columns, i));
            if (column.name.compare(QString::fromUtf8(jet->name), Qt::CaseInsensitive) == 0) {
                Source source{&column, jet, int(i)};
                if (m_schema.name == CardSchema::cardTable()) {
                    int* listed = column.name == QLatin1String("id")          ? &m_idColumn
                                  : column.name == QLatin1String("Card Name") ? &m_nameColumn
                                  : column.name == QLatin1String("MainType")  ? &m_mainTypeColumn
                                                                              : nullptr;
                    if (listed) {
                        *listed = int(m_sources.size());
                        source.kept = int(m_keptFields.size());
                        m_keptFields.push_back(int(i));
                    }
                }
                m_sources.push_back(source);
                break;
            }
        }
    }
    // The card table's missing columns are named by the check every card database gets; a
    // lookup table has only the one.
    if (m_schema.name != CardSchema::cardTable() && m_sources.empty()) {
        *error = QStringLiteral("the table %1 lacks the column %2.")
                     .arg(quoted(m_schema.name), quoted(m_schema.columns.front().name));
        return false;
    }
    return true;
}

bool JetTable::readRows(QString* error)
{
    // Yes/No values, and numbers that the definition gives room for, are always whole; the
    // others are checked in every row.
    std::vector<int> checked;
    for (size_t i = 0; i < m_sources.size(); ++i) {
        const int type = m_sources[i].jet->col_type;
        const int size = fixedSize(type);
        if (int(i) != m_idColumn && type != MDB_BOOL &&
            !(size > 0 && m_sources[i].jet->is_fixed && m_sources[i].jet->col_size >= size))
            checked.push_back(int(i));
    }
    Fields fields(m_definition->num_cols);
    // Room for the rows the definition counts, as many as a card table can hold (one card for
    // each 16-bit id): a damaged count must not ask for more memory than there is.
    const size_t counted = std::min<size_t>(m_definition->num_rows, size_t(1) << 16);
    m_rows.reserve(counted);
    m_keptPlaces.reserve(counted * m_keptFields.size());
    if (m_idColumn >= 0)
        m_ids.reserve(counted);
    const auto checkRow = [&](const JetRowPlace& place, JetRowAddress address, QString* rowError) {
        if (mdb_crack_row(m_definition.get(), place.start, size_t(place.size), fields.data()) < 0) {
            *rowError =
                QStringLiteral("a row of the table %1 cannot be read.").arg(quoted(m_schema.name));
            return false;
        }
        for (const int column : checked) {
            if (!readable(m_sources[column], fields[m_sources[column].jetIndex])) {
                *rowError = unreadable(column);
                return false;
            }
        }
        if (m_idColumn >= 0) {
            const Source& source = m_sources[m_idColumn];
            const MdbField& field = fields[source.jetIndex];
            // A card without an id has none to stand in for it.
            JetValue id;
            if (!field.is_null && !read(source, field, &id)) {
                *rowError = unreadable(m_idColumn);
                return false;
            }
            *rowError = badId(id);
            if (!rowError->isEmpty())
                return false;
            m_ids.push_back(idOf(id));
        }
        for (const int kept : m_keptFields) {
            const MdbField& field = fields[kept];
            // A row lies within its page, and a page is far shorter than 64 KiB.
            m_keptPlaces.push_back(
                {quint16(field.start), quint16(qMax(field.siz, 0)), field.is_null != 0});
        }
        m_rows.push_back(address);
        return true;
    };
    unsigned int rows = 0;
    if (!m_file.walkRows(m_definition.get(), m_schema.name, checkRow, &rows, error))
        return false;
    // A page that cannot be read ends the walk early, and silently. The definition counts the
    // rows (it holds 0 when Access was not closed properly, and then cannot be checked).
    if (m_definition->num_rows != 0 && rows != m_definition->num_rows) {
        *error = QStringLiteral("the definition of the table %1 counts %2 rows, but %3 can be "
                                "read.")
                     .arg(quoted(m_schema.name))
                     .arg(m_definition->num_rows)
                     .arg(rows);
        return false;
    }
    return true;
}

bool JetTable::indexIds(QString* error)
{
    if (m_idColumn < 0)
        return true;
    m_rowsById.resize(m_rows.size());
    for (size_t i = 0; i < m_rowsById.size(); ++i)
        m_rowsById[i] = int(i);
    std::stable_sort(m_rowsById.begin(), m_rowsById.end(),
                     [this](int a, int b) { return m_ids[a] < m_ids[b]; });
    const auto twice = std::adjacent_find(m_rowsById.begin(), m_rowsById.end(),
                                          [this](int a, int b) { return m_ids[a] == m_ids[b]; });
    if (twice != m_rowsById.end()) {
        *error = QStringLiteral("the card table %1 holds the same id on more than one card.")
                     .arg(quoted(CardSchema::cardTable()));
        return false;
    }
    return true;
}

int JetTable::rowOfId(qint64 id) const
{
    const auto found =
        std::lower_bound(m_rowsById.begin(), m_rowsById.end(), id,
                         [this](int row, qint64 wanted) { return m_ids[row] < wanted; });
    return found != m_rowsById.end() && m_ids[*found] == id ? *found : -1;
}

namespace {

// SQLite's NOCASE compares text byte by byte with ASCII letters taken as lower case: the same
// as comparing the texts so lowered.
QByteArray sortKey(QByteArrayView text)
{
    QByteArray key = text.toByteArray();
    for (char& c : key) {
        if (c >= 'A' && c <= 'Z')
            c = char(c + ('a' - 'A'));
    }
    return key;
}

} // namespace

const std::vector<int>* JetTable::rowsByTypeAndName()
{
    if (m_rowsByTypeAndName)
        return &*m_rowsByTypeAndName;
    if (m_mainTypeColumn < 0 || m_nameColumn < 0)
        return nullptr;
    // The main types are few: each is given its place among them, so that most comparisons
    // are of two numbers. A map keeps the place of each of its values.
    std::map<QByteArray, int> types;
    std::vector<const int*> typeRanks(m_rows.size());
    std::vector<QByteArray> names(m_rows.size());
    JetValue read;
    for (size_t row = 0; row < names.size(); ++row) {
        // Text columns: every value comes as text.
        if (!value(int(row), m_mainTypeColumn, &read))
            return nullptr;
        typeRanks[row] = &types.try_emplace(sortKey(read.text), 0).first->second;
        if (!value(int(row), m_nameColumn, &read))
            return nullptr;
        names[row] = sortKey(read.text);
    }
    int rank = 0;
    for (auto& type : types)
        type.second = rank++;
    std::vector<int> order(m_rows.size());
    for (size_t i = 0; i < order.size(); ++i)
        order[i] = int(i);
    std::stable_sort(order.begin(), order.end(), [&](int a, int b) {
        const int typeA = *typeRanks[a];
        const int typeB = *typeRanks[b];
        return typeA != typeB ? typeA < typeB : names[a] < names[b];
    });
    m_rowsByTypeAndName = std::move(order);
    return &*m_rowsByTypeAndName;
}

bool JetTable::findValues(int row)
{
    if (row == m_foundRow)
        return true;
    m_foundRow = -1;
    const std::optional<JetRowPlace> place = m_file.readRow(m_rows[row]);
    m_found.resize(m_definition->num_cols);
    if (!place ||
        mdb_crack_row(m_definition.get(), place->start, size_t(place->size), m_found.data()) < 0)
        return false;
    m_foundRow = row;
    return true;
}

bool JetTable::readKept(int row, const Source& source, JetValue* value)
{
    if (!m_file.readPage(m_rows[row].page))
        return false;
    const Place& place = m_keptPlaces[size_t(row) * m_keptFields.size() + size_t(source.kept)];
    MdbField field{};
    field.start = place.start;
    field.siz = place.size;
    field.is_null = place.null;
    return read(source, field, value);
}

bool JetTable::value(int row, int column, JetValue* value)
{
    const Source& source = m_sources[column];
    if (source.kept >= 0) {
        if (!readKept(row, source, value))
            return false;
    } else {
        // Another read may have taken the page's place since the row's values were found.
        if (!findValues(row) || !m_file.readPage(m_rows[row].page) ||
            !read(source, m_found[source.jetIndex], value))
            return false;
    }
    matchKind(*source.column, value);
    return true;
}

bool JetTable::readable(const Source& source, const MdbField& field)
{
    const int type = source.jet->col_type;
    if (type == MDB_BOOL || field.is_null)
        return true;
    if (field.siz < fixedSize(type))
        return false;
    switch (type) {
    case MDB_BYTE:
    case MDB_INT:
    case MDB_LONGINT:
    case MDB_FLOAT:
    case MDB_DOUBLE:
    case MDB_MONEY:
    case MDB_TEXT:
        return true;
    case MDB_MEMO:
        return m_file.longValue(m_file.page() + field.start, field.siz).has_value();
    default:
        return false;
    }
}

bool JetTable::read(const Source& source, const MdbField& field, JetValue* value)
{
    const unsigned char* bytes = m_file.page() + field.start;
    const int type = source.jet->col_type;
    // A Yes/No value is its bit in the null mask.
    if (type == MDB_BOOL) {
        value->kind = JetValue::Integer;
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
        value->kind = JetValue::Integer;
        value->integer = bytes[0];
        return true;
    case MDB_INT:
        value->kind = JetValue::Integer;
        value->integer = qFromLittleEndian<qint16>(bytes);
        return true;
    case MDB_LONGINT:
        value->kind = JetValue::Integer;
        value->integer = qFromLittleEndian<qint32>(bytes);
        return true;
    case MDB_FLOAT:
        value->kind = JetValue::Real;
        value->real = qFromLittleEndian<float>(bytes);
        return true;
    case MDB_DOUBLE:
        value->kind = JetValue::Real;
        value->real = qFromLittleEndian<double>(bytes);
        return true;
    case MDB_MONEY:
        value->kind = JetValue::Real;
        value->real = double(qFromLittleEndian<qint64>(bytes)) / 10000.0;
        return true;
    case MDB_TEXT:
        value->kind = JetValue::Text;
        value->text = m_file.toUtf8(bytes, field.siz);
        return true;
    case MDB_MEMO: {
        const std::optional<QByteArrayView> stored = m_file.longValue(bytes, field.siz);
        if (!stored)
            return false;
        value->kind = JetValue::Text;
        value->text = m_file.toUtf8(reinterpret_cast<const unsigned char*>(stored->data()),
                                    int(stored->size()));
        return true;
    }
    default:
        return false;
    }
}

void JetTable::matchKind(const CardSchema::Column& column, JetValue* value)
{
    if (column.kind == CardSchema::Kind::Text) {
        if (value->kind == JetValue::Integer)
            m_numberText = QByteArray::number(value->integer);
        else if (value->kind == JetValue::Real)
            m_numberText = QByteArray::number(value->real, 'g', 15);
        else
            return;
        value->kind = JetValue::Text;
        value->text = m_numberText;
        return;
    }
    if (value->kind != JetValue::Text)
        return;
    bool whole = false;
    const qint64 integer = value->text.toByteArray().trimmed().toLongLong(&whole);
    if (whole) {
        value->kind = JetValue::Integer;
        value->integer = integer;
        return;
    }
    bool number = false;
    const double real = value->text.toByteArray().trimmed().toDouble(&number);
    if (number) {
        value->kind = JetValue::Real;
        value->real = real;
    }
}
