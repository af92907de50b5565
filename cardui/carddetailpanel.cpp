#include "cardui/carddetailpanel.h"

#include "cardui/textfitting.h"
#include "cardui/twips.h"

#include <QEvent>
#include <QFontMetricsF>
#include <QPainter>
#include <QPainterPath>
#include <QPlainTextEdit>

#include <algorithm>
#include <cmath>

namespace {

// Every place on the panel, in twips (left, top, width, height) as the printed card is laid out.
// The deck builder moves a few of them slightly; its place follows where it differs.
enum Part {
    Panel,
    LeftPanel,
    TextPanel,
    LeftCorner,
    RightCorner,
    NameBar,
    Name,
    CostCircle,
    Cost,
    Mass,
    Weapons,
    Expansion,
    Rarity,
    Artist,
    TypeLine,
    Text,
    SpeedBox,
    Speed,
    ArmorBadge,
    AttackBox,
    Attack,
    PartCount
};

struct Placement
{
    constexpr Placement(QRect both) : table(both), deck(both) {}
    constexpr Placement(QRect tablePlace, QRect deckPlace) : table(tablePlace), deck(deckPlace) {}
    QRect table;
    QRect deck;
};

constexpr Placement placements[PartCount] = {
    /* Panel */ {{0, 0, 3345, 4965}},
    /* LeftPanel */ {{60, 375, 1125, 2325}},
    /* TextPanel */ {{90, 2985, 3090, 1860}},
    /* LeftCorner */ {{45, 45, 285, 285}},
    /* RightCorner */ {{3015, 45, 285, 285}},
    /* NameBar */ {{135, 60, 3000, 270}, {135, 60, 3000, 255}},
    /* Name */ {{75, 90, 3150, 255}, {60, 75, 3150, 255}},
    /* CostCircle */ {{360, 465, 495, 345}},
    /* Cost */ {{510, 540, 210, 180}},
    /* Mass */ {{75, 1755, 1065, 180}, {90, 1740, 1065, 180}},
    /* Weapons */ {{105, 2010, 1020, 645}, {120, 2085, 1020, 525}},
    /* Expansion */ {{1305, 720, 1800, 270}},
    /* Rarity */ {{1305, 1095, 1800, 270}},
    /* Artist */ {{1305, 1470, 1800, 270}, {1305, 1470, 1800, 930}},
    /* TypeLine */ {{0, 2745, 3255, 240}},
    /* Text */ {{195, 3300, 2850, 1095}},
    /* SpeedBox */ {{2670, 3030, 285, 255}, {2685, 3030, 285, 255}},
    /* Speed */ {{2700, 3030, 240, 255}},
    /* ArmorBadge */ {{165, 4410, 735, 375}},
    /* AttackBox */ {{2685, 4455, 405, 330}, {2670, 4440, 405, 330}},
    /* Attack */ {{2775, 4455, 240, 255}},
};

// The resource badges fill these places in turn: left and right of the first two rows, then the
// centre of the third.
constexpr QPoint costBadgeSlots[] = {{120, 915}, {630, 915}, {120, 1215}, {630, 1215}, {390, 1500}};
constexpr QSize costBadgeSize{435, 240};
constexpr QRect costBadgeAmount{0, 15, 255, 225};
constexpr QRect costBadgeLetter{255, 15, 180, 225};
constexpr QRect armorBadgeArmor{75, 60, 345, 255};
constexpr QRect armorBadgeStructure{420, 30, 315, 345};

constexpr int twipsPerPoint = 20;

using Twips::toPixels;

QRect place(Part part, PanelVariant variant)
{
    const Placement& placement = placements[part];
    return toPixels(variant == PanelVariant::DeckBuilder ? placement.deck : placement.table);
}

// Font sizes go through twips too, so that the text keeps its size against the fixed layout
// whatever the screen's resolution. The width is named as fitting names it for a text that fits
// as it is: the same font then has one definition, loaded once, not once for each way of asking.
QFont panelFont(const QString& family, QFont::StyleHint hint, qreal points, bool bold)
{
    QFont font(family);
    font.setStyleHint(hint);
    font.setPixelSize(toPixels(qRound(points * twipsPerPoint)));
    font.setStretch(QFont::Unstretched);
    font.setBold(bold);
    return font;
}

QFont sansFont(qreal points, bool bold = true)
{
    return panelFont(QStringLiteral("DejaVu Sans"), QFont::SansSerif, points, bold);
}

QFont serifFont(qreal points)
{
    return panelFont(QStringLiteral("DejaVu Serif"), QFont::Serif, points, false);
}

const QColor background(0, 64, 64);
const QColor grey(192, 192, 192);
const QColor lightGrey(226, 226, 226);
const QColor massGrey(168, 168, 168);
const QColor darkRed(128, 0, 0);
const QColor badgeOutline(48, 48, 48);

QColor resourceColour(const QString& letter)
{
    const QChar kind = letter.isEmpty() ? QChar() : letter.front();
    switch (kind.unicode()) {
    case 'A':
        return {0, 84, 150};
    case 'M':
        return {150, 20, 20};
    case 'L':
        return {20, 110, 30};
    case 'P':
        return {100, 30, 120};
    default:
        return {110, 70, 10};
    }
}

// Below this a text is no longer read but guessed at; only a text too long for any card gets
// there.
constexpr int smallestPixelSize = 4;

// The widths a text is tried at before it is made smaller, widest first.
constexpr int stretches[] = {100, 90, 80, 70};

// The type line spans the whole card; it keeps as clear of the card's edges as the grey panel
// below it does.
constexpr int typeLineMargin = 45;

// The panel's font where the text fits; where it does not, the font narrowed and then made
// smaller step by step until the whole text fits, breaking words only when even the smallest
// font cannot keep them whole. A text that fits nowhere is still drawn whole, past its box.
PanelText fitText(const QString& text, Part part, PanelVariant variant, const QFont& font,
                  const QColor& colour, Qt::Alignment alignment)
{
    const int margin = part == TypeLine ? toPixels(typeLineMargin) : 0;
    const QRect box = place(part, variant).adjusted(margin, 0, -margin, 0);
    PanelText fitted{box, font, {}, colour, alignment};
    if (text.isEmpty())
        return fitted;
    TextFitting::shrinkToFit(text, fitted.box, smallestPixelSize, stretches, &fitted.font,
                             &fitted.lines);
    return fitted;
}

void drawText(QPainter& painter, const PanelText& text)
{
    if (text.lines.isEmpty())
        return;
    const qreal lineHeight = QFontMetricsF(text.font).height();
    const qreal height = text.lines.size() * lineHeight;
    qreal top = text.box.top();
    if (text.alignment & Qt::AlignVCenter)
        top += (text.box.height() - height) / 2;
    painter.setPen(text.colour);
    painter.setFont(text.font);
    const int horizontal = int(text.alignment & Qt::AlignHorizontal_Mask);
    for (const QString& line : text.lines) {
        painter.drawText(QRectF(text.box.left(), top, text.box.width(), lineHeight),
                         horizontal | Qt::AlignVCenter | Qt::TextSingleLine, line);
        top += lineHeight;
    }
}

// Numbers and letters in the badges and boxes sit centred on their label's place and are never
// cut: a wide number may spill over the label's edges, but stays readable.
void drawCentred(QPainter& painter, const QRect& box, const QString& value, const QFont& font,
                 const QColor& colour)
{
    painter.setPen(colour);
    painter.setFont(font);
    painter.drawText(box, Qt::AlignCenter | Qt::TextDontClip, value);
}

void drawFramedBox(QPainter& painter, const QRect& box, const QColor& fill, const QColor& frame,
                   qreal radius)
{
    painter.setPen(QPen(frame, 1.5));
    painter.setBrush(fill);
    painter.drawRoundedRect(QRectF(box).adjusted(0.75, 0.75, -0.75, -0.75), radius, radius);
}

// A badge split in two: a white part on the left and a coloured part on the right.
void drawSplitBadge(QPainter& painter, const QRect& box, int splitX, const QColor& right,
                    qreal radius)
{
    const QRectF shape = QRectF(box).adjusted(0.5, 0.5, -0.5, -0.5);
    QPainterPath outline;
    outline.addRoundedRect(shape, radius, radius);
    painter.save();
    painter.setPen(Qt::NoPen);
    painter.setClipRect(QRect(box.left(), box.top(), splitX - box.left(), box.height()));
    painter.fillPath(outline, Qt::white);
    painter.setClipRect(QRect(splitX, box.top(), box.right() - splitX + 1, box.height()));
    painter.fillPath(outline, right);
    painter.restore();
    painter.setPen(QPen(badgeOutline, 1));
    painter.setBrush(Qt::NoBrush);
    painter.drawPath(outline);
}

void drawCostBadge(QPainter& painter, int slot, const CostBadge& badge)
{
    const QRect twips(costBadgeSlots[slot], costBadgeSize);
    const QRect box = toPixels(twips);
    const QRect amount = toPixels(costBadgeAmount.translated(twips.topLeft()));
    const QRect letter = toPixels(costBadgeLetter.translated(twips.topLeft()));
    drawSplitBadge(painter, box, letter.left(), resourceColour(badge.letter), 3);
    drawCentred(painter, amount, badge.amount, sansFont(8.25), Qt::black);
    drawCentred(painter, letter, badge.letter, sansFont(8.25), Qt::white);
}

void drawArmorBadge(QPainter& painter, const CardFace& face)
{
    const QRect twips = placements[ArmorBadge].table;
    const QRect armor = toPixels(armorBadgeArmor.translated(twips.topLeft()));
    const QRect structure = toPixels(armorBadgeStructure.translated(twips.topLeft()));
    drawSplitBadge(painter, toPixels(twips), structure.left(), darkRed, 5);
    drawCentred(painter, armor, face.armor, sansFont(9.75), Qt::black);
    drawCentred(painter, structure, face.structure, sansFont(12), Qt::white);
}

} // namespace

CardDetailPanel::CardDetailPanel(PanelVariant variant, QWidget* parent)
    : QWidget(parent), m_variant(variant), m_cardText(new QPlainTextEdit(this))
{
    const QSize design = place(Panel, m_variant).size();
    // The table's panel grows with the table window; the deck builder's keeps its place.
    if (m_variant == PanelVariant::Table) {
        setMinimumSize(design);
        resize(design);
    } else {
        setFixedSize(design);
    }
    placeCardText();
    m_cardText->setReadOnly(true);
    m_cardText->setFrameShape(QFrame::NoFrame);
    m_cardText->setVerticalScrollBarPolicy(Qt::ScrollBarAlwaysOn);
    m_cardText->setHorizontalScrollBarPolicy(Qt::ScrollBarAlwaysOff);
    m_cardText->document()->setDocumentMargin(2);
    QPalette palette = m_cardText->palette();
    palette.setColor(QPalette::Base, grey);
    palette.setColor(QPalette::Text, Qt::black);
    m_cardText->setPalette(palette);
    if (m_variant == PanelVariant::DeckBuilder) {
        m_cardText->setToolTip(QStringLiteral("Double-Click for a better view of the card text."));
        m_cardText->viewport()->installEventFilter(this);
    }
}

void CardDetailPanel::showCard(const Card& card)
{
    m_face = CardFace::of(card, m_variant);
    const Qt::Alignment infoAlignment = Qt::AlignHCenter | Qt::AlignTop;
    m_texts = {
        fitText(m_face.name, Name, m_variant, sansFont(8.25), Qt::black, Qt::AlignCenter),
        fitText(m_face.massLine, Mass, m_variant, serifFont(6.75), Qt::black,
                Qt::AlignLeft | Qt::AlignVCenter),
        fitText(m_face.weapons, Weapons, m_variant, serifFont(6.75), Qt::black,
                Qt::AlignLeft | Qt::AlignTop),
        fitText(m_face.expansion, Expansion, m_variant, sansFont(8.25), Qt::white, infoAlignment),
        fitText(m_face.rarity, Rarity, m_variant, sansFont(8.25), Qt::white, infoAlignment),
        fitText(m_face.artist, Artist, m_variant, sansFont(8.25), Qt::white, infoAlignment),
        fitText(m_face.typeLine, TypeLine, m_variant, serifFont(6.75), Qt::white, Qt::AlignCenter),
    };
    m_cardText->setPlainText(m_face.text);
    if (m_variant == PanelVariant::Table) {
        show();
        repaint();
    } else {
        update();
    }
}

qreal CardDetailPanel::scale() const
{
    const QSize design = place(Panel, m_variant).size();
    return std::min(qreal(width()) / design.width(), qreal(height()) / design.height());
}

void CardDetailPanel::placeCardText()
{
    const qreal scale = this->scale();
    const QRect design = place(Text, m_variant);
    m_cardText->setGeometry(
        QRectF(design.x() * scale, design.y() * scale, design.width() * scale,
               design.height() * scale)
            .toRect());
    QFont font = sansFont(8.25, false);
    font.setPixelSize(std::max(1, int(std::lround(font.pixelSize() * scale))));
    m_cardText->setFont(font);
}

void CardDetailPanel::resizeEvent(QResizeEvent* event)
{
    QWidget::resizeEvent(event);
    placeCardText();
}

bool CardDetailPanel::eventFilter(QObject* watched, QEvent* event)
{
    if (watched == m_cardText->viewport() && event->type() == QEvent::MouseButtonDblClick)
        emit cardTextDoubleClicked();
    return QWidget::eventFilter(watched, event);
}

void CardDetailPanel::paintEvent(QPaintEvent*)
{
    const auto at = [this](Part part) { return place(part, m_variant); };
    QPainter painter(this);
    painter.setRenderHint(QPainter::Antialiasing);
    painter.fillRect(rect(), background);
    // Laid out for the design size and drawn larger as a whole.
    painter.scale(scale(), scale());

    painter.setPen(Qt::NoPen);
    painter.setBrush(grey);
    painter.drawRoundedRect(at(LeftPanel), 6, 6);
    painter.drawRoundedRect(at(TextPanel), 6, 6);
    painter.drawEllipse(at(LeftCorner));
    painter.drawEllipse(at(RightCorner));
    painter.setBrush(lightGrey);
    painter.drawRoundedRect(at(NameBar), 8, 8);

    if (m_face.costShown) {
        painter.setPen(QPen(darkRed, 1.5));
        painter.setBrush(Qt::white);
        painter.drawEllipse(QRectF(at(CostCircle)).adjusted(0.75, 0.75, -0.75, -0.75));
        drawCentred(painter, at(Cost), m_face.cost, sansFont(8.25), Qt::black);
    }
    for (int slot = 0; slot < m_face.badges.size(); ++slot)
        drawCostBadge(painter, slot, m_face.badges[slot]);

    painter.fillRect(at(Mass), massGrey);
    for (const PanelText& text : std::as_const(m_texts))
        drawText(painter, text);

    if (m_face.speedShown) {
        drawFramedBox(painter, at(SpeedBox), Qt::white, darkRed, 3);
        drawCentred(painter, at(Speed), m_face.speed, sansFont(9.75), Qt::black);
    }
    if (m_face.armorShown)
        drawArmorBadge(painter, m_face);
    if (m_face.attackShown) {
        drawFramedBox(painter, at(AttackBox), Qt::white, darkRed, 4);
        drawCentred(painter, at(Attack), m_face.attack, sansFont(12), Qt::black);
    }
}
