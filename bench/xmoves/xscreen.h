/*
 * Injects pointer events through XTest and reads pixels back over one display connection, which
 * the XScreen constructor opens and its destructor closes. A failed connection, a missing XTest or
 * an unreadable rectangle ends the process with status 2, so callers get no error to check. nowUs
 * and sleepUntil share the monotonic clock, so a deadline is nowUs() plus a delay in microseconds.
 */
#pragma once
// The X server as xmoves sees it: the time, injected pointer moves and presses (XTest), and the
// pixels of the screen.
#include <X11/Xlib.h>
#include <X11/Xutil.h>
#include <X11/extensions/XTest.h>

#include <cerrno>
#include <cstdio>
#include <cstdlib>
#include <ctime>

inline long nowUs()
{
    timespec t{};
    clock_gettime(CLOCK_MONOTONIC, &t);
    return t.tv_sec * 1'000'000L + t.tv_nsec / 1000;
}

inline void sleepUntil(long us)
{
    timespec t{us / 1'000'000L, (us % 1'000'000L) * 1000};
    // The deadline is absolute, so sleeping again after a signal doesn't lengthen the wait, and a
    // time already past returns at once.
    while (clock_nanosleep(CLOCK_MONOTONIC, TIMER_ABSTIME, &t, nullptr) == EINTR) {
    }
}

struct Point
{
    int x = 0;
    int y = 0;
};

class XScreen
{
public:
    XScreen()
    {
        m_display = XOpenDisplay(nullptr);
        if (!m_display) {
            std::fprintf(stderr, "xmoves: cannot open the display\n");
            std::exit(2);
        }
        int event = 0, error = 0, major = 0, minor = 0;
        if (!XTestQueryExtension(m_display, &event, &error, &major, &minor)) {
            std::fprintf(stderr, "xmoves: the X server has no XTest\n");
            std::exit(2);
        }
        m_root = DefaultRootWindow(m_display);
    }
    ~XScreen() { XCloseDisplay(m_display); }

    // With `sync` the call returns once the server has processed the move; without it the request
    // is only sent.
    void move(Point p, bool sync)
    {
        XTestFakeMotionEvent(m_display, DefaultScreen(m_display), p.x, p.y, CurrentTime);
        if (sync)
            XSync(m_display, False);
        else
            XFlush(m_display);
    }
    void button(bool down)
    {
        XTestFakeButtonEvent(m_display, 1, down, CurrentTime);
        XSync(m_display, False);
    }

    // The pixels of the screen's rectangle from `from` to `to` (both included).
    struct Grab
    {
        XImage *image = nullptr;
        Point origin;
        ~Grab()
        {
            if (image)
                XDestroyImage(image);
        }
        // `p` is in screen coordinates and must lie inside the grabbed rectangle.
        unsigned long at(Point p) const { return XGetPixel(image, p.x - origin.x, p.y - origin.y); }
    };
    void grab(Grab &g, Point from, Point to)
    {
        if (g.image)
            XDestroyImage(g.image);
        g.origin = from;
        // Both corners count, hence the + 1: x from 10 to 12 is 3 pixels wide.
        g.image = XGetImage(m_display, m_root, from.x, from.y, unsigned(to.x - from.x + 1),
                            unsigned(to.y - from.y + 1), AllPlanes, ZPixmap);
        if (!g.image) {
            std::fprintf(stderr, "xmoves: cannot read the screen\n");
            std::exit(2);
        }
    }
    Point size() const
    {
        return {DisplayWidth(m_display, DefaultScreen(m_display)),
                DisplayHeight(m_display, DefaultScreen(m_display))};
    }
    // Each call fetches a one-pixel image from the server; for many pixels, one grab and at() save
    // the round trips.
    unsigned long pixel(Point p)
    {
        Grab g;
        grab(g, p, p);
        return g.at(p);
    }

private:
    Display *m_display = nullptr;
    Window m_root = 0;
};
