#include "tablenet/windows/tablecardface.h"

#include "cardui/twips.h"
#include "tablenet/game/tableslot.h"

#include <QFontMetrics>

#include <algorithm>

namespace TableCardFace {

namespace {

// Counters in their own colours on a light backing; markers in bright green on a dark one.
const QColor counterBacking(246, 244, 236);
const QColor markerBacking(16, 16, 16);
const QColor constructionInk(0, 120, 0);
const QColor damageInk(180, 70, 0);
const QColor generalInk(0, 0, 160);
const QColor markerInk(0, 255, 0);

constexpr int markWidth = 210;
constexpr int counterTop = 405;
constexpr int counterHeight = 165;
constexpr int markerTop = 570;
constexpr int markerHeight = 180;

} // namespace

QFont nameFont()
{
    QFont font(QStringLiteral("DejaVu Serif"));
    font.setPointSizeF(6);
    return font;
}

QFont markFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(6);
    font.setBold(true);
    return font;
}

QList<Mark> marks(const TableSlot& slot)
{
    QList<Mark> shown;
    const PileCard& card = slot.card;
    const auto counter = [&](int value, int left, const QColor& ink, const QString& text) {
        if (value != 0)
            shown.append(
                {text, QRect(left, counterTop, markWidth, counterHeight), ink, counterBacking});
    };
    counter(card.construction, 45, constructionInk, QString::number(card.construction));
    counter(card.damage, 255, damageInk, QString::number(card.damage));
    counter(card.general, 465, generalInk,
            card.hidegeneral ? QStringLiteral("?") : QString::number(card.general));

    const auto marker = [&](bool on, int left, const QString& text) {
        if (on)
            shown.append(
                {text, QRect(left, markerTop, markWidth, markerHeight), markerInk, markerBacking});
    };
    marker(slot.tapped, 0, QStringLiteral("[T]"));
    marker(slot.guarding, 210, QStringLiteral("[G]"));
    marker(slot.depleted, 435, QStringLiteral("[D]"));
    return shown;
}

QRect nameArea()
{
    return Twips::toPixels(nameBox).adjusted(3, 2, 0, 0);
}

QStringList shownName(const QString& name)
{
    const QFontMetrics metrics(nameFont());
    const QRect area = nameArea();
    // A last line may reach a little below the box, into the empty band above the counters.
    const int maxLines = (area.height() + metrics.descent()) / metrics.lineSpacing();
    return nameLines(name, metrics, area.width(), maxLines);
}

QStringList nameLines(const QString& name, const QFontMetrics& metrics, int width, int maxLines)
{
    const auto fits = [&](const QString& text) { return metrics.horizontalAdvance(text) <= width; };
    QStringList lines;
    QString line;
    const QStringList words = name.split(u' ', Qt::SkipEmptyParts);
    for (const QString& word : words) {
        const QString longer = line.isEmpty() ? word : line + u' ' + word;
        if (line.isEmpty() || fits(longer)) {
            line = longer;
            continue;
        }
        lines.append(line);
        line = word;
    }
    if (!line.isEmpty())
        lines.append(line);

    const int kept = std::max(1, maxLines);
    if (lines.size() > kept) {
        const QString rest = lines.mid(kept - 1).join(u' ');
        lines = lines.mid(0, kept - 1);
        lines.append(rest);
    }
    for (QString& each : lines) {
        if (!fits(each))
            each = metrics.elidedText(each, Qt::ElideRight, width);
    }
    return lines;
}

} // namespace TableCardFace
