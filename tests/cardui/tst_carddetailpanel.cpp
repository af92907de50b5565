/*
 * Checks how a card record becomes the face the detail panel shows, in both the table and deck
 * builder variants. Most cases compare the fields of `CardFace::of` directly: the type line, the
 * shown numbers, the speed letter, and the mass and weapons lines. The panel case drives a real
 * widget: it shows a card, checks the read-only text, the tooltip and the double-click signal, and
 * grabs a picture. The label case renders each card of the sample database through a text
 * recorder. It then checks every label's pieces against the twip boxes in `labelBoxes` for size,
 * place and full text.
 */
#include "carddata/carddatabase.h"
#include "cardui/carddetailpanel.h"
#include "testsupport/textrecorder.h"

#include <QPlainTextEdit>
#include <QRegularExpression>
#include <QScrollBar>
#include <QSignalSpy>
#include <QTest>

// QTest data columns can hold only registered metatypes, so `Card` and `PanelVariant` must be
// declared before `addColumn` uses them.
Q_DECLARE_METATYPE(Card)
Q_DECLARE_METATYPE(PanelVariant)

namespace {

// Every text field gets a fixed value, so rows differ only in main type, flags and sub type. The
// default sub type "NA" is one the type line leaves out, as the "NA omitted" row expects.
Card makeCard(const QString& mainType, std::initializer_list<CardFlag> flags = {},
              const QString& subType = QStringLiteral("NA"))
{
    Card card;
    card.name = QStringLiteral("Test Card");
    card.expansion = QStringLiteral("Iron Dawn");
    card.rarity = QStringLiteral("Common");
    card.artist = QStringLiteral("Nobody");
    card.mainType = mainType;
    card.subType = subType;
    card.cardText = QStringLiteral("Text.");
    card.speed = QStringLiteral("Moderate");
    for (CardFlag flag : flags)
        card.set(flag);
    return card;
}

// Takes the card by value and returns the changed copy, so rows can build on one base card. A
// value of -1 is one the face hides, as the "nothing" row shows.
Card withNumbers(Card card, int cost, int armor, int structure, int attack)
{
    card.cost = cost;
    card.armor = armor;
    card.structure = structure;
    card.attack = attack;
    return card;
}

// A zero amount gives no badge. For example, 0, 0, 2, 0, 1 shows as "2L 1T" in the "L and T only"
// row.
Card withResources(Card card, int a, int m, int l, int p, int t)
{
    card.costA = a;
    card.costM = m;
    card.costL = l;
    card.costP = p;
    card.costT = t;
    return card;
}

// The numbers a face shows, in one line, so a case states all of them at a glance.
QString numbersShown(const CardFace& face)
{
    // Each badge is written as its amount followed by its letter, in the order the face lists
    // them.
    QStringList badges;
    for (const CostBadge& badge : face.badges)
        badges << badge.amount + badge.letter;
    // A hidden value prints as "-", and armor prints as armor/structure. For example,
    // withNumbers(vude, 12, 11, 10, 14) reads "cost 12; badges -; armor 11/10; attack 14".
    return QStringLiteral("cost %1; badges %2; armor %3; attack %4")
        .arg(face.costShown ? face.cost : QStringLiteral("-"),
             badges.isEmpty() ? QStringLiteral("-") : badges.join(QLatin1Char(' ')),
             face.armorShown ? face.armor + QLatin1Char('/') + face.structure : QStringLiteral("-"),
             face.attackShown ? face.attack : QStringLiteral("-"));
}

// Seventeen flags. The expected type lines in typeLine_data name every one of them except
// Mercenary.
const std::initializer_list<CardFlag> everyAffiliation = {
    CardFlag::Isphere,   CardFlag::Clan,       CardFlag::Unique,      CardFlag::Comstar,
    CardFlag::Davion,    CardFlag::Steiner,    CardFlag::Liao,        CardFlag::Kurita,
    CardFlag::Marik,     CardFlag::StIves,     CardFlag::Ras,         CardFlag::SteelViper,
    CardFlag::Wolf,      CardFlag::JadeFalcon, CardFlag::SmokeJaguar, CardFlag::GhostBear,
    CardFlag::Mercenary,
};

// The boxes of the panel's labels in twips, as the printed card is laid out; the deck builder's
// differ in a few places.
struct LabelBox
{
    // Used only to name the label in problem messages.
    const char* name;
    // Member pointer to the face field that holds this label's expected text; labelProblems reads
    // it with `.*`.
    QString CardFace::*text;
    // Box used for PanelVariant::Table; any other variant uses `deck`.
    QRect table;
    QRect deck;
};

// Each box is x, y, width, height in twips. For example, the deck builder's artist box is 930
// twips high against 270 on the table.
const LabelBox labelBoxes[] = {
    {"name", &CardFace::name, {75, 90, 3150, 255}, {60, 75, 3150, 255}},
    {"mass", &CardFace::massLine, {75, 1755, 1065, 180}, {90, 1740, 1065, 180}},
    {"weapons", &CardFace::weapons, {105, 2010, 1020, 645}, {120, 2085, 1020, 525}},
    {"expansion", &CardFace::expansion, {1305, 720, 1800, 270}, {1305, 720, 1800, 270}},
    {"rarity", &CardFace::rarity, {1305, 1095, 1800, 270}, {1305, 1095, 1800, 270}},
    {"artist", &CardFace::artist, {1305, 1470, 1800, 270}, {1305, 1470, 1800, 930}},
    {"type line", &CardFace::typeLine, {0, 2745, 3255, 240}, {0, 2745, 3255, 240}},
};

// At 96 dots per inch a pixel is 1440 / 96 = 15 twips. So the table name box 75, 90, 3150, 255
// becomes 5, 6, 210, 17 pixels.
QRectF inPixels(const QRect& twips)
{
    return {twips.x() / 15.0, twips.y() / 15.0, twips.width() / 15.0, twips.height() / 15.0};
}

// Removes every whitespace character, so a label that wraps or is painted in several pieces still
// matches its one-line text.
QString withoutBlanks(QString text)
{
    return text.remove(QRegularExpression(QStringLiteral("\\s")));
}

// Where a label's text is painted cut, out of its box, smaller than `smallestReadable` pixels or
// not at all, says what and where; empty when every label is painted whole inside its box.
QString labelProblems(CardDetailPanel& panel, PanelVariant variant, int smallestReadable)
{
    // The recorder is as large as the panel, and render paints the whole panel into it, keeping
    // each text piece with its place and font.
    TextRecorder recorder(panel.size());
    panel.render(&recorder);
    QStringList problems;
    for (const LabelBox& label : labelBoxes) {
        // The expected text comes from the face the panel built for the shown card, not from the
        // card itself.
        const QString expected = panel.face().*label.text;
        const QRectF box = inPixels(variant == PanelVariant::Table ? label.table : label.deck);
        // Half a pixel of slack for the rounding of the boxes to whole pixels.
        const QRectF allowed = box.adjusted(-0.5, -0.5, 0.5, 0.5);
        QString painted;
        for (const TextRecorder::Piece& piece : recorder.pieces()) {
            // A piece that only touches the box still counts toward the label. The containment
            // check below then reports the part that spills out.
            if (!box.intersects(piece.place))
                continue;
            painted += piece.text;
            if (piece.font.pixelSize() < smallestReadable) {
                // QDebug writes into the fresh string that emplace_back appends, so each problem
                // becomes its own line.
                QDebug(&problems.emplace_back())
                    << label.name << "piece" << piece.text << "is painted" << piece.font.pixelSize()
                    << "pixels high";
            }
            if (!allowed.contains(piece.place)) {
                QDebug(&problems.emplace_back()) << label.name << "piece" << piece.text << "at"
                                                 << piece.place << "leaves its box" << box;
            }
        }
        // Pieces are joined in the order they were painted. A missing, cut or extra word therefore
        // makes the text differ.
        if (withoutBlanks(painted) != withoutBlanks(expected)) {
            QDebug(&problems.emplace_back())
                << label.name << "painted as" << painted << "instead of" << expected;
        }
    }
    // Empty exactly when no check above added a problem.
    return problems.join(QLatin1Char('\n'));
}

} // namespace

// Each test slot pairs with its `_data` slot; QTest runs the slot once per row, and QFETCH reads
// that row's columns.
class TestCardDetailPanel : public QObject
{
    Q_OBJECT
private slots:
    void typeLine_data();
    void typeLine();
    void numbers_data();
    void numbers();
    void speed_data();
    void speed();
    void massAndWeapons_data();
    void massAndWeapons();
    void panel_data();
    void panel();
    void labelsShowEveryWord_data();
    void labelsShowEveryWord();
};

// Parts are joined with " - ": main type, then the sub type unless it is Pilot or NA, then Unit,
// then the affiliations. The two variants differ only in where Rasalhague goes.
void TestCardDetailPanel::typeLine_data()
{
    QTest::addColumn<Card>("card");
    QTest::addColumn<PanelVariant>("variant");
    QTest::addColumn<QString>("expected");

    const Card davion = makeCard("'Vude", {CardFlag::Unit, CardFlag::Isphere, CardFlag::Davion});
    QTest::newRow("'Vude unit, table")
        << davion << PanelVariant::Table << "'Vude - Unit - Inner Sphere - Davion";
    QTest::newRow("'Vude unit, deck")
        << davion << PanelVariant::DeckBuilder << "'Vude - Unit - Inner Sphere - Davion";
    QTest::newRow("pilot omitted") << makeCard("Command", {CardFlag::Clan}, "Pilot")
                                   << PanelVariant::Table << "Command - Clan";
    QTest::newRow("NA omitted") << makeCard("Command", {CardFlag::Clan}, "NA")
                                << PanelVariant::DeckBuilder << "Command - Clan";
    QTest::newRow("alliance shown") << makeCard("Vehicle", {CardFlag::Unit}, "Alliance")
                                    << PanelVariant::Table << "Vehicle - Unit - Alliance";
    // Comstar is set once and must appear once in the type line.
    QTest::newRow("comstar once") << makeCard("Battle Armor", {CardFlag::Comstar})
                                  << PanelVariant::Table << "Battle Armor - Comstar";
    // The flags are passed as Ras, St Ives, Wolf, yet the expected lines follow each variant's own
    // order, not the order they were set in.
    QTest::newRow("rasalhague last, table")
        << makeCard("Box", {CardFlag::Ras, CardFlag::StIves, CardFlag::Wolf}) << PanelVariant::Table
        << "Box - St Ives - Wolf - Rasalhague";
    QTest::newRow("rasalhague after st ives, deck")
        << makeCard("Box", {CardFlag::Ras, CardFlag::StIves, CardFlag::Wolf})
        << PanelVariant::DeckBuilder << "Box - St Ives - Rasalhague - Wolf";
    QTest::newRow("every affiliation, table")
        << makeCard("'Vude", everyAffiliation) << PanelVariant::Table
        << "'Vude - Inner Sphere - Clan - Unique - Comstar - Davion - Steiner - Liao - Kurita - "
           "Marik - St Ives - Steel Viper - Wolf - Jade Falcon - Smoke Jaguar - Ghost Bear - "
           "Rasalhague";
    QTest::newRow("every affiliation, deck")
        << makeCard("'Vude", everyAffiliation) << PanelVariant::DeckBuilder
        << "'Vude - Inner Sphere - Clan - Unique - Comstar - Davion - Steiner - Liao - Kurita - "
           "Marik - St Ives - Rasalhague - Steel Viper - Wolf - Jade Falcon - Smoke Jaguar - "
           "Ghost Bear";
}

// Builds only the face; no widget is made.
void TestCardDetailPanel::typeLine()
{
    QFETCH(Card, card);
    QFETCH(PanelVariant, variant);
    QFETCH(QString, expected);
    QCOMPARE(CardFace::of(card, variant).typeLine, expected);
}

// A -1 hides a value, while zero is shown. Armor shows only when armor and structure are both set;
// either alone hides it. A Mission hides every number it has, and a Command shows its own.
void TestCardDetailPanel::numbers_data()
{
    QTest::addColumn<Card>("card");
    QTest::addColumn<QString>("expected");

    const Card vude = makeCard("'Vude");
    QTest::newRow("nothing") << withNumbers(vude, -1, -1, -1, -1)
                             << "cost -; badges -; armor -; attack -";
    QTest::newRow("zeros shown") << withNumbers(vude, 0, 0, 0, 0)
                                 << "cost 0; badges -; armor 0/0; attack 0";
    QTest::newRow("two digits") << withNumbers(vude, 12, 11, 10, 14)
                                << "cost 12; badges -; armor 11/10; attack 14";
    QTest::newRow("armor without structure")
        << withNumbers(vude, 3, 4, -1, 2) << "cost 3; badges -; armor -; attack 2";
    QTest::newRow("structure without armor")
        << withNumbers(vude, 3, -1, 4, 2) << "cost 3; badges -; armor -; attack 2";
    QTest::newRow("L and T only") << withResources(withNumbers(vude, 3, -1, -1, -1), 0, 0, 2, 0, 1)
                                  << "cost 3; badges 2L 1T; armor -; attack -";
    QTest::newRow("all five") << withResources(withNumbers(vude, 3, -1, -1, -1), 1, 2, 3, 4, 5)
                              << "cost 3; badges 1A 2M 3L 4P 5T; armor -; attack -";
    QTest::newRow("mission shows none")
        << withResources(withNumbers(makeCard("Mission"), 2, 3, 3, 4), 1, 0, 1, 0, 0)
        << "cost -; badges -; armor -; attack -";
    QTest::newRow("command") << withResources(withNumbers(makeCard("Command"), 0, 4, 8, -1), 0, 0,
                                              0, 0, 1)
                             << "cost 0; badges 1T; armor 4/8; attack -";
}

// The same expected line for both variants means the numbers must not depend on the variant.
void TestCardDetailPanel::numbers()
{
    QFETCH(Card, card);
    QFETCH(QString, expected);
    QCOMPARE(numbersShown(CardFace::of(card, PanelVariant::Table)), expected);
    QCOMPARE(numbersShown(CardFace::of(card, PanelVariant::DeckBuilder)), expected);
}

// The speed shows as its first letter. A Vehicle shows it only in the deck builder, and Mission
// and Battle Armor never show it.
void TestCardDetailPanel::speed_data()
{
    QTest::addColumn<QString>("mainType");
    QTest::addColumn<QString>("speed");
    QTest::addColumn<PanelVariant>("variant");
    QTest::addColumn<QString>("expected");

    QTest::newRow("'Vude, table") << "'Vude"
                                  << "Fast" << PanelVariant::Table << "F";
    QTest::newRow("'Vude, deck") << "'Vude"
                                 << "Slow" << PanelVariant::DeckBuilder << "S";
    QTest::newRow("vehicle, table") << "Vehicle"
                                    << "Moderate" << PanelVariant::Table << "";
    QTest::newRow("vehicle, deck") << "Vehicle"
                                   << "Moderate" << PanelVariant::DeckBuilder << "M";
    QTest::newRow("mission, deck") << "Mission"
                                   << "Fast" << PanelVariant::DeckBuilder << "";
    QTest::newRow("battle armor, deck") << "Battle Armor"
                                        << "Fast" << PanelVariant::DeckBuilder << "";
}

void TestCardDetailPanel::speed()
{
    QFETCH(QString, mainType);
    QFETCH(QString, speed);
    QFETCH(PanelVariant, variant);
    QFETCH(QString, expected);

    Card card = makeCard(mainType);
    card.speed = speed;
    const CardFace face = CardFace::of(card, variant);
    // A hidden speed must also leave the letter empty, so `speedShown` and an empty `speed` always
    // agree.
    QCOMPARE(face.speedShown, !expected.isEmpty());
    QCOMPARE(face.speed, expected);
}

// A mass of 0 leaves the mass line empty; otherwise it reads "Mass: N Tons". The weapons line is
// the little text as given, empty included.
void TestCardDetailPanel::massAndWeapons_data()
{
    QTest::addColumn<int>("mass");
    QTest::addColumn<bool>("littleTextIsNull");
    QTest::addColumn<QString>("littleText");
    QTest::addColumn<QString>("massLine");
    QTest::addColumn<QString>("weapons");

    QTest::newRow("no mass, no weapons") << 0 << true << ""
                                         << ""
                                         << "";
    QTest::newRow("80 tons") << 80 << false << "2x PPC"
                             << "Mass: 80 Tons"
                             << "2x PPC";
    QTest::newRow("empty weapons") << 100 << false << ""
                                   << "Mass: 100 Tons"
                                   << "";
}

// Checked on the table variant only.
void TestCardDetailPanel::massAndWeapons()
{
    QFETCH(int, mass);
    QFETCH(bool, littleTextIsNull);
    QFETCH(QString, littleText);
    QFETCH(QString, massLine);
    QFETCH(QString, weapons);

    Card card = makeCard("'Vude");
    card.mass = mass;
    card.littleTextIsNull = littleTextIsNull;
    card.littleText = littleText;
    const CardFace face = CardFace::of(card, PanelVariant::Table);
    QCOMPARE(face.massLine, massLine);
    QCOMPARE(face.weapons, weapons);
}

// The table panel shows itself on showCard and has no tooltip. The deck builder panel stays
// hidden, tells the user to double-click, and emits one signal per double click.
void TestCardDetailPanel::panel_data()
{
    QTest::addColumn<PanelVariant>("variant");
    QTest::addColumn<bool>("showsItself");
    QTest::addColumn<QString>("toolTip");
    QTest::addColumn<int>("doubleClicks");
    QTest::addColumn<QString>("typeLine");

    QTest::newRow("table") << PanelVariant::Table << true << "" << 0
                           << "Box - St Ives - Wolf - Rasalhague";
    QTest::newRow("deck") << PanelVariant::DeckBuilder << false
                          << "Double-Click for a better view of the card text." << 1
                          << "Box - St Ives - Rasalhague - Wolf";
}

void TestCardDetailPanel::panel()
{
    QFETCH(PanelVariant, variant);
    QFETCH(bool, showsItself);
    QFETCH(QString, toolTip);
    QFETCH(int, doubleClicks);
    QFETCH(QString, typeLine);

    Card card = makeCard("Box", {CardFlag::Ras, CardFlag::StIves, CardFlag::Wolf});
    // The markup in the name must come back from shownName unchanged. The thirty lines of tagged
    // text must stay literal and be long enough to need scrolling.
    card.name = QStringLiteral("<b>Wolf's Den</b>");
    card.cardText = QStringLiteral("<i>Not rich text.</i>\n").repeated(30);

    CardDetailPanel panel(variant);
    // The spy is attached before showCard, so it counts every emission from the card being shown
    // on.
    QSignalSpy doubleClicked(&panel, &CardDetailPanel::cardTextDoubleClicked);
    panel.showCard(card);
    QCOMPARE(panel.isVisible(), showsItself);
    QCOMPARE(panel.shownName(), card.name);
    QCOMPARE(panel.face().typeLine, typeLine);

    // Waiting for exposure gives the text edit its real size, which the scroll bar's range depends
    // on.
    panel.show();
    QVERIFY(QTest::qWaitForWindowExposed(&panel));
    auto* text = panel.findChild<QPlainTextEdit*>();
    QVERIFY(text);
    QVERIFY(text->isReadOnly());
    QCOMPARE(text->toPlainText(), card.cardText);
    // A maximum above zero means the text is taller than its view.
    QVERIFY(text->verticalScrollBar()->maximum() > 0);
    QCOMPARE(text->toolTip(), toolTip);

    QTest::mouseDClick(text->viewport(), Qt::LeftButton);
    QCOMPARE(doubleClicked.count(), doubleClicks);

    // The grab must be exactly 223 by 331 pixels, with the bottom-right pixel in the fixed colour
    // 0, 64, 64.
    const QImage picture = panel.grab().toImage();
    QCOMPARE(picture.size(), QSize(223, 331));
    QCOMPARE(QColor(picture.pixel(222, 330)), QColor(0, 64, 64));
}

// Every card of the sample database gets a row for each variant, named after the card.
void TestCardDetailPanel::labelsShowEveryWord_data()
{
    QTest::addColumn<Card>("card");
    QTest::addColumn<PanelVariant>("variant");
    QTest::addColumn<int>("smallestReadable");

    // Six points at the screen's 96 dots per inch: the sample cards must stay readable, not just
    // be there.
    const int readable = 8;
    CardDatabase sample;
    QString error;
    // On failure QVERIFY2 returns from this data function with the error text, so no sample rows
    // are added.
    QVERIFY2(sample.open(QStringLiteral(IRONVALE_PROGRAM_DIR "/ironvale.mdb"), &error),
             qPrintable(error));
    for (const Card& card : sample.cards()) {
        QTest::addRow("%s, table", qPrintable(card.name))
            << card << PanelVariant::Table << readable;
        QTest::addRow("%s, deck", qPrintable(card.name))
            << card << PanelVariant::DeckBuilder << readable;
    }

    // Beyond the sample set, where the text may get small but must still be all there: the
    // widest name a deck file holds, every affiliation at once, a long weapons line and artist.
    Card extreme = makeCard("'Vude", everyAffiliation, QStringLiteral("Alliance"));
    extreme.set(CardFlag::Unit);
    extreme.name = QString(40, QLatin1Char('W'));
    extreme.mass = 100;
    extreme.littleTextIsNull = false;
    extreme.littleText = QStringLiteral("2 Rail Cannons, 4 Medium Lasers, 2 Missile Racks (20), "
                                        "Anti-Missile System, Link Computer, Flamer");
    extreme.artist = QStringLiteral("Selma Drake-Orrin and the Cinderwatch Studio");
    // A minimum of 1 pixel lets the crowded labels shrink. The checks on place and complete text
    // still apply.
    QTest::newRow("extreme, table") << extreme << PanelVariant::Table << 1;
    QTest::newRow("extreme, deck") << extreme << PanelVariant::DeckBuilder << 1;
}

// The panel is rendered without being shown. Every problem found is printed in the failure
// message, one per line.
void TestCardDetailPanel::labelsShowEveryWord()
{
    QFETCH(Card, card);
    QFETCH(PanelVariant, variant);
    QFETCH(int, smallestReadable);

    CardDetailPanel panel(variant);
    panel.showCard(card);
    const QString problems = labelProblems(panel, variant, smallestReadable);
    QVERIFY2(problems.isEmpty(), qPrintable(problems));
}

// Needs a full QApplication, since the cases create and render widgets.
QTEST_MAIN(TestCardDetailPanel)
#include "tst_carddetailpanel.moc"
