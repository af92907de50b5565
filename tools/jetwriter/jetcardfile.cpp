/*
 * Turns a card list into the five tables of a Jet card database and passes them to JetWriter. The
 * card table takes its name and columns from the first schema table, with each schema kind mapped
 * to a Jet type, and gets one row per card from cardValues. The other four schema tables each
 * become a one-column Text table with one row per value from cardLookups.
 */
#include "tools/jetwriter/jetcardfile.h"

#include "carddata/cardschema.h"
#include "tools/cardsource/carddatabasewriter.h"

namespace JetCardFile {

namespace {

JetWriter::Type jetType(const CardSchema::Column& column)
{
    switch (column.kind) {
    case CardSchema::Kind::Number:
        return JetWriter::Type::Integer;
    case CardSchema::Kind::YesNo:
        return JetWriter::Type::YesNo;
    case CardSchema::Kind::Text:
        break;
    }
    // Only the column named cardtext becomes Memo. Every other text column is Text, so its values
    // must keep to 255 characters or the write fails.
    return column.name == QLatin1String("cardtext") ? JetWriter::Type::Memo : JetWriter::Type::Text;
}

JetWriter::Table lookupTable(const CardSchema::Table& schema, const QStringList& values)
{
    // Only the schema table's first column is used, so the schema must list at least one; each
    // value becomes a one-value row.
    JetWriter::Table table{schema.name, {{schema.columns.front().name, JetWriter::Type::Text}}, {}};
    for (const QString& value : values)
        table.rows.append({value});
    return table;
}

} // namespace

QList<JetWriter::Table> tables(const QList<Card>& cards)
{
    const QList<CardSchema::Table>& schema = CardSchema::tables();
    JetWriter::Table cardTable{schema[0].name, {}, {}};
    for (const CardSchema::Column& column : schema[0].columns)
        cardTable.columns.append({column.name, jetType(column)});
    for (const Card& card : cards)
        cardTable.rows.append(cardValues(card));
    const CardLookups lookups = cardLookups(cards);
    return {cardTable, lookupTable(schema[1], lookups.artists),
            lookupTable(schema[2], lookups.rarities), lookupTable(schema[3], lookups.expansions),
            lookupTable(schema[4], lookups.subTypes)};
}

bool write(const QString& path, const QList<Card>& cards, QString* error)
{
    return JetWriter::write(path, tables(cards), error);
}

bool write(const QString& path, const QList<Card>& cards, QString* error,
           const JetWriter::Format& format)
{
    return JetWriter::write(path, tables(cards), error, format);
}

} // namespace JetCardFile
