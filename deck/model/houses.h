#pragma once

#include "carddata/card.h"

#include <QString>

// The thirteen Clans and Houses a deck may declare, in the order decks store them: five Clans
// (0 to 4), then the Inner Sphere houses (5 to 12).
namespace Houses {

constexpr int count = 13;

bool isValid(int index);
bool isClan(int index);
// "Jade Falcon", ..., "St. Ives", "Rasalhague", "Comstar"; empty for an invalid index.
QString name(int index);
// The card table's faction column of the house.
CardFlag flag(int index);

} // namespace Houses
