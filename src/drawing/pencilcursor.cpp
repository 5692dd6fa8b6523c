/*
 * Supplies the canvas's pencil cursor, painting a 32 by 32 substitute when the embedded image is
 * absent or cannot be decoded.
 */
#include "drawing/pencilcursor.h"

#include <QImage>
#include <QPainter>
#include <QPixmap>
#include <QPolygonF>

QPixmap drawnPencil()
{
    QImage image(32, 32, QImage::Format_ARGB32);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    // The pencil lies along the diagonal, tip at the top left.
    p.translate(0.5, 0.5);
    // Along the turned x axis the eraser ends at 37, about 26 pixels right and down, so even with
    // the half width of 3.5 nothing is cut off.
    p.rotate(45);
    const QColor outline(40, 30, 20);
    p.setPen(QPen(outline, 1.2));
    p.setBrush(QColor(240, 200, 150)); // sharpened wood
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(9, -3.5), QPointF(9, 3.5)}));
    p.setBrush(QColor(250, 200, 40)); // yellow body
    p.drawRect(QRectF(9, -3.5, 22, 7));
    p.setBrush(QColor(240, 130, 150)); // eraser
    p.drawRect(QRectF(31, -3.5, 6, 7));
    p.setPen(Qt::NoPen);
    p.setBrush(QColor(30, 30, 30)); // graphite
    p.drawPolygon(QPolygonF({QPointF(0, 0), QPointF(3.5, -1.4), QPointF(3.5, 1.4)}));
    p.end();
    // Antialiasing covers the corner pixel only partly; setting it makes the hot spot opaque.
    image.setPixelColor(0, 0, QColor(30, 30, 30));
    return QPixmap::fromImage(image);
}

QCursor pencilCursor()
{
    const QImage resource(QStringLiteral(":/cursor/101.cur"));
    if (!resource.isNull())
        return QCursor(QPixmap::fromImage(resource), 0, 0);
    return QCursor(drawnPencil(), 0, 0);
}
