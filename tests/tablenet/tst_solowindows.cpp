#include "aboutbox.h"
#include "carddatabase.h"
#include "carddetailpanel.h"
#include "deckfile.h"
#include "frmboard.h"
#include "frmhost.h"
#include "frmjoin.h"
#include "game.h"
#include "imagebutton.h"
#include "randomsource.h"
#include "scriptedprompter.h"
#include "startmenu.h"
#include "tablenetapp.h"
#include "tablesurface.h"

#include <QDir>
#include <QFile>
#include <QImage>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPushButton>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <algorithm>

namespace {

const QString programDir = QStringLiteral(IRONVALE_PROGRAM_DIR);

void press(ImageButton* button)
{
    QTest::mouseClick(button, Qt::LeftButton);
}

} // namespace

// Walks the program's windows as a player does: About box, start menu, the solo dialog, the
// table.
class TestSoloWindows : public QObject
{
    Q_OBJECT

private:
    CardDatabase m_cards;
    QTemporaryDir m_dir;
    ScriptedPrompter m_prompter;
    std::unique_ptr<SeededRandom> m_random;
    std::unique_ptr<TablenetApp> m_app;

    // Starts the program and brings up the dialog of "Play Alone (Sample Draw)" or of hosting.
    FrmHost* openHostDialog(int menuButton)
    {
        m_app->start();
        AboutBox* about = m_app->aboutBox();
        if (!about)
            return nullptr;
        about->findChild<QPushButton*>()->click();
        if (!m_app->startMenu() || !m_app->startMenu()->isVisible())
            return nullptr;
        press(m_app->startMenu()->button(menuButton));
        return m_app->hostDialog();
    }

    // Fills in the dialog and presses Begin.
    void begin(FrmHost* host, const QString& name, const QString& deckPath)
    {
        QTest::keyClicks(host->findChild<QLineEdit*>("Text1"), name);
        m_prompter.fileAnswers.append(deckPath);
        press(host->button(StartDialog::SelectDeck));
        press(host->button(StartDialog::Action));
    }

    QString writeDeck(const QString& fileName, const QList<DeckEntry>& entries)
    {
        Deck deck;
        deck.header.deckName = "Odd Lot";
        deck.entries = entries;
        QString error;
        const QString path = m_dir.filePath(fileName);
        if (!DeckFile::write(path, deck, &error))
            qWarning("%s", qPrintable(error));
        return path;
    }

    frmBoard* startSoloGame()
    {
        FrmHost* host = openHostDialog(StartMenu::Solo);
        if (!host)
            return nullptr;
        begin(host, "Ann", programDir + "/Outpost.ZDK");
        return m_app->board();
    }

private slots:
    void initTestCase()
    {
        QString error;
        QVERIFY2(m_cards.open(programDir + "/ironvale.mdb", &error), qPrintable(error));
    }

    void init()
    {
        m_prompter = ScriptedPrompter();
        m_random = std::make_unique<SeededRandom>(11);
        m_app = std::make_unique<TablenetApp>(m_cards, m_prompter, *m_random);
        m_app->setLogFolders(m_dir.path(), m_dir.filePath("fallback"));
    }

    void cleanup() { m_app.reset(); }

    void soloGameShowsTheDealtTable()
    {
        FrmHost* host = openHostDialog(StartMenu::Solo);
        QVERIFY(host);
        QVERIFY(!m_app->startMenu()->isVisible());
        QCOMPARE(host->windowTitle(), QStringLiteral("Play Alone (Sample Draw)"));
        begin(host, "Ann", programDir + "/Outpost.ZDK");

        frmBoard* board = m_app->board();
        QVERIFY(board);
        QVERIFY(board->isVisible());
        QCOMPARE(board->windowTitle(), QStringLiteral("Sample Draw"));
        QCOMPARE(m_prompter.shown.size(), 1); // only the file dialog
        QTRY_VERIFY(!m_app->hostDialog());

        Game* game = m_app->game();
        QCOMPARE(board->handList()->count(), 5);
        // The list shows the name, not its field's padding, which a list would elide with "…"
        // as if it were text.
        for (int row = 0; row < 5; ++row) {
            const QString text = board->handList()->item(row)->text();
            QCOMPARE(text, game->state().hand()[row].name.trimmed());
            QVERIFY(QFontMetrics(board->handList()->font()).horizontalAdvance(text) <
                    board->handList()->viewport()->width());
        }
        QCOMPARE(board->stockpileStatus()->text(),
                 QStringLiteral("Stockpile: %1").arg(game->state().stockcount()));
        QCOMPARE(game->state().stockcount() + 5 + game->state().table().cardcount(), 60);
        // The cards that begin in play stand in a row to the right of the own stockpile.
        const QRect stock = board->boardLayout().image2;
        QVERIFY(game->state().table().cardcount() >= 4);
        for (int slot = 1; slot <= game->state().table().cardcount(); ++slot) {
            QCOMPARE(game->state().table().slot(slot)->y, stock.top());
            QCOMPARE(game->state().table().slot(slot)->x,
                     stock.right() + 1 + 20 + (slot - 1) * 770);
        }
        QCOMPARE(board->table()->lowerName(), QStringLiteral("Ann"));

        CardDetailPanel* panel = board->detailPanel();
        QVERIFY(panel->isVisible());
        QCOMPARE(panel->shownName(), m_cards.card(game->state().hand()[0].id)->name);
        QVERIFY(
            game->chat().text().contains("Dropped Forward Supply Cache to table from deck.\r\n"));

        board->grab().save(QDir(QCoreApplication::applicationDirPath()).filePath("solo-table.png"));
    }

    void clickingAPileLineShowsItsCard()
    {
        frmBoard* board = startSoloGame();
        QVERIFY(board);
        QListWidget* list = board->handList();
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
        QString path =
            writeDeck(fileName, {DeckEntry{236, 2, "Assembly Yard"}, DeckEntry{-31000, 1, "Nobody"},
                                 DeckEntry{-30999, 1, "Nor this"}});
        if (!tail.isEmpty()) {
            QFile file(path);
            QVERIFY(file.open(QIODevice::ReadWrite));
            QVERIFY(file.resize(DeckFile::headerSize + DeckFile::entrySize));
        }
        FrmHost* host = openHostDialog(StartMenu::Solo);
        QVERIFY(host);
        begin(host, "Ann", path);

        QVERIFY(!m_app->board());
        QVERIFY(m_app->hostDialog());
        QVERIFY(host->isVisible());
        QCOMPARE(m_prompter.shown.size(), 2);
        const QString shown = m_prompter.shown.last().text;
        QVERIFY2(shown.contains(message), qPrintable(shown));
        QVERIFY2(shown.contains(fileName), qPrintable(shown));

        // Another deck can be chosen at once.
        m_prompter.fileAnswers.append(programDir + "/Vanguard.ZDK");
        press(host->button(StartDialog::SelectDeck));
        press(host->button(StartDialog::Action));
        QVERIFY(m_app->board());
    }

    void cancelGoesBackToTheMenu()
    {
        FrmHost* host = openHostDialog(StartMenu::Host);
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
        QVERIFY(m_prompter.shown.isEmpty());
    }

    void quitEndsTheProgram()
    {
        QSignalSpy finished(m_app.get(), &TablenetApp::finished);
        openHostDialog(StartMenu::Solo);
        press(m_app->hostDialog()->button(StartDialog::Cancel));
        press(m_app->startMenu()->button(StartMenu::Quit));
        QCOMPARE(finished.count(), 1);
    }

    void theTableClosesOnlyThroughEndGame()
    {
        frmBoard* board = startSoloGame();
        QVERIFY(board);
        QSignalSpy finished(m_app.get(), &TablenetApp::finished);

        board->close();
        QVERIFY(board->isVisible());
        QCOMPARE(m_prompter.shown.last().text,
                 QStringLiteral("Use the 'End Game' command in the Stockpile Menu to exit."));

        m_prompter.yesNoAnswers = {false};
        board->endGame();
        QVERIFY(board->isVisible());
        QCOMPARE(m_prompter.shown.last().title, QStringLiteral("Ironvale"));
        QCOMPARE(m_prompter.shown.last().text, QStringLiteral("Are you sure?"));

        const QString logpath = m_app->game()->chat().logpath();
        m_prompter.yesNoAnswers = {true};
        board->endGame();
        QCOMPARE(finished.count(), 1);
        QVERIFY(!board->isVisible());
        QFile log(logpath);
        QVERIFY(log.open(QIODevice::ReadOnly));
        QVERIFY(log.readAll().endsWith("Game ended Voluntarily.\r\n\r\n"));
    }

    void theTableDrawsEachCardsPicture()
    {
        frmBoard* board = startSoloGame();
        QVERIFY(board);
        Game* game = m_app->game();
        const auto vudeCard =
            std::find_if(m_cards.cards().begin(), m_cards.cards().end(),
                         [](const Card& card) { return card.mainType == "'Vude"; });
        QVERIFY(vudeCard != m_cards.cards().end());
        const qint16 vude = vudeCard->id;
        const int faceUp = game->placement().addcard(0, 3000, 1500, vude, 0);
        const int faceDown = game->placement().addcard(0, 4500, 1500, vude, -1);
        const int marked = game->placement().addcard(0, 6000, 1500, vude, 0);
        game->receive(Protocol::CardMarked{Protocol::Marker::Tapped, marked, true});
        game->receive(Protocol::CardMarked{Protocol::Marker::Depleted, marked, true});
        game->cardCommands().setcounters(marked, 3, 5, 12, 1);
        const QImage table = board->table()->grab().toImage();
        table.save(QDir(QCoreApplication::applicationDirPath()).filePath("table-cards.png"));
        // A point low in the card's picture, below its name and clear of the markers.
        const auto pictureColour = [&](int slot) {
            const TableSlot* placed = game->state().table().slot(slot);
            return table.pixelColor((placed->x + 375) / 15, (placed->y + 450) / 15);
        };
        QVERIFY(pictureColour(faceUp).blue() > 120);
        QVERIFY(pictureColour(faceDown).lightness() < 30);
        QCOMPARE(game->state().table().slot(faceDown)->label(), QStringLiteral("(Hidden)"));
    }

    void stockpileMenuOpensOnTheOwnStockpileOnly()
    {
        frmBoard* board = startSoloGame();
        QVERIFY(board);
        const QStringList entries = [&] {
            QStringList texts;
            for (QAction* action : board->stockpileMenu()->actions())
                texts.append(action->text());
            return texts;
        }();
        QCOMPARE(entries, (QStringList{"About Valdrake...", "", "End Game (Disconnect)"}));

        const BoardLayout& layout = board->boardLayout();
        const auto centre = [](const QRect& twips) {
            return QPoint(twips.center().x() / 15, twips.center().y() / 15);
        };
        QTest::mouseClick(board->table(), Qt::RightButton, {}, centre(layout.ostock));
        QVERIFY(!board->stockpileMenu()->isVisible());
        QTest::mouseClick(board->table(), Qt::LeftButton, {}, centre(layout.image2));
        QTRY_VERIFY(board->stockpileMenu()->isVisible());
        board->stockpileMenu()->close();
    }
};

QTEST_MAIN(TestSoloWindows)
#include "tst_solowindows.moc"
