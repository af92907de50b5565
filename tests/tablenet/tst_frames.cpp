#include "frame.h"
#include "framereader.h"

#include <QTest>

namespace {

// Four frames as a game sends them, then the start of a fifth that has not arrived whole.
const QString placement = "010:" + Frame::padfield("1200", 10) + Frame::padfield("6592", 10) +
                          Frame::padfield("1", 10) + Frame::padfield("-31", 10) + "F";
const QStringList wholeFrames = {"001:", "004:Hi", placement, "004:"};
const QString tail = "015:" + Frame::padfield("2", 10);
const QString stream = "001:+004:Hi+" + placement + "+004:+" + tail;

QStringList feedAll(FrameReader& reader, const QStringList& arrivals)
{
    QStringList frames;
    for (const QString& arrival : arrivals) {
        QStringList got;
        if (!reader.feed(arrival, &got))
            return {QStringLiteral("<overflow>")};
        frames += got;
    }
    return frames;
}

} // namespace

class TestFrames : public QObject
{
    Q_OBJECT

private slots:
    // However the stream is cut into arrivals (three of them, any of which may be empty), the
    // same frames come out in the same order and the unfinished frame waits for its end.
    void everyCutGivesTheSameFrames()
    {
        for (qsizetype first = 0; first <= stream.size(); ++first) {
            for (qsizetype second = first; second <= stream.size(); ++second) {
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
                QCOMPARE(feedAll(reader, {"30        +"}), QStringList{tail + "30        "});
            }
        }
    }

    void singleCharacterArrivals()
    {
        FrameReader reader;
        QStringList arrivals;
        for (const QChar c : stream)
            arrivals.append(QString(c));
        QCOMPARE(feedAll(reader, arrivals), wholeFrames);
        QCOMPARE(feedAll(reader, {"+"}), QStringList{tail});
    }

    void framesOfOneArrival_data()
    {
        QTest::addColumn<QString>("arrival");
        QTest::addColumn<QStringList>("frames");
        QTest::newRow("hello and a chat line") << "001:+004:Hi+" << QStringList{"001:", "004:Hi"};
        QTest::newRow("one empty frame") << "+" << QStringList{""};
        QTest::newRow("two empty frames") << "++" << QStringList{"", ""};
        QTest::newRow("empty between frames")
            << "033:4++080:4+" << QStringList{"033:4", "", "080:4"};
        QTest::newRow("no terminator yet") << "004:Hello" << QStringList{};
        QTest::newRow("nothing") << "" << QStringList{};
    }

    void framesOfOneArrival()
    {
        QFETCH(QString, arrival);
        QFETCH(QStringList, frames);
        FrameReader reader;
        QCOMPARE(feedAll(reader, {arrival}), frames);
        QVERIFY(!reader.overflowed());
    }

    void unfinishedFrameIsBounded_data()
    {
        QTest::addColumn<qsizetype>("length");
        QTest::addColumn<qsizetype>("piece");
        QTest::addColumn<bool>("accepted");
        const qsizetype limit = FrameReader::maxFrameLength;
        const qsizetype whole = limit * 2;
        QTest::newRow("one arrival, one below the limit") << limit - 1 << whole << true;
        QTest::newRow("one arrival, at the limit") << limit << whole << true;
        QTest::newRow("one arrival, one past the limit") << limit + 1 << whole << false;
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
        const QString unfinished = "004:" + QString(length - 4, u'x');
        const QString sent = "004:Hi+" + unfinished;
        FrameReader reader;
        QStringList frames;
        QStringList last;
        bool ok = true;
        for (qsizetype at = 0; at < sent.size() && ok; at += piece) {
            last.clear();
            ok = reader.feed(sent.mid(at, piece), &last);
            frames += last;
        }
        QCOMPARE(ok, accepted);
        QCOMPARE(reader.overflowed(), !accepted);
        if (!accepted) {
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
        QCOMPARE(frames[0].size(), length);
        QVERIFY(frames[0] == unfinished);
        QCOMPARE(frames[1], QStringLiteral("001:"));
    }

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
        QTest::newRow("minus sign") << "-12:" << 0;
        QTest::newRow("plus sign") << "+12:" << 0;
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

    void make_data()
    {
        QTest::addColumn<int>("code");
        QTest::addColumn<QString>("payload");
        QTest::addColumn<QString>("frame");
        QTest::newRow("no payload") << 1 << QString() << "001:+";
        QTest::newRow("chat") << 4 << "Mulligan."
                              << "004:Mulligan.+";
        QTest::newRow("two digits") << 45 << "1"
                                    << "045:1+";
        QTest::newRow("three digits") << 80 << "12"
                                      << "080:12+";
    }

    void make()
    {
        QFETCH(int, code);
        QFETCH(QString, payload);
        QFETCH(QString, frame);
        QCOMPARE(Frame::make(code, payload), frame);
    }

    void padfield_data()
    {
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("width");
        QTest::addColumn<QString>("field");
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
        QVERIFY(reader.feed(Frame::make(2, escaped) + Frame::make(1), &frames));
        QCOMPARE(frames.size(), 2);
        QCOMPARE(Frame::unescapeText(frames[0].mid(4)), text);
        QCOMPARE(frames[1], QStringLiteral("001:"));
    }

    void readNumber_data()
    {
        QTest::addColumn<QString>("field");
        QTest::addColumn<bool>("ok");
        QTest::addColumn<int>("value");
        QTest::newRow("padded") << "12        " << true << 12;
        QTest::newRow("unpadded") << "7" << true << 7;
        QTest::newRow("negative") << "-300      " << true << -300;
        QTest::newRow("leading zeros") << "007" << true << 7;
        QTest::newRow("spaces both sides") << "  42  " << true << 42;
        QTest::newRow("16-bit top") << "32767" << true << 32767;
        QTest::newRow("16-bit bottom") << "-32768" << true << -32768;
        QTest::newRow("past 16-bit top") << "32768" << false << 0;
        QTest::newRow("past 16-bit bottom") << "-32769" << false << 0;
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
        if (ok)
            QCOMPARE(read, value);
    }
};

QTEST_APPLESS_MAIN(TestFrames)
#include "tst_frames.moc"
