/*
 * Gives each card flag the name of its column in the card table.
 */
#include "carddata/card.h"

#include <array>

QString cardFlagColumn(CardFlag flag)
{
    // Kept in CardFlag's order, because a flag's number is its index here: JadeFalcon, 18, gives
    // "Jade Falcon"; the array holds cardFlagCount entries.
    static const std::array<const char*, cardFlagCount> columns = {
        "Unique",      "Unit",         "banned",      "BeginInPlay", "Missile",     "Jump",
        "ecm",         "narc",         "alphastrike", "Overheat",    "Antimissile", "imm",
        "addi",        "edam",         "ap",          "c3",          "Isphere",     "Clan",
        "Jade Falcon", "Smoke Jaguar", "Wolf",        "Ghost Bear",  "Steel Viper", "Davion",
        "Steiner",     "Liao",         "Kurita",      "Marik",       "St Ives",     "Ras",
        "Comstar",     "Mercenary",
    };
    return QString::fromLatin1(columns[int(flag)]);
}
