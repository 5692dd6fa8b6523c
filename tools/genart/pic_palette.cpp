#include "pictures.h"

#include <QPainter>

#include <algorithm>
#include <array>
#include <cmath>
#include <optional>

namespace {

constexpr int kColumns = 19;
constexpr int kRows = 6;
constexpr int kSwatchWidth = 25;
constexpr int kSwatchHeight = 22;

// The full hues of the middle row, columns 3 to 19: the colour wheel in steps of about 20 degrees
// without pure green, at a value of about 240.
constexpr std::array<std::array<int, 3>, 17> kHues{{
    {241, 0, 1},
    {240, 86, 0},
    {240, 170, 1},
    {241, 240, 0},
    {172, 240, 1},
    {85, 240, 0},
    {1, 240, 86},
    {0, 240, 169},
    {0, 240, 239},
    {0, 170, 240},
    {0, 85, 240},
    {0, 0, 239},
    {85, 0, 241},
    {169, 0, 239},
    {240, 0, 241},
    {240, 0, 171},
    {239, 0, 85},
}};

// The greys are chosen by hand, not computed: dark greys in column 1, light greys in column 2.
constexpr std::array<int, kRows> kDarkGreys{128, 102, 82, 57, 31, 9};
constexpr std::array<int, kRows> kLightGreys{255, 228, 212, 190, 170, 148};

// Rows 1 and 2 take the hue at full value and blend it with white; rows 4 to 6 darken row 3.
constexpr std::array<double, 2> kWhiteShare{0.5608, 0.2745};
constexpr std::array<double, 3> kDarkScale{0.772, 0.515, 0.26};

// Cells whose chosen colour is a little off what the rule gives (the hand-mixed values win).
struct Fixed
{
    int row;
    int column;
    std::array<int, 3> rgb;
};
constexpr std::array<Fixed, 10> kFixed{{
    {1, 3, {254, 144, 143}},
    {2, 3, {254, 73, 71}},
    {4, 3, {186, 1, 2}},
    {5, 3, {124, 0, 1}},
    {6, 3, {63, 0, 1}},
    {1, 6, {255, 255, 143}},
    {2, 6, {255, 255, 70}},
    {4, 6, {186, 186, 1}},
    {5, 6, {124, 124, 0}},
    {6, 6, {62, 62, 0}},
}};

std::optional<QRgb> fixedColour(int row, int column)
{
    for (const Fixed &f : kFixed) {
        if (f.row == row && f.column == column)
            return qRgb(f.rgb[0], f.rgb[1], f.rgb[2]);
    }
    return std::nullopt;
}

int channel(double v)
{
    return std::clamp(int(std::lround(v)), 0, 255);
}

QRgb hueColour(int row, const std::array<int, 3> &hue)
{
    if (row == 3)
        return qRgb(hue[0], hue[1], hue[2]);
    std::array<int, 3> out{};
    if (row < 3) {
        const int top = std::max({hue[0], hue[1], hue[2]});
        const double white = kWhiteShare[row - 1];
        for (int i = 0; i < 3; ++i) {
            const double full = hue[i] * 255.0 / top;
            out[i] = channel(full + (255.0 - full) * white);
        }
    } else {
        const double scale = kDarkScale[row - 4];
        for (int i = 0; i < 3; ++i)
            out[i] = channel(hue[i] * scale);
    }
    return qRgb(out[0], out[1], out[2]);
}

} // namespace

namespace pictures {

QRgb paletteColor(int row, int column)
{
    Q_ASSERT(row >= 1 && row <= kRows && column >= 1 && column <= kColumns);
    if (column == 1)
        return qRgb(kDarkGreys[row - 1], kDarkGreys[row - 1], kDarkGreys[row - 1]);
    if (column == 2)
        return qRgb(kLightGreys[row - 1], kLightGreys[row - 1], kLightGreys[row - 1]);
    if (const auto fixed = fixedColour(row, column))
        return *fixed;
    return hueColour(row, kHues[column - 3]);
}

QImage palette()
{
    QImage image(kColumns * kSwatchWidth, kRows * kSwatchHeight, QImage::Format_RGB32);
    for (int row = 1; row <= kRows; ++row) {
        for (int column = 1; column <= kColumns; ++column) {
            const QRect swatch((column - 1) * kSwatchWidth, (row - 1) * kSwatchHeight, kSwatchWidth,
                               kSwatchHeight);
            const QRgb colour = paletteColor(row, column);
            for (int y = swatch.top(); y <= swatch.bottom(); ++y) {
                auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
                std::fill(line + swatch.left(), line + swatch.right() + 1, colour);
            }
        }
    }
    return image;
}

QImage grid()
{
    QImage image(400, 300, QImage::Format_Indexed8);
    image.setColorTable({qRgba(0, 0, 0, 0), qRgb(255, 182, 47)});
    image.fill(0);
    const auto onLine = [](int v) { return v % 50 < 2 && v >= 50; };
    for (int y = 0; y < image.height(); ++y) {
        uchar *line = image.scanLine(y);
        for (int x = 0; x < image.width(); ++x) {
            if (onLine(x) || onLine(y))
                line[x] = 1;
        }
    }
    return image;
}

} // namespace pictures
