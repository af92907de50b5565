#pragma once

#include <QIcon>
#include <QPixmap>

// The deck builder's own pictures, drawn rather than loaded, so they stay sharp at any scale.
namespace DeckIcons {

QIcon newDeck();
QIcon openDeck();
QIcon saveDeck();
QIcon printDeck();
// A funnel over a card: the card filter.
QIcon cardFilter();
// A deck: the program's and every deck window's icon.
QIcon deck();
// What the pointer carries while cards are dragged: a small stack of cards with their number.
QPixmap dragCards(int count);

} // namespace DeckIcons
