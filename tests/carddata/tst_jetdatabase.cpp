// A card database in the Jet (Access) format, as players who hold the full card set have it,
// read by the same database layer as our SQLite files. The fixture is the sample card set with
// the edge cards added, written as Jet 4 by the build's own writer; mdbtools' command-line tools
// check that writer independently.

#include "carddata/carddatabase.h"
#include "carddata/cardschema.h"
#include "carddata/jetcardreader.h"
#include "testsupport/describedcard.h"
#include "testsupport/filesizelimit.h"
#include "tools/cardsource/carddatabasewriter.h"
#include "tools/cardsource/cardsource.h"
#include "tools/jetwriter/jetcardfile.h"

#include <QDateTime>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QProcess>
#include <QStringDecoder>
#include <QStringEncoder>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <functional>

using Reading = CardDatabase::Reading;
using Tables = QList<JetWriter::Table>;
using TableChange = std::function<void(Tables&)>;
using FileChange = std::function<void(QByteArray&)>;
// QTest data columns and QFETCH need each stored type registered with the meta-type system. The
// two std::function aliases carry per-row edits of the tables or of the bytes, and the writer's
// version and row state choose how a file is written.
Q_DECLARE_METATYPE(TableChange)
Q_DECLARE_METATYPE(FileChange)
Q_DECLARE_METATYPE(JetWriter::Version)
Q_DECLARE_METATYPE(JetWriter::RowState)

namespace {

// The ids the browser lists for a query, in order.
QList<qint16> idsOf(const CardDatabase& db, const QString& query, QString* error = nullptr)
{
    // Collects the id of each line queryLines returns. Any error text goes to the caller's
    // pointer, so a caller that passes none sees only the ids, which may be empty.
    QList<qint16> ids;
    for (const CardLine& line : db.queryLines(query, error))
        ids.append(line.id);
    return ids;
}

// Jet 4 page size. The byte-offset helpers below assume it, so the Jet 3 test works out its own
// page size of 2048.
constexpr int pageSize = 4096;
// Path to the Jet 4 fixture, fixed at build time. initTestCase reports it if the file is missing.
const QString jetSample = QStringLiteral(IRONVALE_JET_SAMPLE);

QList<Card> sampleCards()
{
    // The sample cards come from a text list in the data folder. Every test compares against them,
    // so failing to open or parse the list ends the whole run with qFatal.
    QFile file(QStringLiteral(IRONVALE_DATA_DIR "/cards.txt"));
    QList<Card> cards;
    QString error;
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text) ||
        !CardSource::parseCards(QString::fromUtf8(file.readAll()), &cards, &error))
        qFatal("cannot read the sample cards: %s", qPrintable(error));
    // The edge cards follow the sample, so they come last in file order: the long text, the
    // accents, Null and empty littletext, extreme values and flags.
    return cards + CardSource::edgeCards();
}

QByteArray contents(const QString& path)
{
    QFile file(path);
    // A missing or unreadable file yields an empty array, so a comparison against it fails instead
    // of the helper stopping the run.
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

bool save(const QString& path, const QByteArray& bytes)
{
    QFile file(path);
    // Succeeds only if every byte was written; a short write counts as failure.
    return file.open(QIODevice::WriteOnly) && file.write(bytes) == bytes.size();
}

quint32 ownerOf(const QByteArray& file, int page)
{
    // The four bytes at offset 4 of a page hold its owner: the page of the table's definition for
    // a data page, or the tag "LVAL" for long-value pages. Example: page 3 starts at byte 12288,
    // so its owner is read from bytes 12292 to 12295.
    return qFromLittleEndian<quint32>(file.constData() + page * pageSize + 4);
}

// The first page of the given type whose owner field holds `owner` (a table definition's page
// for the table's rows, "LVAL" for long values).
int findPage(const QByteArray& file, char type, quint32 owner)
{
    // Page 0 is skipped, and only whole pages are scanned, so a trailing partial page is never
    // looked at. The first match wins, which for the card table is its first data page in file
    // order.
    for (int page = 1; page < file.size() / pageSize; ++page) {
        if (file[page * pageSize] == type && ownerOf(file, page) == owner)
            return page;
    }
    qFatal("no such page in the fixture");
}

// The writer puts the catalog on page 2 and the tables' definitions after it, in order.
constexpr quint32 cardTablePage = 3;
// The tag's four ASCII bytes are read the same way ownerOf reads a page, so a long-value page's
// owner field compares equal to this number.
const quint32 longValueOwner = qFromLittleEndian<quint32>("LVAL");

JetWriter::Table& tableNamed(Tables& tables, const QString& name)
{
    // The returned reference points into the list and stays valid only while the list is not
    // resized. A name that is not there stops the run.
    for (JetWriter::Table& table : tables) {
        if (table.name == name)
            return table;
    }
    qFatal("no table %s", qPrintable(name));
}

int columnIndex(const JetWriter::Table& table, const QString& name)
{
    // Matching is exact and case-sensitive, and the first column of that name wins.
    for (qsizetype i = 0; i < table.columns.size(); ++i) {
        if (table.columns[i].name == name)
            return int(i);
    }
    qFatal("no column %s", qPrintable(name));
}

void dropColumn(Tables& tables, const QString& table, const QString& column)
{
    JetWriter::Table& changed = tableNamed(tables, table);
    const int at = columnIndex(changed, column);
    // The value at the same index is removed from every row, so rows stay aligned with the
    // remaining columns. Removing only the definition would shift each later value into the wrong
    // column.
    changed.columns.removeAt(at);
    for (QVariantList& row : changed.rows)
        row.removeAt(at);
}

void setValue(Tables& tables, qint16 id, const QString& column, const QVariant& value)
{
    // Only the card table is edited. Each row's first value is taken as its id, the id column's
    // place in the writer's layout. Every row with that id is changed, and an id that is not there
    // changes nothing.
    JetWriter::Table& cards = tableNamed(tables, QStringLiteral("ironvale2"));
    for (QVariantList& row : cards.rows) {
        if (row[0].toInt() == id)
            row[columnIndex(cards, column)] = value;
    }
}

// A page of a long text's chain (a long-value page whose one row begins with the address of the
// next page) made to hold a link to itself and nothing more. libmdb read on from the row to
// itself for ever.
void linkLongValueToItself(QByteArray& file)
{
    // A candidate must be a data page (type byte 1) owned by "LVAL" whose first row begins with
    // the address of the following page: page number shifted left 8 bits, row 0. Example: on page
    // 7 the row would begin with 0x800. The first such page is the one changed.
    for (int page = 1; page < file.size() / pageSize; ++page) {
        char* bytes = file.data() + page * pageSize;
        if (bytes[0] != '\x01' || ownerOf(file, page) != longValueOwner)
            continue;
        const quint16 start = qFromLittleEndian<quint16>(bytes + 14);
        if (qFromLittleEndian<quint32>(bytes + start) != quint32(page + 1) << 8)
            continue;
        // The first row's offset at bytes 14 and 15 is moved to the page's last four bytes, so the
        // row now holds only a link. The page's own number shifted by 8 is written there, naming
        // row 0 of this same page. On page 7 that puts 0x700 in bytes 4092 to 4095.
        qToLittleEndian<quint16>(pageSize - 4, bytes + 14);
        qToLittleEndian<quint32>(quint32(page) << 8, bytes + pageSize - 4);
        return;
    }
    qFatal("no chain of long-value pages in the fixture");
}

QString opening(const QString& path)
{
    const QFileInfo info(path);
    // Every open error the tests check begins with this prefix, the file name and then its folder
    // in native separators. The test rows give only the reason that follows it.
    return QStringLiteral("The card database \"%1\" in the folder \"%2\" cannot be opened: ")
        .arg(info.fileName(), QDir::toNativeSeparators(info.absolutePath()));
}

// Fields of one CSV record as mdb-export writes them: quoted text with doubled quotes, which may
// hold line breaks.
QList<QStringList> parseCsv(const QString& text)
{
    QList<QStringList> records;
    QStringList record;
    QString field;
    bool quoted = false;
    // A character-by-character state machine. Inside quotes, a doubled quote yields one quote and
    // a single quote closes the field; commas and line breaks are kept as text. Outside quotes, a
    // comma ends a field and a line break ends a record. A record is stored only at an unquoted
    // line break, so a last line without one is not returned.
    for (qsizetype i = 0; i < text.size(); ++i) {
        const QChar c = text[i];
        if (quoted) {
            if (c == u'"' && i + 1 < text.size() && text[i + 1] == u'"') {
                field += u'"';
                ++i;
            } else if (c == u'"') {
                quoted = false;
            } else {
                field += c;
            }
        } else if (c == u'"') {
            quoted = true;
        } else if (c == u',') {
            record.append(field);
            field.clear();
        } else if (c == u'\n') {
            record.append(field);
            records.append(record);
            record.clear();
            field.clear();
        } else {
            field += c;
        }
    }
    return records;
}

QString run(const QString& program, const QStringList& arguments, int* exitCode = nullptr)
{
    QProcess process;
    process.start(program, arguments);
    // Each run gets up to 60 seconds. A timeout, a crash or a failure to start stops the whole
    // run, since the output compared would mean nothing.
    if (!process.waitForFinished(60000) || process.exitStatus() != QProcess::NormalExit)
        qFatal("%s did not run: %s", qPrintable(program), qPrintable(process.errorString()));
    // With an exitCode pointer the caller judges the exit code itself. Without one, any nonzero
    // code ends the run and prints the tool's standard error.
    if (exitCode)
        *exitCode = process.exitCode();
    else if (process.exitCode() != 0)
        qFatal("%s failed: %s", qPrintable(program), process.readAllStandardError().constData());
    // Only standard output is returned, decoded as UTF-8.
    return QString::fromUtf8(process.readAllStandardOutput());
}

} // namespace

class TestJetDatabase : public QObject
{
    Q_OBJECT

private:
    // All files the tests write go here; QTemporaryDir removes the folder when the test object is
    // destroyed.
    QTemporaryDir m_dir;
    // The sample plus the edge cards, loaded once in initTestCase. Each test that writes a Jet
    // file builds it from these.
    QList<Card> m_cards;
    // The same cards written by the program's SQLite writer: the reference every Jet reading is
    // compared with. Despite its .mdb name, the import refuses it as not Jet, judging by content.
    QString m_sqlite;

    // Whether mdb-export lists the card table as these cards, value for value.
    bool mdbExportGives(const QString& path, const QList<Card>& cards)
    {
        // mdb-export writes the table as CSV: a header of column names, then one line per row.
        // parseCsv turns that into records.
        const QList<QStringList> records = parseCsv(run("mdb-export", {path, "ironvale2"}));
        // The checks run in a lambda because QCOMPARE returns from its function on failure, which
        // only compiles in a void function. The failure state is read back once the lambda
        // returns.
        [&] {
            // One header record plus one per card, so any extra row, missing row or deleted row
            // still listed shows up here.
            QCOMPARE(records.size(), cards.size() + 1);
            QStringList header;
            for (const CardSchema::Column& column : CardSchema::tables()[0].columns)
                header.append(column.name);
            // The header must list the card table's columns in schema order, with the schema's
            // exact names.
            QCOMPARE(records[0], header);
            for (qsizetype i = 0; i < cards.size(); ++i) {
                QStringList expected;
                // Each value is compared as text, as the CSV carries it, against what cardValues
                // gives for the card in the same position. Order matters as well as content.
                for (const QVariant& value : cardValues(cards[i]))
                    expected.append(value.toString());
                QCOMPARE(records[i + 1], expected);
            }
        }();
        return !QTest::currentTestFailed();
    }

    QString writeJet(const Tables& tables)
    {
        // A counter shared by every call gives each call its own file, variant1.mdb, variant2.mdb
        // and so on, so no test overwrites a file another test still uses.
        static int count = 0;
        const QString path = m_dir.filePath(QStringLiteral("variant%1.mdb").arg(++count));
        QString error;
        // A test cannot go on without its file, so a writer failure ends the run.
        if (!JetWriter::write(path, tables, &error))
            qFatal("%s", qPrintable(error));
        return path;
    }

    // The sample's tables as `tableChange` leaves them, written, then its bytes as
    // `fileChange` leaves them.
    QString writeDamagedJet(const TableChange& tableChange, const FileChange& fileChange)
    {
        // Tables are changed before writing, for damage the writer can express, and bytes after
        // it, for damage only raw editing can make. A failed save ends the run.
        Tables tables = JetCardFile::tables(m_cards);
        tableChange(tables);
        const QString path = writeJet(tables);
        QByteArray bytes = contents(path);
        fileChange(bytes);
        if (!save(path, bytes))
            qFatal("%s cannot be written", qPrintable(path));
        return path;
    }

private slots:
    void initTestCase()
    {
        // The fixture is made by a separate CTest fixture. Without it every comparison would fail,
        // so its absence is reported here with the reason.
        QVERIFY2(QFile::exists(jetSample), "the Jet fixture is made by the CTest fixture jet");
        m_cards = sampleCards();
        m_sqlite = m_dir.filePath(QStringLiteral("sample.mdb"));
        QString error;
        // The SQLite reference is written once, for all tests.
        QVERIFY2(writeCardDatabase(m_sqlite, m_cards, &error), qPrintable(error));
    }

    void recognisesTheFormatByItsFirstBytes_data()
    {
        QTest::addColumn<QByteArray>("start");
        QTest::addColumn<JetCardReader::Kind>("kind");
        // Twenty bytes of the Jet header. The byte after them, at offset 0x14, gives the version:
        // 0 for Jet 3, 1 for Jet 4, and 2, or 3 under the ACE name, for later formats.
        const QByteArray jet("\0\1\0\0Standard Jet DB\0", 20);
        QTest::newRow("Jet 3") << jet + '\0' << JetCardReader::Kind::Jet3;
        QTest::newRow("Jet 4") << jet + '\1' << JetCardReader::Kind::Jet4;
        QTest::newRow("Access 2007") << jet + '\2' << JetCardReader::Kind::Later;
        QTest::newRow("ACE") << QByteArray("\0\1\0\0Standard ACE DB\0\3", 21)
                             << JetCardReader::Kind::Later;
        // The first 100 bytes of a real SQLite file.
        QTest::newRow("SQLite") << contents(m_sqlite).left(100) << JetCardReader::Kind::NotJet;
        // The twenty header bytes with no version byte after them: too short to tell, so read as
        // not Jet.
        QTest::newRow("cut short") << jet << JetCardReader::Kind::NotJet;
        // Text that contains the words but not the leading bytes before them.
        QTest::newRow("text") << QByteArray("Standard Jet DB, said the label")
                              << JetCardReader::Kind::NotJet;
    }

    void recognisesTheFormatByItsFirstBytes()
    {
        QFETCH(QByteArray, start);
        QFETCH(JetCardReader::Kind, kind);
        // Each row overwrites the same file, so no row reads another row's bytes.
        const QString path = m_dir.filePath(QStringLiteral("start.mdb"));
        QVERIFY(save(path, start));
        QCOMPARE(JetCardReader::recognise(path), kind);
        // The fixture must read as Jet 4 in every row, whatever the row's bytes.
        QCOMPARE(JetCardReader::recognise(jetSample), JetCardReader::Kind::Jet4);
    }

    void readsEveryCardAsTheSqliteFileHoldsIt_data()
    {
        QTest::addColumn<Reading>("reading");
        QTest::newRow("all cards") << Reading::AllCards;
        QTest::newRow("on demand") << Reading::OnDemand;
    }

    void readsEveryCardAsTheSqliteFileHoldsIt()
    {
        QFETCH(Reading, reading);
        CardDatabase jet;
        CardDatabase sqlite;
        QString error;
        // The Jet file opens in the row's reading mode; the SQLite reference always opens in the
        // default mode.
        QVERIFY2(jet.open(jetSample, &error, reading), qPrintable(error));
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        QCOMPARE(sqlite.cards().size(), m_cards.size());
        // In on-demand reading, cards() is not held to the full count; only lookups by id are
        // checked there.
        if (reading == Reading::AllCards)
            QCOMPARE(jet.cards().size(), m_cards.size());
        // Every card in the SQLite reference must be found by id in the Jet file and be described
        // identically, field for field.
        for (const Card& card : sqlite.cards()) {
            const Card* fromJet = jet.card(card.id);
            QVERIFY2(fromJet, qPrintable(QString::number(card.id)));
            QCOMPARE(described(*fromJet), described(card));
        }
        // Id 0 is in neither file, so a lookup of it must return null rather than some card.
        QVERIFY(!jet.card(0));
    }

    void readsTheEdgeRows()
    {
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(jetSample, &error), qPrintable(error));

        const Card* chronicle = db.card(32000);
        QVERIFY(chronicle);
        // A 20000-character text must come back whole through the long-value pages, last character
        // included, with letters beyond Latin-1 inside it.
        QCOMPARE(chronicle->cardText.size(), 20000);
        QVERIFY(chronicle->cardText.endsWith(QStringLiteral("!")));
        QVERIFY(chronicle->cardText.contains(QStringLiteral("Łódź, Волк, €")));

        const Card* accented = db.card(32001);
        QVERIFY(accented);
        QCOMPARE(accented->name, QStringLiteral("Ānanda Łódź Sentinel"));
        QCOMPARE(accented->expansion, QStringLiteral("Édition Spéciale"));
        QCOMPARE(accented->artist, QStringLiteral("Zoë Ångström"));
        QCOMPARE(accented->littleText, QStringLiteral("2x Лазер, 1x Ракета"));
        // Accents, Cyrillic and the euro sign check that Jet 4 text is decoded as Unicode in each
        // text field.
        QCOMPARE(accented->cardText, QStringLiteral("Ѐ, Ā and € mark it; «Ærø» too."));

        // Card 32002 has a Null littletext and card 32003 an empty one; the two must stay
        // distinct.
        QVERIFY(db.card(32002)->littleTextIsNull);
        QVERIFY(!db.card(32003)->littleTextIsNull);
        QCOMPARE(db.card(32003)->littleText, QString());

        const Card* negative = db.card(-12);
        QVERIFY(negative);
        // Negative values survive in each numeric field; -32768 is the lowest 16-bit value.
        QCOMPARE(negative->cost, -1);
        QCOMPARE(negative->costA, -2);
        QCOMPARE(negative->mass, -35);
        QCOMPARE(negative->attack, -32768);
        QVERIFY(negative->has(CardFlag::Unique));
        QVERIFY(negative->has(CardFlag::Mercenary));
        QVERIFY(!negative->has(CardFlag::Wolf));

        // Card 32767 has every flag set, that is, the low cardFlagCount bits (7 if there were
        // three flags). Card -32768 has none.
        QCOMPARE(db.card(32767)->flags, (quint64(1) << cardFlagCount) - 1);
        QCOMPARE(db.card(-32768)->flags, quint64(0));
    }

    // Jet 3 keeps text in the code page the file names: bytes 0x80 to 0xFF mean other letters
    // in each. Long rows carry a table of where their offsets pass each 256 bytes.
    void readsJet3TextInItsCodePage_data()
    {
        QTest::addColumn<int>("codePage");
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("text");
        QTest::newRow("Western European") << 1252 << QStringLiteral("Zoë Ångström’s Œuvre")
                                          << QStringLiteral("Costs €3 — “quoted”… and ß, ñ, ø.");
        QTest::newRow("Cyrillic") << 1251 << QStringLiteral("Ёжик Волк")
                                  << QStringLiteral("Стоимость: №5 — «Ракета», ї, ў.");
    }

    void readsJet3TextInItsCodePage()
    {
        QFETCH(int, codePage);
        QFETCH(QString, name);
        QFETCH(QString, text);
        // Jet 3 names its code page by number, while Qt's codecs use "windows-" plus the number,
        // as in "windows-1251".
        const QByteArray codec = "windows-" + QByteArray::number(codePage);
        QStringEncoder encoder(codec.constData());
        QStringDecoder decoder(codec.constData());
        QVERIFY(encoder.isValid() && decoder.isValid());
        // A string the code page can hold survives encoding and decoding unchanged. Anything else
        // would come back altered and could not be written to Jet 3.
        const auto holds = [&](const QString& value) {
            return QString(decoder.decode(encoder.encode(value))) == value;
        };
        QList<Card> cards;
        for (const Card& card : std::as_const(m_cards)) {
            // Only cards whose described fields all fit the code page are kept.
            if (holds(described(card)))
                cards.append(card);
        }
        // More than 150 cards must remain, so the Jet 3 file still holds most of the sample.
        QVERIFY(cards.size() > 150);
        // A copy of the first kept card, given the row's name and text. Its littletext is made
        // non-Null so that the text is written there too.
        Card local = cards.first();
        local.id = 30001;
        local.name = name;
        local.cardText = text;
        local.littleText = text;
        local.littleTextIsNull = false;
        cards.append(local);
        // Rows past 256 and 512 bytes, and a text on a chain of long-value pages.
        Card wide = local;
        // The 250-character littletext and artist take the row past the offsets named above. With
        // a 30-character text, the card text becomes 31 × 200 = 6200 characters.
        wide.id = 30002;
        wide.littleText = QString(250, u'x');
        wide.artist = name.repeated(12).left(250);
        wide.cardText = (text + u'\n').repeated(200);
        cards.append(wide);

        const QString jet = m_dir.filePath(QStringLiteral("jet3-%1.mdb").arg(codePage));
        const QString sqlite = m_dir.filePath(QStringLiteral("sqlite-%1.mdb").arg(codePage));
        QString error;
        // The file is written as Jet 3 in the row's code page, then checked three ways: by our
        // recognition, by mdb-ver, and by mdb-export's values.
        QVERIFY2(JetCardFile::write(jet, cards, &error, {JetWriter::Version::Jet3, codePage}),
                 qPrintable(error));
        QVERIFY2(writeCardDatabase(sqlite, cards, &error), qPrintable(error));
        QCOMPARE(JetCardReader::recognise(jet), JetCardReader::Kind::Jet3);
        QCOMPARE(run("mdb-ver", {jet}).trimmed(), QStringLiteral("JET3"));
        QVERIFY(mdbExportGives(jet, cards));

        CardDatabase fromJet;
        CardDatabase fromSqlite;
        QVERIFY2(fromJet.open(jet, &error), qPrintable(error));
        QVERIFY2(fromSqlite.open(sqlite, &error), qPrintable(error));
        // Both readers must list the cards in the same order, since they are compared by position.
        QCOMPARE(fromJet.cards().size(), cards.size());
        for (qsizetype i = 0; i < cards.size(); ++i)
            QCOMPARE(described(fromJet.cards()[i]), described(fromSqlite.cards()[i]));
        QCOMPARE(fromJet.card(30001)->name, name);
        // The text read back is one character shorter than the 200 copies written, (n + 1) × 200 −
        // 1; for a 30-character text that is 6199.
        QCOMPARE(fromJet.card(30002)->cardText.size(), (text.size() + 1) * 200 - 1);
    }

    void runsTheProgramsQueriesAlike_data()
    {
        QTest::addColumn<QString>("query");
        // Lower-case column names in the program's bracket quoting. The same order clause follows
        // each filtered query.
        const QString order = QStringLiteral(" order by [maintype],[card name]");
        // The browser's own query, with its column names in their usual case.
        QTest::newRow("browser") << "select * from ironvale2 order by [MainType],[Card Name]";
        QTest::newRow("no filter") << "select * from ironvale2 " + order;
        QTest::newRow("rarity and Jump")
            << "select * from ironvale2 where  Rarity = 'Common'  And  Jump = True " + order;
        // The program's dialect: double quotes around a text, here one that begins with an
        // apostrophe, and True and False for flags.
        QTest::newRow("main type in double quotes")
            << "select * from ironvale2 where  MainType = \"'Vude\"  And  banned = False " + order;
        QTest::newRow("costs") << "select * from ironvale2 where  Cost >= 2  And  CostA <  3 " +
                                      order;
        // Includes the edge card -12, whose cost is -1.
        QTest::newRow("negative cost") << "select * from ironvale2 where  Cost <  0 " + order;
        QTest::newRow("affiliations")
            << "select * from ironvale2 where ( [Wolf] = True  Or [Davion] = True  Or "
               "[St Ives] = True )" +
                   order;
        // A single lower-case letter, so both files must agree on whether case matters.
        QTest::newRow("case of a letter")
            << "select * from ironvale2 where  ResourceType = 'm' " + order;
        QTest::newRow("accented expansion")
            << "select * from ironvale2 where  Expansion = \"Édition Spéciale\" " + order;
        QTest::newRow("one card") << "select * from ironvale2 where id = 32000";
        // The id is compared with a quoted text.
        QTest::newRow("one card by an id in quotes") << "select * from ironvale2 where id = '-12'";
        // Ids given in no particular order, with the result sorted by name.
        QTest::newRow("the lines on screen")
            << "select * from ironvale2 where id in (32001, 1, -12, 7, 32000) order by [card name]";
        // SQLite's rowid, which the Jet reading must number the same way.
        QTest::newRow("by the rows' numbers")
            << "select * from ironvale2 where rowid >= 1 order by rowid";
        // Orders near the browser's that SQLite must make itself.
        QTest::newRow("main types told apart by case")
            << "select * from ironvale2 order by [MainType] collate binary,[Card Name]";
        QTest::newRow("main types backwards")
            << "select * from ironvale2 order by [MainType] desc,[Card Name]";
        QTest::newRow("names first") << "select * from ironvale2 order by [Card Name],[MainType]";
        QTest::newRow("in order of id") << "select * from ironvale2 order by id";
        QTest::newRow("in reverse order of id") << "select * from ironvale2 order by id desc";
        // Two reads of the table going on at once, each needing its own rows' pages.
        QTest::newRow("the table joined with itself")
            << "select a.* from ironvale2 a join ironvale2 b on b.id = a.id + 1 "
               "where b.cardtext <> a.cardtext order by a.[card name], a.id";
    }

    void runsTheProgramsQueriesAlike()
    {
        QFETCH(QString, query);
        CardDatabase jet;
        CardDatabase sqlite;
        QString error;
        QVERIFY2(jet.open(jetSample, &error), qPrintable(error));
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        // The SQLite reference sets which ids the Jet file must give, and in what order.
        const QList<qint16> expected = idsOf(sqlite, query, &error);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // An empty result would pass trivially, so each query must select some card.
        QVERIFY(!expected.isEmpty());
        QCOMPARE(idsOf(jet, query, &error), expected);
        QVERIFY2(error.isEmpty(), qPrintable(error));
        // Beyond the ids, each whole row from queryCards must match the reference card with that
        // id.
        const QList<Card> rows = jet.queryCards(query, &error);
        QCOMPARE(rows.size(), expected.size());
        for (const Card& row : rows)
            QCOMPARE(described(row), described(*sqlite.card(row.id)));
    }

    // Cards alike in main type and name, up to the case of their letters or wholly, stay in the
    // order the file holds them, as SQLite keeps them; names beyond ASCII sort by their bytes.
    void listsCardsAlikeInTheBrowsersOrder()
    {
        // Seven names times three main types add 21 cards to the sample, with ids 20000 down to
        // 19980.
        QList<Card> cards = m_cards;
        qint16 id = 20000;
        // "Urban Raider" appears twice, so two names are wholly alike. The others differ from it
        // only in case, an accent or a trailing space.
        for (const QString& name : {QStringLiteral("Urban Raider"), QStringLiteral("urban raider"),
                                    QStringLiteral("Ürban Raider"), QStringLiteral("URBAN RAIDER"),
                                    QStringLiteral("Urban Raider"), QStringLiteral("Urban Räider"),
                                    QStringLiteral("Urban Raider ")}) {
            for (const QString& mainType :
                 {QStringLiteral("Mech"), QStringLiteral("MECH"), QStringLiteral("Méch")}) {
                Card card = m_cards.first();
                // Ids falling as the file goes on, so that the file's order is not theirs.
                card.id = id--;
                card.name = name;
                card.mainType = mainType;
                cards.append(card);
            }
        }
        // The same cards, in the same order, go into a fresh Jet file and a SQLite file.
        const QString jetPath = writeJet(JetCardFile::tables(cards));
        const QString sqlitePath = m_dir.filePath(QStringLiteral("alike.sqlite"));
        QString error;
        QVERIFY2(writeCardDatabase(sqlitePath, cards, &error), qPrintable(error));
        CardDatabase jet;
        CardDatabase sqlite;
        // Both files are opened on demand, so the order comes from the queries rather than from a
        // full read.
        QVERIFY2(jet.open(jetPath, &error, Reading::OnDemand), qPrintable(error));
        QVERIFY2(sqlite.open(sqlitePath, &error, Reading::OnDemand), qPrintable(error));
        // The full browser order and a filtered one. The ids alone carry the order being compared.
        for (const char* query :
             {"select * from ironvale2 order by [MainType],[Card Name]",
              "select * from ironvale2 where [Card Name] like 'urban%' order by [MainType],"
              "[Card Name]"}) {
            const QList<qint16> expected = idsOf(sqlite, QString::fromLatin1(query), &error);
            QVERIFY2(error.isEmpty(), qPrintable(error));
            QCOMPARE(idsOf(jet, QString::fromLatin1(query), &error), expected);
            QVERIFY2(error.isEmpty(), qPrintable(error));
        }
    }

    void readsTheLookupTablesAlike()
    {
        CardDatabase jet;
        CardDatabase sqlite;
        QString error;
        QVERIFY2(jet.open(jetSample, &error), qPrintable(error));
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        // Each lookup table is read through the same query API, so DISTINCT and ORDER BY must
        // behave alike in both files.
        for (const char* query : {"select distinct artist from lkpArtist order by artist",
                                  "select distinct rarity from lkpRarity order by rarity",
                                  "select distinct expansion from lkpExpansion order by expansion",
                                  "select * from lkpSubType"}) {
            const QStringList expected = sqlite.queryTexts(QString::fromLatin1(query));
            // Each lookup must hold more than one value, or the comparison would show nothing
            // about order.
            QVERIFY2(expected.size() > 1, query);
            QCOMPARE(jet.queryTexts(QString::fromLatin1(query)), expected);
        }
    }

    void matchesColumnNamesWhateverTheirCase()
    {
        Tables tables = JetCardFile::tables(m_cards);
        // Example: "Cost" has four letters and becomes "cost"; "CostA" has five and becomes
        // "COSTA".
        for (JetWriter::Column& column : tables[0].columns)
            column.name = column.name.size() % 2 ? column.name.toUpper() : column.name.toLower();
        // tables[1] is lkpArtist, as the missing-table rows show. Its first column is renamed in
        // capitals.
        tables[1].columns[0].name = QStringLiteral("ARTIST");
        const QString path = writeJet(tables);
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(path, &error), qPrintable(error));
        CardDatabase sqlite;
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        // Card 1, the accented edge card and the negative one.
        for (const qint16 id : {qint16(1), qint16(32001), qint16(-12)})
            QCOMPARE(described(*db.card(id)), described(*sqlite.card(id)));
        // The lookup query, written in lower case, must still find the upper-case column and give
        // the artists cardLookups derives.
        QCOMPARE(db.queryTexts("select distinct artist from lkpArtist order by artist"),
                 cardLookups(m_cards).artists);
    }

    // Only littletext may be Null; elsewhere a Null reads as what the programs take for "none".
    void readsNullWhereTheCardTableHasNone()
    {
        Tables tables = JetCardFile::tables(m_cards);
        for (const char* column :
             {"Artist", "cardtext", "Cost", "CostA", "Mass", "Armor", "Structure", "Attack"})
            setValue(tables, 32001, QString::fromLatin1(column), QVariant());
        const QString path = writeJet(tables);
        CardDatabase db;
        QString error;
        QVERIFY2(db.open(path, &error), qPrintable(error));
        const Card* card = db.card(32001);
        QVERIFY(card);
        // Texts read as empty. Cost, Armor, Structure and Attack read as -1, and CostA and Mass as
        // 0. Untouched fields such as the name stay as written.
        QCOMPARE(card->artist, QString());
        QCOMPARE(card->cardText, QString());
        QCOMPARE(card->cost, -1);
        QCOMPARE(card->costA, 0);
        QCOMPARE(card->mass, 0);
        QCOMPARE(card->armor, -1);
        QCOMPARE(card->structure, -1);
        QCOMPARE(card->attack, -1);
        QCOMPARE(card->name, QStringLiteral("Ānanda Łódź Sentinel"));
        // The Null artist is also matched by an empty-string query, and only on that card.
        QCOMPARE(idsOf(db, "select * from ironvale2 where Artist = ''"), QList<qint16>{32001});
    }

    // libmdb hands out text in the character set MDBICONV names; the cards need UTF-8.
    void readsUtf8WhateverMdbiconvSays()
    {
        // An encoding other than UTF-8, set before the database opens.
        qputenv("MDBICONV", "ISO-8859-1");
        CardDatabase db;
        QString error;
        const bool opened = db.open(jetSample, &error);
        // The variable is read and unset before any check, since a failing QVERIFY returns at once
        // and would leave it set for the tests that follow.
        const QByteArray left = qgetenv("MDBICONV");
        qunsetenv("MDBICONV");
        QVERIFY2(opened, qPrintable(error));
        // Opening must leave the caller's setting as it found it.
        QCOMPARE(left, QByteArray("ISO-8859-1"));
        QCOMPARE(db.card(32001)->name, QStringLiteral("Ānanda Łódź Sentinel"));
    }

    void refusesADamagedFile_data()
    {
        QTest::addColumn<TableChange>("tableChange");
        QTest::addColumn<FileChange>("fileChange");
        QTest::addColumn<QString>("reason");
        // A table change and a byte change that do nothing, for rows that damage only one side.
        const TableChange none = [](Tables&) {};
        const FileChange intact = [](QByteArray&) {};

        QTest::newRow("cut within a page")
            << none << FileChange([](QByteArray& file) { file.chop(1000); })
            << "the file ends within a page: it is truncated.";
        QTest::newRow("last page cut off")
            << none << FileChange([](QByteArray& file) { file.chop(pageSize); })
            << "the definition of the table \"lkpSubType\" counts 7 rows, but 0 can be read.";
        QTest::newRow("cut to its definitions")
            << none << FileChange([](QByteArray& file) { file.truncate(9 * pageSize); })
            << "the definition of the table \"ironvale2\" counts 203 rows, but 0 can be read.";
        QTest::newRow("card table missing")
            << TableChange([](Tables& tables) { tables.removeFirst(); }) << intact
            << "the file has no table \"ironvale2\".";
        QTest::newRow("lookup table missing")
            << TableChange([](Tables& tables) { tables.removeAt(2); }) << intact
            << "the file has no table \"lkpRarity\".";
        QTest::newRow("card column missing")
            << TableChange([](Tables& tables) { dropColumn(tables, "ironvale2", "Card Name"); })
            << intact << "the card table \"ironvale2\" lacks the column \"Card Name\".";
        QTest::newRow("three card columns missing")
            << TableChange([](Tables& tables) {
                   for (const char* column : {"Wolf", "id", "littletext"})
                       dropColumn(tables, "ironvale2", column);
               })
            << intact
            << "the card table \"ironvale2\" lacks the columns \"id\", \"littletext\" and "
               "\"Wolf\".";
        QTest::newRow("lookup column missing")
            << TableChange([](Tables& tables) { tables[1].columns[0].name = "Painter"; }) << intact
            << "the table \"lkpArtist\" lacks the column \"artist\".";
        QTest::newRow("an id twice")
            << TableChange([](Tables& tables) { tables[0].rows[1][0] = tables[0].rows[0][0]; })
            << intact << "the card table \"ironvale2\" holds the same id on more than one card.";
        QTest::newRow("an id beyond 16 bits")
            << TableChange([](Tables& tables) {
                   // The id column is widened to a 32-bit type so that 40000 can be written at
                   // all; the reader must then refuse the value as outside 16 bits.
                   tables[0].columns[0].type = JetWriter::Type::LongInteger;
                   tables[0].rows[5][0] = 40000;
               })
            << intact
            << "a card of the table \"ironvale2\" has the id \"40000\", which is not a whole "
               "number from -32768 to 32767.";
        QTest::newRow("no id")
            << TableChange([](Tables& tables) { tables[0].rows[5][0] = QVariant(); }) << intact
            << "a card of the table \"ironvale2\" has the id \"\", which is not a whole number "
               "from -32768 to 32767.";
        // A count no file holds: the rows are found one by one, never made room for at once.
        QTest::newRow("a definition counting more rows than any file holds")
            << none << FileChange([](QByteArray& file) {
                   // Bytes 16 to 19 of the card table's definition hold its row count. The largest
                   // 32-bit value is written there, and the message shows the 203 real rows still
                   // being found.
                   qToLittleEndian<quint32>(0xFFFFFFFF,
                                            file.data() + cardTablePage * pageSize + 16);
               })
            << "the definition of the table \"ironvale2\" counts 4294967295 rows, but 203 can be "
               "read.";
        QTest::newRow("catalog unreadable") << none << FileChange([](QByteArray& file) {
            // Page 2, the catalog, overwritten with zeros.
            file.replace(2 * pageSize, pageSize, QByteArray(pageSize, '\0'));
        }) << "its list of tables cannot be read.";
        QTest::newRow("table definition unreadable")
            << none << FileChange([](QByteArray& file) { file[cardTablePage * pageSize] = '\x01'; })
            << "the definition of the table \"ironvale2\" cannot be read.";
        // A row number beyond the page's rows reads as an empty row, which libmdb took for the
        // table's map of pages and crashed on.
        QTest::newRow("map of pages pointing past a page's rows")
            << none << FileChange([](QByteArray& file) {
                   // Offset 55 of the definition holds the address of the table's map of pages. 1
                   // << 8 | 200 is 456: row 200 of page 1, far past that page's rows.
                   qToLittleEndian<quint32>(1 << 8 | 200,
                                            file.data() + cardTablePage * pageSize + 55);
               })
            << "the definition of the table \"ironvale2\" cannot be read.";
        QTest::newRow("rows of a data page garbled") << none << FileChange([](QByteArray& file) {
            const int page = findPage(file, '\x01', cardTablePage);
            // Bytes 14 to 59, where the page's row offsets lie, are filled with 0xEE.
            for (int at = 14; at < 60; ++at)
                file[page * pageSize + at] = '\xEE';
        }) << "a row of the table \"ironvale2\" cannot be read.";
        QTest::newRow("data page of another type") << none << FileChange([](QByteArray& file) {
            // The first data page's type byte is changed to 4, so its rows are not found. Only the
            // start of the reason is checked, leaving the count that can be read open.
            file[findPage(file, '\x01', cardTablePage) * pageSize] = '\x04';
        }) << "the definition of the table \"ironvale2\" counts 203 rows, but ";
        QTest::newRow("a data page counting more rows than it can hold")
            << none << FileChange([](QByteArray& file) {
                   const int page = findPage(file, '\x01', cardTablePage);
                   // Bytes 12 and 13 of a data page hold its row count. 32767 rows of two-byte
                   // offsets would need 65534 bytes, far more than a 4096-byte page.
                   qToLittleEndian<quint16>(0x7FFF, file.data() + page * pageSize + 12);
               })
            << "a page of the table \"ironvale2\" counts more rows than it can hold.";
        // The card table's first row, its second text starting before its first: the first
        // would be of negative length.
        QTest::newRow("a row whose values run backwards")
            << none << FileChange([](QByteArray& file) {
                   char* page = file.data() + findPage(file, '\x01', cardTablePage) * pageSize;
                   // One bit per column, rounded up to whole bytes; 20 columns, for example, would
                   // need 3 bytes.
                   const int nullMaskSize = (int(CardSchema::tables()[0].columns.size()) + 7) / 8;
                   // The row ends with the page; before its null mask, the count of variable
                   // values, then where each begins, the first last.
                   char* firstStart = page + pageSize - nullMaskSize - 4;
                   // The second value's start, in the two bytes before the first's, is set two
                   // below the first's start. The first value's length then comes out at -2, and
                   // Card Name is that first variable value.
                   qToLittleEndian<quint16>(qFromLittleEndian<quint16>(firstStart) - 2,
                                            firstStart - 2);
               })
            << "the value in the column \"Card Name\" of a row of the table \"ironvale2\" "
               "cannot be read.";
        QTest::newRow("a long value that links back to itself")
            << none << FileChange(linkLongValueToItself)
            << "the value in the column \"cardtext\" of a row of the table \"ironvale2\" cannot "
               "be read.";
        QTest::newRow("long values lost")
            << none << FileChange([](QByteArray& file) {
                   // The first long-value page is zeroed, cutting the chain, so the card text that
                   // needs it cannot be read.
                   const int page = findPage(file, '\x01', longValueOwner);
                   file.replace(page * pageSize, pageSize, QByteArray(pageSize, '\0'));
               })
            << "the value in the column \"cardtext\" of a row of the table \"ironvale2\" cannot "
               "be read.";
    }

    void refusesADamagedFile()
    {
        QFETCH(TableChange, tableChange);
        QFETCH(FileChange, fileChange);
        QFETCH(QString, reason);
        // Each row's damage is written to a new file.
        const QString path = writeDamagedJet(tableChange, fileChange);

        // Both reading modes must refuse the file at open, not later when a card is asked for.
        for (const Reading reading : {Reading::AllCards, Reading::OnDemand}) {
            CardDatabase db;
            QString error;
            QVERIFY(!db.open(path, &error, reading));
            // The reason must follow the common prefix directly, so the message names the file and
            // folder first.
            QVERIFY2(error.startsWith(opening(path) + reason), qPrintable(error));
            // After a failed open the database holds nothing: it is not open, has no cards and
            // finds no card by id.
            QVERIFY(!db.isOpen());
            QVERIFY(db.cards().isEmpty());
            QVERIFY(!db.card(1));
        }
    }

    // Access marks a deleted row in its page's offsets, and moves a row that outgrew its page
    // elsewhere, leaving its new address behind (the moved copy marked deleted, so that a walk
    // of the pages meets it once). A deleted row is no card; a moved one is read at its new
    // place.
    void readsPastDeletedAndMovedRows()
    {
        QByteArray file = contents(jetSample);
        // The card table's first data page. Its header holds the row count at byte 12 and the row
        // offsets from byte 14.
        const int page = findPage(file, '\x01', cardTablePage);
        char* rows = file.data() + page * pageSize + 12;
        // Row n's offset lies at byte 14 + 2n of the page.
        const auto offsetAt = [&](int row) {
            return qFromLittleEndian<quint16>(rows + 2 + 2 * row);
        };
        const auto rowBytes = [&](int row) {
            // Rows fill the page from its end backwards. Row 0 ends at the page end, and each
            // later row ends where the previous one starts; 0x1FFF strips the flag bits from that
            // offset.
            const int end = row == 0 ? pageSize : offsetAt(row - 1) & 0x1FFF;
            return file.mid(page * pageSize + offsetAt(row), end - offsetAt(row));
        };
        // The first row deleted, and the table's count of rows lowered by one.
        qToLittleEndian<quint16>(offsetAt(0) | 0x8000, rows + 2);
        char* rowCount = file.data() + cardTablePage * pageSize + 16;
        // The definition's count at bytes 16 to 19 is lowered so it still equals the rows that can
        // be read. A mismatch between the two is refused at open, as the damaged-file rows show.
        qToLittleEndian<quint32>(qFromLittleEndian<quint32>(rowCount) - 1, rowCount);

        // The second row moved to a page of its own at the end of the file.
        const QByteArray moved = rowBytes(1);
        QByteArray newPage(pageSize, '\0');
        // A data page, type byte 1, owned by the card table's definition and counting one row.
        newPage[0] = 0x01;
        newPage[1] = 0x01;
        qToLittleEndian<quint32>(cardTablePage, newPage.data() + 4);
        qToLittleEndian<quint16>(1, newPage.data() + 12);
        // The single row sits at the page's end and is flagged deleted, so a walk of the pages
        // skips it and meets the card only through the forwarding address.
        qToLittleEndian<quint16>(quint16((pageSize - moved.size()) | 0x8000), newPage.data() + 14);
        newPage.replace(pageSize - moved.size(), moved.size(), moved);
        // The new page's number is the file's current page count, shifted into an address with row
        // 0. With 60 pages, for example, it becomes page 60 and address 0x3C00.
        const quint32 newAddress = quint32(file.size() / pageSize) << 8;
        // The old row's bytes now begin with the new address, and its offset gets the 0x4000 flag
        // that marks it as moved.
        qToLittleEndian<quint32>(newAddress, file.data() + page * pageSize + offsetAt(1));
        qToLittleEndian<quint16>(offsetAt(1) | 0x4000, rows + 4);
        file += newPage;

        const QString path = m_dir.filePath(QStringLiteral("edited.mdb"));
        QVERIFY(save(path, file));
        CardDatabase jet;
        CardDatabase sqlite;
        QString error;
        QVERIFY2(jet.open(path, &error), qPrintable(error));
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        QCOMPARE(jet.cards().size(), m_cards.size() - 1);
        // The first data page's first two rows hold the first two sample cards, so these ids name
        // the deleted card and the moved one.
        QVERIFY(!jet.card(m_cards[0].id));
        for (const Card& card : jet.cards())
            QCOMPARE(described(card), described(*sqlite.card(card.id)));
        QVERIFY(jet.card(m_cards[1].id));
    }

    // Access flags a row it deletes with 0xC000 and keeps its bytes until it reclaims the page's
    // space; then the row's offset has no length, and for the first row of a page it points past
    // the page's end. Such a row is no card, and the rows around it are read as they are.
    void readsPastDeletedAndReclaimedRows_data()
    {
        QTest::addColumn<JetWriter::Version>("version");
        QTest::addColumn<JetWriter::RowState>("state");
        using State = JetWriter::RowState;
        // Each version is tried with each of three states: Access's full deletion flags, 0x8000
        // alone, and a reclaimed row.
        for (const auto& [version, name] :
             {std::pair(JetWriter::Version::Jet3, "Jet 3"), {JetWriter::Version::Jet4, "Jet 4"}}) {
            QTest::addRow("%s, deleted as Access flags it", name) << version << State::Deleted;
            QTest::addRow("%s, deleted with 0x8000 alone", name)
                << version << State::DeletedFlagOnly;
            QTest::addRow("%s, reclaimed", name) << version << State::Reclaimed;
        }
    }

    void readsPastDeletedAndReclaimedRows()
    {
        QFETCH(JetWriter::Version, version);
        QFETCH(JetWriter::RowState, state);
        const bool jet3 = version == JetWriter::Version::Jet3;
        // Jet 3 pages are 2048 bytes and Jet 4 pages 4096; the page scan below steps by the
        // version's size.
        const int size = jet3 ? 2048 : 4096;
        // Jet 3 keeps text in a code page: the cards that Western European holds.
        QStringEncoder encoder("windows-1252");
        QStringDecoder decoder("windows-1252");
        QList<Card> cards;
        for (const Card& card : std::as_const(m_cards)) {
            // Jet 4 takes every card; Jet 3 takes only those whose fields survive code page 1252.
            if (!jet3 ||
                QString(decoder.decode(encoder.encode(described(card)))) == described(card))
                cards.append(card);
        }
        // The first row of the first page, one of the middle and the last.
        const QList<qsizetype> gone = {0, cards.size() / 2, cards.size() - 1};
        Tables tables = JetCardFile::tables(cards);
        // Every row starts live, and the three chosen rows take the row's state, so the rest test
        // reading around them.
        tables[0].rowStates = QList<JetWriter::RowState>(cards.size(), JetWriter::RowState::Live);
        for (const qsizetype row : gone)
            tables[0].rowStates[row] = state;
        const QString jet = m_dir.filePath(QStringLiteral("deleted.mdb"));
        const QString sqlite = m_dir.filePath(QStringLiteral("deleted-sqlite.mdb"));
        QString error;
        QVERIFY2(JetWriter::write(jet, tables, &error, {version, 1252}), qPrintable(error));
        QVERIFY2(writeCardDatabase(sqlite, cards, &error), qPrintable(error));

        // The offset of the card table's first row, as the writer wrote it.
        const QByteArray file = contents(jet);
        // Finds the first data page owned by the card table; the loop relies on one existing.
        int page = 1;
        while (file[page * size] != '\x01' ||
               qFromLittleEndian<quint32>(file.constData() + page * size + 4) != cardTablePage)
            ++page;
        // Jet 3 keeps the first row's offset at byte 10, Jet 4 at byte 14.
        const auto first =
            qFromLittleEndian<quint16>(file.constData() + page * size + (jet3 ? 10 : 14));
        if (state == JetWriter::RowState::Reclaimed)
            QCOMPARE(first, quint16(0xC000 + size));
        else
            QCOMPARE(first & 0xC000, state == JetWriter::RowState::Deleted ? 0xC000 : 0x8000);

        CardDatabase fromJet;
        CardDatabase fromSqlite;
        QVERIFY2(fromJet.open(jet, &error), qPrintable(error));
        QVERIFY2(fromSqlite.open(sqlite, &error), qPrintable(error));
        // Three cards fewer. Each gone card is absent by id, and each other card matches SQLite.
        QCOMPARE(fromJet.cards().size(), cards.size() - gone.size());
        for (qsizetype i = 0; i < cards.size(); ++i) {
            const Card* card = fromJet.card(cards[i].id);
            if (gone.contains(i)) {
                QVERIFY2(!card, qPrintable(cards[i].name));
            } else {
                QVERIFY2(card, qPrintable(cards[i].name));
                QCOMPARE(described(*card), described(*fromSqlite.card(cards[i].id)));
            }
        }
    }

    // Damage that sent libmdb round in a circle for ever, printing a warning at each turn: the
    // import, which opens the file as the programs do, ends at once with a line, or reads a
    // file whose damage lies where no card is.
    void endsInAMessageNeverAHang_data()
    {
        QTest::addColumn<TableChange>("tableChange");
        QTest::addColumn<FileChange>("fileChange");
        QTest::addColumn<QString>("reason");
        // The card table's properties in the catalog: a list whose first record has no length.
        QTest::newRow("table properties that never end") << TableChange([](Tables& tables) {
            // Given as the card table's properties, these bytes form the endless list described
            // above. The row expects the import to succeed, since no card depends on them.
            tables[0].properties = QByteArray("KKD\0\0\0\0\0\x80\0", 10);
        }) << FileChange([](QByteArray&) {}) << QString();
        QTest::newRow("a long value that links back to itself")
            << TableChange([](Tables&) {}) << FileChange(linkLongValueToItself)
            << "the value in the column \"cardtext\" of a row of the table \"ironvale2\" cannot "
               "be read.";
    }

    void endsInAMessageNeverAHang()
    {
        QFETCH(TableChange, tableChange);
        QFETCH(FileChange, fileChange);
        QFETCH(QString, reason);
        const QString path = writeDamagedJet(tableChange, fileChange);
        const QString converted = m_dir.filePath(QStringLiteral("never-a-hang.mdb"));

        QProcess process;
        // The import runs as a separate process, so a hang can be stopped from outside.
        process.start(QStringLiteral(IRONVALE_TOOLS_DIR "/ironvale-data"),
                      {"import", path, converted});
        // Ten seconds at most. A run still going is killed and waited for, so no process outlives
        // the test.
        const bool ended = process.waitForFinished(10000);
        if (!ended) {
            process.kill();
            process.waitForFinished();
        }
        QVERIFY2(ended, "the import still runs after 10 seconds");
        const QByteArray said = process.readAllStandardError();
        // A reader going round in a circle, printing a warning at each turn, would soon pass 1000
        // bytes of standard error. A short message shows it stopped.
        QVERIFY2(said.size() < 1000, said.left(1000).constData());
        if (reason.isEmpty()) {
            // Success: exit code 0, and the converted file holds all the sample cards.
            QCOMPARE(process.exitCode(), 0);
            CardDatabase db;
            QString error;
            QVERIFY2(db.open(converted, &error), qPrintable(error));
            QCOMPARE(db.cards().size(), m_cards.size());
        } else {
            // Failure: exit code 1, with the message naming the file and the reason.
            QCOMPARE(process.exitCode(), 1);
            QVERIFY2(QString::fromUtf8(said).contains(opening(path) + reason), said.constData());
        }
    }

    void refusesLaterAccessFiles()
    {
        QByteArray bytes = contents(jetSample);
        // Offset 0x14 is the version byte; 3 lies beyond the two Jet versions that are read.
        bytes[0x14] = '\3';
        const QString path = m_dir.filePath(QStringLiteral("later.mdb"));
        QVERIFY(save(path, bytes));
        CardDatabase db;
        QString error;
        QVERIFY(!db.open(path, &error));
        QVERIFY2(error.startsWith(opening(path) + "it is a database of Access 2007 or later"),
                 qPrintable(error));
    }

    void neverWritesTheFile()
    {
        const QByteArray before = contents(jetSample);
        const QDateTime modified = QFileInfo(jetSample).lastModified();
        for (const Reading reading : {Reading::AllCards, Reading::OnDemand}) {
            CardDatabase db;
            QString error;
            QVERIFY(db.open(jetSample, &error, reading));
            QVERIFY(db.card(1));
            // A delete through the query API must fail, return no rows and name the read-only
            // state. Card 2 afterwards shows nothing was removed.
            QVERIFY(db.queryCards("delete from ironvale2", &error).isEmpty());
            QVERIFY2(error.contains("readonly"), qPrintable(error));
            QVERIFY(db.card(2));
        }
        // The bytes and the modification time are unchanged after both modes.
        QCOMPARE(contents(jetSample), before);
        QCOMPARE(QFileInfo(jetSample).lastModified(), modified);
    }

    // mdbtools' own tools read the writer's file as the cards it was given: an independent
    // reader for the writer the other tests rely on.
    void mdbtoolsReadWhatTheWriterWrote()
    {
        QCOMPARE(run("mdb-ver", {jetSample}).trimmed(), QStringLiteral("JET4"));
        // With -1, mdb-tables prints one table name per line, in the catalog's order: the card
        // table, then the four lookup tables.
        QCOMPARE(
            run("mdb-tables", {"-1", jetSample}).split(u'\n', Qt::SkipEmptyParts),
            (QStringList{"ironvale2", "lkpArtist", "lkpRarity", "lkpExpansion", "lkpSubType"}));
        QVERIFY(mdbExportGives(jetSample, m_cards));
        // The subtype lookup gives one header record plus one per subtype cardLookups derives.
        const QList<QStringList> subTypes = parseCsv(run("mdb-export", {jetSample, "lkpSubType"}));
        QCOMPARE(subTypes.size(), cardLookups(m_cards).subTypes.size() + 1);
    }

    void convertsToOurForm()
    {
        const QString tool = QStringLiteral(IRONVALE_TOOLS_DIR "/ironvale-data");
        const QString converted = m_dir.filePath(QStringLiteral("converted.mdb"));
        int exitCode = -1;
        // The exit code is checked here rather than inside run, so a failure shows as a test
        // failure instead of ending the run.
        run(tool, {"import", jetSample, converted}, &exitCode);
        QCOMPARE(exitCode, 0);
        // The result is SQLite, whose files begin with the 16-byte "SQLite format 3" header ending
        // in a zero byte.
        QCOMPARE(JetCardReader::recognise(converted), JetCardReader::Kind::NotJet);
        QCOMPARE(contents(converted).left(16), QByteArray("SQLite format 3\0", 16));

        CardDatabase fromCopy;
        CardDatabase sqlite;
        QString error;
        QVERIFY2(fromCopy.open(converted, &error), qPrintable(error));
        QVERIFY2(sqlite.open(m_sqlite, &error), qPrintable(error));
        // The copy must hold the same cards in the same order as the reference, with the subtype
        // lookup and the browser order alike.
        QCOMPARE(fromCopy.cards().size(), sqlite.cards().size());
        for (qsizetype i = 0; i < sqlite.cards().size(); ++i)
            QCOMPARE(described(fromCopy.cards()[i]), described(sqlite.cards()[i]));
        QCOMPARE(fromCopy.queryTexts("select * from lkpSubType"),
                 sqlite.queryTexts("select * from lkpSubType"));
        QCOMPARE(idsOf(fromCopy, "select * from ironvale2 order by [MainType],[Card Name]"),
                 idsOf(sqlite, "select * from ironvale2 order by [MainType],[Card Name]"));
    }

    void convertsNothingItCannotRead_data()
    {
        QTest::addColumn<QString>("source");
        QTest::addColumn<QString>("target");
        QTest::addColumn<QString>("message");
        // Only the paths are fixed here; the damaged file itself is written by the test before
        // each row.
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.mdb"));
        const QString out = m_dir.filePath(QStringLiteral("out.mdb"));
        // The fixture cut short by 10 bytes ends within a page.
        QTest::newRow("damaged") << damaged << out << "it is truncated.";
        QTest::newRow("SQLite") << m_sqlite << out << "not a Jet database";
        // Source and target are the same file, so the tool must refuse before writing anything.
        QTest::newRow("onto itself") << damaged << damaged << "would replace the Jet file";
    }

    void convertsNothingItCannotRead()
    {
        QFETCH(QString, source);
        QFETCH(QString, target);
        QFETCH(QString, message);
        const QString damaged = m_dir.filePath(QStringLiteral("damaged.mdb"));
        // The damaged file is rewritten for each row, so no earlier row can leave it changed.
        QVERIFY(save(damaged, contents(jetSample).chopped(10)));
        const QByteArray before = contents(source);
        // out.mdb is removed first, so its absence afterwards shows this run wrote nothing.
        QFile::remove(m_dir.filePath(QStringLiteral("out.mdb")));

        QProcess process;
        process.start(QStringLiteral(IRONVALE_TOOLS_DIR "/ironvale-data"),
                      {"import", source, target});
        QVERIFY(process.waitForFinished(60000));
        QCOMPARE(process.exitCode(), 1);
        const QString said = QString::fromUtf8(process.readAllStandardError());
        QVERIFY2(said.contains(message), qPrintable(said));
        // The source must be byte for byte as before, including when it was also the target.
        QCOMPARE(contents(source), before);
        QVERIFY(!QFile::exists(m_dir.filePath(QStringLiteral("out.mdb"))));
        // No file named after the target with an added suffix, such as a temporary copy, may be
        // left beside it.
        const QString partial = QFileInfo(target).fileName() + ".*";
        QCOMPARE(QDir(m_dir.path()).entryList({partial}, QDir::Files), QStringList());
    }

    // A disk without room for the converted copy: the import fails, and a former copy stays as
    // it was with nothing of the attempt left beside it.
    void aFullDiskKeepsTheFormerCopy()
    {
        QTemporaryDir dir;
        const QString target = dir.filePath(QStringLiteral("converted.mdb"));
        // A former copy with known bytes, so its survival can be checked.
        QVERIFY(save(target, "former converted copy"));
        QProcess process;
        {
            // The tool inherits the cap.
            const FileSizeLimit fullDisk(8192);
            process.start(QStringLiteral(IRONVALE_TOOLS_DIR "/ironvale-data"),
                          {"import", jetSample, target});
            QVERIFY(process.waitForStarted());
        }
        QVERIFY(process.waitForFinished(60000));
        // Exit code 1, the former copy unchanged, and no other file left in the folder.
        QCOMPARE(process.exitCode(), 1);
        QCOMPARE(contents(target), QByteArray("former converted copy"));
        QCOMPARE(QDir(dir.path()).entryList(QDir::Files), QStringList{"converted.mdb"});
    }
};

// Runs the tests without a GUI application. The moc output is included at the end because the
// QObject class is declared in this source.
QTEST_GUILESS_MAIN(TestJetDatabase)
#include "tst_jetdatabase.moc"
