#pragma once

#include "carddata/deckfile.h"
#include "deck/mdimain.h"
#include "tests/common/scriptedprompter.h"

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
inline frmDeck* openDeckFile(MDIMain& window, ScriptedPrompter& prompter, const QString& path)
{
    prompter.fileAnswers << path;
    frmDeck* deck = window.openDeck();
    prompter.shown.clear();
    return deck;
}
