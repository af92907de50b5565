#pragma once

#include "carddata/card.h"

#include <QStringList>

#include <array>

class QSqlQuery;
class QSqlRecord;

// Reads card rows of one query. The column positions are looked up once, by name and without
// regard to case, so reading a row costs no name matching.
class CardRowReader
{
public:
    explicit CardRowReader(const QSqlRecord& record);
    Card read(const QSqlQuery& query) const;
    // The columns a card is read from that the query's rows lack, in the card table's order.
    QStringList missingColumns() const;

private:
    enum Column {
        Id,
        Name,
        Expansion,
        Rarity,
        Artist,
        MainType,
        SubType,
        LittleText,
        CardText,
        Cost,
        CostA,
        CostM,
        CostL,
        CostP,
        CostT,
        ResourceType,
        Speed,
        Mass,
        Armor,
        Structure,
        Attack,
        ColumnCount
    };
    std::array<int, ColumnCount> m_columns;
    std::array<int, cardFlagCount> m_flagColumns;
};
