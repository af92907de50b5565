/*
 * Builds an SQLite card database from a list of cards in one pass. writeCardDatabase hands a side
 * path to build. build opens a uniquely named connection, turns journaling and syncing off, opens
 * a transaction, runs the create statements, fills the card table and then the lookup tables, and
 * commits. Each helper writes its first failure into the shared error string and returns false.
 * The chained && calls stop at that first false, so no later step overwrites the message. The
 * target is replaced only after build has succeeded.
 */
#include "tools/carddatabasewriter.h"

#include <QAtomicInt>
#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>
#include <QStringList>
#include <QVariant>

#include <set>

namespace {

QString quotedColumn(const QString& name)
{
    return u'[' + name + u']';
}

// The card table has 21 fixed columns, then one 0/1 column per card flag in CardFlag order.
// insertCards binds values in exactly this order, so the two must change together.
QStringList createStatements()
{
    QStringList columns = {
        "[id] INTEGER NOT NULL",
        "[Card Name] TEXT NOT NULL COLLATE NOCASE",
        "[Expansion] TEXT NOT NULL COLLATE NOCASE",
        "[Rarity] TEXT NOT NULL COLLATE NOCASE",
        "[Artist] TEXT NOT NULL COLLATE NOCASE",
        "[MainType] TEXT NOT NULL COLLATE NOCASE",
        "[SubType] TEXT NOT NULL COLLATE NOCASE",
        "[littletext] TEXT COLLATE NOCASE",
        "[cardtext] TEXT NOT NULL COLLATE NOCASE",
        "[Cost] INTEGER NOT NULL",
        "[CostA] INTEGER NOT NULL",
        "[CostM] INTEGER NOT NULL",
        "[CostL] INTEGER NOT NULL",
        "[CostP] INTEGER NOT NULL",
        "[CostT] INTEGER NOT NULL",
        "[ResourceType] TEXT NOT NULL COLLATE NOCASE",
        "[Speed] TEXT NOT NULL COLLATE NOCASE",
        "[Mass] INTEGER NOT NULL",
        "[Armor] INTEGER NOT NULL",
        "[Structure] INTEGER NOT NULL",
        "[Attack] INTEGER NOT NULL",
    };
    for (int i = 0; i < cardFlagCount; ++i)
        columns.append(quotedColumn(cardFlagColumn(CardFlag(i))) + " INTEGER NOT NULL");
    return {
        "CREATE TABLE ironvale2 (" + columns.join(", ") + ")",
        "CREATE UNIQUE INDEX Id ON ironvale2 (id)",
        "CREATE TABLE lkpArtist (artist TEXT NOT NULL COLLATE NOCASE)",
        "CREATE TABLE lkpRarity (rarity TEXT NOT NULL COLLATE NOCASE)",
        "CREATE TABLE lkpExpansion (expansion TEXT NOT NULL COLLATE NOCASE)",
        "CREATE TABLE lkpSubType (Subtype TEXT NOT NULL COLLATE NOCASE)",
    };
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
    // One placeholder per column: this first one, 20 more for the fixed columns and one per flag.
    // With four flags that would be 25 in all.
    QString placeholders = "?";
    for (int i = 1; i < 21 + cardFlagCount; ++i)
        placeholders += ", ?";
    if (!query.prepare("INSERT INTO ironvale2 VALUES (" + placeholders + ")")) {
        *error = query.lastError().text();
        return false;
    }
    // Only littletext may be Null; an unset text is stored as an empty one.
    const auto text = [](const QString& value) {
        // fromLatin1("") gives an empty string that is not null, unlike QString(), which Qt binds
        // as NULL. This keeps the NOT NULL text columns satisfied.
        return QVariant(value.isNull() ? QString::fromLatin1("") : value);
    };
    for (const Card& card : cards) {
        const QVariantList values = {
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
        for (int i = 0; i < values.size(); ++i)
            query.bindValue(i, values[i]);
        // Flag columns begin right after the 21 fixed values, and each flag is written as 1 or 0.
        for (int i = 0; i < cardFlagCount; ++i)
            query.bindValue(int(values.size()) + i, card.has(CardFlag(i)) ? 1 : 0);
        if (!query.exec()) {
            *error = QStringLiteral("card %1: %2").arg(card.id).arg(query.lastError().text());
            return false;
        }
    }
    return true;
}

// The choice lists of the card filter: every distinct value, the sub types in the order in
// which the card set first uses them.
bool insertLookups(QSqlDatabase& db, const QList<Card>& cards, QString* error)
{
    // std::set sorts by case-sensitive comparison and drops only exact duplicates, so "Common" and
    // "common" both become entries.
    std::set<QString> artists, rarities, expansions;
    QStringList subTypes;
    for (const Card& card : cards) {
        artists.insert(card.artist);
        rarities.insert(card.rarity);
        expansions.insert(card.expansion);
        // Sub types are compared ignoring case and keep the spelling of their first card. For
        // example, Pilot, NA, pilot stores Pilot and NA.
        if (!subTypes.contains(card.subType, Qt::CaseInsensitive))
            subTypes.append(card.subType);
    }
    const auto fill = [&](const QString& table, const auto& values) {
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
    return fill("lkpArtist", artists) && fill("lkpRarity", rarities) &&
           fill("lkpExpansion", expansions) && fill("lkpSubType", subTypes);
}

bool build(const QString& path, const QList<Card>& cards, QString* error)
{
    // A fresh connection name for each call keeps repeated or concurrent writers from sharing or
    // replacing each other's connection.
    static QAtomicInt counter;
    const QString connection =
        QStringLiteral("ironvale-writer-%1").arg(counter.fetchAndAddRelaxed(1));
    bool ok = false;
    {
        // db lives only inside this block, so no handle to the connection is left when
        // removeDatabase runs.
        QSqlDatabase db = QSqlDatabase::addDatabase("QSQLITE", connection);
        db.setDatabaseName(path);
        if (!db.open()) {
            *error = db.lastError().text();
        } else {
            QSqlQuery query(db);
            // With no journal and no syncing the bulk insert is faster. A failed build's file is
            // deleted, not recovered. All rows go in under one commit.
            ok = run(query, "PRAGMA journal_mode = OFF", error) &&
                 run(query, "PRAGMA synchronous = OFF", error) && db.transaction();
            // Once a statement fails, the rest are skipped and its message stays in error.
            for (const QString& statement : createStatements()) {
                if (ok)
                    ok = run(query, statement, error);
            }
            ok = ok && insertCards(db, cards, error) && insertLookups(db, cards, error) &&
                 db.commit();
            db.close();
        }
    }
    QSqlDatabase::removeDatabase(connection);
    return ok;
}

} // namespace

bool writeCardDatabase(const QString& path, const QList<Card>& cards, QString* error)
{
    // The .part file beside the target is filled first, so the target is replaced only by a
    // committed database. A stale .part left by an earlier run is removed first.
    const QString partial = path + ".part";
    QFile::remove(partial);
    if (!build(partial, cards, error)) {
        QFile::remove(partial);
        return false;
    }
    // QFile::rename does not overwrite an existing file, so the old database is removed first.
    QFile::remove(path);
    if (!QFile::rename(partial, path)) {
        *error = QStringLiteral("cannot move %1 to %2").arg(partial, path);
        return false;
    }
    return true;
}
