#include "base/resources.h"
#include "genart/artbuild.h"
#include "genart/lessons.h"
#include "genart/rle8.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureclip.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"

#include <QApplication>
#include <QFileInfo>
#include <QLabel>
#include <QtTest>

#include <algorithm>
#include <cmath>
#include <functional>
#include <map>
#include <vector>

// Whether every step of every lesson can be copied by a child, in the large preview and in the
// small one, judged on the pictures as the lesson window shows them: the step cut from the
// stored strip, scaled into the preview's inner area and the grid overlay on top.
//
// The new ink of a step is what it adds to the step before: the lines in the contrasting colour
// in steps 0 to 4; in the finished step, the dark outlines that were not there before (its colour
// fills are not judged). Each mark of the new ink is one connected line.
//
// The figures below were set by looking at the lesson window's small preview in screenshots:
namespace Legibility {
// A line thinner than this at the small size is broken up by the grid and hard to see.
constexpr double kMinStroke = 2.5;
// A mark that fits into a square of this side at the small size is a speck, not a shape.
constexpr int kMinDetail = 4;
// The paper inside a ring or a loop must stay open at least this wide and high at the small size,
// or the ring reads as a blob. (Pinholes under 8 pixels in the large preview are not holes.)
constexpr int kMinHole = 3;
constexpr int kPinhole = 8;
// Paper between the strokes of one mark narrower than about 2 pixels at the small size (a dense
// zigzag, teeth or a stick drawn as two close lines) fills in; more such pixels than this in one
// mark are too many. (The crown's points and the drum's cord have up to 24 and read well.)
constexpr int kMaxPinched = 30;
// In the large preview a new line within this distance of a grid line merges with it ...
constexpr int kGridNear = 2;
// ... and may do so for this long at most (a line that crosses the grid at 17 degrees or more
// stays under it).
constexpr int kMaxAlongGrid = 40;
// New ink within this distance of an earlier line lies on it, and may do so for this long at
// most in the large preview (a line that starts at an earlier one or crosses it touches it for
// about its width).
constexpr int kOnEarlierNear = 2;
constexpr int kMaxOnEarlier = 22;
// A step is a handful of things to copy: this many marks at most. Lines less than kJoin pixels
// apart in the large preview count as one mark, as a child copies them together: a pair of eyes,
// a row of buttons, the dots on a hem.
constexpr int kMaxMarks = 5;
constexpr int kJoin = 20;
// In the finished picture, dark paint wider than this in the large preview, or within this reach
// of the outlines, is a fill, not an outline.
constexpr double kMaxOutline = 11;
constexpr int kFillReach = 3;
} // namespace Legibility

namespace {

using namespace Legibility;

// How much of a pixel a kind of ink covers, 0 to 1, in one picture.
class Coverage
{
public:
    Coverage(int width, int height) : m_width(width), m_height(height), m_v(width * height, 0.f) {}
    int width() const { return m_width; }
    int height() const { return m_height; }
    float at(int x, int y) const
    {
        return x < 0 || y < 0 || x >= m_width || y >= m_height ? 0.f : m_v[y * m_width + x];
    }
    float &operator()(int x, int y) { return m_v[y * m_width + x]; }

private:
    int m_width;
    int m_height;
    std::vector<float> m_v;
};

float clamp01(double v)
{
    return float(std::clamp(v, 0.0, 1.0));
}

// Red lines over white: the green channel falls from 255 to 26 while red stays near 228, so red
// minus green grows from 0 to 202; the dark grey of earlier lines has none of it.
float redCover(QRgb p)
{
    return clamp01((qRed(p) - qGreen(p)) / 202.0);
}

// The dark grey of earlier lines (45, 45, 45) over white or red.
float darkCover(QRgb p)
{
    const double red = redCover(p);
    return clamp01((255 - qRed(p) - 27 * red) / 210.0);
}

// Outlines of the finished picture over its fills: dark and without colour.
float outlineCover(QRgb p)
{
    const int high = std::max({qRed(p), qGreen(p), qBlue(p)});
    const int low = std::min({qRed(p), qGreen(p), qBlue(p)});
    if (high - low > 40)
        return 0.f;
    return clamp01((150 - high) / 90.0);
}

Coverage coverage(const QImage &image, const std::function<float(QRgb)> &of)
{
    Coverage c(image.width(), image.height());
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        for (int x = 0; x < image.width(); ++x)
            c(x, y) = of(line[x]);
    }
    return c;
}

// One step as a preview shows it.
struct Shown
{
    QImage plain; // the inner area, as painted
    QImage grid;  // the same with the grid overlay on top
    double scale; // of the inner area to the 400 × 300 step
};

// Paints the step into the program's preview box at the given size and takes the picture back,
// without and with the grid.
Shown show(const QImage &step, bool large)
{
    PreviewBox box;
    const QSize outer = LessonLayout::previewOuterSize(large);
    box.setOuterSize(outer);
    // Placed as the lesson window places it: from the inner corner, with the outer size.
    box.imgGitter()->setGeometry(QRect(QPoint(0, 0), outer));
    box.paintPicture(step, box.innerSize());
    const QRect inner(QPoint(LessonLayout::kPreviewBorder, LessonLayout::kPreviewBorder),
                      box.innerSize());
    Shown shown;
    shown.plain = box.image().convertToFormat(QImage::Format_RGB32);
    box.imgGitter()->show();
    shown.grid = box.grab(inner).toImage().convertToFormat(QImage::Format_RGB32);
    shown.scale = double(box.innerSize().width()) / kStepWidth;
    return shown;
}

// The pixels where the grid lies over the picture.
std::vector<bool> gridMask(const Shown &shown)
{
    std::vector<bool> mask(shown.plain.width() * shown.plain.height());
    for (int y = 0; y < shown.plain.height(); ++y) {
        for (int x = 0; x < shown.plain.width(); ++x)
            mask[y * shown.plain.width() + x] = shown.plain.pixel(x, y) != shown.grid.pixel(x, y);
    }
    return mask;
}

// Connected pieces of the pixels with at least `threshold` coverage, 8-neighbours joined.
struct Pieces
{
    std::vector<int> label; // -1 outside every piece
    std::vector<std::vector<QPoint>> pixels;
};

Pieces pieces(int width, int height, const std::function<bool(int, int)> &inside)
{
    Pieces result;
    result.label.assign(width * height, -1);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x) {
            if (result.label[y * width + x] >= 0 || !inside(x, y))
                continue;
            const int id = int(result.pixels.size());
            result.pixels.emplace_back();
            std::vector<QPoint> todo{QPoint(x, y)};
            result.label[y * width + x] = id;
            while (!todo.empty()) {
                const QPoint p = todo.back();
                todo.pop_back();
                result.pixels[id].push_back(p);
                for (int dy = -1; dy <= 1; ++dy) {
                    for (int dx = -1; dx <= 1; ++dx) {
                        const int nx = p.x() + dx;
                        const int ny = p.y() + dy;
                        if (nx < 0 || ny < 0 || nx >= width || ny >= height ||
                            result.label[ny * width + nx] >= 0 || !inside(nx, ny))
                            continue;
                        result.label[ny * width + nx] = id;
                        todo.push_back(QPoint(nx, ny));
                    }
                }
            }
        }
    }
    return result;
}

QRect bounds(const std::vector<QPoint> &points)
{
    QRect r(points.front(), points.front());
    for (const QPoint &p : points)
        r |= QRect(p, p);
    return r;
}

// The width of a line through (x, y): the least sum of coverage across it, over four directions.
double localWidth(const Coverage &c, int x, int y)
{
    static const int dirs[4][2] = {{1, 0}, {0, 1}, {1, 1}, {1, -1}};
    double best = 1e9;
    for (const auto &d : dirs) {
        double sum = c.at(x, y);
        for (int sign : {-1, 1}) {
            for (int i = 1; i < 16; ++i) {
                const float v = c.at(x + sign * i * d[0], y + sign * i * d[1]);
                if (v < 0.02f)
                    break;
                sum += v;
            }
        }
        if (d[0] != 0 && d[1] != 0)
            sum *= std::sqrt(2.0);
        best = std::min(best, sum);
    }
    return best;
}

double medianWidth(const Coverage &c, const std::vector<QPoint> &points)
{
    std::vector<double> widths;
    for (const QPoint &p : points) {
        if (c.at(p.x(), p.y()) >= 0.5f)
            widths.push_back(localWidth(c, p.x(), p.y()));
    }
    if (widths.empty())
        return 0;
    std::nth_element(widths.begin(), widths.begin() + widths.size() / 2, widths.end());
    return widths[widths.size() / 2];
}

// The clear pieces (4-neighbours) that ink encloses within a box, each with its size and bounds.
std::vector<std::pair<int, QRect>> holes(const Coverage &ink, const QRect &box)
{
    const QRect r = box.adjusted(-1, -1, 1, 1);
    std::vector<int> seen(r.width() * r.height(), 0);
    const auto index = [&](int x, int y) { return (y - r.top()) * r.width() + (x - r.left()); };
    const auto clear = [&](int x, int y) { return ink.at(x, y) < 0.5f; };
    std::vector<std::pair<int, QRect>> found;
    for (int pass = 0; pass < 2; ++pass) {
        for (int y = r.top(); y <= r.bottom(); ++y) {
            for (int x = r.left(); x <= r.right(); ++x) {
                const bool edge =
                    x == r.left() || x == r.right() || y == r.top() || y == r.bottom();
                // First the paper around the mark, from the box's edge; then what is left.
                if (seen[index(x, y)] || !clear(x, y) || (pass == 0) != edge)
                    continue;
                int size = 0;
                QRect extent(x, y, 1, 1);
                std::vector<QPoint> todo{QPoint(x, y)};
                seen[index(x, y)] = 1;
                while (!todo.empty()) {
                    const QPoint p = todo.back();
                    todo.pop_back();
                    ++size;
                    extent |= QRect(p, p);
                    for (const QPoint d :
                         {QPoint(1, 0), QPoint(-1, 0), QPoint(0, 1), QPoint(0, -1)}) {
                        const QPoint n = p + d;
                        if (!r.contains(n) || seen[index(n.x(), n.y())] || !clear(n.x(), n.y()))
                            continue;
                        seen[index(n.x(), n.y())] = 1;
                        todo.push_back(n);
                    }
                }
                if (pass == 1)
                    found.emplace_back(size, extent);
            }
        }
    }
    return found;
}

// Clear pixels with ink close on two opposite sides: paper that fills in.
int pinched(const Coverage &ink, const std::vector<QPoint> &points, const QRect &box)
{
    std::vector<bool> mine(box.width() * box.height());
    for (const QPoint &p : points) {
        if (ink.at(p.x(), p.y()) >= 0.5f)
            mine[(p.y() - box.top()) * box.width() + p.x() - box.left()] = true;
    }
    const auto inkAt = [&](int x, int y) {
        return box.contains(x, y) && mine[(y - box.top()) * box.width() + x - box.left()];
    };
    int count = 0;
    for (int y = box.top(); y <= box.bottom(); ++y) {
        for (int x = box.left(); x <= box.right(); ++x) {
            if (ink.at(x, y) >= 0.5f)
                continue;
            const bool across = (inkAt(x - 1, y) && (inkAt(x + 1, y) || inkAt(x + 2, y))) ||
                                (inkAt(x, y - 1) && (inkAt(x, y + 1) || inkAt(x, y + 2)));
            count += across;
        }
    }
    return count;
}

// The longest stretch, in pixels along a line, of `hit` within a band of rows or columns.
int longestRun(int length, const std::function<bool(int)> &hit)
{
    int best = 0;
    int run = 0;
    for (int i = 0; i < length; ++i) {
        run = hit(i) ? run + 1 : 0;
        best = std::max(best, run);
    }
    return best;
}

// Where the grid lines lie in the inner area: every 50 pixels of the unscaled overlay, scaled
// with it to the preview's outer size.
std::vector<int> gridLines(const std::vector<bool> &mask, int width, int height, bool vertical)
{
    std::vector<int> lines;
    const int length = vertical ? width : height;
    for (int i = 0; i < length; ++i) {
        int on = 0;
        const int across = vertical ? height : width;
        for (int j = 0; j < across; ++j)
            on += vertical ? mask[j * width + i] : mask[i * width + j];
        if (on > across * 3 / 4)
            lines.push_back(i);
    }
    return lines;
}

// The number of marks: lines whose gap is less than kJoin pixels taken together.
int markCount(const std::vector<std::vector<QPoint>> &lines, int width, int height)
{
    // Sums of the ink over the rectangle from (0, 0), to spread each line by half the gap.
    std::vector<int> sum((width + 1) * (height + 1), 0);
    const auto at = [&](int x, int y) -> int & { return sum[y * (width + 1) + x]; };
    for (const auto &line : lines)
        for (const QPoint &p : line)
            at(p.x() + 1, p.y() + 1) = 1;
    for (int y = 1; y <= height; ++y)
        for (int x = 1; x <= width; ++x)
            at(x, y) += at(x - 1, y) + at(x, y - 1) - at(x - 1, y - 1);
    const int r = kJoin / 2;
    const auto near = [&](int x, int y) {
        const int x0 = std::max(0, x - r), y0 = std::max(0, y - r);
        const int x1 = std::min(width, x + r + 1), y1 = std::min(height, y + r + 1);
        return at(x1, y1) - at(x0, y1) - at(x1, y0) + at(x0, y0) > 0;
    };
    return int(pieces(width, height, near).pixels.size());
}

struct Step
{
    QImage picture; // 400 × 300, as cut from the strip
    Shown small;
    Shown large;
};

QString describeAt(const QRect &r, double scale)
{
    const QPoint c = r.center() / scale;
    return QString("near (%1, %2)").arg(c.x()).arg(c.y());
}

// The faults of step k of a strip, one sentence each.
QStringList judge(const std::vector<Step> &steps, int k)
{
    QStringList faults;
    const bool finished = k == kStepCount - 1;
    const Step &step = steps[k];

    // The new ink and the ink of the lines that were there before, in both sizes.
    const auto newInk = [&](const Shown &s) {
        if (!finished)
            return coverage(s.plain, redCover);
        Coverage now = coverage(s.plain, outlineCover);
        const Shown &before = &s == &step.small ? steps[k - 1].small : steps[k - 1].large;
        const Coverage was =
            coverage(before.plain, [](QRgb p) { return std::max(redCover(p), darkCover(p)); });
        for (int y = 0; y < now.height(); ++y) {
            for (int x = 0; x < now.width(); ++x) {
                float near = 0;
                for (int dy = -1; dy <= 1; ++dy)
                    for (int dx = -1; dx <= 1; ++dx)
                        near = std::max(near, was.at(x + dx, y + dy));
                if (near > 0.2f)
                    now(x, y) = 0;
            }
        }
        return now;
    };
    const Coverage smallInk = newInk(step.small);
    const Coverage largeInk = newInk(step.large);

    // In the finished picture, dark paint that meets the outlines fills the shape they draw.
    const Coverage linesBefore = coverage(steps[std::max(k - 1, 0)].large.plain, [](QRgb p) {
        return std::max(redCover(p), darkCover(p));
    });
    const auto touchesLines = [&](const std::vector<QPoint> &mark) {
        for (const QPoint &p : mark)
            for (int dy = -kFillReach; dy <= kFillReach; ++dy)
                for (int dx = -kFillReach; dx <= kFillReach; ++dx)
                    if (linesBefore.at(p.x() + dx, p.y() + dy) >= 0.5f)
                        return true;
        return false;
    };

    // Marks, counted and placed in the large preview.
    Pieces marks = pieces(largeInk.width(), largeInk.height(),
                          [&](int x, int y) { return largeInk.at(x, y) >= 0.5f; });
    std::vector<std::vector<QPoint>> kept;
    for (auto &mark : marks.pixels) {
        // Antialiasing specks of a few pixels are no marks; a fill is no outline.
        if (mark.size() < 6)
            continue;
        if (finished && (medianWidth(largeInk, mark) > kMaxOutline || touchesLines(mark)))
            continue;
        kept.push_back(mark);
    }
    const int groups = markCount(kept, largeInk.width(), largeInk.height());
    if (groups > kMaxMarks)
        faults << QString("adds %1 marks (at most %2)").arg(groups).arg(kMaxMarks);

    // Each mark at the small size: the same pixels found there.
    const double down = step.small.scale / step.large.scale;
    const Pieces smallMarks = pieces(smallInk.width(), smallInk.height(),
                                     [&](int x, int y) { return smallInk.at(x, y) >= 0.3f; });
    std::vector<bool> judged(smallMarks.pixels.size());
    for (const auto &mark : kept) {
        const QRect big = bounds(mark);
        // The small piece under the middle of the mark's pixels.
        int id = -1;
        for (size_t i = 0; i < mark.size() && id < 0; i += std::max<size_t>(1, mark.size() / 40)) {
            const QPoint p = mark[i] * down;
            for (int dy = -1; dy <= 1 && id < 0; ++dy)
                for (int dx = -1; dx <= 1 && id < 0; ++dx) {
                    const int x = p.x() + dx;
                    const int y = p.y() + dy;
                    if (x >= 0 && y >= 0 && x < smallInk.width() && y < smallInk.height())
                        id = smallMarks.label[y * smallInk.width() + x];
                }
        }
        const QString where = describeAt(big, step.large.scale);
        if (id < 0) {
            faults << QString("a mark %1 vanishes at the small size").arg(where);
            continue;
        }
        if (judged[id])
            continue;
        judged[id] = true;
        const auto &small = smallMarks.pixels[id];
        const QRect box = bounds(small);
        std::vector<QPoint> core;
        std::copy_if(small.begin(), small.end(), std::back_inserter(core),
                     [&](QPoint p) { return smallInk.at(p.x(), p.y()) >= 0.5f; });
        const QRect solid = core.empty() ? QRect() : bounds(core);
        if (solid.width() < kMinDetail && solid.height() < kMinDetail) {
            faults << QString("a dot %1 is %2 × %3 px at the small size (at least %4 × %4)")
                          .arg(where)
                          .arg(solid.width())
                          .arg(solid.height())
                          .arg(kMinDetail);
            continue;
        }
        const double width = medianWidth(smallInk, small);
        if (width < kMinStroke && !(finished && medianWidth(largeInk, mark) > kMaxOutline))
            faults << QString("a line %1 is %2 px wide at the small size (at least %3)")
                          .arg(where)
                          .arg(width, 0, 'f', 1)
                          .arg(kMinStroke);
        // Holes measured in the large preview, where they are drawn, and scaled down.
        for (const auto &[size, extent] : holes(largeInk, big)) {
            const int across = int(std::lround(extent.width() * down));
            const int high = int(std::lround(extent.height() * down));
            if (size >= kPinhole && (across < kMinHole || high < kMinHole))
                faults << QString("a ring %1 is open only %2 × %3 px at the small size (at least "
                                  "%4 × %4)")
                              .arg(describeAt(extent, step.large.scale))
                              .arg(across)
                              .arg(high)
                              .arg(kMinHole);
        }
        const int tight = pinched(smallInk, small, box);
        if (tight > kMaxPinched)
            faults << QString("a mark %1 is too dense at the small size (%2 px of paper narrower "
                              "than 2 px; at most %3)")
                          .arg(where)
                          .arg(tight)
                          .arg(kMaxPinched);
    }

    if (finished)
        return faults;

    // New lines along the grid, in the large preview.
    const Shown &large = step.large;
    const int w = largeInk.width();
    const int h = largeInk.height();
    const std::vector<bool> grid = gridMask(large);
    const auto inkAt = [&](int x, int y) { return largeInk.at(x, y) >= 0.5f; };
    for (bool vertical : {true, false}) {
        const std::vector<int> lines = gridLines(grid, w, h, vertical);
        // A grid line two pixels wide is one line.
        for (size_t i = 0; i < lines.size(); ++i) {
            if (i > 0 && lines[i] == lines[i - 1] + 1)
                continue;
            const int first = lines[i] - kGridNear;
            const int last =
                (i + 1 < lines.size() && lines[i + 1] == lines[i] + 1 ? lines[i + 1] : lines[i]) +
                kGridNear;
            const int run = longestRun(vertical ? h : w, [&](int along) {
                for (int a = first; a <= last; ++a)
                    if (vertical ? inkAt(a, along) : inkAt(along, a))
                        return true;
                return false;
            });
            if (run > kMaxAlongGrid)
                faults << QString("a new line runs along the grid line %1 = %2 for %3 px (at most "
                                  "%4)")
                              .arg(vertical ? "x" : "y")
                              .arg(int(std::lround(lines[i] / large.scale)))
                              .arg(run)
                              .arg(kMaxAlongGrid);
        }
    }

    // New lines on earlier ones, in the large preview: the earlier lines as the step before shows
    // them, since a new line drawn right over one hides it.
    const Coverage dark = k == 0 ? Coverage(w, h) : linesBefore;
    const Pieces onDark = pieces(w, h, [&](int x, int y) {
        if (!inkAt(x, y))
            return false;
        for (int dy = -kOnEarlierNear; dy <= kOnEarlierNear; ++dy)
            for (int dx = -kOnEarlierNear; dx <= kOnEarlierNear; ++dx)
                if (dark.at(x + dx, y + dy) >= 0.5f)
                    return true;
        return false;
    });
    for (const auto &touch : onDark.pixels) {
        const QRect r = bounds(touch);
        const int length = std::max(r.width(), r.height());
        if (length > kMaxOnEarlier)
            faults << QString("a new line %1 lies on an earlier line for %2 px (at most %3)")
                          .arg(describeAt(r, large.scale))
                          .arg(length)
                          .arg(kMaxOnEarlier);
    }
    return faults;
}

std::vector<Step> showSteps(const QImage &strip)
{
    PictureClip clip(kStepCount, 1);
    clip.setPicture(strip);
    std::vector<Step> steps;
    for (int k = 0; k < kStepCount; ++k) {
        Step step;
        step.picture = clip.graphicCell(k);
        step.small = show(step.picture, false);
        step.large = show(step.picture, true);
        steps.push_back(step);
    }
    return steps;
}

// Every fault of a strip, each with its step.
QStringList judgeStrip(const QImage &strip)
{
    const std::vector<Step> steps = showSteps(strip);
    QStringList faults;
    for (int k = 0; k < kStepCount; ++k) {
        for (const QString &fault : judge(steps, k))
            faults << QString("step %1: %2").arg(k).arg(fault);
    }
    return faults;
}

QImage stripOf(const QByteArray &svg)
{
    return quantiseToPalette(renderLessonStrip(LessonSource::fromData(svg, "fixture.svg")))
        .convertToFormat(QImage::Format_RGB32);
}

QByteArray fixture(const QByteArray &step0, const QByteArray &step1 = QByteArray(),
                   const QByteArray &paint = QByteArray())
{
    // Shapes away from the grid lines, at x = 50, 100, ... and y = 50, 100, ...
    return "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 "
           "300'><g id='paint'>" +
           paint + "</g><g id='step0' fill='none' stroke='#333'>" + step0 +
           "</g><g id='step1' fill='none' stroke='#333'>" + step1 +
           "</g><g id='step2' fill='none' stroke='#333' stroke-width='6'>"
           "<path d='M 165 262 L 235 262'/></g>"
           "<g id='step3' fill='none' stroke='#333' stroke-width='6'><path d='M 165 278 L 235 "
           "278'/>"
           "</g><g id='step4' fill='none' stroke='#333' stroke-width='6'>"
           "<path d='M 265 270 L 335 270'/></g></svg>";
}

const QByteArray kGoodOutline = "<circle cx='125' cy='125' r='40' stroke-width='6'/>";

} // namespace

class TestLegibility : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase() { malvoraInitResources(); }
    void faultsAreFound_data();
    void faultsAreFound();
    void lesson_data();
    void lesson();
};

void TestLegibility::faultsAreFound_data()
{
    QTest::addColumn<QByteArray>("svg");
    QTest::addColumn<QString>("fault"); // how one starts; empty: none expected

    QTest::newRow("a clean lesson") << fixture(kGoodOutline) << QString();
    // Lines are drawn at least 5.5 px wide; thinner ones come from a shape scaled down.
    QTest::newRow("a thin line") << fixture(kGoodOutline,
                                            "<path d='M 340 260 L 560 360' stroke-width='6' "
                                            "transform='scale(0.5)'/>")
                                 << "step 1: a line near (224, 154) is 1.5 px wide";
    QTest::newRow("a speck") << fixture(kGoodOutline, "<circle r='5' stroke-width='8' "
                                                      "transform='translate(230 160) scale(0.3)'/>")
                             << "step 1: a dot near (229, 159) is 3 × 2 px";
    QTest::newRow("a ring that closes up")
        << fixture(kGoodOutline, "<circle r='9' stroke-width='8' "
                                 "transform='translate(230 160) scale(0.5)'/>")
        << "step 1: a ring near (229, 159) is open only 2 × 2 px";
    QTest::newRow("a dense zigzag")
        << fixture(kGoodOutline, "<path d='M 205 185 l 5 -24 l 5 24 l 5 -24 l 5 24 l 5 -24 l 5 24 "
                                 "l 5 -24 l 5 24 l 5 -24 l 5 24 l 5 -24 l 5 24' stroke-width='5'/>")
        << "step 1: a mark near (234, 172) is too dense";
    QTest::newRow("a line on a grid line")
        << fixture(kGoodOutline, "<path d='M 210 201 L 330 201' stroke-width='6'/>")
        << "step 1: a new line runs along the grid line y = 202";
    QTest::newRow("a line across the grid")
        << fixture(kGoodOutline, "<path d='M 210 180 L 330 230' stroke-width='6'/>") << QString();
    QTest::newRow("a line on an earlier one")
        << fixture(kGoodOutline, "<path d='M 87 125 A 38 38 0 0 1 125 87' stroke-width='6'/>")
        << "step 1: a new line near (105, 105) lies on an earlier line";
    QTest::newRow("a line right over an earlier one")
        << fixture(kGoodOutline, "<path d='M 85 125 A 40 40 0 0 1 125 85' stroke-width='6'/>")
        << "step 1: a new line near (104, 104) lies on an earlier line";
    QTest::newRow("a line from an earlier one")
        << fixture(kGoodOutline, "<path d='M 165 125 L 230 125' stroke-width='6'/>") << QString();
    QTest::newRow("too many marks")
        << fixture(kGoodOutline, "<g stroke-width='6'><path d='M 165 115 l 20 20'/>"
                                 "<path d='M 225 115 l 20 20'/><path d='M 285 115 l 20 20'/>"
                                 "<path d='M 165 165 l 20 20'/><path d='M 225 165 l 20 20'/>"
                                 "<path d='M 285 165 l 20 20'/></g>")
        << "step 1: adds 6 marks";
    QTest::newRow("a row of dots is one mark")
        << fixture(kGoodOutline, "<g stroke-width='6'><path d='M 165 115 l 20 20'/>"
                                 "<path d='M 225 115 l 20 20'/><path d='M 285 115 l 20 20'/>"
                                 "<path d='M 165 165 l 20 20'/>"
                                 "<circle cx='280' cy='175' r='4' fill='#333'/>"
                                 "<circle cx='295' cy='175' r='4' fill='#333'/></g>")
        << QString();
    QTest::newRow("a dark speck painted into the finished picture")
        << fixture(kGoodOutline, QByteArray(), "<circle cx='300' cy='60' r='2.5' fill='#222'/>")
        << "step 5: a dot near (299, 59)";
    QTest::newRow("a dark fill in the finished picture")
        << fixture(kGoodOutline, QByteArray(),
                   "<rect x='260' y='20' width='60' height='40' "
                   "fill='#222'/>")
        << QString();
}

void TestLegibility::faultsAreFound()
{
    QFETCH(QByteArray, svg);
    QFETCH(QString, fault);
    const QStringList faults = judgeStrip(stripOf(svg));
    if (fault.isEmpty()) {
        QVERIFY2(faults.isEmpty(), qPrintable(faults.join("\n")));
        return;
    }
    const bool found = std::any_of(faults.begin(), faults.end(),
                                   [&](const QString &f) { return f.startsWith(fault); });
    QVERIFY2(found, qPrintable("not found: " + fault + "\nfound:\n" + faults.join("\n")));
}

void TestLegibility::lesson_data()
{
    QTest::addColumn<int>("id");
    QTest::addColumn<QString>("name");
    const QString dir = qEnvironmentVariable("MALVORA_SOURCE_DIR") + "/resources/lessons";
    std::map<int, QString> names;
    for (const LessonFile &file : findLessonFiles(dir))
        names[file.id] = QFileInfo(file.path).fileName();
    for (int id = kFirstLesson; id <= kLastLesson; ++id) {
        const QString name = QString("lesson %1 (%2)").arg(id - 100).arg(names[id]);
        QTest::newRow(qPrintable(name)) << id << name;
    }
}

void TestLegibility::lesson()
{
    QFETCH(int, id);
    QFETCH(QString, name);
    const QImage strip = PictureLoad::loadBitmapResource(id).convertToFormat(QImage::Format_RGB32);
    QCOMPARE(strip.size(), QSize(kStepWidth, kStepHeight * kStepCount));
    const QStringList faults = judgeStrip(strip);
    for (const QString &fault : faults)
        qWarning("%s, %s", qPrintable(name), qPrintable(fault));
    QVERIFY2(faults.isEmpty(),
             qPrintable(QString("%1: %2 faults, listed above").arg(name).arg(faults.size())));
}

QTEST_MAIN(TestLegibility)
#include "tst_legibility.moc"
