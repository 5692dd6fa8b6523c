#pragma once

#include <QColor>
#include <QPoint>
#include <QRect>
#include <QtGlobal>

class QScreen;

// The palette window's arithmetic: its default place on the screen, keeping it on the screen,
// twips and the program's colour values.
namespace PaletteGeometry {

// 80 % of the free screen width from the left and half the window's own height from the top,
// in twips, halves rounded to even.
QPoint defaultPosition(qint32 screenWidthTwips, qint32 windowWidthTwips, qint32 windowHeightTwips);

// The window moved as little as needed to lie inside `area` (its top-left corner first, when
// the window is larger than the area).
QPoint keptInside(const QRect &window, const QRect &area);

// Twips per pixel of a screen, rounded to a whole number (15 at 96 dots per inch).
qint32 twipsPerPixel(const QScreen *screen);

// A colour as the program stores it: 0x00BBGGRR.
qint32 vbFromColor(const QColor &color);

} // namespace PaletteGeometry
