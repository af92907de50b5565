// The least a program can do to show the deck builder's browser list: open the SQLite card file
// read-only through Qt Sql, run the browser's query (the same columns in the same order) and
// show the names in a list of uniform rows. The start benchmark times the deck builder against
// it.

#include "bench/floorlist.h"

#include <QSqlDatabase>
#include <QSqlError>
#include <QSqlQuery>

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_cardlist CARDFILE\n");
        return 2;
    }
    QSqlDatabase db = QSqlDatabase::addDatabase(QStringLiteral("QSQLITE"));
    db.setDatabaseName(QString::fromLocal8Bit(argv[1]));
    db.setConnectOptions(QStringLiteral("QSQLITE_OPEN_READONLY"));
    if (!db.open()) {
        std::fprintf(stderr, "%s\n", qPrintable(db.lastError().text()));
        return 1;
    }
    QSqlQuery query(db);
    query.setForwardOnly(true);
    if (!query.exec(QStringLiteral(
            "select id, [Card Name] from ironvale2 order by [MainType],[Card Name]"))) {
        std::fprintf(stderr, "%s\n", qPrintable(query.lastError().text()));
        return 1;
    }
    // The browser keeps each line's card beside its name; so does the floor.
    QList<qint16> ids;
    QStringList names;
    while (query.next()) {
        ids.append(qint16(query.value(0).toInt()));
        names.append(query.value(1).toString().trimmed());
    }
    FloorList list(names);
    return list.exec();
}
