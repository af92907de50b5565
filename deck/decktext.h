#pragma once

#include "carddata/card.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QString>
#include <QStringList>

// A deck as the plain text players paste into forums and chats: one line per card, "3 Card
// Name". Reading takes such lines back, also with "3x", "3 x" or "3 -" before the name, or a
// name alone for one copy.
namespace DeckText {

// "3 Card Name" per entry, in deck order, each line ended by a line feed.
QString write(const QList<DeckEntry>& entries);

struct Line
{
    int count = 0;
    QString name;
    // The line as it was written, trimmed, for naming it when it matches no card.
    QString text;
};

// The card lines of the text; blank lines and lines starting with "#" or "//" are skipped. A
// line whose count is not a whole number from 1 up is kept with count 0, so that it is named
// as a line that could not be read.
QList<Line> read(const QString& text);

// The card of that name (case-insensitive, surrounding blanks ignored); the lowest id when
// several sets print a card of that name. nullptr when none does.
const Card* cardNamed(const QList<Card>& cards, const QString& name);

} // namespace DeckText
