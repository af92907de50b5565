#include "carddatabase.h"

#include "cardrowreader.h"
#include "jetsql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlQuery>
#include <QSqlRecord>

namespace {

QString nextConnectionName()
{
    static QAtomicInt counter;
    return QStringLiteral("ironvale-cards-%1").arg(counter.fetchAndAddRelaxed(1));
}

QString failure(const QString& path, const QString& reason)
{
    const QFileInfo info(path);
    return QStringLiteral("The card database \"%1\" in the folder \"%2\" cannot be opened: %3")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()), reason);
}

} // namespace

CardDatabase::CardDatabase() : m_connectionName(nextConnectionName()) {}

CardDatabase::~CardDatabase()
{
    close();
}

void CardDatabase::close()
{
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    m_cards.clear();
    m_indexById.clear();
}

bool CardDatabase::open(const QString& path, QString* error)
{
    close();
    const QFileInfo info(path);
    // SQLite would quietly create an empty database in place of a missing file.
    if (!info.exists()) {
        *error = failure(path, QStringLiteral("the file does not exist."));
        return false;
    }
    if (!info.isFile() || !info.isReadable()) {
        *error = failure(path, QStringLiteral("the file cannot be read."));
        return false;
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_db.isValid()) {
        *error = failure(path, QStringLiteral("no SQLite driver is installed for Qt."));
        close();
        return false;
    }
    m_db.setDatabaseName(info.absoluteFilePath());
    m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open()) {
        *error = failure(path, m_db.lastError().text());
        close();
        return false;
    }

    QString queryError;
    QList<Card> cards =
        queryCards(QStringLiteral("select * from ironvale2 order by id"), &queryError);
    if (!queryError.isEmpty()) {
        *error = failure(path, queryError);
        close();
        return false;
    }
    m_cards = std::move(cards);
    m_indexById.reserve(m_cards.size());
    for (qsizetype i = 0; i < m_cards.size(); ++i)
        m_indexById.insert(m_cards[i].id, i);
    m_path = info.absoluteFilePath();
    return true;
}

const Card* CardDatabase::card(qint16 id) const
{
    const auto found = m_indexById.constFind(id);
    return found == m_indexById.constEnd() ? nullptr : &m_cards[*found];
}

QList<Card> CardDatabase::queryCards(const QString& jetSql, QString* error) const
{
    QList<Card> rows;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(jetToSqlite(jetSql))) {
        if (error)
            *error = query.lastError().text();
        return rows;
    }
    const CardRowReader reader(query.record());
    while (query.next())
        rows.append(reader.read(query));
    return rows;
}

QStringList CardDatabase::queryTexts(const QString& jetSql, QString* error) const
{
    QStringList texts;
    QSqlQuery query(m_db);
    query.setForwardOnly(true);
    if (!query.exec(jetToSqlite(jetSql))) {
        if (error)
            *error = query.lastError().text();
        return texts;
    }
    while (query.next())
        texts.append(query.value(0).toString().trimmed());
    return texts;
}
