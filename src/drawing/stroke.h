#pragma once

#include <QColor>
#include <QPainter>
#include <QPointF>
#include <QRect>
#include <optional>

class QImage;

// The pen of the canvas: a colour and a width in pixels, with round ends.
struct CanvasPen
{
    QColor color = Qt::black;
    int width = 1;
};

// Draws the segments of strokes into an image, cut off at `clip`. A stroke draws one segment at
// every mouse move, so a segment is cheap: its pixels are found row by row and written straight
// into the image where it holds 32-bit pixels at one pixel per unit. Elsewhere (another format, a
// scaled image, a colour that is not opaque) the same rows go through a painter, opened at the
// first of them and kept for the rest. While it is open, nothing else may paint on the image.
class SegmentPainter
{
public:
    SegmentPainter(QImage &image, const QRect &clip);

    // Draws the line from `from` to `to` and returns the rectangle of pixels it may have touched.
    // A line whose ends coincide leaves a dot of the pen's width.
    QRect segment(QPointF from, QPointF to, const CanvasPen &pen);

private:
    // How the segment being drawn fills its rows: its colour, and where its pixels go when they
    // are written straight.
    struct Fill
    {
        QColor color;
        bool direct = false;
        QRgb value = 0;
        uchar *bits = nullptr;
        qsizetype bytesPerLine = 0;
    };

    // Fills the pixels `left` to `right` of row `y`, cut off at the clip.
    void fillRow(const Fill &fill, int y, int left, int right);

    QImage &m_image;
    QRect m_clip;
    bool m_writesPixels = false; // straight into the image, or through m_painter
    QRect m_pixelClip;           // the clip within the image, where pixels are written straight
    std::optional<QPainter> m_painter;
};

// One segment drawn with a segment painter of its own (see SegmentPainter::segment).
QRect drawSegment(QImage &image, QPointF from, QPointF to, const CanvasPen &pen, const QRect &clip);
