#pragma once

#include <QMargins>
#include <QPoint>
#include <QRect>
#include <QSize>
#include <optional>
#include <vector>

// The palette window's fixed size.
inline constexpr QSize kPaletteClientSize(626, 169);

// Where the drawing window and its two floating windows (the lesson window and the palette) go
// on a screen at the start, and where the floating windows go over a drawing window that fills
// the screen (maximised, full screen). All in screen pixels.
namespace Arrangement {

struct Request
{
    QRect available; // the screen's work area, less its panels
    // The drawing window's title bar and borders, the most a window manager is taken to draw
    // while the real frame is not known. Where no arrangement holds with it, one is worked out
    // for a slim frame; the floating windows are placed again once the real frame is known.
    QMargins frame;
    QSize lessonLarge; // the lesson window at its large and small size
    QSize lessonSmall;
    bool lessonLargeWanted = true;
    bool lessonMayShrink = false; // the small size may be chosen (none chosen yet)
    QSize palette = kPaletteClientSize;
    bool paletteShown = true;
};

struct Result
{
    QRect available;               // the work area it was worked out for
    QRect client;                  // the drawing window's client area
    QMargins frame;                // the frame it was worked out for
    bool maximised = false;        // the drawing window fills the work area
    bool lessonLarge = true;       // the lesson window at its large size
    QPoint lesson;                 // the floating windows' top-left corners; none for a palette
    std::optional<QPoint> palette; // not shown that has no room
    double canvasArea = 0;         // of the canvas the arrangement leaves whole and uncovered
    bool logoCovered = false;      // the logo had to be left to be covered
};

// What a floating window must not lie over in a drawing window whose client area is `client`,
// in this order: its title bar (`frame` above the client), the toolbar panel with its flags,
// the canvas with its frame, and where `logoToo`, the logo.
std::vector<QRect> coveredParts(const QRect &client, const QMargins &frame, bool logoToo = true);

// A title bar and borders as slim as window managers draw them.
inline constexpr QMargins kSlimFrame(1, 24, 1, 1);

// The place for a window of `size` inside `area` that meets none of `obstacles`, nearest to
// `wanted`; none when there is no such place.
std::optional<QPoint> freePlace(QSize size, const QRect &area, const std::vector<QRect> &obstacles,
                                QPoint wanted);

// A part of a window that may be covered where nothing else will do, and how much its being
// covered weighs.
struct Weighed
{
    QRect part;
    int weight = 1;
};

// The place for a window of `size` inside `area` that meets none of `hard` and covers the least
// of `soft`, nearest to `wanted` among those; none when every place meets `hard`.
std::optional<QPoint> leastCovering(QSize size, const QRect &area, const std::vector<QRect> &hard,
                                    const std::vector<Weighed> &soft, QPoint wanted);

// Whether the floating windows fit on the screen beside the drawing window's `frame`, as the
// windows open on a screen large enough for the design.
bool roomAround(const QRect &frame, const Request &request);

// The arrangement that leaves the largest canvas whole and uncovered, every window whole on the
// screen and none over another; none when no arrangement does. The rule is written beside its
// definition.
std::optional<Result> arrange(const Request &request);

struct Placed
{
    QPoint lesson;
    std::optional<QPoint> palette;
};

// The floating windows placed around and over the drawing window's client area `client`
// (the frame that `request` gives around it), the lesson window at its large size or not; none
// where they do not both fit, also over the logo.
std::optional<Placed> placeAround(const QRect &client, const Request &request, bool lessonLarge);

// Where a floating window at `window` goes over a drawing window that fills the screen, whose
// `parts` are as coveredParts gives them (the logo too): where it is, if it lies over none of
// them and none of `others`; else the nearest place
// that does; else one clear of the title bar, the toolbar and `others` that covers the least of
// the canvas and the logo; none where no place is clear of those.
std::optional<QPoint> placeOver(const QRect &window, const std::vector<QRect> &parts,
                                const QRect &available, const std::vector<QRect> &others);

// Where the floating windows at `windows` go over a drawing window that fills the screen: each
// as placeOver gives it, clear of those placed before it, in the order given, or in another
// order where that covers less of the canvas and the logo (weighed as placeOver weighs them);
// the places in the order given. None where the order given leaves a window no place.
std::optional<std::vector<QPoint>> placeAllOver(const std::vector<QRect> &windows,
                                                const std::vector<QRect> &parts,
                                                const QRect &available);

} // namespace Arrangement
