/*
 * Turns a TableDrag into MIME data and back as one space-separated line: the window's key, the
 * name of the source's control, and for a table card its slot and grab point. read refuses data of
 * another format or key, and any line whose number of parts does not fit its source, so toMimeData
 * and read must agree on the names and their order.
 */
#include "tablenet/game/tabledrag.h"

#include <QList>
#include <QMimeData>
#include <QUuid>

namespace {

const QString format = QStringLiteral("application/x-ironvale-table-drag");

// The sources by the names of the controls they are dragged from.
const char* sourceName(TableDrag::Source source)
{
    switch (source) {
    case TableDrag::Source::Hand:
        return "handList";
    case TableDrag::Source::Scrapheap:
        return "scrapheapList";
    case TableDrag::Source::Card:
        break;
    }
    return "Card";
}

std::optional<int> number(const QByteArray& text)
{
    bool ok = false;
    const int value = text.toInt(&ok);
    return ok ? std::optional<int>(value) : std::nullopt;
}

} // namespace

QByteArray TableDrag::newKey()
{
    // The UUID text has no spaces, so it stays the first part when read splits the payload.
    return QUuid::createUuid().toByteArray(QUuid::WithoutBraces);
}

QMimeData* TableDrag::toMimeData(const QByteArray& key) const
{
    // Example: slot 7 grabbed at (120, 300) gives the key followed by "Card 7 120 300".
    QByteArray payload = key + ' ' + sourceName(source);
    if (source == Source::Card)
        payload += ' ' + QByteArray::number(slot) + ' ' + QByteArray::number(grab.x()) + ' ' +
                   QByteArray::number(grab.y());
    // The data is created without a parent; whoever receives it, such as a drag, must take
    // ownership of it.
    auto* data = new QMimeData;
    data->setData(format, payload);
    return data;
}

std::optional<TableDrag> TableDrag::read(const QMimeData* data, const QByteArray& key)
{
    if (!data || !data->hasFormat(format))
        return std::nullopt;
    const QList<QByteArray> parts = data->data(format).split(' ');
    if (parts.size() < 2 || parts[0] != key)
        return std::nullopt;
    TableDrag drag;
    if (parts[1] == sourceName(Source::Hand) && parts.size() == 2) {
        drag.source = Source::Hand;
        return drag;
    }
    if (parts[1] == sourceName(Source::Scrapheap) && parts.size() == 2) {
        drag.source = Source::Scrapheap;
        return drag;
    }
    if (parts[1] != sourceName(Source::Card) || parts.size() != 5)
        return std::nullopt;
    const auto slot = number(parts[2]);
    const auto x = number(parts[3]);
    const auto y = number(parts[4]);
    // Any part that does not parse as an integer makes the whole drag unreadable.
    if (!slot || !x || !y)
        return std::nullopt;
    drag.source = Source::Card;
    drag.slot = *slot;
    drag.grab = QPoint(*x, *y);
    return drag;
}
