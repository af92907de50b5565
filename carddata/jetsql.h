#pragma once

#include <QString>

// The programs write their queries in the Access dialect: bracketed names, text in single or
// double quotes, True and False. This turns such a query into one SQLite runs with the same
// meaning. Double-quoted text must never reach SQLite as it stands: SQLite reads a double-quoted
// word as a column when a column of that name exists.
QString jetToSqlite(const QString& jetSql);
