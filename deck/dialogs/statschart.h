#pragma once

#include <QMap>
#include <QString>
#include <QWidget>

// The statistics as a picture: a cost curve (copies by printed cost, as bars) above the split
// by main type (one band in proportion to the copies of each type, with a key).
class StatsChart : public QWidget
{
    Q_OBJECT
public:
    StatsChart(const QMap<int, int>& copiesByCost, const QMap<QString, int>& copiesByType,
               QWidget* parent = nullptr);

    QSize sizeHint() const override;

protected:
    void paintEvent(QPaintEvent* event) override;

private:
    void paintCostCurve(QPainter& painter, const QRect& area) const;
    void paintTypeSplit(QPainter& painter, const QRect& area) const;

    QMap<int, int> m_byCost;
    QMap<QString, int> m_byType;
};
