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
#include "tablenet/windows/tablesurface.h"

#include <QCloseEvent>
#include <QFontMetrics>
#include <QKeyEvent>
#include <QLabel>
#include <QLineEdit>
#include <QListWidget>
#include <QMenu>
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
    void keyPressEvent(QKeyEvent* event) override
    {
        if (event->matches(QKeySequence::Cancel)) {
            reject();
            return;
        }
        QMessageBox::keyPressEvent(event);
    }
};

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

TableWindow::TableWindow(Game& game, const CardDatabase& cards, QWidget* parent)
    : QWidget(parent), m_game(game), m_cards(cards), m_layout(BoardLayout::compute()),
      m_dragKey(TableDrag::newKey())
{
    setObjectName(QStringLiteral("TableWindow"));
    setWindowTitle(QStringLiteral("Game Online!"));
    // The table is laid out in twips for this client area: it is the window's first and
    // smallest size, and a larger window shows the same layout scaled up.
    const QSize designSize =
        Twips::toPixels(QSize(BoardLayout::innerWidth, BoardLayout::innerHeight));
    setMinimumSize(designSize);
    resize(designSize);
    createPanels();
    createMenu();
    connectTable();

    connect(&m_game, &Game::pilesChanged, this, &TableWindow::refreshPiles);
    connect(&m_game, &Game::tableChanged, b1, qOverload<>(&QWidget::update));
    connect(&m_game, &Game::tableAreaChanged, b1, &TableSurface::updateTable);
    connect(&m_game, &Game::cardMoved, b1, &TableSurface::updateMovedCard);
    connect(&m_game, &Game::turnChanged, this,
            [this] { showFitted(Lturn, m_game.turns().turnText()); });
    connect(&m_game, &Game::phaseChanged, this, [this] {
        showFitted(Lturn, m_game.turns().steppedTurnText());
        showFitted(Lphase, Turns::phaseName(m_game.state().turn().phase));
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
    m_link = link;
    m_watchingLink = true;
    connect(&m_game, &Game::opponentNamed, this, &TableWindow::showNamesOnceKnown);
    // Queued: the link may close inside a send, in the middle of an operation.
    connect(link, &PeerLink::closed, this, &TableWindow::linkClosed, Qt::QueuedConnection);
    showNamesOnceKnown();
    if (link->isClosedOrClosing())
        QMetaObject::invokeMethod(this, &TableWindow::linkClosed, Qt::QueuedConnection);
}

void TableWindow::showNamesOnceKnown()
{
    const GameState& state = m_game.state();
    if (!m_watchingLink || m_namesshown || !state.bothNamesKnown())
        return;
    m_namesshown = true;
    b1->setStockpileNames(state.playerName(0), state.playerName(1));
}

void TableWindow::linkClosed()
{
    if (!m_watchingLink || !m_link->isClosedOrClosing())
        return;
    if (m_link->refusedOverlongFrame()) {
        endWith(QStringLiteral("Your opponent sent a message longer than any game message; the "
                               "connection is closed."),
                QMessageBox::Warning);
    } else if (m_link->refusedUnreadingPeer()) {
        endWith(QStringLiteral("Your opponent has stopped receiving what this table sends; the "
                               "connection is closed."),
                QMessageBox::Warning);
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
    m_coinToss = new CoinTossDialog(this);
    m_coinToss->setAttribute(Qt::WA_DeleteOnClose);
    connect(m_coinToss, &QDialog::accepted, this,
            [this] { m_game.turns().tossCoin(m_coinToss->headsCalled()); });
    m_coinToss->open();
}

void TableWindow::openViewer(QDialog* viewer, const Viewing& viewing,
                          const std::function<void(int result)>& closed)
{
    // Announced before the window opens and after it closes, so both chat panes bracket it.
    m_game.viewers().open(viewing);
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
    auto* viewer = new OwnStockpileViewer(m_game.viewers().stockpileView(viewing.count), this);
    connect(&m_game, &Game::pilesChanged, viewer, &OwnStockpileViewer::refill);
    openViewer(viewer, viewing.viewing);
}

void TableWindow::showOpponentsStockpile(const QStringList& names, bool whole)
{
    auto* viewer = new OpponentStockpileViewer(m_game.viewers(), names, this);
    // Only "&Close" gives the new order back; the window's close box gives nothing.
    openViewer(viewer, Viewers::opponentsStockpileViewing(names.size(), whole),
               [this, viewer](int result) {
                   if (result == QDialog::Accepted)
                       m_game.viewers().sendOrder(viewer->names());
               });
}

void TableWindow::showOpponentsHand(const QStringList& names)
{
    openViewer(new OpponentHandViewer(names, this), Viewers::opponentsHandViewing());
}

void TableWindow::showOpponentStatus(int stockCount, int handCount, const QStringList& scrapheap)
{
    auto* status =
        new OpponentStatusWindow(m_game.state().opponentName(), stockCount, handCount, scrapheap, this);
    status->setAttribute(Qt::WA_DeleteOnClose);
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
    if (std::exchange(m_ending, true))
        return;
    QuestionBoxes::tell(this, QuestionBoxes::title, text, icon, [this] { finish(); });
}

void TableWindow::finish()
{
    if (m_link)
        m_link->abort();
    m_mayclose = true;
    close();
}

void TableWindow::createPanels()
{
    setAutoFillBackground(true);
    QPalette windowPalette = palette();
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
    List3 = new PileList(Picture3);
    List3->setObjectName(QStringLiteral("List3"));
    place(List3, m_layout.list3);

    Label5 = makeLabel(QStringLiteral("Scrapheap"), Picture3, QStringLiteral("Label5"));
    place(Label5, m_layout.label5);
    List2 = new PileList(Picture3);
    List2->setObjectName(QStringLiteral("List2"));
    place(List2, m_layout.list2);

    Lpile = makeLabel(QString(), Picture3, QStringLiteral("Lpile"));
    place(Lpile, m_layout.lpile);
    Lpile->setFrameStyle(QFrame::Panel | QFrame::Raised);
    Lpile->setAlignment(Qt::AlignCenter);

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
    place(Picture1, m_layout.picture1);
    Picture1->hide();

    b1 = new TableSurface(m_game.state().table(), m_layout, this);
    place(b1, m_layout.b1);
    connect(b1, &TableSurface::stockpilePressed, this, &TableWindow::openStockpileMenu);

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
    place(Lturn, QRect(30, 90, m_layout.frame1.width() - 60, 330));
    Lphase = makeLabel(QStringLiteral("Untap Phase"), Frame1, QStringLiteral("Lphase"));
    place(Lphase, QRect(30, 450, m_layout.frame1.width() - 60, 330));
    for (QLabel* label : {Lturn, Lphase}) {
        label->setFont(turnFont);
        label->setAlignment(Qt::AlignCenter);
        showFitted(label, label->text());
    }
    const int buttonWidth = (m_layout.frame1.width() - 270) / 2;
    Bphase = new QPushButton(QStringLiteral("Next Phase"), Frame1);
    Bphase->setObjectName(QStringLiteral("Bphase"));
    place(Bphase, QRect(90, 840, buttonWidth, 375));
    connect(Bphase, &QPushButton::clicked, this, [this] { m_game.turns().nextPhase(); });
    Broll = new QPushButton(QStringLiteral("Roll \"X\" D6's"), Frame1);
    Broll->setObjectName(QStringLiteral("Broll"));
    place(Broll, QRect(180 + buttonWidth, 840, buttonWidth, 375));
    connect(Broll, &QPushButton::clicked, this, &TableWindow::rollDice);
    Bstatus = new QPushButton(QStringLiteral("View Opponent Status"), Frame1);
    Bstatus->setObjectName(QStringLiteral("Bstatus"));
    // The longest caption takes a row of its own.
    place(Bstatus, QRect(90, 1260, m_layout.frame1.width() - 180, 375));
    connect(Bstatus, &QPushButton::clicked, this,
            [this] { showRefusal(m_game.viewers().requestStatus()); });

    m_chatPane = new ChatPane(this);
    place(m_chatPane->Label4(), m_layout.label4);
    place(m_chatPane->Tmess(), m_layout.tmess);
    place(m_chatPane->Tchat(), m_layout.tchat);
    m_chatPane->setChatLog(&m_game.chat());
    connect(m_chatPane, &ChatPane::messageEntered, this,
            [this](const QString& typed) { m_game.talk().sendChat(typed); });

    refreshPiles();
}

void TableWindow::showFitted(QLabel* label, const QString& text)
{
    // The panel's size is fixed: a long phase name or player's name is shown whole in a smaller
    // size rather than cut at both ends.
    QFont font = label->font();
    font.setPointSizeF(12);
    while (font.pointSizeF() > 7 && QFontMetrics(font).horizontalAdvance(text) > label->width() - 4)
        font.setPointSizeF(font.pointSizeF() - 0.5);
    label->setFont(font);
    label->setText(text);
}

void TableWindow::place(QWidget* widget, const QRect& twips)
{
    m_placed.append({widget, twips});
    const QRect design = Twips::toPixels(twips);
    if (widget == Picture1) {
        // The detail panel keeps its size: it is drawn for it.
        widget->move((QPointF(design.topLeft()) * m_scale).toPoint());
        return;
    }
    widget->setGeometry(QRectF(design.x() * m_scale, design.y() * m_scale, design.width() * m_scale,
                               design.height() * m_scale)
                            .toRect());
}

void TableWindow::placeAll()
{
    const QList<QPair<QWidget*, QRect>> placed = std::exchange(m_placed, {});
    for (const auto& [widget, twips] : placed)
        place(widget, twips);
}

void TableWindow::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    const QSize design = minimumSize();
    const qreal scale =
        std::max(1.0, std::min(qreal(width()) / design.width(), qreal(height()) / design.height()));
    if (qFuzzyCompare(scale, m_scale))
        return;
    m_scale = scale;
    b1->setScale(scale);
    placeAll();
}

void TableWindow::connectTable()
{
    connect(b1, &TableSurface::cardPressed, this, &TableWindow::pressCard);
    connect(b1, &TableSurface::cardDragWanted, this, &TableWindow::beginCardDrag);
    connect(b1, &TableSurface::cardHovered, this, &TableWindow::showTableCard);
    connect(b1, &TableSurface::cardDoubleClicked, this,
            [this](int slot) { m_game.cardCommands().doubleClick(slot); });
    connect(b1, &TableSurface::bandStarted, this, [this] { m_game.moves().openBand(); });
    connect(b1, &TableSurface::bandFinished, this,
            [this](const QRect& band) { m_game.moves().closeBand(band); });

    b1->setDropCheck([this](const QMimeData* data, std::optional<bool> stockpile) {
        // The other player's stockpile takes nothing.
        if (stockpile && !m_game.state().ownsStockpile(*stockpile))
            return false;
        return takesDrop(data, stockpile ? std::optional<Pile>(Pile::Stockpile) : std::nullopt);
    });
    connect(b1, &TableSurface::droppedAt, this, &TableWindow::dropOnTable);
    connect(b1, &TableSurface::stockpileDropped, this,
            [this](bool, const QMimeData* data) { dropOnPile(data, Pile::Stockpile); });

    const auto pileCard = [this](Pile pile) {
        const QList<int> rows = (pile == Pile::Hand ? List3 : List2)->selectedRows();
        TableSlot shown;
        if (!rows.isEmpty() && rows.first() < m_game.state().pile(pile).size()) {
            shown.card = m_game.state().pile(pile)[rows.first()];
            shown.picture = m_game.placement().pictureFor(shown.card.id);
        }
        return b1->cardPicture(shown);
    };
    List3->setDragData([this](const QList<int>&) {
        return dragData(TableDrag{TableDrag::Source::Hand, 0, {}});
    });
    List3->setDragPicture([pileCard](int) { return pileCard(Pile::Hand); });
    List3->setDropCheck([this](const QMimeData* data) { return takesDrop(data, Pile::Hand); });
    connect(List3, &PileList::dropped, this,
            [this](const QMimeData* data) { dropOnPile(data, Pile::Hand); });
    List2->setDragData([this](const QList<int>&) {
        return dragData(TableDrag{TableDrag::Source::Scrapheap, 0, {}});
    });
    List2->setDragPicture([pileCard](int) { return pileCard(Pile::Scrapheap); });
    List2->setDropCheck([this](const QMimeData* data) { return takesDrop(data, Pile::Scrapheap); });
    connect(List2, &PileList::dropped, this,
            [this](const QMimeData* data) { dropOnPile(data, Pile::Scrapheap); });
}

QMimeData* TableWindow::dragData(const TableDrag& drag) const
{
    return drag.toMimeData(m_dragKey);
}

void TableWindow::pressCard(int slot, TableGeometry::CardArea area, Qt::MouseButton button,
                         Qt::KeyboardModifiers modifiers, const QPoint& twips)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card)
        return;
    if (area == TableGeometry::CardArea::Rim) {
        // The rim's own way to move a card: any card, the selection left as it is.
        if (button == Qt::RightButton)
            dragCard(slot, twips);
        return;
    }
    if (button == Qt::LeftButton)
        m_game.moves().pressCard(slot, shiftAlone(modifiers));
    else if (button == Qt::RightButton && card->card.owner == m_game.state().myindex())
        openCardMenu(slot, b1->mapToGlobal(b1->toScreen(twips)));
}

void TableWindow::beginCardDrag(int slot, const QPoint& twips, Qt::KeyboardModifiers modifiers)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card || card->card.owner != m_game.state().myindex())
        return;
    m_game.moves().beginDrag(slot, shiftAlone(modifiers));
    dragCard(slot, twips);
}

void TableWindow::dragCard(int slot, const QPoint& twips)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card || !card->onTable)
        return;
    TableDrag drag{TableDrag::Source::Card, slot, twips - QPoint(card->x, card->y)};
    b1->dragCard(*card, drag.grab, dragData(drag));
}

void TableWindow::showTableCard(int slot)
{
    const TableSlot* card = m_game.state().table().slot(slot);
    if (!card)
        return;
    if (card->card.owner != m_game.state().myindex() && card->card.hdn) {
        Picture1->hide();
        return;
    }
    // Moving over the card already shown looks nothing up again.
    if (card->card.name.trimmed() == Picture1->shownName().trimmed()) {
        Picture1->show();
        return;
    }
    if (const Card* found = m_cards.card(card->card.id))
        Picture1->setupcard(*found);
}

void TableWindow::openCardMenu(int slot, const QPoint& globalPos)
{
    m_curcard = slot;
    mnuCardMine->popup(globalPos);
}

void TableWindow::openCounters()
{
    const TableSlot* card = m_game.state().table().slot(m_curcard);
    if (!card)
        return;
    // The dialog keeps the slot it was opened for, whatever arrives while it is open.
    m_counters =
        new CountersDialog(m_game.cardCommands(), m_curcard, card->card.name.trimmed(), this);
    m_counters->setAttribute(Qt::WA_DeleteOnClose);
    m_counters->open();
}

bool TableWindow::takesDrop(const QMimeData* data, std::optional<Pile> target) const
{
    const std::optional<TableDrag> drag = TableDrag::read(data, m_dragKey);
    if (!drag)
        return false;
    // A list dropped on itself moves nothing.
    return !(drag->source == TableDrag::Source::Hand && target == Pile::Hand) &&
           !(drag->source == TableDrag::Source::Scrapheap && target == Pile::Scrapheap);
}

QList<int> TableWindow::selectedRows(TableDrag::Source source) const
{
    return (source == TableDrag::Source::Hand ? List3 : List2)->selectedRows();
}

void TableWindow::dropOnTable(const QMimeData* data, const QPoint& twips)
{
    const std::optional<TableDrag> drag = TableDrag::read(data, m_dragKey);
    if (!drag)
        return;
    if (drag->source == TableDrag::Source::Card) {
        QMetaObject::invokeMethod(
            this,
            [this, drag, twips] { m_game.moves().moveOnTable(drag->slot, twips, drag->grab); },
            Qt::QueuedConnection);
        return;
    }
    const Pile from = drag->source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
    const QList<int> rows = selectedRows(drag->source);
    QMetaObject::invokeMethod(
        this, [this, from, rows, twips] { dropListOnTable(from, rows, twips); },
        Qt::QueuedConnection);
}

void TableWindow::dropListOnTable(Pile from, const QList<int>& rows, const QPoint& twips)
{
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
    connect(box, &QMessageBox::finished, this, [answered](int result) {
        if (result == QMessageBox::Yes || result == QMessageBox::No)
            answered(result == QMessageBox::Yes);
    });
    box->open();
}

void TableWindow::confirm(const Question& question, QMessageBox::Icon icon,
                          const std::function<void()>& confirmed)
{
    if (question.kind == Question::Kind::Refused) {
        QuestionBoxes::warn(this, question.text);
        return;
    }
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
    QuestionBoxes::askText(
        this, question.text, question.proposed, [answered](const std::optional<QString>& text) {
            // An empty answer ends the command, as Cancel does.
            if (const std::optional<double> number = PromptNumber::read(text.value_or(QString())))
                answered(*number);
        });
}

void TableWindow::showRefusal(const OperationResult& result)
{
    if (result.kind == OperationResult::Kind::Refused)
        QuestionBoxes::warn(this, result.refusal);
}

void TableWindow::giveCard()
{
    // The answer gives the card the menu was opened for, whatever the menu is opened for next.
    const int slot = m_curcard;
    confirm(m_game.cardCommands().giveQuestion(slot), QMessageBox::Question,
            [this, slot] { showRefusal(m_game.cardCommands().give(slot)); });
}

void TableWindow::scrapCards()
{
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
    if (!drag || !takesDrop(data, target))
        return;
    if (drag->source == TableDrag::Source::Card) {
        QMetaObject::invokeMethod(
            this, [this, target] { showRefusal(m_game.moves().tableToPile(target)); },
            Qt::QueuedConnection);
        return;
    }
    const Pile from = drag->source == TableDrag::Source::Hand ? Pile::Hand : Pile::Scrapheap;
    const QList<int> rows = selectedRows(drag->source);
    QMetaObject::invokeMethod(
        this, [this, from, rows, target] { m_game.moves().pileToPile(from, rows, target); },
        Qt::QueuedConnection);
}

void TableWindow::createMenu()
{
    // The Stockpile menu never stands in a menu bar: it pops up over the own stockpile.
    mnuCom = new QMenu(QStringLiteral("Stockpile"), this);
    mnuCom->setObjectName(QStringLiteral("mnuCom"));
    mnuCom->addAction(QStringLiteral("About Valdrake..."), this, &TableWindow::aboutRequested);
    StockpileCommands& stockpile = m_game.stockpileCommands();
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("Draw X Cards"), this, [this, &stockpile] {
        askNumber(StockpileCommands::drawQuestion(),
                  [this, &stockpile](double number) { showRefusal(stockpile.drawCards(number)); });
    });
    mnuCom->addAction(QStringLiteral("Scrap X Cards"), this, &TableWindow::scrapCards);
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("Reveal Top Card of your Stockpile"), this,
                      [this, &stockpile] { showRefusal(stockpile.revealTop()); });
    mnuCom->addAction(QStringLiteral("Reveal Top Card of Opponent's Stockpile"), this,
                      [this, &stockpile] { showRefusal(stockpile.revealOpponentsTop()); });
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("ReShuffle Stockpile"), this, [this, &stockpile] {
        confirm(StockpileCommands::reshuffleQuestion(), QMessageBox::NoIcon,
                [&stockpile] { stockpile.reshuffle(); });
    });
    mnuCom->addAction(QStringLiteral("Mulligan"), this, [this, &stockpile] {
        confirm(stockpile.mulliganQuestion(), QMessageBox::NoIcon,
                [this, &stockpile] { showRefusal(stockpile.mulligan()); });
    });
    mnuCom->addSeparator();
    Viewers& viewers = m_game.viewers();
    mnuCom->addAction(QStringLiteral("View Opponent's Hand"), this,
                      [this, &viewers] { showRefusal(viewers.requestOpponentsHand()); });
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("View Entire Stockpile"), this,
                      [this, &viewers] { viewOwnStockpile(viewers.viewEntireStockpile()); });
    mnuCom->addAction(QStringLiteral("View Opponent's Entire Stockpile"), this,
                      [this, &viewers] { showRefusal(viewers.requestOpponentsStockpile()); });
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("View Top X Cards of your Stockpile"), this,
                      &TableWindow::viewTopOfStockpile);
    mnuCom->addAction(
        QStringLiteral("View Top X Cards of Opponent's Stockpile"), this, [this, &viewers] {
            askNumber(viewers.requestOpponentsTopQuestion(), [this, &viewers](double number) {
                showRefusal(viewers.requestOpponentsTop(number));
            });
        });
    mnuCom->addSeparator();
    mnuCom->addAction(QStringLiteral("End Game (Disconnect)"), this, &TableWindow::endGame);

    // Every command acts on the card the menu was opened for.
    mnuCardMine = new QMenu(this);
    mnuCardMine->setObjectName(QStringLiteral("mnuCardMine"));
    CardCommands& card = m_game.cardCommands();
    const auto marker = [this, &card](const QString& text, const QString& name,
                                      Protocol::Marker which) {
        mnuCardMine->addAction(text, this, [this, &card, which] { card.toggle(m_curcard, which); })
            ->setObjectName(name);
    };
    marker(QStringLiteral("Tap/UnTap"), QStringLiteral("mTap"), Protocol::Marker::Tapped);
    marker(QStringLiteral("Deplete/UnDeplete"), QStringLiteral("mDep"), Protocol::Marker::Depleted);
    mnuCardMine
        ->addAction(QStringLiteral("Hide/Reveal"), this,
                    [this, &card] { card.hideOrReveal(m_curcard); })
        ->setObjectName(QStringLiteral("mHide"));
    marker(QStringLiteral("Guard/UnGuard"), QStringLiteral("mnuGuard"), Protocol::Marker::Guarding);
    mnuCardMine->addAction(QStringLiteral("Counters...."), this, &TableWindow::openCounters)
        ->setObjectName(QStringLiteral("mAdd"));
    mnuCardMine->addSeparator();
    mnuCardMine->addAction(QStringLiteral("Give to Opponent"), this, &TableWindow::giveCard)
        ->setObjectName(QStringLiteral("mGive"));
}

void TableWindow::showEvent(QShowEvent* event)
{
    QWidget::showEvent(event);
    if (m_firstActivation) {
        m_firstActivation = false;
        firstActivation();
    }
}

void TableWindow::firstActivation()
{
    if (m_game.state().solomode())
        setWindowTitle(QStringLiteral("Sample Draw"));
    Lyou->setText(m_game.state().myname());
    m_game.begin(m_deck, m_game.state().ownsStockpile(true) ? m_layout.image2 : m_layout.ostock);
}

void TableWindow::showOpeningCards()
{
    b1->setStockpileNames(m_game.state().myname(), b1->upperName());
    if (List3->count() > 0)
        List3->setCurrentRow(0);
}

void TableWindow::refreshPiles()
{
    // Lists are rebuilt whole after every change. A line shows the name without the padding
    // of its 40-character field, which the list would otherwise elide as if it were text.
    const auto fill = [](QListWidget* list, const QList<PileCard>& pile) {
        const QSignalBlocker quiet(list);
        list->clear();
        for (const PileCard& card : pile)
            list->addItem(card.name.trimmed());
    };
    fill(List3, m_game.state().hand());
    fill(List2, m_game.state().scrapheap());
    Lpile->setText(m_game.state().stockpileStatus());
}

void TableWindow::showPileCard(QListWidget* list, int row)
{
    const QList<PileCard>& pile =
        (list == List3) ? m_game.state().hand() : m_game.state().scrapheap();
    if (row < 0 || row >= pile.size())
        return;
    if (const Card* card = m_cards.card(pile[row].id))
        Picture1->setupcard(*card);
}

void TableWindow::openStockpileMenu(bool lower, const QPoint& globalPos)
{
    if (m_game.state().ownsStockpile(lower))
        mnuCom->popup(globalPos);
}

void TableWindow::endGame()
{
    QuestionBoxes::askYesNo(this, QuestionBoxes::endGameTitle, QStringLiteral("Are you sure?"),
                            QMessageBox::Question, [this](bool yes) {
                                if (yes)
                                    leaveGame();
                            });
}

void TableWindow::leaveGame()
{
    m_mayclose = true;
    m_game.session().endVoluntarily();
    if (m_game.state().solomode()) {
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
