#pragma once

#include "carddata/card.h"
#include "carddata/deckfile.h"
#include "deck/model/cardnames.h"

#include <QList>
#include <QString>
#include <QStringList>

// A deck as the plain text players paste into forums and chats: one line per card, "3 Card
// Name". Reading takes such lines back, also with "3x", "3 x" or "3 -" before the name, "x3"
// after it, or a name alone for one copy; "(Expansion)" after the name picks that printing, so
// the deck report's own lines read back too. A line "Sideboard" or "SB:" starts the sideboard,
// whose lines are kept apart.
namespace DeckText {

// "3 Card Name" per entry, in deck order, each line ended by a line feed.
QString write(const QList<DeckEntry>& entries);

struct Line
{
    int count = 0;
    QString name;
    // The printing's expansion, when the line names one.
    QString expansion;
    // The line as it was written, trimmed, for naming it when it matches no card.
    QString text;
    // The line is in the sideboard, which does not go into the deck.
    bool sideboard = false;
};

// The card lines of the text; blank lines, lines starting with "#" or "//", the sideboard's
// heading and the headings of the deck report are skipped. A
// line whose count is not a whole number from 1 up is kept with count 0, so that it is named
// as a line that could not be read.
QList<Line> read(const QString& text);

// A card a line names, with the copies the line asks for.
struct ListedCard
{
    qint16 id = 0;
    QString name;
    int count = 0;
};

struct Matched
{
    // In the order of the lines.
    QList<ListedCard> cards;
    // The lines that name no card, or whose count could not be read, as they were written.
    QStringList unmatched;
    // The sideboard's lines, as they were written.
    QStringList sideboard;
};

// The cards that the lines name, each found by its name.
Matched match(const QList<Line>& lines, const CardNames& names);

} // namespace DeckText
