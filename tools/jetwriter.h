#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Writes a Microsoft Jet 4 database (the Access 2000 file format) holding the tables it is
// given: enough of the format for a reader to find every table and read every row, and nothing
// more (no indexes, no queries, no properties). Card databases come in this format from
// elsewhere, and nothing on a build machine can make one, so the tests and benchmarks that read
// such files write their own with this.
class JetWriter
{
public:
    enum class Type : quint8 {
        YesNo = 0x01,
        Integer = 0x03,
        LongInteger = 0x04,
        Text = 0x0A,
        Memo = 0x0C
    };

    struct Column
    {
        QString name;
        Type type;
    };

    // A row holds one value per column; a null QVariant is Null.
    struct Table
    {
        QString name;
        QList<Column> columns;
        QList<QVariantList> rows;
    };

    // The file is written under a temporary name and moved into place when complete.
    static bool write(const QString& path, const QList<Table>& tables, QString* error);
};
