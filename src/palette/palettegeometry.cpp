#include "palette/palettegeometry.h"

#include "base/vbtypes.h"

#include <QScreen>
#include <algorithm>

namespace PaletteGeometry {

QPoint defaultPosition(qint32 screenWidthTwips, qint32 windowWidthTwips, qint32 windowHeightTwips)
{
    return QPoint(int(roundHalfEven((double(screenWidthTwips) - windowWidthTwips) * 0.8)),
                  int(roundHalfEven(windowHeightTwips * 0.5)));
}

QPoint keptInside(const QRect &window, const QRect &area)
{
    const int x = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
    return QPoint(x, y);
}

qint32 twipsPerPixel(const QScreen *screen)
{
    const double dpi = screen ? screen->logicalDotsPerInchX() : 96.0;
    return dpi > 0 ? qint32(roundHalfEven(1440.0 / dpi)) : 15;
}

qint32 vbFromColor(const QColor &color)
{
    const QRgb rgb = color.rgb();
    return qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace PaletteGeometry
