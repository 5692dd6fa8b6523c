#pragma once

#include <QColor>
#include <QImage>
#include <QPainter>
#include <QRectF>
#include <QSize>

// The large pictures kept behind a window's controls (its background stretched to the window) are
// opaque: three bytes a pixel show them exactly, where a pixmap takes four.
inline constexpr QImage::Format kOpaquePictureFormat = QImage::Format_RGB888;

inline QImage opaquePicture(QSize size, const QColor &fill)
{
    QImage picture(size, kOpaquePictureFormat);
    picture.fill(fill);
    return picture;
}

// Draws the part `source` of `picture` (in its own pixels) into `target`. A painter converts a
// picture of three-byte pixels whole before it draws any of it, so it is handed only the pixels
// the part covers, without a copy; what reaches past the picture is not drawn.
inline void drawPicturePart(QPainter &painter, const QRectF &target, const QImage &picture,
                            const QRectF &source)
{
    const QRect covered = source.toAlignedRect() & picture.rect();
    if (covered.isEmpty() || source.isEmpty())
        return;
    const QImage part(picture.constScanLine(covered.top()) + covered.left() * (picture.depth() / 8),
                      covered.width(), covered.height(), picture.bytesPerLine(), picture.format());
    const qreal sx = target.width() / source.width();
    const qreal sy = target.height() / source.height();
    painter.drawImage(QRectF(target.left() + (covered.left() - source.left()) * sx,
                             target.top() + (covered.top() - source.top()) * sy,
                             covered.width() * sx, covered.height() * sy),
                      part);
}
