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
        // Long binary data (an OLE Object), written as its bytes.
        Ole = 0x0B,
        Memo = 0x0C
    };

    struct Column
    {
        QString name;
        Type type;
    };

    // How a row stands on its page. Access flags a row it deletes with 0xC000 in the row's
    // offset and keeps its bytes until it reclaims the page's space; then the offset points past
    // the row before it (for the page's first row, past the page's end), and the row has no
    // length. Some writers flag a deleted row with 0x8000 alone.
    enum class RowState { Live, Deleted, DeletedFlagOnly, Reclaimed };

    // A row holds one value per column; a null QVariant is Null.
    struct Table
    {
        QString name;
        QList<Column> columns;
        QList<QVariantList> rows;
        // The state of each row; a row without one is live. The table counts its live rows.
        QList<RowState> rowStates = {};
        // The bytes of the properties Access keeps in the table's catalog row (captions,
        // formats, ...); none when empty.
        QByteArray properties = {};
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
