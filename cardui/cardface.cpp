/*
 * Works out everything the detail panel prints for one card from the card's data alone.
 * CardFace::of copies the plain texts and builds the type line from the main type, the Unit flag,
 * the sub-type and the affiliation flags in table order. It then fills in speed, costs, armour,
 * attack and resource badges. Mission cards return right after the speed step, so they never show
 * cost, armour, attack or badges. Cost is shown from 0 up, armour together with structure only
 * when neither is -1, and attack when it is not -1.
 */
#include "cardui/cardface.h"

#include <utility>

namespace {

struct FlagText
{
    CardFlag flag;
    const char* text;
};

// The order in which the table program lists the affiliations on the type line.
constexpr FlagText typeLineFlags[] = {
    {CardFlag::Isphere, "Inner Sphere"},
    {CardFlag::Clan, "Clan"},
    {CardFlag::Unique, "Unique"},
    {CardFlag::Comstar, "Comstar"},
    {CardFlag::Davion, "Davion"},
    {CardFlag::Steiner, "Steiner"},
    {CardFlag::Liao, "Liao"},
    {CardFlag::Kurita, "Kurita"},
    {CardFlag::Marik, "Marik"},
    {CardFlag::StIves, "St Ives"},
    {CardFlag::SteelViper, "Steel Viper"},
    {CardFlag::Wolf, "Wolf"},
    {CardFlag::JadeFalcon, "Jade Falcon"},
    {CardFlag::SmokeJaguar, "Smoke Jaguar"},
    {CardFlag::GhostBear, "Ghost Bear"},
    {CardFlag::Ras, "Rasalhague"},
};

const QString separator = QStringLiteral(" - ");

QString composeTypeLine(const Card& card, PanelVariant variant)
{
    // Example: a Unit card with main type Mech, sub-type NA and the Clan and Wolf flags gives
    // "Mech - Unit - Clan - Wolf".
    QString line = card.mainType;
    if (card.has(CardFlag::Unit))
        line += separator + QStringLiteral("Unit");
    if (card.subType != QLatin1String("NA") && card.subType != QLatin1String("Pilot"))
        line += separator + card.subType;
    // The deck builder keeps Rasalhague next to St Ives instead of last.
    const bool rasAfterStIves = variant == PanelVariant::DeckBuilder;
    for (const FlagText& entry : typeLineFlags) {
        // For the deck builder, Ras is skipped at its own place and written straight after the St
        // Ives step. That step checks only for Ras, so a card with Ras but without St Ives still
        // gets it there.
        if (entry.flag == CardFlag::Ras && rasAfterStIves)
            continue;
        if (card.has(entry.flag))
            line += separator + QLatin1String(entry.text);
        if (entry.flag == CardFlag::StIves && rasAfterStIves && card.has(CardFlag::Ras))
            line += separator + QStringLiteral("Rasalhague");
    }
    return line;
}

bool showsSpeed(const Card& card, PanelVariant variant)
{
    if (card.mainType == QLatin1String("'Vude"))
        return true;
    return variant == PanelVariant::DeckBuilder && card.mainType == QLatin1String("Vehicle");
}

} // namespace

CardFace CardFace::of(const Card& card, PanelVariant variant)
{
    CardFace face;
    face.expansion = card.expansion;
    // A mass of 0 or less leaves massLine empty, so the panel has no mass line to show.
    if (card.mass > 0)
        face.massLine = QStringLiteral("Mass: %1 Tons").arg(card.mass);
    face.rarity = card.rarity;
    face.artist = card.artist;
    face.name = card.name;
    // When the null flag is set, weapons stays empty even if littleText holds characters.
    face.weapons = card.littleTextIsNull ? QString() : card.littleText;
    face.text = card.cardText;
    face.typeLine = composeTypeLine(card, variant);

    if (showsSpeed(card, variant)) {
        face.speedShown = true;
        face.speed = card.speed.left(1);
    }

    if (card.mainType == QLatin1String("Mission"))
        return face;

    if (card.cost > -1) {
        face.costShown = true;
        face.cost = QString::number(card.cost);
    }
    if (card.armor != -1 && card.structure != -1) {
        face.armorShown = true;
        face.armor = QString::number(card.armor);
        face.structure = QString::number(card.structure);
    }
    if (card.attack != -1) {
        face.attackShown = true;
        face.attack = QString::number(card.attack);
    }

    const std::pair<int, const char*> resourceCosts[] = {
        {card.costA, "A"}, {card.costM, "M"}, {card.costL, "L"},
        {card.costP, "P"}, {card.costT, "T"},
    };
    // Example: costA 2, costM 0 and costT 1 give the badges "2 A" then "1 T". Zero and negative
    // amounts are skipped, so the later badges move up into the freed slots.
    for (const auto& [amount, letter] : resourceCosts) {
        if (amount > 0)
            face.badges.append({QString::number(amount), QLatin1String(letter)});
    }
    return face;
}
