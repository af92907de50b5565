#pragma once

#include "carddata/deckfile.h"

#include <QString>

#include <optional>

struct Card;

// The numbers behind the card quantity dialog: how many copies of one card it accepts, and how
// many fit the deck's size limit. It knows no widget, so the limits can be checked alone.
class QuantityRules
{
public:
    // `current` is the entry's count, `deckTotal` the copies of the whole deck, `hasBox` whether
    // the deck holds a Box card.
    QuantityRules(const Card& card, int current, int deckTotal, bool hasBox,
                  const DeckHeader& header);

    // The most copies the dialog accepts: 50 for the resource cards 236 to 240, otherwise the
    // duplicate limit (100 with "No Limit"), and 1 for a unique card when the deck allows one
    // unique card only.
    static int boundFor(const Card& card, const DeckHeader& header);

    int bound() const { return m_bound; }
    // Copies in the deck other than those of this card.
    int othersTotal() const { return m_othersTotal; }

    // Where the dialog starts: the current count, brought within what "&Done" accepts, since a
    // lowered limit or a file from elsewhere may hold more.
    int startValue() const;
    // Whether `value` copies of this card, with the rest of the deck, are more than the size
    // limit allows; a Box card in the deck makes room for one copy more, within what a deck
    // file holds.
    bool exceedsDeckSize(int value) const;
    // Where stepping down one copy at a time from `value` stops: the first value that fits,
    // and never below 0, even when the other cards alone are over the limit.
    int fittingValue(int value) const;

    // The rule for typed text: a number below 0 becomes "0", one above the bound the bound.
    // Anything else is left as typed.
    QString clampedText(const QString& text) const;
    // What "&Done" makes of the text: the quantity, or nothing with `refusal` set to the
    // message to show. A quantity that would take the deck past what a deck file holds is
    // refused too.
    std::optional<int> acceptedQuantity(const QString& text, QString* refusal) const;

    // A whole decimal number with an optional sign and surrounding blanks; nothing for other
    // text ("3.5", "2x", letters). Numbers too large for an int come back as the int's extreme
    // of their sign, which is out of every bound.
    static std::optional<int> wholeNumber(const QString& text);

private:
    int m_current;
    int m_bound;
    int m_othersTotal;
    int m_sizeLimit;
};
