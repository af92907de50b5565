#pragma once

#include <QByteArray>
#include <QString>

// glib must come first: mdbtools.h uses its types without including it in C++.
#include <glib.h>

#include <mdbtools.h>

#include <deque>
#include <functional>
#include <memory>
#include <optional>

// Where a row's bytes lie on its page.
struct JetRowPlace
{
    int start;
    int size;
};

// A row's address in the file: its data page and its number on that page.
struct JetRowAddress
{
    quint32 page;
    quint8 row;
};

struct JetTableFreer
{
    void operator()(MdbTableDef* table) const { mdb_free_tabledef(table); }
};
using JetTableDefinition = std::unique_ptr<MdbTableDef, JetTableFreer>;

// A Jet file open in libmdb, read from the disk a page at a time, whose pages are walked here
// with every count, offset and link checked against the page and the file. libmdb trusts them:
// a damaged file sends its own walks past the page, or round in a circle for ever. (Its reader
// of the catalog also parses every object's properties, and a damaged property list is such a
// circle; the catalog is read here.) The file is only ever read.
class JetFile
{
public:
    // Opens the file and reads its list of tables. On failure `error` says what is wrong with
    // the file, as a sentence that ends with a full stop.
    static std::unique_ptr<JetFile> open(const QString& path, QString* error);
    ~JetFile();
    JetFile(const JetFile&) = delete;
    JetFile& operator=(const JetFile&) = delete;

    MdbHandle* handle() const { return m_mdb; }
    // The page the rows last found lie on.
    const unsigned char* page() const { return m_mdb->pg_buf; }

    // The definition of the table `name`, found without regard to case, with its columns.
    JetTableDefinition openTable(const QString& name, QString* error);

    // Hands every row of the table to `visit` while libmdb holds its page. A deleted row is
    // no row; a moved one is handed over at its new place.
    using RowVisitor =
        std::function<bool(const JetRowPlace& place, JetRowAddress address, QString* error)>;
    bool walkRows(MdbTableDef* table, const QString& name, const RowVisitor& visit,
                  unsigned int* rows, QString* error);
    // Reads the page of a row that a walk handed over and finds the row on it again.
    std::optional<JetRowPlace> readRow(JetRowAddress address);
    // Reads a data page, unless it is the current one.
    bool readPage(quint32 page);

    // The stored bytes of the long value (a Memo) whose 12 bytes of reference lie at `field`
    // in the current page, `size` bytes with those that follow them in the row; nothing when
    // the value cannot be found whole. The bytes stay valid until the next long value is read.
    std::optional<QByteArrayView> longValue(const unsigned char* field, int size);

    // Converts stored text (Jet 4's UTF-16, compressed or not, or Jet 3's code page) to UTF-8.
    // The result stays valid until the next conversion.
    QByteArrayView toUtf8(const unsigned char* text, int size);

private:
    explicit JetFile(MdbHandle* mdb);
    bool readCatalog(QString* error);
    JetTableDefinition readDefinition(MdbCatalogEntry* entry) const;
    int rowCount(const unsigned char* page) const;
    int offsetOf(const unsigned char* page, int row) const;
    // Rows lie between the page's offsets and its end.
    bool rowsFit(const unsigned char* page) const;
    std::optional<JetRowPlace> findRow(const unsigned char* page, int row) const;
    std::optional<JetRowPlace> followMovedRow(const MdbTableDef* table, const JetRowPlace& place,
                                              JetRowAddress* address);
    // Reads a page of long values into libmdb's second page buffer, unless it is there.
    bool readLongValuePage(quint32 page);

    MdbHandle* m_mdb;
    int m_pageSize;
    int m_rowCountAt;
    // The tables the catalog lists; libmdb keeps a pointer to the entry of each table it reads.
    std::deque<MdbCatalogEntry> m_tables;
    // The page in libmdb's second buffer; 0, the file's header, stands for none.
    quint32 m_longValuePage = 0;
    QByteArray m_gathered;
    QByteArray m_converted;
};
