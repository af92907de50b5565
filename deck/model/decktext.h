#pragma once

#include "carddata/card.h"
#include "carddata/deckfile.h"

#include <QList>
#include <QString>
#include <QStringList>

#include <functional>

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
};

// The card of a name, or nullptr.
using CardByName = std::function<const Card*(const QString& name)>;

// The cards that the lines name, each found by its name.
Matched match(const QList<Line>& lines, const CardByName& cardNamed);

} // namespace DeckText
