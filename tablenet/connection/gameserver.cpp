/*
 * Dispatches each incoming frame by its code to the matching receive call on Game. Multi-number
 * payloads are read with Fields, which slices fixed ten-character fields in order, and single
 * numbers with Frame::readNumber. Game is called only when every field it needs parses.
 */
#include "gameserver.h"

#include "frame.h"
#include "framereader.h"
#include "game.h"

namespace {

// Reads consecutive fixed-width number fields of a payload.
class Fields
{
public:
    Fields(const QString& payload, int width) : m_payload(payload), m_width(width) {}

    // The next field as a number; false when it is missing or not a number.
    bool next(int* value)
    {
        // The position advances even when a field fails, and a slice past the end is empty, so a
        // short payload makes every later next() return false.
        const QStringView field = QStringView(m_payload).mid(m_at, m_width);
        m_at += m_width;
        return !field.isEmpty() && Frame::readNumber(field, value);
    }
    QStringView rest() const
    {
        // Whatever follows the fields read so far, used for the one-letter flags after them.
        return QStringView(m_payload).mid(std::min(m_at, m_payload.size()));
    }

private:
    // A reference: the payload must outlive the Fields reading it, as the local payload in
    // gameserver does.
    const QString& m_payload;
    qsizetype m_at = 0;
    int m_width;
};

constexpr int fieldWidth = 10;

} // namespace

void GameServer::receive(const QString& frame)
{
    gameserver(FrameReader::codeOf(frame), frame);
}

void GameServer::gameserver(int tcpcode, const QString& cde)
{
    // Skips the three-digit code and its colon.
    const QString payload = cde.mid(4);
    Fields fields(payload, fieldWidth);
    int slot = 0;
    switch (tcpcode) {
    case 1:
        m_game.receiveHello();
        break;
    case 2:
        m_game.receivePlayerName(Frame::readText(payload));
        break;
    case 4:
        m_game.receiveChat(Frame::readText(payload));
        break;
    case 10: {
        int x = 0, y = 0, owner = 0, id = 0;
        // The id has passed readNumber's 16-bit check, so the qint16 cast keeps its value; the
        // last flag is true only when exactly "T" follows the four fields.
        if (fields.next(&x) && fields.next(&y) && fields.next(&owner) && fields.next(&id) &&
            (owner == 0 || owner == 1))
            m_game.receivePlacement(x, y, owner, qint16(id), fields.rest() == u"T");
        break;
    }
    case 11:
        if (Frame::readNumber(payload, &slot))
            m_game.receiveGiven(slot);
        break;
    case 12:
    case 13:
    case 14: {
        const Game::Marker marker = tcpcode == 12   ? Game::Marker::Depleted
                                    : tcpcode == 13 ? Game::Marker::Tapped
                                                    : Game::Marker::Guarding;
        if (fields.next(&slot))
            m_game.receiveMarker(marker, slot, fields.rest() == u"D");
        break;
    }
    case 15: {
        int left = 0, top = 0;
        if (fields.next(&slot) && fields.next(&left) && fields.next(&top))
            m_game.receiveMove(slot, left, top);
        break;
    }
    case 20:
        m_game.receiveGameEnded();
        break;
    case 30:
        // The first character is a letter and the rest is the slot: "R7" calls receiveHidden(7,
        // false), and any other letter gives true.
        if (!payload.isEmpty() && Frame::readNumber(QStringView(payload).mid(1), &slot))
            m_game.receiveHidden(slot, payload[0] != u'R');
        break;
    case 32: {
        int construction = 0, damage = 0, general = 0, hidegeneral = 0;
        // The fields arrive as construction, damage, general and hide flag, and are passed on in
        // setcounters' own order of damage, general, construction.
        if (fields.next(&slot) && fields.next(&construction) && fields.next(&damage) &&
            fields.next(&general) && fields.next(&hidegeneral))
            m_game.setcounters(slot, damage, general, construction, hidegeneral);
        break;
    }
    case 33:
        if (Frame::readNumber(payload, &slot))
            m_game.receiveRemoved(slot);
        break;
    case 45: {
        int player = 0;
        if (Frame::readNumber(payload, &player))
            m_game.receiveFirstPlayer(player);
        break;
    }
    case 80:
        if (Frame::readNumber(payload, &slot))
            m_game.receiveToFront(slot);
        break;
    default:
        // Codes this table does not know, code 0 among them, are ignored.
        break;
    }
}
