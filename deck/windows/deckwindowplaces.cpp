/*
 * Keeps deck window rectangles in the settings under one key, as a list of maps, each holding an
 * absolute file path and a rectangle, newest first and no longer than keptPlaces. saved finds the
 * entry for a path, remember moves that path's entry to the front, and within fits a kept
 * rectangle into the area the window is shown in now.
 */
#include "deck/windows/deckwindowplaces.h"

#include <QFileInfo>
#include <QSettings>
#include <QVariantList>
#include <QVariantMap>

#include <algorithm>

namespace {

const QString placesKey = QStringLiteral("deckWindows/places");
const QString pathKey = QStringLiteral("path");
const QString placeKey = QStringLiteral("place");
// The places of the decks last closed; older ones are forgotten, so the settings do not grow
// with every deck the user ever opened.
constexpr int keptPlaces = 30;

// Relative and absolute spellings of one file give the same key; an empty path stays empty, so
// every new deck shares a single entry.
QString keyOf(const QString& path)
{
    return path.isEmpty() ? QString() : QFileInfo(path).absoluteFilePath();
}

} // namespace

std::optional<QRect> DeckWindowPlaces::saved(const QString& path)
{
    const QString key = keyOf(path);
    const QVariantList places = QSettings().value(placesKey).toList();
    for (const QVariant& kept : places) {
        const QVariantMap entry = kept.toMap();
        if (entry.value(pathKey).toString() == key) {
            const QRect place = entry.value(placeKey).toRect();
            // An entry whose place does not read back as a valid rectangle counts as no place at
            // all.
            if (place.isValid())
                return place;
        }
    }
    return std::nullopt;
}

void DeckWindowPlaces::remember(const QString& path, const QRect& place)
{
    const QString key = keyOf(path);
    QSettings settings;
    QVariantList places = settings.value(placesKey).toList();
    // Dropping the path's old entry before prepending keeps one entry per path; mid then keeps the
    // 30 newest.
    places.removeIf(
        [&key](const QVariant& kept) { return kept.toMap().value(pathKey).toString() == key; });
    places.prepend(QVariantMap{{pathKey, key}, {placeKey, place}});
    settings.setValue(placesKey, places.mid(0, keptPlaces));
}

QRect DeckWindowPlaces::within(const QRect& place, const QRect& area, int minimumHeight)
{
    QRect result = place;
    // The height is settled first so the position is clamped with the final size. Example: area
    // 800×600 at (0,0), place 200×400 at (700,500), minimum 300: height stays 400, x becomes
    // min(700, 800−200)=600, y becomes min(500, 600−400)=200. A window wider than the area gets
    // the area's left edge as both bounds.
    result.setHeight(std::max(std::min(place.height(), area.height()), minimumHeight));
    const int x = std::clamp(place.x(), area.left(),
                             std::max(area.left(), area.right() + 1 - result.width()));
    const int y = std::clamp(place.y(), area.top(),
                             std::max(area.top(), area.bottom() + 1 - result.height()));
    result.moveTo(x, y);
    return result;
}
