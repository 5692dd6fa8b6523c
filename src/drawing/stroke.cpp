#include "drawing/stroke.h"

#include <QImage>
#include <QPainter>
#include <QPen>
#include <cmath>

QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip)
{
    const int width = std::max(1, pen.width);
    QPainter painter(&image);
    painter.setClipRect(clip);
    painter.setRenderHint(QPainter::Antialiasing, false);
    painter.setPen(QPen(pen.color, width, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    if (from == to)
        painter.drawPoint(from);
    else
        painter.drawLine(from, to);

    const int pad = width / 2 + 2;
    const QRect span = QRectF(from, to).normalized().toAlignedRect();
    return span.adjusted(-pad, -pad, pad, pad).intersected(clip);
}
