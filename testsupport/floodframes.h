#pragma once

#include "carddata/ansitext.h"
#include "tablenet/link/frame.h"
#include "tablenet/link/protocol.h"

#include <QByteArray>
#include <QList>
#include <QRandomGenerator>
#include <QString>
#include <QStringList>

// What a hostile peer throws at a table: every code of the catalogue with payloads a game sends
// and payloads no game sends, and bytes that are no frame at all. Only the farewell (020) is left
// out: it ends the game, which is its right.
namespace Flood {

inline QString field(int value, int width = 10)
{
    return Frame::padfield(QString::number(value), width);
}

inline QString frame(int code, const QString& payload)
{
    return QString::number(code).rightJustified(3, u'0') + u':' + payload + u'+';
}

inline QString placement(int x, int y, int owner, int id, const QString& face)
{
    return frame(10, field(x) + field(y) + field(owner) + field(id) + face);
}

// Each code with a sound payload and with absurd ones: numbers at and past the edges of their
// fields, slots that do not exist, words where numbers belong, missing and surplus fields.
inline QStringList catalogue()
{
    const QString longText(3000, u'W');
    const QString manyNames = QStringLiteral("Nobody$").repeated(100);
    QStringList frames{
        frame(1, {}),
        frame(1, QStringLiteral("unexpected")),
        frame(2, QStringLiteral("Mallory")),
        frame(2, {}),
        frame(2, longText),
        frame(4, QStringLiteral("hello")),
        frame(4, {}),
        frame(4, longText),
        frame(4, QStringLiteral("\r\nQZ:fake line\x01\x7f")),
        frame(5, QStringLiteral("99")),
        frame(5, QStringLiteral("3")),
        frame(5, QStringLiteral("-5")),
        frame(5, QStringLiteral("32767")),
        frame(5, QStringLiteral("lots")),
        frame(5, {}),
        frame(6, field(99) + manyNames),
        frame(6, QStringLiteral("x")),
        frame(7, {}),
        frame(8, field(5, 5) + field(7, 5) + QStringLiteral("A$B$")),
        frame(8, QStringLiteral("??")),
        placement(100, 200, 1, 1, QStringLiteral("F")),
        placement(-32768, 32767, 1, 32767, QStringLiteral("T")),
        placement(0, 0, 7, 1, QStringLiteral("F")),
        frame(10, QStringLiteral("short")),
        frame(11, QStringLiteral("1")),
        frame(11, QStringLiteral("30000")),
        frame(11, QStringLiteral("-1")),
        frame(12, field(1) + u'D'),
        frame(12, field(0) + u'U'),
        frame(13, field(1) + u'D'),
        frame(13, field(32767) + u'D'),
        frame(14, field(1) + u'D'),
        frame(14, QStringLiteral("nonsense")),
        frame(15, field(1) + field(500) + field(700)),
        frame(15, field(1) + field(-32768) + field(32767)),
        frame(15, field(9999) + field(1) + field(1)),
        frame(30, QStringLiteral("H1")),
        frame(30, QStringLiteral("R1")),
        frame(30, QStringLiteral("H32000")),
        frame(31, {}),
        frame(32, field(1) + field(32767) + field(-32768) + field(5) + field(1)),
        frame(32, field(0) + field(1)),
        frame(33, QStringLiteral("32000")),
        frame(33, QStringLiteral("0")),
        frame(40, {}),
        frame(41, field(3) + QStringLiteral("A$B$C$")),
        frame(45, QStringLiteral("1")),
        frame(45, QStringLiteral("9")),
        frame(50, {}),
        frame(60, manyNames),
        frame(60, QStringLiteral("$$$")),
        frame(80, QStringLiteral("1")),
        frame(80, QStringLiteral("-7")),
        frame(0, QStringLiteral("no code")),
        frame(999, QStringLiteral("unknown code")),
        QStringLiteral("+"),
        QStringLiteral("  7:+"),
        QStringLiteral("4+"),
    };
    return frames;
}

// Bytes that are no frame: any byte value, now and then a "+" that cuts them into pieces.
inline QByteArray garbage(int bytes, quint32 seed)
{
    QRandomGenerator random(seed);
    QByteArray result(bytes, Qt::Uninitialized);
    for (char& byte : result)
        byte = char(random.bounded(256));
    return result;
}

// `count` frames in one piece: the catalogue over and over, a piece of garbage after each round.
inline QByteArray burst(int count, quint32 seed)
{
    const QStringList kinds = catalogue();
    QByteArray bytes;
    QRandomGenerator random(seed);
    for (int i = 0; i < count; ++i) {
        bytes += AnsiText::encode(kinds[i % kinds.size()]);
        if (i % kinds.size() == kinds.size() - 1)
            bytes += garbage(64, random.generate()) + '+';
    }
    return bytes;
}

} // namespace Flood
