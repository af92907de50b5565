/*
 * Edits one deck document in a window that may sit in an MDI area, sending every change through a
 * QUndoStack as edit commands. Each change to the stack's index runs afterChange, which rebuilds
 * the caption, the list and the standing line from the document, and the stack's clean state sets
 * the document's changed flag. The list shows view lines built from the entries in the chosen
 * order, headings included, and m_viewOrder maps each list line back to an entry index. Cards from
 * the browser, from another deck window's drag or from a listed deck go through addCopies and
 * addCard, which check room and the construction rules, group the accepted copies into one undo
 * step and gather refusals. tellRefusals then shows those refusals together in one message. Drops
 * and list keys reach the window through an event filter, and a drop is handled only after the
 * drag is over.
 */
#include "deck/windows/deckwindow.h"

#include "carddata/card.h"
#include "carddata/carddatabase.h"
#include "carddata/deckfile.h"
#include "cardui/cardlist.h"
#include "cardui/prompter.h"
#include "deck/dialogs/deckpropertiesdialog.h"
#include "deck/dialogs/deckreportwindow.h"
#include "deck/dialogs/deckstatisticsdialog.h"
#include "deck/dialogs/quantitydialog.h"
#include "deck/dialogs/sampledrawdialog.h"
#include "deck/model/deckedit.h"
#include "deck/model/deckmime.h"
#include "deck/model/deckorder.h"
#include "deck/model/deckrules.h"
#include "deck/model/deckstanding.h"
#include "deck/model/decktext.h"
#include "deck/model/decktexts.h"
#include "deck/windows/deckicons.h"

#include <QCloseEvent>
#include <QComboBox>
#include <QDir>
#include <QDragMoveEvent>
#include <QDropEvent>
#include <QFileInfo>
#include <QHBoxLayout>
#include <QKeyEvent>
#include <QLabel>
#include <QMdiArea>
#include <QMdiSubWindow>
#include <QMimeData>
#include <QPushButton>
#include <QSignalBlocker>
#include <QTimer>
#include <QVBoxLayout>

#include <algorithm>
#include <memory>
#include <utility>

namespace {

// A copy that outlives the drop event, for handling the drop once the drag is over.
std::shared_ptr<QMimeData> copyOf(const QMimeData* data)
{
    // Every format's bytes are copied, because the drop event's data belongs to the drag; the
    // shared pointer keeps the copy alive for the queued call.
    auto copy = std::make_shared<QMimeData>();
    for (const QString& format : data->formats())
        copy->setData(format, data->data(format));
    return copy;
}

} // namespace

// m_cards, m_prompter and m_random are held by reference, so they must outlive the window; m_tag
// marks lines dragged from this window.
DeckWindow::DeckWindow(const CardDatabase& cards, Prompter& prompter, RandomSource& random,
                       const QString& tag, QWidget* parent)
    : QWidget(parent), m_cards(cards), m_prompter(prompter), m_random(random), m_tag(tag),
      m_orderChoice(new QComboBox), m_deckList(new CardList), m_standingLine(new QLabel),
      m_propertiesButton(new QPushButton(QStringLiteral("&Properties")))
{
    setWindowTitle(QStringLiteral("Untitled[*]"));
    // indexChanged comes on every push, undo and redo, so the view follows each of them.
    connect(&m_undo, &QUndoStack::indexChanged, this, &DeckWindow::afterChange);
    // The document's changed flag mirrors the stack: it is clear only at the clean index, which
    // closeEvent relies on when it asks about saving.
    connect(&m_undo, &QUndoStack::cleanChanged, this, [this](bool clean) {
        m_deck.changed = !clean;
        setWindowModified(!clean);
    });

    m_deckList->setObjectName(QStringLiteral("deckList"));
    m_deckList->setDragPicture(DeckIcons::dragCards);
    // Rows are list lines; heading lines map to no entry and are skipped, and a choice of headings
    // alone gives no data.
    m_deckList->setDragData([this](const QList<int>& rows) -> QMimeData* {
        QList<DeckEntry> chosen;
        for (int row : rows) {
            if (const int entry = entryAt(row); entry >= 0)
                chosen.append(m_deck.entries[entry]);
        }
        return chosen.isEmpty() ? nullptr : DeckMime::deckLines(m_tag, chosen);
    });
    // The window decides about drops itself: the list would otherwise move its own lines.
    m_deckList->viewport()->setAcceptDrops(true);
    // The viewport gets the drag and drop events, and the list itself the key presses, both
    // handled in eventFilter.
    m_deckList->viewport()->installEventFilter(this);
    m_deckList->installEventFilter(this);
    connect(m_deckList, &QListWidget::currentRowChanged, this,
            [this](int row) { chooseRow(entryAt(row)); });
    // A click on the line already current emits cardChosen again, which currentRowChanged alone
    // would not do.
    connect(m_deckList, &QListWidget::itemClicked, this,
            [this](QListWidgetItem* item) { chooseRow(entryAt(m_deckList->row(item))); });
    connect(m_deckList, &QListWidget::itemDoubleClicked, this,
            [this](QListWidgetItem* item) { editQuantity(entryAt(m_deckList->row(item))); });

    // Only the view is sorted: the file keeps the deck's own order.
    m_orderChoice->setObjectName(QStringLiteral("orderChoice"));
    m_orderChoice->addItems({QStringLiteral("In File Order"), QStringLiteral("By Type"),
                             QStringLiteral("By Cost"), QStringLiteral("By Name")});
    // A new order only redraws the list; it is no edit and leaves the undo history alone.
    connect(m_orderChoice, &QComboBox::currentIndexChanged, this, [this] { refreshList(); });

    m_standingLine->setObjectName(QStringLiteral("standingLine"));
    // Plain text shows the deck's summary exactly as written, whatever characters the deck name
    // holds.
    m_standingLine->setTextFormat(Qt::PlainText);
    m_standingLine->setWordWrap(true);

    m_propertiesButton->setObjectName(QStringLiteral("propertiesButton"));
    connect(m_propertiesButton, &QPushButton::clicked, this, &DeckWindow::showProperties);

    auto* sampleDrawButton = new QPushButton(QStringLiteral("&Sample Draw"));
    sampleDrawButton->setObjectName(QStringLiteral("sampleDrawButton"));
    connect(sampleDrawButton, &QPushButton::clicked, this, &DeckWindow::showSampleDraw);
    auto* statsButton = new QPushButton(QStringLiteral("&Deck Stats"));
    statsButton->setObjectName(QStringLiteral("statsButton"));
    connect(statsButton, &QPushButton::clicked, this, &DeckWindow::showStats);

    // Three buttons share the narrow window's width as the window's design shares it out; a
    // slightly smaller face keeps each caption whole.
    auto* buttons = new QHBoxLayout;
    buttons->setSpacing(3);
    // The numbers are stretch factors; with the Ignored policy each button's width comes from its
    // share, not from its caption.
    const std::pair<QPushButton*, int> shares[] = {
        {m_propertiesButton, 930}, {sampleDrawButton, 1140}, {statsButton, 1200}};
    for (const auto& [button, share] : shares) {
        QFont font = button->font();
        font.setPointSizeF(font.pointSizeF() * 0.85);
        button->setFont(font);
        button->setSizePolicy(QSizePolicy::Ignored, QSizePolicy::Fixed);
        buttons->addWidget(button, share);
    }

    auto* layout = new QVBoxLayout(this);
    layout->setContentsMargins(5, 5, 5, 5);
    layout->setSpacing(8);
    layout->addWidget(m_orderChoice);
    layout->addWidget(m_deckList);
    layout->addWidget(m_standingLine);
    layout->addLayout(buttons);
}

DeckWindow::~DeckWindow()
{
    // The history empties as it goes, and says so: no one is to hear it from a window that
    // is half gone.
    disconnect(&m_undo, nullptr, nullptr, nullptr);
}

void DeckWindow::startNew()
{
    // The properties dialog edits a copy of the header, which is taken whatever way the dialog was
    // closed.
    m_deck = DeckDocument();
    DeckHeader deckProps = m_deck.header;
    DeckPropertiesDialog dialog(deckProps, m_prompter, this);
    dialog.exec();
    m_deck.header = deckProps;
    // Clearing leaves the stack empty and clean, so the new deck counts as unchanged and no undo
    // reaches the old one.
    m_undo.clear();
    refreshCaption();
    refreshList();
}

bool DeckWindow::load(const QString& path)
{
    QString error;
    if (!m_deck.open(path, &error)) {
        m_prompter.message(deckBuilderCaption(), error, Prompter::Icon::Warning);
        return false;
    }
    // The previous deck's history cannot apply to the loaded one.
    m_undo.clear();
    refreshCaption();
    refreshList();
    return true;
}

void DeckWindow::tellUnknownCards()
{
    // Ids the database has no card for are listed in one warning; those entries stay in the deck.
    const QList<qint16> unknown = m_deck.unknownIds([this](qint16 id) { return m_cards.card(id); });
    if (unknown.isEmpty())
        return;
    QStringList ids;
    for (qint16 id : unknown)
        ids.append(QString::number(id));
    m_prompter.message(
        deckBuilderCaption(),
        QStringLiteral("The deck \"%1\" holds cards that the card database does not know: card "
                       "ids %2. They stay in the deck, but their cards cannot be shown or checked "
                       "against the construction rules.")
            .arg(QDir::toNativeSeparators(m_deck.path), ids.join(QStringLiteral(", "))),
        Prompter::Icon::Warning);
}

bool DeckWindow::acceptsDrop(const QMimeData* data) const
{
    // Browser lines are always welcome; deck lines only when another window's tag is on them, so a
    // window never takes its own lines.
    QList<qint16> ids;
    DeckMime::DeckLines lines;
    return DeckMime::readBrowserLines(data, &ids) ||
           (DeckMime::readDeckLines(data, &lines) && !lines.cameFrom(m_tag));
}

bool DeckWindow::dropCards(const QMimeData* data)
{
    QList<qint16> ids;
    DeckMime::DeckLines lines;
    if (DeckMime::readBrowserLines(data, &ids)) {
        addBrowserCards(ids);
        return true;
    }
    if (!DeckMime::readDeckLines(data, &lines) || lines.cameFrom(m_tag))
        return false;
    QList<DeckEntry> wanted;
    // Each dragged entry adds a single copy, whatever its count in the other deck.
    for (const DeckEntry& entry : lines.entries)
        wanted.append(DeckEntry{entry.id, 1, entry.name});
    QStringList refusals;
    addCopies(wanted, &refusals);
    tellRefusals(refusals);
    return true;
}

void DeckWindow::addBrowserCards(const QList<qint16>& ids)
{
    QList<DeckEntry> wanted;
    for (qint16 id : ids) {
        const Card* card = m_cards.card(id);
        // An id the database lacks gets an empty name.
        wanted.append(DeckEntry{id, 1, card ? card->name : QString()});
    }
    QStringList refusals;
    addCopies(wanted, &refusals);
    tellRefusals(refusals);
}

void DeckWindow::addCopies(const QList<DeckEntry>& wanted, QStringList* refusals)
{
    for (const DeckEntry& entry : wanted) {
        // Copies go in one at a time; the first refused copy ends that entry, and the next entry
        // is still tried.
        for (int copy = 0; copy < entry.count; ++copy) {
            if (!addCard(entry.id, entry.name, refusals))
                break;
        }
    }
    // The group addCard opened is closed here, so a whole drop or list is one undo step; when
    // nothing was added, no group was opened and no empty step appears.
    if (m_addingGroupOpen) {
        m_addingGroupOpen = false;
        m_undo.endMacro();
    }
}

bool DeckWindow::addCard(qint16 id, const QString& name, QStringList* refusals)
{
    // Checked before the rules, which might ask about a card that cannot go in anyway.
    if (!m_deck.hasRoomForCopy(id)) {
        refusals->append(deckFullText());
        return false;
    }
    // The verdict is read from the header and the entries as they stand, so each copy already
    // pushed counts for the next.
    const RuleVerdict verdict = allowcard(m_deck.header, m_deck.entries, id,
                                          [this](qint16 cardId) { return m_cards.card(cardId); });
    switch (verdict.kind) {
    case RuleVerdict::Kind::Refused:
        refusals->append(verdict.text);
        return false;
    case RuleVerdict::Kind::AskBanned:
        // Answering No stops this entry without a refusal text.
        if (!m_prompter.askYesNo(deckBuilderCaption(), verdict.text, Prompter::Icon::Question))
            return false;
        break;
    case RuleVerdict::Kind::Allowed:
        break;
    }
    // The group is opened only at the first accepted copy.
    if (!m_addingGroupOpen) {
        m_undo.beginMacro(QStringLiteral("Add Cards"));
        m_addingGroupOpen = true;
    }
    m_undo.push(new AddCopyEdit(m_deck, id, name));
    return true;
}

// A drop of many cards may meet many refusals: they come in one message, each text once, so
// the user reads them together instead of closing one box per card.
void DeckWindow::tellRefusals(const QStringList& refusals, const QStringList& unmatched,
                              const QStringList& sideboard)
{
    // Duplicates are dropped and the first order kept: ten copies refused for the same rule give
    // one line.
    QStringList distinct;
    for (const QString& refusal : refusals) {
        if (!distinct.contains(refusal))
            distinct.append(refusal);
    }
    QStringList parts;
    if (!unmatched.isEmpty())
        parts.append(QStringLiteral("These lines name no card of the card database:\r\n\r\n") +
                     unmatched.join(QStringLiteral("\r\n")));
    if (!sideboard.isEmpty())
        parts.append(QStringLiteral("The sideboard was not added to the deck:\r\n\r\n") +
                     sideboard.join(QStringLiteral("\r\n")));
    // A lone refusal with nothing else to say is shown bare; otherwise the refusals come under a
    // heading after the unmatched and sideboard parts.
    if (distinct.size() == 1 && unmatched.isEmpty() && sideboard.isEmpty())
        parts.append(distinct.front());
    else if (!distinct.isEmpty())
        parts.append(QStringLiteral("These cards were not added to the deck:\r\n\r\n") +
                     distinct.join(QStringLiteral("\r\n")));
    if (!parts.isEmpty())
        m_prompter.message(deckBuilderCaption(), parts.join(QStringLiteral("\r\n\r\n")),
                           Prompter::Icon::Warning);
}

QString DeckWindow::deckText() const
{
    return DeckText::write(m_deck.entries);
}

void DeckWindow::addListed(const DeckText::Matched& listed)
{
    // The first refused copy ends the line: the rest would meet the same rule.
    QList<DeckEntry> wanted;
    for (const DeckText::ListedCard& card : listed.cards)
        wanted.append(DeckEntry{card.id, qint16(card.count), card.name});
    QStringList refusals;
    addCopies(wanted, &refusals);
    tellRefusals(refusals, listed.unmatched, listed.sideboard);
}

void DeckWindow::showStats()
{
    // With no entries there is nothing to count, and the dialog is not opened.
    if (m_deck.entries.isEmpty()) {
        m_prompter.message(deckBuilderCaption(), QStringLiteral("Your deck contains no cards."),
                           Prompter::Icon::Information);
        return;
    }
    DeckStatisticsDialog dialog(
        m_deck.entries, [this](qint16 id) { return m_cards.card(id); }, this);
    dialog.exec();
}

void DeckWindow::showSampleDraw()
{
    SampleDrawDialog dialog(m_deck.entries, m_random, m_prompter, this);
    // A card picked in the sample draw is passed on as if chosen in this window.
    connect(&dialog, &SampleDrawDialog::cardChosen, this, &DeckWindow::cardChosen);
    dialog.exec();
}

void DeckWindow::showReport()
{
    DeckReportWindow dialog(
        m_deck.entries, [this](qint16 id) { return m_cards.card(id); }, m_prompter, this);
    dialog.exec();
}

void DeckWindow::removeSelected()
{
    const QList<int> rows = selectedEntries();
    if (rows.isEmpty())
        return;
    // The rows are entry indexes, not list lines, and all of them leave in one undo step.
    m_undo.push(new RemoveRowsEdit(m_deck, rows));
}

void DeckWindow::addOneCopy(int row)
{
    if (row < 0 || row >= m_deck.entries.size())
        return;
    const DeckEntry entry = m_deck.entries[row];
    QStringList refusals;
    addCopies({DeckEntry{entry.id, 1, entry.name}}, &refusals);
    tellRefusals(refusals);
}

void DeckWindow::removeOneCopy(int row)
{
    if (row < 0 || row >= m_deck.entries.size())
        return;
    // At one copy, taking a copy away removes the whole entry.
    if (m_deck.entries[row].count > 1)
        m_undo.push(new SetCountEdit(m_deck, row, m_deck.entries[row].count - 1));
    else
        m_undo.push(new RemoveRowsEdit(m_deck, {row}));
}

void DeckWindow::undo()
{
    if (!m_undo.canUndo())
        return;
    // The command undo would reverse sits just below the index; the rules may forbid undoing it,
    // and then the stack stays where it is.
    const QString refusal = DeckEdit::refusalToUndo(m_undo.command(m_undo.index() - 1),
                                                    [this](qint16 id) { return m_cards.card(id); });
    if (!refusal.isEmpty()) {
        m_prompter.message(deckBuilderCaption(), refusal, Prompter::Icon::Warning);
        return;
    }
    m_undo.undo();
}

void DeckWindow::redo()
{
    if (!m_undo.canRedo())
        return;
    // The command redo would apply sits at the index itself.
    const QString refusal = DeckEdit::refusalToRedo(m_undo.command(m_undo.index()),
                                                    [this](qint16 id) { return m_cards.card(id); });
    if (!refusal.isEmpty()) {
        m_prompter.message(deckBuilderCaption(), refusal, Prompter::Icon::Warning);
        return;
    }
    m_undo.redo();
}

void DeckWindow::editQuantity(int row)
{
    if (row < 0 || row >= m_deck.entries.size())
        return;
    const DeckEntry entry = m_deck.entries[row];
    const CardLookup lookup = [this](qint16 id) { return m_cards.card(id); };
    // An entry the card table does not know is still shown under its own name, so the user can
    // set its count or take it out; nothing else is read for it.
    Card unknown;
    unknown.id = entry.id;
    unknown.name = entry.name.trimmed();
    const Card* card = lookup(entry.id);
    // The dialog gets the entry's count and the copies of the other entries, which decide how far
    // the size limit lets this one go.
    QuantityDialog dialog(card ? *card : unknown, entry.count, m_deck.otherCopies(row, lookup),
                          m_deck.header, m_prompter, this);
    dialog.exec();

    const int quantity = dialog.quantity();
    // A quantity of 0 removes this entry and every other selected one; contains keeps the row from
    // being listed twice.
    if (quantity == 0) {
        QList<int> rows = selectedEntries();
        if (!rows.contains(row))
            rows.append(row);
        m_undo.push(new RemoveRowsEdit(m_deck, rows));
    } else if (quantity != entry.count) {
        m_undo.push(new SetCountEdit(m_deck, row, quantity));
    }
}

void DeckWindow::showProperties()
{
    DeckHeader deckProps = m_deck.header;
    DeckPropertiesDialog dialog(deckProps, m_prompter, this);
    dialog.exec();
    // The header edited in the dialog becomes the document's through an undoable step.
    m_undo.push(new SetHeaderEdit(m_deck, deckProps));
}

DeckWindow::SaveOutcome DeckWindow::save()
{
    // A deck never saved has no path, so saving asks for one.
    return m_deck.path.isEmpty() ? saveAs() : write();
}

DeckWindow::SaveOutcome DeckWindow::saveAs()
{
    const QString typed =
        m_prompter.askSaveFileName(QStringLiteral("Save Deck"), deckFileFilter(), m_deck.path);
    if (typed.isEmpty())
        return SaveOutcome::Cancelled;
    // The overwrite question is asked for the name with its extension, the file actually written.
    const QString chosen = DeckFile::withExtension(typed);
    if (QFileInfo::exists(chosen)) {
        if (!m_prompter.askYesNo(deckBuilderCaption(), QStringLiteral("Overwrite?"),
                                 Prompter::Icon::Warning))
            return SaveOutcome::Cancelled;
    }
    QString error;
    return outcome(m_deck.saveAs(chosen, &error), error);
}

DeckWindow::SaveOutcome DeckWindow::write()
{
    QString error;
    return outcome(m_deck.save(&error), error);
}

DeckWindow::SaveOutcome DeckWindow::outcome(bool succeeded, const QString& error)
{
    if (succeeded) {
        // Marking the stack clean makes cleanChanged clear the document's changed flag and the
        // title's mark.
        m_undo.setClean();
        emit written(m_deck.path);
        return SaveOutcome::Written;
    }
    m_prompter.message(deckBuilderCaption(), error, Prompter::Icon::Warning);
    return SaveOutcome::Failed;
}

void DeckWindow::closeEvent(QCloseEvent* event)
{
    if (m_deck.changed) {
        // The window is brought forward so the user sees which deck the question is about.
        bringToFront();
        switch (m_prompter.askYesNoCancel(deckBuilderCaption(),
                                          QStringLiteral("You've made changes. Save this deck?"),
                                          Prompter::Icon::Question)) {
        case Prompter::Answer::Cancel:
            event->ignore();
            return;
        case Prompter::Answer::Yes:
            // The user wants the changes kept: unless they are written, the window stays, also
            // when the file dialog or the question about overwriting was cancelled.
            if (save() != SaveOutcome::Written) {
                event->ignore();
                return;
            }
            break;
        case Prompter::Answer::No:
            break;
        }
    }
    event->accept();
    // closing is emitted only once the close is accepted.
    emit closing();
}

bool DeckWindow::handleListKey(const QKeyEvent* key)
{
    // The row is an entry index, or -1 on a heading or with no current line; each handler checks
    // the range itself.
    const int row = entryAt(m_deckList->currentRow());
    switch (key->key()) {
    case Qt::Key_Delete:
        removeSelected();
        return true;
    case Qt::Key_Plus:
        addOneCopy(row);
        return true;
    case Qt::Key_Minus:
        removeOneCopy(row);
        return true;
    case Qt::Key_Return:
    case Qt::Key_Enter:
    case Qt::Key_F2:
        editQuantity(row);
        return true;
    default:
        return false;
    }
}

bool DeckWindow::eventFilter(QObject* watched, QEvent* event)
{
    // Keys that handleListKey does not claim go on to the list as usual.
    if (watched == m_deckList && event->type() == QEvent::KeyPress &&
        handleListKey(static_cast<QKeyEvent*>(event)))
        return true;
    if (watched != m_deckList->viewport())
        return QWidget::eventFilter(watched, event);

    switch (event->type()) {
    case QEvent::DragEnter:
    case QEvent::DragMove: {
        auto* drag = static_cast<QDragMoveEvent*>(event);
        if (acceptsDrop(drag->mimeData())) {
            // A copy action keeps the source from taking the dragged lines away.
            drag->setDropAction(Qt::CopyAction);
            drag->accept();
        } else {
            drag->ignore();
        }
        // Returning true in every case keeps the list's own drop handling, which would move lines,
        // from running.
        return true;
    }
    case QEvent::Drop: {
        auto* drop = static_cast<QDropEvent*>(event);
        if (!acceptsDrop(drop->mimeData())) {
            drop->ignore();
            return true;
        }
        drop->setDropAction(Qt::CopyAction);
        drop->accept();
        // The rules may ask questions; they come once the drag is over, not in the middle of
        // it.
        QTimer::singleShot(0, this,
                           [this, data = copyOf(drop->mimeData())] { dropCards(data.get()); });
        return true;
    }
    default:
        return QWidget::eventFilter(watched, event);
    }
}

// The list and caption follow every change, done or undone; the line in hand stays current,
// or the card line nearest it when a heading took its place.
void DeckWindow::afterChange()
{
    // The current line is read before the list is rebuilt and clears it.
    const int row = m_deckList->currentRow();
    refreshCaption();
    refreshList();
    if (m_deckList->count() > 0 && row >= 0) {
        const int line = nearestCardLine(std::min(row, m_deckList->count() - 1));
        if (line >= 0) {
            // Blocking signals keeps the restored line from emitting cardChosen as though the user
            // had picked it.
            const QSignalBlocker quiet(m_deckList);
            m_deckList->setCurrentRow(line);
        }
    }
}

int DeckWindow::entryAt(int line) const
{
    // Any line outside m_viewOrder, including -1 for no current line, gives -1.
    return m_viewOrder.value(line, -1);
}

int DeckWindow::nearestCardLine(int line) const
{
    // The search goes down first, then up; -1 means the list holds no card line.
    for (int after = line; after < m_viewOrder.size(); ++after) {
        if (entryAt(after) >= 0)
            return after;
    }
    for (int before = line - 1; before >= 0; --before) {
        if (entryAt(before) >= 0)
            return before;
    }
    return -1;
}

QList<int> DeckWindow::selectedEntries() const
{
    QList<int> entries;
    for (int line : m_deckList->selectedRows()) {
        if (const int entry = entryAt(line); entry >= 0)
            entries.append(entry);
    }
    return entries;
}

void DeckWindow::refreshList()
{
    const QList<DeckViewLine> lines =
        deckViewLines(m_deck.entries, DeckOrder(m_orderChoice->currentIndex()),
                      [this](qint16 id) { return m_cards.card(id); });
    // One m_viewOrder value is appended for every list item, headings included, so a list line's
    // index is also its index here.
    m_viewOrder.clear();
    m_viewOrder.reserve(lines.size());
    m_deckList->clear();
    for (const DeckViewLine& line : lines) {
        m_viewOrder.append(line.entry);
        if (!line.isHeading()) {
            m_deckList->addItem(DeckDocument::listLine(m_deck.entries[line.entry]));
            continue;
        }
        // A heading is no card: it cannot be chosen, selected or dragged, and the keys pass
        // over it. It keeps the text's colour, not the greyed one of a disabled line.
        auto* heading = new QListWidgetItem(line.heading);
        heading->setFlags(Qt::NoItemFlags);
        QFont bold = m_deckList->font();
        bold.setBold(true);
        heading->setFont(bold);
        heading->setForeground(m_deckList->palette().brush(QPalette::Active, QPalette::Text));
        m_deckList->addItem(heading);
    }
    // The standing is recomputed on every rebuild, so it follows each change and each undo.
    refreshStanding();
}

void DeckWindow::refreshStanding()
{
    const DeckStanding standing = DeckStanding::of(m_deck.header, m_deck.entries,
                                                   [this](qint16 id) { return m_cards.card(id); });
    m_standingLine->setText(standing.summary());
    // The window's own palette is taken each time, so a deck that turns legal loses the red again.
    QPalette colours = palette();
    if (!standing.legal())
        colours.setColor(QPalette::WindowText, QColor(160, 0, 0));
    m_standingLine->setPalette(colours);
}

// "[*]" is where the window shows that the deck has unsaved changes.
void DeckWindow::refreshCaption()
{
    setWindowTitle(m_deck.header.deckName.trimmed() + QStringLiteral("[*]"));
}

void DeckWindow::chooseRow(int row)
{
    if (row >= 0 && row < m_deck.entries.size())
        emit cardChosen(m_deck.entries[row].id);
}

void DeckWindow::bringToFront()
{
    // Outside an MDI sub-window nothing is brought forward.
    auto* window = qobject_cast<QMdiSubWindow*>(parentWidget());
    if (!window)
        return;
    if (QMdiArea* area = window->mdiArea())
        area->setActiveSubWindow(window);
    window->raise();
}
