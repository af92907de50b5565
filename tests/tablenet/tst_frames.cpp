/*
 * Tests the text framing of the wire protocol, without a running table. FrameReader cuts a stream
 * of characters into frames at each "+" and must give the same frames however the arrivals split
 * the text, while refusing an unfinished frame that grows past FrameReader::maxFrameLength.
 * Protocol::encode and Protocol::decode turn each game message into a frame and back: they read a
 * peer's looser spellings and return nothing for frames that cannot be obeyed. LinkFrames does the
 * same for the link's own frames, and the Frame helpers pad fields, escape text and read numbers.
 * Most tests are data-driven: each *_data function fills rows that QTest runs through the function
 * of the same name without the suffix.
 */
#include "tablenet/link/frame.h"
#include "tablenet/link/framereader.h"
#include "tablenet/link/linkframes.h"
#include "tablenet/link/protocol.h"

#include <QTest>

// Registering the variant as a metatype lets linkFrames_data() put whole LinkFrames messages in a
// test column.
Q_DECLARE_METATYPE(LinkFrames::Message)

namespace {

// Four frames as a game sends them, then the start of a fifth that has not arrived whole.
const QString placement = "010:" + Frame::padfield("1200", 10) + Frame::padfield("6592", 10) +
                          Frame::padfield("1", 10) + Frame::padfield("-31", 10) + "F";
// Frames come out of the reader without their "+" terminator, so none of these end with one.
const QStringList wholeFrames = {"001:", "004:Hi", placement, "004:"};
// The unfinished fifth frame is a code and one padded field, and the stream never sends its
// terminator; tests then check that the reader keeps this text until a later arrival ends it.
const QString tail = "015:" + Frame::padfield("2", 10);
// The "+" after each of the four frames is the only thing that separates them, and no "+" follows
// the tail.
const QString stream = "001:+004:Hi+" + placement + "+004:+" + tail;

// Pairs the exact text this program writes for a message, terminator included, with the message it
// stands for.
struct Example
{
    // This ends in "+", and roundTrip() removes that terminator before decoding, because the
    // reader never hands the terminator on.
    const char* frame;
    Protocol::Message message;
};

// One message of each kind, as this program writes it.
const Example catalogue[] = {
    {"001:+", Protocol::Hello{}},
    {"002:Ann%2B1+", Protocol::PlayerName{"Ann+1"}},
    {"004:Mulligan.+", Protocol::ChatLine{"Mulligan."}},
    {"004:+", Protocol::ChatLine{""}},
    {"005:99+", Protocol::StockRequest{99}},
    {"006:99        Rookwing$Recon in Force$+",
     Protocol::StockList{"99", {"Rookwing", "Recon in Force"}}},
    {"006:0         +", Protocol::StockList{"0", {}}},
    {"007:+", Protocol::StatusRequest{}},
    {"008:55   5    Rookwing$+", Protocol::StatusReply{55, 5, {"Rookwing"}}},
    {"010:1200      -300      1         -31       T+",
     Protocol::CardPlaced{1200, -300, 1, -31, true}},
    {"010:0         6592      0         236       F+",
     Protocol::CardPlaced{0, 6592, 0, 236, false}},
    {"011:12+", Protocol::CardGiven{12}},
    {"012:3         D+", Protocol::CardMarked{Protocol::Marker::Depleted, 3, true}},
    {"013:3         U+", Protocol::CardMarked{Protocol::Marker::Tapped, 3, false}},
    {"014:32767     D+", Protocol::CardMarked{Protocol::Marker::Guarding, 32767, true}},
    {"015:2         2400      -300      +", Protocol::CardMoved{2, 2400, -300}},
    {"020:+", Protocol::GameEnded{}},
    {"030:H5+", Protocol::CardHidden{true, 5}},
    {"030:R5+", Protocol::CardHidden{false, 5}},
    {"031:+", Protocol::NextPhase{}},
    {"032:2         1         3         99        1         +",
     Protocol::CardCounters{2, 1, 3, 99, 1}},
    {"033:4+", Protocol::CardRemoved{4}},
    {"040:+", Protocol::HandRequest{}},
    {"041:2         Rookwing$Rookwing$+", Protocol::HandList{2, {"Rookwing", "Rookwing"}}},
    {"045:1+", Protocol::FirstPlayer{1}},
    {"050:+", Protocol::RevealTop{}},
    {"060:B$A$+", Protocol::StockOrder{{"B", "A"}}},
    {"080:9+", Protocol::CardToFront{9}},
    // This program's own codes outside the catalogue.
    {"090:7+", Protocol::PlacementSlot{7}},
    {"091:7         8         +", Protocol::SlotMatch{7, 8}},
    {"092:+", Protocol::SlotExchange{}},
};

// What the rows of lenientReading_data() must decode to.
QList<Protocol::Message> lenientExpected;

// Feeds each arrival in order to the same reader, so text left unfinished by one arrival is joined
// with the next one.
QStringList feedAll(FrameReader& reader, const QStringList& arrivals)
{
    QStringList frames;
    for (const QString& arrival : arrivals) {
        QStringList got;
        // If a feed fails, any frames already gathered are dropped and one "<overflow>" entry is
        // returned in their place, so a failed comparison shows the overflow by name.
        if (!reader.feed(arrival, &got))
            return {QStringLiteral("<overflow>")};
        frames += got;
    }
    return frames;
}

} // namespace

// Uses QTEST_APPLESS_MAIN, so no application object or event loop exists, and every check calls
// the framing code directly.
class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    // However the stream is cut into arrivals (three of them, any of which may be empty), the
    // same frames come out in the same order and the unfinished frame waits for its end.
    void everyCutGivesTheSameFrames()
    {
        // Each pair of cut points, with first <= second, splits the stream into three arrivals.
        // Cuts at 0 or at the end, and first == second, make empty arrivals, and the loop tries
        // every position in the stream.
        for (qsizetype first = 0; first <= stream.size(); ++first) {
            for (qsizetype second = first; second <= stream.size(); ++second) {
                // Each cut needs a fresh reader, because unfinished text held over from an earlier
                // cut would change what comes out.
                FrameReader reader;
                const QStringList arrivals = {stream.left(first), stream.mid(first, second - first),
                                              stream.mid(second)};
                const QStringList frames = feedAll(reader, arrivals);
                if (frames != wholeFrames) {
                    QFAIL(qPrintable(QStringLiteral("cut at %1 and %2 gave: %3")
                                         .arg(first)
                                         .arg(second)
                                         .arg(frames.join(u'|'))));
                }
                // Sending the rest of the fifth frame with its "+" must give back the held tail
                // joined with the new text. This shows that the partial frame survived every cut
                // unchanged.
                QCOMPARE(feedAll(reader, {"30        +"}), QStringList{tail + "30        "});
            }
        }
    }

    // The worst cut of all: each character is its own arrival, so every frame is rebuilt across
    // many feeds.
    void singleCharacterArrivals()
    {
        FrameReader reader;
        QStringList arrivals;
        for (const QChar c : stream)
            arrivals.append(QString(c));
        QCOMPARE(feedAll(reader, arrivals), wholeFrames);
        // The tail is still held after the whole stream, and a lone "+" ends it.
        QCOMPARE(feedAll(reader, {"+"}), QStringList{tail});
    }

    void framesOfOneArrival_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("hello and a chat line") << "001:+004:Hi+" << QStringList{"001:", "004:Hi"};
        // A bare "+" ends an empty frame, and the reader hands that empty frame on rather than
        // skipping it.
        QTest::newRow("one empty frame") << "+" << QStringList{""};
        QTest::newRow("two empty frames") << "++" << QStringList{"", ""};
        QTest::newRow("empty between frames")
            << "033:4++080:4+" << QStringList{"033:4", "", "080:4"};
        // Text with no "+" yet gives no frame, and it is not an overflow either.
        QTest::newRow("no terminator yet") << "004:Hello" << QStringList{};
        QTest::newRow("nothing") << "" << QStringList{};
    }

    void framesOfOneArrival()
    {
        QFETCH(QString, arrival);
        QFETCH(QStringList, frames);
        FrameReader reader;
        QCOMPARE(feedAll(reader, {arrival}), frames);
        // None of these arrivals comes near the length limit, so the reader must still be usable
        // after each one.
        QVERIFY(!reader.overflowed());
    }

    // The longest lists a game sends, the whole of the largest stockpile in an answer or an
    // order, pass the reader whole, in the arrivals a socket gives.
    void theLongestListsPass()
    {
        // The names number 32767, the top of the 16-bit range that readNumber accepts, and each
        // name has the longest length allowed. The resulting frame is the largest list message
        // these two types can encode.
        const QStringList names(32767, QString(Protocol::maxNameLength, u'N'));
        for (const Protocol::Message& message :
             {Protocol::Message(Protocol::StockList{QStringLiteral("99"), names}),
              Protocol::Message(Protocol::StockOrder{names})}) {
            const QString frame = Protocol::encode(message);
            FrameReader reader;
            QStringList frames;
            // Arrivals of 65536 characters stand in for socket reads. Every feed must succeed, so
            // maxFrameLength has to be at least as large as this frame.
            for (qsizetype at = 0; at < frame.size(); at += 65536)
                QVERIFY(reader.feed(frame.mid(at, 65536), &frames));
            QCOMPARE(frames.size(), 1);
            // The encoded lists contain no "+", so the reader gives exactly one frame, and
            // decoding it gives back the same message.
            QCOMPARE(Protocol::decode(frames.first()), std::optional(message));
        }
    }

    void unfinishedFrameIsBounded_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("piece");
        QTest::addColumn<bool>("accepted");
        const qsizetype limit = FrameReader::maxFrameLength;
        // Twice the limit is more than the whole sent text, 7 + length characters, so each row
        // marked whole delivers everything in one feed.
        const qsizetype whole = limit * 2;
        QTest::newRow("one arrival, one below the limit") << limit - 1 << whole << true;
        QTest::newRow("one arrival, at the limit") << limit << whole << true;
        QTest::newRow("one arrival, one past the limit") << limit + 1 << whole << false;
        // Arrivals of 4096 characters check that the limit counts text that has built up over many
        // feeds, not just the size of one arrival.
        QTest::newRow("4 KiB arrivals, at the limit") << limit << qsizetype(4096) << true;
        QTest::newRow("4 KiB arrivals, one past the limit")
            << limit + 1 << qsizetype(4096) << false;
    }

    // A finished frame and then `length` characters that never end, in arrivals of `piece`
    // characters: the text of an unfinished frame may reach the limit, not pass it.
    void unfinishedFrameIsBounded()
    {
        QFETCH(qsizetype, length);
        QFETCH(qsizetype, piece);
        QFETCH(bool, accepted);
        // "004:" plus length - 4 letters makes the unfinished frame exactly `length` characters
        // long. With length = maxFrameLength that frame is accepted, and with maxFrameLength + 1
        // it is refused.
        const QString unfinished = "004:" + QString(length - 4, u'x');
        const QString sent = "004:Hi+" + unfinished;
        FrameReader reader;
        QStringList frames;
        QStringList last;
        bool ok = true;
        // The loop stops at the first failing feed, so `last` ends up holding only what that
        // failing feed gave.
        for (qsizetype at = 0; at < sent.size() && ok; at += piece) {
            last.clear();
            ok = reader.feed(sent.mid(at, piece), &last);
            frames += last;
        }
        QCOMPARE(ok, accepted);
        QCOMPARE(reader.overflowed(), !accepted);
        if (!accepted) {
            // A feed that overflows gives no frames, even "004:Hi" when it was finished earlier in
            // that same single arrival.
            QVERIFY(last.isEmpty());
            // Spent: not even a terminator brings the lost frame or later ones back.
            QVERIFY(!reader.feed(QStringLiteral("+001:+"), &last));
            QVERIFY(last.isEmpty());
            return;
        }
        QCOMPARE(frames, QStringList{"004:Hi"});
        frames.clear();
        QVERIFY(reader.feed(QStringLiteral("+001:+"), &frames));
        QCOMPARE(frames.size(), 2);
        // The frame that was exactly at the limit comes out whole. The limit therefore counts the
        // frame's characters without its terminator.
        QCOMPARE(frames[0].size(), length);
        QVERIFY(frames[0] == unfinished);
        QCOMPARE(frames[1], QStringLiteral("001:"));
    }

    // The code is read from at most the first three characters. Up to two leading spaces may come
    // before the digits, only ASCII digits count, and reading stops at the first character that is
    // not a digit. For example, "1234:" gives 123, and "   5:" gives 0 because all three
    // characters read are spaces.
    void codeOf_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("code");
        QTest::newRow("three digits") << "045:1" << 45;
        QTest::newRow("hello") << "001:" << 1;
        QTest::newRow("one digit then colon") << "4:" << 4;
        QTest::newRow("two digits then colon") << "15:1" << 15;
        QTest::newRow("leading space") << " 15:" << 15;
        QTest::newRow("two leading spaces") << "  7:" << 7;
        QTest::newRow("digit after three spaces") << "   5:" << 0;
        QTest::newRow("a tab is not a space") << "\t4:" << 0;
        QTest::newRow("only the first three characters") << "1234:" << 123;
        QTest::newRow("stops at a letter") << " 1x" << 1;
        QTest::newRow("letters") << "abc" << 0;
        QTest::newRow("empty") << "" << 0;
        QTest::newRow("colon first") << ":004" << 0;
        // A sign is not a digit, so a frame that starts with "-" or "+" has no code.
        QTest::newRow("minus sign") << "-12:" << 0;
        QTest::newRow("plus sign") << "+12:" << 0;
        // Digits from other scripts count as non-digits, even though Unicode gives them numeric
        // values.
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0660\u0661\u0660:") << 0;
        QTest::newRow("fullwidth digits") << QString::fromUtf8("\uff10\uff11\uff10:") << 0;
        QTest::newRow("ascii then other digit") << QString::fromUtf8("1\u0664:") << 1;
    }

    void codeOf()
    {
        QFETCH(QString, frame);
        QFETCH(int, code);
        QCOMPARE(FrameReader::codeOf(frame), code);
    }

    // Every message this program sends as its frame, and back.
    void roundTrip_data()
    {
        using namespace Protocol;
        // Each row carries only an index into catalogue and uses the frame text as the row name,
        // so the message itself never needs to go into a test column.
        QTest::addColumn<int>("index");
        for (int i = 0; i < int(std::size(catalogue)); ++i)
            QTest::newRow(catalogue[i].frame) << i;
    }

    void roundTrip()
    {
        QFETCH(int, index);
        const Example& example = catalogue[index];
        const QString frame = QString::fromLatin1(example.frame);
        // Encoding gives the exact catalogue text, fixed-width padding and terminator included.
        QCOMPARE(Protocol::encode(example.message), frame);
        // Decoding gets the frame with its last character removed, the same form the reader
        // delivers.
        const std::optional<Protocol::Message> decoded = Protocol::decode(frame.chopped(1));
        QVERIFY(decoded);
        QVERIFY(*decoded == example.message);
    }

    // What a peer may send differently from this program and still be understood: a code
    // with a leading space or followed by another character than ":", numbers with or without
    // their padding, any flag other than the one that sets, list text after the last "$".
    void lenientReading_data()
    {
        using namespace Protocol;
        QTest::addColumn<QString>("frame");
        QTest::addColumn<int>("index");
        // Each row adds its expected message to lenientExpected and records that message's index.
        // The append happens first, so size - 1 is the index of that row's message.
        const auto row = [](const char* name, const QString& frame, const Message& message) {
            lenientExpected.append(message);
            QTest::newRow(name) << frame << int(lenientExpected.size() - 1);
        };
        // The list is cleared before any rows are added, so the indices start at zero and match
        // the rows of this run.
        lenientExpected.clear();
        row("leading space in the code", " 04:Hi", ChatLine{"Hi"});
        row("code ended by another character", "45x:1", FirstPlayer{1});
        // A frame that is only a code still decodes: a chat line with nothing after the code is an
        // empty line.
        row("no separator, no payload", "004", ChatLine{""});
        row("unpadded slot", "011:  7 ", CardGiven{7});
        // Only an upper-case "D" sets a marker; every other character clears it, as the next row
        // shows for a lower-case "d".
        row("marker flag other than D", "013:3         X", CardMarked{Marker::Tapped, 3, false});
        row("lower-case d is off", "012:3         d", CardMarked{Marker::Depleted, 3, false});
        // For the hide flag only "R" reveals, so any other letter means hidden.
        row("hide flag other than R", "030:X5", CardHidden{true, 5});
        row("face-down flag other than T", "010:1         2         0         16        t",
            CardPlaced{1, 2, 0, 16, false});
        // A name counts only once a "$" ends it, so a trailing "C" with no "$" after it is
        // dropped.
        row("text after the last $ is no name", "060:A$B$C", StockOrder{{"A", "B"}});
        // Escaped names are unescaped when read, so "%2B" becomes "+" and "%24" becomes "$".
        row("spelt-out names", "006:3         A%2B$B%24$", StockList{"3", {"A+", "B$"}});
        row("empty scrapheap", "008:3    5    ", StatusReply{3, 5, {}});
        // Count fields shorter than their padded width still read correctly, and a missing list
        // means an empty one.
        row("short count fields", "008:3    5", StatusReply{3, 5, {}});
    }

    void lenientReading()
    {
        QFETCH(QString, frame);
        QFETCH(int, index);
        const std::optional<Protocol::Message> decoded = Protocol::decode(frame);
        QVERIFY(decoded);
        QVERIFY(*decoded == lenientExpected[index]);
    }

    // Frames that cannot be obeyed as they stand decode to nothing.
    void unreadable_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::newRow("unknown code") << "099:1";
        QTest::newRow("code 0") << "000:";
        QTest::newRow("no code") << "Hi";
        QTest::newRow("slot not a number") << "011:two";
        // 40000 is past the signed 16-bit top of 32767, so the slot number is refused.
        QTest::newRow("slot past 16 bits") << "080:40000";
        QTest::newRow("placement cut short") << "010:1         2         0         ";
        QTest::newRow("counters cut short") << "032:1         2         3         4         ";
        QTest::newRow("hidden without slot") << "030:H";
        QTest::newRow("status count not a number") << "008:abc  5    A$";
        QTest::newRow("hand count missing") << "041:";
        QTest::newRow("stock request not a number") << "005:all";
        QTest::newRow("placement slot not a number") << "090:x";
        QTest::newRow("placement slot past 16 bits") << "090:99999";
        QTest::newRow("slot match cut short") << "091:7         ";
        QTest::newRow("slot match with more after it") << "091:7         8         9";
        QTest::newRow("slot match not numbers") << "091:seven     eight     ";
        // The link's own frames never reach the game, well formed or not.
        QTest::newRow("resume offer") << "093:";
        // Each link frame here is well formed for LinkFrames, yet Protocol::decode gives nothing
        // for it.
        QTest::newRow("resume answer") << ("094:" + QString(32, u'a'));
        QTest::newRow("count") << "095:12";
        QTest::newRow("rejoin") << ("096:" + QString(32, u'a') + ":3");
        QTest::newRow("refusal") << "097:Go away.";
        QTest::newRow("rejoined") << "098:0";
    }

    void unreadable()
    {
        QFETCH(QString, frame);
        QVERIFY(!Protocol::decode(frame));
    }

    // The link's frames, as a table of this program writes and reads them.
    void linkFrames_data()
    {
        QTest::addColumn<QString>("frame");
        QTest::addColumn<LinkFrames::Message>("message");
        // The secret used in these rows is 32 characters long and uses only digits and lower-case
        // letters; unreadableLinkFrames_data() shows that shorter secrets and capitals are
        // refused.
        const QString secret = "0123456789abcdef0123456789abcdef";
        QTest::newRow("offer") << "093:+" << LinkFrames::Message(LinkFrames::Offer{});
        QTest::newRow("answer") << ("094:" + secret + "+")
                                << LinkFrames::Message(LinkFrames::Answer{secret});
        // 4294967296 is past 32 bits, so Received holds a wider count than a game slot does.
        QTest::newRow("count") << "095:4294967296+"
                               << LinkFrames::Message(LinkFrames::Received{4294967296});
        QTest::newRow("rejoin") << ("096:" + secret + ":17+")
                                << LinkFrames::Message(LinkFrames::Rejoin{secret, 17});
        // The refusal text is escaped, so a "+" inside it cannot end the frame early.
        QTest::newRow("refusal with a plus") << "097:Not you %2B not now.+"
                                             << LinkFrames::Message(
                                                    LinkFrames::Refused{"Not you + not now."});
        QTest::newRow("rejoined") << "098:0+" << LinkFrames::Message(LinkFrames::Rejoined{0});
    }
    void linkFrames()
    {
        QFETCH(QString, frame);
        QFETCH(LinkFrames::Message, message);
        QCOMPARE(LinkFrames::encode(message), frame);
        const std::optional<LinkFrames::Message> decoded = LinkFrames::decode(frame.chopped(1));
        QVERIFY(decoded);
        QVERIFY(*decoded == message);
        // Every well-formed link frame is also recognised as a link frame by code, separately from
        // decoding it.
        QVERIFY(LinkFrames::isLinkFrame(frame.chopped(1)));
    }

    // A peer's link frame that is not well formed is taken for nothing, and a game frame is no
    // link frame.
    void unreadableLinkFrames_data()
    {
        QTest::addColumn<QString>("frame");
        const QString secret = "0123456789abcdef0123456789abcdef";
        QTest::newRow("offer with a payload") << "093:x";
        QTest::newRow("answer without secret") << "094:";
        QTest::newRow("answer with a short secret") << "094:0123";
        QTest::newRow("answer with capitals") << "094:0123456789ABCDEF0123456789ABCDEF";
        QTest::newRow("answer with more after it") << ("094:" + secret + "0");
        // The count must be plain ASCII digits: no sign, no padding, and no more than 18 digits.
        QTest::newRow("negative count") << "095:-1";
        QTest::newRow("padded count") << "095:12  ";
        QTest::newRow("count past 18 digits") << "095:1234567890123456789";
        QTest::newRow("rejoin without count") << ("096:" + secret + ":");
        QTest::newRow("rejoin without colon") << ("096:" + secret + "5");
        QTest::newRow("rejoin with a short secret") << "096:abc:5";
        QTest::newRow("rejoined not a number") << "098:all";
        // Whether a frame is a link frame is decided by its own code at the start, so a chat line
        // whose text looks like a link frame is still a chat line.
        QTest::newRow("chat line") << "004:098:1";
        // 092 is a code this program uses for its own game messages, so LinkFrames refuses it.
        QTest::newRow("slot exchange") << "092:";
    }
    void unreadableLinkFrames()
    {
        QFETCH(QString, frame);
        QVERIFY(!LinkFrames::decode(frame));
    }

    void padfield_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("field");
        // Text is left-aligned and filled with spaces on the right up to the given width; text
        // already at the width comes back unchanged.
        QTest::newRow("12 in ten") << "12" << 10 << "12        ";
        QTest::newRow("negative in five") << "-7" << 5 << "-7   ";
        QTest::newRow("empty") << "" << 5 << "     ";
        QTest::newRow("full width") << "1234567890" << 10 << "1234567890";
    }

    void padfield()
    {
        QFETCH(QString, text);
        QFETCH(int, width);
        QFETCH(QString, field);
        QCOMPARE(Frame::padfield(text, width), field);
    }

    // Whatever a name or line holds, its frame stays one frame and the peer reads it back as
    // it was written.
    void escapedTextCrossesIntact_data()
    {
        QTest::addColumn<QString>("text");
        QTest::newRow("plus") << "Ann+Bob";
        QTest::newRow("dollar") << "Cash$";
        QTest::newRow("both, repeated") << "++$$+$";
        QTest::newRow("only a plus") << "+";
        QTest::newRow("percent") << "100%";
        // For "%2B", "%24" and "%25" to come back as themselves, escaping has to spell out the
        // percent sign too; otherwise unescaping would turn them into "+", "$" and "%".
        QTest::newRow("spelt-out plus") << "A %2B B";
        QTest::newRow("spelt-out dollar") << "%24";
        QTest::newRow("spelt-out percent") << "%25";
        QTest::newRow("percent before plus") << "%+";
        QTest::newRow("empty") << "";
    }

    void escapedTextCrossesIntact()
    {
        QFETCH(QString, text);
        const QString escaped = Frame::escapeText(text);
        QVERIFY(!escaped.contains(u'+'));
        QVERIFY(!escaped.contains(u'$'));
        FrameReader reader;
        QStringList frames;
        // A hello frame follows in the same arrival, so escaped text that ended the frame early
        // would give more than two frames.
        QVERIFY(reader.feed("002:" + escaped + "+001:+", &frames));
        QCOMPARE(frames.size(), 2);
        // mid(4) skips the "002:" code before the payload is unescaped.
        QCOMPARE(Frame::unescapeText(frames[0].mid(4)), text);
        QCOMPARE(frames[1], QStringLiteral("001:"));
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        // A field may have spaces on either side, but not inside it. The value must be a plain
        // decimal number, in ASCII digits with an optional minus sign, that fits in a signed
        // 16-bit integer.
        QTest::newRow("padded") << "12        " << true << 12;
        QTest::newRow("unpadded") << "7" << true << 7;
        QTest::newRow("negative") << "-300      " << true << -300;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("spaces both sides") << "  42  " << true << 42;
        QTest::newRow("16-bit top") << "32767" << true << 32767;
        QTest::newRow("16-bit bottom") << "-32768" << true << -32768;
        QTest::newRow("past 16-bit top") << "32768" << false << 0;
        QTest::newRow("past 16-bit bottom") << "-32769" << false << 0;
        // 4294967297 is past both the 16-bit and the 32-bit range, and it must be refused rather
        // than read as a smaller number.
        QTest::newRow("past 32-bit") << "4294967297" << false << 0;
        QTest::newRow("digit then letter") << "1a" << false << 0;
        QTest::newRow("letters") << "abc       " << false << 0;
        QTest::newRow("space inside") << "1 2" << false << 0;
        QTest::newRow("hexadecimal") << "0x10" << false << 0;
        QTest::newRow("fraction") << "1.5" << false << 0;
        QTest::newRow("empty") << "" << false << 0;
        QTest::newRow("only spaces") << "          " << false << 0;
        QTest::newRow("arabic-indic digits") << QString::fromUtf8("\u0661\u0662") << false << 0;
    }

    void readNumber()
    {
        QFETCH(QString, field);
        QFETCH(bool, ok);
        QFETCH(int, value);
        int read = 0;
        QCOMPARE(Frame::readNumber(field, &read), ok);
        // The value read is checked only when reading succeeds; after a failure the test asks
        // nothing of it.
        if (ok)
            QCOMPARE(read, value);
    }
};

// No application object is created, because none of these tests uses widgets, sockets or the event
// loop.
QTEST_APPLESS_MAIN(TestFrames)
#include "tst_frames.moc"
