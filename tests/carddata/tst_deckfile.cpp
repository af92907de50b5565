/*
 * Tests DeckFile, which writes and reads deck files made of a 92-byte header and 44-byte entries.
 * Each entry holds a little-endian id and count, then a 40-byte name in a single-byte code page.
 * Tests write decks into a QTemporaryDir and compare the raw bytes, or write raw bytes and read
 * them back, checking the decoded fields or the error text on refusal. By default a write keeps
 * bytes past the new end, and Tail::Drop cuts them. A FileSizeLimit in scope makes writes fail, to
 * check that the former file survives. A refused read leaves the caller's Deck or DeckHeader as it
 * was.
 */
#include "carddata/ansitext.h"
#include "carddata/deckfile.h"
#include "testsupport/filesizelimit.h"

#include <QDir>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>

namespace {

// Returns the file's bytes, or an empty array when it cannot be opened.
QByteArray readAll(const QString& path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// Writes raw bytes, truncating, so tests can build files DeckFile itself would not write.
void writeBytes(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly | QIODevice::Truncate));
    file.write(bytes);
}

// Entries get ids 10, 20, 30 … with one copy each and names such as "Card 1"; the prefix lets a
// second deck differ from the first in every name.
Deck deckOf(int entries, const QString& prefix = QStringLiteral("Card"))
{
    Deck deck;
    for (int i = 1; i <= entries; ++i)
        deck.entries.append(
            DeckEntry{qint16(i * 10), 1, QStringLiteral("%1 %2").arg(prefix).arg(i)});
    return deck;
}

} // namespace

class TestDeckFile : public QObject
{
    Q_OBJECT

private slots:
    void newDeckIsTheNinetyTwoByteHeader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("new.ZDK");
        Deck deck;
        QString error;
        // An empty Deck is written as its header alone.
        QVERIFY(DeckFile::write(path, deck, &error));

        // The default deck name is "Untitled" padded with blanks to 40 bytes, the author is 40
        // blanks, then come 12 bytes of numeric fields: 92 bytes in all.
        const QByteArray expected = QByteArray("Untitled") + QByteArray(32, ' ') +
                                    QByteArray(40, ' ') +
                                    QByteArray::fromHex("3C000000FFFF06000100"
                                                        "0000");
        QCOMPARE(readAll(path), expected);
    }

    void entriesFollowTheHeader()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("two.ZDK");
        Deck deck;
        deck.entries = {DeckEntry{237, 4, "Ore Seam"}, DeckEntry{-2, 258, "Négociant"}};
        QString error;
        QVERIFY(DeckFile::write(path, deck, &error));

        const QByteArray bytes = readAll(path);
        // 92 header bytes plus two entries of 44.
        QCOMPARE(bytes.size(), 180);
        // The two bytes at offset 90 end the header and hold the entry count, 2, little-endian.
        QCOMPARE(bytes.mid(90, 2), QByteArray::fromHex("0200"));
        // Each entry is the id then the count, as little-endian 16-bit values: 237 is ED 00, 4 is
        // 04 00.
        QCOMPARE(bytes.mid(92, 4), QByteArray::fromHex("ED000400"));
        QCOMPARE(bytes.mid(96, 40), QByteArray("Ore Seam") + QByteArray(32, ' '));
        // Negative and larger values too: -2 is FE FF and 258 is 02 01.
        QCOMPARE(bytes.mid(136, 4), QByteArray::fromHex("FEFF0201"));
        // Names are one byte per character: é is stored as E9.
        QCOMPARE(bytes.mid(140, 9), QByteArray("N\xE9gociant"));

        Deck back;
        QVERIFY(DeckFile::read(path, &back, &error));
        QCOMPARE(back.entries.size(), 2);
        QCOMPARE(back.entries[1].id, qint16(-2));
        QCOMPARE(back.entries[1].count, qint16(258));
        // The name read back keeps its blank padding, hence the trim.
        QCOMPARE(back.entries[1].name.trimmed(), QStringLiteral("Négociant"));
    }

    void namesAreFortyBytes_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QByteArray>("stored");
        const QString forty = QString(40, u'x');
        // Names fill exactly 40 bytes: longer ones are cut at 40, shorter ones padded with blanks.
        QTest::newRow("exactly 40") << forty << forty.toLatin1();
        QTest::newRow("45 is cut") << (forty + "abcde") << forty.toLatin1();
        QTest::newRow("short is padded") << "Ann" << (QByteArray("Ann") + QByteArray(37, ' '));
        // Characters the single-byte code page lacks become "?".
        QTest::newRow("outside the code page")
            << QStringLiteral("Mag\u0141a \u2603") << (QByteArray("Mag?a ?") + QByteArray(33, ' '));
        // The euro sign has a byte of its own, 80 hex.
        QTest::newRow("euro sign") << QStringLiteral("\u20AC5")
                                   << (QByteArray("\x80"
                                                  "5") +
                                       QByteArray(38, ' '));
    }

    void namesAreFortyBytes()
    {
        QFETCH(QString, name);
        QFETCH(QByteArray, stored);
        // An entry is entrySize bytes: 4 bytes of id and count, then the 40-byte name.
        const QByteArray entry = DeckFile::encodeEntry(DeckEntry{1, 1, name});
        QCOMPARE(entry.size(), DeckFile::entrySize);
        QCOMPARE(entry.mid(4), stored);
        DeckHeader header;
        header.deckName = name;
        // The header's first 40 bytes are the deck name, encoded the same way.
        QCOMPARE(DeckFile::encodeHeader(header).left(40), stored);
        // Decoding gives back what was stored, not the name passed in: a cut or replaced character
        // stays lost.
        QCOMPARE(DeckFile::decodeHeader(DeckFile::encodeHeader(header)).deckName,
                 AnsiText::decode(stored));
    }

    void nulPaddingReadsAsSpaces_data()
    {
        QTest::addColumn<QByteArray>("field");
        QTest::addColumn<QString>("text");
        const QByteArray name("Iron Wolves");
        const QString padded = QStringLiteral("Iron Wolves").leftJustified(40);
        // Trailing NULs read as blanks, so the name comes back padded as if written here.
        QTest::newRow("NULs") << (name + QByteArray(29, '\0')) << padded;
        QTest::newRow("NULs after blanks")
            << (name + QByteArray(5, ' ') + QByteArray(24, '\0')) << padded;
        // A NUL followed by blanks is padding too.
        QTest::newRow("blanks after a NUL") << (name + '\0' + QByteArray(28, ' ')) << padded;
        QTest::newRow("NULs and blanks mixed")
            << (name + QByteArray("\0 \0\0 ", 5) + QByteArray(24, '\0')) << padded;
        // Leading NULs become blanks as well, and the text keeps 40 characters: two blanks, the
        // name, then 27 blanks.
        QTest::newRow("NULs in front")
            << (QByteArray(2, '\0') + name + QByteArray(27, ' ')) << ("  " + padded.left(38));
        // A field of nothing but NULs reads as 40 blanks.
        QTest::newRow("nothing but NULs") << QByteArray(40, '\0') << QString(40, u' ');
        // A NUL with text on both sides is kept as a character; only the NULs after the last word
        // become blanks.
        QTest::newRow("a NUL between words is text")
            << (QByteArray("Iron\0Wolves", 11) + QByteArray(29, '\0'))
            << QStringLiteral("Iron").append(QChar(0)).append("Wolves").leftJustified(40);
    }

    // The deck name, the author and the card names of a file padded by another writer.
    void nulPaddingReadsAsSpaces()
    {
        QFETCH(QByteArray, field);
        QFETCH(QString, text);
        // The same field serves as deck name, author and entry name, so it must be 40 bytes.
        QCOMPARE(field.size(), 40);
        QTemporaryDir dir;
        const QString path = dir.filePath("padded.ZDK");
        // Deck name at 0, author at 40, 12 numeric bytes whose last two give one entry, then that
        // entry's id 5 and count 2, then its name.
        writeBytes(path, field + field + QByteArray::fromHex("3C000000FFFF060001000100") +
                             QByteArray::fromHex("05000200") + field);

        Deck deck;
        QString error;
        QVERIFY2(DeckFile::read(path, &deck, &error), qPrintable(error));
        QCOMPARE(deck.header.deckName, text);
        QCOMPARE(deck.header.author, text);
        QCOMPARE(deck.entries.size(), 1);
        QCOMPARE(deck.entries[0].name, text);
        DeckHeader header;
        // readHeader decodes the deck name the same way read does.
        QVERIFY2(DeckFile::readHeader(path, &header, &error), qPrintable(error));
        QCOMPARE(header.deckName, text);
    }

    void savingFewerEntriesKeepsTheOldTail()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("shrink.ZDK");
        QString error;
        Deck five = deckOf(5);
        QVERIFY(DeckFile::write(path, five, &error));
        // 92 + 5 × 44 = 312.
        QCOMPARE(readAll(path).size(), 312);

        Deck three = deckOf(3);
        // The default write keeps the bytes past the new end, so the file keeps its size.
        QVERIFY(DeckFile::write(path, three, &error));
        QCOMPARE(readAll(path).size(), 312);

        Deck back;
        QVERIFY(DeckFile::read(path, &back, &error));
        // Only the header count says three; the two old entries beyond it are ignored on reading.
        QCOMPARE(back.header.entryCount, qint16(3));
        QCOMPARE(back.entries.size(), 3);
        QCOMPARE(back.entries[2].id, qint16(30));
    }

    // A disk without room for the new deck, as a file size limit makes one: the save fails with
    // the system's words and the former file stays byte for byte, whole decks of any size.
    void aFailedSaveLeavesTheFormerFile_data()
    {
        QTest::addColumn<int>("formerEntries");
        QTest::addColumn<int>("entries");
        QTest::addColumn<bool>("keepTail");
        QTest::addColumn<qint64>("room");

        // 92 + 91 x 44 = 4,096 bytes, and one card more does not fit.
        QTest::newRow("Save, one card more") << 91 << 92 << true << qint64(4096);
        // The same overfull write with the tail dropped, as Save As does.
        QTest::newRow("Save As onto a deck") << 91 << 92 << false << qint64(4096);
        // Even a write that shrinks the deck fails when there is no room at all, and must leave
        // the file intact.
        QTest::newRow("Save of fewer cards, no room at all") << 5 << 3 << true << qint64(0);
        // The whole file would be 92 + 32767 × 44 = 1,441,840 bytes, so the limit stops the write
        // part way through.
        QTest::newRow("Save of the largest deck, cut within")
            << 32767 << 32767 << true << qint64(1048591);
    }

    void aFailedSaveLeavesTheFormerFile()
    {
        QFETCH(int, formerEntries);
        QFETCH(int, entries);
        QFETCH(bool, keepTail);
        QFETCH(qint64, room);

        QTemporaryDir dir;
        const QString path = dir.filePath("deck.ZDK");
        Deck former = deckOf(formerEntries);
        QString error;
        QVERIFY2(DeckFile::write(path, former, &error), qPrintable(error));
        const QByteArray before = readAll(path);

        Deck changed = deckOf(entries, QStringLiteral("Other"));
        bool written = true;
        {
            // The limit lasts only to the end of this block, so the reads and checks after it are
            // not limited.
            const FileSizeLimit fullDisk(room);
            written = DeckFile::write(path, changed, &error,
                                      keepTail ? DeckFile::Tail::Keep : DeckFile::Tail::Drop);
        }
        QVERIFY(!written);
        // The message names the file in native separators and ends with the system's text for the
        // refused write.
        QCOMPARE(error, QStringLiteral("The deck file \"%1\" cannot be written: %2")
                            .arg(QDir::toNativeSeparators(path), FileSizeLimit::refusal()));
        QVERIFY(readAll(path) == before);
        // Nothing of the attempt is left beside it.
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"deck.ZDK"});
    }

    void saveAsReplacesTheFileWhole()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("other.ZDK");
        QString error;
        Deck five = deckOf(5);
        QVERIFY(DeckFile::write(path, five, &error));
        Deck three = deckOf(3, QStringLiteral("Other"));
        // Tail::Drop cuts the file at the new end: 92 + 3 × 44 bytes.
        QVERIFY2(DeckFile::write(path, three, &error, DeckFile::Tail::Drop), qPrintable(error));
        QCOMPARE(readAll(path).size(), 92 + 3 * 44);
    }

    void headerFieldsRoundTrip()
    {
        DeckHeader header;
        header.deckName = "Falcon Talons";
        header.author = "Ann";
        header.maxSize = 75;
        header.universalRules = 1;
        header.clanHouse = 12;
        header.maxCopies = 0;
        header.oneUnique = 0;
        header.entryCount = 9;
        const DeckHeader back = DeckFile::decodeHeader(DeckFile::encodeHeader(header));
        // Strings come back as AnsiText::fitted gives them, padded to 40; numbers come back
        // unchanged.
        QCOMPARE(back.deckName, AnsiText::fitted("Falcon Talons", 40));
        QCOMPARE(back.author, AnsiText::fitted("Ann", 40));
        QCOMPARE(back.maxSize, qint16(75));
        QCOMPARE(back.universalRules, qint16(1));
        QCOMPARE(back.clanHouse, qint16(12));
        QCOMPARE(back.maxCopies, qint16(0));
        QCOMPARE(back.oneUnique, qint16(0));
        QCOMPARE(back.entryCount, qint16(9));
    }

    void damagedFilesAreRefusedWhole_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("problem");
        DeckHeader promisesThree;
        promisesThree.entryCount = 3;
        const QByteArray entry = DeckFile::encodeEntry(DeckEntry{5, 1, "Kept"});
        // A header that promises three entries, but only two follow.
        QTest::newRow("shorter than its count")
            << (DeckFile::encodeHeader(promisesThree) + entry + entry) << "promises 3 entries";
        DeckHeader negative;
        negative.entryCount = -1;
        // A header alone whose count is -1.
        QTest::newRow("negative count") << DeckFile::encodeHeader(negative) << "negative";
        // Under 92 bytes, a file cannot hold a header, and an empty file is refused the same way.
        QTest::newRow("shorter than a header")
            << QByteArray(50, 'x') << "shorter than a deck header";
        QTest::newRow("empty file") << QByteArray() << "shorter than a deck header";
        DeckHeader two;
        two.entryCount = 2;
        // Entry numbers in messages count from 1: the second entry holds -5 copies.
        QTest::newRow("negative copies") << (DeckFile::encodeHeader(two) + entry +
                                             DeckFile::encodeEntry(DeckEntry{6, -5, "Odd"}))
                                         << "entry 2 claims a negative number of copies";
        // Two entries of 32767 and 1 copies would be dealt into a pile of 32768 cards.
        QTest::newRow("more cards than a pile holds")
            << (DeckFile::encodeHeader(two) + DeckFile::encodeEntry(DeckEntry{5, 32767, "Many"}) +
                DeckFile::encodeEntry(DeckEntry{6, 1, "One more"}))
            << "more than 32767 cards";
    }

    void damagedFilesAreRefusedWhole()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, problem);
        QTemporaryDir dir;
        const QString path = dir.filePath("damaged.ZDK");
        writeBytes(path, bytes);

        // The deck starts with two entries, so a refused read can be seen to leave it as it was.
        Deck deck = deckOf(2);
        QString error;
        QVERIFY(!DeckFile::read(path, &deck, &error));
        // The message names both the file and the problem found.
        QVERIFY2(error.contains("damaged.ZDK"), qPrintable(error));
        QVERIFY2(error.contains(problem), qPrintable(error));
        QCOMPARE(deck.entries.size(), 2);
    }

    void missingFileNamesTheFile()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("absent.ZDK");
        DeckHeader header;
        header.deckName = "unchanged";
        QString error;
        // A missing file fails, names the file, and leaves the header untouched.
        QVERIFY(!DeckFile::readHeader(path, &header, &error));
        QVERIFY(error.contains("absent.ZDK"));
        QCOMPARE(header.deckName, QStringLiteral("unchanged"));
    }

    void savedNamesGetTheDeckExtension_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("saved");
        // The extension is added only when the file name has none.
        QTest::newRow("no extension") << "/decks/Wolves"
                                      << "/decks/Wolves.ZDK";
        // A dot in a folder name is not taken for an extension.
        QTest::newRow("a dot in the folder only") << "/decks/v1.2/Wolves"
                                                  << "/decks/v1.2/Wolves.ZDK";
        QTest::newRow("the deck extension") << "/decks/Wolves.ZDK"
                                            << "/decks/Wolves.ZDK";
        // The deck extension is recognised in any case and kept as typed.
        QTest::newRow("in lower case") << "/decks/Wolves.zdk"
                                       << "/decks/Wolves.zdk";
        // Any other extension is left in place, and .ZDK is not appended.
        QTest::newRow("another extension") << "/decks/Wolves.bak"
                                           << "/decks/Wolves.bak";
    }

    void savedNamesGetTheDeckExtension()
    {
        QFETCH(QString, typed);
        QFETCH(QString, saved);
        QCOMPARE(DeckFile::withExtension(typed), saved);
    }

    void emptyDeckIsValidAndExtraBytesAreIgnored()
    {
        QTemporaryDir dir;
        const QString path = dir.filePath("empty.ZDK");
        // A header with the default zero count, then 30 bytes past the entries that reading
        // ignores.
        writeBytes(path, DeckFile::encodeHeader(DeckHeader()) + QByteArray(30, '\x7f'));
        Deck deck = deckOf(4);
        QString error;
        // A successful read replaces the four prior entries with none.
        QVERIFY(DeckFile::read(path, &deck, &error));
        QVERIFY(deck.entries.isEmpty());
    }
};

// Runs the tests under a QCoreApplication without a GUI.
QTEST_GUILESS_MAIN(TestDeckFile)
#include "tst_deckfile.moc"
