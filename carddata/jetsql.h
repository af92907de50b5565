#pragma once

#include <QString>

// The programs write their queries in the Access dialect: bracketed names, text in single or
// double quotes, True and False. This turns such a query into one SQLite runs with the same
// meaning. Double-quoted text must never reach SQLite as it stands: SQLite reads a double-quoted
// word as a column when a column of that name exists.
QString jetToSqlite(const QString& jetSql);

// The same SQLite query giving only `columns` (a select list) of each row, in the same order:
// reading a column costs time even when nobody looks at it. A query that does not select every
// column ("select * ...") is returned as it stands.
QString selectingOnly(const QString& sqliteSql, const QString& columns);
