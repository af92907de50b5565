#pragma once

#include <QFont>
#include <QStringList>

class QPrinter;

// Puts the report on paper, 66 lines a page, in the font the report window lists it in.
namespace ReportPrinter {

// The report's font: "Courier New" at 8.25 points, or the nearest fixed-pitch font.
QFont reportFont();

// Prints the lines and ends the job; returns the number of pages. Should 66 lines of the font
// not fit the printable height, they are drawn closer together rather than spill over.
int print(QPrinter* printer, const QStringList& lines, const QFont& font);

} // namespace ReportPrinter
