#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>

class QImage;

// The pen of the canvas: a colour and a width in pixels, with round ends.
struct CanvasPen
{
    QColor color = Qt::black;
    int width = 1;
};

// A painter kept open on an image for many segments, cut off at `clip`: opening a painter costs
// more than a short segment itself, and a stroke draws one segment at every mouse move. While it
// is open, nothing else may paint on the image.
class SegmentPainter
{
public:
    SegmentPainter(QImage &image, const QRect &clip);

    // Draws the line from `from` to `to` and returns the rectangle of pixels it may have touched.
    // A line whose ends coincide leaves a dot of the pen's width: a zero-length line paints
    // nothing, so the dot is drawn explicitly.
    QRect segment(QPointF from, QPointF to, const CanvasPen &pen);

private:
    QPainter m_painter;
    QRect m_clip;
};

// One segment drawn with a painter of its own (see SegmentPainter::segment).
QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip);
