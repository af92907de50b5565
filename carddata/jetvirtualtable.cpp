#include "carddata/jetvirtualtable.h"

#include "carddata/jetdatabase.h"

#include <sqlite3.h>

#include <cmath>

namespace {

struct Table : sqlite3_vtab
{
    JetTable* jet;
};

// How a cursor goes through the rows: all in the file's order, the one of an id, all in order
// of id, or all in the browser's order (main type, then name).
enum Plan { FileOrder, OneId, IdOrder, TypeAndNameOrder };

struct Cursor : sqlite3_vtab_cursor
{
    Plan plan = FileOrder;
    qsizetype position = 0;
    qsizetype end = 0;
    int onlyRow = -1;
    const std::vector<int>* order = nullptr;
    int row = -1;
};

JetTable& jetOf(sqlite3_vtab_cursor* cursor)
{
    return *static_cast<Table*>(cursor->pVtab)->jet;
}

void setError(sqlite3_vtab* table, const QString& text)
{
    sqlite3_free(table->zErrMsg);
    table->zErrMsg = sqlite3_mprintf("%s", text.toUtf8().constData());
}

int connect(sqlite3* connection, void* database, int argc, const char* const* argv,
            sqlite3_vtab** made, char** error)
{
    JetTable* jet =
        argc > 3 ? static_cast<JetDatabase*>(database)->table(QString::fromUtf8(argv[3])) : nullptr;
    if (!jet) {
        *error = sqlite3_mprintf("no such table in the Jet file");
        return SQLITE_ERROR;
    }
    const QStringList columns = jet->columns();
    // A table needs a column; a card table that has none of ours shows none.
    const QString declaration = columns.isEmpty()
                                    ? QStringLiteral("CREATE TABLE x (unmatched HIDDEN)")
                                    : CardSchema::createStatement(jet->schema(), columns);
    const int status = sqlite3_declare_vtab(connection, declaration.toUtf8().constData());
    if (status != SQLITE_OK)
        return status;
    auto* table = new Table{};
    table->jet = jet;
    *made = table;
    return SQLITE_OK;
}

int disconnect(sqlite3_vtab* table)
{
    sqlite3_free(table->zErrMsg);
    delete static_cast<Table*>(table);
    return SQLITE_OK;
}

int bestIndex(sqlite3_vtab* table, sqlite3_index_info* info)
{
    const JetTable& jet = *static_cast<Table*>(table)->jet;
    const double rows = double(qMax<qsizetype>(jet.rowCount(), 1));
    if (jet.idColumn() >= 0) {
        for (int i = 0; i < info->nConstraint; ++i) {
            const auto& constraint = info->aConstraint[i];
            if (constraint.usable && constraint.iColumn == jet.idColumn() &&
                constraint.op == SQLITE_INDEX_CONSTRAINT_EQ) {
                // SQLite checks the comparison again: the id is found as SQLite would compare
                // it, and nothing is lost when a value of another type matches none.
                info->aConstraintUsage[i].argvIndex = 1;
                info->idxNum = OneId;
                info->estimatedCost = std::log2(rows) + 1;
                info->estimatedRows = 1;
                info->idxFlags = SQLITE_INDEX_SCAN_UNIQUE;
                return SQLITE_OK;
            }
        }
        if (info->nOrderBy == 1 && info->aOrderBy[0].iColumn == jet.idColumn() &&
            !info->aOrderBy[0].desc) {
            info->idxNum = IdOrder;
            info->orderByConsumed = 1;
            info->estimatedCost = rows;
            info->estimatedRows = sqlite3_int64(rows);
            return SQLITE_OK;
        }
    }
    // SQLite hands over an order only in the columns' own collation, the one this order keeps.
    if (jet.mainTypeColumn() >= 0 && info->nOrderBy == 2 &&
        info->aOrderBy[0].iColumn == jet.mainTypeColumn() && !info->aOrderBy[0].desc &&
        info->aOrderBy[1].iColumn == jet.nameColumn() && !info->aOrderBy[1].desc) {
        info->idxNum = TypeAndNameOrder;
        info->orderByConsumed = 1;
        info->estimatedCost = rows;
        info->estimatedRows = sqlite3_int64(rows);
        return SQLITE_OK;
    }
    info->idxNum = FileOrder;
    info->estimatedCost = rows;
    info->estimatedRows = sqlite3_int64(rows);
    return SQLITE_OK;
}

int open(sqlite3_vtab*, sqlite3_vtab_cursor** made)
{
    *made = new Cursor;
    return SQLITE_OK;
}

int close(sqlite3_vtab_cursor* cursor)
{
    delete static_cast<Cursor*>(cursor);
    return SQLITE_OK;
}

// Finds the row at the cursor's position.
void settle(Cursor* cursor)
{
    if (cursor->position >= cursor->end)
        return;
    const JetTable& jet = jetOf(cursor);
    switch (cursor->plan) {
    case FileOrder:
        cursor->row = int(cursor->position);
        break;
    case OneId:
        cursor->row = cursor->onlyRow;
        break;
    case IdOrder:
        cursor->row = jet.rowsById()[size_t(cursor->position)];
        break;
    case TypeAndNameOrder:
        cursor->row = (*cursor->order)[size_t(cursor->position)];
        break;
    }
}

// The row of the id that `value` stands for, as SQLite compares it with an integer column:
// text that reads as a number is that number. -1 when no card can have it.
int rowOfValue(const JetTable& jet, sqlite3_value* value)
{
    switch (sqlite3_value_numeric_type(value)) {
    case SQLITE_INTEGER:
        return jet.rowOfId(sqlite3_value_int64(value));
    case SQLITE_FLOAT: {
        const double number = sqlite3_value_double(value);
        return number == std::floor(number) && std::abs(number) < 65536
                   ? jet.rowOfId(qint64(number))
                   : -1;
    }
    default:
        return -1;
    }
}

int filter(sqlite3_vtab_cursor* base, int plan, const char*, int argc, sqlite3_value** argv)
{
    auto* cursor = static_cast<Cursor*>(base);
    JetTable& jet = jetOf(base);
    cursor->plan = Plan(plan);
    cursor->position = 0;
    cursor->end = jet.rowCount();
    if (cursor->plan == OneId) {
        cursor->onlyRow = argc > 0 ? rowOfValue(jet, argv[0]) : -1;
        cursor->end = cursor->onlyRow < 0 ? 0 : 1;
    }
    if (cursor->plan == TypeAndNameOrder) {
        cursor->order = jet.rowsByTypeAndName();
        if (!cursor->order) {
            cursor->end = 0;
            setError(
                base->pVtab,
                QStringLiteral("a row of the table \"%1\" cannot be read").arg(jet.schema().name));
            return SQLITE_CORRUPT;
        }
    }
    settle(cursor);
    return SQLITE_OK;
}

int next(sqlite3_vtab_cursor* base)
{
    auto* cursor = static_cast<Cursor*>(base);
    ++cursor->position;
    settle(cursor);
    return SQLITE_OK;
}

int eof(sqlite3_vtab_cursor* base)
{
    const auto* cursor = static_cast<const Cursor*>(base);
    return cursor->position >= cursor->end;
}

int column(sqlite3_vtab_cursor* base, sqlite3_context* context, int index)
{
    auto* cursor = static_cast<Cursor*>(base);
    JetTable& jet = jetOf(base);
    JetValue value;
    if (!jet.value(cursor->row, index, &value)) {
        // Told without its full stop: SQLite's words for damage go before it.
        QString text = jet.unreadable(index);
        text.chop(1);
        sqlite3_result_error(context, text.toUtf8().constData(), -1);
        sqlite3_result_error_code(context, SQLITE_CORRUPT);
        return SQLITE_OK;
    }
    switch (value.kind) {
    case JetValue::Null:
        sqlite3_result_null(context);
        break;
    case JetValue::Integer:
        sqlite3_result_int64(context, value.integer);
        break;
    case JetValue::Real:
        sqlite3_result_double(context, value.real);
        break;
    case JetValue::Text:
        sqlite3_result_text(context, value.text.data(), int(value.text.size()), SQLITE_TRANSIENT);
        break;
    }
    return SQLITE_OK;
}

// The Jet file is only ever read. (The programs' connection holds every write off before it
// comes here.)
int update(sqlite3_vtab* table, int, sqlite3_value**, sqlite3_int64*)
{
    setError(table, QStringLiteral("the Jet file is only read"));
    return SQLITE_READONLY;
}

int rowid(sqlite3_vtab_cursor* base, sqlite3_int64* id)
{
    // Numbered from 1, in the file's order, as SQLite numbers the rows of its own tables.
    *id = static_cast<Cursor*>(base)->row + 1;
    return SQLITE_OK;
}

const sqlite3_module module = {
    /* iVersion */ 0,
    /* xCreate */ connect,
    /* xConnect */ connect,
    /* xBestIndex */ bestIndex,
    /* xDisconnect */ disconnect,
    /* xDestroy */ disconnect,
    /* xOpen */ open,
    /* xClose */ close,
    /* xFilter */ filter,
    /* xNext */ next,
    /* xEof */ eof,
    /* xColumn */ column,
    /* xRowid */ rowid,
    /* xUpdate */ update,
    /* xBegin */ nullptr,
    /* xSync */ nullptr,
    /* xCommit */ nullptr,
    /* xRollback */ nullptr,
    /* xFindFunction */ nullptr,
    /* xRename */ nullptr,
    /* xSavepoint */ nullptr,
    /* xRelease */ nullptr,
    /* xRollbackTo */ nullptr,
    /* xShadowName */ nullptr,
};

} // namespace

namespace JetVirtualTable {

bool registerModule(sqlite3* connection, JetDatabase& database, QString* error)
{
    if (sqlite3_create_module(connection, "jet", &module, &database) == SQLITE_OK)
        return true;
    *error = QString::fromUtf8(sqlite3_errmsg(connection)) + u'.';
    return false;
}

} // namespace JetVirtualTable
