/*
 * Works out the palette's default place and packs colours, with no state kept between calls.
 */
#include "palette/palettegeometry.h"

#include "base/vbtypes.h"

namespace PaletteGeometry {

QPoint defaultPosition(qint32 screenWidthTwips, qint32 windowWidthTwips, qint32 windowHeightTwips)
{
    return QPoint(int(roundHalfEven((double(screenWidthTwips) - windowWidthTwips) * 0.8)),
                  int(roundHalfEven(windowHeightTwips * 0.5)));
}

qint32 vbFromColor(const QColor &color)
{
    const QRgb rgb = color.rgb();
    // The alpha is dropped: red 255, green 128, blue 0 give 0x000080FF.
    return qint32(qRed(rgb) | (qGreen(rgb) << 8) | (qBlue(rgb) << 16));
}

} // namespace PaletteGeometry
