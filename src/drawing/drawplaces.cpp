// The drawing window on the screen: where it opens, and the windows it owns (the lesson window
// and the palette) placed by it, shown above it and kept clear of it after a change of state.
#include "drawing/frmdraw.h"

#include "app/allgemein.h"
#include "controls/windowmover.h"
#include "drawing/drawlayout.h"
#include "lessons/lessonlayout.h"

#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

void frmDraw::openOnScreen()
{
    resize(kDesignClientSize);
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is not known before the window manager has framed the window: a title bar and
    // borders of up to kFrameAllowance are allowed for. Where the designed window with its frame
    // does not fit the screen's free area (a netbook), it opens maximised rather than with its
    // toolbar or canvas off the screen.
    const QRect available = screen->availableGeometry();
    const QSize framed = kDesignClientSize + WindowPlace::kFrameAllowance;
    if (framed.width() > available.width() || framed.height() > available.height()) {
        move(available.topLeft());
        setWindowState(Qt::WindowMaximized);
        m_openedMaximised = true;
        return;
    }
    // Centred, unless the lesson window would then have no room beside it while it would have
    // room with this window against the screen's right edge.
    QRect frame(QPoint(), framed);
    frame.moveCenter(available.center());
    const int lessonWidth = LessonLayout::windowSize(Allgemein::sizeFlag != 0).width();
    const int free = available.width() - framed.width();
    if (free / 2 < lessonWidth && free >= lessonWidth)
        frame.moveRight(available.right());
    move(frame.topLeft());
}

WindowPlace::Surroundings frmDraw::surroundings(const QWidget *except) const
{
    using WindowPlace::kFrameAllowance;
    WindowPlace::Surroundings around;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    around.available = s ? s->availableGeometry() : geometry();
    // The title bar and borders as far as they are known yet.
    const int side = kFrameAllowance.width() / 2;
    const QMargins allowance(side, kFrameAllowance.height() - side, side, side);
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const bool framed = !frame.isNull() || (windowHandle() && windowHandle()->isExposed());
    QRect client = geometry();
    if (m_openedMaximised)
        client = around.available - allowance; // where the maximised window will be
    else if (!framed)
        client.translate(allowance.left(), allowance.top()); // asked for the frame's corner
    around.client = client;
    around.frame = client + (frame.isNull() ? allowance : frame);
    const DrawLayout l = computeDrawLayout(client.width(), client.height(), m_imgLogo[0]->size(),
                                           m_logosStretched, m_lblCopyright->height());
    around.toolbar = l.panel.toAlignedRect().translated(client.topLeft());
    for (QWidget *w : floatingWindows()) {
        // A window hidden on purpose (the closed palette) takes no room.
        const bool hidden = w->isHidden() && w->testAttribute(Qt::WA_WState_ExplicitShowHide);
        if (w != except && !hidden)
            around.others.push_back(WindowMover::of(w)->geometry());
    }
    return around;
}

QList<QWidget *> frmDraw::floatingWindows() const
{
    QList<QWidget *> windows;
    for (QWidget *w : findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && WindowMover::of(w))
            windows << w;
    return windows;
}

// A change of state (maximised, full screen and back) is reported in parts: the new size may
// come before the new state or after it, and the new position after both. The floating
// windows are kept clear once the window has its new place as a whole.
bool frmDraw::settledInState() const
{
    const QScreen *s = screen();
    if (!s)
        return true;
    if (windowState() & Qt::WindowFullScreen)
        return geometry() == s->geometry();
    if (windowState() & Qt::WindowMaximized) {
        // The whole free area but the frame, whose extents Qt may still hold from before.
        const QRect free = s->availableGeometry();
        return free.contains(geometry()) &&
               width() >= free.width() - WindowPlace::kFrameAllowance.width() &&
               height() >= free.height() - WindowPlace::kFrameAllowance.height();
    }
    return !m_normalPlace.isValid() || geometry() == m_normalPlace;
}

void frmDraw::clearWhenSettled()
{
    // A window manager may pass through other states on the way (full screen from maximised
    // goes by the normal window): the check waits until the reports have stopped for a moment.
    if (m_clearPending && isVisible())
        m_settleTimer->start();
}

void frmDraw::clearIfSettled()
{
    if (!m_clearPending || !settledInState())
        return;
    m_clearPending = false;
    keepFloatingWindowsClear();
}

// After a change of state no floating window stays over the title bar, over the toolbar panel
// or off the screen.
void frmDraw::keepFloatingWindowsClear()
{
    if (!WindowMover::placesKnown())
        return;
    for (QWidget *w : floatingWindows()) {
        if (!w->isVisible())
            continue;
        WindowMover *mover = WindowMover::of(w);
        const QPoint to = WindowPlace::clearPlace(mover->geometry(), surroundings(w));
        if (to != mover->place())
            mover->placeAt(to);
    }
}

void frmDraw::showOwned(QWidget *window)
{
    // A window mapped before this one is managed by the window manager is not kept above it
    // (a dialog of the first layout pass can run the event loop that early): windows it owns
    // are shown once this window is on the screen.
    if (windowHandle() && windowHandle()->isExposed()) {
        window->show();
        window->raise();
        return;
    }
    if (!m_waitingToShow.contains(window))
        m_waitingToShow << window;
    if (!m_watchingExposure) {
        m_watchingExposure = true;
        create();
        windowHandle()->installEventFilter(this);
    }
}

bool frmDraw::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == windowHandle() && event->type() == QEvent::Expose &&
        windowHandle()->isExposed()) {
        // Every event of the window passes through here, each mouse move of a stroke among
        // them: the watch ends with the wait it is for.
        windowHandle()->removeEventFilter(this);
        m_watchingExposure = false;
        showWaitingWindows();
    }
    return QWidget::eventFilter(watched, event);
}

void frmDraw::showWaitingWindows()
{
    const QList<QPointer<QWidget>> waiting = std::exchange(m_waitingToShow, {});
    for (QWidget *window : waiting) {
        if (window) {
            window->show();
            window->raise();
        }
    }
}
