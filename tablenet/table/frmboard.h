#pragma once

#include "carddata/deckfile.h"
#include "carddata/prompter.h"
#include "tablenet/table/boardlayout.h"

#include <QPointer>
#include <QWidget>

class CardDatabase;
class CardDetailPanel;
class ChatPane;
class Game;
class PeerLink;
class Prompter;
class QLabel;
class QListWidget;
class QMenu;
class QTimer;
class frmHorT;
class TableSurface;

// The game table window: the table with both stockpiles, the hand and scrapheap lists, the card
// detail panel, the turn panel and the chat. It shows the game and turns the user's actions
// into calls on it; the game itself lives in `Game`.
class frmBoard : public QWidget
{
    Q_OBJECT

public:
    frmBoard(Game& game, const CardDatabase& cards, Prompter& prompter, QWidget* parent = nullptr);

    // The deck this side plays; the game starts with it when the window is first shown.
    void setDeck(const Deck& deck) { m_deck = deck; }
    // The connection to the opponent; none in solo play. From now on the window shows both
    // names once they are known and ends the game when the connection is lost.
    void watchLink(PeerLink* link);
    // How often that happens; a test may shorten it.
    void setWatchInterval(int milliseconds);

    const BoardLayout& boardLayout() const { return m_layout; }
    QListWidget* handList() const { return List3; }
    QListWidget* scrapheapList() const { return List2; }
    QLabel* stockpileStatus() const { return Lpile; }
    QLabel* turnLabel() const { return Lturn; }
    CardDetailPanel* detailPanel() const { return Picture1; }
    TableSurface* table() const { return b1; }
    QMenu* stockpileMenu() const { return mnuCom; }

    // The Stockpile menu's "End Game (Disconnect)".
    void endGame();
    // The frame before the table: the coin toss, which the host's game asks for.
    frmHorT* coinTossDialog() const;

signals:
    void aboutRequested();
    // The game is over and the program ends.
    void gameEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void closeEvent(QCloseEvent* event) override;

private:
    void createPanels();
    void createMenu();
    void firstActivation();
    void showOpeningCards();
    void refreshPiles();
    void showPileCard(QListWidget* list, int row);
    void openStockpileMenu(bool lower, const QPoint& globalPos);
    void watchTick();
    void showCoinToss();
    void opponentEnded();
    // One message says why the game ends, then it ends.
    void endWith(const QString& text, Prompter::Icon icon);
    void finish();

    Game& m_game;
    const CardDatabase& m_cards;
    Prompter& m_prompter;
    BoardLayout m_layout;
    Deck m_deck;
    bool m_firstActivation = true;
    bool m_mayclose = false;
    bool m_namesshown = false;
    PeerLink* m_link = nullptr;
    QTimer* Timer1 = nullptr;
    QPointer<frmHorT> m_coinToss;

    CardDetailPanel* Picture1 = nullptr;
    QWidget* Picture3 = nullptr;
    QLabel* Lyou = nullptr;
    QListWidget* List3 = nullptr;
    QLabel* Label5 = nullptr;
    QListWidget* List2 = nullptr;
    QLabel* Lpile = nullptr;
    TableSurface* b1 = nullptr;
    QWidget* Frame1 = nullptr;
    QLabel* Lturn = nullptr;
    QLabel* Lphase = nullptr;
    ChatPane* m_chatPane = nullptr;
    QMenu* mnuCom = nullptr;
};
