// Pointer moves injected into an X server (XTest), and the time until each one's pixel is in the
// server's framebuffer. Two commands:
//
//   xmoves latency <x> <y> <width> <height> [raw-file]
//     Draws into the canvas at that rectangle of the screen (root coordinates) with the left
//     button held, in rows of zigzag strokes, and reports for three kinds of move the time from
//     each move until the pixel at its end point changes: a move on its own (the next one is sent
//     once it shows), and moves of a steady drag at 125 Hz and at 1 kHz (the first moves of each
//     stroke are left out). The root window is polled every 0.2 ms at points that the previous
//     moves' pen does not cover (the zigzag's corners lie 9 pixels from any earlier segment).
//     One line per kind: median, 90th percentile and worst in ms, the moves that never showed;
//     for the 1 kHz drag besides, how long a move waited behind the move before it (from the
//     later of its own injection and the previous move's showing until it showed): the 99th
//     percentile and the longest.
//
//   xmoves summary <raw-file>...
//     The same lines for the moves of several runs of `latency` together.
//
//   xmoves canvas <x> <y>
//     Prints "x y width height" of the rectangle of one colour around the point (x, y) of the
//     screen, found along its row and column: where a program's blank canvas is.
//
//   xmoves zigzag <x> <y> <moves> <step> <height> <interval-us>
//     Presses the left button at (x, y) and, once the press has changed the pixel there, sends
//     <moves> moves <interval-us> apart, each <step> pixels to the right and alternately <height>
//     pixels down and back up, and releases the button. Each move is taken by the server before
//     the next is sent, so that the server never merges two of them.
#include "xscreen.h"

#include <algorithm>
#include <string>
#include <vector>

namespace {

constexpr long kPollUs = 200;
// How long a move may take to show before it counts as lost.
constexpr long kLostUs = 1'000'000;
// The zigzag: each move this far to the right of the one before, alternately this far down and up.
constexpr int kStep = 5;
constexpr int kHigh = 15;
constexpr int kRowPitch = kHigh + 15;
constexpr int kMargin = 10;
// The moves at the start of a drag's stroke that are not counted: the drag is not steady yet.
constexpr int kWarmUp = 5;

// One move of a stroke: where it ends, when it was sent and when its end point showed.
struct Move
{
    Point to;
    long sent = -1;
    long shown = -1;
    bool counted = true;
};

// The rows of zigzags inside the canvas rectangle.
struct Canvas
{
    Point origin;
    int width = 0;
    int height = 0;
    int nextRow = 0;

    int rows() const { return (height - 2 * kMargin - kHigh) / kRowPitch + 1; }
    int movesPerRow() const { return (width - 2 * kMargin) / kStep; }
    // The points of the next row's stroke: the press first, then its moves.
    std::vector<Point> nextStroke()
    {
        std::vector<Point> points;
        const int y = origin.y + kMargin + nextRow++ * kRowPitch;
        for (int i = 0; i <= movesPerRow(); ++i)
            points.push_back({origin.x + kMargin + i * kStep, y + (i % 2) * kHigh});
        return points;
    }
};

// Presses at the stroke's first point and waits until its dot shows (or a moment passes, for a
// program that leaves none), so that the moves start on a canvas at rest.
void press(XScreen &screen, Point at)
{
    screen.move(at, true);
    sleepUntil(nowUs() + 50'000);
    const unsigned long before = screen.pixel(at);
    screen.button(true);
    const long start = nowUs();
    while (nowUs() - start < 200'000 && screen.pixel(at) == before)
        sleepUntil(nowUs() + kPollUs);
    sleepUntil(nowUs() + 100'000);
}

void release(XScreen &screen)
{
    screen.button(false);
    sleepUntil(nowUs() + 100'000);
}

// Moves on their own: each sent once the one before has shown.
void singleMoves(XScreen &screen, Canvas &canvas, int strokes, std::vector<Move> &moves)
{
    for (int s = 0; s < strokes; ++s) {
        const std::vector<Point> points = canvas.nextStroke();
        press(screen, points[0]);
        for (size_t i = 1; i < points.size(); ++i) {
            Move m{points[i]};
            const unsigned long before = screen.pixel(m.to);
            m.sent = nowUs();
            screen.move(m.to, false);
            long poll = m.sent;
            while (m.shown < 0 && poll - m.sent < kLostUs) {
                if (screen.pixel(m.to) != before)
                    m.shown = nowUs();
                poll += kPollUs;
                sleepUntil(poll);
            }
            moves.push_back(m);
            sleepUntil(nowUs() + 1000);
        }
        release(screen);
    }
}

// A steady drag: a move every `intervalUs`, whatever has shown; the screen polled in between.
void drag(XScreen &screen, Canvas &canvas, int strokes, long intervalUs, std::vector<Move> &moves)
{
    for (int s = 0; s < strokes; ++s) {
        const std::vector<Point> points = canvas.nextStroke();
        press(screen, points[0]);
        XScreen::Grab before, now;
        Point low{points[0].x, points[0].y}, high{points.back().x, points[0].y + kHigh};
        screen.grab(before, low, high);
        std::vector<Move> stroke;
        for (size_t i = 1; i < points.size(); ++i)
            stroke.push_back(Move{points[i], -1, -1, i > kWarmUp});
        size_t sent = 0, firstWaiting = 0;
        long nextMove = nowUs(), nextPoll = nextMove + kPollUs;
        while (firstWaiting < stroke.size()) {
            const long t = nowUs();
            if (sent < stroke.size() && t >= nextMove) {
                stroke[sent].sent = t;
                screen.move(stroke[sent].to, false);
                ++sent;
                // A mouse does not make up for moves it sent late: after a hold-up (of this
                // process or of the server) the moves go on at the same pace, not in a burst.
                nextMove = std::max(nextMove + intervalUs, t + intervalUs / 2);
            }
            if (t >= nextPoll && firstWaiting < sent) {
                // Every move sent and not yet seen, in one rectangle of the screen.
                Point from{stroke[firstWaiting].to.x, low.y};
                Point to{stroke[sent - 1].to.x, high.y};
                screen.grab(now, from, to);
                const long seen = nowUs();
                for (size_t i = firstWaiting; i < sent; ++i) {
                    Move &m = stroke[i];
                    if (m.shown < 0 && now.at(m.to) != before.at(m.to))
                        m.shown = seen;
                }
                while (firstWaiting < sent && (stroke[firstWaiting].shown >= 0 ||
                                               seen - stroke[firstWaiting].sent > kLostUs))
                    ++firstWaiting;
            }
            if (t >= nextPoll)
                nextPoll += kPollUs * ((t - nextPoll) / kPollUs + 1);
            sleepUntil(sent < stroke.size() ? std::min(nextMove, nextPoll) : nextPoll);
        }
        release(screen);
        moves.insert(moves.end(), stroke.begin(), stroke.end());
    }
}

double percentile(std::vector<long> values, double p)
{
    if (values.empty())
        return 0;
    std::sort(values.begin(), values.end());
    const size_t i = std::min(values.size() - 1, size_t(p * double(values.size() - 1) + 0.5));
    return double(values[i]) / 1000.0;
}

void report(const char *kind, const std::vector<Move> &moves, bool waits)
{
    std::vector<long> latency, behind;
    int lost = 0;
    for (size_t i = 0; i < moves.size(); ++i) {
        const Move &m = moves[i];
        if (!m.counted)
            continue;
        if (m.shown < 0) {
            ++lost;
            continue;
        }
        latency.push_back(m.shown - m.sent);
        if (i > 0 && moves[i - 1].shown >= 0)
            behind.push_back(m.shown - std::max(m.sent, moves[i - 1].shown));
    }
    std::printf("%-8s moves %4zu  median %6.2f  p90 %6.2f  worst %6.2f ms  lost %d", kind,
                latency.size(), percentile(latency, 0.5), percentile(latency, 0.9),
                percentile(latency, 1.0), lost);
    if (waits)
        std::printf("  wait behind the move before: p99 %.2f, longest %.2f ms",
                    percentile(behind, 0.99), percentile(behind, 1.0));
    std::printf("\n");
}

// The three kinds of move, in the order they are measured and reported.
constexpr const char *kKinds[] = {"single", "125Hz", "1kHz"};

void reportAll(const std::vector<Move> (&moves)[3])
{
    for (int k = 0; k < 3; ++k)
        report(kKinds[k], moves[k], k == 2);
}

int latency(int argc, char **argv)
{
    if (argc < 6) {
        std::fprintf(stderr, "usage: xmoves latency <x> <y> <width> <height> [raw-file]\n");
        return 2;
    }
    Canvas canvas{{std::atoi(argv[2]), std::atoi(argv[3])}, std::atoi(argv[4]), std::atoi(argv[5])};
    // A third of the rows for the moves on their own, the rest halved between the two drags.
    const int rows = canvas.rows();
    if (rows < 3 || canvas.movesPerRow() <= kWarmUp + 10) {
        std::fprintf(stderr, "xmoves: the canvas is too small\n");
        return 2;
    }
    const int single = std::max(1, rows / 3), dragRows = (rows - single) / 2;
    XScreen screen;
    std::vector<Move> moves[3];
    singleMoves(screen, canvas, single, moves[0]);
    drag(screen, canvas, dragRows, 8000, moves[1]);
    drag(screen, canvas, dragRows, 1000, moves[2]);
    reportAll(moves);
    if (argc > 6) {
        FILE *raw = std::fopen(argv[6], "w");
        if (!raw) {
            std::fprintf(stderr, "xmoves: cannot write %s\n", argv[6]);
            return 1;
        }
        for (int k = 0; k < 3; ++k)
            for (const Move &m : moves[k])
                std::fprintf(raw, "%s %ld %ld %d\n", kKinds[k], m.sent, m.shown, int(m.counted));
        std::fclose(raw);
    }
    return 0;
}

// The figures of several runs together, from the raw files that `latency` wrote.
int summary(int argc, char **argv)
{
    std::vector<Move> moves[3];
    for (int a = 2; a < argc; ++a) {
        FILE *raw = std::fopen(argv[a], "r");
        if (!raw) {
            std::fprintf(stderr, "xmoves: cannot read %s\n", argv[a]);
            return 1;
        }
        char kind[16];
        Move m;
        int counted = 0;
        while (std::fscanf(raw, "%15s %ld %ld %d", kind, &m.sent, &m.shown, &counted) == 4) {
            m.counted = counted != 0;
            for (int k = 0; k < 3; ++k)
                if (std::string(kind) == kKinds[k])
                    moves[k].push_back(m);
        }
        std::fclose(raw);
    }
    reportAll(moves);
    return 0;
}

int canvas(int argc, char **argv)
{
    if (argc < 4) {
        std::fprintf(stderr, "usage: xmoves canvas <x> <y>\n");
        return 2;
    }
    const Point seed{std::atoi(argv[2]), std::atoi(argv[3])};
    XScreen screen;
    XScreen::Grab all;
    const Point size = screen.size();
    screen.grab(all, {0, 0}, {size.x - 1, size.y - 1});
    const unsigned long colour = all.at(seed);
    auto same = [&](int x, int y) {
        return x >= 0 && y >= 0 && x < size.x && y < size.y && all.at({x, y}) == colour;
    };
    int left = seed.x, right = seed.x, top = seed.y, bottom = seed.y;
    while (same(left - 1, seed.y))
        --left;
    while (same(right + 1, seed.y))
        ++right;
    while (same(seed.x, top - 1))
        --top;
    while (same(seed.x, bottom + 1))
        ++bottom;
    std::printf("%d %d %d %d\n", left, top, right - left + 1, bottom - top + 1);
    return 0;
}

int zigzag(int argc, char **argv)
{
    if (argc < 8) {
        std::fprintf(stderr,
                     "usage: xmoves zigzag <x> <y> <moves> <step> <height> <interval-us>\n");
        return 2;
    }
    const Point start{std::atoi(argv[2]), std::atoi(argv[3])};
    const int moves = std::atoi(argv[4]), step = std::atoi(argv[5]), high = std::atoi(argv[6]);
    const long interval = std::atol(argv[7]);
    XScreen screen;
    // The moves start once the press has drawn its dot: until the window manager has let the
    // press through to the program, the server holds the pointer and gives the moves queued
    // meanwhile the position of the latest.
    screen.move(start, true);
    const unsigned long before = screen.pixel(start);
    screen.button(true);
    const long pressed = nowUs();
    while (screen.pixel(start) == before && nowUs() - pressed < 10'000'000)
        sleepUntil(nowUs() + kPollUs);
    long next = nowUs() + interval;
    for (int i = 1; i <= moves; ++i) {
        sleepUntil(next);
        screen.move({start.x + i * step, start.y + (i % 2) * high}, true);
        next += interval;
    }
    sleepUntil(next);
    screen.button(false);
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    const std::string command = argc > 1 ? argv[1] : "";
    if (command == "latency")
        return latency(argc, argv);
    if (command == "summary")
        return summary(argc, argv);
    if (command == "canvas")
        return canvas(argc, argv);
    if (command == "zigzag")
        return zigzag(argc, argv);
    std::fprintf(stderr, "usage: xmoves latency ... | summary ... | canvas ... | zigzag ...\n");
    return 2;
}
