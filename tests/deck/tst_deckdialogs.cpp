/*
 * Tests the deck properties dialog and the card quantity dialog on their own, with a
 * ScriptedPrompter taking their warnings. DeckPropertiesDialog edits a DeckHeader passed in by
 * reference, and only an accepted Done copies the controls back into it. QuantityDialog takes a
 * card, its current count, an OtherCopies for the rest of the deck, and a header with the limits.
 * Its scroll bar and text box stay within the bound from QuantityRules and the room the deck size
 * leaves, warning when a move would pass the size. The data-driven cases live in the _data
 * functions, whose columns carry DeckHeader and Press values.
 */
#include "carddata/card.h"
#include "carddata/deckfile.h"
#include "deck/dialogs/deckpropertiesdialog.h"
#include "deck/dialogs/quantitydialog.h"
#include "deck/model/decktexts.h"
#include "deck/model/houses.h"
#include "deck/model/quantityrules.h"
#include "testsupport/controls.h"
#include "testsupport/scriptedprompter.h"
#include "testsupport/scrollbararrows.h"

#include <QCheckBox>
#include <QComboBox>
#include <QFile>
#include <QLabel>
#include <QLineEdit>
#include <QPushButton>
#include <QScrollBar>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

Q_DECLARE_METATYPE(DeckHeader)

using ScrollBarArrows::Press;
using ScrollBarArrows::press;

namespace {

// Both dialogs name their accepting button doneButton.
void clickDone(const QWidget& dialog)
{
    click(&dialog, "doneButton");
}

// A Vehicle card named "Ridge Sentinel"; only the id and the unique flag vary. The quantityBounds
// rows show that the bound depends on them.
Card cardOf(qint16 id, bool unique = false)
{
    Card card;
    card.id = id;
    card.name = QStringLiteral("Ridge Sentinel");
    card.mainType = QStringLiteral("Vehicle");
    card.set(CardFlag::Unique, unique);
    return card;
}

// The rest of a deck of this many copies, all counted by the size rule.
OtherCopies others(int copies)
{
    // The first member counts every other copy, the second those the size rule counts. Here both
    // are equal; scrollBarStaysWithinTheDeckSize sets them apart.
    return {copies, copies};
}

// A maxCopies of 0 is No Limit, the first item of the copy limit list; the size defaults to 60.
DeckHeader limits(int maxCopies, int oneUnique = 1, int maxSize = 60)
{
    DeckHeader header;
    header.maxCopies = qint16(maxCopies);
    header.oneUnique = qint16(oneUnique);
    header.maxSize = qint16(maxSize);
    return header;
}

// Shows the dialog before finding the bar, so the key presses and arrow clicks sent to it reach a
// shown widget.
QScrollBar* quantityBar(QDialog& dialog)
{
    dialog.show();
    return child<QScrollBar>(&dialog, "quantityBar");
}

// The text of the quantity box, which can differ from quantity(): that gives the count taken by
// Done and keeps the old count until then.
QString shownQuantity(const QDialog& dialog)
{
    return child<QLineEdit>(&dialog, "quantityEdit")->text();
}

} // namespace

Q_DECLARE_METATYPE(Press)

class TestDeckDialogs : public QObject
{
    Q_OBJECT

private slots:
    void propertiesShowANewDeckAndWriteItBackUnchanged()
    {
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        dialog.show();

        QCOMPARE(dialog.windowTitle(), QStringLiteral("Deck Properties"));
        QCOMPARE(child<QLineEdit>(&dialog, "deckNameEdit")->text(), QStringLiteral("Untitled"));
        QCOMPARE(child<QLineEdit>(&dialog, "authorEdit")->text(), QString());
        QCOMPARE(child<QLineEdit>(&dialog, "maxSizeEdit")->text(), QStringLiteral("60"));
        QVERIFY(!child<QCheckBox>(&dialog, "universalRulesCheck")->isChecked());
        QVERIFY(child<QCheckBox>(&dialog, "oneUniqueCheck")->isChecked());
        const QComboBox* houseChoice = child<QComboBox>(&dialog, "houseChoice");
        // The house list holds all Houses::count entries but starts with none chosen, and it stays
        // locked while universal rules are off.
        QCOMPARE(houseChoice->count(), Houses::count);
        QCOMPARE(houseChoice->itemText(10), QStringLiteral("St. Ives"));
        QCOMPARE(houseChoice->currentIndex(), -1);
        QVERIFY(!houseChoice->isEnabled());
        QVERIFY(!child<QLabel>(&dialog, "houseLabel")->isEnabled());
        const QComboBox* copyLimitChoice = child<QComboBox>(&dialog, "copyLimitChoice");
        // 13 items, No Limit first; a new header shows a limit of 6.
        QCOMPARE(copyLimitChoice->count(), 13);
        QCOMPARE(copyLimitChoice->itemText(0), QStringLiteral("No Limit"));
        QCOMPARE(copyLimitChoice->currentText(), QStringLiteral("6"));

        clickDone(dialog);
        // Done on an untouched new header is accepted without a message.
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QVERIFY(prompter.shown.isEmpty());

        QTemporaryDir dir;
        const QString path = dir.filePath("new.ZDK");
        Deck deck{header, {}};
        QString error;
        QVERIFY2(DeckFile::write(path, deck, &error), qPrintable(error));
        QFile file(path);
        QVERIFY(file.open(QIODevice::ReadOnly));
        // The header of an empty deck as the file holds it. "Untitled" is 8 letters plus 32
        // blanks, making 40, and the author is 40 blanks; the fixed bytes after them are the
        // header's numbers.
        QCOMPARE(file.readAll(), QByteArray("Untitled") + QByteArray(32, ' ') +
                                     QByteArray(40, ' ') +
                                     QByteArray::fromHex("3C000000FFFF06000100"
                                                         "0000"));
    }

    void tickingUniversalRulesSelectsTheFirstHouse()
    {
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        dialog.show();
        auto* universalRulesCheck = child<QCheckBox>(&dialog, "universalRulesCheck");
        const QComboBox* houseChoice = child<QComboBox>(&dialog, "houseChoice");

        QTest::mouseClick(universalRulesCheck, Qt::LeftButton);
        // Ticking chooses the first house and unlocks both the list and its label; unticking sets
        // the list back to no choice at -1.
        QCOMPARE(houseChoice->currentText(), QStringLiteral("Jade Falcon"));
        QVERIFY(houseChoice->isEnabled());
        QVERIFY(child<QLabel>(&dialog, "houseLabel")->isEnabled());

        QTest::mouseClick(universalRulesCheck, Qt::LeftButton);
        QCOMPARE(houseChoice->currentIndex(), -1);
        QVERIFY(!houseChoice->isEnabled());
        QVERIFY(!child<QLabel>(&dialog, "houseLabel")->isEnabled());
    }

    void storedHouseLoadsAfterTheTickRule_data()
    {
        // clanHouse is the value stored in the header, and shown is the list index expected, which
        // is also what Done writes back.
        QTest::addColumn<int>("universalRules");
        QTest::addColumn<int>("clanHouse");
        QTest::addColumn<int>("shown");

        QTest::newRow("Liao under the universal rules") << 1 << 7 << 7;
        QTest::newRow("Comstar under the universal rules") << 1 << 12 << 12;
        QTest::newRow("no house without the universal rules") << 0 << -1 << -1;
        // Only a damaged file holds these; the first house stands in for them.
        QTest::newRow("no house under the universal rules") << 1 << -1 << 0;
        // 13 lies one past Comstar at 12, the last house.
        QTest::newRow("house 13 under the universal rules") << 1 << 13 << 0;
    }

    // The dialog is never shown; construction alone sets the tick and then the stored house. That
    // way, the tick's pick of the first house does not replace a stored 7 or 12.
    void storedHouseLoadsAfterTheTickRule()
    {
        QFETCH(int, universalRules);
        QFETCH(int, clanHouse);
        QFETCH(int, shown);

        DeckHeader header;
        header.universalRules = qint16(universalRules);
        header.clanHouse = qint16(clanHouse);
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        QCOMPARE(child<QComboBox>(&dialog, "houseChoice")->currentIndex(), shown);
        QCOMPARE(child<QComboBox>(&dialog, "houseChoice")->isEnabled(), universalRules == 1);

        clickDone(dialog);
        // Done writes the shown index back, so a damaged -1 or 13 becomes 0 in the header.
        QCOMPARE(header.clanHouse, qint16(shown));
    }

    void aDuplicateLimitOutsideTheListIsKept()
    {
        DeckHeader header;
        header.maxCopies = 20;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        // 20 is none of the list's items, so the list shows no choice; Done then keeps the stored
        // 20 rather than taking the empty index.
        QCOMPARE(child<QComboBox>(&dialog, "copyLimitChoice")->currentIndex(), -1);
        clickDone(dialog);
        QCOMPARE(header.maxCopies, qint16(20));
    }

    void doneCopiesTheControls()
    {
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        dialog.show();
        child<QLineEdit>(&dialog, "deckNameEdit")->setText("Ridge Runners");
        child<QLineEdit>(&dialog, "authorEdit")->setText("M. Okafor");
        child<QLineEdit>(&dialog, "maxSizeEdit")->setText("45");
        QTest::mouseClick(child<QCheckBox>(&dialog, "universalRulesCheck"), Qt::LeftButton);
        child<QComboBox>(&dialog, "houseChoice")->setCurrentIndex(7);
        child<QComboBox>(&dialog, "copyLimitChoice")->setCurrentIndex(0);
        QTest::mouseClick(child<QCheckBox>(&dialog, "oneUniqueCheck"), Qt::LeftButton);
        clickDone(dialog);

        // Name and author are padded with blanks to 40 characters.
        QCOMPARE(header.deckName, QStringLiteral("Ridge Runners").leftJustified(40));
        QCOMPARE(header.author, QStringLiteral("M. Okafor").leftJustified(40));
        QCOMPARE(header.maxSize, qint16(45));
        QCOMPARE(header.universalRules, qint16(1));
        QCOMPARE(header.clanHouse, qint16(7));
        // Index 0, No Limit, is stored as 0; clearing the one-unique box stores 0 as well.
        QCOMPARE(header.maxCopies, qint16(0));
        QCOMPARE(header.oneUnique, qint16(0));
        // An accepted Done closes the dialog.
        QVERIFY(!dialog.isVisible());
    }

    void deckSizesBelowTwentyAreRefused_data()
    {
        // "19." is read as 19 and refused as too small. Letters, a sign, an exponent, trailing
        // letters and empty text are all refused with the same message.
        QTest::addColumn<QString>("size");
        QTest::newRow("15") << "15";
        QTest::newRow("19.") << "19.";
        QTest::newRow("negative") << "-30";
        QTest::newRow("letters") << "abc";
        QTest::newRow("number then letter") << "25x";
        QTest::newRow("exponent") << "1e3";
        QTest::newRow("empty") << "";
    }

    void deckSizesBelowTwentyAreRefused()
    {
        QFETCH(QString, size);
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        dialog.show();
        child<QLineEdit>(&dialog, "deckNameEdit")->setText("Edited");
        child<QLineEdit>(&dialog, "maxSizeEdit")->setText(size);
        clickDone(dialog);

        QVERIFY(dialog.isVisible());
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake: Deck Properties"));
        QCOMPARE(prompter.shown[0].text, QStringLiteral("Minimum Deck Size is 20."));
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
        // A refused Done copies nothing back, not even the name typed.
        QCOMPARE(header.deckName, QStringLiteral("Untitled"));
        QCOMPARE(header.maxSize, qint16(60));

        dialog.close();
        // While the size is bad, the close box warns too and keeps the dialog open, which gives a
        // second message.
        QVERIFY2(dialog.isVisible(), "the close box is refused as well");
        QCOMPARE(prompter.shown.size(), 2);
    }

    void deckSizesFromTwentyAreTaken_data()
    {
        // A trailing point and leading blanks are accepted; nothing in these rows caps the size
        // below 999.
        QTest::addColumn<QString>("size");
        QTest::addColumn<int>("stored");
        QTest::newRow("20") << "20" << 20;
        QTest::newRow("60.") << "60." << 60;
        QTest::newRow("with blanks") << " 45" << 45;
        QTest::newRow("999") << "999" << 999;
    }

    void deckSizesFromTwentyAreTaken()
    {
        QFETCH(QString, size);
        QFETCH(int, stored);
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        // Done works on a dialog that was never shown.
        child<QLineEdit>(&dialog, "maxSizeEdit")->setText(size);
        clickDone(dialog);
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(header.maxSize, qint16(stored));
    }

    void closeBoxCopiesNothing()
    {
        DeckHeader header;
        ScriptedPrompter prompter;
        DeckPropertiesDialog dialog(header, prompter);
        dialog.show();
        child<QLineEdit>(&dialog, "deckNameEdit")->setText("Edited");
        child<QLineEdit>(&dialog, "maxSizeEdit")->setText("30");
        dialog.close();

        // Closing without Done rejects the dialog, shows no warning, and copies nothing, though 30
        // would have been a valid size.
        QVERIFY(!dialog.isVisible());
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(header.deckName, QStringLiteral("Untitled"));
        QCOMPARE(header.maxSize, qint16(60));
    }

    void quantityBounds_data()
    {
        // Without a limit the bound is 100. Ids 236 and 240 get 50 whatever the limit, while 235
        // and 241 beside them follow it. The one-unique rule gives a unique card 1, even id 237.
        QTest::addColumn<int>("id");
        QTest::addColumn<bool>("unique");
        QTest::addColumn<DeckHeader>("header");
        QTest::addColumn<int>("bound");

        QTest::newRow("No Limit") << 60 << false << limits(0) << 100;
        QTest::newRow("limit 4") << 60 << false << limits(4) << 4;
        QTest::newRow("limit 12") << 60 << false << limits(12) << 12;
        QTest::newRow("card 236") << 236 << false << limits(4) << 50;
        QTest::newRow("card 240") << 240 << false << limits(0) << 50;
        QTest::newRow("card 235") << 235 << false << limits(4) << 4;
        QTest::newRow("card 241") << 241 << false << limits(4) << 4;
        QTest::newRow("unique, one unique per deck") << 60 << true << limits(0) << 1;
        QTest::newRow("unique card 237, one unique per deck") << 237 << true << limits(4) << 1;
        QTest::newRow("unique, any number") << 60 << true << limits(4, 0) << 4;
    }

    void quantityBounds()
    {
        QFETCH(int, id);
        QFETCH(bool, unique);
        QFETCH(DeckHeader, header);
        QFETCH(int, bound);

        const Card card = cardOf(qint16(id), unique);
        QCOMPARE(QuantityRules::boundFor(card, header), bound);
        // Room for every copy the bound allows: the top of the bar is the bound itself.
        header.maxSize = 999;
        ScriptedPrompter prompter;
        QuantityDialog dialog(card, 1, others(0), header, prompter);
        // Home moves the bar to its maximum in one key press, so the box then shows the bound.
        QTest::keyClick(quantityBar(dialog), Qt::Key_Home);
        QCOMPARE(shownQuantity(dialog), QString::number(bound));
        QVERIFY(prompter.shown.isEmpty());
    }

    void quantityDialogShowsTheCard()
    {
        Card card = cardOf(60);
        // A name with markup: the label shows the tags as text and does not render them.
        card.name = QStringLiteral("<b>Ridge</b> Sentinel");
        ScriptedPrompter prompter;
        QuantityDialog dialog(card, 3, others(17), limits(6), prompter);
        QCOMPARE(dialog.windowTitle(), QStringLiteral("Card Quantity"));
        const QLabel* cardNameLabel = child<QLabel>(&dialog, "cardNameLabel");
        QCOMPARE(cardNameLabel->text(), card.name);
        QCOMPARE(cardNameLabel->textFormat(), Qt::PlainText);
        QCOMPARE(shownQuantity(dialog), QStringLiteral("3"));
        // The count given is shown, and quantity() returns it before any Done.
        QCOMPARE(dialog.quantity(), 3);
        // The bar starts at the count too.
        press(quantityBar(dialog), Press::DownArrow);
        QCOMPARE(shownQuantity(dialog), QStringLiteral("2"));
    }

    // A deck of 20 copies with room for 60; the bound is 6.
    void barStepsTheCount_data()
    {
        QTest::addColumn<int>("start");
        QTest::addColumn<Press>("what");
        QTest::addColumn<int>("times");
        QTest::addColumn<int>("quantity");

        QTest::newRow("up arrow adds a copy") << 2 << Press::UpArrow << 1 << 3;
        QTest::newRow("up arrow twice") << 2 << Press::UpArrow << 2 << 4;
        QTest::newRow("up arrow stops at the bound") << 5 << Press::UpArrow << 3 << 6;
        QTest::newRow("down arrow takes a copy away") << 2 << Press::DownArrow << 1 << 1;
        QTest::newRow("down arrow stops at 0") << 1 << Press::DownArrow << 3 << 0;
        QTest::newRow("Up key adds a copy") << 2 << Press::UpKey << 1 << 3;
        QTest::newRow("Down key takes a copy away") << 2 << Press::DownKey << 1 << 1;
    }

    void barStepsTheCount()
    {
        QFETCH(int, start);
        QFETCH(Press, what);
        QFETCH(int, times);
        QFETCH(int, quantity);

        ScriptedPrompter prompter;
        // others(20 - start) keeps the deck at 20 copies for any start, far below 60, so only the
        // bound of 6 stops the bar; for example 5 plus three up presses ends at 6.
        QuantityDialog dialog(cardOf(60), start, others(20 - start), limits(6), prompter);
        press(quantityBar(dialog), what, times);
        QCOMPARE(shownQuantity(dialog), QString::number(quantity));
        QVERIFY(prompter.shown.isEmpty());
        clickDone(dialog);
        QCOMPARE(dialog.quantity(), quantity);
    }

    // A deck of 58 copies with room for 60 and an entry of one copy.
    void scrollBarStaysWithinTheDeckSize_data()
    {
        // The entry holds 1 and counted others number 57. Two steps reach 3, making 60; a third
        // step would make 61, so the bar falls back to 3 with one warning. With 56 counted, 4
        // still makes 60. A Box Power entry is not counted, so seven steps stop at the bound of 6
        // without a warning.
        QTest::addColumn<int>("counted");
        QTest::addColumn<QString>("rarity");
        QTest::addColumn<int>("steps");
        QTest::addColumn<int>("value");
        QTest::addColumn<int>("messages");

        QTest::newRow("up to 3") << 57 << "Common" << 2 << 3 << 0;
        QTest::newRow("4 falls back to 3") << 57 << "Common" << 3 << 3 << 1;
        // The size rule does not count a Box card of the rarity "Box Power".
        QTest::newRow("with a Box card up to 4") << 56 << "Common" << 3 << 4 << 0;
        QTest::newRow("with a Box card 5 falls back to 4") << 56 << "Common" << 4 << 4 << 1;
        QTest::newRow("a Box Power card up to its bound") << 57 << "Box Power" << 7 << 6 << 0;
    }

    void scrollBarStaysWithinTheDeckSize()
    {
        QFETCH(int, counted);
        QFETCH(QString, rarity);
        QFETCH(int, steps);
        QFETCH(int, value);
        QFETCH(int, messages);

        Card card = cardOf(60);
        card.rarity = rarity;
        ScriptedPrompter prompter;
        // 57 copies besides this entry, of which `counted` fall under the size rule.
        QuantityDialog dialog(card, 1, OtherCopies{57, counted}, limits(6), prompter);
        press(quantityBar(dialog), Press::UpArrow, steps);

        QCOMPARE(shownQuantity(dialog), QString::number(value));
        QCOMPARE(prompter.shown.size(), messages);
        for (const ScriptedPrompter::Shown& shown : prompter.shown) {
            QCOMPARE(shown.title, QStringLiteral("Valdrake"));
            QCOMPARE(shown.text, QStringLiteral("This action will exceed your deck size limit!"));
            QCOMPARE(shown.icon, Prompter::Icon::Warning);
        }
        clickDone(dialog);
        QCOMPARE(dialog.quantity(), value);
    }

    // An entry of one copy in a deck of 32760 without a duplicate limit, with room for more.
    void typedCountKeepsTheDeckWithinWhatAFileHolds()
    {
        ScriptedPrompter prompter;
        // 32759 others plus 9 would be 32768, past 32767, the largest qint16 and also the size set
        // here. So the box shows 8, for 32767 in all, with one warning.
        QuantityDialog dialog(cardOf(60), 1, others(32759), limits(0, 1, 32767), prompter);
        dialog.show();
        auto* quantityEdit = child<QLineEdit>(&dialog, "quantityEdit");
        quantityEdit->selectAll();
        QTest::keyClicks(quantityEdit, "9");
        QCOMPARE(quantityEdit->text(), QStringLiteral("8"));
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("This action will exceed your deck size limit!")});
        clickDone(dialog);
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.quantity(), 8);
    }

    // Room for the size limit and more, but not past the file.
    void barKeepsTheDeckWithinWhatAFileHolds()
    {
        ScriptedPrompter prompter;
        // 32766 others, 32765 of them counted. A second copy keeps the counted total at 32767,
        // within the size, but makes 32768 in all. So the bar stays at 1, and the warning is still
        // the size message.
        QuantityDialog dialog(cardOf(60), 1, OtherCopies{32766, 32765}, limits(0, 1, 32767),
                              prompter);
        press(quantityBar(dialog), Press::UpArrow);
        QCOMPARE(shownQuantity(dialog), QStringLiteral("1"));
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("This action will exceed your deck size limit!")});
    }

    // A move of several copies past the size limit is told once, and stops at what fits.
    void aMovePastTheSizeIsAnnouncedOnce()
    {
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 1, others(57), limits(6), prompter);
        // Home takes the bar to its top, the bound of 6, in one move.
        QTest::keyClick(quantityBar(dialog), Qt::Key_Home);
        // Lets queued events run, so a second warning, had the move posted one, would be counted
        // below.
        QCoreApplication::processEvents();
        // 57 others plus the entry leave room for 3 of 60: Home asks for 6 in one move and gets 3
        // with one warning, not one per step.
        QCOMPARE(shownQuantity(dialog), QStringLiteral("3"));
        QCOMPARE(prompter.texts(),
                 QStringList{QStringLiteral("This action will exceed your deck size limit!")});
    }

    // The deck holds 63 copies with room for 60: opening and "&Done" leave it as it is, and
    // no copy can be added.
    void deckOverItsSizeOpensUnchanged_data()
    {
        QTest::addColumn<int>("current");
        QTest::addColumn<int>("bound");

        QTest::newRow("below the bound") << 2 << 6;
        QTest::newRow("count at the bound") << 4 << 4;
    }

    void deckOverItsSizeOpensUnchanged()
    {
        QFETCH(int, current);
        QFETCH(int, bound);

        ScriptedPrompter prompter;
        // others(63 - current) keeps the deck at 63 for either count, already 3 past its room of
        // 60.
        QuantityDialog dialog(cardOf(60), current, others(63 - current), limits(bound), prompter);
        QCOMPARE(shownQuantity(dialog), QString::number(current));
        QScrollBar* bar = quantityBar(dialog);
        // Opening a deck already over its size shows no warning.
        QVERIFY(prompter.shown.isEmpty());
        press(bar, Press::UpArrow);
        QCOMPARE(shownQuantity(dialog), QString::number(current));
        // Below the bound the up arrow is a move past the size and warns once. At the bound the
        // bar cannot move, so nothing is said.
        QCOMPARE(prompter.shown.size(), current < bound ? 1 : 0);
        clickDone(dialog);
        QCOMPARE(dialog.quantity(), current);

        // Fewer copies are taken.
        QuantityDialog fewer(cardOf(60), current, others(63 - current), limits(bound), prompter);
        press(quantityBar(fewer), Press::DownArrow);
        clickDone(fewer);
        QCOMPARE(fewer.quantity(), current - 1);
    }

    void countAboveTheBoundOpensWithinIt()
    {
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 9, others(11), limits(4), prompter);
        // A count of 9 under a limit of 4 opens the box and bar at 4, while quantity() keeps 9
        // until Done, which takes 4 without a warning.
        QCOMPARE(shownQuantity(dialog), QStringLiteral("4"));
        QCOMPARE(dialog.quantity(), 9);
        // The bar stands at its top.
        press(quantityBar(dialog), Press::UpArrow);
        QCOMPARE(shownQuantity(dialog), QStringLiteral("4"));

        clickDone(dialog);
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.quantity(), 4);
    }

    void closeBoxKeepsTheOldCount()
    {
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 9, others(11), limits(4), prompter);
        press(quantityBar(dialog), Press::DownArrow, 2);
        // Two down presses from 4 reach 2; the close box below rejects this, so quantity() still
        // gives 9.
        QCOMPARE(shownQuantity(dialog), QStringLiteral("2"));
        dialog.close();
        QCOMPARE(dialog.result(), int(QDialog::Rejected));
        QCOMPARE(dialog.quantity(), 9);
    }

    // The up arrow steps from the last number the box showed: text that is no number leaves
    // the bar where the number before it put it.
    void typedTextIsKeptWithinTheBound_data()
    {
        // "-3" shows 0, and the arrow steps from 0 to 1. 70 and an eleven-digit number, too large
        // for an int, show the bound 6, where the arrow stays. For "abc" the last number was the
        // starting 2, so the arrow gives 3. For "3.5" it was the 3 typed first, so it gives 4.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<QString>("afterUpArrow");
        QTest::newRow("below 0") << "-3"
                                 << "0"
                                 << "1";
        QTest::newRow("above the bound") << "70"
                                         << "6"
                                         << "6";
        QTest::newRow("far above the bound") << "99999999999"
                                             << "6"
                                             << "6";
        QTest::newRow("within the bound") << "5"
                                          << "5"
                                          << "6";
        QTest::newRow("letters") << "abc"
                                 << "abc"
                                 << "3";
        QTest::newRow("a fraction") << "3.5"
                                    << "3.5"
                                    << "4";
    }

    void typedTextIsKeptWithinTheBound()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(QString, afterUpArrow);
        ScriptedPrompter prompter;
        // An entry of 2 in a deck of 20 with room for 60, so only the bound of 6 limits what is
        // typed.
        QuantityDialog dialog(cardOf(60), 2, others(18), limits(6), prompter);
        auto* quantityEdit = child<QLineEdit>(&dialog, "quantityEdit");
        quantityEdit->selectAll();
        QTest::keyClicks(quantityEdit, typed);
        QCOMPARE(quantityEdit->text(), shown);
        QVERIFY(prompter.shown.isEmpty());
        press(quantityBar(dialog), Press::UpArrow);
        QCOMPARE(quantityEdit->text(), afterUpArrow);
    }

    // An entry of 2 in a deck of 58 with room for 60: typed, as with the arrows, 4 is the most.
    void typedTextMeetsTheSizeLimit_data()
    {
        // 56 others plus 2 make 58, so 4 brings the deck to 60. 9 passes both the bound of 6 and
        // the room of 4, so the lower, 4, wins with one warning.
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("shown");
        QTest::addColumn<int>("messages");
        QTest::newRow("what fits") << "4"
                                   << "4" << 0;
        QTest::newRow("one too many") << "5"
                                      << "4" << 1;
        QTest::newRow("above the bound too") << "9"
                                             << "4" << 1;
        // Each keystroke is a number of its own: 5, then 40.
        QTest::newRow("50") << "50"
                            << "4" << 2;
    }

    void typedTextMeetsTheSizeLimit()
    {
        QFETCH(QString, typed);
        QFETCH(QString, shown);
        QFETCH(int, messages);
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 2, others(56), limits(6), prompter);
        dialog.show();
        auto* quantityEdit = child<QLineEdit>(&dialog, "quantityEdit");
        quantityEdit->selectAll();
        QTest::keyClicks(quantityEdit, typed);
        QCOMPARE(quantityEdit->text(), shown);
        QCOMPARE(prompter.shown.size(), messages);
        for (const ScriptedPrompter::Shown& message : prompter.shown) {
            QCOMPARE(message.title, QStringLiteral("Valdrake"));
            QCOMPARE(message.text, QStringLiteral("This action will exceed your deck size limit!"));
        }
        clickDone(dialog);
        // After Done, quantity() equals the number the box shows.
        QCOMPARE(dialog.quantity(), shown.toInt());
    }

    void doneRefusesWhatIsNotAQuantity_data()
    {
        // Empty or blank text gets the missing-value message. Anything not read as a whole number,
        // a fraction or a lone sign included, gets the illegal-value one.
        QTest::addColumn<QString>("text");
        QTest::addColumn<QString>("message");
        QTest::newRow("empty") << ""
                               << "You must enter a value!";
        QTest::newRow("blanks") << "  "
                                << "You must enter a value!";
        QTest::newRow("letters") << "abc"
                                 << "Illegal Value!";
        QTest::newRow("a fraction") << "3.5"
                                    << "Illegal Value!";
        QTest::newRow("number then letter") << "2x"
                                            << "Illegal Value!";
        QTest::newRow("a sign alone") << "-"
                                      << "Illegal Value!";
    }

    void doneRefusesWhatIsNotAQuantity()
    {
        QFETCH(QString, text);
        QFETCH(QString, message);
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 2, others(18), limits(6), prompter);
        dialog.show();
        child<QLineEdit>(&dialog, "quantityEdit")->setText(text);
        clickDone(dialog);

        QVERIFY(dialog.isVisible());
        // A refused Done leaves the dialog open and the count at its starting 2.
        QCOMPARE(dialog.quantity(), 2);
        QCOMPARE(prompter.shown.size(), 1);
        QCOMPARE(prompter.shown[0].title, QStringLiteral("Valdrake"));
        QCOMPARE(prompter.shown[0].text, message);
        QCOMPARE(prompter.shown[0].icon, Prompter::Icon::Warning);
    }

    void doneTakesAWholeNumber_data()
    {
        // Blanks around a number are dropped; 0 and the bound itself are both accepted.
        QTest::addColumn<QString>("text");
        QTest::addColumn<int>("quantity");
        QTest::newRow("0") << "0" << 0;
        QTest::newRow("the bound") << "6" << 6;
        QTest::newRow("with blanks") << " 4 " << 4;
    }

    void doneTakesAWholeNumber()
    {
        QFETCH(QString, text);
        QFETCH(int, quantity);
        ScriptedPrompter prompter;
        QuantityDialog dialog(cardOf(60), 2, others(18), limits(6), prompter);
        // Done works on a dialog that was never shown.
        child<QLineEdit>(&dialog, "quantityEdit")->setText(text);
        clickDone(dialog);
        QVERIFY(prompter.shown.isEmpty());
        QCOMPARE(dialog.result(), int(QDialog::Accepted));
        QCOMPARE(dialog.quantity(), quantity);
    }
};

QTEST_MAIN(TestDeckDialogs)
#include "tst_deckdialogs.moc"
