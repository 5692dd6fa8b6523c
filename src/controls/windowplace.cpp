/*
 * Works out top left corners for floating windows in screen pixels, keeping no state between
 * calls. defaultPlace tries the sides of the drawing window first; it and clearPlace fall back on
 * the candidates of overTheWindow, already pulled onto the screen by keepInside, and let best pick
 * one by allowed and overlap. QRect's right and bottom are the last pixel inside, hence the + 1
 * where a neighbour or a far edge is computed.
 */
#include "controls/windowplace.h"

#include "base/vbtypes.h"

#include <QGuiApplication>
#include <QScreen>
#include <QString>
#include <algorithm>
#include <limits>

namespace WindowPlace {

qint32 twipsPerPixel(double dotsPerInch)
{
    // A resolution of zero or less skips the division and gives 15; 120 dots per inch give 12, and
    // 110 give 13 (from 13.09).
    return dotsPerInch > 0 ? qint32(roundHalfEven(1440.0 / dotsPerInch)) : 15;
}

qint32 twipsPerPixel(const QScreen *screen, Qt::Orientation orientation)
{
    if (!screen)
        return 15;
    return twipsPerPixel(orientation == Qt::Horizontal ? screen->logicalDotsPerInchX()
                                                       : screen->logicalDotsPerInchY());
}

QPoint pixelsFromTwips(QPoint twips, const QScreen *screen)
{
    return QPoint(int(roundHalfEven(double(twips.x()) / twipsPerPixel(screen, Qt::Horizontal))),
                  int(roundHalfEven(double(twips.y()) / twipsPerPixel(screen, Qt::Vertical))));
}

QString screenText(const QScreen *screen)
{
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    const QRect a = screen ? screen->availableGeometry() : QRect();
    // Built from the free area, so a panel that moves or grows changes the text even on the same
    // monitor. With no screen at all it is 0,0,0,0.
    return QStringLiteral("%1,%2,%3,%4").arg(a.x()).arg(a.y()).arg(a.width()).arg(a.height());
}

bool storedPlaceGivesWay(const QRect &window, const QString &storedScreen, const QScreen *screen,
                         const QRect &canvas)
{
    return !storedScreen.isEmpty() && storedScreen != screenText(screen) &&
           window.intersects(canvas);
}

Surroundings screenOnly(const QScreen *screen)
{
    Surroundings around;
    if (!screen)
        screen = QGuiApplication::primaryScreen();
    // With frame and client both filling the free area, no side passes in defaultPlace, and the
    // assumed title bar lies above the area, where it blocks nothing.
    if (screen)
        around.available = around.frame = around.client = screen->availableGeometry();
    return around;
}

QPoint keepInside(const QRect &window, const QRect &area)
{
    // The outer max lets the left edge win: in an area from 0 to 1919 a window 400 wide at 1700
    // goes to 1520, while one 2000 wide gets -80 from the min and ends at 0.
    const int x = std::max(area.left(), std::min(window.left(), area.right() + 1 - window.width()));
    const int y = std::max(area.top(), std::min(window.top(), area.bottom() + 1 - window.height()));
    return QPoint(x, y);
}

QPoint keptOnScreen(const QRect &window, const QScreen *fallback)
{
    const QScreen *s = QGuiApplication::screenAt(window.center());
    if (!s)
        s = fallback ? fallback : QGuiApplication::primaryScreen();
    return s ? keepInside(window, s->availableGeometry()) : window.topLeft();
}

namespace {

// The band above the client area: the title bar, or where it will be while the frame is not
// known yet.
QRect titleBar(const Surroundings &around)
{
    // A frame top equal to the client top means that no title bar is known yet; with the client at
    // 100 the band then covers rows 60 to 99.
    const int top = around.frame.top() < around.client.top()
                        ? around.frame.top()
                        : around.client.top() - kFrameAllowance.height();
    return QRect(QPoint(around.frame.left(), top),
                 QPoint(around.frame.right(), around.client.top() - 1));
}

bool allowed(const QRect &window, const Surroundings &around)
{
    return around.available.contains(window) && !window.intersects(titleBar(around)) &&
           !window.intersects(around.toolbar);
}

qint64 overlap(const QRect &window, const Surroundings &around)
{
    qint64 area = 0;
    for (const QRect &other : around.others) {
        const QRect common = window.intersected(other);
        area += qint64(common.width()) * common.height();
    }
    return area;
}

// The first candidate that is allowed and clear of the other windows, else the allowed one that
// covers the least of them; `fallback` where none is allowed.
QPoint best(const std::vector<QRect> &candidates, const Surroundings &around, QPoint fallback)
{
    const QRect *chosen = nullptr;
    qint64 least = std::numeric_limits<qint64>::max();
    for (const QRect &c : candidates) {
        if (!allowed(c, around))
            continue;
        const qint64 covered = overlap(c, around);
        if (covered == 0)
            return c.topLeft();
        // Strictly less, so that on a tie the earlier candidate stays: the order of the list is
        // the order of preference.
        if (covered < least) {
            least = covered;
            chosen = &c;
        }
    }
    return chosen ? chosen->topLeft() : fallback;
}

// Places over the drawing window, from `start`: lowered below the title bar, moved right of the
// toolbar panel, below each of the other windows, into the client area's bottom right corner.
std::vector<QRect> overTheWindow(QRect start, const Surroundings &around)
{
    const auto inside = [&](QRect r) {
        r.moveTopLeft(keepInside(r, around.available));
        return r;
    };
    std::vector<QRect> tops;
    QRect lowered = start;
    lowered.moveTop(std::max(start.top(), around.client.top()));
    tops.push_back(lowered);
    for (const QRect &other : around.others) {
        QRect below = lowered;
        below.moveTop(other.bottom() + 1);
        tops.push_back(below);
    }
    std::vector<QRect> candidates;
    // The space left of the toolbar is repeated on its right: a client at 100 and a toolbar from
    // 108 to 167 give a gap of 8 and a left edge of 176.
    const int gap = std::max(0, around.toolbar.left() - around.client.left());
    for (QRect r : tops) {
        candidates.push_back(inside(r));
        r.moveLeft(around.toolbar.right() + 1 + gap);
        candidates.push_back(inside(r));
    }
    QRect corner = start;
    corner.moveBottomRight(around.client.bottomRight());
    candidates.push_back(inside(corner));
    return candidates;
}

} // namespace

QPoint defaultPlace(QSize size, QPoint designed, std::span<const Side> sides,
                    const Surroundings &around)
{
    const QRect start(designed, size);
    const QRect &f = around.frame;
    for (Side side : sides) {
        QRect r = start;
        switch (side) {
        case Side::Left:
            r.moveTopLeft(QPoint(f.left() - size.width(), around.client.top()));
            break;
        case Side::Right:
            r.moveTopLeft(QPoint(f.right() + 1, around.client.top()));
            break;
        case Side::Above:
            r.moveTop(f.top() - size.height());
            break;
        case Side::Below:
            r.moveTop(f.bottom() + 1);
            break;
        }
        // Where a side lacks room, this slides the window back over the frame and the test below
        // rejects it: on a screen starting at 0, a frame at 300 and a width of 400 give -100,
        // moved to 0, which reaches column 399.
        r.moveTopLeft(keepInside(r, around.available));
        if (around.available.contains(r) && !r.intersects(f) && overlap(r, around) == 0)
            return r.topLeft();
    }
    const std::vector<QRect> over = overTheWindow(start, around);
    return best(over, around, over.front().topLeft());
}

QPoint clearPlace(const QRect &window, const Surroundings &around)
{
    // Lying over another floating window does not count here, so a window is not moved for that
    // alone.
    if (allowed(window, around))
        return window.topLeft();
    std::vector<QRect> candidates = overTheWindow(window, around);
    QRect kept = window;
    kept.moveTopLeft(keepInside(window, around.available));
    // Put first, the smallest shift wins if it is clear, and it is also the fallback when no
    // candidate is allowed.
    candidates.insert(candidates.begin(), kept);
    return best(candidates, around, candidates.front().topLeft());
}

} // namespace WindowPlace
