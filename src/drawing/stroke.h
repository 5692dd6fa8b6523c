#pragma once

#include <QColor>
#include <QPointF>
#include <QRect>

class QImage;

// The pen of the canvas: a colour and a width in pixels, with round ends.
struct CanvasPen
{
    QColor color = Qt::black;
    int width = 1;
};

// Draws the line from `from` to `to` into the image, cut off at `clip`, and returns the rectangle
// of pixels it may have touched. A line whose ends coincide leaves a dot of the pen's width: a
// zero-length line paints nothing, so the dot is drawn explicitly.
QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip);
