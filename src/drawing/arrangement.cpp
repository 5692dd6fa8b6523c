#include "drawing/arrangement.h"

#include "drawing/drawlayout.h"

#include <algorithm>
#include <array>
#include <numeric>

namespace Arrangement {

namespace {

// The notice line's height does not move anything a floating window must keep clear of.
constexpr double kNoticeHeight = 16;

double canvasArea(QSize client)
{
    const DrawLayout l =
        computeDrawLayout(client.width(), client.height(), kLogoSize, false, kNoticeHeight);
    return l.canvas.width() * l.canvas.height();
}

// How much covering the canvas and the logo weighs, where a floating window must cover one.
std::vector<Weighed> coverWeights(const QRect &canvas, const QRect &logo)
{
    return {{canvas, 4}, {logo, 1}};
}

bool meetsAny(const QRect &r, const std::vector<QRect> &obstacles)
{
    return std::any_of(obstacles.begin(), obstacles.end(),
                       [&](const QRect &o) { return r.intersects(o); });
}

// The floating windows around and over a drawing window's client area: the lesson window in a
// corner of the screen's left side first, as the course is read from the left; the palette
// below it, else beside it, else in a corner.
std::optional<Placed> placeFloating(const QRect &client, const Request &r, QSize lesson,
                                    bool logoToo)
{
    const std::vector<QRect> obstacles = coveredParts(client, r.frame, logoToo);
    const QRect &a = r.available;
    const std::array lessonWanted{a.topLeft(), QPoint(a.left(), a.bottom()), a.topRight(),
                                  QPoint(a.right(), a.bottom())};
    // A palette not shown takes no room, but is given a place where it has one.
    std::optional<Placed> lessonOnly;
    for (QPoint wanted : lessonWanted) {
        const std::optional<QPoint> at = freePlace(lesson, a, obstacles, wanted);
        if (!at)
            return std::nullopt; // no place at all: another wish changes nothing
        const QRect placed(*at, lesson);
        std::vector<QRect> withLesson = obstacles;
        withLesson.push_back(placed);
        for (QPoint near :
             {placed.bottomLeft() + QPoint(0, 1), placed.topRight() + QPoint(1, 0),
              placed.topLeft() - QPoint(0, r.palette.height()), a.topLeft(), a.bottomRight()}) {
            if (const std::optional<QPoint> p = freePlace(r.palette, a, withLesson, near))
                return Placed{*at, *p};
        }
        if (!r.paletteShown && !lessonOnly)
            lessonOnly = Placed{*at, std::nullopt};
    }
    return lessonOnly;
}

// The client lengths tried along one axis: the designed one, and what is left when the
// floating windows take `away` of the screen beside the window, each within the window's
// smallest and designed lengths; longest first.
std::vector<int> lengths(int available, int design, int smallest, std::initializer_list<int> away)
{
    std::vector<int> all{design};
    for (int taken : away)
        all.push_back(std::clamp(available - taken, smallest, design));
    std::sort(all.begin(), all.end(), std::greater<>());
    all.erase(std::unique(all.begin(), all.end()), all.end());
    return all;
}

std::optional<Result> arrangeAvoiding(const Request &r, bool logoToo, bool maximised)
{
    const QSize framing(r.frame.left() + r.frame.right(), r.frame.top() + r.frame.bottom());
    const QSize room = r.available.size() - framing;
    std::vector<bool> sizes{r.lessonLargeWanted};
    if (r.lessonMayShrink && r.lessonLargeWanted)
        sizes.push_back(false);
    std::optional<Result> chosen;
    for (bool large : sizes) {
        const QSize lesson = large ? r.lessonLarge : r.lessonSmall;
        const QSize p = r.paletteShown ? r.palette : QSize(0, 0);
        std::optional<Result> best;
        const auto consider = [&](const QRect &client) {
            const double area = canvasArea(client.size());
            if (best && area <= best->canvasArea)
                return;
            if (const std::optional<Placed> placed = placeFloating(client, r, lesson, logoToo))
                best = Result{r.available,    client,          r.frame, maximised, large,
                              placed->lesson, placed->palette, area,    !logoToo};
        };
        if (maximised) {
            consider(r.available - r.frame);
        } else {
            const int lw = lesson.width(), lh = lesson.height();
            const QRect a = r.available;
            for (int w :
                 lengths(room.width(), kDesignClientSize.width(), kSmallestClientSize.width(),
                         {0, lw, p.width(), std::max(lw, p.width()), lw + p.width()}))
                for (int h : lengths(
                         room.height(), kDesignClientSize.height(), kSmallestClientSize.height(),
                         {0, lh, p.height(), std::max(lh, p.height()), lh + p.height()})) {
                    if (w > room.width() || h > room.height())
                        continue;
                    const QSize framed = QSize(w, h) + framing;
                    const int right = a.right() + 1 - framed.width();
                    const int bottom = a.bottom() + 1 - framed.height();
                    for (QPoint corner : {QPoint(right, a.top()), QPoint(a.left(), a.top()),
                                          QPoint(right, bottom), QPoint(a.left(), bottom)})
                        consider(
                            QRect(corner + QPoint(r.frame.left(), r.frame.top()), QSize(w, h)));
                }
        }
        if (best && (!chosen || best->canvasArea > chosen->canvasArea * 1.2))
            chosen = best;
    }
    return chosen;
}

} // namespace

std::vector<QRect> coveredParts(const QRect &client, const QMargins &frame, bool logoToo)
{
    const DrawLayout l =
        computeDrawLayout(client.width(), client.height(), kLogoSize, false, kNoticeHeight);
    const QPoint at = client.topLeft();
    std::vector<QRect> parts{QRect(client.left() - frame.left(), client.top() - frame.top(),
                                   client.width() + frame.left() + frame.right(), frame.top()),
                             l.panel.toAlignedRect().translated(at),
                             l.frame.toAlignedRect().translated(at)};
    if (logoToo)
        parts.push_back(l.logo.toAlignedRect().translated(at));
    return parts;
}

std::optional<QPoint> freePlace(QSize size, const QRect &area, const std::vector<QRect> &obstacles,
                                QPoint wanted)
{
    return leastCovering(size, area, obstacles, {}, wanted);
}

std::optional<QPoint> leastCovering(QSize size, const QRect &area, const std::vector<QRect> &hard,
                                    const std::vector<Weighed> &soft, QPoint wanted)
{
    // A place nearest to the wish among those that cover the least touches the area's edges or
    // an obstacle's on both axes, or lies on the wish itself on one of them.
    std::vector<int> xs{wanted.x(), area.left(), area.right() + 1 - size.width()};
    std::vector<int> ys{wanted.y(), area.top(), area.bottom() + 1 - size.height()};
    const auto edgesOf = [&](const QRect &o) {
        xs.push_back(o.right() + 1);
        xs.push_back(o.left() - size.width());
        ys.push_back(o.bottom() + 1);
        ys.push_back(o.top() - size.height());
    };
    for (const QRect &o : hard)
        edgesOf(o);
    for (const Weighed &o : soft)
        edgesOf(o.part);
    std::optional<QPoint> best;
    qint64 least = 0, nearest = 0;
    for (int x : xs)
        for (int y : ys) {
            const QRect r(QPoint(x, y), size);
            if (!area.contains(r) || meetsAny(r, hard))
                continue;
            qint64 covered = 0;
            for (const Weighed &o : soft) {
                const QRect common = r.intersected(o.part);
                covered += qint64(common.width()) * common.height() * o.weight;
            }
            const qint64 dx = x - wanted.x(), dy = y - wanted.y();
            const qint64 distance = dx * dx + dy * dy;
            if (!best || covered < least || (covered == least && distance < nearest)) {
                best = QPoint(x, y);
                least = covered;
                nearest = distance;
            }
        }
    return best;
}

bool roomAround(const QRect &frame, const Request &r)
{
    const QSize lesson = r.lessonLargeWanted ? r.lessonLarge : r.lessonSmall;
    const std::optional<QPoint> at = freePlace(lesson, r.available, {frame}, frame.topLeft());
    if (!at || !r.paletteShown)
        return at.has_value();
    return freePlace(r.palette, r.available, {frame, QRect(*at, lesson)}, frame.topLeft())
        .has_value();
}

// The rule: every window lies whole on the screen's work area, no floating window lies over
// another or over the drawing window's title bar, toolbar panel (with the flags), canvas or
// logo, and of the arrangements that hold, the one with the largest canvas is taken. The
// drawing window is tried at its designed size and smaller, down to its smallest, by the room
// the floating windows take beside it or above it, in each corner of the screen. Where no
// arrangement keeps the logo clear, the logo may be covered; where none holds at all, the
// drawing window is maximised; and where even that does not hold with the largest frame a
// window manager is taken to draw, the same again with a slim frame. The lesson window keeps its
// size unless it may shrink and its small size gives a canvas more than a fifth larger.
std::optional<Result> arrange(const Request &request)
{
    Request slim = request;
    slim.frame = kSlimFrame;
    for (const Request &r : {request, slim})
        for (bool maximised : {false, true})
            for (bool logoToo : {true, false})
                if (std::optional<Result> found = arrangeAvoiding(r, logoToo, maximised))
                    return found;
    return std::nullopt;
}

std::optional<Placed> placeAround(const QRect &client, const Request &request, bool lessonLarge)
{
    const QSize lesson = lessonLarge ? request.lessonLarge : request.lessonSmall;
    for (bool logoToo : {true, false})
        if (std::optional<Placed> placed = placeFloating(client, request, lesson, logoToo))
            return placed;
    return std::nullopt;
}

std::optional<QPoint> placeOver(const QRect &window, const std::vector<QRect> &parts,
                                const QRect &available, const std::vector<QRect> &others)
{
    std::vector<QRect> obstacles = parts;
    obstacles.insert(obstacles.end(), others.begin(), others.end());
    if (available.contains(window) && !meetsAny(window, obstacles))
        return window.topLeft();
    if (const std::optional<QPoint> p =
            freePlace(window.size(), available, obstacles, window.topLeft()))
        return p;
    // The title bar, the toolbar and the other windows stay free; of the canvas and the logo,
    // as little as can be is covered, the canvas first.
    const QRect canvas = obstacles[2], logo = obstacles[3];
    obstacles.erase(obstacles.begin() + 2, obstacles.begin() + 4);
    return leastCovering(window.size(), available, obstacles, coverWeights(canvas, logo),
                         window.topLeft());
}

// On a small screen the window placed first takes the free parts, and the other may then have
// to cover much of the canvas (full screen on 1024 x 600, the lesson window takes the room above
// the toolbar that the palette would cover less from): each order is tried.
std::optional<std::vector<QPoint>> placeAllOver(const std::vector<QRect> &windows,
                                                const std::vector<QRect> &parts,
                                                const QRect &available)
{
    std::vector<std::size_t> order(windows.size());
    std::iota(order.begin(), order.end(), 0);
    std::optional<std::vector<QPoint>> best;
    qint64 least = 0;
    do {
        std::vector<QPoint> places(windows.size());
        std::vector<QRect> placed;
        qint64 covered = 0;
        for (std::size_t i : order) {
            const std::optional<QPoint> to = placeOver(windows[i], parts, available, placed);
            if (!to)
                break;
            placed.push_back(QRect(*to, windows[i].size()));
            places[i] = *to;
            for (const Weighed &w : coverWeights(parts[2], parts[3])) {
                const QRect common = placed.back().intersected(w.part);
                covered += qint64(common.width()) * common.height() * w.weight;
            }
        }
        if (placed.size() < windows.size()) {
            if (!best)
                return std::nullopt; // the order given already fails
            continue;
        }
        if (!best || covered < least) {
            best = places;
            least = covered;
        }
    } while (least > 0 && std::next_permutation(order.begin(), order.end()));
    return best;
}

} // namespace Arrangement
