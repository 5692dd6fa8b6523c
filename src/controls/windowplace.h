#pragma once

#include <QPoint>
#include <QRect>
#include <QSize>
#include <QtGlobal>
#include <optional>
#include <span>
#include <vector>

class QScreen;
class QString;

// Where the floating windows (the lesson window and the palette) go on the screen: twips, keeping
// a window inside the screen, and their places by the drawing window.
namespace WindowPlace {

// Twips per pixel at a resolution, rounded to a whole number (15 at 96 dots per inch).
qint32 twipsPerPixel(double dotsPerInch);
// The same for a screen's horizontal or vertical resolution; 15 without a screen.
qint32 twipsPerPixel(const QScreen *screen, Qt::Orientation orientation = Qt::Horizontal);

// A place on the screen in twips as pixels, halves rounded to the even neighbour.
QPoint pixelsFromTwips(QPoint twips, const QScreen *screen);

// `window` moved as little as needed to lie inside `area`; a window larger than the area keeps
// its top left corner in it.
QPoint keepInside(const QRect &window, const QRect &area);

// The top left corner of `window` kept inside the free area of the screen that holds its middle;
// of `fallback` (or the primary screen) where none does, as for a place on a monitor no longer
// there.
QPoint keptOnScreen(const QRect &window, const QScreen *fallback = nullptr);

// The most a window manager's title bar and borders are taken to add to a client area while the
// real frame is not known yet.
inline constexpr QSize kFrameAllowance(10, 40);

// The drawing window as the floating windows see it, all in screen pixels.
struct Surroundings
{
    QRect available;           // the free area of the drawing window's screen
    QRect frame;               // the drawing window with its title bar and borders
    QRect client;              // its client area
    QRect toolbar;             // its toolbar panel
    QRect canvas;              // its canvas with the frame around it
    std::vector<QRect> others; // floating windows already placed
    // Where the arrangement of the windows at the start puts the floating windows, on a screen
    // too small for the designed places.
    std::optional<QPoint> lessonPlace;
    std::optional<QPoint> palettePlace;
};

// The free area of `screen` (or the primary screen) as text, stored with the floating windows'
// places so that a place stored on another screen is known as such.
QString screenText(const QScreen *screen);
// Whether a floating window's stored place `window` gives way to its default: it was stored on
// another screen than `screen` (by the text `storedScreen` stored with it; a place stored with
// none, by an earlier version, is taken to be of this screen) and would now lie over `canvas`.
bool storedPlaceGivesWay(const QRect &window, const QString &storedScreen, const QScreen *screen,
                         const QRect &canvas);

// A screen's free area with no drawing window on it (before it is loaded).
Surroundings screenOnly(const QScreen *screen);

enum class Side { Left, Right, Above, Below };

// The default place of a floating window of `size`. Beside the drawing window, on the first of
// `sides` with room on the screen; otherwise over the drawing window at `designed`, but never
// over its title bar or its toolbar panel, and where it can be, clear of the other floating
// windows.
QPoint defaultPlace(QSize size, QPoint designed, std::span<const Side> sides,
                    const Surroundings &around);

// `window` again after the drawing window changed its size or state: where it is, if that is on
// the screen and clear of the title bar and the toolbar panel, else the nearest place that is.
QPoint clearPlace(const QRect &window, const Surroundings &around);

} // namespace WindowPlace
