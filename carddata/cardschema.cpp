/*
 * Describes the card database's tables and turns each description into SQL. makeTables lists the
 * card table's fixed columns, appends one Yes/No column for each card flag, and adds four
 * single-column lookup tables. tables builds that list once. createStatement writes a CREATE TABLE
 * from a description and can keep only the columns a caller names. createIdIndexStatement makes id
 * unique in the card table.
 */
#include "carddata/cardschema.h"

#include "carddata/card.h"

namespace CardSchema {

namespace {

QList<Table> makeTables()
{
    const auto text = [](const char* name) { return Column{name, Kind::Text, false}; };
    const auto number = [](const char* name) { return Column{name, Kind::Number, false}; };
    // Only littletext is nullable, which matches the reader keeping its null apart from an empty
    // value.
    Table cards{cardTable(),
                {
                    number("id"),      text("Card Name"),
                    text("Expansion"), text("Rarity"),
                    text("Artist"),    text("MainType"),
                    text("SubType"),   Column{"littletext", Kind::Text, true},
                    text("cardtext"),  number("Cost"),
                    number("CostA"),   number("CostM"),
                    number("CostL"),   number("CostP"),
                    number("CostT"),   text("ResourceType"),
                    text("Speed"),     number("Mass"),
                    number("Armor"),   number("Structure"),
                    number("Attack"),
                }};
    // Flag columns follow the fixed columns in CardFlag order, and createStatement writes YesNo as
    // INTEGER.
    for (int i = 0; i < cardFlagCount; ++i)
        cards.columns.append(Column{cardFlagColumn(CardFlag(i)), Kind::YesNo, false});
    return {
        cards,
        Table{"lkpArtist", {text("artist")}},
        Table{"lkpRarity", {text("rarity")}},
        Table{"lkpExpansion", {text("expansion")}},
        Table{"lkpSubType", {text("Subtype")}},
    };
}

} // namespace

const QString& cardTable()
{
    static const QString name = QStringLiteral("ironvale2");
    return name;
}

const QList<Table>& tables()
{
    // Built on the first call and shared after that, so every caller gets a reference to the same
    // list.
    static const QList<Table> all = makeTables();
    return all;
}

QString createStatement(const Table& table, const QStringList& present)
{
    QStringList columns;
    for (const Column& column : table.columns) {
        // An empty present list keeps every column. Otherwise names match without regard to case,
        // so present {"ID", "cost"} gives "[id] INTEGER NOT NULL, [Cost] INTEGER NOT NULL", in the
        // table's order.
        if (!present.isEmpty() && !present.contains(column.name, Qt::CaseInsensitive))
            continue;
        // Brackets quote names that hold spaces, such as Card Name.
        QString definition = u'[' + column.name + u']';
        definition +=
            column.kind == Kind::Text ? QStringLiteral(" TEXT") : QStringLiteral(" INTEGER");
        if (!column.nullable)
            definition += QStringLiteral(" NOT NULL");
        // SQLite's NOCASE collation makes text columns compare and match without regard to ASCII
        // case.
        if (column.kind == Kind::Text)
            definition += QStringLiteral(" COLLATE NOCASE");
        columns.append(definition);
    }
    return QStringLiteral("CREATE TABLE %1 (%2)")
        .arg(table.name, columns.join(QStringLiteral(", ")));
}

QString createIdIndexStatement()
{
    return QStringLiteral("CREATE UNIQUE INDEX Id ON %1 (id)").arg(cardTable());
}

} // namespace CardSchema
