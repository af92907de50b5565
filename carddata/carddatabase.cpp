#include "carddata/carddatabase.h"

#include "carddata/jetcardreader.h"
#include "carddata/jetdatabase.h"
#include "carddata/jetsql.h"

#include <QAtomicInt>
#include <QDir>
#include <QFileInfo>
#include <QSqlError>
#include <QSqlRecord>

#include <limits>

namespace {

const QString cardTable = QStringLiteral("ironvale2");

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

// "a", "a" and "b", "a", "b" and "c": each name in double quotes.
QString listOfNames(const QStringList& names)
{
    QStringList quoted;
    for (const QString& name : names)
        quoted.append(u'"' + name + u'"');
    const QString last = quoted.takeLast();
    return quoted.isEmpty() ? last
                            : quoted.join(QStringLiteral(", ")) + QStringLiteral(" and ") + last;
}

QString damaged(const QString& finding)
{
    return QStringLiteral("the file is damaged: %1.").arg(finding);
}

// SQLite's own words for a file it cannot make sense of ("database disk image is malformed",
// "file is not a database"), as against a query the programs got wrong.
bool isDamage(const QSqlError& error)
{
    constexpr int corrupt = 11;      // SQLITE_CORRUPT
    constexpr int notADatabase = 26; // SQLITE_NOTADB
    // An extended code keeps its primary code in the low byte.
    const int primary = error.nativeErrorCode().toInt() & 0xff;
    return primary == corrupt || primary == notADatabase;
}

} // namespace

CardDatabase::CardDatabase() : m_connectionName(nextConnectionName()) {}

CardDatabase::~CardDatabase()
{
    close();
}

void CardDatabase::close()
{
    m_lookup.reset();
    m_lookupReader.reset();
    if (m_db.isValid()) {
        m_db.close();
        m_db = QSqlDatabase();
        QSqlDatabase::removeDatabase(m_connectionName);
    }
    // Only now that the connection that read it is gone.
    m_jet.reset();
    m_path.clear();
    m_cards.clear();
    m_byId.clear();
    m_readOnDemand.clear();
    m_damage.clear();
}

bool CardDatabase::open(const QString& path, QString* error, Reading reading)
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

    // Recognised by its first bytes: a player's file may have the name and not the format.
    const JetCardReader::Kind kind = JetCardReader::recognise(info.absoluteFilePath());
    if (kind == JetCardReader::Kind::Later) {
        *error = failure(path, QStringLiteral("it is a database of Access 2007 or later, which "
                                              "these programs cannot read. Save it from Access "
                                              "as an Access 2000 database (.mdb)."));
        return false;
    }
    const bool jet = kind != JetCardReader::Kind::NotJet;
    QString problem;
    // A Jet file is read where it lies, through tables that an SQLite database in memory
    // offers, so that every query runs as on our own files.
    if (jet) {
        m_jet = JetDatabase::open(info.absoluteFilePath(), &problem);
        if (!m_jet) {
            *error = failure(path, problem);
            return false;
        }
    }

    m_db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"), m_connectionName);
    if (!m_db.isValid()) {
        *error = failure(path, QStringLiteral("no SQLite driver is installed for Qt."));
        close();
        return false;
    }
    m_db.setDatabaseName(jet ? QStringLiteral(":memory:") : info.absoluteFilePath());
    if (!jet)
        m_db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!m_db.open()) {
        *error = failure(path, m_db.lastError().text());
        close();
        return false;
    }
    // Known from here on, so that damage met by the reads below names the file.
    m_path = info.absoluteFilePath();
    if (jet && !m_jet->attach(m_db, QStringLiteral("main"), QString(), &problem)) {
        *error = failure(path, problem);
        close();
        return false;
    }
    // The Jet file's tables are as closed to writing as our own files are.
    if (jet) {
        QSqlQuery readOnly(m_db);
        if (!readOnly.exec(QStringLiteral("PRAGMA query_only = 1"))) {
            *error = failure(path, readOnly.lastError().text());
            close();
            return false;
        }
    }

    problem = checkCardTable();
    if (problem.isEmpty())
        problem = reading == Reading::AllCards ? readAllCards() : prepareLookup();
    if (!problem.isEmpty()) {
        *error = m_damage.isEmpty() ? failure(path, problem) : m_damage;
        close();
        return false;
    }
    return true;
}

// A card table without a column the programs read would not fail: lists would stay empty and
// rules would quietly stop applying. So every such column must be there, whatever its case.
QString CardDatabase::checkCardTable() const
{
    QSqlQuery query(m_db);
    QString error;
    if (!exec(query, QStringLiteral("select * from ") + cardTable + QStringLiteral(" where 0"),
              &error))
        return error;
    const QStringList missing = CardRowReader(query.record()).missingColumns();
    if (missing.isEmpty())
        return {};
    return QStringLiteral("the card table \"%1\" lacks the column%2 %3.")
        .arg(cardTable, missing.size() == 1 ? QString() : QStringLiteral("s"),
             listOfNames(missing));
}

QString CardDatabase::readAllCards()
{
    QString error;
    m_cards = queryCards(
        QStringLiteral("select * from ") + cardTable + QStringLiteral(" order by id"), &error);
    if (!error.isEmpty())
        return error;
    m_byId.reserve(m_cards.size());
    for (const Card& card : std::as_const(m_cards))
        m_byId.insert(card.id, &card);
    return {};
}

QString CardDatabase::prepareLookup()
{
    m_lookup.emplace(m_db);
    m_lookup->setForwardOnly(true);
    QString error;
    if (!m_lookup->prepare(QStringLiteral("select * from ") + cardTable +
                           QStringLiteral(" where id = ?")))
        noteFailure(*m_lookup, &error);
    return error;
}

const Card* CardDatabase::card(qint16 id) const
{
    const auto known = m_byId.constFind(id);
    if (known != m_byId.constEnd())
        return *known;
    return m_lookup ? lookUp(id) : nullptr;
}

const Card* CardDatabase::lookUp(qint16 id) const
{
    m_lookup->bindValue(0, id);
    // A failed read says nothing about the id: it is not remembered, and the next ask reads again.
    if (!m_lookup->exec()) {
        noteFailure(*m_lookup, nullptr);
        return nullptr;
    }
    const Card* found = nullptr;
    if (m_lookup->next()) {
        if (!m_lookupReader)
            m_lookupReader.emplace(m_lookup->record());
        m_readOnDemand.push_back(std::make_unique<const Card>(m_lookupReader->read(*m_lookup)));
        found = m_readOnDemand.back().get();
    }
    m_lookup->finish();
    m_byId.insert(id, found);
    return found;
}

bool CardDatabase::exec(QSqlQuery& query, const QString& sql, QString* error) const
{
    query.setForwardOnly(true);
    if (query.exec(sql))
        return true;
    noteFailure(query, error);
    return false;
}

void CardDatabase::noteFailure(const QSqlQuery& query, QString* error) const
{
    const QSqlError failed = query.lastError();
    if (!failed.isValid())
        return;
    if (error)
        *error = failed.text();
    if (m_damage.isEmpty() && isDamage(failed))
        m_damage = failure(m_path, damaged(failed.databaseText()));
}

QString CardDatabase::lookForDamage() const
{
    if (!m_damage.isEmpty() || !m_db.isOpen())
        return m_damage;
    QSqlQuery check(m_db);
    if (!exec(check, QStringLiteral("PRAGMA quick_check(1)"), nullptr) || !check.next()) {
        noteFailure(check, nullptr);
        return m_damage;
    }
    const QString verdict = check.value(0).toString();
    check.finish();
    // The check filled SQLite's page cache with every page, which on-demand reading never needs.
    check.exec(QStringLiteral("PRAGMA shrink_memory"));
    // SQLite heads its findings with the database's name; the finding follows.
    if (verdict != QLatin1String("ok"))
        m_damage = failure(m_path, damaged(verdict.section(u'\n', -1).trimmed()));
    return m_damage;
}

QList<Card> CardDatabase::queryCards(const QString& jetSql, QString* error) const
{
    QList<Card> rows;
    QSqlQuery query(m_db);
    if (!exec(query, jetToSqlite(jetSql), error))
        return rows;
    const CardRowReader reader(query.record());
    while (query.next())
        rows.append(reader.read(query));
    // A read that fails part way ends the rows as if they were all.
    noteFailure(query, error);
    return rows;
}

QList<CardLine> CardDatabase::queryLines(const QString& jetSql, QString* error) const
{
    QList<CardLine> lines;
    QSqlQuery query(m_db);
    if (!exec(query, selectingOnly(jetToSqlite(jetSql), QStringLiteral("id, [Card Name]")), error))
        return lines;
    const QSqlRecord record = query.record();
    const int idColumn = record.indexOf(QStringLiteral("id"));
    const int nameColumn = record.indexOf(QStringLiteral("Card Name"));
    if (idColumn < 0 || nameColumn < 0) {
        if (error)
            *error = QStringLiteral("the query gives no column \"id\" or \"Card Name\".");
        return lines;
    }
    while (query.next())
        lines.append(
            {qint16(query.value(idColumn).toInt()), query.value(nameColumn).toString().trimmed()});
    noteFailure(query, error);
    return lines;
}

QHash<qint16, QString> CardDatabase::namesAndTexts(QString* error) const
{
    return namesAndTextsInParts().next(std::numeric_limits<int>::max(), error);
}

CardDatabase::TextPass CardDatabase::namesAndTextsInParts() const
{
    return TextPass(*this);
}

CardDatabase::TextPass::TextPass(const CardDatabase& cards) : m_cards(cards), m_query(cards.m_db) {}

// One query stepped through from part to part: each part goes on where the last stopped,
// whatever the table is, without looking for its place again.
QHash<qint16, QString> CardDatabase::TextPass::next(int count, QString* error)
{
    QHash<qint16, QString> texts;
    if (!m_begun) {
        m_begun = true;
        if (!m_cards.exec(m_query,
                          QStringLiteral("select id, [Card Name], cardtext from ") + cardTable,
                          error))
            return texts;
    }
    int rows = 0;
    while (rows < count && m_query.next()) {
        texts.insert(qint16(m_query.value(0).toInt()),
                     m_query.value(1).toString().trimmed() + u'\n' + m_query.value(2).toString());
        ++rows;
    }
    m_cards.noteFailure(m_query, error);
    // The last part lets the table go.
    if (rows < count)
        m_query.finish();
    return texts;
}

QStringList CardDatabase::queryTexts(const QString& jetSql, QString* error) const
{
    QStringList texts;
    QSqlQuery query(m_db);
    if (!exec(query, jetToSqlite(jetSql), error))
        return texts;
    while (query.next())
        texts.append(query.value(0).toString().trimmed());
    noteFailure(query, error);
    return texts;
}
