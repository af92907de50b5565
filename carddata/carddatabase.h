#pragma once

#include "carddata/card.h"
#include "carddata/cardrowreader.h"

#include <QHash>
#include <QList>
#include <QSqlDatabase>
#include <QSqlQuery>
#include <QString>

#include <memory>
#include <optional>
#include <vector>

class JetDatabase;

// The card database "ironvale.mdb" as both programs use it: opened read-only, its card table
// checked for every column a card is read from, cards kept for lookups by id, and the programs'
// own query text run through the translator.
class CardDatabase
{
public:
    static constexpr const char* fileName = "ironvale.mdb";

    // The deck builder lists every card, so it reads them all when the database opens. The
    // table needs only the cards of one game: it reads each the first time it is asked for, so
    // its start does not grow with the card set.
    enum class Reading { AllCards, OnDemand };

    CardDatabase();
    ~CardDatabase();
    CardDatabase(const CardDatabase&) = delete;
    CardDatabase& operator=(const CardDatabase&) = delete;

    // Opens the file, checks the card table and, reading all cards, reads every card. On failure
    // `error` names the file, its folder and the reason (the columns the card table lacks, among
    // others), and the database stays closed.
    bool open(const QString& path, QString* error, Reading reading = Reading::AllCards);
    bool isOpen() const { return m_db.isOpen(); }
    QString path() const { return m_path; }

    // nullptr when the table holds no card with that id. The card stays at its address until the
    // database is closed. On demand, every id is read once: the card, or that there is none.
    const Card* card(qint16 id) const;
    // Every card, in id order; empty when the cards are read on demand.
    const QList<Card>& cards() const { return m_cards; }

    // Runs a query written in the programs' dialect and returns its rows in the query's order.
    // Rows that are not whole cards (a select of single columns) come back with the columns
    // they have.
    QList<Card> queryCards(const QString& jetSql, QString* error = nullptr) const;
    // The id and the trimmed name of a card query's rows, in its order: what a list of cards
    // shows. Of a query that selects every column, only these two are read.
    QList<CardLine> queryLines(const QString& jetSql, QString* error = nullptr) const;
    // Every card's name and text by id, one line each, for a search over both.
    QHash<qint16, QString> namesAndTexts(QString* error = nullptr) const;
    // The same in one pass over the card table, a part at a time, so that a long read can be
    // spread out. A pass must not outlive its database.
    class TextPass
    {
    public:
        // The next `count` cards' names and texts; an empty part once every card is read.
        QHash<qint16, QString> next(int count, QString* error = nullptr);

    private:
        friend class CardDatabase;
        explicit TextPass(const CardDatabase& cards);

        const CardDatabase& m_cards;
        QSqlQuery m_query;
        bool m_begun = false;
    };
    TextPass namesAndTextsInParts() const;
    // The first column of every row, for the lookup tables' choice lists.
    QStringList queryTexts(const QString& jetSql, QString* error = nullptr) const;

    // The file is not checked whole when it opens, which would make the table's start grow with
    // the card set: damage shows when a read meets it. The first read that failed on damage,
    // in the words of an open that fails on it; empty while none has.
    QString damage() const { return m_damage; }
    // The same, but when no read has met damage yet, the whole file is read to look for it: for
    // a result that damage could explain (no cards listed, a deck's cards not found), where
    // reading every page once is worth its cost.
    QString lookForDamage() const;

private:
    void close();
    bool exec(QSqlQuery& query, const QString& sql, QString* error) const;
    // Of a query that failed, gives its error to `error` and keeps it as the damage when it is
    // the first that met damage in the file. Nothing when the query did not fail.
    void noteFailure(const QSqlQuery& query, QString* error) const;
    QString checkCardTable() const;
    QString readAllCards();
    QString prepareLookup();
    const Card* lookUp(qint16 id) const;

    QSqlDatabase m_db;
    QString m_connectionName;
    QString m_path;
    QList<Card> m_cards;
    // Every id known so far, with its card, or nullptr for an id the table does not hold.
    mutable QHash<qint16, const Card*> m_byId;
    // The cards read on demand, each in a place of its own so that no later read moves it.
    mutable std::vector<std::unique_ptr<const Card>> m_readOnDemand;
    mutable std::optional<QSqlQuery> m_lookup;
    mutable std::optional<CardRowReader> m_lookupReader;
    mutable QString m_damage;
    // A Jet file's tables, which the connection reads.
    std::unique_ptr<JetDatabase> m_jet;
};
