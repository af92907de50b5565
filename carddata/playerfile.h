#pragma once

#include <QByteArray>
#include <QString>

// Every file written for the player (deck files, reports, game logs, converted card databases)
// goes through here. A file is written whole beside its target and takes the target's place in
// one step only once it is complete and on disk, so a full disk, a crash or a kill leaves the
// former file byte for byte. `error` gets the system's own words, such as "No space left on
// device".
namespace PlayerFile {

bool write(const QString& path, const QByteArray& bytes, QString* error);

// For a file another writer builds by name (an SQLite database): a new, empty file beside
// `target` to build it in, or an empty name when none can be made.
QString createBeside(const QString& target, QString* error);
// Puts the complete file `built` in the place of `target`: flushed to disk, then renamed over
// it. On failure `target` is left as it was and `built` is removed.
bool replace(const QString& built, const QString& target, QString* error);

} // namespace PlayerFile
