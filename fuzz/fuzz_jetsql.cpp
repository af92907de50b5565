// The Jet-to-SQLite translator on any text, and on quoted values: a value quoted as the
// programs quote it in either delimiter reaches SQLite as exactly that value.

#include "carddata/jetsql.h"
#include "fuzz/fuzzsupport.h"

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QVariant>

#include <cstddef>
#include <cstdint>

namespace {

QString quoted(const QString& value, QChar quote)
{
    QString doubled = value;
    doubled.replace(quote, QString(2, quote));
    return quote + doubled + quote;
}

void checkLiteral(const QString& value, QChar quote)
{
    const QString sql = jetToSqlite(QStringLiteral("select ") + quoted(value, quote));
    QSqlQuery query(QSqlDatabase::database());
    if (!query.exec(sql) || !query.next())
        FuzzSupport::fail("a quoted value is one SQLite literal", sql);
    if (query.value(0).toString() != value)
        FuzzSupport::fail("a quoted value reaches SQLite unchanged", sql);
}

} // namespace

extern "C" int LLVMFuzzerInitialize(int*, char***)
{
    FuzzSupport::startApplication();
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QStringLiteral(":memory:"));
    if (!db.open())
        FuzzSupport::fail("an SQLite database opens in memory");
    return 0;
}

extern "C" int LLVMFuzzerTestOneInput(const uint8_t* data, size_t size)
{
    const QString text = QString::fromUtf8(reinterpret_cast<const char*>(data), qsizetype(size));
    const QString translated = jetToSqlite(text);
    selectingOnly(translated, QStringLiteral("[Id], [Card Name]"));

    // SQLite ends a statement at a NUL character, so no literal can hold one; and it reads the
    // noncharacters U+FFFE and U+FFFF as U+FFFD, so no literal keeps them either.
    QString value = text;
    for (QChar& character : value) {
        if (character.isNull() || character.unicode() >= 0xFFFE)
            character = u' ';
    }
    checkLiteral(value, u'\'');
    checkLiteral(value, u'"');
    return 0;
}
