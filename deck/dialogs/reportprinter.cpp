/*
 * Sets the report's font and draws a list of lines onto printer pages at a fixed line pitch.
 */
#include "deck/dialogs/reportprinter.h"

#include "deck/model/deckreport.h"

#include <QFontMetricsF>
#include <QPainter>
#include <QPrinter>

#include <algorithm>

QFont ReportPrinter::reportFont()
{
    QFont font(QStringLiteral("Courier New"));
    font.setPointSizeF(8.25);
    font.setStyleHint(QFont::TypeWriter);
    font.setFixedPitch(true);
    return font;
}

int ReportPrinter::print(QPrinter* printer, const QStringList& lines, const QFont& font)
{
    QPainter painter(printer);
    // A printer that cannot start a job yields 0 pages and prints nothing.
    if (!painter.isActive())
        return 0;
    painter.setFont(font);
    const QFontMetricsF metrics(font, printer);
    const QRectF page = printer->pageRect(QPrinter::DevicePixel);
    const double pitch =
        std::min(metrics.lineSpacing(), page.height() / double(DeckReport::linesPerPage));

    int pages = 1;
    int onPage = 0;
    for (const QString& line : lines) {
        // A page is started only when a line is waiting, so an empty list still counts as one page
        // and no blank page trails a full last page.
        if (onPage == DeckReport::linesPerPage) {
            printer->newPage();
            ++pages;
            onPage = 0;
        }
        painter.drawText(QPointF(0, onPage * pitch + metrics.ascent()), line);
        ++onPage;
    }
    painter.end();
    return pages;
}
