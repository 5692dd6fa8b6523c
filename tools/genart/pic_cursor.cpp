#include "pictures.h"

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

} // namespace

namespace pictures {

QImage pencilCursor()
{
    const QRgb outline = qRgb(48, 32, 24);
    const QRgb lead = qRgb(64, 64, 72);
    const QRgb woodLight = qRgb(246, 212, 160);
    const QRgb woodShade = qRgb(212, 160, 104);
    const QRgb yellowLight = qRgb(255, 236, 110);
    const QRgb yellow = qRgb(250, 200, 30);
    const QRgb yellowDark = qRgb(206, 146, 12);
    const QRgb metalLight = qRgb(224, 224, 228);
    const QRgb metalDark = qRgb(150, 150, 162);
    const QRgb pink = qRgb(250, 150, 172);
    const QRgb pinkDark = qRgb(214, 104, 136);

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
            QRgb c = outline;
            switch (part) {
            case Part::Lead:
                c = lead;
                break;
            case Part::Wood:
                c = k > 0 ? woodLight : woodShade;
                break;
            case Part::Body:
                c = k >= 2 ? yellowLight : (k <= -2 ? yellowDark : yellow);
                break;
            case Part::Ferrule:
                c = (k >= 1 || (x + y) % 3 == 0) ? metalLight : metalDark;
                break;
            case Part::Eraser:
                c = k >= 1 ? pink : pinkDark;
                break;
            case Part::None:
                break;
            }
            if (edge && part != Part::Lead)
                c = outline;
            image.setPixel(x, y, c);
        }
    }
    return image;
}

} // namespace pictures
