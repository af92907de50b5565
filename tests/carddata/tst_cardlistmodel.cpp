/*
 * Tests CardListModel, a list model of card lines that a typed search narrows by name or card
 * text, and that sorts by columns whose values come from a column reader. Each test builds a
 * model, gives it a text reader and/or column reader made by the helpers below, calls setLines,
 * then setSearch or sort, and reads the result as the rows' names or ids(). The text reader hands
 * texts over in parts, one call per part, and an empty part marks the end. The model pulls those
 * parts through the event loop, and tests wait for them with the textsRead signal. Counters in the
 * helpers check how many reads happen and which ids each column read asks for. Counts of
 * modelReset check that the view is told only when the rows change.
 */
#include "carddata/cardlistmodel.h"

#include <QSignalSpy>
#include <QTest>

#include <algorithm>

namespace {

// The query's rows as (id, name) pairs; ids 1 to 5 in this order are the row order until a sort.
const QList<CardLine> lines = {
    {1, "Cinderhound"}, {2, "Ironwarden"}, {3, "Vexling"}, {4, "Ashen Hound"}, {5, "Wolf's Den"}};

// Each text starts with the card's name line, then its rules; "marches", "fast", "cheap" and
// "Command" sit only in texts, so searches for them exercise the text side.
const QHash<qint16, QString> texts = {
    {1, "Cinderhound\nA fast hunter of the Davion marches."},
    {2, "Ironwarden\nWhen Ironwarden alpha strikes, it cannot be repaired."},
    {3, "Vexling\nEnemy units cannot target your Command cards."},
    {4, "Ashen Hound\nA hound of the marches, FAST and cheap."},
    {5, "Wolf's Den\nDraw a card."},
};

// Reads `all` in parts of `size` cards, in id order, then empty parts, as the database does;
// counts the calls in `reads`.
CardListModel::TextReader partsOf(const QHash<qint16, QString>& all, int size = 100,
                                  int* reads = nullptr)
{
    // Sorting the keys makes parts come in ascending id order whatever the hash's own order is, so
    // a part size of 1 gives card 1 first.
    QList<qint16> ids = all.keys();
    std::sort(ids.begin(), ids.end());
    // The lambda is mutable and keeps its own `next`, so each call resumes where the last stopped:
    // with 5 texts and size 2 the calls return ids {1,2}, {3,4}, {5}, then empty hashes from then
    // on. Each copy of the reader carries its own cursor.
    return [all, ids, size, reads, next = qsizetype(0)]() mutable {
        if (reads)
            ++*reads;
        QHash<qint16, QString> part;
        // Stops at `size` entries or at the end of the ids, whichever comes first; past the end
        // the body never runs and the part is empty.
        for (; next < ids.size() && part.size() < size; ++next)
            part.insert(ids[next], all.value(ids[next]));
        return part;
    };
}

// The sort columns of the cards above but the last.
QList<Card> sortKeys()
{
    // Builds a Card holding only the four fields the sort columns use.
    const auto card = [](qint16 id, const QString& type, int cost, const QString& expansion) {
        Card result;
        result.id = id;
        result.mainType = type;
        result.cost = cost;
        result.expansion = expansion;
        return result;
    };
    // Card 5 is left out so a card without keys can be checked in sorting and display; card 3's
    // cost of -1 is the one shown as an empty cost and it sorts lowest by cost.
    return {card(1, "'Vude", 3, "Iron Dawn"), card(2, "Vehicle", 5, "Ashen Marches"),
            card(3, "Vehicle", -1, "Iron Dawn"), card(4, "'Vude", 2, "Crown of Cinders")};
}

// Reads the columns of the cards named from sortKeys(), of all when none is, and notes each
// read's ids.
CardListModel::ColumnReader columnReader(QList<QList<qint16>>* reads = nullptr)
{
    // An empty id list asks for every card, as a sort's read does; `reads` records each request so
    // a test can see which rows were read together.
    return [reads](const QList<qint16>& ids) {
        if (reads)
            reads->append(ids);
        QList<Card> found;
        for (const Card& card : sortKeys()) {
            if (ids.isEmpty() || ids.contains(card.id))
                found.append(card);
        }
        return found;
    };
}

// Collects the first column's display text of each row, top to bottom.
QStringList shown(const CardListModel& model)
{
    QStringList names;
    for (int row = 0; row < model.rowCount(); ++row)
        names.append(model.index(row).data().toString());
    return names;
}

} // namespace

class TestCardListModel : public QObject
{
    Q_OBJECT

private slots:
    void narrowsByNameOrText_data()
    {
        QTest::addColumn<QString>("search");
        QTest::addColumn<QStringList>("expected");
        // An empty search, or one of blanks only, leaves every line shown in query order.
        QTest::newRow("nothing") << ""
                                 << QStringList{"Cinderhound", "Ironwarden", "Vexling",
                                                "Ashen Hound", "Wolf's Den"};
        QTest::newRow("blanks only")
            << "   "
            << QStringList{"Cinderhound", "Ironwarden", "Vexling", "Ashen Hound", "Wolf's Den"};
        // Matching is by substring: "hound" hits the end of one name and a separate word in
        // another.
        QTest::newRow("part of a name") << "hound" << QStringList{"Cinderhound", "Ashen Hound"};
        QTest::newRow("any case") << "IRONW" << QStringList{"Ironwarden"};
        // Only Vexling's text holds "Command", and the match ignores case.
        QTest::newRow("card text only") << "command" << QStringList{"Vexling"};
        QTest::newRow("name or text") << "fast" << QStringList{"Cinderhound", "Ashen Hound"};
        // Each word must match somewhere in the card's name or text, not all in one place: for
        // Cinderhound "marches" comes from its text and "hound" from its name.
        QTest::newRow("every word, anywhere")
            << "marches hound" << QStringList{"Cinderhound", "Ashen Hound"};
        // Words combine with AND: Ashen Hound's text has "fast" but no card has both "fast" and
        // "wolf".
        QTest::newRow("a word no card has") << "fast wolf" << QStringList{};
        // The apostrophe is part of the word, not a separator.
        QTest::newRow("quote inside") << "wolf's" << QStringList{"Wolf's Den"};
    }

    void narrowsByNameOrText()
    {
        QFETCH(QString, search);
        QFETCH(QStringList, expected);
        CardListModel model;
        // The default part size of 100 puts all five texts in the first part, so the first search
        // already sees every text.
        model.setTextReader(partsOf(texts));
        model.setLines(lines);
        model.setSearch(search);
        QCOMPARE(shown(model), expected);
    }

    // Typing letter by letter narrows what is shown; taking letters away widens it again. Each
    // step shows what the same search from scratch shows.
    void typingAndErasingAgreeWithASearchFromScratch()
    {
        CardListModel typed;
        typed.setTextReader(partsOf(texts));
        typed.setLines(lines);
        // The steps add and remove letters, add a trailing blank and a second word, clear to empty
        // and start a new word, so any narrowing carried over from the previous search must give
        // the same rows as a search from nothing.
        const QStringList steps = {"h",       "ho",    "hou",  "houn", "hound", "hound ",
                                   "hound m", "hound", "houn", "hou",  "ho",    "h",
                                   "",        "a",     "as",   "ash",  "a",     "al"};
        for (const QString& step : steps) {
            typed.setSearch(step);
            CardListModel fresh;
            fresh.setTextReader(partsOf(texts));
            fresh.setLines(lines);
            fresh.setSearch(step);
            QVERIFY2(shown(typed) == shown(fresh), qPrintable(step));
        }
    }

    // Ahead of any search, a part at each pass of the event loop, once; the end is told once.
    void readsTheTextsAheadOnceAPartAtATime()
    {
        int reads = 0;
        CardListModel model;
        model.setTextReader(partsOf(texts, 2, &reads));
        model.setLines(lines);
        model.setSearch("");
        // An empty search needs no text, so nothing is read.
        QCOMPARE(reads, 0);
        QSignalSpy read(&model, &CardListModel::textsRead);
        model.readTextsAhead();
        // readTextsAhead only schedules the reading; no part is read until the event loop runs.
        QCOMPARE(reads, 0);
        // wait() runs the event loop until textsRead fires, after the reader has handed back an
        // empty part.
        QVERIFY(read.wait());
        // Three parts and the empty one that ends them.
        QCOMPARE(reads, 4);
        // Once all texts are in, neither a second readTextsAhead nor further searches call the
        // reader again, and textsRead does not fire a second time.
        model.readTextsAhead();
        for (const QString& step : QStringList{"d", "da", "dav", "da", "", "x"})
            model.setSearch(step);
        QCoreApplication::processEvents();
        QCOMPARE(reads, 4);
        QCOMPARE(read.count(), 1);
        // Vexling is the only card with an "x" in its name or text.
        QCOMPARE(shown(model), QStringList{"Vexling"});
    }

    // A search before any text is in waits for the first part and no more: it finds the cards
    // read by name or text and the others by name, and grows as the rest come in.
    void aSearchBeforeTheTextsAreInEndsAsTheSameSearchAfter_data()
    {
        QTest::addColumn<QStringList>("typed");
        QTest::addColumn<QStringList>("atOnce");
        QTest::addColumn<QStringList>("expected");
        // "marches" is in the texts of cards 1 and 4; only card 1's text is in the first part, so
        // Cinderhound shows at once and Ashen Hound joins later.
        QTest::newRow("text of a card read later")
            << QStringList{"m", "ma", "marches"} << QStringList{"Cinderhound"}
            << QStringList{"Cinderhound", "Ashen Hound"};
        // Ashen Hound's name matches "hound" at once, but "cheap" is in its text, which is not in
        // the first part, so nothing shows until later.
        QTest::newRow("name, then text") << QStringList{"hound", "hound che", "hound cheap"}
                                         << QStringList{} << QStringList{"Ashen Hound"};
        // "d" at once matches the four names containing a d; Vexling's only d's are in its text,
        // which comes later.
        QTest::newRow("typed and taken back")
            << QStringList{"d", "da", "dav", "d"}
            << QStringList{"Cinderhound", "Ironwarden", "Ashen Hound", "Wolf's Den"}
            << QStringList{"Cinderhound", "Ironwarden", "Vexling", "Ashen Hound", "Wolf's Den"};
        const QStringList every = {"Cinderhound", "Ironwarden", "Vexling", "Ashen Hound",
                                   "Wolf's Den"};
        // The search ends empty, so every line shows from the start and the later parts change no
        // row.
        QTest::newRow("nothing left") << QStringList{"fast", ""} << every << every;
    }

    void aSearchBeforeTheTextsAreInEndsAsTheSameSearchAfter()
    {
        QFETCH(QStringList, typed);
        QFETCH(QStringList, atOnce);
        QFETCH(QStringList, expected);
        int reads = 0;
        CardListModel model;
        // Parts of one card each: the first part holds only card 1's text.
        model.setTextReader(partsOf(texts, 1, &reads));
        model.setLines(lines);
        QSignalSpy read(&model, &CardListModel::textsRead);
        QSignalSpy reset(&model, &QAbstractItemModel::modelReset);
        for (const QString& step : std::as_const(typed))
            model.setSearch(step);
        // However many searches are typed, they wait for the first part only.
        QCOMPARE(reads, 1);
        QCOMPARE(shown(model), atOnce);
        // Resets counted so far belong to the typing; any after this come from the arriving parts.
        const qsizetype resetsTyping = reset.count();
        // The remaining parts come in through the event loop without a call to readTextsAhead.
        QVERIFY(read.wait());
        QCOMPARE(shown(model), expected);
        // The view is told of the rows the later parts add, and only then.
        QCOMPARE(reset.count() > resetsTyping, expected != atOnce);
        CardListModel fresh;
        fresh.setTextReader(partsOf(texts));
        fresh.setLines(lines);
        fresh.setSearch(typed.last());
        // Once every part is in, the rows match a fresh model given the last search with all texts
        // at once.
        QCOMPARE(shown(model), shown(fresh));
    }

    // A filter's new lines come in under the search already typed.
    void newLinesAreNarrowedByThePresentSearch()
    {
        CardListModel model;
        model.setTextReader(partsOf(texts));
        model.setLines(lines);
        model.setSearch("hound");
        // Replacing the lines keeps "hound" applied: of Ashen Hound and Vexling only the first
        // matches.
        model.setLines({lines[3], lines[2]});
        QCOMPARE(shown(model), QStringList{"Ashen Hound"});
        // ids() and id(row) give the shown rows' card ids, not those of all lines.
        QCOMPARE(model.ids(), QList<qint16>{4});
        QCOMPARE(model.id(0), qint16(4));
        model.setSearch("");
        // Clearing the search shows the new lines in the order they were passed, 4 then 3.
        QCOMPARE(model.ids(), (QList<qint16>{4, 3}));
    }

    void tellsTheViewOnlyWhenTheRowsChange()
    {
        CardListModel model;
        model.setTextReader(partsOf(texts));
        model.setLines(lines);
        int resets = 0;
        connect(&model, &QAbstractItemModel::modelReset, this, [&resets] { ++resets; });
        // "h" matches three cards, Cinderhound, Ashen Hound, and Ironwarden through the h's in its
        // text, so five rows become three and the view is reset once.
        model.setSearch("h");
        QCOMPARE(resets, 1);
        // "ho" drops Ironwarden, one reset; "hou" keeps the same two cards, so no reset follows.
        model.setSearch("ho");
        model.setSearch("hou");
        QCOMPARE(resets, 2);
        model.setSearch("houn");
        // Case and a trailing blank leave the same search, so neither sends a reset.
        model.setSearch("HOUN ");
        model.setSearch("houn");
        QCOMPARE(resets, 2);
        // A new word that both cards' texts hold keeps the same rows, so no reset follows.
        model.setSearch("hound marches");
        QCOMPARE(resets, 2);
        // "cheap" is only in Ashen Hound's text, so one row remains and the view is reset.
        model.setSearch("hound cheap");
        QCOMPARE(resets, 3);
        QCOMPARE(shown(model), QStringList{"Ashen Hound"});
        model.setSearch("");
        QCOMPARE(resets, 4);
        QCOMPARE(model.rowCount(), lines.size());
    }

    void lettersBeyondAsciiIgnoreCaseToo()
    {
        CardListModel model;
        // Card 1 has non-ASCII letters in both name and text; card 2 has the unaccented form.
        model.setTextReader([] {
            return QHash<qint16, QString>{{1, "Über Wolf\nÉclair strikes."}, {2, "Uber\nPlain."}};
        });
        model.setLines({{1, "Über Wolf"}, {2, "Uber"}});
        // Case is ignored but accents are not: "ÜBER" finds "Über" and not "Uber".
        model.setSearch("ÜBER");
        QCOMPARE(shown(model), QStringList{"Über Wolf"});
        // The text line is searched too: "éCLAIR" matches "Éclair".
        model.setSearch("éCLAIR");
        QCOMPARE(shown(model), QStringList{"Über Wolf"});
        // A plain U does not match Ü, so only Uber is found.
        model.setSearch("uBer");
        QCOMPARE(shown(model), QStringList{"Uber"});
    }

    void sortsByAColumn_data()
    {
        QTest::addColumn<int>("column");
        QTest::addColumn<int>("order");
        QTest::addColumn<QList<qint16>>("expected");
        // Ties go by name; a card the keys do not hold (5) comes after the others, or before
        // them the other way round.
        QTest::newRow("query's order")
            << -1 << int(Qt::AscendingOrder) << QList<qint16>{1, 2, 3, 4, 5};
        // Names ascending run Ashen Hound, Cinderhound, Ironwarden, Vexling, Wolf's Den;
        // descending reverses them all, card 5 included.
        QTest::newRow("name") << int(CardListModel::NameColumn) << int(Qt::AscendingOrder)
                              << QList<qint16>{4, 1, 2, 3, 5};
        QTest::newRow("name, descending")
            << int(CardListModel::NameColumn) << int(Qt::DescendingOrder)
            << QList<qint16>{5, 3, 2, 1, 4};
        // Costs ascending: -1, 2, 3, 5, then card 5 with no cost.
        QTest::newRow("cost") << int(CardListModel::CostColumn) << int(Qt::AscendingOrder)
                              << QList<qint16>{3, 4, 1, 2, 5};
        // 'Vude sorts before Vehicle; within each type, ties fall back to name: Ashen Hound before
        // Cinderhound, Ironwarden before Vexling.
        QTest::newRow("type") << int(CardListModel::TypeColumn) << int(Qt::AscendingOrder)
                              << QList<qint16>{4, 1, 2, 3, 5};
        // Ashen Marches, Crown of Cinders, then the two Iron Dawn cards by name, Cinderhound
        // before Vexling.
        QTest::newRow("expansion") << int(CardListModel::ExpansionColumn) << int(Qt::AscendingOrder)
                                   << QList<qint16>{2, 4, 1, 3, 5};
    }

    void sortsByAColumn()
    {
        QFETCH(int, column);
        QFETCH(int, order);
        QFETCH(QList<qint16>, expected);
        CardListModel model;
        model.setColumnReader(columnReader());
        model.setLines(lines);
        // A column of -1 returns the rows to the order setLines gave.
        model.sort(column, Qt::SortOrder(order));
        QCOMPARE(model.ids(), expected);
    }

    // The search narrows the sorted lines, a filter's new lines come in sorted, and the card
    // in hand stays in hand, on its new row.
    void sortHoldsForTheSearchAndNewLines()
    {
        CardListModel model;
        model.setTextReader(partsOf(texts));
        model.setColumnReader(columnReader());
        model.setLines(lines);
        // A persistent index on card 1's cost cell, taken before sorting, follows that card.
        const QPersistentModelIndex inHand = model.index(0, CardListModel::CostColumn);
        model.sort(CardListModel::CostColumn, Qt::DescendingOrder);
        // Descending puts card 5, which has no keys, first, then costs 5, 3, 2, -1.
        QCOMPARE(model.ids(), (QList<qint16>{5, 2, 1, 4, 3}));
        // Card 1 (cost 3) lands on row 2, and the index moves with it, keeping its column.
        QCOMPARE(inHand.row(), 2);
        QCOMPARE(inHand.column(), int(CardListModel::CostColumn));
        model.setSearch("hound");
        // The search keeps the cost order: Cinderhound (3) before Ashen Hound (2).
        QCOMPARE(model.ids(), (QList<qint16>{1, 4}));
        model.setSearch("");
        model.setLines({lines[2], lines[3], lines[0]});
        // New lines passed as 3, 4, 1 come in under the kept cost order: costs 3, 2, then -1.
        QCOMPARE(model.ids(), (QList<qint16>{1, 4, 3}));
    }

    // The rows' columns come in one read for the rows shown together, never one per row.
    void showsTheColumnsOfEachCardReadTogether()
    {
        QList<QList<qint16>> reads;
        CardListModel model;
        model.setColumnReader(columnReader(&reads));
        model.setLines(lines);
        // Four columns in this order: name, type, cost, expansion, as the row strings below show.
        QCOMPARE(model.columnCount(), int(CardListModel::ColumnCount));
        const auto row = [&model](int at) {
            QStringList texts;
            for (int column = 0; column < model.columnCount(); ++column)
                texts.append(model.index(at, column).data().toString());
            return texts;
        };
        // Asking for row 1 first reads the cards of rows 1 to 4 in one call, so rows 2 and 4 below
        // need no read.
        QCOMPARE(row(1), (QStringList{"Ironwarden", "Vehicle", "5", "Ashen Marches"}));
        // No cost is shown as none; an unknown card shows its name alone.
        QCOMPARE(row(2), (QStringList{"Vexling", "Vehicle", "", "Iron Dawn"}));
        QCOMPARE(row(4), (QStringList{"Wolf's Den", "", "", ""}));
        QCOMPARE(row(0), (QStringList{"Cinderhound", "'Vude", "3", "Iron Dawn"}));
        // Row 0 was not in the first read and is fetched alone later, two reads in all.
        QCOMPARE(reads, (QList<QList<qint16>>{{2, 3, 4, 5}, {1}}));
        QCOMPARE(model.headerData(CardListModel::ExpansionColumn, Qt::Horizontal).toString(),
                 QStringLiteral("Expansion"));
        // Sorting needs every card's keys, so it reads all of them in one call with an empty id
        // list.
        model.sort(CardListModel::CostColumn);
        QCOMPARE(reads.size(), 3);
        QVERIFY(reads.last().isEmpty());
        // Keys already read for all cards serve the next sort without another read.
        model.sort(CardListModel::TypeColumn);
        QCOMPARE(reads.size(), 3);
    }

    void aCardWithoutTextIsFoundByItsName()
    {
        CardListModel model;
        // Only card 1 has a text, so the other cards can match only by name.
        model.setTextReader([] { return QHash<qint16, QString>{{1, texts.value(1)}}; });
        model.setLines(lines);
        model.setSearch("wolf");
        QCOMPARE(shown(model), QStringList{"Wolf's Den"});
    }
};

// Runs the tests under a QCoreApplication without a GUI, which gives the event loop the waits
// above need.
QTEST_GUILESS_MAIN(TestCardListModel)
#include "tst_cardlistmodel.moc"
