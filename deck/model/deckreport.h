#pragma once

#include "carddata/cardlookup.h"
#include "carddata/deckfile.h"

#include <QByteArray>
#include <QList>
#include <QString>
#include <QStringList>

// A deck as a plain-text report: its 'Vude, Command and Mission cards with quantities,
// expansion and rarity, as the report window shows it, prints it, writes it and copies it.
namespace DeckReport {

inline constexpr int linesPerPage = 66;

// The lines, headings included. Entries of other main types appear in no section; an entry
// whose card the table does not hold is listed under a heading of its own at the end, so the
// report still names every card it could not place.
QStringList lines(const QList<DeckEntry>& entries, const CardLookup& lookup);

// The file and the clipboard hold the same text: every line the window shows, each ended by a
// carriage return and line feed.
QString text(const QStringList& lines);
QByteArray fileBytes(const QStringList& lines);

} // namespace DeckReport
