#pragma once

#include "carddata/cardschema.h"
#include "carddata/jetfile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <vector>

// One value of a row, as SQLite takes it. Text is UTF-8 and stays valid until the table reads
// its next value.
struct JetValue
{
    enum Kind { Null, Integer, Real, Text } kind = Null;
    qint64 integer = 0;
    double real = 0;
    QByteArrayView text;
};

// One of the card database's tables in a Jet file, read where it lies: its columns matched to
// our schema's by name, whatever their case, and every row found and checked in one pass when
// it opens (the card table's ids read and indexed on the way), so that damage is told at once.
// A value is read from the file only when it is asked for.
class JetTable
{
public:
    // On failure `error` says what is wrong with the file, as a sentence that ends with a full
    // stop. The card table's missing columns are not: every card database gets that check.
    static std::unique_ptr<JetTable> open(JetFile& file, const CardSchema::Table& schema,
                                          QString* error);

    const CardSchema::Table& schema() const { return m_schema; }
    // The schema's columns that the table has, in the schema's order.
    QStringList columns() const;
    // The position of the card id among those columns; -1 in a table without one.
    int idColumn() const { return m_idColumn; }

    qsizetype rowCount() const { return qsizetype(m_rows.size()); }
    // With an id column: the rows in order of id, and the row of an id (-1 when none has it).
    const std::vector<int>& rowsById() const { return m_rowsById; }
    int rowOfId(qint64 id) const;

    // The values of a row are found on its page first; then each is read on its own.
    using Fields = std::vector<MdbField>;
    bool findValues(int row, Fields* fields);
    bool value(int row, const Fields& fields, int column, JetValue* value);
    // The sentence for a value that cannot be read.
    QString unreadable(int column) const;

private:
    struct Source
    {
        const CardSchema::Column* column;
        const MdbColumn* jet;
        int jetIndex;
    };

    JetTable(JetFile& file, const CardSchema::Table& schema, JetTableDefinition definition);
    bool matchColumns(QString* error);
    bool readRows(QString* error);
    bool indexIds(QString* error);
    // Whether the value can be read, without converting it.
    bool readable(const Source& source, const MdbField& field);
    bool read(const Source& source, const MdbField& field, JetValue* value);
    // A value of another type than the column's is taken as SQLite would store it there.
    void matchKind(const CardSchema::Column& column, JetValue* value);

    JetFile& m_file;
    const CardSchema::Table& m_schema;
    JetTableDefinition m_definition;
    std::vector<Source> m_sources;
    int m_idColumn = -1;
    std::vector<JetRowAddress> m_rows;
    std::vector<qint16> m_ids;
    std::vector<int> m_rowsById;
    QByteArray m_numberText;
};
