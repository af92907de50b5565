#include "carddata/jetsql.h"

#include <QRegularExpression>

namespace {

bool isWordChar(QChar c)
{
    return c.isLetterOrNumber() || c == u'_';
}

// Copies a quoted literal that starts at text[pos], doubling any single quote inside so the
// result is a valid single-quoted SQLite literal. Returns the position after the closing quote.
qsizetype copyLiteral(const QString& text, qsizetype pos, QString& out)
{
    const QChar quote = text[pos];
    out += u'\'';
    ++pos;
    while (pos < text.size()) {
        const QChar c = text[pos];
        if (c == quote) {
            // A doubled delimiter stands for one delimiter character inside the value.
            if (pos + 1 < text.size() && text[pos + 1] == quote) {
                out += (quote == u'\'') ? QStringLiteral("''") : QStringLiteral("\"");
                pos += 2;
                continue;
            }
            break;
        }
        if (c == u'\'')
            out += QStringLiteral("''");
        else
            out += c;
        ++pos;
    }
    out += u'\'';
    return pos + 1;
}

// The card table's columns that SQLite reads as keywords when they stand bare, as the
// filter's conditions write them (" Unique = True "). Bracketed, they are names again.
bool isKeywordToSqlite(QStringView word)
{
    return word.compare(u"Unique", Qt::CaseInsensitive) == 0;
}

// A word outside quotes and brackets: the yes/no literals become numbers.
QString translatedWord(QStringView word)
{
    if (word.compare(u"True", Qt::CaseInsensitive) == 0)
        return QStringLiteral("1");
    if (word.compare(u"False", Qt::CaseInsensitive) == 0)
        return QStringLiteral("0");
    if (isKeywordToSqlite(word))
        return u'[' + word.toString() + u']';
    return word.toString();
}

} // namespace

QString jetToSqlite(const QString& jetSql)
{
    QString out;
    out.reserve(jetSql.size() + 8);
    qsizetype pos = 0;
    while (pos < jetSql.size()) {
        const QChar c = jetSql[pos];
        if (c == u'\'' || c == u'"') {
            pos = copyLiteral(jetSql, pos, out);
        } else if (c == u'[') {
            const qsizetype end = jetSql.indexOf(u']', pos);
            const qsizetype stop = end < 0 ? jetSql.size() : end + 1;
            out += QStringView(jetSql).mid(pos, stop - pos);
            pos = stop;
        } else if (isWordChar(c)) {
            qsizetype end = pos;
            while (end < jetSql.size() && isWordChar(jetSql[end]))
                ++end;
            const QStringView word = QStringView(jetSql).mid(pos, end - pos);
            out += translatedWord(word);
            pos = end;
        } else {
            out += c;
            ++pos;
        }
    }
    return out;
}

QString selectingOnly(const QString& sqliteSql, const QString& columns)
{
    static const QRegularExpression everyColumn(QStringLiteral("^\\s*select\\s+(\\*)\\s"),
                                                QRegularExpression::CaseInsensitiveOption);
    const QRegularExpressionMatch match = everyColumn.match(sqliteSql);
    if (!match.hasMatch())
        return sqliteSql;
    QString sql = sqliteSql;
    return sql.replace(match.capturedStart(1), 1, columns);
}
