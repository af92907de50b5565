#pragma once

#include <QString>

#include <memory>

class CardDatabase;
class DeckWindow;
class MainWindow;
class MessageBoxPrompter;
class Prompter;

// The deck builder's objects, built in one place for the program and for its window tests
// alike: the card database, opened as the program opens it, and the main window on it. A test
// that built them another way (all cards read at once, say) could pass where the program fails.
class DeckBuilderApp
{
public:
    // `prompter` asks the user; without one, message boxes and file dialogs do, as in the
    // program.
    explicit DeckBuilderApp(Prompter* prompter = nullptr);
    ~DeckBuilderApp();
    DeckBuilderApp(const DeckBuilderApp&) = delete;
    DeckBuilderApp& operator=(const DeckBuilderApp&) = delete;

    // Opens the card database at `path` and builds the main window, its browser filled. False,
    // with `error` saying why, when the database cannot be opened, is damaged where the browser
    // reads it or holds no card; then no window is built.
    bool open(const QString& path, QString* error);
    // The main window maximised, then, once its first frame is on the screen, the About box
    // over it and the deck file at `deckPath` in a deck window, when one is named, as the
    // program starts.
    void show(const QString& deckPath = QString());
    // The deck file in a deck window, as File > Open opens it; nullptr, with the reason told,
    // when it cannot be read.
    DeckWindow* openDeck(const QString& path);

    const CardDatabase& cards() const { return *m_cards; }
    // nullptr until the database is open.
    MainWindow* window() const { return m_window.get(); }

private:
    std::unique_ptr<CardDatabase> m_cards;
    std::unique_ptr<MessageBoxPrompter> m_messageBoxes;
    Prompter* m_prompter;
    // Last, so that it goes before the database it reads.
    std::unique_ptr<MainWindow> m_window;
};
