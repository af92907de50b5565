#pragma once

#include <QRect>
#include <QString>

#include <optional>

// Where each deck window was last, kept in the settings by its deck file, so that a deck opens
// where the user left it. New decks, which have no file yet, share one place.
namespace DeckWindowPlaces {

// The place kept for the deck file at `path` (empty for a new deck), if any.
std::optional<QRect> saved(const QString& path);
void remember(const QString& path, const QRect& place);

// `place` moved into `area`, and made no taller than the area unless that would take it below
// `minimumHeight`: a place kept on a larger screen, or in a larger main window, would otherwise
// leave the window where the user cannot reach it.
QRect within(const QRect& place, const QRect& area, int minimumHeight);

} // namespace DeckWindowPlaces
