/*
 * Runs the deck builder's main window: a multi-document area of deck windows beside a panel with
 * the card browser, search box and card detail panel, plus the menus and toolbar that act on the
 * active deck. The browser lists m_browserSet's lines through a CardListModel. Choosing a line, or
 * a card in a deck window, goes through showCard, which remembers the shown card so that
 * keepShownCardChosen can select it again after each model reset. Deck windows are made by
 * createDeckWindow, framed by addDeckWindow and shown by showDeckWindow, in that order, and every
 * change to the set of windows ends in updateDeckCommands. Closing the main window first closes
 * each deck window and stops at the first that refuses.
 */
#include "deck/mdimain.h"

#include "carddata/aboutbox.h"
#include "carddata/carddatabase.h"
#include "carddata/carddetailpanel.h"
#include "carddata/cardlistmodel.h"
#include "carddata/cardlistview.h"
#include "carddata/prompter.h"
#include "deck/browserpanel.h"
#include "deck/cardsearchbox.h"
#include "deck/deckicons.h"
#include "deck/deckmime.h"
#include "deck/decktext.h"
#include "deck/decktexts.h"
#include "deck/frmdeck.h"
#include "deck/frmtext.h"
#include "deck/ironvalefilter.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeySequence>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QToolBar>

namespace {

// A deck window can be minimised and closed, not maximised: its width is fixed.
constexpr Qt::WindowFlags deckWindowFlags =
    Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;

} // namespace

MDIMain::MDIMain(const CardDatabase& cards, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_cards(cards), m_prompter(prompter), m_area(new QMdiArea),
      m_panel(new BrowserPanel), m_browserSet(cards), m_browserLines(new CardListModel(this))
{
    setWindowTitle(deckBuilderCaption());
    setWindowIcon(DeckIcons::deck());

    auto* client = new QWidget;
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    layout->addWidget(m_area, 1);
    layout->addWidget(m_panel);
    setCentralWidget(client);

    // createActions must come before the updateDeckCommands call at the end of the constructor,
    // because that call uses the toolbar buttons and m_deckCommands that createActions sets up.
    createActions();
    connect(m_area, &QMdiArea::subWindowActivated, this, &MDIMain::updateDeckCommands);

    // The reader gives the model the names and texts of the card database. It captures `cards` by
    // reference, so the database must outlive the model.
    m_browserLines->setTextReader([&cards] { return cards.namesAndTexts(); });
    CardListView* List1 = browser();
    List1->setModel(m_browserLines);
    List1->setDragPicture(DeckIcons::dragCards);
    // A drag of browser rows carries the card ids of those rows, in the order given, packed by
    // DeckMime::browserLines.
    List1->setDragData([this](const QList<int>& rows) {
        QList<qint16> ids;
        for (int row : rows)
            ids.append(m_browserLines->id(row));
        return DeckMime::browserLines(ids);
    });
    // Both a change of current row (keys) and a click show the card. A click on the row that is
    // already current gives no currentChanged, and showCard ignores the card already shown, so the
    // two never set up the panel twice for one card.
    const auto showLine = [this](const QModelIndex& index) {
        if (index.isValid())
            showCard(m_browserLines->id(index.row()));
    };
    connect(List1->selectionModel(), &QItemSelectionModel::currentChanged, this, showLine);
    connect(List1, &QAbstractItemView::clicked, this, showLine);
    connect(searchBox(), &QLineEdit::textChanged, m_browserLines, &CardListModel::setSearch);
    // After each model reset, such as a new search, the card in the detail panel is made current
    // again if it is still listed.
    connect(m_browserLines, &QAbstractItemModel::modelReset, this, &MDIMain::keepShownCardChosen);
    connect(searchBox(), &CardSearchBox::aboutToSearch, m_browserLines, &CardListModel::readTexts);
    connect(detailPanel(), &CardDetailPanel::cardTextDoubleClicked, this, &MDIMain::showCardText);

    // Fills the list and makes its first line current, which shows that card through showLine.
    // updateDeckCommands then greys the deck commands and hides the toolbar's Save and Print,
    // since no deck window exists yet.
    fillBrowser();
    updateDeckCommands();
    // The browser, not the search box, has the keys at start: nothing is read for a search
    // the user has not begun.
    List1->setFocus();
}

MDIMain::~MDIMain()
{
    // The deck windows go after this object's own members; their last signals must not reach
    // it.
    disconnect(m_area, nullptr, this, nullptr);
}

CardListView* MDIMain::browser() const
{
    return m_panel->browser();
}

CardSearchBox* MDIMain::searchBox() const
{
    return m_panel->searchBox();
}

QList<qint16> MDIMain::browserIds() const
{
    return m_browserLines->ids();
}

CardDetailPanel* MDIMain::detailPanel() const
{
    return m_panel->detailPanel();
}

// Builds every action and places it in the File, Window and Other Stuff menus and the toolbar.
// Only the five actions in m_deckCommands and the two toolbar deck buttons are later changed by
// updateDeckCommands; New, Open, the filter and Exit stay as created.
void MDIMain::createActions()
{
    auto* newAction = new QAction(DeckIcons::newDeck(), QStringLiteral("&New"), this);
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newAction->setToolTip(QStringLiteral("New Deck"));
    connect(newAction, &QAction::triggered, this, &MDIMain::newDeck);

    auto* openAction = new QAction(DeckIcons::openDeck(), QStringLiteral("&Open"), this);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openAction->setToolTip(QStringLiteral("Open Deck"));
    connect(openAction, &QAction::triggered, this, &MDIMain::openDeck);

    auto* closeAction = new QAction(QStringLiteral("&Close"), this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(closeAction, &QAction::triggered, this, &MDIMain::closeActiveDeck);

    auto* saveAction = new QAction(DeckIcons::saveDeck(), QStringLiteral("&Save"), this);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, &MDIMain::saveActiveDeck);

    auto* saveAsAction = new QAction(QStringLiteral("Save &As"), this);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(saveAsAction, &QAction::triggered, this, &MDIMain::saveActiveDeckAs);

    auto* printAction = new QAction(DeckIcons::printDeck(), QStringLiteral("&Print"), this);
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printAction, &QAction::triggered, this, &MDIMain::printActiveDeck);

    auto* copyTextAction = new QAction(QStringLiteral("Copy Deck as &Text"), this);
    connect(copyTextAction, &QAction::triggered, this, &MDIMain::copyActiveDeckAsText);

    // These five act on the active deck window; updateDeckCommands enables or greys them all
    // together.
    m_deckCommands = {closeAction, saveAction, saveAsAction, printAction, copyTextAction};

    auto* fromClipboardAction = new QAction(QStringLiteral("New Deck from C&lipboard Text"), this);
    connect(fromClipboardAction, &QAction::triggered, this, &MDIMain::newDeckFromClipboard);
    auto* fromFileAction = new QAction(QStringLiteral("New Deck from Text F&ile..."), this);
    connect(fromFileAction, &QAction::triggered, this, &MDIMain::newDeckFromTextFile);

    auto* filterAction = new QAction(DeckIcons::cardFilter(), QStringLiteral("&Card Filter"), this);
    filterAction->setObjectName(QStringLiteral("Tb4"));
    filterAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    filterAction->setToolTip(QStringLiteral("Card Filter"));
    connect(filterAction, &QAction::triggered, this, &MDIMain::showCardFilter);

    auto* exitAction = new QAction(QStringLiteral("E&xit"), this);
    exitAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_X));
    connect(exitAction, &QAction::triggered, this, &QWidget::close);

    QMenu* file = menuBar()->addMenu(QStringLiteral("&File"));
    file->addAction(newAction);
    file->addAction(openAction);
    file->addAction(filterAction);
    file->addSeparator();
    file->addActions({closeAction, saveAction, saveAsAction, printAction});
    file->addSeparator();
    file->addActions({copyTextAction, fromClipboardAction, fromFileAction});
    file->addSeparator();
    file->addAction(exitAction);

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    // Cascade is the area's own. The two tilings and Arrange Icons are this class's, because they
    // lay out only the windows they choose: normal ones for tiling, minimised ones for icons.
    window->addAction(QStringLiteral("&Cascade"), m_area, &QMdiArea::cascadeSubWindows);
    window->addAction(QStringLiteral("Tile &Vertically"), this, &MDIMain::tileSideBySide);
    window->addAction(QStringLiteral("Tile &Horizontally"), this, &MDIMain::tileOneAboveAnother);
    window->addAction(QStringLiteral("&Arrange Icons"), this, &MDIMain::arrangeIcons);

    QMenu* other = menuBar()->addMenu(QStringLiteral("Other Stuff"));
    other->addAction(QStringLiteral("About Valdrake"), this, &MDIMain::showAbout);

    // The toolbar's Save acts like the menu's, but it is hidden rather than greyed while no
    // deck window is open.
    m_saveDeckButton = new QAction(DeckIcons::saveDeck(), QStringLiteral("Save Deck"), this);
    m_saveDeckButton->setObjectName(QStringLiteral("Tb1"));
    connect(m_saveDeckButton, &QAction::triggered, this, &MDIMain::saveActiveDeck);
    m_printDeckButton = new QAction(DeckIcons::printDeck(), QStringLiteral("Print Deck"), this);
    m_printDeckButton->setObjectName(QStringLiteral("Tb2"));
    connect(m_printDeckButton, &QAction::triggered, this, &MDIMain::printActiveDeck);

    // A fixed toolbar that cannot be moved or floated; hiding its toggle action also keeps it out
    // of the context menu, so it cannot be hidden.
    QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("Toolbar1"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(20, 20));
    toolbar->toggleViewAction()->setVisible(false);
    toolbar->addAction(newAction);
    toolbar->addAction(openAction);
    toolbar->addAction(m_saveDeckButton);
    toolbar->addSeparator();
    toolbar->addAction(filterAction);
    toolbar->addAction(m_printDeckButton);
}

// Replaces the browser's lines with the set's present lines and makes the first line current, so
// its card is shown. With no lines, nothing is chosen and the detail panel keeps its card.
void MDIMain::fillBrowser()
{
    m_browserLines->setLines(m_browserSet.lines());
    CardListView* List1 = browser();
    if (m_browserLines->rowCount() > 0)
        List1->setCurrentIndex(m_browserLines->index(0));
}

// Called after each model reset. A negative row means the shown card is not listed, for example
// because a search left it out, and the selection is then left as the reset left it.
void MDIMain::keepShownCardChosen()
{
    const int row = m_browserLines->row(m_shownCard);
    if (row < 0)
        return;
    const QModelIndex line = m_browserLines->index(row);
    browser()->setCurrentIndex(line);
    browser()->scrollTo(line);
}

// The dialog works on m_browserSet while it runs modally. Once it closes, the browser is always
// refilled from the set's lines and its first line made current, whatever the dialog did.
void MDIMain::showCardFilter()
{
    browser()->setFocus();
    ironvalefilter dialog(m_cards, m_browserSet, m_prompter, this);
    dialog.exec();
    fillBrowser();
    browser()->setFocus();
}

// Unknown ids and the card already shown are ignored, so the detail panel is set up only on a real
// change. m_shownCard keeps the id for showCardText and keepShownCardChosen.
void MDIMain::showCard(qint16 id)
{
    const Card* card = m_cards.card(id);
    if (!card || id == m_shownCard)
        return;
    m_shownCard = id;
    detailPanel()->setupcard(*card);
}

// Does nothing while m_shownCard names no card of the database. Otherwise the text viewer is owned
// by this window and deletes itself when closed.
void MDIMain::showCardText()
{
    const Card* card = m_cards.card(m_shownCard);
    if (!card)
        return;
    auto* viewer = new FrmText(*card, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->open();
}

void MDIMain::showAbout()
{
    auto* about = new AboutBox(QStringLiteral("Valdrake: Ironvale Deck Builder"),
                               QStringLiteral("Browse the cards of Ironvale: TCG and build "
                                              "decks for play under the construction rules."),
                               this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

// Sub-windows whose widget is not a frmDeck are skipped; the list keeps the area's order.
QList<frmDeck*> MDIMain::deckWindows() const
{
    QList<frmDeck*> decks;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (auto* deck = qobject_cast<frmDeck*>(window->widget()))
            decks.append(deck);
    }
    return decks;
}

// Null when no sub-window is current or when the current one's widget is not a frmDeck.
frmDeck* MDIMain::activeDeck() const
{
    QMdiSubWindow* window = m_area->currentSubWindow();
    return window ? qobject_cast<frmDeck*>(window->widget()) : nullptr;
}

// Creates, frames, starts and shows a blank deck. startNew needs the frame (see below), and
// showDeckWindow must come last so that updateDeckCommands sees the new window.
frmDeck* MDIMain::newDeck()
{
    frmDeck* deck = createDeckWindow();
    // In its frame already, the window lends the properties dialog the main window as parent.
    QMdiSubWindow* window = addDeckWindow(deck);
    deck->startNew();
    showDeckWindow(window);
    return deck;
}

// Returns null when the user cancels the file prompt or the file cannot be read. The window is
// framed and shown before tellUnknownCards, so the deck is in view when cards the database lacks
// are named.
frmDeck* MDIMain::openDeck()
{
    const QString path = m_prompter.askOpenFileName(QStringLiteral("Open Deck"), deckFileFilter());
    if (path.isEmpty())
        return nullptr;
    frmDeck* deck = createDeckWindow();
    // A file that cannot be read whole opens no window at all.
    if (!deck->load(path)) {
        // Not yet in a sub-window, the deck is deleted directly. The number it took from
        // m_deckCounter is not given back, so the next deck gets the following number.
        delete deck;
        return nullptr;
    }
    showDeckWindow(addDeckWindow(deck));
    deck->tellUnknownCards();
    return deck;
}

frmDeck* MDIMain::createDeckWindow()
{
    // Each deck gets the counter's present value as text and moves it on by one: a counter at 3
    // gives "3" and leaves 4. All decks share the database, the prompter and m_random.
    auto* deck = new frmDeck(m_cards, m_prompter, m_random, QString::number(m_deckCounter++));
    // A card chosen in a deck is shown in the detail panel just like one chosen in the browser.
    connect(deck, &frmDeck::cardChosen, this, &MDIMain::showCard);
    return deck;
}

QMdiSubWindow* MDIMain::addDeckWindow(frmDeck* deck)
{
    // The frame deletes itself, and with it the deck, when closed. Its width is fixed at the
    // deck's window width and it starts at the minimum height.
    QMdiSubWindow* window = m_area->addSubWindow(deck, deckWindowFlags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(DeckIcons::deck());
    window->setMinimumHeight(frmDeck::minimumHeight);
    window->setFixedWidth(frmDeck::windowWidth);
    window->resize(frmDeck::windowWidth, frmDeck::minimumHeight);
    return window;
}

void MDIMain::showDeckWindow(QMdiSubWindow* window)
{
    window->show();
    updateDeckCommands();
}

// The toolbar Save and Print show while any sub-window exists, even a minimised or inactive one.
// The menu's deck commands are enabled only while the current sub-window holds a deck.
void MDIMain::updateDeckCommands()
{
    m_saveDeckButton->setVisible(!m_area->subWindowList().isEmpty());
    m_printDeckButton->setVisible(m_saveDeckButton->isVisible());
    const bool active = activeDeck() != nullptr;
    for (QAction* command : std::as_const(m_deckCommands))
        command->setEnabled(active);
}

// This command and the ones that follow do nothing when no deck is active, which can happen while
// the toolbar buttons are still visible.
void MDIMain::saveActiveDeck()
{
    if (frmDeck* deck = activeDeck())
        deck->msave_Click();
}

void MDIMain::saveActiveDeckAs()
{
    if (frmDeck* deck = activeDeck())
        deck->saveAs();
}

void MDIMain::printActiveDeck()
{
    if (frmDeck* deck = activeDeck())
        deck->mprint_Click();
}

void MDIMain::copyActiveDeckAsText()
{
    if (frmDeck* deck = activeDeck()) {
        // Puts the deck's text on the system clipboard, then confirms with an information message.
        QGuiApplication::clipboard()->setText(deck->deckText());
        m_prompter.message(deckBuilderCaption(), QStringLiteral("Sent to Clipboard!"),
                           Prompter::Icon::Information);
    }
}

// Parses the text into lines and matches each name against the database. When either step yields
// nothing, it shows a message, opens no window and returns null; otherwise it makes a new deck of
// the matched cards.
frmDeck* MDIMain::newDeckFromText(const QString& text)
{
    const QList<DeckText::Line> lines = DeckText::read(text);
    if (lines.isEmpty()) {
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("There is no deck list here. A deck list gives each card "
                                          "a line of its own, such as \"3 Card Name\"."),
                           Prompter::Icon::Information);
        return nullptr;
    }
    const DeckText::Matched listed =
        DeckText::match(lines, [this](const QString& name) { return m_cards.cardNamed(name); });
    // A list without a single known card would leave an empty deck behind.
    if (listed.cards.isEmpty()) {
        // The names that matched nothing are listed one per CRLF-ended line under the warning.
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("No deck was made: none of these lines names a card of "
                                          "the card database:\r\n\r\n") +
                               listed.unmatched.join(QStringLiteral("\r\n")),
                           Prompter::Icon::Warning);
        return nullptr;
    }
    frmDeck* deck = newDeck();
    deck->addListed(listed);
    return deck;
}

void MDIMain::newDeckFromClipboard()
{
    newDeckFromText(QGuiApplication::clipboard()->text());
}

void MDIMain::newDeckFromTextFile()
{
    const QString path = m_prompter.askOpenFileName(QStringLiteral("Open Deck List"),
                                                    QStringLiteral("Deck lists (*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    // Text mode turns CRLF line ends into LF as the file is read; the bytes are then taken as
    // UTF-8.
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("The deck list \"%1\" could not be read: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()),
                           Prompter::Icon::Warning);
        return;
    }
    newDeckFromText(QString::fromUtf8(file.readAll()));
}

// The close may be refused. The commands are updated either way, as a closed frame deletes itself.
void MDIMain::closeActiveDeck()
{
    if (QMdiSubWindow* window = m_area->currentSubWindow())
        window->close();
    updateDeckCommands();
}

// Closes the deck windows in the area's order. The first one that refuses stops the rest and keeps
// the main window open; windows already closed stay closed.
void MDIMain::closeEvent(QCloseEvent* event)
{
    // Taken once, so the loop goes over the windows present when the close began.
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    for (QMdiSubWindow* window : windows) {
        if (!window->close()) {
            event->ignore();
            updateDeckCommands();
            return;
        }
    }
    updateDeckCommands();
    event->accept();
}

// Every sub-window that is not minimised, maximised ones included, in the area's list order.
QList<QMdiSubWindow*> MDIMain::normalWindows() const
{
    QList<QMdiSubWindow*> windows;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (!window->isMinimized())
            windows.append(window);
    }
    return windows;
}

// Each window gets an equal share of the client area's width; a deck window keeps its own
// width within its share.
void MDIMain::tileSideBySide()
{
    const QList<QMdiSubWindow*> windows = normalWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    // For example, a viewport 1000 wide with 3 windows gives each a share of 333 at x 0, 333 and
    // 666; the 1 pixel left over stays empty.
    const int width = area.width() / int(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(int(i) * width, 0, width, area.height());
}

void MDIMain::tileOneAboveAnother()
{
    const QList<QMdiSubWindow*> windows = normalWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    // For example, a viewport 700 high with 2 windows gives each a height of 350, at y 0 and 350,
    // with the full width asked for.
    const int height = area.height() / int(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(0, int(i) * height, area.width(), height);
}

// Minimised windows in rows along the bottom of the client area, from the left.
void MDIMain::arrangeIcons()
{
    // Windows go left to right with their bottom edges on place.y, starting one past the bottom of
    // the viewport. A row's height is that of its first window. For example, with a 600 by 400
    // viewport and 250 by 30 icons, the first two go to (0,370) and (250,370); the third would end
    // at 750, so it starts a new row at (0,340).
    const QRect area = m_area->viewport()->rect();
    QPoint place(0, area.bottom() + 1);
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // Requiring place.x() > 0 keeps a window wider than the area in its own row, rather than
        // starting an empty row before it.
        if (place.x() > 0 && place.x() + size.width() > area.width()) {
            place = QPoint(0, place.y() - rowHeight);
            rowHeight = 0;
        }
        if (rowHeight == 0)
            rowHeight = size.height();
        window->move(place.x(), place.y() - size.height());
        place.rx() += size.width();
    }
}
