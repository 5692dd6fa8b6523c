#include "drawing/stroke.h"

#include <QImage>
#include <QPen>
#include <cmath>

namespace {

// Where a pen of `width` is centred for the pixel at `p`: on the pixel's centre for odd widths,
// on its top-left corner for even ones, so that the pen covers exactly `width` whole pixels.
QPointF penCentre(QPointF p, int width)
{
    const qreal offset = width % 2 ? 0.5 : 0.0;
    return QPointF(std::floor(p.x()) + offset, std::floor(p.y()) + offset);
}

// A round dot of exactly `width` pixels across: every pixel whose centre lies within the pen's
// radius, painted row by row.
void paintDot(QPainter &painter, QPointF centre, int width, const QColor &color)
{
    const qreal r = width / 2.0;
    const qreal r2 = r * r;
    const int top = int(std::floor(centre.y() - r));
    for (int y = top; y <= int(std::ceil(centre.y() + r)); ++y) {
        const qreal dy = y + 0.5 - centre.y();
        if (dy * dy > r2)
            continue;
        const qreal half = std::sqrt(r2 - dy * dy);
        const int left = int(std::ceil(centre.x() - half - 0.5));
        const int right = int(std::floor(centre.x() + half - 0.5));
        if (right >= left)
            painter.fillRect(QRect(left, y, right - left + 1, 1), color);
    }
}

} // namespace

SegmentPainter::SegmentPainter(QImage &image, const QRect &clip) : m_painter(&image), m_clip(clip)
{
    m_painter.setClipRect(clip);
    m_painter.setRenderHint(QPainter::Antialiasing, false);
}

QRect SegmentPainter::segment(QPointF from, QPointF to, const CanvasPen &pen)
{
    const int width = std::max(1, pen.width);
    const QPointF a = penCentre(from, width);
    const QPointF b = penCentre(to, width);
    // A zero-length line paints nothing, and a pen's own round caps come out a pixel short at
    // whole-pixel positions: each end of a segment is an explicit dot of the pen's width, the
    // body a flat-ended line between the two.
    if (a != b) {
        // A new QPen costs an allocation: the painter's is kept while the pen stays the same.
        const QPen &current = m_painter.pen();
        if (current.color() != pen.color || current.width() != width ||
            current.capStyle() != Qt::FlatCap)
            m_painter.setPen(QPen(pen.color, width, Qt::SolidLine, Qt::FlatCap, Qt::RoundJoin));
        m_painter.drawLine(a, b); // its start is the dot the previous segment or the press left
    }
    paintDot(m_painter, b, width, pen.color);

    const int pad = width / 2 + 2;
    const QRect span = QRectF(from, to).normalized().toAlignedRect();
    return span.adjusted(-pad, -pad, pad, pad).intersected(m_clip);
}

QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip)
{
    return SegmentPainter(image, clip).segment(from, to, pen);
}
