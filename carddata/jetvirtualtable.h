#pragma once

#include <QString>

struct sqlite3;
class JetDatabase;

// The SQLite module "jet", through which a connection reads the tables of a Jet file: a table
// made with "CREATE VIRTUAL TABLE name USING jet(table)" reads the rows of `table` where they
// lie. A card is found by its id without reading the others, and a query of every card in id
// order needs no sorting.
namespace JetVirtualTable {

bool registerModule(sqlite3* connection, JetDatabase& database, QString* error);

} // namespace JetVirtualTable
