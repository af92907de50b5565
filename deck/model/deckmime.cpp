/*
 * Packs and unpacks drag payloads as QMimeData through a QDataStream pinned to one version.
 * Browser payloads are a serialized list of card ids. Deck payloads start with the process id, the
 * window tag and an entry count, followed by each entry's id, count and name. Both readers check
 * the format first, read the whole payload, and write their output only when the stream read
 * without error.
 */
#include "deck/model/deckmime.h"

#include <QCoreApplication>
#include <QDataStream>
#include <QIODevice>
#include <QMimeData>

namespace {

// The data may come from another process; a fixed stream version keeps both ends agreeing.
constexpr QDataStream::Version streamVersion = QDataStream::Qt_6_0;

} // namespace

namespace DeckMime {

bool DeckLines::cameFrom(const QString& tag) const
{
    // Both must match, so the same window tag from another running process is treated as foreign.
    return processId == QCoreApplication::applicationPid() && windowTag == tag;
}

QMimeData* browserLines(const QList<qint16>& ids)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    out << ids;
    // The object is allocated here and handed to the caller, who must own it (QDrag::setMimeData
    // takes ownership).
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(browserLinesType), bytes);
    return data;
}

QMimeData* deckLines(const QString& windowTag, const QList<DeckEntry>& entries)
{
    QByteArray bytes;
    QDataStream out(&bytes, QIODevice::WriteOnly);
    out.setVersion(streamVersion);
    // The count is written as qint32 and the fields in this order; readDeckLines reads exactly the
    // same widths and order.
    out << QCoreApplication::applicationPid() << windowTag << qint32(entries.size());
    for (const DeckEntry& entry : entries)
        out << entry.id << entry.count << entry.name;
    auto* data = new QMimeData;
    data->setData(QString::fromLatin1(deckLinesType), bytes);
    return data;
}

bool readBrowserLines(const QMimeData* data, QList<qint16>* ids)
{
    const QString type = QString::fromLatin1(browserLinesType);
    if (!data || !data->hasFormat(type))
        return false;
    QDataStream in(data->data(type));
    in.setVersion(streamVersion);
    QList<qint16> read;
    in >> read;
    // On a failed read the caller's list is left untouched.
    if (in.status() != QDataStream::Ok)
        return false;
    *ids = read;
    return true;
}

bool readDeckLines(const QMimeData* data, DeckLines* lines)
{
    const QString type = QString::fromLatin1(deckLinesType);
    if (!data || !data->hasFormat(type))
        return false;
    QDataStream in(data->data(type));
    in.setVersion(streamVersion);
    DeckLines read;
    qint32 count = 0;
    in >> read.processId >> read.windowTag >> count;
    // A count the data cannot hold is damage, not a reason to reserve memory for it.
    for (qint32 i = 0; i < count && in.status() == QDataStream::Ok; ++i) {
        DeckEntry entry;
        in >> entry.id >> entry.count >> entry.name;
        read.entries.append(entry);
    }
    // A negative count never enters the loop and is rejected here; a read error partway through
    // rejects the whole payload.
    if (count < 0 || in.status() != QDataStream::Ok)
        return false;
    *lines = read;
    return true;
}

} // namespace DeckMime
