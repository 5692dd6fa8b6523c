#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

// The palette window's arithmetic: its default place and the program's colour values.
namespace PaletteGeometry {

// 80 % of the free width (of the drawing window's client area) from the left and half the
// window's own height from the top, in twips, halves rounded to even.
QPoint defaultPosition(qint32 screenWidthTwips, qint32 windowWidthTwips, qint32 windowHeightTwips);

// A colour as the program stores it: 0x00BBGGRR.
qint32 vbFromColor(const QColor &color);

} // namespace PaletteGeometry
