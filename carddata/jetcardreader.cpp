/*
 * Recognises Jet files by their signature and version byte, and copies the card schema's tables
 * from one into an SQLite connection. copy opens the file as a JetDatabase and attaches its tables
 * to the connection's temp schema under the prefix "jet_". Within one transaction, it creates each
 * real table with the Jet columns present and fills it by INSERT … SELECT. It then drops the
 * attached tables whether or not the copy succeeded.
 */
#include "carddata/jetcardreader.h"

#include "carddata/cardschema.h"
#include "carddata/jetdatabase.h"

#include <QFile>
#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

namespace {

// This is the byte after the 16-byte name that starts at offset 4; recognise reads 0 there as Jet
// 3 and 1 as Jet 4.
constexpr int jetVersionOffset = 0x14;
// The Jet file's tables, while the copy reads them, beside the copy's own.
const QString readingPrefix = QStringLiteral("jet_");

bool run(QSqlQuery& query, const QString& sql, QString* error)
{
    if (query.exec(sql))
        return true;
    *error = query.lastError().text() + u'.';
    return false;
}

bool copyTables(JetDatabase& jet, QSqlDatabase& target, QString* error)
{
    QSqlQuery query(target);
    for (const CardSchema::Table& schema : CardSchema::tables()) {
        // This is never null, because JetDatabase::open opened every table that
        // CardSchema::tables() lists or failed.
        const QStringList columns = jet.table(schema.name)->columns();
        QStringList bracketed;
        for (const QString& column : columns)
            bracketed.append(u'[' + column + u']');
        const QString list = bracketed.join(u',');
        // Both statements name only the Jet columns, so the new table and the copied rows match.
        // For example, columns Id and Name give "INSERT INTO ironvale2 ([Id],[Name]) SELECT
        // [Id],[Name] FROM temp.jet_ironvale2".
        if (!run(query, CardSchema::createStatement(schema, columns), error) ||
            !run(query,
                 QStringLiteral("INSERT INTO %1 (%2) SELECT %2 FROM temp.%3%1")
                     .arg(schema.name, list, readingPrefix),
                 error))
            return false;
    }
    // The unique index is made only when the card table has an id column, and any failure to make
    // it is reported as duplicate ids.
    if (jet.table(CardSchema::cardTable())->idColumn() >= 0 &&
        !query.exec(CardSchema::createIdIndexStatement())) {
        *error = QStringLiteral("the card table \"%1\" holds the same id on more than one card.")
                     .arg(CardSchema::cardTable());
        return false;
    }
    return true;
}

} // namespace

JetCardReader::Kind JetCardReader::recognise(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return Kind::NotJet;
    const QByteArray start = file.read(jetVersionOffset + 1);
    // The file needs at least 21 bytes and must begin with the bytes 00 01 00 00.
    if (start.size() <= jetVersionOffset || !start.startsWith(QByteArray("\0\1\0\0", 4)))
        return Kind::NotJet;
    // The ACE name is tested before the Jet name, so an ACE file is reported as Later whatever its
    // version byte says.
    if (start.mid(4, 16) == QByteArray("Standard ACE DB\0", 16))
        return Kind::Later;
    if (start.mid(4, 16) != QByteArray("Standard Jet DB\0", 16))
        return Kind::NotJet;
    switch (start[jetVersionOffset]) {
    case 0:
        return Kind::Jet3;
    case 1:
        return Kind::Jet4;
    default:
        return Kind::Later;
    }
}

bool JetCardReader::copy(const QString& path, QSqlDatabase& target, QString* error)
{
    const Kind kind = recognise(path);
    if (kind != Kind::Jet3 && kind != Kind::Jet4) {
        *error = QStringLiteral("it is not a Jet 3 or Jet 4 database.");
        return false;
    }
    const std::unique_ptr<JetDatabase> jet = JetDatabase::open(path, error);
    if (!jet || !jet->attach(target, QStringLiteral("temp"), readingPrefix, error))
        return false;
    // Creating the tables is part of the transaction, so a rollback removes the new tables as well
    // as their rows.
    target.transaction();
    bool copied = copyTables(*jet, target, error);
    // A disk that fills shows only when the copy is written out.
    if (copied && !target.commit()) {
        *error = target.lastError().text() + u'.';
        copied = false;
    }
    if (!copied)
        target.rollback();
    // The connection reads the Jet file no longer.
    QSqlQuery drop(target);
    // The drops run after the commit or rollback, and their failures are ignored.
    for (const CardSchema::Table& schema : CardSchema::tables())
        drop.exec(QStringLiteral("DROP TABLE temp.%1%2").arg(readingPrefix, schema.name));
    return copied;
}
