#pragma once

#include "cardui/cardface.h"

#include <QColor>
#include <QFont>
#include <QRect>
#include <QStringList>
#include <QWidget>

class QPlainTextEdit;

// One label of the panel as it is drawn: its text broken into the lines that fit its box, in the
// font that lets them fit.
struct PanelText
{
    QRect box;
    QFont font;
    QStringList lines;
    QColor colour;
    Qt::Alignment alignment;
};

// The card detail panel: a picture of the printed card, drawn by us, with the rules text in a
// scrollable box so that long texts stay readable.
class CardDetailPanel : public QWidget
{
    Q_OBJECT
public:
    explicit CardDetailPanel(PanelVariant variant, QWidget* parent = nullptr);

    // Shows the card. The table program's panel also makes itself visible again, as pointing at
    // a face-down card hides it.
    void showCard(const Card& card);
    const CardFace& face() const { return m_face; }
    QString shownName() const { return m_face.name; }

signals:
    void cardTextDoubleClicked();

protected:
    void paintEvent(QPaintEvent* event) override;
    void resizeEvent(QResizeEvent* event) override;
    bool eventFilter(QObject* watched, QEvent* event) override;

private:
    // Screen pixels per design pixel: the table's panel is drawn larger with its window.
    qreal scale() const;
    void placeCardText();

    PanelVariant m_variant;
    CardFace m_face;
    // Fitted once per card, not on every paint.
    QList<PanelText> m_texts;
    QPlainTextEdit* m_cardText;
};
