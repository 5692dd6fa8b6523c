#pragma once

#include <QRectF>
#include <QSize>
#include <QSizeF>

// The drawing window's arrangement for a client area: one margin that grows with the width, the
// toolbar panel at the bottom left, the 4:3 canvas in the remaining width at the bottom right,
// a frame around it, the logo at the top right and the notice line at the bottom left.
struct DrawLayout
{
    int margin = 0;
    QRectF panel;
    QRectF canvas;
    QRectF frame;
    bool canvasByHeight = false; // the width's canvas would reach the logo: sized by the height
    bool stretchLogos = false;
    QRectF logo; // both logos take this place
    QPointF copyright;
};

inline constexpr QSizeF kPanelSize(169, 289);
inline constexpr QSizeF kLogoSize(585, 67);
inline constexpr QSize kDesignClientSize(829, 624);
// The smallest client area at which the arrangement holds: the canvas stays at least as large as
// the large lesson preview (400 x 300), and neither the panel nor a notice line up to 16 pixels
// high meets the logo, the canvas or each other; and it fits a netbook's 1024 x 600 screen.
inline constexpr QSize kSmallestClientSize(720, 480);

// `logoStretched` tells whether an earlier pass stretched the logos, `logoSize` their current
// size; `copyrightHeight` is the notice label's own height.
DrawLayout computeDrawLayout(int width, int height, QSizeF logoSize, bool logoStretched,
                             double copyrightHeight);
