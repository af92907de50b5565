// The least a program can do to show the deck builder's browser list from a Jet (Access) card
// file: read the id, name and main type of every row through libmdb, order them as the
// browser's query does (by main type, then name) and show the names in a list of uniform rows.
// The start benchmark times the deck builder on the same file against it.

#include "bench/floorlist.h"

#include <mdbtools.h>

#include <algorithm>
#include <vector>

namespace {

struct Row
{
    qint16 id;
    QByteArray mainType;
    QByteArray name;
};

} // namespace

int main(int argc, char* argv[])
{
    QApplication app(argc, argv);
    if (argc != 2) {
        std::fprintf(stderr, "usage: floor_jetlist CARDFILE\n");
        return 2;
    }
    MdbHandle* mdb = mdb_open(argv[1], MDB_NOFLAGS);
    if (!mdb || !mdb_read_catalog(mdb, MDB_TABLE)) {
        std::fprintf(stderr, "%s cannot be read\n", argv[1]);
        return 1;
    }
    char tableName[] = "ironvale2";
    MdbTableDef* table = mdb_read_table_by_name(mdb, tableName, MDB_TABLE);
    if (!table || !mdb_read_columns(table)) {
        std::fprintf(stderr, "%s holds no card table\n", argv[1]);
        return 1;
    }
    mdb_rewind_table(table);
    std::vector<char> id(MDB_BIND_SIZE), name(MDB_BIND_SIZE), mainType(MDB_BIND_SIZE);
    char idColumn[] = "id", nameColumn[] = "Card Name", typeColumn[] = "MainType";
    if (mdb_bind_column_by_name(table, idColumn, id.data(), nullptr) < 0 ||
        mdb_bind_column_by_name(table, nameColumn, name.data(), nullptr) < 0 ||
        mdb_bind_column_by_name(table, typeColumn, mainType.data(), nullptr) < 0) {
        std::fprintf(stderr, "%s lacks a column the list needs\n", argv[1]);
        return 1;
    }
    std::vector<Row> rows;
    while (mdb_fetch_row(table))
        rows.push_back(
            {qint16(std::atoi(id.data())), QByteArray(mainType.data()), QByteArray(name.data())});
    mdb_free_tabledef(table);
    mdb_close(mdb);

    // SQLite's own order for text: byte by byte.
    std::stable_sort(rows.begin(), rows.end(), [](const Row& a, const Row& b) {
        if (const int type = a.mainType.compare(b.mainType); type != 0)
            return type < 0;
        return a.name < b.name;
    });
    QStringList names;
    names.reserve(qsizetype(rows.size()));
    for (const Row& row : rows)
        names.append(QString::fromUtf8(row.name).trimmed());
    FloorList list(names);
    return list.exec();
}
