#pragma once

#include "carddata/deckfile.h"
#include "deck/windows/mainwindow.h"
#include "testsupport/scriptedprompter.h"

#include <QFile>

// Writes a deck file at `path` over whatever is there; the test stops when it cannot.
inline QString writeDeckFile(const QString& path, const QList<DeckEntry>& entries,
                             const DeckHeader& header = {})
{
    Deck deck{header, entries};
    QFile::remove(path);
    QString error;
    if (!DeckFile::write(path, deck, &error))
        qFatal("%s", qPrintable(error));
    return path;
}

// Opens a deck file as the user does, the prompter naming it in the file dialog; what was shown
// on the way is forgotten, so a test sees only what its own steps show.
inline DeckWindow* openDeckFile(MainWindow& window, ScriptedPrompter& prompter, const QString& path)
{
    prompter.fileAnswers << path;
    DeckWindow* deck = window.openDeck();
    prompter.shown.clear();
    return deck;
}
