/*
 * The rules for adding one copy of a card, plus the predicates they share with the whole-deck
 * check. allowcard looks up the candidate and every entry's card once, then applies each rule in
 * turn and returns the first refusal. If no rule refuses, it returns a banned question for a
 * banned card, and otherwise Allowed. checkAff decides Clan/House affiliation from the card's
 * flags and the deck's house number.
 */
#include "deck/model/deckrules.h"

#include "carddata/card.h"
#include "deck/model/houses.h"

namespace {

RuleVerdict refused(const QString& text)
{
    return {RuleVerdict::Kind::Refused, text};
}

const DeckEntry* entryWithId(const QList<DeckEntry>& entries, qint16 id)
{
    for (const DeckEntry& entry : entries) {
        if (entry.id == id)
            return &entry;
    }
    return nullptr;
}

} // namespace

RuleVerdict allowcard(const DeckHeader& header, const QList<DeckEntry>& entries, qint16 id,
                      const CardLookup& lookup)
{
    const Card* candidate = lookup(id);
    // A candidate the lookup does not know is refused outright, unlike unknown entries already in
    // the deck.
    if (!candidate)
        return refused(QStringLiteral("The card with id %1 is not in the card database.").arg(id));
    const QString& name = candidate->name;

    // Each entry's card is looked up once. An entry the card table does not know is left out
    // of every rule that reads the entry's card, rather than judged by some other card.
    QList<const Card*> deckCards;
    deckCards.reserve(entries.size());
    for (const DeckEntry& entry : entries)
        deckCards.append(lookup(entry.id));

    if (isNonVudeUnit(*candidate)) {
        // Counts entries, not copies, including the candidate's own entry. At ten non-'Vude unit
        // entries, any further copy of a unit is refused, even a copy of a unit already in the
        // deck.
        int units = 0;
        for (const Card* card : deckCards) {
            if (card && isNonVudeUnit(*card))
                ++units;
        }
        if (units == unitLimit)
            return refused(QStringLiteral("Adding %1 will put you over the 10 non-Vude Unit limit.")
                               .arg(name));
    }

    // Any Alliance entry already present refuses, including one for the candidate itself, so a
    // second copy is refused too.
    if (candidate->subType == QLatin1String("Alliance")) {
        for (const Card* card : deckCards) {
            if (card && card->subType == QLatin1String("Alliance"))
                return refused(QStringLiteral("Only one Alliance card is allowed per deck."));
        }
    }

    if (candidate->mainType == QLatin1String("Box")) {
        for (const Card* card : deckCards) {
            if (card && card->mainType == QLatin1String("Box"))
                return refused(QStringLiteral("Only one Box card is allowed per deck."));
        }
    }

    for (const DeckEntry& entry : entries) {
        // Compares the deck entries' stored, trimmed names with the database name of the
        // candidate; an entry with the candidate's own id never clashes.
        if (entry.id != id && QStringView(entry.name).trimmed() == name)
            return refused(
                QStringLiteral("There is a card in your deck with the name %1 from another set. ")
                    .arg(name));
    }

    if (countsTowardDeckSize(*candidate)) {
        // Sums copies of counted cards; the refusal comes when the total already equals maxSize.
        int counted = 0;
        for (qsizetype i = 0; i < entries.size(); ++i) {
            if (deckCards[i] && countsTowardDeckSize(*deckCards[i]))
                counted += entries[i].count;
        }
        if (counted == header.maxSize)
            return refused(
                QStringLiteral("Adding %1 will your exceed your Deck Size Limit.").arg(name));
    }

    const DeckEntry* own = entryWithId(entries, id);
    // A maxCopies of zero or below turns this limit off; resource ids are exempt whatever their
    // count.
    if (!isResourceCard(id) && header.maxCopies > 0 && own && own->count == header.maxCopies)
        return refused(QStringLiteral("You've reached the limit of %1 %2.")
                           .arg(QString::number(header.maxCopies), name));

    if (header.oneUnique == 1 && candidate->has(CardFlag::Unique) && own)
        return refused(QStringLiteral("%1 is unique and already in your Deck.").arg(name));

    if (header.universalRules == 1) {
        // Only a damaged file can hold such a house: the dialog offers the thirteen alone.
        if (!Houses::isValid(header.clanHouse))
            return refused(QStringLiteral("%1 is not allowed: the deck's Clan/House setting is "
                                          "not valid. Choose a Clan/House in the deck's "
                                          "Properties.")
                               .arg(name));
        if (!checkAff(*candidate, header.clanHouse))
            return refused(QStringLiteral("%1 is not allowed in your %2 deck.")
                               .arg(name, Houses::name(header.clanHouse)));
    }

    // Checked last, so the banned question is asked only once every other rule has passed.
    if (candidate->has(CardFlag::Banned))
        return {RuleVerdict::Kind::AskBanned,
                QStringLiteral("Warning! %1 has been banned from tournament play by Corvantis!"
                               "\r\n\r\nAre you sure you want to add it to your deck?")
                    .arg(name)};

    // Default-constructed: Allowed, with empty text.
    return {};
}

bool isNonVudeUnit(const Card& card)
{
    return card.mainType != QLatin1String("'Vude") && card.has(CardFlag::Unit);
}

bool isResourceCard(qint16 id)
{
    // Resource cards are exactly the ids 236 to 240 inclusive.
    return id >= 236 && id <= 240;
}

bool countsTowardDeckSize(const Card& card)
{
    return card.rarity != QLatin1String("Box Power");
}

bool checkAff(const Card& card, int clanHouse)
{
    // A card with neither the Clan nor the Isphere flag fits any deck.
    const bool clan = card.has(CardFlag::Clan);
    const bool innerSphere = card.has(CardFlag::Isphere);
    if (!clan && !innerSphere)
        return true;

    bool tied = false;
    for (int house = 0; house < Houses::count; ++house)
        tied = tied || card.has(Houses::flag(house));
    // A card with any house flag fits only a valid house whose flag it carries.
    if (tied)
        return Houses::isValid(clanHouse) && card.has(Houses::flag(clanHouse));

    const bool clanDeck = Houses::isClan(clanHouse);
    const bool innerSphereDeck = Houses::isValid(clanHouse) && !clanDeck;
    // Untied cards go by side: Clan cards need a Clan house, Inner Sphere cards need any valid
    // house that is not a Clan.
    return (clan && clanDeck) || (innerSphere && innerSphereDeck);
}
