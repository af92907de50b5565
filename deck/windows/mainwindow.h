#pragma once

#include "carddata/randomsource.h"
#include "deck/model/browserquery.h"

#include <QList>
#include <QMainWindow>

#include <memory>

class BrowserPanel;
class CardDatabase;
class CardNames;
class CardDetailPanel;
class CardListModel;
class CardListView;
class CardSearchBox;
class Prompter;
class QAction;
class QMdiArea;
class QLabel;
class QMenu;
class QMdiSubWindow;
class DeckWindow;

// The deck builder's main window: the deck windows in the client area, the card browser and
// the card detail panel along the right edge, and the commands that start and save decks. The
// deck windows' own commands (Close, Save, Save As) live in this window's File menu and act on
// the active deck window.
class MainWindow : public QMainWindow
{
    Q_OBJECT
public:
    // Fills the browser from the card database and shows its first card.
    MainWindow(const CardDatabase& cards, Prompter& prompter, QWidget* parent = nullptr);
    ~MainWindow() override;

    CardListView* browser() const;
    CardSearchBox* searchBox() const;
    CardDetailPanel* detailPanel() const;
    // The card of each browser line, line by line.
    QList<qint16> browserIds() const;

    QList<DeckWindow*> deckWindows() const;
    // The deck window the deck commands act on; nullptr when none is open.
    DeckWindow* activeDeck() const;
    // The toolbar's "Save Deck" and "Print Deck", shown only while a deck window is open.
    QAction* saveDeckButton() const { return m_saveDeckButton; }
    QAction* printDeckButton() const { return m_printDeckButton; }

    // The About box, modal; it does not wait for the user to close it.
    void showAbout();
    // File > New: a new deck window, its properties dialog first.
    DeckWindow* newDeck();
    // File > Open: a deck file in a new deck window; nullptr when the user cancels or the file
    // cannot be read.
    DeckWindow* openDeck();
    // The deck file at `path` in a new deck window, as File > Open opens it; nullptr when the
    // file cannot be read.
    DeckWindow* openDeckFile(const QString& path);
    // A new deck from a text deck list ("3 Card Name" a line), its properties dialog first;
    // nullptr, and no window, when the text holds no line that names a card.
    DeckWindow* newDeckFromText(const QString& text);
    // Shows the card in the detail panel.
    void showCard(qint16 id);
    // The card text viewer for the card in the detail panel.
    void showCardText();
    // File > Card Filter: the filter dialog, modal; the browser is refilled however it closes.
    void showCardFilter();

protected:
    // Closing runs every deck window's close path first; a Cancel there keeps everything open.
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    void createActions();
    // The browser's query's lines in the browser, the first selected and shown.
    void fillBrowser();
    // The status bar names an active card filter, with a button that clears it.
    void showFilterState();
    void clearCardFilter();
    // After the search changed the lines: the card in the detail panel stays chosen, and in
    // view, while its line is there.
    void keepShownCardChosen();
    DeckWindow* createDeckWindow();
    // The deck window in its MDI frame, not shown yet.
    QMdiSubWindow* addDeckWindow(DeckWindow* deck);
    void showDeckWindow(QMdiSubWindow* window);
    void updateDeckCommands();
    void saveActiveDeck();
    void saveActiveDeckAs();
    void closeActiveDeck();
    void printActiveDeck();
    void copyActiveDeckAsText();
    // The deck files last opened or saved, newest first, kept in the settings.
    void rememberDeckFile(const QString& path);
    void forgetDeckFile(const QString& path);
    void fillRecentDecks();
    // Enter or a double-click on a browser line: its card into the active deck, as a drop.
    void addChosenCardToDeck();
    void newDeckFromClipboard();
    void newDeckFromTextFile();
    // The deck windows that are not minimised, in the order they were opened.
    QList<QMdiSubWindow*> normalWindows() const;
    void tileSideBySide();
    void tileOneAboveAnother();
    void arrangeIcons();

    const CardDatabase& m_cards;
    Prompter& m_prompter;
    QMdiArea* m_area;
    BrowserPanel* m_panel;
    BrowserQuery m_browserSet;
    CardListModel* m_browserLines;
    qint16 m_shownCard = 0;
    quint16 m_deckCounter = 0;
    ClockRandom m_random;
    // Made when a deck list is first read.
    std::unique_ptr<CardNames> m_cardNames;

    QAction* m_saveDeckButton = nullptr;
    QAction* m_printDeckButton = nullptr;
    QMenu* m_recentDecks = nullptr;
    QLabel* m_filterState = nullptr;
    QAction* m_undoAction = nullptr;
    QAction* m_redoAction = nullptr;
    // The commands that need an active deck window.
    QList<QAction*> m_deckCommands;
};
