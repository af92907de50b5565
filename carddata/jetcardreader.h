#pragma once

#include <QString>

class QSqlDatabase;

// Card databases in the Jet (Access) format, as players who hold the full card set have them
// ("ironvale.mdb"), read through mdbtools' libmdb: recognised by their first bytes, and copied
// into an SQLite database of our schema for a player who wants a converted file. The programs
// read them where they lie, through JetDatabase. The Jet file is only ever read.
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
    // full stop, and `target` holds none of the copy.
    static bool copy(const QString& path, QSqlDatabase& target, QString* error);
};
