#pragma once

#include <QList>
#include <QString>
#include <QStringList>

// The tables of a card database as our SQLite files hold them, shared by whatever writes such a
// file and by the copy made of a card database in another format, so that the programs' queries
// meet one schema whatever the file was.
namespace CardSchema {

enum class Kind { Text, Number, YesNo };

struct Column
{
    QString name;
    Kind kind;
    // Only littletext may be Null.
    bool nullable;
};

struct Table
{
    QString name;
    QList<Column> columns;
};

const QString& cardTable();
// "ironvale2" first, then the four lookup tables.
const QList<Table>& tables();

// The statement that creates `table` with those of its columns that `present` names (all when
// empty), in the table's order; text compares without regard to case.
QString createStatement(const Table& table, const QStringList& present = {});
// The unique index "Id" that orders the card table by id.
QString createIdIndexStatement();

} // namespace CardSchema
