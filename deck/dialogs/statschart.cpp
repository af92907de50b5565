/*
 * Draws two pictures of a deck's copies in one widget: bars of copies by cost in the top
 * curveHeight pixels, and below them a single proportional band of copies by type with a
 * two-column key. Both maps are copied in at construction and only read while painting, so the
 * picture stays fixed for the widget's life.
 */
#include "deck/dialogs/statschart.h"

#include <QPainter>

#include <algorithm>
#include <array>

namespace {

constexpr int curveHeight = 150;
constexpr int keyRowHeight = 18;

QColor typeColour(int index)
{
    // Types past the eighth reuse the colours from the start: index 8 gets the colour of index 0,
    // index 9 that of index 1.
    static const std::array<QColor, 8> colours{
        QColor(52, 101, 164), QColor(204, 0, 0),  QColor(78, 154, 6),  QColor(196, 160, 0),
        QColor(117, 80, 123), QColor(206, 92, 0), QColor(6, 152, 154), QColor(85, 87, 83)};
    return colours.at(size_t(index) % colours.size());
}

} // namespace

StatsChart::StatsChart(const QMap<int, int>& copiesByCost, const QMap<QString, int>& copiesByType,
                       QWidget* parent)
    : QWidget(parent), m_byCost(copiesByCost), m_byType(copiesByType)
{
    setObjectName(QStringLiteral("StatsChart"));
    // The minimum size grows with the number of types, so the key's rows are not squeezed below
    // their height.
    setMinimumSize(sizeHint());
}

QSize StatsChart::sizeHint() const
{
    // Two keys per row, rounded up: 5 types need 3 rows, giving a hint of 300 by 150 + 60 + 54 =
    // 264.
    const int keyRows = int((m_byType.size() + 1) / 2);
    return {300, curveHeight + 60 + keyRows * keyRowHeight};
}

void StatsChart::paintEvent(QPaintEvent*)
{
    QPainter painter(this);
    painter.fillRect(rect(), palette().base());
    painter.setPen(palette().text().color());
    const QRect inner = rect().adjusted(8, 6, -8, -6);
    paintCostCurve(painter, QRect(inner.left(), inner.top(), inner.width(), curveHeight));
    // The type split starts 10 pixels below the curve and takes the rest of the inner height.
    paintTypeSplit(painter, QRect(inner.left(), inner.top() + curveHeight + 10, inner.width(),
                                  inner.height() - curveHeight - 10));
}

// One bar per cost from 0 to the highest cost in the deck, gaps included, so the curve's shape
// reads true.
void StatsChart::paintCostCurve(QPainter& painter, const QRect& area) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(area.left(), area.top() + metrics.ascent(), QStringLiteral("Cost curve"));
    if (m_byCost.isEmpty()) {
        painter.drawText(area, Qt::AlignCenter, QStringLiteral("No card with a cost"));
        return;
    }
    // QMap keeps its keys in order, so the last key is the highest cost.
    const int highestCost = m_byCost.lastKey();
    const int most = *std::max_element(m_byCost.cbegin(), m_byCost.cend());
    const int bars = highestCost + 1;
    const int top = area.top() + metrics.height() + metrics.height();
    const int baseline = area.bottom() - metrics.height();
    // With 284 pixels and a highest cost of 6 there are 7 slots of 40 pixels, each bar 26 wide and
    // centred with 7 pixels on each side.
    const int slot = std::max(1, area.width() / bars);
    const int barWidth = std::max(1, slot * 2 / 3);
    for (int cost = 0; cost <= highestCost; ++cost) {
        const int copies = m_byCost.value(cost);
        // Heights scale against the largest count, so the tallest bar reaches top; with 100 pixels
        // between top and baseline, 3 copies against a most of 8 give 37 pixels after integer
        // division.
        const int height = most > 0 ? (baseline - top) * copies / most : 0;
        const int x = area.left() + cost * slot + (slot - barWidth) / 2;
        const QRect bar(x, baseline - height, barWidth, height);
        painter.fillRect(bar, typeColour(0));
        const QRect label(area.left() + cost * slot, baseline + 1, slot, metrics.height());
        painter.drawText(label, Qt::AlignHCenter | Qt::AlignTop, QString::number(cost));
        // A cost with no copies keeps its label under the axis but gets no count above.
        if (copies > 0)
            painter.drawText(
                QRect(label.left(), bar.top() - metrics.height(), slot, metrics.height()),
                Qt::AlignHCenter | Qt::AlignBottom, QString::number(copies));
    }
    painter.drawLine(area.left(), baseline, area.right(), baseline);
}

void StatsChart::paintTypeSplit(QPainter& painter, const QRect& area) const
{
    const QFontMetrics metrics = painter.fontMetrics();
    painter.drawText(area.left(), area.top() + metrics.ascent(), QStringLiteral("Cards by type"));
    int total = 0;
    for (int copies : m_byType)
        total += copies;
    // With no copies at all only the heading is drawn: no band and no key.
    if (total == 0)
        return;
    const QRect band(area.left(), area.top() + metrics.height() + 4, area.width(), 18);
    int x = band.left();
    int done = 0;
    int index = 0;
    for (auto it = m_byType.cbegin(); it != m_byType.cend(); ++it, ++index) {
        done += it.value();
        // Each edge at its share of the whole, so the rounding never leaves a gap at the end.
        const int right = band.left() + band.width() * done / total;
        // Three types of 1 copy each on a 284-pixel band end at 94, 189 and 284, giving widths of
        // 94, 95 and 95.
        painter.fillRect(QRect(x, band.top(), right - x, band.height()), typeColour(index));
        x = right;
    }
    painter.drawRect(band.adjusted(0, 0, -1, -1));

    const int columnWidth = area.width() / 2;
    index = 0;
    for (auto it = m_byType.cbegin(); it != m_byType.cend(); ++it, ++index) {
        const int row = index / 2;
        const int column = index % 2;
        // Key entry index goes to row index / 2 and column index % 2, in the same order and
        // colours as the band's pieces.
        const QPoint at(area.left() + column * columnWidth, band.bottom() + 6 + row * keyRowHeight);
        painter.fillRect(QRect(at.x(), at.y() + 3, 10, 10), typeColour(index));
        // A type with an empty name is keyed as "(none)".
        const QString key = QStringLiteral("%1: %2")
                                .arg(it.key().isEmpty() ? QStringLiteral("(none)") : it.key())
                                .arg(it.value());
        painter.drawText(QRect(at.x() + 14, at.y(), columnWidth - 16, keyRowHeight),
                         Qt::AlignLeft | Qt::AlignVCenter, key);
    }
}
