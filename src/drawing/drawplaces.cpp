// The drawing window on the screen: where it opens, and the windows it owns (the lesson window
// and the palette) placed by it, shown above it and kept clear of it after a change of state.
#include "drawing/frmdraw.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "base/artcolors.h"
#include "controls/focusmark.h"
#include "controls/windowmover.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawlayout.h"
#include "drawing/toolbarpanel.h"
#include "lessons/lessonlayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QLabel>
#include <QScreen>
#include <QTimer>
#include <QWindow>
#include <utility>

namespace {

// The title bar and borders allowed for while the real frame is not known.
QMargins frameAllowance()
{
    const int side = WindowPlace::kFrameAllowance.width() / 2;
    return QMargins(side, WindowPlace::kFrameAllowance.height() - side, side, side);
}

} // namespace

Arrangement::Request frmDraw::arrangementRequest(const QRect &available) const
{
    Arrangement::Request r;
    r.available = available;
    r.frame = frameAllowance();
    r.lessonLarge = LessonLayout::windowSize(true);
    r.lessonSmall = LessonLayout::windowSize(false);
    r.lessonLargeWanted = Allgemein::sizeFlag != 0;
    // The lesson window's size is the child's once the program has run and stored it.
    r.lessonMayShrink = Allgemein::GetOption("PSize", QString()).isEmpty();
    r.paletteShown = Allgemein::PaletteShown != 0;
    return r;
}

// Where the screen has room for the designed window with the lesson window and the palette
// beside it, the windows open as designed. On a smaller screen (a laptop's, a netbook's) they
// open in the arrangement that leaves the largest canvas uncovered (drawing/arrangement.cpp
// gives the rule): the drawing window smaller, or the lesson window at its small size, the
// floating windows beside it or over the parts of it that nothing needs. Where no
// arrangement holds, the window opens maximised, as it does where the designed window does
// not fit the screen.
void frmDraw::openOnScreen()
{
    resize(kDesignClientSize);
    m_openedSize = kDesignClientSize;
    const QScreen *screen = QGuiApplication::primaryScreen();
    if (!screen)
        return;
    // The frame is not known before the window manager has framed the window: a title bar and
    // borders of up to kFrameAllowance are allowed for.
    const QRect available = screen->availableGeometry();
    const QSize framed = kDesignClientSize + WindowPlace::kFrameAllowance;
    const bool designFits =
        framed.width() <= available.width() && framed.height() <= available.height();
    // Centred, unless the lesson window would then have no room beside it while it would have
    // room with this window against the screen's right edge.
    QRect frame(QPoint(), framed);
    frame.moveCenter(available.center());
    const int lessonWidth = LessonLayout::windowSize(Allgemein::sizeFlag != 0).width();
    const int free = available.width() - framed.width();
    if (free / 2 < lessonWidth && free >= lessonWidth)
        frame.moveRight(available.right());
    const Arrangement::Request request = arrangementRequest(available);
    if (designFits && Arrangement::roomAround(frame, request)) {
        move(frame.topLeft());
        return;
    }
    m_arranged = Arrangement::arrange(request);
    if (m_arranged && !m_arranged->maximised) {
        if (!m_arranged->lessonLarge)
            Allgemein::sizeFlag = kFalse;
        resize(m_arranged->client.size());
        m_openedSize = m_arranged->client.size();
        move(m_arranged->client.topLeft() -
             QPoint(m_arranged->frame.left(), m_arranged->frame.top()));
        return;
    }
    if (m_arranged && !m_arranged->lessonLarge)
        Allgemein::sizeFlag = kFalse;
    // Maximised; restored, the window fits the screen.
    const QSize fitting = (available.size() - WindowPlace::kFrameAllowance)
                              .boundedTo(kDesignClientSize)
                              .expandedTo(kSmallestClientSize);
    resize(fitting);
    m_openedSize = fitting;
    move(available.topLeft());
    setWindowState(Qt::WindowMaximized);
    m_openedMaximised = true;
}

WindowPlace::Surroundings frmDraw::surroundings(const QWidget *except) const
{
    WindowPlace::Surroundings around;
    const QScreen *s = screen() ? screen() : QGuiApplication::primaryScreen();
    around.available = s ? s->availableGeometry() : geometry();
    // The title bar and borders as far as they are known yet.
    const QMargins allowance = m_arranged ? m_arranged->frame : frameAllowance();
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
    around.canvas = l.frame.toAlignedRect().translated(client.topLeft());
    if (m_arranged) {
        around.lessonPlace = m_arranged->lesson;
        around.palettePlace = m_arranged->palette;
    }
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

void frmDraw::activateNextWindow()
{
    QList<QWidget *> windows{this};
    for (QWidget *w : floatingWindows())
        if (w->isVisible())
            windows << w;
    const qsizetype at = windows.indexOf(QApplication::activeWindow());
    QWidget *next = windows[(at + 1) % windows.size()];
    next->raise();
    next->activateWindow();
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

std::vector<QRect> frmDraw::coveredParts() const
{
    const QMargins frame = windowHandle() ? windowHandle()->frameMargins() : QMargins();
    const QRect client = geometry();
    const auto onScreen = [&](const QWidget *w) {
        return w->geometry().translated(client.topLeft());
    };
    return {QRect(client.left() - frame.left(), client.top() - frame.top(),
                  client.width() + frame.left() + frame.right(), frame.top()),
            onScreen(m_picPanel), onScreen(m_lblRahmen), onScreen(m_imgLogo[0])};
}

// After a change of state no floating window stays over the title bar, over the toolbar panel
// or off the screen. Over a window that fills the screen (maximised, full screen) they keep
// clear of the canvas and the logo too, where there is room; back from there, they return to
// where they were before.
void frmDraw::keepFloatingWindowsClear()
{
    const bool filled = windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!filled)
        m_leftNormal = false;
    if (!WindowMover::placesKnown())
        return;
    const QScreen *s = screen();
    std::vector<QRect> placed;
    for (QWidget *w : floatingWindows()) {
        if (!w->isVisible())
            continue;
        WindowMover *mover = WindowMover::of(w);
        QRect window = mover->geometry();
        if (!filled && m_placesBeforeFill.contains(w))
            window.moveTopLeft(m_placesBeforeFill.value(w));
        std::optional<QPoint> to;
        if (filled && s) {
            const QRect area =
                windowState() & Qt::WindowFullScreen ? s->geometry() : s->availableGeometry();
            to = Arrangement::placeOver(window, coveredParts(), area, placed);
        }
        if (!to)
            to = WindowPlace::clearPlace(window, surroundings(w));
        placed.push_back(QRect(*to, window.size()));
        if (*to != mover->place())
            mover->placeAt(*to);
    }
    if (!filled)
        m_placesBeforeFill.clear();
}

// The arrangement of the start was worked out before the window manager framed this window:
// once it has, the floating windows that are still to go to their arranged places are placed
// again by the real frame.
void frmDraw::placeArrangedWindows(const QList<QPointer<QWidget>> &windows)
{
    if (!m_arranged || m_arranged->maximised || !windowHandle() || !WindowMover::placesKnown())
        return;
    Arrangement::Request request = arrangementRequest(m_arranged->available);
    request.frame = windowHandle()->frameMargins();
    const std::optional<Arrangement::Placed> placed =
        Arrangement::placeAround(geometry(), request, Allgemein::sizeFlag != 0);
    if (!placed)
        return;
    for (QWidget *w : windows) {
        WindowMover *mover = w ? WindowMover::of(w) : nullptr;
        if (!mover)
            continue;
        const bool lesson = w->objectName() == QLatin1String("frmPreview");
        const std::optional<QPoint> arranged = lesson ? m_arranged->lesson : m_arranged->palette;
        const std::optional<QPoint> again = lesson ? placed->lesson : placed->palette;
        if (arranged && again && mover->place() == *arranged)
            mover->placeAt(*again);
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
    if (watched == m_picBild) {
        // The canvas's focus mark is its frame, dark while the keyboard is on the canvas.
        const QEvent::Type type = event->type();
        if (type == QEvent::FocusIn)
            FocusMark::focusIn(static_cast<QFocusEvent *>(event));
        if (type == QEvent::MouseButtonPress)
            FocusMark::keyboardUsed() = false;
        if (type == QEvent::FocusIn || type == QEvent::FocusOut ||
            type == QEvent::MouseButtonPress) {
            const QColor shown(type != QEvent::FocusOut && FocusMark::shown(m_picBild)
                                   ? QColor(Qt::black)
                                   : QColor(ArtColors::kGold));
            QPalette frame = m_lblRahmen->palette();
            if (frame.color(QPalette::Window) != shown) {
                frame.setColor(QPalette::Window, shown);
                m_lblRahmen->setPalette(frame);
            }
        }
        return QWidget::eventFilter(watched, event);
    }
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
    placeArrangedWindows(waiting);
    for (QWidget *window : waiting) {
        if (window) {
            window->show();
            window->raise();
        }
    }
}
