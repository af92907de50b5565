/*
 * Maps a house index, as decks store it, to its display name and to the card flag of its faction
 * column, through one table in index order.
 */
#include "deck/model/houses.h"

#include <array>

namespace {

struct House
{
    const char* name;
    CardFlag flag;
};

constexpr std::array<House, Houses::count> houses = {{
    {"Jade Falcon", CardFlag::JadeFalcon},
    {"Smoke Jaguar", CardFlag::SmokeJaguar},
    {"Wolf", CardFlag::Wolf},
    {"Ghost Bear", CardFlag::GhostBear},
    {"Steel Viper", CardFlag::SteelViper},
    {"Davion", CardFlag::Davion},
    {"Steiner", CardFlag::Steiner},
    {"Liao", CardFlag::Liao},
    {"Kurita", CardFlag::Kurita},
    {"Marik", CardFlag::Marik},
    {"St. Ives", CardFlag::StIves},
    {"Rasalhague", CardFlag::Ras},
    {"Comstar", CardFlag::Comstar},
}};

} // namespace

namespace Houses {

bool isValid(int index)
{
    return index >= 0 && index < count;
}

bool isClan(int index)
{
    // The first five table entries are the Clans, Jade Falcon to Steel Viper.
    return index >= 0 && index <= 4;
}

QString name(int index)
{
    // An index outside the table yields an empty string rather than an error.
    return isValid(index) ? QString::fromLatin1(houses[index].name) : QString();
}

CardFlag flag(int index)
{
    Q_ASSERT(isValid(index));
    return houses[index].flag;
}

} // namespace Houses
