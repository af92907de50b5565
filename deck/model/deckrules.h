#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QString>

#include <functional>

struct Card;

// What the construction rules say about adding one copy of a card to a deck.
struct RuleVerdict
{
    enum class Kind {
        Allowed,
        Refused,  // `text` is the refusal, shown with a warning icon
        AskBanned // `text` is the question about a banned card; Yes adds it
    };
    Kind kind = Kind::Allowed;
    QString text;
};

// The deck construction rules, in their order; the first that refuses decides. Pure: the
// caller shows the refusal or asks the banned question.
RuleVerdict allowcard(const DeckHeader& header, const QList<DeckEntry>& entries, qint16 id,
                      const CardLookup& lookup);

// How many non-'Vude Units a deck may hold.
inline constexpr int unitLimit = 10;
// Whether the unit limit counts the card: a Unit that is not a 'Vude card.
bool isNonVudeUnit(const Card& card);
// The resource cards, which the duplicate limit leaves alone.
bool isResourceCard(qint16 id);

// Whether the deck size rule counts the card's copies: every card but those of the rarity
// "Box Power", which are neither counted nor limited by it.
bool countsTowardDeckSize(const Card& card);

// Whether `card` may join a deck of the Clan/House `clanHouse` under the universal rules.
bool checkAff(const Card& card, int clanHouse);
