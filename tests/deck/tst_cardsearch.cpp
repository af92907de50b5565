// The search box of the deck builder's window, driven as the user drives it: a click into it and
// keys typed while the card texts are still read ahead end with the list the search gives, and
// its clear button empties it.

#include "carddata/card.h"
#include "carddata/cardlistmodel.h"
#include "cardui/cardlistview.h"
#include "deck/deckbuilderapp.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/mainwindow.h"
#include "tests/deck/deckbuilder.h"
#include "testsupport/scriptedprompter.h"
#include "tools/cardsource/carddatabasewriter.h"
#include "tools/cardsource/cardsource.h"

#include <QSignalSpy>
#include <QStandardPaths>
#include <QTemporaryDir>
#include <QTest>
#include <QToolButton>

#include <algorithm>

namespace {

// Enough cards for the reading ahead to take many more passes of the event loop than the keys
// typed below give it.
constexpr int cardCount = 12000;

// Whether every word of the search is in the card's name or its text, without regard to case.
bool found(const Card& card, const QString& search)
{
    const QStringList words = search.split(u' ', Qt::SkipEmptyParts);
    return std::all_of(words.cbegin(), words.cend(), [&card](const QString& word) {
        return card.name.contains(word, Qt::CaseInsensitive) ||
               card.cardText.contains(word, Qt::CaseInsensitive);
    });
}

// The search box's clear button while it is shown.
QToolButton* shownClearButton(CardSearchBox* search)
{
    for (QToolButton* button : search->findChildren<QToolButton*>()) {
        if (button->isVisible())
            return button;
    }
    return nullptr;
}

} // namespace

class TestCardSearch : public QObject
{
    Q_OBJECT

private slots:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        m_path = m_dir.filePath("cards.mdb");
        m_cards = CardSource::syntheticCards(cardCount);
        QString error;
        QVERIFY2(writeCardDatabase(m_path, m_cards, &error), qPrintable(error));
        // Window places go to the tests' own settings, never the user's.
        QStandardPaths::setTestModeEnabled(true);
    }

    // Backspace is written "\b".
    void keysBeforeTheTextsAreReadEndWithTheListOfTheSearch_data()
    {
        QTest::addColumn<QString>("keys");
        QTest::addColumn<bool>("passBetweenKeys");
        QTest::addColumn<QString>("search");
        // "rules" is in every card's text and in no name.
        QTest::newRow("typed at once") << "rules 12" << false << "rules 12";
        QTest::newRow("typed as the parts come in") << "rules 12" << true << "rules 12";
        QTest::newRow("a key taken back as the parts come in")
            << "rules 123\b" << true << "rules 12";
        QTest::newRow("a name first, then text") << "card 7 rul" << true << "card 7 rul";
    }

    void keysBeforeTheTextsAreReadEndWithTheListOfTheSearch()
    {
        QFETCH(QString, keys);
        QFETCH(bool, passBetweenKeys);
        QFETCH(QString, search);
        ScriptedPrompter prompter;
        DeckBuilderApp app(&prompter);
        QString error;
        QVERIFY2(app.open(m_path, &error), qPrintable(error));
        MainWindow& window = *app.window();
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<qint16> everyCard = window.browserIds();
        auto* lines = qobject_cast<CardListModel*>(window.browser()->model());
        QVERIFY(lines);
        QSignalSpy read(lines, &CardListModel::textsRead);

        CardSearchBox* box = window.searchBox();
        QTest::mouseClick(box, Qt::LeftButton);
        QCOMPARE(QApplication::focusWidget(), box);
        for (QChar key : std::as_const(keys)) {
            if (key == u'\b')
                QTest::keyClick(box, Qt::Key_Backspace);
            else
                QTest::keyClick(box, key.toLatin1());
            if (passBetweenKeys)
                QCoreApplication::processEvents();
        }
        // Every key was taken while the texts were still being read.
        QCOMPARE(read.count(), 0);
        QCOMPARE(box->text(), search);

        QVERIFY(read.wait());
        QList<qint16> expected;
        for (qint16 id : everyCard) {
            if (found(m_cards[id - 1], search))
                expected.append(id);
        }
        QVERIFY(!expected.isEmpty());
        QVERIFY(expected.size() < everyCard.size());
        QCOMPARE(window.browserIds(), expected);
    }

    void clearButtonEmptiesTheSearch()
    {
        ScriptedPrompter prompter;
        const auto app = startDeckBuilder(&prompter);
        MainWindow& window = *app->window();
        window.resize(1000, 800);
        window.show();
        QVERIFY(QTest::qWaitForWindowExposed(&window));
        const QList<qint16> everyCard = window.browserIds();
        CardSearchBox* box = window.searchBox();
        QVERIFY(!shownClearButton(box));

        QTest::mouseClick(box, Qt::LeftButton);
        QTest::keyClicks(box, "wolf");
        QVERIFY(window.browserIds().size() < everyCard.size());
        QToolButton* clear = shownClearButton(box);
        QVERIFY(clear);
        QTest::mouseClick(clear, Qt::LeftButton);
        QCOMPARE(box->text(), QString());
        QCOMPARE(window.browserIds(), everyCard);
        QVERIFY(!shownClearButton(box));
    }

private:
    QTemporaryDir m_dir;
    QString m_path;
    QList<Card> m_cards;
};

QTEST_MAIN(TestCardSearch)
#include "tst_cardsearch.moc"
