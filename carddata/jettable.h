#pragma once

#include "carddata/cardschema.h"
#include "carddata/jetfile.h"

#include <QByteArrayView>
#include <QString>
#include <QStringList>

#include <memory>
#include <optional>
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
// A value is read from the file only when it is asked for. The pass keeps where each card's id,
// name and main type lie on its page: a list of cards reads those alone, without taking its
// rows apart again.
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
    // The card table's "MainType" and "Card Name" columns; -1 where the table has none.
    int mainTypeColumn() const { return m_mainTypeColumn; }
    int nameColumn() const { return m_nameColumn; }
    // The rows in order of main type, then name, each compared as SQLite compares them in the
    // card table (ASCII letters without regard to case), rows alike kept in the file's order:
    // the order the browser lists the cards in. Read the first time it is asked for; nullptr
    // when a row's value cannot be read.
    const std::vector<int>* rowsByTypeAndName();

    // A value of a row. The row's values are found on its page once, for as long as the rows
    // asked for stay the same, unless the open pass kept where the value lies.
    bool value(int row, int column, JetValue* value);
    // The sentence for a value that cannot be read.
    QString unreadable(int column) const;

private:
    struct Source
    {
        const CardSchema::Column* column;
        const MdbColumn* jet;
        int jetIndex;
        // Its place among the kept columns; -1 when the value is found anew on each read.
        int kept = -1;
    };
    // Where a value lies in its row's page.
    struct Place
    {
        quint16 start;
        quint16 size;
        bool null;
    };
    using Fields = std::vector<MdbField>;

    JetTable(JetFile& file, const CardSchema::Table& schema, JetTableDefinition definition);
    bool matchColumns(QString* error);
    bool readRows(QString* error);
    bool indexIds(QString* error);
    bool findValues(int row);
    bool readKept(int row, const Source& source, JetValue* value);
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
    int m_mainTypeColumn = -1;
    int m_nameColumn = -1;
    // The libmdb fields of the kept columns, in their order.
    std::vector<int> m_keptFields;
    std::vector<JetRowAddress> m_rows;
    // The places of each row's kept values, row after row.
    std::vector<Place> m_keptPlaces;
    // The row whose values were found last, and where they lie.
    int m_foundRow = -1;
    Fields m_found;
    std::optional<std::vector<int>> m_rowsByTypeAndName;
    std::vector<qint16> m_ids;
    std::vector<int> m_rowsById;
    QByteArray m_numberText;
};
