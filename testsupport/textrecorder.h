/*
 * Records text instead of drawing it. Any QPainter begun on this device reaches the nested Engine,
 * which ignores pixmaps, paths and polygons. The engine turns each drawTextItem call into a Piece
 * holding the text, its font and its rectangle in device coordinates. The device keeps one engine
 * for its whole life, so pieces() gathers pieces from every painter begun on it, in the order they
 * were painted.
 */
#pragma once

#include <QFont>
#include <QFontMetricsF>
#include <QList>
#include <QPaintDevice>
#include <QPaintEngine>
#include <QRectF>
#include <QSize>
#include <QString>
#include <QTextItem>
#include <QTransform>

// Keeps every piece of text painted on it, with its font and the place it covers, so a test
// reads what a person would read: on a card, a panel, any widget painted onto it.
class TextRecorder : public QPaintDevice
{
public:
    struct Piece
    {
        QString text;
        QFont font;
        QRectF place;
    };

    explicit TextRecorder(QSize size) : m_size(size) {}
    QPaintEngine* paintEngine() const override { return &m_engine; }
    const QList<Piece>& pieces() const { return m_engine.pieces; }

protected:
    // A fixed 96 dpi and a pixel ratio of 1 make fonts and layouts measure the same on any
    // machine. Metrics not listed here report 0.
    int metric(PaintDeviceMetric metric) const override
    {
        switch (metric) {
        case PdmWidth:
            return m_size.width();
        case PdmHeight:
            return m_size.height();
        case PdmDpiX:
        case PdmDpiY:
        case PdmPhysicalDpiX:
        case PdmPhysicalDpiY:
            return 96;
        case PdmDevicePixelRatio:
            return 1;
        case PdmDevicePixelRatioScaled:
            return int(devicePixelRatioFScale());
        case PdmDepth:
            return 32;
        default:
            return 0;
        }
    }

private:
    class Engine : public QPaintEngine
    {
    public:
        bool begin(QPaintDevice*) override { return true; }
        bool end() override { return true; }
        // Only the transform is tracked, because drawTextItem needs it to move a piece from the
        // painter's local coordinates into the device's.
        void updateState(const QPaintEngineState& state) override
        {
            if (state.state() & DirtyTransform)
                m_transform = state.transform();
        }
        void drawPixmap(const QRectF&, const QPixmap&, const QRectF&) override {}
        void drawPath(const QPainterPath&) override {}
        void drawPolygon(const QPointF*, int, PolygonDrawMode) override {}
        void drawTextItem(const QPointF& baseline, const QTextItem& item) override
        {
            const QFontMetricsF metrics(item.font());
            // The top is the baseline raised by the ascent. For example, baseline (10, 20), ascent
            // 12, advance 40 and height 16, under a translation by (100, 50), is stored as (110,
            // 58) sized 40 by 16.
            const QRectF place(baseline.x(), baseline.y() - metrics.ascent(),
                               metrics.horizontalAdvance(item.text()), metrics.height());
            pieces.append({item.text(), item.font(), m_transform.mapRect(place)});
        }
        Type type() const override { return User; }

        QList<Piece> pieces;

    private:
        QTransform m_transform;
    };

    QSize m_size;
    // Mutable because paintEngine() is const yet must hand out a writable engine.
    mutable Engine m_engine;
};
