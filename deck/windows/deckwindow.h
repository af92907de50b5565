#pragma once

#include "cardui/twips.h"
#include "deck/model/deckdocument.h"
#include "deck/model/decktext.h"

#include <QUndoStack>
#include <QWidget>

class CardDatabase;
class CardList;
class Prompter;
class QComboBox;
class QKeyEvent;
class QLabel;
class QMimeData;
class QPushButton;
class RandomSource;

// A deck window: one deck shown as a list of "3 - X" lines. Cards come in by drag and drop
// from the card browser or from another deck window, each one past the construction rules;
// the Delete key and the quantity dialog take them out again. The window opens, saves and
// closes the deck file and asks before unsaved changes are lost.
class DeckWindow : public QWidget
{
    Q_OBJECT
public:
    // The window keeps this width and at least this height in its normal state; the list grows
    // with the height.
    static constexpr int windowWidth = Twips::toPixels(3615);
    static constexpr int minimumHeight = Twips::toPixels(4170);

    enum class SaveOutcome {
        Written,
        Cancelled, // the user ended it in a dialog; nothing was written
        Failed     // the file could not be written; the user was told why
    };

    // `tag` tells this window from the others of the run; `random` shuffles the sample draw.
    DeckWindow(const CardDatabase& cards, Prompter& prompter, RandomSource& random,
               const QString& tag, QWidget* parent = nullptr);
    ~DeckWindow() override;

    QString tag() const { return m_tag; }
    const DeckDocument& document() const { return m_deck; }
    CardList* list() const { return m_deckList; }
    // The line under the list: the counted size against the limit, and whether the deck is
    // legal or the first rule it breaks.
    QLabel* standingLine() const { return m_standingLine; }

    // A new deck with the default settings, edited in the properties dialog first.
    void startNew();
    // Reads a deck file. A file that cannot be read is refused with its message and leaves the
    // window without a deck: false, and the caller discards the window.
    bool load(const QString& path);
    // Names the entries whose cards the card database does not hold, if there are any. Called
    // once the loaded deck is on screen.
    void tellUnknownCards();

    // Whether a drag carries lines this window takes: browser lines, or another window's deck
    // lines.
    bool acceptsDrop(const QMimeData* data) const;
    // Adds the dragged cards one copy each, every one through the construction rules against
    // the deck as the cards before it left it. False, and nothing changes, for data this window
    // does not take.
    bool dropCards(const QMimeData* data);
    // Adds the cards of these browser lines, one copy each, as a drop of them does.
    void addBrowserCards(const QList<qint16>& ids);
    // The Delete key: removes the selected entries.
    void removeSelected();
    // The `+` and `-` keys on a line: one copy more, through the construction rules, or one
    // copy less (the last copy takes the line out).
    void addOneCopy(int row);
    void removeOneCopy(int row);
    // The quantity dialog for the entry at `row`.
    void editQuantity(int row);
    void showProperties();
    // "&Deck Stats": the statistics window, or a message for a deck without entries.
    void showStats();
    // "&Sample Draw": every copy of the deck, shuffled.
    void showSampleDraw();
    // "&Print": the report window.
    void showReport();

    // The deck as lines "3 Card Name".
    QString deckText() const;
    // Adds the cards of a text deck list, each copy through the construction rules, and names
    // in one message the lines that matched no card and the copies the rules refused.
    void addListed(const DeckText::Matched& listed);

    // Every change to the deck, for Edit > Undo and Redo; its clean state is the saved deck.
    QUndoStack* undoStack() { return &m_undo; }
    // Undoes or redoes the last change, unless that would bring back copies the construction
    // rules refuse now: then the user is told why and nothing changes.
    void undo();
    void redo();

    // Save: writes to the deck's file, or asks for one when the deck has none yet.
    SaveOutcome save();
    SaveOutcome saveAs();

signals:
    // A line was chosen: its card is to be shown.
    void cardChosen(qint16 id);
    // The deck was written to the file at `path`.
    void written(const QString& path);
    // The window agreed to close: nothing is left to ask.
    void closing();

protected:
    void closeEvent(QCloseEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // One copy through the rules; a refusal is added to `refusals` for the caller to tell.
    bool addCard(qint16 id, const QString& name, QStringList* refusals);
    // Each entry's copies through the rules, one at a time; an entry's first refused copy ends
    // that entry. What was added undoes as one change.
    void addCopies(const QList<DeckEntry>& wanted, QStringList* refusals);
    // Keys on the deck list; true when the key was one of the list's commands.
    bool handleListKey(const QKeyEvent* key);
    void afterChange();
    void tellRefusals(const QStringList& refusals, const QStringList& unmatched = {},
                      const QStringList& sideboard = {});
    void refreshList();
    // The deck entry a line of the list shows (the list may be sorted), or -1 on a heading.
    int entryAt(int line) const;
    // The line itself when it shows an entry, else the next that does, else the one before;
    // -1 when none does.
    int nearestCardLine(int line) const;
    QList<int> selectedEntries() const;
    void refreshStanding();
    void refreshCaption();
    void chooseRow(int row);
    SaveOutcome write();
    // Says why a save failed; the caller's outcome either way.
    SaveOutcome outcome(bool succeeded, const QString& error);
    void bringToFront();

    const CardDatabase& m_cards;
    Prompter& m_prompter;
    RandomSource& m_random;
    const QString m_tag;
    DeckDocument m_deck;
    QUndoStack m_undo;
    // The entry of each line of the list; -1 on a heading.
    QList<int> m_viewOrder;
    // While copies are being added: whether the group that undoes them together is open.
    bool m_addingGroupOpen = false;

    QComboBox* m_orderChoice;
    CardList* m_deckList;
    QLabel* m_standingLine;
    QPushButton* m_propertiesButton;
};
