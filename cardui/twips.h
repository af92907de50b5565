#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>

// The table is laid out and kept in twips (1/1440 inch), the unit that positions travel in on
// the wire. Pixels exist only on screen: 15 twips to a pixel at 96 dpi, converted here alone.
namespace Twips {

constexpr int perPixel = 15;

constexpr int toPixels(int twips)
{
    // Round half away from zero so negative positions mirror positive ones.
    return twips >= 0 ? (twips + perPixel / 2) / perPixel : -((-twips + perPixel / 2) / perPixel);
}

constexpr int fromPixels(int pixels)
{
    return pixels * perPixel;
}

inline QPoint toPixels(const QPoint& p)
{
    return {toPixels(p.x()), toPixels(p.y())};
}

inline QSize toPixels(const QSize& s)
{
    return {toPixels(s.width()), toPixels(s.height())};
}

inline QRect toPixels(const QRect& r)
{
    return {toPixels(r.topLeft()), toPixels(r.size())};
}

inline QPoint fromPixels(const QPoint& p)
{
    return {fromPixels(p.x()), fromPixels(p.y())};
}

} // namespace Twips
