#pragma once

#include <QString>

// The main window's caption. Most message boxes of the deck builder carry it as their title, so
// the user sees at once which program asks.
inline QString deckBuilderCaption()
{
    return QStringLiteral("Valdrake, Ironvale:TCG Deck Builder");
}

// What the file dialogs for deck files list.
inline QString deckFileFilter()
{
    return QStringLiteral("Decks (*.ZDK)");
}
