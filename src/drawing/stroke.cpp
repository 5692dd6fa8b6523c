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

// The largest whole number not above `v`, for values well within the range of int (this runs for
// every row of every segment, and the library's floor is a call).
int floorOf(qreal v)
{
    const int i = int(v);
    return i > v ? i - 1 : i;
}

Row pixelsBetween(qreal from, qreal to, const QRect &bounds)
{
    // Bounded before the conversion: a line almost parallel to the row gives far-off ends.
    const qreal lo = std::max(from, qreal(bounds.left()) - 1);
    const qreal hi = std::min(to, qreal(bounds.right()) + 2);
    if (hi < lo)
        return {};
    // The first centre at or after lo, the last at or before hi.
    return {-floorOf(0.5 - lo), floorOf(hi - 0.5)};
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

// The body of the line from `a` to `b` of `width` with flat ends: the points within half the
// width of the line and between its two ends; none where the ends coincide. What does not change
// from row to row is worked out once.
class Body
{
public:
    Body(QPointF a, QPointF b, int width)
        : m_half(width / 2.0), m_length(std::hypot(b.x() - a.x(), b.y() - a.y())), m_ay(a.y())
    {
        if (m_length > 0) {
            const QPointF along = (b - a) / m_length;
            const QPointF across(-along.y(), along.x());
            m_across = Bound(across, a);
            m_along = Bound(along, a);
        }
    }

    // The part of row `y` it covers: the pixels whose centres lie inside it.
    Row row(int y, const QRect &bounds) const
    {
        if (m_length <= 0)
            return {};
        const qreal cy = y + 0.5 - m_ay;
        qreal from = -1e18, to = 1e18;
        // Measured from a: across the line within half the width, along it between 0 and length.
        if (!m_across.narrow(cy, -m_half, m_half, from, to) ||
            !m_along.narrow(cy, 0, m_length, from, to))
            return {};
        return pixelsBetween(from, to, bounds);
    }

private:
    // How far a point lies from a in one direction `d`: d.x * x + d.y * (y - a.y) - d.x * a.x,
    // for the x and the (y - a.y) of a row.
    struct Bound
    {
        Bound() = default;
        Bound(QPointF d, QPointF a)
            : dx(d.x()), dy(d.y()), offset(-d.x() * a.x()), parallel(std::abs(d.x()) < 1e-12)
        {
        }

        // Narrows [from, to] to the x where the distance lies in [lo, hi]; false where nothing is
        // left.
        bool narrow(qreal cy, qreal lo, qreal hi, qreal &from, qreal &to) const
        {
            const qreal k = dy * cy + offset;
            if (parallel)
                return k >= lo && k <= hi; // the row lies wholly inside or wholly outside
            // Divided, not multiplied by the inverse: a centre exactly on the edge stays on it.
            qreal p = (lo - k) / dx;
            qreal q = (hi - k) / dx;
            if (p > q)
                std::swap(p, q);
            from = std::max(from, p);
            to = std::min(to, q);
            return from <= to;
        }

        qreal dx = 0, dy = 0, offset = 0;
        bool parallel = true;
    };

    qreal m_half;
    qreal m_length;
    qreal m_ay;
    Bound m_across;
    Bound m_along;
};

// The pixels of both rows: the two meet where a row crosses both, for the body and the dot are
// convex and touch at the segment's end.
Row joined(Row a, Row b)
{
    if (a.first > a.last)
        return b;
    if (b.first > b.last)
        return a;
    return {std::min(a.first, b.first), std::max(a.last, b.last)};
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
    : m_image(image), m_clip(clip), m_writesPixels(writable(image)),
      // At one pixel per unit the clip is in the image's own pixels.
      m_pixelClip(clip & image.rect())
{
}

void SegmentPainter::fillRow(const Fill &fill, int y, int left, int right)
{
    if (left > right)
        return;
    if (fill.direct) {
        if (y < m_pixelClip.top() || y > m_pixelClip.bottom())
            return;
        left = std::max(left, m_pixelClip.left());
        right = std::min(right, m_pixelClip.right());
        if (left > right)
            return;
        auto *pixels = reinterpret_cast<QRgb *>(fill.bits + y * fill.bytesPerLine);
        std::fill(pixels + left, pixels + right + 1, fill.value);
        return;
    }
    if (!m_painter) {
        m_painter.emplace(&m_image);
        m_painter->setClipRect(m_clip);
        m_painter->setRenderHint(QPainter::Antialiasing, false);
    }
    m_painter->fillRect(QRect(left, y, right - left + 1, 1), fill.color);
}

QRect SegmentPainter::segment(QPointF from, QPointF to, const CanvasPen &pen)
{
    const int width = std::max(1, pen.width);
    Fill fill{pen.color};
    fill.direct = m_writesPixels && pen.color.alpha() == 255;
    if (fill.direct) {
        // An opaque colour is the same 32-bit value in each of these formats.
        fill.value = pen.color.rgba();
        fill.bits = m_image.bits();
        fill.bytesPerLine = m_image.bytesPerLine();
    }
    const QPointF a = penCentre(from, width);
    const QPointF b = penCentre(to, width);
    // The body of the line with flat ends, and a round dot at its end: its start is the dot the
    // previous segment or the press left.
    const qreal reach = width / 2.0 + 1;
    const int top = int(std::floor(std::max(std::min(a.y(), b.y()) - reach, qreal(m_clip.top()))));
    const int bottom =
        int(std::ceil(std::min(std::max(a.y(), b.y()) + reach, qreal(m_clip.bottom()))));
    const Body body(a, b, width);
    for (int y = top; y <= bottom; ++y) {
        const Row row = joined(body.row(y, m_clip), dotRow(y, b, width, m_clip));
        fillRow(fill, y, row.first, row.last);
    }

    const int pad = width / 2 + 2;
    const QRect span = QRectF(from, to).normalized().toAlignedRect();
    return span.adjusted(-pad, -pad, pad, pad).intersected(m_clip);
}

QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip)
{
    return SegmentPainter(image, clip).segment(from, to, pen);
}
