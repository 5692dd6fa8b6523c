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

    // The canvas takes the width left beside the panel. On a window wider than 4:3 that canvas
    // would grow up under the logo and off the top: it is then as high as fits between a margin
    // below the logo and the margin at the bottom, and 4:3 from that height.
    double canvasWidth = W - 3 * m - kPanelSize.width();
    double canvasHeight = canvasWidth * 0.75;
    const double highestTop = l.logo.bottom() + m;
    if (H - canvasHeight - m < highestTop) {
        l.canvasByHeight = true;
        canvasHeight = H - m - highestTop;
        canvasWidth = canvasHeight / 0.75;
    }
    l.canvas = QRectF(W - canvasWidth - m, H - canvasHeight - m, canvasWidth, canvasHeight);
    l.frame = QRectF(l.canvas.left() - 0.3 * m, l.canvas.top() - 0.3 * m, canvasWidth + 0.6 * m,
                     canvasHeight + 0.6 * m);
    l.copyright = QPointF(m, H - 2 * copyrightHeight);
    return l;
}
