/*
 * Builds an SQLite card database whose table layout comes from CardSchema. Rows and lookup lists
 * come from cardValues and cardLookups, which are also exported. writeCardDatabase gets a side
 * file from PlayerFile::createBeside, and build fills it inside one transaction on a uniquely
 * named connection. PlayerFile::replace then moves the side file over the target, and a failed
 * build deletes the side file instead. Each helper writes its first failure into error and returns
 * false. The && chains stop there, so that message is the one the caller sees.
 */
#include "tools/cardsource/carddatabasewriter.h"

#include "carddata/cardschema.h"
#include "carddata/playerfile.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <set>

namespace {

// Creates one statement per schema table and puts the id index second. The index is therefore
// created right after the first table, whose columns insertCards fills as ironvale2.
QStringList createStatements()
{
    QStringList statements;
    for (const CardSchema::Table& table : CardSchema::tables())
        statements.append(CardSchema::createStatement(table));
    statements.insert(1, CardSchema::createIdIndexStatement());
    return statements;
}

bool run(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    *error = query.lastError().text() + " in: " + sql;
    return false;
}

bool insertCards(QSqlDatabase& db, const QList<Card>& cards, QString* error)
{
    QSqlQuery query(db);
    // The placeholder count follows the schema's first table. cardValues must supply that many
    // values, in column order.
    const int columns = int(CardSchema::tables().front().columns.size());
    QStringList placeholders;
    for (int i = 0; i < columns; ++i)
        placeholders.append(QStringLiteral("?"));
    if (!query.prepare("INSERT INTO ironvale2 VALUES (" + placeholders.join(", ") + ")")) {
        *error = query.lastError().text();
        return false;
    }
    for (const Card& card : cards) {
        const QVariantList values = cardValues(card);
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        if (!query.exec()) {
            *error = QStringLiteral("card %1: %2").arg(card.id).arg(query.lastError().text());
            return false;
        }
    }
    return true;
}

bool insertLookups(QSqlDatabase& db, const QList<Card>& cards, QString* error)
{
    const CardLookups lookups = cardLookups(cards);
    const auto fill = [&](const QString& table, const QStringList& values) {
        QSqlQuery query(db);
        if (!query.prepare("INSERT INTO " + table + " VALUES (?)")) {
            *error = query.lastError().text();
            return false;
        }
        for (const QString& value : values) {
            query.bindValue(0, value);
            if (!query.exec()) {
                *error = query.lastError().text();
                return false;
            }
        }
        return true;
    };
    return fill("lkpArtist", lookups.artists) && fill("lkpRarity", lookups.rarities) &&
           fill("lkpExpansion", lookups.expansions) && fill("lkpSubType", lookups.subTypes);
}

bool build(const QString& path, const QList<Card>& cards, QString* error)
{
    static QAtomicInt counter;
    const QString connection =
        QStringLiteral("ironvale-writer-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // Journaling and syncing are off for speed, because a failed build deletes the file
            // instead of recovering it.
            ok = run(query, "PRAGMA journal_mode = OFF", error) &&
                 run(query, "PRAGMA synchronous = OFF", error) && db.transaction();
            // After the first failure the remaining statements are skipped, so error keeps that
            // message.
            for (const QString& statement : createStatements()) {
                if (ok)
                    ok = run(query, statement, error);
            }
            ok = ok && insertCards(db, cards, error) && insertLookups(db, cards, error) &&
                 db.commit();
            db.close();
        }
    }
    // db went out of scope with its block, so no handle to this connection remains when it is
    // removed.
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

QVariantList cardValues(const Card& card)
{
    // Only littletext may be Null; an unset text is stored as an empty one.
    const auto text = [](const QString& value) {
        // fromLatin1("") is empty but not null. A default QString would bind as NULL and break the
        // NOT NULL text columns.
        return QVariant(value.isNull() ? QString::fromLatin1("") : value);
    };
    QVariantList values = {
        card.id,
        text(card.name),
        text(card.expansion),
        text(card.rarity),
        text(card.artist),
        text(card.mainType),
        text(card.subType),
        card.littleTextIsNull ? QVariant() : text(card.littleText),
        text(card.cardText),
        card.cost,
        card.costA,
        card.costM,
        card.costL,
        card.costP,
        card.costT,
        text(card.resourceType),
        text(card.speed),
        card.mass,
        card.armor,
        card.structure,
        card.attack,
    };
    // Flags follow the 21 fixed values in CardFlag order, each as 1 or 0.
    for (int i = 0; i < cardFlagCount; ++i)
        values.append(card.has(CardFlag(i)) ? 1 : 0);
    return values;
}

CardLookups cardLookups(const QList<Card>& cards)
{
    // std::set sorts with QString's case-sensitive comparison and drops only exact duplicates. For
    // example, Common, Rare, common yields Common, Rare, common.
    std::set<QString> artists, rarities, expansions;
    CardLookups lookups;
    for (const Card& card : cards) {
        artists.insert(card.artist);
        rarities.insert(card.rarity);
        expansions.insert(card.expansion);
        // Sub types are compared ignoring case and keep their first spelling, so Pilot, NA, pilot
        // gives Pilot, NA.
        if (!lookups.subTypes.contains(card.subType, Qt::CaseInsensitive))
            lookups.subTypes.append(card.subType);
    }
    lookups.artists = QStringList(artists.begin(), artists.end());
    lookups.rarities = QStringList(rarities.begin(), rarities.end());
    lookups.expansions = QStringList(expansions.begin(), expansions.end());
    return lookups;
}

bool writeCardDatabase(const QString& path, const QList<Card>& cards, QString* error)
{
    // An empty path means no side file could be made, and nothing is written.
    const QString partial = PlayerFile::createBeside(path, error);
    if (partial.isEmpty())
        return false;
    if (!build(partial, cards, error)) {
        QFile::remove(partial);
        return false;
    }
    // The target is touched only here, after build has committed.
    return PlayerFile::replace(partial, path, error);
}
