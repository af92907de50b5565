#pragma once

#include "carddata/deckfile.h"

#include <QString>

// The deck builder's name. Every title of its message boxes begins with it, so the user sees at
// once which program asks.
inline QString deckBuilderName()
{
    return QStringLiteral("Valdrake");
}

// The main window's caption, and the title of most of the deck builder's message boxes.
inline QString deckBuilderCaption()
{
    return deckBuilderName() + QStringLiteral(", Ironvale:TCG Deck Builder");
}

// The titles of the message boxes of the dialogs that name themselves in them.
inline QString cardFilterTitle()
{
    return deckBuilderName() + QStringLiteral(": Card Filter");
}

inline QString filterEditorTitle()
{
    return deckBuilderName() + QStringLiteral(": Filter Editor");
}

inline QString deckPropertiesTitle()
{
    return deckBuilderName() + QStringLiteral(": Deck Properties");
}

// Why a deck takes no more cards once it holds as many as a deck file can.
inline QString deckFullText()
{
    return QStringLiteral("A deck file holds at most %1 cards; this deck has no room for more.")
        .arg(DeckFile::maxCards);
}

// The quantity dialog's refusal of a count the deck's size does not allow.
inline QString deckSizeExceededText()
{
    return QStringLiteral("This action will exceed your deck size limit!");
}

// What the file dialogs for deck files list.
inline QString deckFileFilter()
{
    return QStringLiteral("Decks (*.ZDK)");
}
