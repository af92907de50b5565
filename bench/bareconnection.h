#pragma once

#include <QSqlDatabase>
#include <QSqlQuery>
#include <QSqlRecord>
#include <QString>

// A read-only connection of its own to a card database, for running SQL bare beside what the
// program does; the benchmark stops when the file cannot be opened.
class BareConnection
{
public:
    BareConnection(const QString& path, const QString& name)
        : m_name(name), m_db(QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), name))
    {
        m_db.setDatabaseName(path);
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
        if (!m_db.open())
            qFatal("the card database cannot be opened");
    }
    ~BareConnection()
    {
        // Qt removes a connection only once no handle to it is left.
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_name);
    }
    BareConnection(const BareConnection&) = delete;
    BareConnection& operator=(const BareConnection&) = delete;

    // Every row of `sql` stepped through and its id and name read, nothing built or kept: the
    // least a listing of the cards can do. The rows with an id; -1 when no name was read.
    int runBare(const QString& sql) const
    {
        QSqlQuery query(m_db);
        query.setForwardOnly(true);
        if (!query.exec(sql))
            qFatal("the query fails: %s", qPrintable(sql));
        const int id = query.record().indexOf(QStringLiteral("id"));
        const int name = query.record().indexOf(QStringLiteral("Card Name"));
        int rows = 0;
        qsizetype characters = 0;
        while (query.next()) {
            rows += query.value(id).toInt() != 0;
            characters += query.value(name).toString().size();
        }
        return characters > 0 ? rows : -1;
    }

private:
    QString m_name;
    QSqlDatabase m_db;
};
