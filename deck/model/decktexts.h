#pragma once

#include "carddata/deckfile.h"

#include <QString>

// The main window's caption. Most message boxes of the deck builder carry it as their title, so
// the user sees at once which program asks.
inline QString deckBuilderCaption()
{
    return QStringLiteral("Valdrake, Ironvale:TCG Deck Builder");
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
