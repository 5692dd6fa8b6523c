#include "drawing/stroke.h"

#include <QImage>
#include <algorithm>
#include <cmath>

namespace {

// Where a pen of `width` is centred for the pixel at `p`: on the pixel's centre for odd widths,
// on its top-left corner for even ones, so that the pen covers exactly `width` whole pixels.
QPointF penCentre(QPointF p, int width)
{
    const qreal offset = width % 2 ? 0.5 : 0.0;
    return QPointF(std::floor(p.x()) + offset, std::floor(p.y()) + offset);
}

// The centres of pixels on a row lie at x + 0.5. The pixels whose centres lie in [from, to],
// as [first, last]; first > last where there are none.
struct Row
{
    int first = 1, last = 0;
};

Row pixelsBetween(qreal from, qreal to, const QRect &bounds)
{
    // Bounded before the conversion: a line almost parallel to the row gives far-off ends.
    const qreal lo = std::max(from, qreal(bounds.left()) - 1);
    const qreal hi = std::min(to, qreal(bounds.right()) + 2);
    if (hi < lo)
        return {};
    return {int(std::ceil(lo - 0.5)), int(std::floor(hi - 0.5))};
}

// The part of row `y` covered by the round dot of `width` centred at `centre`: every pixel whose
// centre lies within the pen's radius.
Row dotRow(int y, QPointF centre, int width, const QRect &bounds)
{
    const qreal r = width / 2.0;
    const qreal dy = y + 0.5 - centre.y();
    if (dy * dy > r * r)
        return {};
    const qreal half = std::sqrt(r * r - dy * dy);
    return pixelsBetween(centre.x() - half, centre.x() + half, bounds);
}

// Where c * x + k lies in [lo, hi], for the x of a row: all of it, none, or an interval.
bool solve(qreal c, qreal k, qreal lo, qreal hi, qreal &from, qreal &to)
{
    if (std::abs(c) < 1e-12)
        return k >= lo && k <= hi; // the row lies wholly inside or wholly outside
    qreal a = (lo - k) / c;
    qreal b = (hi - k) / c;
    if (a > b)
        std::swap(a, b);
    from = std::max(from, a);
    to = std::min(to, b);
    return from <= to;
}

// The part of row `y` covered by the body of the line from `a` to `b` of `width` with flat ends:
// the pixels whose centres lie within half the width of the line and between its two ends.
Row bodyRow(int y, QPointF a, QPointF b, int width, const QRect &bounds)
{
    const QPointF d = b - a;
    const qreal length = std::hypot(d.x(), d.y());
    const QPointF along = d / length;
    const QPointF across(-along.y(), along.x());
    const qreal cy = y + 0.5 - a.y();
    const qreal half = width / 2.0;
    qreal from = -1e18, to = 1e18;
    // Measured from a: across the line within half the width, along it between 0 and length.
    if (!solve(across.x(), across.y() * cy - across.x() * a.x(), -half, half, from, to) ||
        !solve(along.x(), along.y() * cy - along.x() * a.x(), 0, length, from, to))
        return {};
    return pixelsBetween(from, to, bounds);
}

bool writable(const QImage &image)
{
    switch (image.format()) {
    case QImage::Format_RGB32:
    case QImage::Format_ARGB32:
    case QImage::Format_ARGB32_Premultiplied:
        return image.devicePixelRatio() == 1.0;
    default:
        return false;
    }
}

} // namespace

SegmentPainter::SegmentPainter(QImage &image, const QRect &clip)
    : m_image(image), m_clip(clip), m_writesPixels(writable(image))
{
}

void SegmentPainter::fillRow(int y, int left, int right, const QColor &color)
{
    if (m_writesPixels && color.alpha() == 255) {
        // At one pixel per unit the clip is in the image's own pixels.
        const QRect within = m_clip & m_image.rect();
        if (y < within.top() || y > within.bottom())
            return;
        left = std::max(left, within.left());
        right = std::min(right, within.right());
        if (left > right)
            return;
        // An opaque colour is the same 32-bit value in each of these formats.
        auto *pixels = reinterpret_cast<QRgb *>(m_image.scanLine(y));
        std::fill(pixels + left, pixels + right + 1, color.rgba());
        return;
    }
    if (!m_painter) {
        m_painter.emplace(&m_image);
        m_painter->setClipRect(m_clip);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    m_painter->fillRect(QRect(left, y, right - left + 1, 1), color);
}

QRect SegmentPainter::segment(QPointF from, QPointF to, const CanvasPen &pen)
{
    const int width = std::max(1, pen.width);
    const QPointF a = penCentre(from, width);
    const QPointF b = penCentre(to, width);
    // The body of the line with flat ends, and a round dot at its end: its start is the dot the
    // previous segment or the press left.
    const qreal reach = width / 2.0 + 1;
    const int top = int(std::floor(std::max(std::min(a.y(), b.y()) - reach, qreal(m_clip.top()))));
    const int bottom =
        int(std::ceil(std::min(std::max(a.y(), b.y()) + reach, qreal(m_clip.bottom()))));
    for (int y = top; y <= bottom; ++y) {
        const Row dot = dotRow(y, b, width, m_clip);
        const Row body = a != b ? bodyRow(y, a, b, width, m_clip) : Row{};
        // Both are convex and meet at b: where a row crosses both, their pixels join up.
        if (body.first > body.last) {
            if (dot.first <= dot.last)
                fillRow(y, dot.first, dot.last, pen.color);
        } else if (dot.first > dot.last) {
            fillRow(y, body.first, body.last, pen.color);
        } else {
            fillRow(y, std::min(body.first, dot.first), std::max(body.last, dot.last), pen.color);
        }
    }

    const int pad = width / 2 + 2;
    const QRect span = QRectF(from, to).normalized().toAlignedRect();
    return span.adjusted(-pad, -pad, pad, pad).intersected(m_clip);
}

QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip)
{
    return SegmentPainter(image, clip).segment(from, to, pen);
}
