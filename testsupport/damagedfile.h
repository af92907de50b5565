#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Where a card database file is damaged, as a failing disk or a broken copy damages it. The
// first page holds the list of tables, so the file still opens either way; SQLite meets the
// damage only on the pages a query reads.
enum class Damage {
    // 200 bytes flipped, spread over the file past its first page.
    Spread,
    // 200 bytes flipped in the last page, where the card writer leaves the last cards: a read
    // of every card in id order gives the cards before them, then fails.
    LastPage,
};

inline bool damageFile(const QString& path, Damage where)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    constexpr int pageSize = 4096;
    constexpr int flips = 200;
    if (bytes.size() < 2 * pageSize)
        return false;
    const qsizetype first = where == Damage::Spread ? pageSize : bytes.size() - pageSize;
    for (int i = 0; i < flips; ++i)
        bytes[first + qsizetype(i) * (bytes.size() - first) / flips] ^= char(0xFF);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// A damaged copy of the card database at `source`, named as the programs name it, in `folder`;
// empty when it cannot be made.
inline QString damagedCopy(const QString& source, const QString& folder,
                           Damage where = Damage::Spread)
{
    const QString path = folder + QStringLiteral("/ironvale.mdb");
    if (!QFile::copy(source, path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ||
        !damageFile(path, where))
        return QString();
    return path;
}
