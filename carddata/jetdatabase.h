#pragma once

#include "carddata/jetfile.h"
#include "carddata/jettable.h"

#include <QString>

#include <memory>
#include <vector>

class QSqlDatabase;

// The card database's tables in a Jet file, open and checked, offered to an SQLite connection
// as tables of its own: the programs' queries run on them as on our SQLite files, and each
// reads from the Jet file only the rows and columns it asks for. Nothing is copied; the file
// stays open and is only ever read.
class JetDatabase
{
public:
    // Opens "ironvale2" and the four lookup tables. On failure `error` says what is wrong with
    // the file, as a sentence that ends with a full stop.
    static std::unique_ptr<JetDatabase> open(const QString& path, QString* error);

    // The table of that name, whatever its case; nullptr when there is none.
    JetTable* table(const QString& name) const;

    // Gives the tables to the connection, in its schema `schema` ("main" or "temp"), each named
    // `prefix` and its own name. The connection must close before this object goes.
    bool attach(QSqlDatabase& connection, const QString& schema, const QString& prefix,
                QString* error);

private:
    JetDatabase() = default;

    std::unique_ptr<JetFile> m_file;
    std::vector<std::unique_ptr<JetTable>> m_tables;
};
