/*
 * Tallies deck statistics from the card lookup. Each known entry adds its copies to fixed counters
 * chosen by main type, by the first letter of speed or resource type, and by the unique flag. The
 * same copies also go into maps keyed by cost and by main type. caption gives the text for a
 * counter index in enum order.
 */
#include "deck/model/deckstats.h"

#include "carddata/card.h"

namespace {

// The order is the index into the counters and must match the captions array.
enum Counter {
    FastMechs,
    ModerateMechs,
    SlowMechs,
    Mechs,
    Assembly,
    Munitions,
    Logistics,
    Politics,
    Tactics,
    CommandCards,
    MissionCards,
    TotalCards,
    UniqueCards
};

// The counter a first letter stands for, or -1. The letters are compared as they stand, so a
// speed written in lower case counts in no speed counter.
int speedCounter(const QString& speed)
{
    // An empty string switches on 0 and so maps to no counter.
    switch (speed.isEmpty() ? char16_t(0) : speed.front().unicode()) {
    case u'F':
        return FastMechs;
    case u'M':
        return ModerateMechs;
    case u'S':
        return SlowMechs;
    default:
        return -1;
    }
}

int resourceCounter(const QString& resourceType)
{
    // Only the first letter counts; here 'M' means Munitions, while in speedCounter it means
    // moderate.
    switch (resourceType.isEmpty() ? char16_t(0) : resourceType.front().unicode()) {
    case u'A':
        return Assembly;
    case u'M':
        return Munitions;
    case u'L':
        return Logistics;
    case u'P':
        return Politics;
    case u'T':
        return Tactics;
    default:
        return -1;
    }
}

} // namespace

QString DeckStats::caption(int counter)
{
    static const std::array<const char*, counterCount> captions{
        "Fast 'Mechs",   "Moderate 'Mechs", "Slow 'Mechs", "'Mechs",  "Assembly",
        "Munitions",     "Logistics",       "Politics",    "Tactics", "Command Cards",
        "Mission Cards", "Total Cards",     "Unique Cards"};
    // at() throws std::out_of_range for an index outside the array.
    return QString::fromLatin1(captions.at(size_t(counter)));
}

DeckStats DeckStats::count(const QList<DeckEntry>& entries, const CardLookup& lookup)
{
    DeckStats stats;
    auto add = [&stats](int counter, int copies) {
        // A -1 from the letter mappers is dropped here.
        if (counter >= 0)
            stats.m_counters[size_t(counter)] += copies;
    };
    for (const DeckEntry& entry : entries) {
        const Card* card = lookup(entry.id);
        if (!card)
            continue;
        const int copies = entry.count;
        if (card->has(CardFlag::Unique))
            add(UniqueCards, copies);
        const QString& type = card->mainType;
        // Box cards count only toward the total; other main types reach neither the total nor any
        // group counter, though they still appear in both maps.
        if (type == QLatin1String("'Vude")) {
            add(Mechs, copies);
            add(TotalCards, copies);
            add(speedCounter(card->speed), copies);
        } else if (type == QLatin1String("Mission")) {
            add(MissionCards, copies);
            add(TotalCards, copies);
        } else if (type == QLatin1String("Box")) {
            add(TotalCards, copies);
        } else if (type == QLatin1String("Command")) {
            add(CommandCards, copies);
            add(TotalCards, copies);
            add(resourceCounter(card->resourceType), copies);
        }
        // Negative costs stay out of the cost map.
        if (card->cost >= 0)
            stats.m_byCost[card->cost] += copies;
        stats.m_byType[type] += copies;
    }
    return stats;
}
