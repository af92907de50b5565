#pragma once

#include "boardlayout.h"

#include <QWidget>

class TableCards;
struct TableSlot;

// The table `b1`: the background, both stockpile pictures with their name labels, and every
// card on the table, drawn from the game's slots. Positions are kept in twips and turned into
// pixels only here.
class TableSurface : public QWidget
{
    Q_OBJECT

public:
    TableSurface(const TableCards& table, const BoardLayout& layout, QWidget* parent = nullptr);

    // The name labels over the lower (host's) and upper (joiner's) stockpile pictures.
    void setStockpileNames(const QString& lower, const QString& upper);
    QString lowerName() const { return m_lowerName; }
    QString upperName() const { return m_upperName; }

    QSize sizeHint() const override;

signals:
    // A mouse button went down on a stockpile picture or its name label.
    void stockpilePressed(bool lower, const QPoint& globalPos);

protected:
    void paintEvent(QPaintEvent* event) override;
    void mousePressEvent(QMouseEvent* event) override;

private:
    void paintBackground(QPainter& painter);
    void paintStockpile(QPainter& painter, const QRect& picture, const QRect& label,
                        const QString& name);
    void paintCard(QPainter& painter, const TableSlot& slot);

    const TableCards& m_table;
    const BoardLayout& m_layout;
    QString m_lowerName;
    QString m_upperName;
};
