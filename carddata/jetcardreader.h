#pragma once

#include <QString>

class QSqlDatabase;

// Reads the card tables of a Microsoft Jet database (the Access file format of "ironvale.mdb"
// as players who hold the full card set have it) through mdbtools' libmdb, and copies them into
// an SQLite database with our schema, where the programs' queries run as on our own files.
// The Jet file is only ever read.
class JetCardReader
{
public:
    enum class Kind {
        NotJet,
        Jet3,
        Jet4,
        // Access 2007 and later (ACE), which libmdb reads only in part.
        Later,
    };
    // Recognises the file by its first bytes.
    static Kind recognise(const QString& path);

    // Copies "ironvale2" with those of its columns that the card table has (the caller checks
    // that none is missing) and the four lookup tables into `target`, which holds none of them
    // yet. On failure `error` says what is wrong with the file, as a sentence that ends with a
    // full stop, and `target` may hold part of the copy.
    static bool copy(const QString& path, QSqlDatabase& target, QString* error);
};
