/*
 * Drives the program's windows through a TablenetApp the way a player would, mostly in a solo
 * game. Each test gets a fresh app built on a random source seeded with 11, with remembered
 * settings cleared and an OpenQuestions object. That object records every message it shows in
 * shown and hands out answers queued in fileAnswers and yesNoAnswers; settle() lets the queued
 * answers be taken. The helpers open the host dialog through the About box and the start menu,
 * begin a game with a deck, and lay cards of a chosen picture straight through the game's
 * placement. Other helpers grab the table surface as an image for pixel checks. Positions on the
 * table are in twips, 15 to a pixel at scale one, as the point * 15 comparisons show.
 */
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "carddata/randomsource.h"
#include "cardui/aboutbox.h"
#include "cardui/carddetailpanel.h"
#include "cardui/twips.h"
#include "tablenet/game/game.h"
#include "tablenet/game/tablegeometry.h"
#include "tablenet/tablenetapp.h"
#include "tablenet/windows/hostdialog.h"
#include "tablenet/windows/imagebutton.h"
#include "tablenet/windows/joindialog.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/startmenu.h"
#include "tablenet/windows/tablecardface.h"
#include "tablenet/windows/tablesurface.h"
#include "tablenet/windows/tablewindow.h"
#include "testsupport/damagedfile.h"
#include "testsupport/openquestions.h"
#include "testsupport/pixelchecks.h"

#include <QApplication>
#include <QContextMenuEvent>
#include <QDir>
#include <QDragEnterEvent>
#include <QDropEvent>
#include <QFile>
#include <QFontMetrics>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMimeData>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QSettings>
#include <QStandardPaths>
#include <QTest>
#include <QTextBlock>
#include <QTimer>

#include <algorithm>

namespace {

// Compile-time folder holding ironvale.mdb and the sample .ZDK decks the tests read.
const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

// Sends a real left-button click through QTest instead of calling a method on the button.
void press(ImageButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

// Where the tests lay a card: a bare part of the table, clear of the cards dealt at the start.
constexpr int cardLeft = 3000;
// Both values are in twips; at scale one the card's corner falls at pixel (200, 100).
constexpr int cardTop = 1500;

// A point of a card's picture left of its texts and clear of its marks, in pixels.
QPoint picturePoint(const TableSlot& slot)
{
    // 60 and 450 twips are 4 and 30 pixels at scale one, so this point is right only while the
    // table is unscaled.
    return Twips::toPixels(QPoint(slot.x + 60, slot.y + 450));
}

// The colours met along a line of pixels, each run of one colour once: the owner's border,
// white edge, picture and so on. Anything else (the table around a card) reads as a gap.
QStringList colourRuns(const QImage& image, const QPoint& from, const QPoint& step, int count)
{
    // Matches colours exactly, so an anti-aliased or blended pixel inside a card reads as a gap
    // and breaks the expected run list.
    const auto name = [](const QColor& colour) -> QString {
        if (colour == TableCardFace::ownerColour(0))
            return QStringLiteral("border");
        if (colour == Qt::white)
            return QStringLiteral("white");
        if (colour == QColor(28, 64, 160))
            return QStringLiteral("picture");
        return QStringLiteral("gap");
    };
    QStringList runs;
    // Steps count pixels from the start and collapses repeats: gap, gap, border, border, white
    // becomes gap, border, white.
    for (QPoint at = from; count-- > 0; at += step) {
        const QString seen = name(image.pixelColor(at));
        if (runs.isEmpty() || runs.last() != seen)
            runs.append(seen);
    }
    // Scans start a few pixels outside the card, so the table met before and after it is trimmed
    // off both ends.
    while (!runs.isEmpty() && runs.first() == "gap")
        runs.removeFirst();
    while (!runs.isEmpty() && runs.last() == "gap")
        runs.removeLast();
    return runs;
}

} // namespace

// Walks the program's windows as a player does: About box, start menu, the solo dialog, the
// table.
class TestSoloWindows : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    // Holds the decks written by writeDeck and the game logs for the whole run; it is shared by
    // all tests.
    QTemporaryDir m_dir;
    std::unique_ptr<OpenQuestions> m_questions;
    std::unique_ptr<SeededRandom> m_random;
    // Declared after m_random and m_questions, so it is destroyed before them; cleanup also resets
    // it before the next init.
    std::unique_ptr<TablenetApp> m_app;

    // Starts the program and brings up the dialog of "Play Alone (Sample Draw)" or of hosting.
    HostDialog* openHostDialog(int menuButton)
    {
        // Returns nullptr at any step that fails, so callers check the dialog with QVERIFY before
        // using it.
        m_app->start();
        AboutBox* about = m_app->aboutBox();
        if (!about)
            return nullptr;
        // Presses the first push button found in the About box, which must bring up a visible
        // start menu.
        about->findChild<QPushButton*>()->click();
        if (!m_app->startMenu() || !m_app->startMenu()->isVisible())
            return nullptr;
        press(m_app->startMenu()->button(menuButton));
        return m_app->hostDialog();
    }

    // Fills in the dialog and presses Begin.
    void begin(HostDialog* host, const QString& name, const QString& deckPath)
    {
        // The deck path is queued before SelectDeck is pressed, so the file dialog that button
        // opens takes it as its answer.
        QTest::keyClicks(host->findChild<QLineEdit*>("nameBox"), name);
        m_questions->fileAnswers.append(deckPath);
        press(host->button(StartDialog::SelectDeck));
        // QVERIFY inside this helper only returns from begin, not from the calling test, so
        // callers check the board or the dialog afterwards.
        QVERIFY(m_questions->settle());
        press(host->button(StartDialog::Action));
        QVERIFY(m_questions->settle());
    }

    // Writes a deck named "Odd Lot" into the shared temporary folder.
    QString writeDeck(const QString& fileName, const QList<DeckEntry>& entries)
    {
        Deck deck;
        deck.header.deckName = "Odd Lot";
        deck.entries = entries;
        QString error;
        const QString path = m_dir.filePath(fileName);
        // A failed write only warns; the path is still returned, so the failure shows up later as
        // a refused deck.
        if (!DeckFile::write(path, deck, &error))
            qWarning("%s", qPrintable(error));
        return path;
    }

    TableWindow* startSoloGame()
    {
        // Yields nullptr if the dialog never opened, and a null board if beginning the game
        // failed.
        HostDialog* host = openHostDialog(StartMenu::Solo);
        if (!host)
            return nullptr;
        begin(host, "Ann", programDir + "/Outpost.ZDK");
        return m_app->board();
    }

    // A card with the given picture on a bare part of the table of a solo game.
    int placeCard(CardPicture picture, int left = cardLeft)
    {
        // Green pictures come from a Command card and Red from a Mission. Blue and Hidden both
        // take a 'Vude card, and Hidden differs only by the -1 passed below.
        const QString type = picture == CardPicture::Green ? QStringLiteral("Command")
                             : picture == CardPicture::Red ? QStringLiteral("Mission")
                                                           : QStringLiteral("'Vude");
        const auto found = std::find_if(m_cards.cards().begin(), m_cards.cards().end(),
                                        [&](const Card& card) { return card.mainType == type; });
        // Zero means failure: slot numbers start at 1, so callers test the result with QVERIFY.
        if (found == m_cards.cards().end())
            return 0;
        const int slot = m_app->game()->placement().placeCard(
            0, left, cardTop, found->id, picture == CardPicture::Hidden ? -1 : 0);
        // A card whose picture comes out other than the one asked for also counts as failure.
        return m_app->game()->state().table().slot(slot)->picture == picture ? slot : 0;
    }

    // Grabs only the table surface, not the whole window, so pixel positions match twips converted
    // to pixels.
    QImage table() const { return m_app->board()->table()->grab().toImage(); }

private slots:
    void initTestCase()
    {
        // The start dialogs remember the player's choices: never in the real user's settings.
        QStandardPaths::setTestModeEnabled(true);
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void init()
    {
        // Clears remembered choices so no test inherits a name or deck typed or picked in an
        // earlier one.
        QSettings().clear();
        m_questions = std::make_unique<OpenQuestions>();
        // A fixed seed makes the dealt hand and table the same on every run, which the counts and
        // log lines below rely on.
        m_random = std::make_unique<SeededRandom>(11);
        m_app = std::make_unique<TablenetApp>(m_cards, *m_random);
        // Logs go into the temporary folder; the second folder is passed as the fallback one.
        m_app->setLogFolders(m_dir.path(), m_dir.filePath("fallback"));
    }

    // The app goes before the next init builds a new one, while m_cards stays open for every test.
    void cleanup() { m_app.reset(); }

    void soloGameShowsTheDealtTable()
    {
        HostDialog* host = openHostDialog(StartMenu::Solo);
        QVERIFY(host);
        QVERIFY(!m_app->startMenu()->isVisible());
        QCOMPARE(host->windowTitle(), QStringLiteral("Play Alone (Sample Draw)"));
        begin(host, "Ann", programDir + "/Outpost.ZDK");

        TableWindow* board = m_app->board();
        QVERIFY(board);
        QVERIFY(board->isVisible());
        QCOMPARE(board->windowTitle(), QStringLiteral("Sample Draw"));
        // The deck's file dialog is the only question asked; an error message here would make the
        // count 2.
        QCOMPARE(m_questions->shown.size(), 1); // only the file dialog
        // The dialog is gone only after the event loop runs, so QTRY polls for it.
        QTRY_VERIFY(!m_app->hostDialog());

        Game* game = m_app->game();
        QCOMPARE(board->handList()->count(), 5);
        // The list shows the name, not its field's padding, which a list would elide with "…"
        // as if it were text.
        for (int row = 0; row < 5; ++row) {
            // Each hand line shows the card's name trimmed, and the text must fit inside the list
            // without being elided.
            const QString text = board->handList()->item(row)->text();
            QCOMPARE(text, game->state().hand()[row].name.trimmed());
            QVERIFY(QFontMetrics(board->handList()->font()).horizontalAdvance(text) <
                    board->handList()->viewport()->width());
        }
        QCOMPARE(board->stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(game->state().stockcount()));
        // The 60-card deck is split among the stockpile, the five cards in hand and the cards
        // dealt to the table.
        QCOMPARE(game->state().stockcount() + 5 + game->state().table().cardcount(), 60);
        // The cards that begin in play stand in a row to the right of the own stockpile.
        const QRect stock = board->boardLayout().lowerStockpile;
        QVERIFY(game->state().table().cardcount() >= 4);
        // Slot 1 stands at stock.right() + 21 and slot 2 at stock.right() + 791; each further slot
        // is 770 twips on, all level with the stockpile's top.
        for (int slot = 1; slot <= game->state().table().cardcount(); ++slot) {
            QCOMPARE(game->state().table().slot(slot)->y, stock.top());
            QCOMPARE(game->state().table().slot(slot)->x,
                     stock.right() + 1 + 20 + (slot - 1) * 770);
        }
        QCOMPARE(board->table()->lowerName(), QStringLiteral("Ann"));

        CardDetailPanel* panel = board->detailPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->shownName(), m_cards.card(game->state().hand()[0].id)->name);
        // The chat log ends its lines with a carriage return and line feed.
        QVERIFY(
            game->chat().text().contains("Dropped Forward Supply Cache to table from deck.\r\n"));

        // Saved beside the test binary for a person to look at; nothing checks the picture.
        board->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("solo-table.png"));
    }

    void clickingAPileLineShowsItsCard()
    {
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        QListWidget* list = board->handList();
        // Clicks the centre of the fourth line, so the detail panel must show the card at hand
        // index 3.
        const QRect line = list->visualItemRect(list->item(3));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, line.center());
        QCOMPARE(board->detailPanel()->shownName(),
                 m_cards.card(m_app->game()->state().hand()[3].id)->name);
    }

    void badDecksAreRefusedInTheDialog_data()
    {
        QTest::addColumn<QString>("fileName");
        QTest::addColumn<QByteArray>("tail");
        QTest::addColumn<QString>("message");
        QTest::newRow("unknown card ids")
            << "unknown.ZDK" << QByteArray() << "card ids -31000, -30999";
        QTest::newRow("cut short") << "short.ZDK" << QByteArray("cut") << "promises 3 entries";
    }

    void badDecksAreRefusedInTheDialog()
    {
        QFETCH(QString, fileName);
        QFETCH(QByteArray, tail);
        QFETCH(QString, message);
        // The deck holds one known card id and two unknown ones. Left whole, it is refused with
        // both unknown ids named in the message.
        QString path =
            writeDeck(fileName, {DeckEntry{236, 2, "Assembly Yard"}, DeckEntry{-31000, 1, "Nobody"},
                                 DeckEntry{-30999, 1, "Nor this"}});
        // The tail column only marks the row that truncates; its bytes are never written.
        if (!tail.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            // Truncates the file to a header and a single entry while the header still promises
            // three entries.
            QVERIFY(file.resize(DeckFile::headerSize + DeckFile::entrySize));
        }
        HostDialog* host = openHostDialog(StartMenu::Solo);
        QVERIFY(host);
        begin(host, "Ann", path);

        QVERIFY(!m_app->board());
        QVERIFY(m_app->hostDialog());
        QVERIFY(host->isVisible());
        // Two questions: the file dialog and the refusal message, after which the dialog stays
        // open for another try.
        QCOMPARE(m_questions->shown.size(), 2);
        const QString shown = m_questions->shown.last().text;
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY2(shown.contains(fileName), qPrintable(shown));

        // Another deck can be chosen at once.
        m_questions->fileAnswers.append(programDir + "/Vanguard.ZDK");
        press(host->button(StartDialog::SelectDeck));
        QVERIFY(m_questions->settle());
        press(host->button(StartDialog::Action));
        QVERIFY(m_questions->settle());
        QVERIFY(m_app->board());
    }

    // The program opens the card database without reading it whole; the deck's cards are read
    // when the game begins, and there the damage shows. The table named them unknown cards.
    void aDamagedCardDatabaseIsSaidToBeDamaged_data()
    {
        QTest::addColumn<QString>("deckFile");
        QTest::newRow("Outpost") << "Outpost.ZDK";
        QTest::newRow("Scouts") << "Scouts.ZDK";
        QTest::newRow("Vanguard") << "Vanguard.ZDK";
    }

    void aDamagedCardDatabaseIsSaidToBeDamaged()
    {
        QFETCH(QString, deckFile);
        QTemporaryDir dir;
        // The empty-path check guards the step that makes the damaged copy in the temporary
        // folder.
        const QString path = damagedCopy(programDir + "/ironvale.mdb", dir.path());
        QVERIFY(!path.isEmpty());
        CardDatabase cards;
        QString error;
        QVERIFY2(cards.open(path, &error, CardDatabase::Reading::OnDemand), qPrintable(error));
        // The program goes before the database it reads, however the test ends.
        const auto closeProgram = qScopeGuard([this] { m_app.reset(); });
        // Replaces the app made in init, which is destroyed here, with one built on the damaged
        // database.
        m_app = std::make_unique<TablenetApp>(cards, *m_random);
        m_app->setLogFolders(m_dir.path(), m_dir.filePath("fallback"));
        HostDialog* host = openHostDialog(StartMenu::Solo);
        QVERIFY(host);

        begin(host, "Ann", programDir + "/" + deckFile);

        QVERIFY(!m_app->board());
        QVERIFY(host->isVisible());
        QCOMPARE(m_questions->shown.size(), 2);
        const QString shown = m_questions->shown.last().text;
        // Only the start of the message is fixed; the folder uses native separators, and the text
        // after the last colon describes the damage.
        const QString damaged =
            QStringLiteral("The card database \"ironvale.mdb\" in the folder \"%1\" cannot be "
                           "opened: the file is damaged: ")
                .arg(QDir::toNativeSeparators(dir.path()));
        QVERIFY2(shown.startsWith(damaged), qPrintable(shown));
        QCOMPARE(m_questions->shown.last().icon, QMessageBox::Warning);
    }

    void cancelGoesBackToTheMenu()
    {
        // Hosting uses the same HostDialog class, here titled "Host Game".
        HostDialog* host = openHostDialog(StartMenu::Host);
        QVERIFY(host);
        QCOMPARE(host->windowTitle(), QStringLiteral("Host Game"));
        press(host->button(StartDialog::Cancel));
        QVERIFY(m_app->startMenu()->isVisible());
        QTRY_VERIFY(!m_app->hostDialog());

        press(m_app->startMenu()->button(StartMenu::Join));
        QVERIFY(m_app->joinDialog());
        QVERIFY(!m_app->startMenu()->isVisible());
        press(m_app->joinDialog()->button(StartDialog::Cancel));
        QVERIFY(m_app->startMenu()->isVisible());
        QTRY_VERIFY(!m_app->joinDialog());
        // Cancelling either dialog shows no message.
        QVERIFY(m_questions->shown.isEmpty());
    }

    void quitEndsTheProgram()
    {
        // The spy is set up first so it counts the signal raised by Quit.
        QSignalSpy finished(m_app.get(), &TablenetApp::finished);
        openHostDialog(StartMenu::Solo);
        press(m_app->hostDialog()->button(StartDialog::Cancel));
        press(m_app->startMenu()->button(StartMenu::Quit));
        QCOMPARE(finished.count(), 1);
    }

    void theTableClosesOnlyThroughEndGame()
    {
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        QSignalSpy finished(m_app.get(), &TablenetApp::finished);

        // Closing the window is refused: it stays visible and a message points to End Game.
        board->close();
        QVERIFY(board->isVisible());
        QCOMPARE(m_questions->shown.last().text,
                 QStringLiteral("Use the 'End Game' command in the Stockpile Menu to exit."));

        // One queued answer per endGame call: No here keeps the window open, and Yes below ends
        // the game.
        m_questions->yesNoAnswers = {false};
        board->endGame();
        QVERIFY(m_questions->settle());
        QVERIFY(board->isVisible());
        QCOMPARE(m_questions->shown.last().title, QStringLiteral("Ironvale"));
        QCOMPARE(m_questions->shown.last().text, QStringLiteral("Are you sure?"));

        // The log path is read while the game is still running, then the file is checked once the
        // game has ended.
        const QString logpath = m_app->game()->chat().logpath();
        m_questions->yesNoAnswers = {true};
        board->endGame();
        QVERIFY(m_questions->settle());
        QCOMPARE(finished.count(), 1);
        QVERIFY(!board->isVisible());
        QFile log(logpath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        // The log ends with the end message followed by a blank line.
        QVERIFY(log.readAll().endsWith("Game ended Voluntarily.\r\n\r\n"));
    }

    void theTableDrawsEachCardsPicture()
    {
        QVERIFY(startSoloGame());
        Game* game = m_app->game();
        // Each picture is paired with a loose colour test rather than an exact colour, so shading
        // inside the picture still passes.
        const struct
        {
            CardPicture picture;
            bool (*looks)(const QColor&);
        } cards[] = {
            {CardPicture::Red, [](const QColor& c) { return c.red() > 120 && c.green() < 60; }},
            {CardPicture::Green, [](const QColor& c) { return c.green() > 90 && c.red() < 60; }},
            {CardPicture::Blue, [](const QColor& c) { return c.blue() > 120 && c.red() < 60; }},
            {CardPicture::Hidden, [](const QColor& c) { return c.lightness() < 30; }}};
        QList<int> numbers;
        for (const auto& card : cards) {
            // Cards land 900 twips apart, at 3000, 3900, 4800 and 5700, so the Hidden card sits at
            // 5700.
            numbers.append(placeCard(card.picture, cardLeft + 900 * int(numbers.size())));
            QVERIFY(numbers.last());
        }
        const QImage shown = table();
        for (int i = 0; i < numbers.size(); ++i)
            QVERIFY2(cards[i].looks(
                         shown.pixelColor(picturePoint(*game->state().table().slot(numbers[i])))),
                     qPrintable(QString::number(i)));
        QCOMPARE(game->state().table().slot(numbers[3])->label(), QStringLiteral("(Hidden)"));

        // A card laid over another hides it until the lower one is brought to front, and shows
        // it again when it leaves.
        const int over = placeCard(CardPicture::Blue, cardLeft + 2700);
        const QPoint overlap = picturePoint(*game->state().table().slot(over));
        QVERIFY(cards[2].looks(table().pixelColor(overlap)));
        game->state().table().bringToFront(numbers[3]);
        QVERIFY(cards[3].looks(table().pixelColor(overlap)));
        game->state().table().bringToFront(over);
        QVERIFY(cards[2].looks(table().pixelColor(overlap)));
        game->state().table().takeOff(over);
        QVERIFY(cards[3].looks(table().pixelColor(overlap)));

        // The table as a person sees it with every counter and marker shown.
        for (int number : numbers) {
            TableSlot* slot = game->state().table().slot(number);
            game->cardCommands().setcounters(number, 5, 12, 3, slot->picture == CardPicture::Green);
            slot->tapped = true;
            slot->guarding = slot->picture != CardPicture::Red;
            slot->depleted = true;
            slot->selected = slot->picture == CardPicture::Blue;
        }
        table().save(QDir(QCoreApplication::applicationDirPath()).filePath("table-cards.png"));
    }

    // Every counter and marker on every picture: drawn where the card face puts it, with the
    // text it should read, and readable against what lies behind it.
    void eachMarkIsDrawnWhereItGoesAndReadable_data()
    {
        QTest::addColumn<CardPicture>("picture");
        QTest::addColumn<QString>("mark");
        QTest::addColumn<QString>("text");
        const struct
        {
            CardPicture picture;
            const char* name;
        } pictures[] = {{CardPicture::Red, "red"},
                        {CardPicture::Green, "green"},
                        {CardPicture::Blue, "blue"},
                        {CardPicture::Hidden, "face down"}};
        const struct
        {
            const char* mark;
            const char* text;
        } marks[] = {{"construction", "4"},   {"damage", "17"},  {"general", "99"},
                     {"hidden general", "?"}, {"tapped", "[T]"}, {"guarding", "[G]"},
                     {"depleted", "[D]"}};
        // 4 pictures by 7 marks make 28 rows, named like "damage on red".
        for (const auto& picture : pictures) {
            for (const auto& mark : marks) {
                QTest::addRow("%s on %s", mark.mark, picture.name)
                    << picture.picture << QString::fromLatin1(mark.mark)
                    << QString::fromLatin1(mark.text);
            }
        }
    }

    void eachMarkIsDrawnWhereItGoesAndReadable()
    {
        QFETCH(CardPicture, picture);
        QFETCH(QString, mark);
        QFETCH(QString, text);
        QVERIFY(startSoloGame());
        const int number = placeCard(picture);
        QVERIFY(number);
        Game* game = m_app->game();
        TableSlot* slot = game->state().table().slot(number);
        // A name short enough never to need the room counters take from it.
        slot->card.name = QStringLiteral("Scout");
        const QImage before = table();

        // Each mark sets one thing: construction puts 4 in the third argument, damage 17 in the
        // first and general 99 in the second. Hidden general puts 6 in the second and 1 in the
        // last, and is expected to read "?".
        if (mark == "construction")
            game->cardCommands().setcounters(number, 0, 0, 4, 0);
        else if (mark == "damage")
            game->cardCommands().setcounters(number, 17, 0, 0, 0);
        else if (mark == "general")
            game->cardCommands().setcounters(number, 0, 99, 0, 0);
        else if (mark == "hidden general")
            game->cardCommands().setcounters(number, 0, 6, 0, 1);
        else
            *(mark == "tapped"     ? &slot->tapped
              : mark == "guarding" ? &slot->guarding
                                   : &slot->depleted) = true;
        const QImage after = table();

        const QList<TableCardFace::Mark> marks = TableCardFace::marks(*slot);
        // Exactly one mark is expected, so the changed pixels come from it alone.
        QCOMPARE(marks.size(), 1);
        QCOMPARE(marks[0].text, text);
        // The mark's box is relative to the card, so it is moved by the card's position before
        // conversion to pixels.
        const QRect box = Twips::toPixels(marks[0].box.translated(slot->x, slot->y));
        const QRect changed = changedPixels(before, after);
        QVERIFY2(!changed.isEmpty(), "nothing was drawn");
        // A counter is drawn in its box alone; a marker changes how the whole card looks,
        // within the card's place.
        const QRect place(slot->x, slot->y, TableSlot::width, TableSlot::height);
        // Texts in square brackets are markers; they may change pixels anywhere in the card's
        // place rather than only in their box.
        const QRect drawnIn = text.startsWith(u'[') ? Twips::toPixels(place) : box;
        QVERIFY2(drawnIn.contains(changed), qPrintable(QStringLiteral("drawn at %1,%2 %3x%4")
                                                           .arg(changed.x())
                                                           .arg(changed.y())
                                                           .arg(changed.width())
                                                           .arg(changed.height())));
        // The letters stand out from what lies behind them, as small text must.
        const QColor backing = mostCommonColour(after, box);
        QVERIFY2(
            strongestContrast(after, box, backing) >= 4.5,
            qPrintable(QStringLiteral("contrast %1").arg(strongestContrast(after, box, backing))));
    }

    void aCountersValueChangesWhatItShows()
    {
        QVERIFY(startSoloGame());
        const int number = placeCard(CardPicture::Red);
        QVERIFY(number);
        Game* game = m_app->game();
        // Sets the counters, then crops the table image to the first mark's box.
        const auto shownWith = [&](int general, int hidden) {
            game->cardCommands().setcounters(number, 0, general, 0, hidden);
            const TableSlot* slot = game->state().table().slot(number);
            const QRect box = Twips::toPixels(
                TableCardFace::marks(*slot).constFirst().box.translated(slot->x, slot->y));
            return table().copy(box);
        };
        // Other values must draw differently, and setting 12 again must redraw identical pixels,
        // so nothing is left over from earlier values.
        const QImage twelve = shownWith(12, 0);
        QVERIFY(shownWith(13, 0) != twelve);
        QVERIFY(shownWith(7, 0) != twelve);
        QVERIFY(shownWith(12, 1) != twelve);
        QCOMPARE(shownWith(12, 0), twelve);
    }

    void theSelectionFrameIsDrawnAroundTheCard()
    {
        QVERIFY(startSoloGame());
        const int number = placeCard(CardPicture::Green);
        QVERIFY(number);
        TableSlot* slot = m_app->game()->state().table().slot(number);
        const QImage before = table();
        slot->selected = true;
        const QImage after = table();

        // The frame is in twips relative to the card. Its four edge midpoints must turn yellow,
        // having been something else before.
        const QRect frame =
            Twips::toPixels(TableCardFace::selectionFrame.translated(slot->x, slot->y));
        const QPoint edges[] = {{frame.center().x(), frame.top()},
                                {frame.center().x(), frame.bottom()},
                                {frame.left(), frame.center().y()},
                                {frame.right(), frame.center().y()}};
        const auto yellow = [](const QColor& colour) {
            return colour.red() > 200 && colour.green() > 200 && colour.blue() < 80;
        };
        for (const QPoint& edge : edges) {
            QVERIFY2(yellow(after.pixelColor(edge)),
                     qPrintable(QStringLiteral("not yellow at %1,%2").arg(edge.x()).arg(edge.y())));
            QVERIFY(!yellow(before.pixelColor(edge)));
        }
        // Selecting leaves the picture as it was; every change lies within the frame grown by 2
        // pixels on each side.
        QCOMPARE(after.pixelColor(picturePoint(*slot)), before.pixelColor(picturePoint(*slot)));
        QVERIFY(frame.adjusted(-2, -2, 2, 2).contains(changedPixels(before, after)));
    }

    // However long its name, a card shows it in its name area and not over its counters.
    void aLongNameStaysAboveTheCounters()
    {
        QVERIFY(startSoloGame());
        const int number = placeCard(CardPicture::Red);
        QVERIFY(number);
        m_app->game()->cardCommands().setcounters(number, 1, 2, 3, 0);
        TableSlot* slot = m_app->game()->state().table().slot(number);
        // With no name, the only difference between the two images is the drawn name.
        slot->card.name = QString();
        const QImage unnamed = table();
        slot->card.name = QStringLiteral("Forward Supply Cache of the Ninth Iron Dawn Legion");
        const QImage named = table();
        const QRect changed = changedPixels(unnamed, named);
        QVERIFY(!changed.isEmpty());
        // 690 by 525 twips is 46 by 35 pixels at scale one.
        const QRect nameArea = Twips::toPixels(QRect(slot->x, slot->y, 690, 525));
        QVERIFY2(nameArea.contains(changed),
                 qPrintable(QStringLiteral("drawn down to %1, right to %2")
                                .arg(changed.bottom())
                                .arg(changed.right())));
    }

    void theTurnPanelIsColouredAndBold_data()
    {
        QTest::addColumn<QString>("label");
        QTest::addColumn<QString>("text");
        QTest::addColumn<QColor>("ink");
        // The turn line is in the colour of the player whose turn it is, the phase in green.
        QTest::newRow("turn") << "turnLabel"
                              << "Turn 1" << TableCardFace::ownerColour(0);
        QTest::newRow("phase") << "phaseLabel"
                               << "Untap Phase" << QColor(0, 200, 0);
    }

    void theTurnPanelIsColouredAndBold()
    {
        QFETCH(QString, label);
        QFETCH(QString, text);
        QFETCH(QColor, ink);
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        const QLabel* shown = board->findChild<QLabel*>(label);
        QVERIFY(shown);
        QCOMPARE(shown->text(), text);
        QVERIFY(shown->font().bold());
        // The label must be 12-point bold and centred horizontally.
        QCOMPARE(shown->font().pointSize(), 12);
        QVERIFY(shown->alignment() & Qt::AlignHCenter);

        const QRect area(shown->mapTo(board, QPoint(0, 0)), shown->size());
        const QImage seen = board->grab(area).toImage();
        board->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("turn-panel.png"));
        // The panel colour is the most common one in the label's grab, and it must be dark.
        const QColor panel = mostCommonColour(seen, seen.rect());
        QVERIFY2(panel.lightness() < 90, qPrintable(panel.name()));
        int inked = 0;
        for (int y = 0; y < seen.height(); ++y) {
            for (int x = 0; x < seen.width(); ++x) {
                const QColor pixel = seen.pixelColor(x, y);
                // Counts pixels within 40 of the ink on every channel; at least 30 are needed so
                // the text truly has that colour, not just a tint from blending.
                inked += qAbs(pixel.red() - ink.red()) < 40 &&
                         qAbs(pixel.green() - ink.green()) < 40 &&
                         qAbs(pixel.blue() - ink.blue()) < 40;
            }
        }
        QVERIFY2(inked >= 30, qPrintable(QString::number(inked)));
        QVERIFY(strongestContrast(seen, seen.rect(), panel) >= 4.5);
    }

    // Presses on a card name it, where on it, and with which button and keys.
    void aPressOnACardSaysWhichCardAndWhere_data()
    {
        QTest::addColumn<QPoint>("offset"); // pixels from the card's top left corner
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::addColumn<TableGeometry::CardArea>("area");
        QTest::newRow("left on the face")
            << QPoint(10, 10) << Qt::LeftButton << Qt::KeyboardModifiers()
            << TableGeometry::CardArea::Face;
        QTest::newRow("shift and left")
            << QPoint(10, 10) << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier)
            << TableGeometry::CardArea::Face;
        QTest::newRow("right on the face")
            << QPoint(20, 30) << Qt::RightButton << Qt::KeyboardModifiers()
            << TableGeometry::CardArea::Face;
        QTest::newRow("right on the right rim")
            << QPoint(48, 10) << Qt::RightButton << Qt::KeyboardModifiers()
            << TableGeometry::CardArea::Rim;
        QTest::newRow("left on the bottom rim")
            << QPoint(10, 53) << Qt::LeftButton << Qt::KeyboardModifiers()
            << TableGeometry::CardArea::Rim;
    }

    void aPressOnACardSaysWhichCardAndWhere()
    {
        QFETCH(QPoint, offset);
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QFETCH(TableGeometry::CardArea, area);
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        const int under = placeCard(CardPicture::Red);
        // Both cards are laid at the same corner, so the one placed later lies on top and must be
        // the one reported.
        const int over = placeCard(CardPicture::Blue);
        QVERIFY(under && over);
        QSignalSpy pressed(board->table(), &TableSurface::cardPressed);

        // The card's corner is at pixel (200, 100) at scale one, plus the row's offset.
        const QPoint point = Twips::toPixels(QPoint(cardLeft, cardTop)) + offset;
        // A right press on one's own card opens the card menu, which waits for its choice.
        QTimer::singleShot(0, this, [] {
            if (QWidget* menu = QApplication::activePopupWidget())
                menu->close();
        });
        QTest::mousePress(board->table(), button, modifiers, point);
        QTest::mouseRelease(board->table(), button, modifiers, point);
        QCOMPARE(pressed.count(), 1);
        const QList<QVariant> said = pressed.takeFirst();
        QCOMPARE(said.at(0).toInt(), over);
        QCOMPARE(said.at(1).value<TableGeometry::CardArea>(), area);
        QCOMPARE(said.at(2).value<Qt::MouseButton>(), button);
        QCOMPARE(said.at(3).value<Qt::KeyboardModifiers>(), modifiers);
        // The position is reported in twips: the pixel point times 15.
        QCOMPARE(said.at(4).toPoint(), point * 15);
    }

    void theFaceTakesDoubleClicks()
    {
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        const int number = placeCard(CardPicture::Green);
        QVERIFY(number);
        TableSurface* surface = board->table();
        QSignalSpy doubled(surface, &TableSurface::cardDoubleClicked);
        const QPoint corner = Twips::toPixels(QPoint(cardLeft, cardTop));
        // The rim point uses the same 48-pixel x offset as the rim row above; the bare point is
        // clear of every card.
        const QPoint face = corner + QPoint(20, 20);
        const QPoint rim = corner + QPoint(48, 20);
        const QPoint bare(300, 60);

        QTest::mouseDClick(surface, Qt::LeftButton, {}, face);
        QCOMPARE(doubled.count(), 1);
        QCOMPARE(doubled.first().at(0).toInt(), number);
        QCOMPARE(doubled.first().at(1).toPoint(), face * 15);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, rim);
        QTest::mouseDClick(surface, Qt::LeftButton, {}, bare);
        // Double clicks on the rim and on the bare table emit nothing, so the count stays at 1.
        QCOMPARE(doubled.count(), 1);
    }

    void aBandIsDrawnOnTheBareTableAndReported_data()
    {
        QTest::addColumn<QPoint>("pointer");
        QTest::addColumn<QRect>("band");
        // Pressed at pixel (300, 60), twips (4500, 900).
        QTest::newRow("right and down") << QPoint(400, 140) << QRect(4500, 900, 1500, 1200);
        QTest::newRow("up and left") << QPoint(250, 30) << QRect(3750, 450, 750, 450);
        QTest::newRow("left and down") << QPoint(250, 140) << QRect(3750, 900, 750, 1200);
    }

    void aBandIsDrawnOnTheBareTableAndReported()
    {
        QFETCH(QPoint, pointer);
        QFETCH(QRect, band);
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        TableSurface* surface = board->table();
        QSignalSpy started(surface, &TableSurface::bandStarted);
        QSignalSpy finished(surface, &TableSurface::bandFinished);
        const QPoint press(300, 60);
        const QImage before = surface->grab().toImage();

        QTest::mousePress(surface, Qt::LeftButton, {}, press);
        QCOMPARE(started.count(), 1);
        QCOMPARE(started.first().at(0).toPoint(), QPoint(4500, 900));
        QTest::mouseMove(surface, pointer);
        const QImage open = surface->grab().toImage();
        const QRect drawn = Twips::toPixels(band);
        // The dotted outline along the band's top and left edges.
        const auto light = [](const QColor& colour) { return colour.lightness() > 200; };
        int lit = 0;
        // Counts light pixels along the top and left edges; a third of their length suffices
        // because the outline is dotted.
        for (int x = drawn.left(); x <= drawn.left() + drawn.width(); ++x)
            lit += light(open.pixelColor(x, drawn.top()));
        for (int y = drawn.top(); y <= drawn.top() + drawn.height(); ++y)
            lit += light(open.pixelColor(drawn.left(), y));
        QVERIFY2(lit >= (drawn.width() + drawn.height()) / 3, qPrintable(QString::number(lit)));
        // The press point was not light before, so the light pixels come from the band.
        QVERIFY(!light(before.pixelColor(press)));
        QVERIFY(finished.isEmpty());

        QTest::mouseRelease(surface, Qt::LeftButton, {}, pointer);
        QCOMPARE(finished.count(), 1);
        const QRect reported = finished.first().at(0).toRect();
        QCOMPARE(reported.topLeft(), band.topLeft());
        QCOMPARE(reported.size(), band.size());
        // After release, the surface must look exactly as it did before the press, with no outline
        // left.
        QCOMPARE(surface->grab().toImage(), before);
    }

    void dropsAreReportedWhereTheyLand()
    {
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        const int number = placeCard(CardPicture::Red);
        QVERIFY(number);
        TableSurface* surface = board->table();
        const QString format = QStringLiteral("application/x-ironvale-test");
        QMimeData data;
        data.setData(format, "1");
        QList<QPoint> onTable;
        QList<bool> onStockpile;
        // Taken on the table and on the lower stockpile only.
        const auto check = [&](const QMimeData* offered, std::optional<bool> stockpile) {
            // An empty optional stands for the table, true for the lower stockpile and false for
            // the upper; only false is refused.
            return offered->hasFormat(format) && stockpile != false;
        };
        connect(surface, &TableSurface::droppedAt, this,
                [&](const QMimeData* dropped, const QPoint& twips) {
                    QCOMPARE(dropped, &data);
                    onTable.append(twips);
                });
        connect(surface, &TableSurface::stockpileDropped, this,
                [&](bool lower, const QMimeData* dropped) {
                    QCOMPARE(dropped, &data);
                    onStockpile.append(lower);
                });
        // Returns false when the drag entry is refused, without sending the drop at all.
        const auto drop = [&](const QPoint& point) {
            QDragEnterEvent enter(point, Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(surface, &enter);
            if (!enter.isAccepted())
                return false;
            QDropEvent dropped(QPointF(point), Qt::MoveAction, &data, Qt::LeftButton, {});
            QApplication::sendEvent(surface, &dropped);
            return dropped.isAccepted();
        };

        // Until a drop check is set, the surface takes nothing.
        QVERIFY(!drop(QPoint(300, 60)));
        surface->setDropCheck(check);
        QVERIFY(drop(QPoint(300, 60)));
        const QPoint onCard = Twips::toPixels(QPoint(cardLeft, cardTop)) + QPoint(30, 30);
        QVERIFY(drop(onCard));
        // Pixel (300, 60) is reported as twips (4500, 900), and a drop on a card still counts as a
        // drop on the table.
        QCOMPARE(onTable, (QList<QPoint>{QPoint(4500, 900), onCard * 15}));

        const BoardLayout& layout = board->boardLayout();
        QVERIFY(drop(Twips::toPixels(layout.lowerStockpile.center())));
        // The upper stockpile's name area refuses the drop, and neither stockpile drop adds to
        // onTable.
        QVERIFY(!drop(Twips::toPixels(layout.upperStockpileName.center())));
        QCOMPARE(onStockpile, (QList<bool>{true}));
        QCOMPARE(onTable.size(), 2);

        // Without the custom format, plain text is refused.
        data.clear();
        data.setText("1");
        QVERIFY(!drop(QPoint(300, 60)));
        QCOMPARE(onTable.size(), 2);
    }

    // An enlarged window draws each card whole at its scale: across the middle of the card, and
    // down it, the owner's border, a white edge, the picture, a white edge and the border again, with
    // no pixel left to chance. Shrunk back, the chat pane still shows its last line whole.
    void anEnlargedWindowDrawsWholeCardsAndKeepsTheLastChatLine_data()
    {
        QTest::addColumn<QSize>("enlarged");
        QTest::newRow("1600 x 975") << QSize(1600, 975);
        QTest::newRow("1280 x 960") << QSize(1280, 960);
        QTest::newRow("1920 x 1057") << QSize(1920, 1057);
        QTest::newRow("twice the design size") << QSize(1982, 1462);
    }

    void anEnlargedWindowDrawsWholeCardsAndKeepsTheLastChatLine()
    {
        QFETCH(QSize, enlarged);
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        // Twelve lines are added so the chat pane holds more than it can show at once.
        for (int line = 1; line <= 12; ++line)
            m_app->game()->chat().append(QStringLiteral("Line %1 of the game.").arg(line));
        const int slot = placeCard(CardPicture::Blue);
        QVERIFY(slot);
        const QSize design = board->size();
        board->resize(enlarged);
        // The new scale is applied only after the resize is processed, so QTRY polls for it.
        QTRY_VERIFY(board->table()->scale() > 1);

        const TableSlot& card = *m_app->game()->state().table().slot(slot);
        TableSurface* surface = board->table();
        // The card's rectangle on screen at the enlarged scale, from its two corners in twips.
        const QRect shown(
            surface->toScreen(QPoint(card.x, card.y)),
            surface->toScreen(QPoint(card.x + TableSlot::width, card.y + TableSlot::height)));
        const QImage image = table();
        image.save(QDir(QCoreApplication::applicationDirPath())
                       .filePath(QStringLiteral("enlarged-card-%1.png").arg(enlarged.width())));
        const QStringList whole{"border", "white", "picture", "white", "border"};
        // Each scan starts 3 pixels outside the card and runs 6 pixels longer than it, so the
        // table is crossed on both sides and trimmed away.
        const int middleY = shown.top() + shown.height() * 2 / 3;
        QCOMPARE(
            colourRuns(image, QPoint(shown.left() - 3, middleY), QPoint(1, 0), shown.width() + 6),
            whole);
        // Down the card left of its texts, which are drawn from 75 twips in.
        const int besideName = surface->toScreen(QPoint(card.x + 60, card.y)).x();
        QCOMPARE(colourRuns(image, QPoint(besideName, shown.top() - 3), QPoint(0, 1),
                            shown.height() + 6),
                 whole);

        board->resize(design);
        // Shrinking back must restore a scale of exactly 1.0.
        QTRY_COMPARE(board->table()->scale(), 1.0);
        QPlainTextEdit* chat = nullptr;
        for (QPlainTextEdit* pane : board->findChildren<QPlainTextEdit*>()) {
            if (pane->toPlainText().contains("Line 12 of the game."))
                chat = pane;
        }
        QVERIFY(chat);
        QTextBlock last = chat->document()->lastBlock();
        // Skips trailing empty blocks so the last line of text is the one checked.
        while (last.isValid() && last.text().isEmpty())
            last = last.previous();
        QCOMPARE(last.text(), QStringLiteral("Line 12 of the game."));
        // The last line must lie wholly inside the viewport, neither scrolled away nor clipped.
        const QRect lastLine = chat->cursorRect(QTextCursor(last));
        QVERIFY2(chat->viewport()->rect().contains(lastLine),
                 qPrintable(QStringLiteral("line at %1, %2 high; the pane is %3 high")
                                .arg(lastLine.top())
                                .arg(lastLine.height())
                                .arg(chat->viewport()->height())));
    }

    void stockpileMenuOpensOnTheOwnStockpileOnly()
    {
        TableWindow* board = startSoloGame();
        QVERIFY(board);
        const QStringList entries = [&] {
            QStringList texts;
            for (QAction* action : board->stockpileMenu()->actions())
                texts.append(action->text());
            return texts;
        }();
        // Separators appear as empty texts in the expected list.
        QCOMPARE(entries, (QStringList{"About Valdrake...",
                                       "",
                                       "Draw X Cards",
                                       "Scrap X Cards",
                                       "",
                                       "Reveal Top Card of your Stockpile",
                                       "Reveal Top Card of Opponent's Stockpile",
                                       "",
                                       "ReShuffle Stockpile",
                                       "Mulligan",
                                       "",
                                       "View Opponent's Hand",
                                       "",
                                       "View Entire Stockpile",
                                       "View Opponent's Entire Stockpile",
                                       "",
                                       "View Top X Cards of your Stockpile",
                                       "View Top X Cards of Opponent's Stockpile",
                                       "",
                                       "End Game (Disconnect)"}));

        const BoardLayout& layout = board->boardLayout();
        // Converts a twips rectangle's centre to pixels by dividing by 15, which holds at scale
        // one.
        const auto centre = [](const QRect& twips) {
            return QPoint(twips.center().x() / 15, twips.center().y() / 15);
        };
        // A right click on the opponent's upper stockpile leaves the menu shut; a left click on
        // the own one opens it, after events run.
        QTest::mouseClick(board->table(), Qt::RightButton, {}, centre(layout.upperStockpile));
        QVERIFY(!board->stockpileMenu()->isVisible());
        QTest::mouseClick(board->table(), Qt::LeftButton, {}, centre(layout.lowerStockpile));
        QTRY_VERIFY(board->stockpileMenu()->isVisible());
        // Closed so the open menu does not outlast the test.
        board->stockpileMenu()->close();
    }
};

QTEST_MAIN(TestSoloWindows)
#include "tst_solowindows.moc"
