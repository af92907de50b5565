#pragma once

#include <QList>
#include <QString>
#include <QVariant>

// Writes a Microsoft Jet database (Jet 4, the Access 2000 file format, or Jet 3, that of
// Access 97) holding the tables it is given: enough of the format for a reader to find every
// table and read every row, and nothing more (no indexes, no queries, no properties). Card
// databases come in this format from elsewhere, and nothing on a build machine can make one, so
// the tests and benchmarks that read such files write their own with this.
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

    // Jet 4 keeps text as UTF-16; Jet 3 in the code page the file names (1252 is Western
    // European), and a text that the code page cannot hold is not written.
    enum class Version { Jet3, Jet4 };
    struct Format
    {
        Version version = Version::Jet4;
        int codePage = 1252;
    };

    // The file is written under a temporary name and moved into place when complete. Without
    // a format it is Jet 4.
    static bool write(const QString& path, const QList<Table>& tables, QString* error);
    static bool write(const QString& path, const QList<Table>& tables, QString* error,
                      const Format& format);
};
