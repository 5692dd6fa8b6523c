#pragma once

#include <QColor>
#include <QImage>
#include <QSize>

// The pictures kept behind a window's controls (its stretched background, a panel's piece of it)
// are opaque: three bytes a pixel show them exactly, where a pixmap takes four.
inline QImage opaquePicture(QSize size, const QColor &fill)
{
    QImage picture(size, QImage::Format_RGB888);
    picture.fill(fill);
    return picture;
}
