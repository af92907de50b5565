#include "tablenet/windows/tablecardface.h"

#include "carddata/card.h"
#include "cardui/textfitting.h"
#include "cardui/twips.h"
#include "tablenet/game/tableslot.h"

#include <QFontMetricsF>
#include <QPainter>

#include <algorithm>
#include <cmath>

namespace TableCardFace {

namespace {

// Counters in their own colours on a light backing; markers in bright green on a dark one.
const QColor counterBacking(246, 244, 236);
const QColor markerBacking(16, 16, 16);
const QColor constructionInk(0, 120, 0);
const QColor damageInk(180, 70, 0);
const QColor generalInk(0, 0, 160);
const QColor markerInk(0, 255, 0);

const QColor textInk(Qt::white);
const QColor costInk(Qt::black);
const QColor costBacking(Qt::white);
const QColor guardFrame(190, 205, 225);
const QColor hiddenPattern(78, 78, 78);
// What shows of the table's place around a tapped card, turned within it.
const QColor tappedPlace(22, 36, 28);

constexpr int markWidth = 210;
constexpr int counterTop = 525;
constexpr int markerTop = 645;
constexpr int markHeight = 120;
constexpr int markLefts[] = {45, 255, 465};

// The face in the card's pixels at the design size: the owner's border, a white edge, then the
// picture; on the picture a header with the main type and the cost, and the name below it down
// to the marks.
constexpr int cardWidth = Twips::toPixels(TableSlot::width);
constexpr int cardHeight = Twips::toPixels(TableSlot::height);
constexpr int ownerBorder = 2;
constexpr int pictureInset = 3;
constexpr int textLeft = 5;
constexpr int textRight = 45;
constexpr int headerTop = 3;
constexpr int headerBottom = 12;
constexpr int pictureBottom = 52;
constexpr QRect costBox{35, headerTop, 11, headerBottom - headerTop};

// The sizes a text is tried at, largest first, in the card's pixels; narrower before smaller.
constexpr int stretches[] = {100, 87, 75};
constexpr int nameLargest = 8;
constexpr int typeLargest = 6;
constexpr int costLargest = 7;
constexpr int smallest = 4;

QFont faceFont(int pixels, bool bold)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setStyleHint(QFont::SansSerif);
    font.setPixelSize(pixels);
    font.setBold(bold);
    return font;
}

// The text whole in the largest font that lets it fit its box, narrowed before it is made
// smaller, and words broken only where no size keeps them whole: a name is never cut short.
Text fitted(const QString& text, const QRect& box, int largest, bool bold,
            Qt::Alignment alignment, const QColor& ink)
{
    Text shown{box, faceFont(largest, bold), {}, ink, alignment};
    if (text.isEmpty())
        return shown;
    TextFitting::shrinkToFit(text, box, smallest, stretches, &shown.font, &shown.lines);
    return shown;
}

void drawText(QPainter& painter, const Text& text)
{
    if (text.lines.isEmpty())
        return;
    const qreal lineHeight = QFontMetricsF(text.font).height();
    // A name stands under the header, where the eye looks first; a single line sits centred.
    qreal top = text.box.top();
    if (text.alignment & Qt::AlignVCenter)
        top += (text.box.height() - text.lines.size() * lineHeight) / 2;
    painter.setPen(text.ink);
    painter.setFont(text.font);
    const int horizontal = int(text.alignment & Qt::AlignHorizontal_Mask);
    for (const QString& line : text.lines) {
        painter.drawText(QRectF(text.box.left(), top, text.box.width(), lineHeight),
                         horizontal | Qt::AlignVCenter | Qt::TextSingleLine | Qt::TextDontClip,
                         line);
        top += lineHeight;
    }
}

// Where the name ends: above the topmost row of marks the card shows.
int nameBottom(const TableSlot& slot)
{
    const PileCard& card = slot.card;
    if (card.construction != 0 || card.damage != 0 || card.general != 0)
        return Twips::toPixels(counterTop) - 1;
    if (slot.tapped || slot.guarding || slot.depleted)
        return Twips::toPixels(markerTop) - 1;
    return pictureBottom;
}

// The face as an untapped card shows it, `ratio` screen pixels to a design pixel. The border,
// the white edge and the picture are laid out in the screen's own whole pixels and cover every
// pixel of the place: at a fractional scale, edges drawn in the card's units would leave the
// last column unpainted and let the rounding swallow the white edge on one side.
QPixmap uprightFace(const TableSlot& slot, const Card* card, qreal ratio)
{
    QPixmap drawn(int(std::ceil(cardWidth * ratio)), int(std::ceil(cardHeight * ratio)));
    QPainter painter(&drawn);
    paintFace(painter, drawn.size(), slot, card, ratio);
    return drawn;
}

} // namespace

void paintFace(QPainter& painter, const QSize& size, const TableSlot& slot, const Card* card,
               qreal ratio)
{
    const QRect whole(QPoint(0, 0), size);
    const int line = std::max(1, int(std::lround(ratio)));
    const int border = ownerBorder * line;
    const int inset = pictureInset * line;
    painter.save();
    painter.fillRect(whole, ownerColour(slot.card.owner));
    painter.fillRect(whole.adjusted(border, border, -border, -border), Qt::white);
    painter.fillRect(whole.adjusted(inset, inset, -inset, -inset),
                     pictureColour(slot.picture, slot.depleted));

    painter.scale(ratio, ratio);
    const QRectF picture =
        QRectF(0, 0, cardWidth, cardHeight).adjusted(pictureInset, pictureInset, -pictureInset,
                                                     -pictureInset);
    if (slot.card.hdn != 0) {
        // A card's back: a frame and an oval, as on the stockpile.
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(QPen(hiddenPattern, 1));
        painter.setBrush(Qt::NoBrush);
        painter.drawRoundedRect(picture.adjusted(2.5, 2.5, -2.5, -2.5), 2, 2);
        painter.drawEllipse(picture.adjusted(9.5, 12.5, -9.5, -12.5));
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    if (slot.guarding) {
        painter.setPen(QPen(guardFrame, 2, Qt::SolidLine, Qt::SquareCap, Qt::MiterJoin));
        painter.setBrush(Qt::NoBrush);
        painter.drawRect(picture.adjusted(1, 1, -1, -1));
    }

    const Texts shown = texts(slot, card);
    if (!shown.cost.lines.isEmpty()) {
        painter.setRenderHint(QPainter::Antialiasing);
        painter.setPen(Qt::NoPen);
        painter.setBrush(costBacking);
        painter.drawRoundedRect(QRectF(shown.cost.box), 3, 3);
        painter.setRenderHint(QPainter::Antialiasing, false);
    }
    drawText(painter, shown.type);
    drawText(painter, shown.cost);
    drawText(painter, shown.name);
    painter.restore();
}

QFont markFont()
{
    QFont font = faceFont(6, true);
    font.setStretch(87);
    return font;
}

QList<Mark> marks(const TableSlot& slot)
{
    QList<Mark> shown;
    const PileCard& card = slot.card;
    const auto counter = [&](int value, int column, const QColor& ink, const QString& text) {
        if (value != 0)
            shown.append({text, QRect(markLefts[column], counterTop, markWidth, markHeight), ink,
                          counterBacking});
    };
    counter(card.construction, 0, constructionInk, QString::number(card.construction));
    counter(card.damage, 1, damageInk, QString::number(card.damage));
    counter(card.general, 2, generalInk,
            card.hidegeneral ? QStringLiteral("?") : QString::number(card.general));

    const auto marker = [&](bool on, int column, const QString& text) {
        if (on)
            shown.append({text, QRect(markLefts[column], markerTop, markWidth, markHeight),
                          markerInk, markerBacking});
    };
    marker(slot.tapped, 0, QStringLiteral("[T]"));
    marker(slot.guarding, 1, QStringLiteral("[G]"));
    marker(slot.depleted, 2, QStringLiteral("[D]"));
    return shown;
}

Texts texts(const TableSlot& slot, const Card* card)
{
    const bool known = card && slot.card.hdn == 0;
    const bool costShown = known && card->cost > -1 && card->mainType != QLatin1String("Mission");
    const int typeRight = costShown ? costBox.left() - 1 : textRight;
    Texts shown;
    shown.type = fitted(known ? card->mainType : QString(),
                        QRect(textLeft, headerTop, typeRight - textLeft, costBox.height()),
                        typeLargest, false, Qt::AlignLeft | Qt::AlignVCenter, textInk);
    shown.cost = fitted(costShown ? QString::number(card->cost) : QString(), costBox, costLargest,
                        true, Qt::AlignCenter, costInk);
    shown.name = fitted(slot.label(),
                        QRect(textLeft, headerBottom, textRight - textLeft,
                              nameBottom(slot) - headerBottom),
                        nameLargest, false, Qt::AlignHCenter | Qt::AlignTop, textInk);
    return shown;
}

QColor ownerColour(int owner)
{
    return owner == 0 ? QColor(0, 200, 255) : QColor(255, 90, 200);
}

QColor pictureColour(CardPicture picture, bool depleted)
{
    QColor colour;
    switch (picture) {
    case CardPicture::Blue:
        colour = QColor(28, 64, 160);
        break;
    case CardPicture::Green:
        // Dark enough that the thin strokes of small white type still stand out.
        colour = QColor(16, 96, 40);
        break;
    case CardPicture::Red:
        colour = QColor(150, 30, 30);
        break;
    case CardPicture::Hidden:
        colour = QColor(12, 12, 12);
        break;
    }
    if (!depleted)
        return colour;
    // Spent: the colour mostly gone to a dark grey, as a used card lies dimmed.
    const QColor grey(64, 64, 64);
    const auto mix = [](int own, int other) { return (own * 2 + other * 3) / 5; };
    return QColor(mix(colour.red(), grey.red()), mix(colour.green(), grey.green()),
                  mix(colour.blue(), grey.blue()));
}

QList<InkOnBacking> inkOnBackings()
{
    QList<InkOnBacking> pairs;
    const std::pair<CardPicture, const char*> pictures[] = {{CardPicture::Blue, "blue"},
                                                            {CardPicture::Green, "green"},
                                                            {CardPicture::Red, "red"},
                                                            {CardPicture::Hidden, "face down"}};
    for (const auto& [picture, name] : pictures) {
        for (const bool depleted : {false, true}) {
            pairs.append({QStringLiteral("name and type on %1%2")
                              .arg(QLatin1String(name),
                                   depleted ? QStringLiteral(", depleted") : QString()),
                          textInk, pictureColour(picture, depleted)});
        }
    }
    pairs.append({QStringLiteral("cost"), costInk, costBacking});
    pairs.append({QStringLiteral("construction counters"), constructionInk, counterBacking});
    pairs.append({QStringLiteral("damage counters"), damageInk, counterBacking});
    pairs.append({QStringLiteral("general counters"), generalInk, counterBacking});
    pairs.append({QStringLiteral("markers"), markerInk, markerBacking});
    return pairs;
}

QPixmap picture(const TableSlot& slot, const Card* card, qreal ratio)
{
    QPixmap drawn;
    if (!slot.tapped) {
        drawn = uprightFace(slot, card, ratio);
    } else {
        // Turned a quarter within its own place, so it lies where it lay for the pointer and
        // over the same cards on both screens.
        const qreal fit = std::min(qreal(cardWidth) / cardHeight, qreal(cardHeight) / cardWidth);
        const QPixmap face = uprightFace(slot, card, ratio * fit);
        drawn = QPixmap(int(std::ceil(cardWidth * ratio)), int(std::ceil(cardHeight * ratio)));
        drawn.fill(tappedPlace);
        QPainter painter(&drawn);
        painter.translate(drawn.width() / 2, drawn.height() / 2);
        painter.rotate(90);
        painter.drawPixmap(-face.width() / 2, -face.height() / 2, face);
    }
    // The marks stand upright, where they stand on every card.
    QPainter painter(&drawn);
    painter.scale(ratio, ratio);
    painter.setFont(markFont());
    for (const Mark& mark : marks(slot)) {
        const QRect box = Twips::toPixels(mark.box);
        painter.fillRect(box, mark.backing);
        painter.setPen(mark.ink);
        painter.drawText(box, Qt::AlignCenter | Qt::TextSingleLine, mark.text);
    }
    painter.end();
    drawn.setDevicePixelRatio(ratio);
    return drawn;
}

} // namespace TableCardFace
