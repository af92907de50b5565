/*
 * Opens a Jet file and each table the card schema lists, keeping them in the schema's order. It
 * makes them readable from an SQLite connection by registering the "jet" virtual table module on
 * the connection's raw handle and creating one virtual table per Jet table.
 */
#include "carddata/jetdatabase.h"

#include "carddata/jetvirtualtable.h"

#include <QSqlDatabase>
#include <QSqlDriver>
#include <QSqlError>
#include <QSqlQuery>
#include <QVariant>

#include <sqlite3.h>

std::unique_ptr<JetDatabase> JetDatabase::open(const QString& path, QString* error)
{
    // The constructor is private, so std::make_unique cannot reach it.
    std::unique_ptr<JetDatabase> database(new JetDatabase);
    database->m_file = JetFile::open(path, error);
    if (!database->m_file)
        return nullptr;
    for (const CardSchema::Table& schema : CardSchema::tables()) {
        std::unique_ptr<JetTable> table = JetTable::open(*database->m_file, schema, error);
        // The first table that fails to open stops the whole open, leaving the error that
        // JetTable::open set.
        if (!table)
            return nullptr;
        database->m_tables.push_back(std::move(table));
    }
    return database;
}

JetTable* JetDatabase::table(const QString& name) const
{
    for (const std::unique_ptr<JetTable>& table : m_tables) {
        if (table->schema().name.compare(name, Qt::CaseInsensitive) == 0)
            return table.get();
    }
    return nullptr;
}

bool JetDatabase::attach(QSqlDatabase& connection, const QString& schema, const QString& prefix,
                         QString* error)
{
    // The module is given through SQLite's own interface, which Qt's driver does not offer.
    const QVariant handle = connection.driver()->handle();
    // Qt's SQLite driver gives its handle as a QVariant of type "sqlite3*". The pointer it holds
    // is null when the connection is not open.
    if (qstrcmp(handle.typeName(), "sqlite3*") != 0 ||
        !*static_cast<sqlite3* const*>(handle.constData())) {
        *error = QStringLiteral("the Jet file's tables need an open SQLite database.");
        return false;
    }
    if (!JetVirtualTable::registerModule(*static_cast<sqlite3* const*>(handle.constData()), *this,
                                         error))
        return false;
    QSqlQuery create(connection);
    for (const std::unique_ptr<JetTable>& table : m_tables) {
        const QString name = table->schema().name;
        // For example, schema "temp", prefix "jet_" and table "ironvale2" give "CREATE VIRTUAL
        // TABLE temp.jet_ironvale2 USING jet(ironvale2)", whose argument is the table's own name.
        // A failure stops the loop after the virtual tables already created.
        if (!create.exec(QStringLiteral("CREATE VIRTUAL TABLE %1.%2%3 USING jet(%3)")
                             .arg(schema, prefix, name))) {
            *error = create.lastError().text() + u'.';
            return false;
        }
    }
    return true;
}
