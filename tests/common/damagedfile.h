#pragma once

#include <QByteArray>
#include <QFile>
#include <QString>

// Damages an SQLite card database as a failing disk or a broken copy does: 200 bytes flipped,
// spread over the file past its first page. The first page holds the list of tables, so the
// file still opens; SQLite meets the damage only on the pages a query reads.
inline bool damageBeyondTheFirstPage(const QString& path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadWrite))
        return false;
    QByteArray bytes = file.readAll();
    constexpr int firstPage = 4096;
    constexpr int flips = 200;
    if (bytes.size() <= firstPage + flips)
        return false;
    for (int i = 0; i < flips; ++i)
        bytes[firstPage + qsizetype(i) * (bytes.size() - firstPage) / flips] ^= char(0xFF);
    return file.seek(0) && file.write(bytes) == bytes.size();
}

// A damaged copy of the card database at `source`, named as the programs name it, in `folder`;
// empty when it cannot be made.
inline QString damagedCopy(const QString& source, const QString& folder)
{
    const QString path = folder + QStringLiteral("/ironvale.mdb");
    if (!QFile::copy(source, path) ||
        !QFile::setPermissions(path, QFile::ReadOwner | QFile::WriteOwner) ||
        !damageBeyondTheFirstPage(path))
        return QString();
    return path;
}
