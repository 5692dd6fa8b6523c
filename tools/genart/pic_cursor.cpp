#include "pictures.h"

#include <QLineF>

#include <algorithm>
#include <cmath>

namespace {

// The pencil lies on the diagonal from the top-left corner: u runs along it from the tip, v across
// it (positive towards the upper right, the lit side). Lengths in pixels.
constexpr double kHalfWidth = 3.5;
constexpr double kLeadEnd = 4.5;
constexpr double kConeEnd = 12.0;
constexpr double kBodyEnd = 32.0;
constexpr double kFerruleEnd = 35.5;
constexpr double kEraserEnd = 40.5;

enum class Part { None, Lead, Wood, Body, Ferrule, Eraser };

Part partAt(double u, double v)
{
    const double across = std::abs(v);
    if (u < 0 || u > kEraserEnd || across > kHalfWidth)
        return Part::None;
    if (u < kConeEnd) {
        if (across > kHalfWidth * u / kConeEnd)
            return Part::None;
        return u < kLeadEnd ? Part::Lead : Part::Wood;
    }
    if (u < kBodyEnd)
        return Part::Body;
    if (u < kFerruleEnd)
        return Part::Ferrule;
    // The eraser's end is rounded off at its two corners.
    if (u > kEraserEnd - 1.2 && across > kHalfWidth - 1.2)
        return Part::None;
    return Part::Eraser;
}

Part partOfPixel(int x, int y)
{
    const double cx = x + 0.5;
    const double cy = y + 0.5;
    return partAt((cx + cy) / std::sqrt(2.0), (cx - cy) / std::sqrt(2.0));
}

// The colour of `part` on diagonal row k across the pencil (k > 0 on the lit side), or of its
// outline.
QRgb pencilColor(Part part, double k, bool edge)
{
    const QRgb outline = qRgb(48, 32, 24);
    switch (part) {
    case Part::Lead:
        return qRgb(64, 64, 72);
    case Part::Wood:
        return edge ? outline : (k > 0 ? qRgb(246, 212, 160) : qRgb(212, 160, 104));
    case Part::Body:
        if (edge)
            return outline;
        return k >= 2 ? qRgb(255, 236, 110) : (k <= -2 ? qRgb(206, 146, 12) : qRgb(250, 200, 30));
    case Part::Ferrule:
        return edge ? outline : (k >= 1 ? qRgb(224, 224, 228) : qRgb(150, 150, 162));
    case Part::Eraser:
        return edge ? outline : (k >= 1 ? qRgb(250, 150, 172) : qRgb(214, 104, 136));
    case Part::None:
        break;
    }
    return outline;
}

} // namespace

namespace pictures {

QImage pencilCursor()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    const auto inside = [](int x, int y) {
        return x >= 0 && y >= 0 && x < 32 && y < 32 && partOfPixel(x, y) != Part::None;
    };
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const Part part = partOfPixel(x, y);
            if (part == Part::None)
                continue;
            const bool edge =
                !inside(x - 1, y) || !inside(x + 1, y) || !inside(x, y - 1) || !inside(x, y + 1);
            const int k = x - y; // which diagonal row of pixels across the pencil
            QRgb c = pencilColor(part, k, edge);
            // The metal band's grooves.
            if (part == Part::Ferrule && !edge && k < 1 && (x + y) % 3 == 0)
                c = qRgb(224, 224, 228);
            image.setPixel(x, y, c);
        }
    }
    return image;
}

QImage appIcon(int size)
{
    // The cursor's pencil, drawn smoothly at any size: tip at the bottom left, as it writes, on a
    // round face in the colour of the program's buttons. Each pixel averages 4 x 4 samples.
    QImage image(size, size, QImage::Format_ARGB32);
    const double scale = kEraserEnd / (size * 0.80);      // pencil units per icon pixel
    const double lineWidth = std::max(0.55, scale * 0.9); // the outline, in pencil units
    const QPointF tip(size * 0.12, size * 0.88);
    const double radius = size * 0.47;
    const QPointF centre(size / 2.0, size / 2.0);
    constexpr int n = 4;
    for (int y = 0; y < size; ++y) {
        for (int x = 0; x < size; ++x) {
            double r = 0, g = 0, b = 0, a = 0;
            for (int sy = 0; sy < n; ++sy) {
                for (int sx = 0; sx < n; ++sx) {
                    const QPointF p(x + (sx + 0.5) / n, y + (sy + 0.5) / n);
                    const QPointF d = (p - tip) * scale;
                    // Along the pencil towards the top right, across it towards the top left.
                    const double u = (d.x() - d.y()) / std::sqrt(2.0);
                    const double v = -(d.x() + d.y()) / std::sqrt(2.0);
                    QRgb c = 0;
                    const Part part = partAt(u, v);
                    if (part != Part::None) {
                        const bool edge = partAt(u + lineWidth, v) == Part::None ||
                                          partAt(u - lineWidth, v) == Part::None ||
                                          partAt(u, v + lineWidth) == Part::None ||
                                          partAt(u, v - lineWidth) == Part::None;
                        c = pencilColor(part, v * std::sqrt(2.0), edge && part != Part::Lead);
                    } else {
                        const double dist = QLineF(p, centre).length();
                        if (dist <= radius)
                            c = dist > radius - std::max(1.0, size / 40.0) ? qRgb(150, 110, 40)
                                                                           : qRgb(222, 191, 120);
                    }
                    if (c) {
                        r += qRed(c);
                        g += qGreen(c);
                        b += qBlue(c);
                        a += 1;
                    }
                }
            }
            if (a == 0) {
                image.setPixel(x, y, 0);
                continue;
            }
            image.setPixel(x, y,
                           qRgba(int(std::lround(r / a)), int(std::lround(g / a)),
                                 int(std::lround(b / a)), int(std::lround(255 * a / (n * n)))));
        }
    }
    return image;
}

} // namespace pictures
