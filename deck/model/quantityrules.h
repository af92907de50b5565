#pragma once

#include "carddata/deckfile.h"

#include <QString>

#include <optional>

struct Card;

// The copies of a deck's entries other than the one being edited: all of them, which a deck file
// limits, and those the deck size rule counts.
struct OtherCopies
{
    int total = 0;
    int counted = 0;
};

// The numbers behind the card quantity dialog: how many copies of one card it accepts, and how
// many fit the deck's size limit. It knows no widget, so the limits can be checked alone.
class QuantityRules
{
public:
    // `current` is the entry's count, `others` the copies of the rest of the deck.
    QuantityRules(const Card& card, int current, OtherCopies others, const DeckHeader& header);

    // The most copies the dialog accepts: 50 for the resource cards 236 to 240, otherwise the
    // duplicate limit (100 with "No Limit"), and 1 for a unique card when the deck allows one
    // unique card only.
    static int boundFor(const Card& card, const DeckHeader& header);

    int bound() const { return m_bound; }
    // Where the dialog starts: the current count, brought within what "&Done" accepts, since a
    // lowered limit or a file from elsewhere may hold more.
    int startValue() const;
    // The most copies the deck's size allows: what the size rule leaves room for (a "Box Power"
    // card is neither counted nor limited by it) within what a deck file holds, but never less
    // than the start value, so that opening the dialog and pressing "&Done" changes nothing,
    // even in a deck that is over its limit already.
    int sizeCap() const { return m_sizeCap; }
    bool exceedsDeckSize(int value) const { return value > m_sizeCap; }
    // Where stepping down one copy at a time from `value` stops: the first value that fits.
    int fittingValue(int value) const;

    // The rule for typed text: a number below 0 becomes "0", one above the bound the bound.
    // Anything else is left as typed; the size limit is the dialog's to announce.
    QString clampedText(const QString& text) const;
    // What "&Done" makes of the text: the quantity, or nothing with `refusal` set to the
    // message to show.
    std::optional<int> acceptedQuantity(const QString& text, QString* refusal) const;

    // A whole decimal number with an optional sign and surrounding blanks; nothing for other
    // text ("3.5", "2x", letters). Numbers too large for an int come back as the int's extreme
    // of their sign, which is out of every bound.
    static std::optional<int> wholeNumber(const QString& text);

private:
    int m_current;
    int m_bound;
    int m_sizeCap;
};
