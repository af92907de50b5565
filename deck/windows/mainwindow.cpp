/*
 * Main window of the deck builder: a card browser panel beside an MDI area that holds the deck
 * windows. The constructor wires the browser's model to readers that fetch card texts in parts and
 * display columns per batch of ids, and sends a chosen line to the detail panel and, on Enter or a
 * double click, to the active deck. Deck windows are created, framed, placed where they were last
 * closed and then shown, in that order; their undo stacks, saves and closes feed back into the
 * menu state, the recent deck list and the kept window places. The settings hold the main window's
 * geometry and up to six recent deck paths.
 */
#include "deck/windows/mainwindow.h"

#include "carddata/carddatabase.h"
#include "carddata/cardlistmodel.h"
#include "cardui/aboutbox.h"
#include "cardui/carddetailpanel.h"
#include "cardui/cardlistview.h"
#include "cardui/prompter.h"
#include "deck/dialogs/cardfilterdialog.h"
#include "deck/model/cardnames.h"
#include "deck/model/deckmime.h"
#include "deck/model/decktext.h"
#include "deck/model/decktexts.h"
#include "deck/windows/browserpanel.h"
#include "deck/windows/cardsearchbox.h"
#include "deck/windows/cardtextdialog.h"
#include "deck/windows/deckicons.h"
#include "deck/windows/deckwindow.h"
#include "deck/windows/deckwindowplaces.h"

#include <QAction>
#include <QClipboard>
#include <QCloseEvent>
#include <QDir>
#include <QFile>
#include <QFileInfo>
#include <QGuiApplication>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QKeySequence>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMenuBar>
#include <QPlainTextEdit>
#include <QPushButton>
#include <QSettings>
#include <QStatusBar>
#include <QToolBar>
#include <QUndoStack>

namespace {

// A deck window can be minimised and closed, not maximised: its width is fixed.
constexpr Qt::WindowFlags deckWindowFlags =
    Qt::SubWindow | Qt::WindowTitleHint | Qt::WindowSystemMenuHint | Qt::WindowMinimizeButtonHint |
    Qt::WindowCloseButtonHint;

} // namespace

MainWindow::MainWindow(const CardDatabase& cards, Prompter& prompter, QWidget* parent)
    : QMainWindow(parent), m_cards(cards), m_prompter(prompter), m_area(new QMdiArea),
      m_panel(new BrowserPanel), m_browserSet(cards), m_browserLines(new CardListModel(this))
{
    setWindowTitle(deckBuilderCaption());
    setWindowIcon(DeckIcons::deck());

    auto* client = new QWidget;
    auto* layout = new QHBoxLayout(client);
    layout->setContentsMargins(0, 0, 0, 0);
    layout->setSpacing(0);
    // Stretch 1 gives the MDI area all spare width; the panel keeps its own size.
    layout->addWidget(m_area, 1);
    layout->addWidget(m_panel);
    setCentralWidget(client);

    createActions();
    // The deck commands follow whichever deck window becomes active, and go grey when none is.
    connect(m_area, &QMdiArea::subWindowActivated, this, &MainWindow::updateDeckCommands);

    // A part of the names and texts at a time, each read in about a millisecond, so that the
    // reading ahead never holds the window up for a frame, even on a busy machine.
    constexpr int textsPerPart = 500;
    // The text pass lives in a shared pointer held by the lambda, so its position carries over
    // from one call to the next and any copy of the reader goes on from the same point.
    m_browserLines->setTextReader(
        [texts = std::make_shared<CardDatabase::TextPass>(cards.namesAndTextsInParts())] {
            return texts->next(textsPerPart);
        });
    // An empty id list leaves the where clause off, so the query reads the columns of every card;
    // ids {3, 17} give " where id in (3,17)". The lambda holds a reference to the database, which
    // must outlive the model.
    m_browserLines->setColumnReader([&cards](const QList<qint16>& ids) {
        QString query = QStringLiteral("select id, [MainType], [Cost], [Expansion] from ironvale2");
        QStringList numbers;
        for (qint16 id : ids)
            numbers.append(QString::number(id));
        if (!numbers.isEmpty())
            query += QStringLiteral(" where id in (%1)").arg(numbers.join(u','));
        return cards.queryCards(query);
    });
    CardListView* browserList = browser();
    browserList->setModel(m_browserLines);
    m_panel->fitColumns();
    browserList->setDragPicture(DeckIcons::dragCards);
    // The dragged rows become card ids in the browser-line format that deck windows take in
    // acceptsDrop and dropCards.
    browserList->setDragData([this](const QList<int>& rows) {
        QList<qint16> ids;
        for (int row : rows)
            ids.append(m_browserLines->id(row));
        return DeckMime::browserLines(ids);
    });
    // Also connected to clicked: when a deck window has shown another card, clicking the browser's
    // current line fires no currentChanged, yet must show that line's card again.
    const auto showLine = [this](const QModelIndex& index) {
        if (index.isValid())
            showCard(m_browserLines->id(index.row()));
    };
    connect(browserList->selectionModel(), &QItemSelectionModel::currentChanged, this, showLine);
    connect(browserList, &QAbstractItemView::clicked, this, showLine);
    // A double click adds one copy of the current line's card to the active deck.
    connect(browserList, &QAbstractItemView::doubleClicked, this, &MainWindow::addChosenCardToDeck);
    // The browser's filter turns Return and Enter into adding a card; the read-only texts' filter
    // gives Copy and Select All back to them. Only the text boxes that exist at this point are
    // covered.
    browserList->installEventFilter(this);
    for (QPlainTextEdit* text : findChildren<QPlainTextEdit*>())
        text->installEventFilter(this);
    connect(searchBox(), &QLineEdit::textChanged, m_browserLines, &CardListModel::setSearch);
    // A search or filter resets the model; the card shown before is made current again when it is
    // still listed.
    connect(m_browserLines, &QAbstractItemModel::modelReset, this,
            &MainWindow::keepShownCardChosen);
    // Queued, so that the window's first frame is out before the first part is read.
    connect(searchBox(), &CardSearchBox::firstShown, m_browserLines, &CardListModel::readTextsAhead,
            Qt::QueuedConnection);
    connect(detailPanel(), &CardDetailPanel::cardTextDoubleClicked, this,
            &MainWindow::showCardText);

    // The filter label and the clear button sit in the status bar, which showFilterState hides
    // while no filter is on.
    m_filterState = new QLabel;
    m_filterState->setObjectName(QStringLiteral("filterState"));
    auto* clearFilter = new QPushButton(QStringLiteral("Show &All Cards"));
    clearFilter->setObjectName(QStringLiteral("clearFilterButton"));
    connect(clearFilter, &QPushButton::clicked, this, &MainWindow::clearCardFilter);
    statusBar()->addWidget(m_filterState);
    statusBar()->addPermanentWidget(clearFilter);

    // No deck window exists yet, so the deck commands start grey and the toolbar's Save and Print
    // hidden.
    fillBrowser();
    updateDeckCommands();
    // On a first run the key is empty, restoreGeometry fails and the window keeps its default
    // geometry.
    restoreGeometry(QSettings().value(QStringLiteral("mainWindow/geometry")).toByteArray());
    // The browser, not the search box, has the keys at start.
    browserList->setFocus();
}

MainWindow::~MainWindow()
{
    // The deck windows go after this object's own members; their last signals must not reach
    // it.
    disconnect(m_area, nullptr, this, nullptr);
}

CardListView* MainWindow::browser() const
{
    return m_panel->browser();
}

CardSearchBox* MainWindow::searchBox() const
{
    return m_panel->searchBox();
}

QList<qint16> MainWindow::browserIds() const
{
    return m_browserLines->ids();
}

CardDetailPanel* MainWindow::detailPanel() const
{
    return m_panel->detailPanel();
}

void MainWindow::createActions()
{
    auto* newAction = new QAction(DeckIcons::newDeck(), QStringLiteral("&New"), this);
    newAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_N));
    newAction->setToolTip(QStringLiteral("New Deck"));
    connect(newAction, &QAction::triggered, this, &MainWindow::newDeck);

    auto* openAction = new QAction(DeckIcons::openDeck(), QStringLiteral("&Open"), this);
    openAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_O));
    openAction->setToolTip(QStringLiteral("Open Deck"));
    connect(openAction, &QAction::triggered, this, &MainWindow::openDeck);

    auto* closeAction = new QAction(QStringLiteral("&Close"), this);
    closeAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_L));
    connect(closeAction, &QAction::triggered, this, &MainWindow::closeActiveDeck);

    auto* saveAction = new QAction(DeckIcons::saveDeck(), QStringLiteral("&Save"), this);
    saveAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_S));
    connect(saveAction, &QAction::triggered, this, &MainWindow::saveActiveDeck);

    auto* saveAsAction = new QAction(QStringLiteral("Save &As"), this);
    saveAsAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_A));
    connect(saveAsAction, &QAction::triggered, this, &MainWindow::saveActiveDeckAs);

    auto* printAction = new QAction(DeckIcons::printDeck(), QStringLiteral("&Print"), this);
    printAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_P));
    connect(printAction, &QAction::triggered, this, &MainWindow::printActiveDeck);

    auto* copyTextAction = new QAction(QStringLiteral("Copy Deck as &Text"), this);
    connect(copyTextAction, &QAction::triggered, this, &MainWindow::copyActiveDeckAsText);

    // Undo and Redo go through the deck window rather than straight to its stack, so that the
    // construction rules are checked before copies come back.
    m_undoAction = new QAction(QStringLiteral("&Undo"), this);
    m_undoAction->setObjectName(QStringLiteral("undoAction"));
    m_undoAction->setShortcut(QKeySequence::Undo);
    connect(m_undoAction, &QAction::triggered, this, [this] {
        if (DeckWindow* deck = activeDeck())
            deck->undo();
    });
    m_redoAction = new QAction(QStringLiteral("&Redo"), this);
    m_redoAction->setObjectName(QStringLiteral("redoAction"));
    m_redoAction->setShortcuts(
        {QKeySequence(Qt::CTRL | Qt::Key_Y), QKeySequence(Qt::CTRL | Qt::SHIFT | Qt::Key_Z)});
    connect(m_redoAction, &QAction::triggered, this, [this] {
        if (DeckWindow* deck = activeDeck())
            deck->redo();
    });

    // These five need an active deck window; updateDeckCommands enables and disables them
    // together.
    m_deckCommands = {closeAction, saveAction, saveAsAction, printAction, copyTextAction};

    auto* fromClipboardAction = new QAction(QStringLiteral("New Deck from C&lipboard Text"), this);
    connect(fromClipboardAction, &QAction::triggered, this, &MainWindow::newDeckFromClipboard);
    auto* fromFileAction = new QAction(QStringLiteral("New Deck from Text F&ile..."), this);
    connect(fromFileAction, &QAction::triggered, this, &MainWindow::newDeckFromTextFile);

    auto* filterAction = new QAction(DeckIcons::cardFilter(), QStringLiteral("&Card Filter"), this);
    filterAction->setObjectName(QStringLiteral("cardFilterButton"));
    // Ctrl+C is the card filter and Ctrl+A Save As here, which is why eventFilter gives Copy and
    // Select All back to read-only texts.
    filterAction->setShortcut(QKeySequence(Qt::CTRL | Qt::Key_C));
    filterAction->setToolTip(QStringLiteral("Card Filter"));
    connect(filterAction, &QAction::triggered, this, &MainWindow::showCardFilter);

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
    // The menu is rebuilt from the settings each time it opens, so it shows files remembered by
    // any window since.
    m_recentDecks = file->addMenu(QStringLiteral("Recent &Decks"));
    m_recentDecks->setObjectName(QStringLiteral("recentDecks"));
    connect(m_recentDecks, &QMenu::aboutToShow, this, &MainWindow::fillRecentDecks);
    file->addSeparator();
    file->addAction(exitAction);

    QMenu* edit = menuBar()->addMenu(QStringLiteral("&Edit"));
    edit->addActions({m_undoAction, m_redoAction});

    QMenu* window = menuBar()->addMenu(QStringLiteral("&Window"));
    // Cascade is the area's own; the tiles and icon arrangement below are this window's, so that
    // deck windows keep their fixed width.
    window->addAction(QStringLiteral("&Cascade"), m_area, &QMdiArea::cascadeSubWindows);
    window->addAction(QStringLiteral("Tile &Vertically"), this, &MainWindow::tileSideBySide);
    window->addAction(QStringLiteral("Tile &Horizontally"), this, &MainWindow::tileOneAboveAnother);
    window->addAction(QStringLiteral("&Arrange Icons"), this, &MainWindow::arrangeIcons);

    QMenu* other = menuBar()->addMenu(QStringLiteral("Other Stuff"));
    other->addAction(QStringLiteral("About Valdrake"), this, &MainWindow::showAbout);

    // The toolbar's Save acts like the menu's, but it is hidden rather than greyed while no
    // deck window is open.
    m_saveDeckButton = new QAction(DeckIcons::saveDeck(), QStringLiteral("Save Deck"), this);
    m_saveDeckButton->setObjectName(QStringLiteral("saveDeckButton"));
    connect(m_saveDeckButton, &QAction::triggered, this, &MainWindow::saveActiveDeck);
    m_printDeckButton = new QAction(DeckIcons::printDeck(), QStringLiteral("Print Deck"), this);
    m_printDeckButton->setObjectName(QStringLiteral("printDeckButton"));
    connect(m_printDeckButton, &QAction::triggered, this, &MainWindow::printActiveDeck);

    QToolBar* toolbar = addToolBar(QStringLiteral("Toolbar"));
    toolbar->setObjectName(QStringLiteral("toolbar"));
    toolbar->setMovable(false);
    toolbar->setFloatable(false);
    toolbar->setIconSize(QSize(20, 20));
    // With its view action hidden, the toolbar cannot be switched off from the context menu.
    toolbar->toggleViewAction()->setVisible(false);
    toolbar->addAction(newAction);
    toolbar->addAction(openAction);
    toolbar->addAction(m_saveDeckButton);
    toolbar->addSeparator();
    toolbar->addAction(filterAction);
    toolbar->addAction(m_printDeckButton);
}

void MainWindow::fillBrowser()
{
    // Making the first line current fires currentChanged, which shows that line's card in the
    // detail panel.
    m_browserLines->setLines(m_browserSet.lines());
    showFilterState();
    CardListView* browserList = browser();
    if (m_browserLines->rowCount() > 0)
        browserList->setCurrentIndex(m_browserLines->index(0));
}

void MainWindow::showFilterState()
{
    // Shown only while a filter narrows the list: the window is as it always was otherwise.
    statusBar()->setVisible(m_browserSet.filtered());
    // The count is the lines the current filter leaves, before any search narrows them.
    m_filterState->setText(
        QStringLiteral("Card Filter on: %1 cards shown").arg(m_browserSet.lines().size()));
}

void MainWindow::clearCardFilter()
{
    QString error;
    // A failed reset is reported, but the browser is refilled either way.
    m_browserSet.showEveryCard(&error);
    if (!error.isEmpty())
        m_prompter.message(deckBuilderCaption(), error, Prompter::Icon::Warning);
    fillBrowser();
    browser()->setFocus();
}

void MainWindow::keepShownCardChosen()
{
    // A card that the search or filter has taken out of the list leaves the selection as the model
    // set it.
    const int row = m_browserLines->row(m_shownCard);
    if (row < 0)
        return;
    const QModelIndex line = m_browserLines->index(row);
    browser()->setCurrentIndex(line);
    browser()->scrollTo(line);
}

void MainWindow::showCardFilter()
{
    browser()->setFocus();
    // The dialog works on m_browserSet itself, so the browser is refilled whatever way it was
    // closed.
    CardFilterDialog dialog(m_cards, m_browserSet, m_prompter, this);
    dialog.exec();
    fillBrowser();
    browser()->setFocus();
}

void MainWindow::showCard(qint16 id)
{
    const Card* card = m_cards.card(id);
    // An unknown id leaves the previous card in the panel; the same id again is not redrawn.
    if (!card || id == m_shownCard)
        return;
    m_shownCard = id;
    detailPanel()->showCard(*card);
}

void MainWindow::showCardText()
{
    const Card* card = m_cards.card(m_shownCard);
    if (!card)
        return;
    // open() shows the viewer without blocking; it deletes itself when closed.
    auto* viewer = new CardTextDialog(*card, this);
    viewer->setAttribute(Qt::WA_DeleteOnClose);
    viewer->open();
}

void MainWindow::showAbout()
{
    auto* about = new AboutBox(QStringLiteral("Valdrake: Ironvale Deck Builder"),
                               QStringLiteral("Browse the cards of Ironvale: TCG and build "
                                              "decks for play under the construction rules."),
                               this);
    about->setAttribute(Qt::WA_DeleteOnClose);
    about->open();
}

QList<DeckWindow*> MainWindow::deckWindows() const
{
    QList<DeckWindow*> decks;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        // Subwindows whose widget is not a deck window are skipped.
        if (auto* deck = qobject_cast<DeckWindow*>(window->widget()))
            decks.append(deck);
    }
    return decks;
}

DeckWindow* MainWindow::activeDeck() const
{
    QMdiSubWindow* window = m_area->currentSubWindow();
    return window ? qobject_cast<DeckWindow*>(window->widget()) : nullptr;
}

DeckWindow* MainWindow::newDeck()
{
    DeckWindow* deck = createDeckWindow();
    // In its frame already, the window lends the properties dialog the main window as parent.
    QMdiSubWindow* window = addDeckWindow(deck);
    // startNew runs between framing and showing: the dialog already has a parent in the main
    // window, and the place lookup afterwards sees the new deck's path, which selects the one
    // shared place for new decks.
    deck->startNew();
    showDeckWindow(window);
    return deck;
}

DeckWindow* MainWindow::openDeck()
{
    const QString path = m_prompter.askOpenFileName(QStringLiteral("Open Deck"), deckFileFilter());
    if (path.isEmpty())
        return nullptr;
    return openDeckFile(path);
}

DeckWindow* MainWindow::openDeckFile(const QString& path)
{
    DeckWindow* deck = createDeckWindow();
    // A file that cannot be read whole opens no window at all.
    if (!deck->load(path)) {
        // The window was never added to the area and has no parent, so it is deleted here.
        delete deck;
        return nullptr;
    }
    showDeckWindow(addDeckWindow(deck));
    // The file joins the recent list only after it was read; unknown cards are named once the deck
    // is on screen.
    rememberDeckFile(path);
    deck->tellUnknownCards();
    return deck;
}

DeckWindow* MainWindow::createDeckWindow()
{
    // Each window gets the next number as its tag; all share one random source for their sample
    // draws.
    auto* deck = new DeckWindow(m_cards, m_prompter, m_random, QString::number(m_deckCounter++));
    connect(deck, &DeckWindow::cardChosen, this, &MainWindow::showCard);
    // Every change to this deck's stack renames and enables Undo and Redo.
    connect(deck->undoStack(), &QUndoStack::indexChanged, this, &MainWindow::updateDeckCommands);
    connect(deck, &DeckWindow::written, this, &MainWindow::rememberDeckFile);
    // The place is kept under the deck's path at closing time, so a deck saved under a new name is
    // found again under that name. A minimised frame's geometry is its icon's, so it is not kept.
    connect(deck, &DeckWindow::closing, this, [deck] {
        const auto* window = qobject_cast<QMdiSubWindow*>(deck->parentWidget());
        if (window && !window->isMinimized())
            DeckWindowPlaces::remember(deck->document().path, window->geometry());
    });
    return deck;
}

QMdiSubWindow* MainWindow::addDeckWindow(DeckWindow* deck)
{
    // With WA_DeleteOnClose, closing the frame destroys it together with the deck window inside
    // it.
    QMdiSubWindow* window = m_area->addSubWindow(deck, deckWindowFlags);
    window->setAttribute(Qt::WA_DeleteOnClose);
    window->setWindowIcon(DeckIcons::deck());
    window->setMinimumHeight(DeckWindow::minimumHeight);
    // The fixed width makes the deck window's width a constant; only the height can change, down
    // to minimumHeight.
    window->setFixedWidth(DeckWindow::windowWidth);
    window->resize(DeckWindow::windowWidth, DeckWindow::minimumHeight);
    return window;
}

// A deck opens where it was last closed, or where the area puts a window it has never held.
void MainWindow::showDeckWindow(QMdiSubWindow* window)
{
    const auto* deck = qobject_cast<DeckWindow*>(window->widget());
    // A kept place is fitted into the area's visible rectangle; without one the area picks the
    // place when the frame is shown.
    if (const std::optional<QRect> place = DeckWindowPlaces::saved(deck->document().path))
        window->setGeometry(DeckWindowPlaces::within(*place, m_area->viewport()->rect(),
                                                     DeckWindow::minimumHeight));
    window->show();
    updateDeckCommands();
}

void MainWindow::updateDeckCommands()
{
    // Any framed deck, minimised or not active, shows the toolbar's Save and Print, while the menu
    // commands need an active deck.
    m_saveDeckButton->setVisible(!m_area->subWindowList().isEmpty());
    m_printDeckButton->setVisible(m_saveDeckButton->isVisible());
    const bool active = activeDeck() != nullptr;
    for (QAction* command : std::as_const(m_deckCommands))
        command->setEnabled(active);
    // With no active deck, changes is null and Undo and Redo go grey with their plain text.
    const QUndoStack* changes = active ? activeDeck()->undoStack() : nullptr;
    m_undoAction->setEnabled(changes && changes->canUndo());
    m_redoAction->setEnabled(changes && changes->canRedo());
    m_undoAction->setText(changes && changes->canUndo()
                              ? QStringLiteral("&Undo %1").arg(changes->undoText())
                              : QStringLiteral("&Undo"));
    m_redoAction->setText(changes && changes->canRedo()
                              ? QStringLiteral("&Redo %1").arg(changes->redoText())
                              : QStringLiteral("&Redo"));
}

void MainWindow::addChosenCardToDeck()
{
    DeckWindow* deck = activeDeck();
    const QModelIndex line = browser()->currentIndex();
    // Only the browser's current line is added, as one copy; without an active deck nothing
    // happens.
    if (deck && line.isValid())
        deck->addBrowserCards({m_browserLines->id(line.row())});
}

bool MainWindow::eventFilter(QObject* watched, QEvent* event)
{
    // A read-only text has no keys of its own for the program's shortcuts to give way to, yet
    // the user copies from it: Copy and Select All are the text's while it has the focus.
    if (event->type() == QEvent::ShortcutOverride && qobject_cast<QPlainTextEdit*>(watched)) {
        const auto* key = static_cast<QKeyEvent*>(event);
        if (key->matches(QKeySequence::Copy) || key->matches(QKeySequence::SelectAll)) {
            event->accept();
            return true;
        }
    }
    if (watched == browser() && event->type() == QEvent::KeyPress) {
        const int key = static_cast<QKeyEvent*>(event)->key();
        // The key is consumed so the view does not act on it as well.
        if (key == Qt::Key_Return || key == Qt::Key_Enter) {
            addChosenCardToDeck();
            return true;
        }
    }
    return QMainWindow::eventFilter(watched, event);
}

void MainWindow::saveActiveDeck()
{
    if (DeckWindow* deck = activeDeck())
        deck->save();
}

void MainWindow::saveActiveDeckAs()
{
    if (DeckWindow* deck = activeDeck())
        deck->saveAs();
}

void MainWindow::printActiveDeck()
{
    if (DeckWindow* deck = activeDeck())
        deck->showReport();
}

void MainWindow::copyActiveDeckAsText()
{
    if (DeckWindow* deck = activeDeck()) {
        QGuiApplication::clipboard()->setText(deck->deckText());
        m_prompter.message(deckBuilderCaption(), QStringLiteral("Sent to Clipboard!"),
                           Prompter::Icon::Information);
    }
}

DeckWindow* MainWindow::newDeckFromText(const QString& text)
{
    const QList<DeckText::Line> lines = DeckText::read(text);
    // Text that yields no deck list lines gives a hint at the expected form and opens no window.
    if (lines.isEmpty()) {
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("There is no deck list here. A deck list gives each card "
                                          "a line of its own, such as \"3 Card Name\"."),
                           Prompter::Icon::Information);
        return nullptr;
    }
    if (!m_cardNames) {
        // The name index is built on first use and kept for every later list.
        m_cardNames = std::make_unique<CardNames>(CardNames::of(m_cards));
    }
    const DeckText::Matched listed = DeckText::match(lines, *m_cardNames);
    // A list without a single known card would leave an empty deck behind.
    if (listed.cards.isEmpty()) {
        QString text = QStringLiteral("No deck was made: none of these lines names a card of "
                                      "the card database:\r\n\r\n") +
                       listed.unmatched.join(QStringLiteral("\r\n"));
        // With no unmatched lines, the lines read were all outside the main deck, and the message
        // says so instead of naming none.
        if (listed.unmatched.isEmpty())
            text =
                QStringLiteral("No deck was made: the list holds no card outside its sideboard.");
        m_prompter.message(deckBuilderCaption(), text, Prompter::Icon::Warning);
        return nullptr;
    }
    DeckWindow* deck = newDeck();
    // addListed reports the unmatched lines and the refused copies in one message.
    deck->addListed(listed);
    // Every card refused by the rules: nothing is left to show but an empty deck.
    if (deck->document().entries.isEmpty()) {
        // Closing the frame deletes it with the deck; the commands are updated afterwards since
        // the area may now hold no deck window.
        deck->parentWidget()->close();
        updateDeckCommands();
        return nullptr;
    }
    return deck;
}

void MainWindow::newDeckFromClipboard()
{
    newDeckFromText(QGuiApplication::clipboard()->text());
}

void MainWindow::newDeckFromTextFile()
{
    const QString path = m_prompter.askOpenFileName(QStringLiteral("Open Deck List"),
                                                    QStringLiteral("Deck lists (*.txt *.TXT)"));
    if (path.isEmpty())
        return;
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly | QIODevice::Text)) {
        m_prompter.message(deckBuilderCaption(),
                           QStringLiteral("The deck list \"%1\" could not be read: %2")
                               .arg(QDir::toNativeSeparators(path), file.errorString()),
                           Prompter::Icon::Warning);
        return;
    }
    // The file is read as UTF-8 text, with its line ends converted by the Text mode.
    newDeckFromText(QString::fromUtf8(file.readAll()));
}

void MainWindow::closeActiveDeck()
{
    if (QMdiSubWindow* window = m_area->currentSubWindow())
        window->close();
    // Called whether or not the close went through, since the deck window may refuse it.
    updateDeckCommands();
}

void MainWindow::closeEvent(QCloseEvent* event)
{
    // A copy of the list, since each accepted close deletes its frame.
    const QList<QMdiSubWindow*> windows = m_area->subWindowList();
    for (QMdiSubWindow* window : windows) {
        // The first window that refuses to close stops the quit and keeps the rest open; those
        // closed before it stay closed.
        if (!window->close()) {
            event->ignore();
            updateDeckCommands();
            return;
        }
    }
    updateDeckCommands();
    // The geometry is saved only when every deck window has closed.
    QSettings().setValue(QStringLiteral("mainWindow/geometry"), saveGeometry());
    event->accept();
}

namespace {

const QString recentDecksKey = QStringLiteral("recentDecks");
constexpr int recentDeckCount = 6;

} // namespace

void MainWindow::rememberDeckFile(const QString& path)
{
    QSettings settings;
    QStringList paths = settings.value(recentDecksKey).toStringList();
    // Stored absolute, so one file opened by two spellings takes one line; it moves to the top and
    // the list keeps the six newest.
    const QString full = QFileInfo(path).absoluteFilePath();
    paths.removeAll(full);
    paths.prepend(full);
    settings.setValue(recentDecksKey, paths.mid(0, recentDeckCount));
}

void MainWindow::forgetDeckFile(const QString& path)
{
    QSettings settings;
    QStringList paths = settings.value(recentDecksKey).toStringList();
    // The path comes from the recent menu, so it is already in the stored absolute form.
    paths.removeAll(path);
    settings.setValue(recentDecksKey, paths);
}

void MainWindow::fillRecentDecks()
{
    m_recentDecks->clear();
    const QStringList paths = QSettings().value(recentDecksKey).toStringList();
    for (int i = 0; i < paths.size(); ++i) {
        const QString path = paths[i];
        QAction* entry = m_recentDecks->addAction(
            QStringLiteral("&%1 %2").arg(QString::number(i + 1), QFileInfo(path).fileName()));
        entry->setToolTip(QDir::toNativeSeparators(path));
        entry->setStatusTip(QDir::toNativeSeparators(path));
        // A file that cannot be read any more has said why; it leaves the list.
        connect(entry, &QAction::triggered, this, [this, path] {
            if (!openDeckFile(path))
                forgetDeckFile(path);
        });
    }
    if (paths.isEmpty())
        m_recentDecks->addAction(QStringLiteral("No deck opened yet"))->setEnabled(false);
}

// Minimised windows keep their icon places and take no share in tiling.
QList<QMdiSubWindow*> MainWindow::normalWindows() const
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
void MainWindow::tileSideBySide()
{
    const QList<QMdiSubWindow*> windows = normalWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    // Integer division: 3 windows in 1000 pixels get 333 each at x = 0, 333 and 666, and the last
    // pixel stays empty.
    const int width = area.width() / int(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(int(i) * width, 0, width, area.height());
}

void MainWindow::tileOneAboveAnother()
{
    const QList<QMdiSubWindow*> windows = normalWindows();
    if (windows.isEmpty())
        return;
    const QRect area = m_area->viewport()->rect();
    // The height is split the same way, each window taking the full width at y = i × height.
    const int height = area.height() / int(windows.size());
    for (qsizetype i = 0; i < windows.size(); ++i)
        windows[i]->setGeometry(0, int(i) * height, area.width(), height);
}

// Minimised windows in rows along the bottom of the client area, from the left.
void MainWindow::arrangeIcons()
{
    const QRect area = m_area->viewport()->rect();
    // place marks the bottom-left corner of the next icon: it starts on the area's bottom edge and
    // moves right by each icon's width.
    QPoint place(0, area.bottom() + 1);
    int rowHeight = 0;
    for (QMdiSubWindow* window : m_area->subWindowList()) {
        if (!window->isMinimized())
            continue;
        const QSize size = window->size();
        // A new row starts above the last one when the next icon would pass the right edge, unless
        // it is the first of its row: icons 200 wide in a 500-wide area go to x = 0 and 200, and
        // the third starts the next row.
        if (place.x() > 0 && place.x() + size.width() > area.width()) {
            place = QPoint(0, place.y() - rowHeight);
            rowHeight = 0;
        }
        // The first icon of a row sets its height, which is how far the next row rises.
        if (rowHeight == 0)
            rowHeight = size.height();
        window->move(place.x(), place.y() - size.height());
        place.rx() += size.width();
    }
}
