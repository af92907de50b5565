/*
 * Runs the game table window: a menu bar, the piles panel with the hand and scrapheap lists, the
 * card detail panel, the drawn table surface, the turn panel and the chat pane, all placed from
 * the board layout's twips and scaled up with the window. Signals from the game drive repaints,
 * list refills, the turn texts and the ring on the opponent's moves. Signals from the surface and
 * the lists become calls on the game's moves, card, stockpile and viewer commands, with drops
 * queued to run after the drop event is handled. Questions, viewers and dialogs open without
 * blocking, delete themselves on close, and hand their answers back to the game through callbacks.
 * Once watchLink is called, the peer link's closing or the end of the game shows one message and
 * then lets the window close; any other close is refused.
 */
#include "tablenet/windows/tablewindow.h"

#include "carddata/carddatabase.h"
#include "cardui/carddetailpanel.h"
#include "cardui/twips.h"
#include "tablenet/game/game.h"
#include "tablenet/game/promptnumber.h"
#include "tablenet/link/peerlink.h"
#include "tablenet/windows/chatpane.h"
#include "tablenet/windows/cointossdialog.h"
#include "tablenet/windows/countersdialog.h"
#include "tablenet/windows/opponenthandviewer.h"
#include "tablenet/windows/opponentstatuswindow.h"
#include "tablenet/windows/opponentstockpileviewer.h"
#include "tablenet/windows/ownstockpileviewer.h"
#include "tablenet/windows/pilelist.h"
#include "tablenet/windows/questionboxes.h"
#include "tablenet/windows/tablecardface.h"
#include "tablenet/windows/tablesurface.h"

#include <QAction>
#include <QColor>
#include <QApplication>
#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QMenuBar>
#include <QMessageBox>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QResizeEvent>

namespace {

// A yes/no question that Escape sets aside without an answer, as the close box does; a plain
// message box takes Escape for No.
class SetAsideQuestion : public QMessageBox
{
public:
    SetAsideQuestion(const QString& title, const QString& text, QWidget* parent)
        : QMessageBox(QMessageBox::Question, title, text, QMessageBox::Yes | QMessageBox::No,
                      parent)
    {
        setTextFormat(Qt::PlainText);
    }

protected:
    // Escape (the Cancel key sequence) rejects the box, so finished carries a code that is neither
    // Yes nor No, and askYesNo below calls back nothing; every other key goes to the message box
    // as usual.
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

// The card table's card of that name, for the lines of a viewer, which hold names only.
const Card* cardNamed(const CardDatabase& cards, const QString& name)
{
    // Only the asked name is trimmed; the first card whose name equals it exactly wins, and null
    // comes back when none does, so callers show nothing for a line that names no known card.
    const QString wanted = name.trimmed();
    for (const Card& card : cards.cards()) {
        if (card.name == wanted)
            return &card;
    }
    return nullptr;
}

// The grey behind the turn panel, the same as the window's and the panel style sheet's, and the
// colour the turn line's contrast is checked against.
const QColor turnPanelBackground(64, 64, 64);

// The colour lightened as little as needed to keep a contrast of 4.5 to 1 on the background,
// which ordinary text needs to be read with ease.
QColor readableOn(QColor ink, const QColor& background)
{
    // Relative luminance: each channel from 0..1 is turned into linear light and then weighted,
    // green most. Example: the panel grey 64 is 64/255 ≈ 0.251 per channel, linear ≈ 0.051, so its
    // luminance is about 0.051.
    const auto luminance = [](const QColor& colour) {
        const auto linear = [](double channel) {
            return channel <= 0.03928 ? channel / 12.92 : std::pow((channel + 0.055) / 1.055, 2.4);
        };
        return 0.2126 * linear(colour.redF()) + 0.7152 * linear(colour.greenF()) +
               0.0722 * linear(colour.blueF());
    };
    const double behind = luminance(background);
    // Each step adds 5 to every channel, capped at 255, so white is reached after at most 51 steps
    // and the loop always ends. On the panel grey the ink needs a luminance of about 0.41 or more,
    // since (0.41 + 0.05) / (0.051 + 0.05) ≈ 4.5. A colour that already passes comes back
    // unchanged.
    while ((luminance(ink) + 0.05) / (behind + 0.05) < 4.5 && ink != Qt::white)
        ink = QColor(std::min(255, ink.red() + 5), std::min(255, ink.green() + 5),
                     std::min(255, ink.blue() + 5));
    return ink;
}

// True only for Shift with no Ctrl, Alt or Meta; the keypad bit is masked off first, so a press
// made while a keypad key is held still counts as Shift alone.
bool shiftAlone(Qt::KeyboardModifiers modifiers)
{
    return (modifiers & ~Qt::KeypadModifier) == Qt::ShiftModifier;
}

QLabel* makeLabel(const QString& text, QWidget* parent, const QString& name)
{
    auto* label = new QLabel(text, parent);
    label->setObjectName(name);
    // Names come from the players and the card table: never read them as markup.
    label->setTextFormat(Qt::PlainText);
    return label;
}

} // namespace

// Drags are tagged with m_dragKey, and takesDrop and the drop handlers read back only data that
// carries this window's key.
TableWindow::TableWindow(Game& game, const CardDatabase& cards, QWidget* parent)
    : QWidget(parent), m_game(game), m_cards(cards), m_layout(BoardLayout::compute()),
      m_dragKey(TableDrag::newKey())
{
    setObjectName(QStringLiteral("TableWindow"));
    // opponentActed calls this at most once until the window is active again.
    m_askAttention = [this] { QApplication::alert(this); };
    setWindowTitle(QStringLiteral("Game Online!"));
    // The menu must exist before the size is taken, because menuBarHeight reads the menu bar, and
    // before createPanels, whose buttons trigger the menu's actions; connectTable in turn needs
    // the surface and lists that createPanels makes.
    createMenu();
    // The table is laid out in twips for this client area under the menu bar: it is the
    // window's first and smallest size, and a larger window shows the same layout scaled up.
    const QSize designSize =
        Twips::toPixels(QSize(BoardLayout::innerWidth, BoardLayout::innerHeight)) +
        QSize(0, menuBarHeight());
    // The minimum and the starting size are the same, so the scale never falls below 1;
    // resizeEvent later reads the design size back from minimumSize.
    setMinimumSize(designSize);
    resize(designSize);
    createPanels();
    connectTable();

    connect(&m_game, &Game::pilesChanged, this, &TableWindow::refreshPiles);
    // A whole-table change repaints the entire surface; an area change or a single card's move
    // repaints only what it touched.
    connect(&m_game, &Game::tableChanged, m_tableSurface, qOverload<>(&QWidget::update));
    connect(&m_game, &Game::tableAreaChanged, m_tableSurface, &TableSurface::updateTable);
    connect(&m_game, &Game::cardMoved, m_tableSurface, &TableSurface::updateMovedCard);
    // The opponent's last moved or placed card is ringed for a moment, so his move is noticed.
    connect(&m_game, &Game::cardMoved, this, [this](int slot) {
        // m_movingOwnCard is set only while dropOnTable's queued move runs, so only the opponent's
        // moves get the ring.
        if (!m_movingOwnCard)
            m_tableSurface->markMoved(slot);
    });
    connect(&m_game, &Game::tableChanged, this, [this] {
        const TableCards& table = m_game.state().table();
        // m_slotsSeen counts the slots already looked at, and each new slot past it is checked
        // once. Example: with 3 seen and 5 now, slots 4 and 5 are read and only those not owned by
        // this player are ringed; since markMoved rings only the last, slot 5 keeps the ring if
        // both belong to the opponent.
        while (m_slotsSeen < table.cardcount()) {
            if (table.slot(++m_slotsSeen)->card.owner != m_game.state().myindex())
                m_tableSurface->markMoved(m_slotsSeen);
        }
    });
    connect(&m_game, &Game::turnChanged, this, [this] {
        // A new turn shows the plain turn text in the active player's colour; a new phase shows
        // the stepped turn text and the phase's name.
        showFitted(m_turnLabel, m_game.turns().turnText());
        colourTurn();
    });
    connect(&m_game, &Game::phaseChanged, this, [this] {
        showFitted(m_turnLabel, m_game.turns().steppedTurnText());
        colourTurn();
        showFitted(m_phaseLabel, Turns::phaseName(m_game.state().turn().phase));
    });
    connect(&m_game, &Game::dealt, this, &TableWindow::showOpeningCards);
    // Both open a modal window, which must not run inside the handler of the frame that asked
    // for it: frames arriving meanwhile would wait until it closes.
    connect(&m_game, &Game::coinTossWanted, this, &TableWindow::showCoinToss, Qt::QueuedConnection);
    connect(&m_game, &Game::opponentEnded, this, &TableWindow::opponentEnded, Qt::QueuedConnection);
    connect(&m_game, &Game::opponentStockpileListed, this, &TableWindow::showOpponentsStockpile,
            Qt::QueuedConnection);
    connect(&m_game, &Game::opponentHandListed, this, &TableWindow::showOpponentsHand,
            Qt::QueuedConnection);
    connect(&m_game, &Game::opponentStatusArrived, this, &TableWindow::showOpponentStatus,
            Qt::QueuedConnection);
}

void TableWindow::watchLink(PeerLink* link)
{
    // From here on the link's closing is reported; endWith and leaveGame set m_watchingLink back
    // to false.
    m_link = link;
    m_watchingLink = true;
    connect(&m_game, &Game::opponentNamed, this, &TableWindow::showNamesOnceKnown);
    // Queued: the link may close inside a send, in the middle of an operation.
    connect(link, &PeerLink::closed, this, &TableWindow::linkClosed, Qt::QueuedConnection);
    connect(link, &PeerLink::frameReceived, this, &TableWindow::opponentActed);
    // The names may already be known before the link is watched, so they are shown now if they can
    // be; opponentNamed shows them once both are known.
    showNamesOnceKnown();
    // A link already closed or closing is reported through the same queued linkClosed that a later
    // closing would use.
    if (link->isClosedOrClosing())
        QMetaObject::invokeMethod(this, &TableWindow::linkClosed, Qt::QueuedConnection);
}

void TableWindow::showNamesOnceKnown()
{
    const GameState& state = m_game.state();
    // Shown once only, and only while the link is watched and both names are known; every later
    // call returns at once.
    if (!m_watchingLink || m_namesShown || !state.bothNamesKnown())
        return;
    m_namesShown = true;
    // Player 0's name goes over the lower (host's) stockpile and player 1's over the upper
    // (joiner's).
    m_tableSurface->setStockpileNames(state.playerName(0), state.playerName(1));
}

void TableWindow::opponentActed()
{
    // Nothing is asked while this window or one of its dialogs is active. std::exchange sets
    // m_attentionAsked and returns its old value, so of many frames in a row only the first asks;
    // changeEvent clears it once the window is active again.
    if (ownsActiveWindow() || std::exchange(m_attentionAsked, true))
        return;
    m_askAttention();
}

bool TableWindow::ownsActiveWindow() const
{
    // Walks from the active window up through its parents, so a dialog or viewer owned by this
    // window counts as this window.
    for (const QWidget* window = QApplication::activeWindow(); window;
         window = window->parentWidget()) {
        if (window == this)
            return true;
    }
    return false;
}

void TableWindow::changeEvent(QEvent* event)
{
    QWidget::changeEvent(event);
    // Back at the table, the next move of the opponent may ask again once the player leaves.
    if (event->type() == QEvent::ActivationChange && isActiveWindow())
        m_attentionAsked = false;
}

void TableWindow::linkClosed()
{
    // Ignored once the game has ended by other means, or when the queued call finds the link
    // neither closed nor closing.
    if (!m_watchingLink || !m_link->isClosedOrClosing())
        return;
    // The reasons are checked in this order and only the first that holds is shown: two refusals
    // made by this side, then any reason the link recorded, and otherwise a plain disconnect.
    if (m_link->refusedOverlongFrame()) {
        endWith(QStringLiteral("Your opponent sent a message longer than any game message; the "
                               "connection is closed."),
                QMessageBox::Warning);
    } else if (m_link->refusedUnreadingPeer()) {
        endWith(QStringLiteral("Your opponent has stopped receiving what this table sends; the "
                               "connection is closed."),
                QMessageBox::Warning);
    } else if (!m_link->lostReason().isEmpty()) {
        endWith(m_link->lostReason(), QMessageBox::Warning);
    } else {
        endWith(QStringLiteral("Your opponent has disconnected."), QMessageBox::Critical);
    }
}

CoinTossDialog* TableWindow::coinTossDialog() const
{
    return m_coinToss;
}

void TableWindow::showCoinToss()
{
    // m_coinToss keeps the dialog for coinTossDialog(). It deletes itself on close, and the
    // accepted handler reads from it which side the player called.
    m_coinToss = new CoinTossDialog(this);
    m_coinToss->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_coinToss, &QDialog::accepted, this,
            [this] { m_game.turns().tossCoin(m_coinToss->headsCalled()); });
    // open() makes the dialog modal to this window and returns at once; the toss is sent only from
    // the accepted handler.
    m_coinToss->open();
}

void TableWindow::openViewer(QDialog* viewer, const Viewing& viewing,
                          const std::function<void(int result)>& closed)
{
    // Announced before the window opens and after it closes, so both chat panes bracket it.
    m_game.viewers().open(viewing);
    // The viewer deletes itself on close; on finished, the caller's handler runs first and only
    // then is the close announced.
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    connect(viewer, &QDialog::finished, this, [this, viewing, closed](int result) {
        if (closed)
            closed(result);
        m_game.viewers().close(viewing);
    });
    viewer->open();
}

void TableWindow::viewOwnStockpile(const OwnViewing& viewing)
{
    // The viewer is built from the view of viewing.count stockpile cards and is refilled whenever
    // the piles change while it is open.
    auto* viewer = new OwnStockpileViewer(m_game.viewers().stockpileView(viewing.count), this);
    connect(&m_game, &Game::pilesChanged, viewer, &OwnStockpileViewer::refill);
    connect(viewer, &PileViewer::linePointedAt, this, [this](int row) {
        const QList<PileCard>& stockpile = m_game.state().stockpile();
        // Rows index the own stockpile directly; a row outside it, or an id the database lacks,
        // shows nothing.
        if (row >= 0 && row < stockpile.size())
            if (const Card* card = m_cards.card(stockpile[row].id))
                m_detailPanel->showCard(*card);
    });
    openViewer(viewer, viewing.viewing);
}

void TableWindow::showOpponentsStockpile(const QStringList& names, bool whole)
{
    auto* viewer = new OpponentStockpileViewer(m_game.viewers(), names, this);
    // The opponent showed these cards: pointing at one shows it, in the order shown now.
    connect(viewer, &PileViewer::linePointedAt, this, [this, viewer](int row) {
        // value() gives an empty name for a row out of range, and an empty name matches no card.
        if (const Card* card = cardNamed(m_cards, viewer->names().value(row)))
            m_detailPanel->showCard(*card);
    });
    // Only "&Close" gives the new order back; the window's close box gives nothing.
    openViewer(viewer, Viewers::opponentsStockpileViewing(names.size(), whole),
               [this, viewer](int result) {
                   if (result == QDialog::Accepted)
                       m_game.viewers().sendOrder(viewer->names());
               });
}

void TableWindow::showOpponentsHand(const QStringList& names)
{
    auto* viewer = new OpponentHandViewer(names, this);
    // names is captured by value, so each row keeps pointing at the card the opponent's list gave
    // for it.
    connect(viewer, &PileViewer::linePointedAt, this, [this, names](int row) {
        if (const Card* card = cardNamed(m_cards, names.value(row)))
            m_detailPanel->showCard(*card);
    });
    openViewer(viewer, Viewers::opponentsHandViewing());
}

void TableWindow::showOpponentStatus(int stockCount, int handCount, const QStringList& scrapheap)
{
    auto* status =
        new OpponentStatusWindow(m_game.state().opponentName(), stockCount, handCount, scrapheap, this);
    status->setAttribute(Qt::WA_DeleteOnClose);
    // His scrapheap lies open on the table: pointing at a line shows that card.
    if (auto* lines = status->findChild<QListWidget*>(QStringLiteral("scrapheapList"))) {
        // Tracking on the viewport lets entered fire while the pointer moves with no button held.
        lines->viewport()->setMouseTracking(true);
        connect(lines, &QListWidget::entered, this, [this, scrapheap](const QModelIndex& line) {
            if (const Card* card = cardNamed(m_cards, scrapheap.value(line.row())))
                m_detailPanel->showCard(*card);
        });
    }
    status->open();
}

void TableWindow::opponentEnded()
{
    endWith(QStringLiteral("Your opponent has ended the game and disconnected."),
            QMessageBox::Information);
}

void TableWindow::endWith(const QString& text, QMessageBox::Icon icon)
{
    // The link is no longer watched, so the one message that says why is the only one.
    m_watchingLink = false;
    // std::exchange makes the first reason the only one shown: any later call returns before a box
    // opens. The box's answer runs finish, which ends the link and closes the window.
    if (std::exchange(m_ending, true))
        return;
    QuestionBoxes::tell(this, QuestionBoxes::title, text, icon, [this] { finish(); });
}

void TableWindow::finish()
{
    // m_link is set only by watchLink; with no link there is nothing to abort.
    if (m_link)
        m_link->abort();
    // m_mayclose lets closeEvent accept this close instead of refusing it.
    m_mayclose = true;
    close();
}

void TableWindow::createPanels()
{
    // The window's own grey shows between the panels, and white is the text colour of every label
    // that takes the window's palette.
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    windowPalette.setColor(QPalette::Window, QColor(64, 64, 64));
    windowPalette.setColor(QPalette::WindowText, Qt::white);
    setPalette(windowPalette);

    m_pilesPanel = new QWidget(this);
    m_pilesPanel->setObjectName(QStringLiteral("pilesPanel"));
    // Every widget goes through place(), which records it so that a new scale or chat raise can
    // lay it out again.
    place(m_pilesPanel, m_layout.pilesPanel);

    // Filled with the player's name in firstActivation.
    m_ownName = makeLabel(QString(), m_pilesPanel, QStringLiteral("ownName"));
    place(m_ownName, m_layout.ownName);
    m_ownName->setAlignment(Qt::AlignCenter);
    m_ownName->setStyleSheet(
        QStringLiteral("background: rgb(0,64,64); color: white; font-weight: bold;"
                       "border-radius: 4px;"));

    QLabel* handCaption =
        makeLabel(QStringLiteral("Your Hand"), m_pilesPanel, QStringLiteral("handCaption"));
    place(handCaption, m_layout.handCaption);
    m_handList = new PileList(m_pilesPanel);
    m_handList->setObjectName(QStringLiteral("handList"));
    place(m_handList, m_layout.handList);

    m_scrapheapCaption =
        makeLabel(QStringLiteral("Scrapheap"), m_pilesPanel, QStringLiteral("scrapheapCaption"));
    place(m_scrapheapCaption, m_layout.scrapheapCaption);
    m_scrapheapList = new PileList(m_pilesPanel);
    m_scrapheapList->setObjectName(QStringLiteral("scrapheapList"));
    place(m_scrapheapList, m_layout.scrapheapList);

    m_stockpileStatus = makeLabel(QString(), m_pilesPanel, QStringLiteral("stockpileStatus"));
    place(m_stockpileStatus, m_layout.stockpileStatus);
    m_stockpileStatus->setFrameStyle(QFrame::Panel | QFrame::Raised);
    m_stockpileStatus->setAlignment(Qt::AlignCenter);

    // The three signals cover the keyboard moving the current line, a click on the line already
    // current, and the pointer entering a line; each shows that line's card.
    for (QListWidget* list : {m_handList, m_scrapheapList}) {
        // Each line holds the 40-character stored name; its padding is no reason to scroll.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { showPileCard(list, row); });
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { showPileCard(list, list->row(item)); });
        connect(list, &QListWidget::entered, this,
                [this, list](const QModelIndex& line) { showPileCard(list, line.row()); });
    }

    // Hidden until a card is shown; showTableCard hides it again when the pointer is over an
    // opponent's hidden card.
    m_detailPanel = new CardDetailPanel(PanelVariant::Table, this);
    m_detailPanel->setObjectName(QStringLiteral("detailPanel"));
    place(m_detailPanel, m_layout.detailPanel);
    m_detailPanel->hide();

    // The surface reads the game state's table through a reference, so the game changes the cards
    // and this window only passes on what to repaint.
    m_tableSurface = new TableSurface(m_game.state().table(), m_layout, this);
    m_tableSurface->setCards(&m_cards);
    // A press on the table takes the keys back from the message line, for the shortcuts.
    m_tableSurface->setFocusPolicy(Qt::ClickFocus);
    place(m_tableSurface, m_layout.surface);
    connect(m_tableSurface, &TableSurface::stockpilePressed, this, &TableWindow::openStockpileMenu);

    m_turnPanel = new QWidget(this);
    m_turnPanel->setObjectName(QStringLiteral("turnPanel"));
    place(m_turnPanel, m_layout.turnPanel);
    // The panel's own style sheet must name the phase's colour: a child of a styled widget
    // no longer takes the window's palette. The turn line takes the player's colour.
    m_turnPanel->setStyleSheet(
        QStringLiteral("#turnPanel { background: rgb(64,64,64); "
                       "border: 1px solid rgb(140,140,140); border-radius: 4px; }"
                       "#phaseLabel { color: rgb(0,200,0); }"));
    // Serif is the fallback where the named face is missing.
    QFont turnFont(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    turnFont.setStyleHint(QFont::Serif);
    // The coin toss may have named the first player before this window opened.
    m_turnLabel = makeLabel(m_game.turns().turnText(), m_turnPanel, QStringLiteral("turnLabel"));
    // These rectangles are twips inside the turn panel, 30 in from each side; children of the
    // panel get no menu-bar offset in place().
    place(m_turnLabel, QRect(30, 90, m_layout.turnPanel.width() - 60, 330));
    m_phaseLabel =
        makeLabel(QStringLiteral("Untap Phase"), m_turnPanel, QStringLiteral("phaseLabel"));
    place(m_phaseLabel, QRect(30, 450, m_layout.turnPanel.width() - 60, 330));
    for (QLabel* label : {m_turnLabel, m_phaseLabel}) {
        label->setFont(turnFont);
        label->setAlignment(Qt::AlignCenter);
        // Fitting needs the label's final width, so it comes after place().
        showFitted(label, label->text());
    }
    colourTurn();
    // Two buttons share one row, with 90 twips to the left, between them and to the right: 3 × 90
    // = 270. Example: a panel 2070 twips wide gives 900 each, the second starting at 180 + 900 =
    // 1080 and ending 90 short of the edge.
    const int buttonWidth = (m_layout.turnPanel.width() - 270) / 2;
    m_nextPhaseButton = new QPushButton(QStringLiteral("Next Phase"), m_turnPanel);
    m_nextPhaseButton->setObjectName(QStringLiteral("nextPhaseButton"));
    place(m_nextPhaseButton, QRect(90, 840, buttonWidth, 375));
    // The buttons keep their own captions and carry out the menu bar's actions.
    connect(m_nextPhaseButton, &QPushButton::clicked, m_nextPhaseAction, &QAction::trigger);
    m_rollButton = new QPushButton(QStringLiteral("Roll \"X\" D6's"), m_turnPanel);
    m_rollButton->setObjectName(QStringLiteral("rollButton"));
    place(m_rollButton, QRect(180 + buttonWidth, 840, buttonWidth, 375));
    connect(m_rollButton, &QPushButton::clicked, m_rollAction, &QAction::trigger);
    m_statusButton = new QPushButton(QStringLiteral("View Opponent Status"), m_turnPanel);
    m_statusButton->setObjectName(QStringLiteral("statusButton"));
    // The longest caption takes a row of its own.
    place(m_statusButton, QRect(90, 1260, m_layout.turnPanel.width() - 180, 375));
    connect(m_statusButton, &QPushButton::clicked, m_statusAction, &QAction::trigger);

    m_chatPane = new ChatPane(this);
    place(m_chatPane->chatCaption(), m_layout.chatCaption);
    place(m_chatPane->chatEntry(), m_layout.chatEntry);
    place(m_chatPane->chatView(), m_layout.chatView);
    // The grip fills the gap between the entry's bottom and the view's top across the view's
    // width, and moves up with them when the chat is raised.
    place(m_chatPane->chatGrip(),
          QRect(m_layout.chatView.left(), m_layout.chatEntry.bottom() + 1, m_layout.chatView.width(),
                m_layout.chatView.top() - m_layout.chatEntry.bottom() - 1));
    // The raise at the press is kept, so each pull is measured from where the drag began and not
    // added step by step.
    connect(m_chatPane, &ChatPane::gripPressed, this,
            [this] { m_chatRaiseAtPress = m_chatRaise; });
    connect(m_chatPane, &ChatPane::gripPulled, this, [this](int pixels) {
        // Screen pixels become design twips: multiplied by twips per pixel and divided by the
        // window's scale; raiseChat then clamps the sum.
        raiseChat(m_chatRaiseAtPress + int(std::lround(pixels * Twips::perPixel / m_scale)));
    });
    m_chatPane->setChatLog(&m_game.chat());
    connect(m_chatPane, &ChatPane::messageEntered, this,
            [this](const QString& typed) { m_game.talk().sendChat(typed); });

    // Fills the lists once now; after this, pilesChanged keeps them current.
    refreshPiles();
}

void TableWindow::colourTurn()
{
    QPalette palette = m_turnLabel->palette();
    // The turn line shows in the active player's owner colour, lightened until it reads on the
    // panel's grey.
    palette.setColor(QPalette::WindowText,
                     readableOn(TableCardFace::ownerColour(m_game.state().turn().active),
                                turnPanelBackground));
    m_turnLabel->setPalette(palette);
}

void TableWindow::showFitted(QLabel* label, const QString& text)
{
    // The panel's size is fixed: a long phase name or player's name is shown whole in a smaller
    // size rather than cut at both ends.
    QFont font = label->font();
    // Always starts again from 12 points, so a shorter text grows back. Steps of 0.5 stop at 7
    // points, ten steps at most; a text still too wide at 7 points is shown at that size. The text
    // must fit within the label's width less 4 pixels.
    font.setPointSizeF(12);
    while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(text) > label->width() - 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setText(text);
}

void TableWindow::place(QWidget* widget, const QRect& twips)
{
    // Each widget is recorded with its twips, so placeAll can lay every widget out again at a new
    // scale or chat raise.
    m_placed.append({widget, twips});
    // The design pixels are multiplied by m_scale and the rectangle rounded as a whole. Example:
    // at scale 1.5 a rectangle at 100,40 sized 200×30 lands at 150,60 sized 300×45, before the
    // menu-bar offset.
    const QRect design = Twips::toPixels(withChatRaised(widget, twips));
    // The layout's twips start below the menu bar.
    const QPoint belowMenuBar(0, widget->parentWidget() == this ? menuBarHeight() : 0);
    widget->setGeometry(QRectF(design.x() * m_scale, design.y() * m_scale, design.width() * m_scale,
                               design.height() * m_scale)
                            .toRect()
                            .translated(belowMenuBar));
}

void TableWindow::raiseChat(int twips)
{
    // The table keeps at least three fifths of its height.
    const int raised = std::clamp(twips, 0, m_layout.surface.height() * 2 / 5);
    // An unchanged raise lays out nothing. Otherwise the table's drawing scale shrinks with its
    // height, and every widget is placed again.
    if (raised == m_chatRaise)
        return;
    m_chatRaise = raised;
    m_tableSurface->setScale(m_scale * tableShrink());
    placeAll();
}

// The raise takes height from the bottom of the table and gives it to the top of the chat view;
// the turn panel and the chat's caption, entry and grip move up by the same twips. Until the chat
// pane exists every widget keeps its twips, since createPanels places most widgets before creating
// it.
QRect TableWindow::withChatRaised(const QWidget* widget, const QRect& twips) const
{
    if (!m_chatPane)
        return twips;
    if (widget == m_tableSurface)
        return twips.adjusted(0, 0, 0, -m_chatRaise);
    if (widget == m_chatPane->chatView())
        return twips.adjusted(0, -m_chatRaise, 0, 0);
    if (widget == m_turnPanel || widget == m_chatPane->chatCaption() ||
        widget == m_chatPane->chatEntry() || widget == m_chatPane->chatGrip())
        return twips.translated(0, -m_chatRaise);
    return twips;
}

// The share of the surface's height left after the raise. Example: a surface 6000 twips high with
// 1200 raised gives 4800 / 6000 = 0.8, and the table is drawn at 0.8 of the window's scale.
qreal TableWindow::tableShrink() const
{
    return qreal(m_layout.surface.height() - m_chatRaise) / m_layout.surface.height();
}

void TableWindow::placeAll()
{
    // m_placed is emptied first because each place() appends its widget again; otherwise the list
    // would double with every relayout.
    const QList<QPair<QWidget*, QRect>> placed = std::exchange(m_placed, {});
    for (const auto& [widget, twips] : placed)
        place(widget, twips);
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    // The menu bar spans the full width at its own height, outside the scaled layout.
    m_menuBar->setGeometry(0, 0, width(), menuBarHeight());
    // The design client size is read back from the minimum size, less the menu bar.
    const QSize design = minimumSize() - QSize(0, menuBarHeight());
    // One scale for both axes: the smaller of the two ratios, and never below 1. Example: a client
    // of 1200×900 over a design of 800×600 gives 1.5; a client of 1200×700 gives min(1.5, 1.167) =
    // 1.167 and leaves spare width to the right.
    const qreal scale = std::max(1.0, std::min(qreal(width()) / design.width(),
                                               qreal(height() - menuBarHeight()) / design.height()));
    // A resize that keeps the scale moves nothing.
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    m_tableSurface->setScale(scale * tableShrink());
    placeAll();
}

void TableWindow::connectTable()
{
    connect(m_tableSurface, &TableSurface::cardPressed, this, &TableWindow::pressCard);
    connect(m_tableSurface, &TableSurface::cardDragWanted, this, &TableWindow::beginCardDrag);
    connect(m_tableSurface, &TableSurface::cardHovered, this, &TableWindow::showTableCard);
    connect(m_tableSurface, &TableSurface::cardDoubleClicked, this,
            [this](int slot) { m_game.cardCommands().doubleClick(slot); });
    connect(m_tableSurface, &TableSurface::bandStarted, this,
            [this] { m_game.moves().openBand(); });
    connect(m_tableSurface, &TableSurface::bandFinished, this,
            [this](const QRect& band) { m_game.moves().closeBand(band); });

    m_tableSurface->setDropCheck([this](const QMimeData* data, std::optional<bool> stockpile) {
        // The other player's stockpile takes nothing.
        if (stockpile && !m_game.state().ownsStockpile(*stockpile))
            return false;
        // On a stockpile the target is the stockpile pile; on the bare table it is none, which
        // takesDrop accepts for any drag carrying this window's key.
        return takesDrop(data, stockpile ? std::optional<Pile>(Pile::Stockpile) : std::nullopt);
    });
    connect(m_tableSurface, &TableSurface::droppedAt, this, &TableWindow::dropOnTable);
    connect(m_tableSurface, &TableSurface::stockpileDropped, this,
            [this](bool, const QMimeData* data) { dropOnPile(data, Pile::Stockpile); });

    // A list's drag picture is the card of its first selected line, drawn as it would lie on the
    // table; with no selection, or a row past the end of the pile, an empty slot is drawn.
    const auto pileCard = [this](Pile pile) {
        const QList<int> rows = (pile == Pile::Hand ? m_handList : m_scrapheapList)->selectedRows();
        TableSlot shown;
        if (!rows.isEmpty() && rows.first() < m_game.state().pile(pile).size()) {
            shown.card = m_game.state().pile(pile)[rows.first()];
            shown.picture = m_game.placement().pictureFor(shown.card.id);
        }
        return m_tableSurface->cardPicture(shown);
    };
    // The drag carries only its source, with slot 0 since no table card is dragged; the rows are
    // read from the list's selection when the drop arrives.
    m_handList->setDragData([this](const QList<int>&) {
        return dragData(TableDrag{TableDrag::Source::Hand, 0, {}});
    });
    m_handList->setDragPicture([pileCard](int) { return pileCard(Pile::Hand); });
    m_handList->setDropCheck([this](const QMimeData* data) { return takesDrop(data, Pile::Hand); });
    connect(m_handList, &PileList::dropped, this,
            [this](const QMimeData* data) { dropOnPile(data, Pile::Hand); });
    m_scrapheapList->setDragData([this](const QList<int>&) {
        return dragData(TableDrag{TableDrag::Source::Scrapheap, 0, {}});
    });
    m_scrapheapList->setDragPicture([pileCard](int) { return pileCard(Pile::Scrapheap); });
    m_scrapheapList->setDropCheck(
        [this](const QMimeData* data) { return takesDrop(data, Pile::Scrapheap); });
    connect(m_scrapheapList, &PileList::dropped, this,
            [this](const QMimeData* data) { dropOnPile(data, Pile::Scrapheap); });
}

QMimeData* TableWindow::dragData(const TableDrag& drag) const
{
    return drag.toMimeData(m_dragKey);
}

void TableWindow::pressCard(int slot, TableGeometry::CardArea area, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers, const QPoint& twips)
{
    // A press on a slot that no longer exists does nothing.
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card)
        return;
    if (area == TableGeometry::CardArea::Rim) {
        // The rim's own way to move a card: any card, the selection left as it is.
        if (button == Qt::RightButton)
            dragCard(slot, twips);
        return;
    }
    // A left press on the face goes to the moves together with whether Shift alone was held; a
    // right press opens the card menu only for the player's own card, at the press point taken
    // from twips to surface pixels to global.
    if (button == Qt::LeftButton)
        m_game.moves().pressCard(slot, shiftAlone(modifiers));
    else if (button == Qt::RightButton && card->card.owner == m_game.state().myindex())
        openCardMenu(slot, m_tableSurface->mapToGlobal(m_tableSurface->toScreen(twips)));
}

void TableWindow::beginCardDrag(int slot, const QPoint& twips, Qt::KeyboardModifiers modifiers)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    // Only the player's own cards are dragged by the face: the moves learn of the drag first, and
    // then the drag runs until it is dropped or given up.
    if (!card || card->card.owner != m_game.state().myindex())
        return;
    m_game.moves().beginDrag(slot, shiftAlone(modifiers));
    dragCard(slot, twips);
}

void TableWindow::dragCard(int slot, const QPoint& twips)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    // A slot that is not on the table cannot be dragged.
    if (!card || !card->onTable)
        return;
    // grab is the pointer's offset in twips from the card's top-left corner, passed back to
    // moveOnTable on the drop. Example: a card at 1000,500 pressed at 1150,620 gives a grab of
    // 150,120.
    TableDrag drag{TableDrag::Source::Card, slot, twips - QPoint(card->x, card->y)};
    m_tableSurface->dragCard(*card, drag.grab, dragData(drag));
}

void TableWindow::showTableCard(int slot)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card)
        return;
    // An opponent's hidden card hides the panel, so its face never shows there.
    if (card->card.owner != m_game.state().myindex() && card->card.hdn) {
        m_detailPanel->hide();
        return;
    }
    // Moving over the card already shown looks nothing up again.
    if (card->card.name.trimmed() == m_detailPanel->shownName().trimmed()) {
        m_detailPanel->show();
        return;
    }
    // Otherwise the card is looked up by id; an id the database lacks leaves the panel as it was.
    if (const Card* found = m_cards.card(card->card.id))
        m_detailPanel->showCard(*found);
}

void TableWindow::openCardMenu(int slot, const QPoint& globalPos)
{
    // m_currentSlot is the slot every entry of the card menu acts on when it is chosen.
    m_currentSlot = slot;
    m_ownCardMenu->popup(globalPos);
}

void TableWindow::openCounters()
{
    // A slot emptied since the menu opened opens no dialog.
    const TableSlot* card = m_game.state().table().slot(m_currentSlot);
    if (!card)
        return;
    // The dialog keeps the slot it was opened for, whatever arrives while it is open.
    m_counters =
        new CountersDialog(m_game.cardCommands(), m_currentSlot, card->card.name.trimmed(), this);
    m_counters->setAttribute(Qt::WA_DeleteOnClose);
    m_counters->open();
}

bool TableWindow::takesDrop(const QMimeData* data, std::optional<Pile> target) const
{
    // Data without this window's key reads as nothing and is refused. Example: a hand drag is
    // taken by the table, a stockpile and the scrapheap, but not by the hand.
    const std::optional<TableDrag> drag = TableDrag::read(data, m_dragKey);
    if (!drag)
        return false;
    // A list dropped on itself moves nothing.
    return !(drag->source == TableDrag::Source::Hand && target == Pile::Hand) &&
           !(drag->source == TableDrag::Source::Scrapheap && target == Pile::Scrapheap);
}

QList<int> TableWindow::selectedRows(TableDrag::Source source) const
{
    // The rows of the source list that are selected at the moment of the call.
    return (source == TableDrag::Source::Hand ? m_handList : m_scrapheapList)->selectedRows();
}

void TableWindow::dropOnTable(const QMimeData* data, const QPoint& twips)
{
    const std::optional<TableDrag> drag = TableDrag::read(data, m_dragKey);
    if (!drag)
        return;
    // A card from the table moves on the table. Queued, the move runs after the drop event is
    // handled, and m_movingOwnCard is set around it so that any cardMoved emitted meanwhile does
    // not ring the player's own card.
    if (drag->source == TableDrag::Source::Card) {
        QMetaObject::invokeMethod(
            this,
            [this, drag, twips] {
                m_movingOwnCard = true;
                m_game.moves().moveOnTable(drag->slot, twips, drag->grab);
                m_movingOwnCard = false;
            },
            Qt::QueuedConnection);
        return;
    }
    // Any other source is a list; its selected rows are read now and copied into the queued call.
    const Pile from = drag->source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
    const QList<int> rows = selectedRows(drag->source);
    QMetaObject::invokeMethod(
        this, [this, from, rows, twips] { dropListOnTable(from, rows, twips); },
        Qt::QueuedConnection);
}

void TableWindow::dropListOnTable(Pile from, const QList<int>& rows, const QPoint& twips)
{
    // With no question, the drop needs no answer and goes to the table with faceDown false; a
    // refusal is shown as a warning.
    const std::optional<QString> question = m_game.moves().pileToTableQuestion(from, rows);
    if (!question) {
        showRefusal(m_game.moves().pileToTable(from, rows, twips, false));
        return;
    }
    // The card stays in the hand until the answer, so a request from the opponent answered
    // meanwhile finds it there; set aside, the drop leaves everything as it was.
    askYesNo(*question, [this, from, rows, twips](bool faceDown) {
        showRefusal(m_game.moves().pileToTable(from, rows, twips, faceDown));
    });
}

void TableWindow::askYesNo(const QString& question, const std::function<void(bool yes)>& answered)
{
    auto* box = new SetAsideQuestion(QuestionBoxes::title, question, this);
    box->setAttribute(Qt::WA_DeleteOnClose);
    // Only a real Yes or No answers; a set-aside box finishes with another code and nothing is
    // called.
    connect(box, &QMessageBox::finished, this, [answered](int result) {
        if (result == QMessageBox::Yes || result == QMessageBox::No)
            answered(result == QMessageBox::Yes);
    });
    box->open();
}

void TableWindow::confirm(const Question& question, QMessageBox::Icon icon,
                          const std::function<void()>& confirmed)
{
    // A refused question only shows a warning, and the command goes no further.
    if (question.kind == Question::Kind::Refused) {
        QuestionBoxes::warn(this, question.text);
        return;
    }
    // Only Yes runs the command; No or a closed box does nothing.
    QuestionBoxes::askYesNo(this, QuestionBoxes::title, question.text, icon, [confirmed](bool yes) {
        if (yes)
            confirmed();
    });
}

void TableWindow::askNumber(const Question& question,
                            const std::function<void(double number)>& answered)
{
    if (question.kind == Question::Kind::Refused) {
        QuestionBoxes::warn(this, question.text);
        return;
    }
    // The proposed text fills the field, and the handler is called only when PromptNumber reads a
    // number from the answer.
    QuestionBoxes::askText(
        this, question.text, question.proposed, [answered](const std::optional<QString>& text) {
            // An empty answer ends the command, as Cancel does.
            if (const std::optional<double> number = PromptNumber::read(text.value_or(QString())))
                answered(*number);
        });
}

void TableWindow::showRefusal(const OperationResult& result)
{
    // Only refusals are shown; any other result shows nothing.
    if (result.kind == OperationResult::Kind::Refused)
        QuestionBoxes::warn(this, result.refusal);
}

void TableWindow::giveCard()
{
    // The answer gives the card the menu was opened for, whatever the menu is opened for next.
    const int slot = m_currentSlot;
    confirm(m_game.cardCommands().giveQuestion(slot), QMessageBox::Question,
            [this, slot] { showRefusal(m_game.cardCommands().give(slot)); });
}

void TableWindow::scrapCards()
{
    // A refusal warns, and when the warning closes, scrapCards opens the same question again; any
    // other result ends there.
    askNumber(StockpileCommands::scrapQuestion(), [this](double number) {
        const OperationResult result = m_game.stockpileCommands().scrapCards(number);
        // Asked again after every answer the stockpile cannot meet.
        if (result.kind == OperationResult::Kind::Refused)
            QuestionBoxes::warn(this, result.refusal, [this] { scrapCards(); });
    });
}

void TableWindow::viewTopOfStockpile()
{
    askNumber(Viewers::viewTopQuestion(), [this](double number) {
        OwnViewing viewing;
        // viewTopOfStockpile fills viewing, and the viewer opens only when the result is Done.
        const OperationResult result = m_game.viewers().viewTopOfStockpile(number, viewing);
        showRefusal(result);
        if (result.kind == OperationResult::Kind::Done)
            viewOwnStockpile(viewing);
    });
}

void TableWindow::rollDice()
{
    const Question question = Turns::diceQuestion();
    QuestionBoxes::askText(
        this, question.text, question.proposed, [this](const std::optional<QString>& text) {
            // Cancel and an empty answer read as no dice, which is refused.
            const double dice = PromptNumber::read(text.value_or(QString())).value_or(0);
            showRefusal(m_game.turns().rollDice(dice));
        });
}

void TableWindow::dropOnPile(const QMimeData* data, Pile target)
{
    const std::optional<TableDrag> drag = TableDrag::read(data, m_dragKey);
    // A drag the pile would not take, such as a list dropped onto itself, does nothing.
    if (!drag || !takesDrop(data, target))
        return;
    if (drag->source == TableDrag::Source::Card) {
        // tableToPile is given only the target pile, not the dragged slot; queued like the table
        // drop.
        QMetaObject::invokeMethod(
            this, [this, target] { showRefusal(m_game.moves().tableToPile(target)); },
            Qt::QueuedConnection);
        return;
    }
    const Pile from = drag->source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
    const QList<int> rows = selectedRows(drag->source);
    // The rows are read before the queued call runs and copied into it.
    QMetaObject::invokeMethod(
        this, [this, from, rows, target] { m_game.moves().pileToPile(from, rows, target); },
        Qt::QueuedConnection);
}

QAction* TableWindow::newAction(const QString& text, const QString& name)
{
    auto* action = new QAction(text, this);
    action->setObjectName(name);
    // Held by the window itself too, so its shortcut works wherever the focus is on the table.
    addAction(action);
    return action;
}

int TableWindow::menuBarHeight() const
{
    // The bar's preferred height; the layout's twips begin this far down the window.
    return m_menuBar->sizeHint().height();
}

void TableWindow::createMenu()
{
    StockpileCommands& stockpile = m_game.stockpileCommands();
    Viewers& viewers = m_game.viewers();
    // Each command is an action held by the window, and its triggered signal runs a member
    // function or a lambda.
    const auto command = [this](const QString& text, const QString& name, auto&& handler) {
        QAction* action = newAction(text, name);
        connect(action, &QAction::triggered, this, handler);
        return action;
    };
    QAction* about = command(QStringLiteral("About Valdrake..."), QStringLiteral("aboutAction"),
                             &TableWindow::aboutRequested);
    QAction* drawOne =
        command(QStringLiteral("Draw One Card"), QStringLiteral("drawOneAction"),
                [this, &stockpile] { showRefusal(stockpile.drawCards(1)); });
    // Ctrl+D, F2 and Ctrl+R work wherever the focus is in the window, since newAction adds the
    // actions to the window itself.
    drawOne->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_D));
    QAction* draw = command(QStringLiteral("Draw X Cards"), QStringLiteral("drawAction"),
                            [this, &stockpile] {
                                // Draw X first asks for the number; a refused draw is shown as a
                                // warning.
                                askNumber(StockpileCommands::drawQuestion(),
                                          [this, &stockpile](double number) {
                                              showRefusal(stockpile.drawCards(number));
                                          });
                            });
    QAction* scrap = command(QStringLiteral("Scrap X Cards"), QStringLiteral("scrapAction"),
                             &TableWindow::scrapCards);
    QAction* revealOwn =
        command(QStringLiteral("Reveal Top Card of your Stockpile"),
                QStringLiteral("revealOwnAction"),
                [this, &stockpile] { showRefusal(stockpile.revealTop()); });
    QAction* revealOpponents =
        command(QStringLiteral("Reveal Top Card of Opponent's Stockpile"),
                QStringLiteral("revealOpponentsAction"),
                [this, &stockpile] { showRefusal(stockpile.revealOpponentsTop()); });
    QAction* reshuffle = command(QStringLiteral("ReShuffle Stockpile"),
                                 QStringLiteral("reshuffleAction"), [this, &stockpile] {
                                     confirm(StockpileCommands::reshuffleQuestion(),
                                             QMessageBox::NoIcon,
                                             [&stockpile] { stockpile.reshuffle(); });
                                 });
    QAction* mulligan =
        command(QStringLiteral("Mulligan"), QStringLiteral("mulliganAction"), [this, &stockpile] {
            // The mulligan question is asked of this game's stockpile commands, while the
            // reshuffle question above does not depend on it.
            confirm(stockpile.mulliganQuestion(), QMessageBox::NoIcon,
                    [this, &stockpile] { showRefusal(stockpile.mulligan()); });
        });
    QAction* opponentsHand =
        command(QStringLiteral("View Opponent's Hand"), QStringLiteral("viewOpponentsHandAction"),
                [this, &viewers] { showRefusal(viewers.requestOpponentsHand()); });
    QAction* wholeStockpile =
        command(QStringLiteral("View Entire Stockpile"), QStringLiteral("viewStockpileAction"),
                [this, &viewers] { viewOwnStockpile(viewers.viewEntireStockpile()); });
    QAction* opponentsStockpile =
        command(QStringLiteral("View Opponent's Entire Stockpile"),
                QStringLiteral("viewOpponentsStockpileAction"),
                [this, &viewers] { showRefusal(viewers.requestOpponentsStockpile()); });
    QAction* topOfStockpile =
        command(QStringLiteral("View Top X Cards of your Stockpile"),
                QStringLiteral("viewTopAction"), &TableWindow::viewTopOfStockpile);
    QAction* topOfOpponents = command(
        QStringLiteral("View Top X Cards of Opponent's Stockpile"),
        QStringLiteral("viewOpponentsTopAction"), [this, &viewers] {
            askNumber(viewers.requestOpponentsTopQuestion(), [this, &viewers](double number) {
                showRefusal(viewers.requestOpponentsTop(number));
            });
        });
    QAction* end = command(QStringLiteral("End Game (Disconnect)"), QStringLiteral("endGameAction"),
                           &TableWindow::endGame);
    m_nextPhaseAction = command(QStringLiteral("Next Phase"), QStringLiteral("nextPhaseAction"),
                                [this] { m_game.turns().nextPhase(); });
    m_nextPhaseAction->setShortcut(QKeySequence(Qt::Key_F2));
    m_rollAction =
        command(QStringLiteral("Roll Dice..."), QStringLiteral("rollAction"), &TableWindow::rollDice);
    m_rollAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_R));
    m_statusAction = command(QStringLiteral("View Opponent Status"), QStringLiteral("statusAction"),
                             [this] { showRefusal(m_game.viewers().requestStatus()); });

    // The Stockpile menu never stands in a menu bar: it pops up over the own stockpile.
    m_stockpileMenu = new QMenu(QStringLiteral("Stockpile"), this);
    m_stockpileMenu->setObjectName(QStringLiteral("stockpileMenu"));
    // nullptr entries stand for separators, which fill turns into them. Both menus hold the same
    // action objects, so a change to one action shows in both menus.
    const QList<QAction*> stockpileEntries{
        about,         nullptr,         draw,           scrap,          nullptr,
        revealOwn,     revealOpponents, nullptr,        reshuffle,      mulligan,
        nullptr,       opponentsHand,   nullptr,        wholeStockpile, opponentsStockpile,
        nullptr,       topOfStockpile,  topOfOpponents, nullptr,        end};
    const QList<QAction*> gameEntries{
        drawOne,       draw,           scrap,          nullptr,           revealOwn,
        revealOpponents, nullptr,      reshuffle,      mulligan,          nullptr,
        m_nextPhaseAction, m_rollAction, m_statusAction, nullptr,         opponentsHand,
        wholeStockpile, opponentsStockpile, topOfStockpile, topOfOpponents, nullptr,
        end};
    const auto fill = [](QMenu* menu, const QList<QAction*>& entries) {
        for (QAction* entry : entries) {
            if (entry)
                menu->addAction(entry);
            else
                menu->addSeparator();
        }
    };
    fill(m_stockpileMenu, stockpileEntries);

    // The menu bar reaches every command, also while a card lies over the stockpile picture.
    m_menuBar = new QMenuBar(this);
    m_menuBar->setObjectName(QStringLiteral("menuBar"));
    QMenu* gameMenu = m_menuBar->addMenu(QStringLiteral("&Game"));
    gameMenu->setObjectName(QStringLiteral("gameMenu"));
    fill(gameMenu, gameEntries);
    QMenu* helpMenu = m_menuBar->addMenu(QStringLiteral("&Help"));
    helpMenu->setObjectName(QStringLiteral("helpMenu"));
    helpMenu->addAction(about);

    // Every command acts on the card the menu was opened for.
    m_ownCardMenu = new QMenu(this);
    m_ownCardMenu->setObjectName(QStringLiteral("ownCardMenu"));
    CardCommands& card = m_game.cardCommands();
    const auto marker = [this, &card](const QString& text, const QString& name,
                                      Protocol::Marker which) {
        // Each marker entry toggles one marker on the slot that is current when the entry is
        // chosen, not when the menu was built.
        m_ownCardMenu
            ->addAction(text, this, [this, &card, which] { card.toggle(m_currentSlot, which); })
            ->setObjectName(name);
    };
    marker(QStringLiteral("Tap/UnTap"), QStringLiteral("tapAction"), Protocol::Marker::Tapped);
    marker(QStringLiteral("Deplete/UnDeplete"), QStringLiteral("depleteAction"),
           Protocol::Marker::Depleted);
    m_ownCardMenu
        ->addAction(QStringLiteral("Hide/Reveal"), this,
                    [this, &card] { card.hideOrReveal(m_currentSlot); })
        ->setObjectName(QStringLiteral("hideAction"));
    marker(QStringLiteral("Guard/UnGuard"), QStringLiteral("guardAction"),
           Protocol::Marker::Guarding);
    // The Counters dialog keeps the slot it was opened for.
    m_ownCardMenu->addAction(QStringLiteral("Counters...."), this, &TableWindow::openCounters)
        ->setObjectName(QStringLiteral("countersAction"));
    m_ownCardMenu->addSeparator();
    m_ownCardMenu->addAction(QStringLiteral("Give to Opponent"), this, &TableWindow::giveCard)
        ->setObjectName(QStringLiteral("giveAction"));
}

void TableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // firstActivation runs on the first show only; later shows after a hide do nothing more.
    if (m_firstActivation) {
        m_firstActivation = false;
        firstActivation();
    }
}

void TableWindow::firstActivation()
{
    // Solo play is titled as a sample draw.
    if (m_game.state().solomode())
        setWindowTitle(QStringLiteral("Sample Draw"));
    m_ownName->setText(m_game.state().myname());
    // The game begins from the own stockpile's picture: the lower one when this player owns it,
    // the upper one otherwise.
    m_game.begin(m_deck, m_game.state().ownsStockpile(true) ? m_layout.lowerStockpile
                                                            : m_layout.upperStockpile);
}

void TableWindow::showOpeningCards()
{
    // Names already shown for both players stay; before that the own stockpile is named.
    if (!m_namesShown)
        m_tableSurface->setStockpileNames(m_game.state().myname(), m_tableSurface->upperName());
    // Making the first hand card current shows it in the detail panel through currentRowChanged.
    if (m_handList->count() > 0)
        m_handList->setCurrentRow(0);
}

void TableWindow::refreshPiles()
{
    // Lists are rebuilt whole after every change. A line shows the name without the padding
    // of its 40-character field, which the list would otherwise elide as if it were text.
    const auto fill = [](QListWidget* list, const QList<PileCard>& pile) {
        // Signals are blocked while each list is cleared and refilled, so no row change shows a
        // card during the rebuild; the current line is lost each time.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const PileCard& card : pile)
            list->addItem(card.name.trimmed());
    };
    fill(m_handList, m_game.state().hand());
    fill(m_scrapheapList, m_game.state().scrapheap());
    m_stockpileStatus->setText(m_game.state().stockpileStatus());
}

void TableWindow::showPileCard(QListWidget* list, int row)
{
    const QList<PileCard>& pile =
        (list == m_handList) ? m_game.state().hand() : m_game.state().scrapheap();
    // A row outside the pile shows nothing, as does an id the database lacks.
    if (row < 0 || row >= pile.size())
        return;
    if (const Card* card = m_cards.card(pile[row].id))
        m_detailPanel->showCard(*card);
}

void TableWindow::openStockpileMenu(bool lower, const QPoint& globalPos)
{
    // A press on the opponent's stockpile opens nothing.
    if (m_game.state().ownsStockpile(lower))
        m_stockpileMenu->popup(globalPos);
}

void TableWindow::endGame()
{
    // Only Yes leaves the game; No or a closed box keeps playing.
    QuestionBoxes::askYesNo(this, QuestionBoxes::endGameTitle, QStringLiteral("Are you sure?"),
                            QMessageBox::Question, [this](bool yes) {
                                if (yes)
                                    leaveGame();
                            });
}

void TableWindow::leaveGame()
{
    // From here closing is allowed, and the session is told that the end was chosen.
    m_mayclose = true;
    m_game.session().endVoluntarily();
    if (m_game.state().solomode()) {
        // Solo play has no peer to say goodbye to, so the window closes at once.
        close();
        return;
    }
    // Closing the link ourselves is no news to report.
    m_watchingLink = false;
    QuestionBoxes::tell(this, QuestionBoxes::title, QStringLiteral("Click Me to Disconnect."),
                        QMessageBox::Warning, [this] {
                            // The farewell frames must reach the peer before the connection goes.
                            if (m_link)
                                m_link->closeGracefully();
                            close();
                        });
}

// Any close not allowed by finish or leaveGame is refused with a hint. An allowed close writes the
// chat out one last time and emits gameEnded.
void TableWindow::closeEvent(QCloseEvent* event)
{
    if (!m_mayclose) {
        QuestionBoxes::tell(
            this, QuestionBoxes::title,
            QStringLiteral("Use the 'End Game' command in the Stockpile Menu to exit."),
            QMessageBox::Information);
        event->ignore();
        return;
    }
    m_game.chat().finalWrite();
    event->accept();
    emit gameEnded();
}
