#include "drawing/drawlayout.h"

#include "base/vbtypes.h"

DrawLayout computeDrawLayout(int width, int height, QSizeF logoSize, bool logoStretched,
                             double copyrightHeight)
{
    DrawLayout l;
    const double W = width;
    const double H = height;
    l.margin = int(roundHalfEven(W * 0.03));
    const double m = l.margin;

    l.panel = QRectF(QPointF(m, H - 1.5 * m - kPanelSize.height()), kPanelSize);

    const double canvasWidth = W - 3 * m - kPanelSize.width();
    const double canvasHeight = canvasWidth * 0.75;
    l.canvas = QRectF(W - canvasWidth - m, H - canvasHeight - m, canvasWidth, canvasHeight);
    l.frame = QRectF(l.canvas.left() - 0.3 * m, l.canvas.top() - 0.3 * m, canvasWidth + 0.6 * m,
                     canvasHeight + 0.6 * m);

    // The test compares single-precision values.
    const float wide = float(W * 0.35);
    const float free = float(W - 2 * m - logoSize.width());
    l.stretchLogos = logoStretched || wide > free;
    if (wide > free) {
        const QSizeF size(W * 0.6, W * 0.069);
        l.logo = QRectF(QPointF(W - m - size.width(), m), size);
    } else {
        l.logo = QRectF(QPointF(W - 2 * m - logoSize.width(), m), logoSize);
    }
    l.copyright = QPointF(m, H - 2 * copyrightHeight);
    return l;
}
