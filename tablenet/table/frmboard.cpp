/*
 * The game window, a fixed-size widget laid out in twips for one client area. It holds the hand
 * and scrapheap lists, a card detail panel, the table surface, the turn labels and the chat pane,
 * all refreshed from Game's signals. A timer started by watchLink shows the stockpile names once
 * both are known, and it ends the game when the link closes. Closing is refused until endGame,
 * endWith or finish sets m_mayclose. Once allowed, closing writes the chat log and emits
 * gameEnded. The first show starts the game with the deck and the own stockpile's place.
 */
#include "tablenet/table/frmboard.h"

#include "carddata/carddatabase.h"
#include "carddata/carddetailpanel.h"
#include "carddata/prompter.h"
#include "carddata/twips.h"
#include "tablenet/connection/chatpane.h"
#include "tablenet/connection/peerlink.h"
#include "tablenet/table/frmhort.h"
#include "tablenet/table/game.h"
#include "tablenet/table/tablesurface.h"

#include <QCloseEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
#include <QPlainTextEdit>
#include <QTimer>

namespace {

// The title of every message this window shows.
const QString boardTitle = QStringLiteral("Valdrake");

void place(QWidget* widget, const QRect& twips)
{
    widget->setGeometry(Twips::toPixels(twips));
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

// The layout is computed once; every widget below is placed from it.
frmBoard::frmBoard(Game& game, const CardDatabase& cards, Prompter& prompter, QWidget* parent)
    : QWidget(parent), m_game(game), m_cards(cards), m_prompter(prompter),
      m_layout(BoardLayout::compute())
{
    setObjectName(QStringLiteral("frmBoard"));
    setWindowTitle(QStringLiteral("Game Online!"));
    // One fixed size: the table is laid out in twips for exactly this client area.
    setFixedSize(Twips::toPixels(QSize(BoardLayout::innerWidth, BoardLayout::innerHeight)));
    setWindowFlags(Qt::Window | Qt::WindowTitleHint | Qt::WindowSystemMenuHint |
                   Qt::WindowMinimizeButtonHint | Qt::WindowCloseButtonHint);
    createPanels();
    createMenu();

    connect(&m_game, &Game::pilesChanged, this, &frmBoard::refreshPiles);
    // A table change only repaints the surface; the piles have their own signal.
    connect(&m_game, &Game::tableChanged, b1, qOverload<>(&QWidget::update));
    connect(&m_game, &Game::turnChanged, this,
            [this] { Lturn->setText(m_game.turns().turnText()); });
    connect(&m_game, &Game::dealt, this, &frmBoard::showOpeningCards);
    // Both open a modal window, which must not run inside the handler of the frame that asked
    // for it: frames arriving meanwhile would wait until it closes.
    connect(&m_game, &Game::coinTossWanted, this, &frmBoard::showCoinToss, Qt::QueuedConnection);
    connect(&m_game, &Game::opponentEnded, this, &frmBoard::opponentEnded, Qt::QueuedConnection);

    // Not started here: watchLink starts it, so without a link it never ticks.
    Timer1 = new QTimer(this);
    Timer1->setInterval(500);
    connect(Timer1, &QTimer::timeout, this, &frmBoard::watchTick);
}

void frmBoard::watchLink(PeerLink* link)
{
    m_link = link;
    Timer1->start();
}

void frmBoard::setWatchInterval(int milliseconds)
{
    Timer1->setInterval(milliseconds);
}

void frmBoard::watchTick()
{
    const GameState& state = m_game.state();
    // Done once; m_namesshown keeps later ticks from setting the names again.
    if (!m_namesshown && state.bothNamesKnown()) {
        m_namesshown = true;
        b1->setStockpileNames(state.playerName(0), state.playerName(1));
    }
    // Nothing more happens while no link is watched or while it is still open.
    if (!m_link || !m_link->isClosedOrClosing())
        return;
    // A frame refused as overlong gets its own warning instead of the plain disconnect message.
    if (m_link->refusedOverlongFrame()) {
        endWith(QStringLiteral("Your opponent sent a message longer than any game message; the "
                               "connection is closed."),
                Prompter::Icon::Warning);
    } else {
        endWith(QStringLiteral("Your opponent has disconnected."), Prompter::Icon::Critical);
    }
}

frmHorT* frmBoard::coinTossDialog() const
{
    return m_coinToss;
}

void frmBoard::showCoinToss()
{
    // A new dialog for each toss, deleted when it closes.
    m_coinToss = new frmHorT(this);
    m_coinToss->setAttribute(Qt::WA_DeleteOnClose);
    // Only an accepted dialog tosses, with the side the player called.
    connect(m_coinToss, &QDialog::accepted, this,
            [this] { m_game.turns().tossCoin(m_coinToss->headsCalled()); });
    // open() returns at once and leaves the dialog window-modal, without a nested event loop.
    m_coinToss->open();
}

void frmBoard::opponentEnded()
{
    endWith(QStringLiteral("Your opponent has ended the game and disconnected."),
            Prompter::Icon::Information);
}

void frmBoard::endWith(const QString& text, Prompter::Icon icon)
{
    // The watch stops first, so the one message that says why is the only one.
    Timer1->stop();
    m_prompter.message(boardTitle, text, icon);
    finish();
}

void frmBoard::finish()
{
    // Aborting drops the link without farewell frames; m_mayclose then lets closeEvent accept.
    if (m_link)
        m_link->abort();
    m_mayclose = true;
    close();
}

void frmBoard::createPanels()
{
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
    // The window's dark background with white text shows behind every panel.
    windowPalette.setColor(QPalette::Window, QColor(64, 64, 64));
    windowPalette.setColor(QPalette::WindowText, Qt::white);
    setPalette(windowPalette);

    Picture3 = new QWidget(this);
    Picture3->setObjectName(QStringLiteral("Picture3"));
    place(Picture3, m_layout.picture3);

    Lyou = makeLabel(QString(), Picture3, QStringLiteral("Lyou"));
    place(Lyou, m_layout.lyou);
    Lyou->setAlignment(Qt::AlignCenter);
    Lyou->setStyleSheet(QStringLiteral("background: rgb(0,64,64); color: white; font-weight: bold;"
                                       "border-radius: 4px;"));

    QLabel* handCaption =
        makeLabel(QStringLiteral("Your Hand"), Picture3, QStringLiteral("Label3"));
    place(handCaption, m_layout.handCaption);
    List3 = new QListWidget(Picture3);
    List3->setObjectName(QStringLiteral("List3"));
    List3->setSelectionMode(QAbstractItemView::ExtendedSelection);
    place(List3, m_layout.list3);

    Label5 = makeLabel(QStringLiteral("Scrapheap"), Picture3, QStringLiteral("Label5"));
    place(Label5, m_layout.label5);
    List2 = new QListWidget(Picture3);
    List2->setObjectName(QStringLiteral("List2"));
    List2->setSelectionMode(QAbstractItemView::ExtendedSelection);
    place(List2, m_layout.list2);

    Lpile = makeLabel(QString(), Picture3, QStringLiteral("Lpile"));
    place(Lpile, m_layout.lpile);
    Lpile->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Lpile->setAlignment(Qt::AlignCenter);

    // Both signals are needed: clicking the row that is already current fires no row change but
    // still shows its card.
    for (QListWidget* list : {List3, List2}) {
        // Each line holds the 40-character stored name; its padding is no reason to scroll.
        list->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
        connect(list, &QListWidget::currentRowChanged, this,
                [this, list](int row) { showPileCard(list, row); });
        connect(list, &QListWidget::itemClicked, this,
                [this, list](QListWidgetItem* item) { showPileCard(list, list->row(item)); });
    }

    Picture1 = new CardDetailPanel(PanelVariant::Table, this);
    Picture1->setObjectName(QStringLiteral("Picture1"));
    Picture1->move(Twips::toPixels(m_layout.picture1.topLeft()));
    // Only moved and hidden here; it is filled only when a pile card is picked.
    Picture1->hide();

    b1 = new TableSurface(m_game.state().table(), m_layout, this);
    place(b1, m_layout.b1);
    connect(b1, &TableSurface::stockpilePressed, this, &frmBoard::openStockpileMenu);

    Frame1 = new QWidget(this);
    Frame1->setObjectName(QStringLiteral("Frame1"));
    place(Frame1, m_layout.frame1);
    // The panel's own style sheet must name the labels' colour: a child of a styled widget
    // no longer takes the window's palette.
    Frame1->setStyleSheet(QStringLiteral("#Frame1 { background: rgb(64,64,64); "
                                         "border: 1px solid rgb(140,140,140); border-radius: 4px; }"
                                         "QLabel { color: rgb(0,200,0); }"));
    QFont turnFont(QStringLiteral("Times New Roman"), 12, QFont::Bold);
    turnFont.setStyleHint(QFont::Serif);
    // The coin toss may have named the first player before this window opened.
    Lturn = makeLabel(m_game.turns().turnText(), Frame1, QStringLiteral("Lturn"));
    // Pixel geometry inside the frame, not twips.
    Lturn->setGeometry(6, 6, Frame1->width() - 12, 22);
    Lphase = makeLabel(QStringLiteral("Untap Phase"), Frame1, QStringLiteral("Lphase"));
    Lphase->setGeometry(6, 30, Frame1->width() - 12, 22);
    for (QLabel* label : {Lturn, Lphase}) {
        label->setFont(turnFont);
        label->setAlignment(Qt::AlignCenter);
    }

    m_chatPane = new ChatPane(this);
    place(m_chatPane->Label4(), m_layout.label4);
    place(m_chatPane->Tmess(), m_layout.tmess);
    place(m_chatPane->Tchat(), m_layout.tchat);
    m_chatPane->setChatLog(&m_game.chat());
    connect(m_chatPane, &ChatPane::messageEntered, this,
            [this](const QString& typed) { m_game.talk().sendChat(typed); });

    // Fills the lists once now; later changes arrive through pilesChanged.
    refreshPiles();
}

void frmBoard::createMenu()
{
    // The Stockpile menu never stands in a menu bar: it pops up over the own stockpile.
    mnuCom = new QMenu(QStringLiteral("Stockpile"), this);
    mnuCom->setObjectName(QStringLiteral("mnuCom"));
    mnuCom->addAction(QStringLiteral("About Valdrake..."), this, &frmBoard::aboutRequested);
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("End Game (Disconnect)"), this, &frmBoard::endGame);
}

void frmBoard::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    // Only the first show starts the game; later shows, such as after a minimise, do nothing.
    if (m_firstActivation) {
        m_firstActivation = false;
        firstActivation();
    }
}

void frmBoard::firstActivation()
{
    if (m_game.state().solomode())
        setWindowTitle(QStringLiteral("Sample Draw"));
    Lyou->setText(m_game.state().myname());
    // The stockpile is drawn at the lower place when this side owns the lower one, else at the
    // other.
    m_game.begin(m_deck, m_game.state().ownsStockpile(true) ? m_layout.image2 : m_layout.ostock);
}

void frmBoard::showOpeningCards()
{
    // Only the lower name, this player's own, changes; the upper one is kept.
    b1->setStockpileNames(m_game.state().myname(), b1->upperName());
    if (List3->count() > 0)
        List3->setCurrentRow(0);
}

void frmBoard::refreshPiles()
{
    // Lists are rebuilt whole after every change. A line shows the name without the padding
    // of its 40-character field, which the list would otherwise elide as if it were text.
    const auto fill = [](QListWidget* list, const QList<PileCard>& pile) {
        // Without the blocker, clearing would fire currentRowChanged and show a card while the
        // list no longer matches its pile.
        const QSignalBlocker quiet(list);
        list->clear();
        for (const PileCard& card : pile)
            list->addItem(card.name.trimmed());
    };
    fill(List3, m_game.state().hand());
    fill(List2, m_game.state().scrapheap());
    Lpile->setText(m_game.state().stockpileStatus());
}

void frmBoard::showPileCard(QListWidget* list, int row)
{
    const QList<PileCard>& pile =
        (list == List3) ? m_game.state().hand() : m_game.state().scrapheap();
    // Row -1 arrives when a list is empty or loses its current row.
    if (row < 0 || row >= pile.size())
        return;
    // A card id missing from the database shows nothing.
    if (const Card* card = m_cards.card(pile[row].id))
        Picture1->setupcard(*card);
}

void frmBoard::openStockpileMenu(bool lower, const QPoint& globalPos)
{
    // Only the player's own stockpile opens the menu; the other one is ignored.
    if (m_game.state().ownsStockpile(lower))
        mnuCom->popup(globalPos);
}

void frmBoard::endGame()
{
    if (!m_prompter.askYesNo(QStringLiteral("Ironvale"), QStringLiteral("Are you sure?"),
                             Prompter::Icon::Question))
        return;
    // Set before the session ends, so the close below is accepted.
    m_mayclose = true;
    m_game.session().endVoluntarily();
    if (!m_game.state().solomode()) {
        // Stopped first, so the closing link is not also reported as a disconnect.
        Timer1->stop();
        m_prompter.message(boardTitle, QStringLiteral("Click Me to Disconnect."),
                           Prompter::Icon::Warning);
        // The farewell frames must reach the peer before the connection goes.
        if (m_link)
            m_link->closeGracefully();
    }
    // Closes in solo mode as well, where there is no link to close.
    close();
}

void frmBoard::closeEvent(QCloseEvent* event)
{
    // The window's own close button only brings up this hint; the game goes on.
    if (!m_mayclose) {
        m_prompter.message(
            boardTitle, QStringLiteral("Use the 'End Game' command in the Stockpile Menu to exit."),
            Prompter::Icon::Information);
        event->ignore();
        return;
    }
    // The chat log is written before the window is allowed to close.
    m_game.chat().finalWrite();
    event->accept();
    emit gameEnded();
}
