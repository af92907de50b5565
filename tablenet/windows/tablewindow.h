#pragma once

#include "carddata/deckfile.h"
#include "tablenet/game/boardlayout.h"
#include "tablenet/game/gamestate.h"
#include "tablenet/game/moves.h"
#include "tablenet/game/operationresult.h"
#include "tablenet/game/question.h"
#include "tablenet/game/tabledrag.h"
#include "tablenet/game/tablegeometry.h"
#include "tablenet/game/viewers.h"
#include "tablenet/windows/countersdialog.h"

#include <QByteArray>
#include <QList>
#include <QMessageBox>
#include <QPair>
#include <QPointer>
#include <QWidget>

#include <functional>
#include <optional>

class CardDatabase;
class CardDetailPanel;
class ChatPane;
class Game;
class PeerLink;
class QDialog;
class QLabel;
class QAction;
class QListWidget;
class QMenu;
class QMenuBar;
class QMimeData;
class QPushButton;
class CoinTossDialog;
class PileList;
class TableSurface;

// The game table window: the table with both stockpiles, the hand and scrapheap lists, the card
// detail panel, the turn panel and the chat. It shows the game and turns the user's actions
// into calls on it; the game itself lives in `Game`. Its design size is also its smallest; a
// larger window shows everything larger by one scale.
class TableWindow : public QWidget
{
    Q_OBJECT

public:
    TableWindow(Game& game, const CardDatabase& cards, QWidget* parent = nullptr);

    // The deck this side plays; the game starts with it when the window is first shown.
    void setDeck(const Deck& deck) { m_deck = deck; }
    // The connection to the opponent; none in solo play. From now on the window shows both
    // names once they are known and ends the game when the connection is lost.
    void watchLink(PeerLink* link);

    const BoardLayout& boardLayout() const { return m_layout; }
    PileList* handList() const { return m_handList; }
    PileList* scrapheapList() const { return m_scrapheapList; }
    QLabel* stockpileStatus() const { return m_stockpileStatus; }
    QLabel* turnLabel() const { return m_turnLabel; }
    QLabel* phaseLabel() const { return m_phaseLabel; }
    CardDetailPanel* detailPanel() const { return m_detailPanel; }
    TableSurface* table() const { return m_tableSurface; }
    QMenu* stockpileMenu() const { return m_stockpileMenu; }
    // The window's menu bar, whose Game menu holds the Stockpile menu's commands and the turn
    // panel's, the very same actions, with their shortcuts.
    QMenuBar* menuBar() const { return m_menuBar; }
    QMenu* cardMenu() const { return m_ownCardMenu; }
    // The counters dialog while it is open.
    CountersDialog* countersDialog() const { return m_counters; }
    // What a drag out of one of this window's controls carries; only this window takes it.
    QMimeData* dragData(const TableDrag& drag) const;

    // The Stockpile menu's "End Game (Disconnect)": asks first, and the game ends after Yes.
    void endGame();
    // The frame before the table: the coin toss, which the host's game asks for.
    CoinTossDialog* coinTossDialog() const;
    // How the window asks for the player's attention when the opponent acts while the player
    // looks elsewhere; the desktop's way unless a test listens.
    void setAttentionRequest(std::function<void()> request) { m_askAttention = std::move(request); }

signals:
    void aboutRequested();
    // The game is over and the program ends.
    void gameEnded();

protected:
    void showEvent(QShowEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    void closeEvent(QCloseEvent* event) override;
    void changeEvent(QEvent* event) override;

private:
    void createPanels();
    void createMenu();
    // An action of this window, named so that tests and the menu bar find it.
    QAction* newAction(const QString& text, const QString& name);
    int menuBarHeight() const;
    void connectTable();
    // Puts a widget where the layout says, at the window's scale, now and after every resize.
    void place(QWidget* widget, const QRect& twips);
    void placeAll();
    // The chat pane made taller by the grip above it: the band below the table rises with it and
    // the table shrinks to the room left, still shown whole.
    void raiseChat(int twips);
    QRect withChatRaised(const QWidget* widget, const QRect& twips) const;
    qreal tableShrink() const;
    void showFitted(QLabel* label, const QString& text);
    // The turn line in the colour of the player whose turn it is, made light enough to read on
    // the panel.
    void colourTurn();

    // The pointer on the table.
    void pressCard(int slot, TableGeometry::CardArea area, Qt::MouseButton button,
                   Qt::KeyboardModifiers modifiers, const QPoint& twips);
    void beginCardDrag(int slot, const QPoint& twips, Qt::KeyboardModifiers modifiers);
    void dragCard(int slot, const QPoint& twips);
    void showTableCard(int slot);
    // The card menu of one's own card.
    void openCardMenu(int slot, const QPoint& globalPos);
    void openCounters();
    void giveCard();

    // Drops, by target. They are carried out once the drop has finished, so that a question
    // they ask is answered with the pointer free.
    bool takesDrop(const QMimeData* data, std::optional<Pile> target) const;
    void dropOnTable(const QMimeData* data, const QPoint& twips);
    void dropListOnTable(Pile from, const QList<int>& rows, const QPoint& twips);
    void dropOnPile(const QMimeData* data, Pile target);
    QList<int> selectedRows(TableDrag::Source source) const;
    // Asks without waiting for the answer: `answered` runs once the player chose Yes or No,
    // never when he set the question aside.
    void askYesNo(const QString& question, const std::function<void(bool yes)>& answered);
    // The questions before the commands, asked without waiting: `confirmed` runs after Yes,
    // `answered` with the number read from a text answer (not after Cancel or an empty answer).
    // A question refused before it is asked shows its refusal instead.
    void confirm(const Question& question, QMessageBox::Icon icon,
                 const std::function<void()>& confirmed);
    void askNumber(const Question& question, const std::function<void(double number)>& answered);
    void showRefusal(const OperationResult& result);

    // The commands that ask first.
    void scrapCards();
    void viewTopOfStockpile();
    void rollDice();
    void leaveGame();

    void firstActivation();
    void showOpeningCards();
    void refreshPiles();
    void showPileCard(QListWidget* list, int row);
    void openStockpileMenu(bool lower, const QPoint& globalPos);
    void showNamesOnceKnown();
    void linkClosed();
    // A frame from the opponent: while none of the table's windows is active, the first of a
    // burst asks for attention, and the rest wait until the player has come back.
    void opponentActed();
    bool ownsActiveWindow() const;
    void showCoinToss();
    // The viewers, each modal over the table; the answers from the opponent arrive queued, so
    // the window never runs inside the handler of the frame that brought them.
    void openViewer(QDialog* viewer, const Viewing& viewing,
                    const std::function<void(int result)>& closed = {});
    void viewOwnStockpile(const OwnViewing& viewing);
    void showOpponentsStockpile(const QStringList& names, bool whole);
    void showOpponentsHand(const QStringList& names);
    void showOpponentStatus(int stockCount, int handCount, const QStringList& scrapheap);
    void opponentEnded();
    // One message says why the game ends, then it ends once the player has read it.
    void endWith(const QString& text, QMessageBox::Icon icon);
    void finish();

    Game& m_game;
    const CardDatabase& m_cards;
    BoardLayout m_layout;
    Deck m_deck;
    bool m_firstActivation = true;
    bool m_mayclose = false;
    bool m_namesShown = false;
    bool m_ending = false;
    PeerLink* m_link = nullptr;
    bool m_watchingLink = false;
    std::function<void()> m_askAttention;
    bool m_attentionAsked = false;
    QPointer<CoinTossDialog> m_coinToss;
    QPointer<CountersDialog> m_counters;
    const QByteArray m_dragKey;
    QList<QPair<QWidget*, QRect>> m_placed;
    qreal m_scale = 1.0;
    // How much taller than the layout's the chat pane is, in twips, and was when the grip was
    // pressed.
    int m_chatRaise = 0;
    int m_chatRaiseAtPress = 0;
    // The slot the card menu was opened for; frames handled while it is open leave it alone.
    int m_currentSlot = 0;
    // While this player's own move is carried out: the moves the opponent makes are ringed.
    bool m_movingOwnCard = false;
    // The slots whose placement the window has seen, to ring the opponent's new cards.
    int m_slotsSeen = 0;

    CardDetailPanel* m_detailPanel = nullptr;
    QWidget* m_pilesPanel = nullptr;
    QLabel* m_ownName = nullptr;
    PileList* m_handList = nullptr;
    QLabel* m_scrapheapCaption = nullptr;
    PileList* m_scrapheapList = nullptr;
    QLabel* m_stockpileStatus = nullptr;
    TableSurface* m_tableSurface = nullptr;
    QWidget* m_turnPanel = nullptr;
    QLabel* m_turnLabel = nullptr;
    QLabel* m_phaseLabel = nullptr;
    QPushButton* m_nextPhaseButton = nullptr;
    QPushButton* m_rollButton = nullptr;
    QPushButton* m_statusButton = nullptr;
    ChatPane* m_chatPane = nullptr;
    QMenu* m_stockpileMenu = nullptr;
    QMenu* m_ownCardMenu = nullptr;
    QMenuBar* m_menuBar = nullptr;
    // The commands that both the menus and the turn panel offer.
    QAction* m_nextPhaseAction = nullptr;
    QAction* m_rollAction = nullptr;
    QAction* m_statusAction = nullptr;
};
