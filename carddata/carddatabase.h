#pragma once

#include "card.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QString>

class QSqlRecord;

// The card database "ironvale.mdb" as both programs use it: opened read-only, every card read
// once and kept for lookups by id, and the programs' own query text run through the translator.
class CardDatabase
{
public:
    static constexpr const char* fileName = "ironvale.mdb";

    CardDatabase();
    ~CardDatabase();
    CardDatabase(const CardDatabase&) = delete;
    CardDatabase& operator=(const CardDatabase&) = delete;

    // Opens the file and reads every card. On failure `error` names the file, its folder and
    // the reason, and the database stays closed.
    bool open(const QString& path, QString* error);
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }

    // nullptr when the table holds no card with that id.
    const Card* card(qint16 id) const;
    // Every card, in id order.
    const QList<Card>& cards() const { return m_cards; }

    // Runs a query written in the programs' dialect and returns its rows in the query's order.
    // Rows that are not whole cards (a select of single columns) come back with the columns
    // they have.
    QList<Card> queryCards(const QString& jetSql, QString* error = nullptr) const;
    // The first column of every row, for the lookup tables' choice lists.
    QStringList queryTexts(const QString& jetSql, QString* error = nullptr) const;

    QSqlDatabase connection() const { return m_db; }

private:
    void close();

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    QList<Card> m_cards;
    QHash<qint16, qsizetype> m_indexById;
};
