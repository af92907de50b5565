/*
 * Maps a card query's columns to their positions once, then turns each row into a Card. The
 * constructor resolves every fixed column name and every card flag column against the record, and
 * stores -1 for any column that is absent. missingColumns reports those absent columns. read gives
 * them defaults instead of failing. The reader must only be used on rows of the query whose record
 * built it.
 */
#include "carddata/cardrowreader.h"

#include <QSqlQuery>
#include <QSqlRecord>
#include <QVariant>

namespace {

// These names are in the same order as the Column enum, which indexes m_columns. The static_assert
// checks only the count, so any reordering must change both together.
constexpr std::array<const char*, 21> columnNames = {
    "id",         "Card Name",    "Expansion", "Rarity", "Artist", "MainType",  "SubType",
    "littletext", "cardtext",     "Cost",      "CostA",  "CostM",  "CostL",     "CostP",
    "CostT",      "ResourceType", "Speed",     "Mass",   "Armor",  "Structure", "Attack",
};

} // namespace

CardRowReader::CardRowReader(const QSqlRecord& record)
{
    static_assert(columnNames.size() == ColumnCount);
    // QSqlRecord::indexOf ignores case, as the card table's column names do.
    for (int i = 0; i < ColumnCount; ++i)
        m_columns[i] = record.indexOf(QLatin1String(columnNames[i]));
    for (int i = 0; i < cardFlagCount; ++i)
        m_flagColumns[i] = record.indexOf(cardFlagColumn(CardFlag(i)));
}

QStringList CardRowReader::missingColumns() const
{
    QStringList missing;
    for (int i = 0; i < ColumnCount; ++i) {
        if (m_columns[i] < 0)
            missing.append(QLatin1String(columnNames[i]));
    }
    for (int i = 0; i < cardFlagCount; ++i) {
        if (m_flagColumns[i] < 0)
            missing.append(cardFlagColumn(CardFlag(i)));
    }
    return missing;
}

Card CardRowReader::read(const QSqlQuery& query) const
{
    const auto text = [&](Column column) {
        const int at = m_columns[column];
        // Text values are trimmed, and an absent column gives a null string.
        return at < 0 ? QString() : query.value(at).toString().trimmed();
    };
    const auto number = [&](Column column, int missing) {
        const int at = m_columns[column];
        // Each numeric column names its own default for when it is absent. For example, a query
        // without an Armor column reads armor as -1, while the cost parts and mass read 0.
        return at < 0 ? missing : query.value(at).toInt();
    };

    Card card;
    card.id = qint16(number(Id, 0));
    card.name = text(Name);
    card.expansion = text(Expansion);
    card.rarity = text(Rarity);
    card.artist = text(Artist);
    card.mainType = text(MainType);
    card.subType = text(SubType);
    if (m_columns[LittleText] >= 0) {
        const QVariant little = query.value(m_columns[LittleText]);
        // Keeps a null littletext apart from an empty one, since both trim to an empty string.
        // Without the column, the Card's own defaults stay.
        card.littleTextIsNull = little.isNull();
        card.littleText = little.toString().trimmed();
    }
    card.cardText = text(CardText);
    card.cost = number(Cost, -1);
    card.costA = number(CostA, 0);
    card.costM = number(CostM, 0);
    card.costL = number(CostL, 0);
    card.costP = number(CostP, 0);
    card.costT = number(CostT, 0);
    card.resourceType = text(ResourceType);
    card.speed = text(Speed);
    card.mass = number(Mass, 0);
    card.armor = number(Armor, -1);
    card.structure = number(Structure, -1);
    card.attack = number(Attack, -1);
    for (int i = 0; i < cardFlagCount; ++i) {
        const int at = m_flagColumns[i];
        // Yes/No columns hold 1 (or -1, as Access stores True) and 0.
        if (at >= 0 && query.value(at).toInt() != 0)
            card.set(CardFlag(i));
    }
    return card;
}
