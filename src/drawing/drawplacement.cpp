#include "drawing/drawplacement.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/systemsettings.h"
#include "base/failure.h"
#include "controls/windowmover.h"
#include "lessons/lessonlayout.h"

#include <QApplication>
#include <QGuiApplication>
#include <QScreen>
#include <QTimer>
#include <QWidget>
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

DrawPlacement::DrawPlacement(Window window) : m_window(*window.widget), m_reads(std::move(window))
{
    m_settleTimer = new QTimer(this);
    m_settleTimer->setSingleShot(true);
    m_settleTimer->setInterval(150);
    connect(m_settleTimer, &QTimer::timeout, this, &DrawPlacement::clearIfSettled);
}

DrawPlacement::~DrawPlacement() = default;

Arrangement::Request DrawPlacement::arrangementRequest(const QRect &available) const
{
    Arrangement::Request r;
    r.available = available;
    r.frame = frameAllowance();
    r.lessonLarge = LessonLayout::windowSize(true);
    r.lessonSmall = LessonLayout::windowSize(false);
    r.lessonLargeWanted = Allgemein::sizeFlag != 0;
    // The lesson window's size is the child's once the program has run and stored it. A
    // settings file that cannot be read stores nothing: the start-up has reported it already,
    // and the window must still open.
    try {
        r.lessonMayShrink = Allgemein::GetOption("PSize", QString()).isEmpty();
    } catch (const Failure &) {
        r.lessonMayShrink = true;
    }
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
void DrawPlacement::openOnScreen()
{
    m_window.resize(kDesignClientSize);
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
        m_window.move(frame.topLeft());
        return;
    }
    m_arranged = Arrangement::arrange(request);
    if (m_arranged && !m_arranged->maximised) {
        if (!m_arranged->lessonLarge)
            Allgemein::sizeFlag = kFalse;
        m_window.resize(m_arranged->client.size());
        m_openedSize = m_arranged->client.size();
        m_window.move(m_arranged->client.topLeft() -
                      QPoint(m_arranged->frame.left(), m_arranged->frame.top()));
        return;
    }
    if (m_arranged && !m_arranged->lessonLarge)
        Allgemein::sizeFlag = kFalse;
    // Maximised; restored, the window fits the screen.
    const QSize fitting = (available.size() - WindowPlace::kFrameAllowance)
                              .boundedTo(kDesignClientSize)
                              .expandedTo(kSmallestClientSize);
    m_window.resize(fitting);
    m_openedSize = fitting;
    m_window.move(available.topLeft());
    m_window.setWindowState(Qt::WindowMaximized);
    m_openedMaximised = true;
}

WindowPlace::Surroundings DrawPlacement::surroundings(const QWidget *except) const
{
    WindowPlace::Surroundings around;
    const QScreen *s = m_window.screen() ? m_window.screen() : QGuiApplication::primaryScreen();
    around.available = s ? s->availableGeometry() : m_window.geometry();
    // The title bar and borders as far as they are known yet.
    const QWindow *handle = m_window.windowHandle();
    const QMargins allowance = m_arranged ? m_arranged->frame : frameAllowance();
    const QMargins frame = handle ? handle->frameMargins() : QMargins();
    const bool framed = !frame.isNull() || (handle && handle->isExposed());
    QRect client = m_window.geometry();
    if (m_openedMaximised)
        client = around.available - allowance; // where the maximised window will be
    else if (!framed)
        client.translate(allowance.left(), allowance.top()); // asked for the frame's corner
    around.client = client;
    around.frame = client + (frame.isNull() ? allowance : frame);
    const DrawLayout l = m_reads.layout(client.size());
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

QList<QWidget *> DrawPlacement::floatingWindows() const
{
    QList<QWidget *> windows;
    for (QWidget *w : m_window.findChildren<QWidget *>(Qt::FindDirectChildrenOnly))
        if (w->isWindow() && WindowMover::of(w))
            windows << w;
    return windows;
}

void DrawPlacement::switchFullScreen()
{
    if (SystemSettings::classroom().fullScreen && m_window.isFullScreen())
        return; // a classroom's window stays full screen
    m_window.setWindowState(m_window.windowState() ^ Qt::WindowFullScreen);
}

void DrawPlacement::activateNextWindow()
{
    QList<QWidget *> windows{&m_window};
    for (QWidget *w : floatingWindows())
        if (w->isVisible())
            windows << w;
    const qsizetype at = windows.indexOf(QApplication::activeWindow());
    QWidget *next = windows[(at + 1) % windows.size()];
    next->raise();
    next->activateWindow();
}

void DrawPlacement::stateChanged(Qt::WindowStates oldState)
{
    // A window manager may pass through the normal state between full screen and maximised:
    // the normal window's place, and the floating windows' by it, are those before the first
    // change since the window last settled in the normal state.
    if (!(oldState & (Qt::WindowMaximized | Qt::WindowFullScreen)) && !m_leftNormal) {
        m_leftNormal = true;
        m_normalPlace = m_window.normalGeometry();
        for (QWidget *w : floatingWindows())
            if (w->isVisible())
                m_placesBeforeFill.insert(w, WindowMover::of(w)->place());
    }
    m_clearPending = true;
    placeChanged();
    // A window manager's own key may take a classroom's window out of full screen.
    if (SystemSettings::classroom().fullScreen && !m_window.isFullScreen() && m_window.isVisible())
        QTimer::singleShot(0, this, [this] {
            m_window.setWindowState(m_window.windowState() | Qt::WindowFullScreen);
        });
}

void DrawPlacement::resized()
{
    if (m_openedMaximised && m_window.isVisible() && m_window.size() != m_openedSize)
        m_openedMaximised = false;
}

void DrawPlacement::placeChanged()
{
    // A window manager may pass through other states on the way (full screen from maximised
    // goes by the normal window): the check waits until the reports have stopped for a moment.
    if (m_clearPending && m_window.isVisible())
        m_settleTimer->start();
}

void DrawPlacement::activated()
{
    // The floating windows stay above the drawing window whatever came between: a dialog, a
    // question, a click on it.
    for (QWidget *w : floatingWindows())
        if (w->isVisible())
            w->raise();
}

// A change of state (maximised, full screen and back) is reported in parts: the new size may
// come before the new state or after it, and the new position after both. The floating
// windows are kept clear once the window has its new place as a whole.
bool DrawPlacement::settledInState() const
{
    const QScreen *s = m_window.screen();
    if (!s)
        return true;
    const Qt::WindowStates state = m_window.windowState();
    if (state & Qt::WindowFullScreen)
        return m_window.geometry() == s->geometry();
    if (state & Qt::WindowMaximized) {
        // The whole free area but the frame, whose extents Qt may still hold from before.
        const QRect free = s->availableGeometry();
        return free.contains(m_window.geometry()) &&
               m_window.width() >= free.width() - WindowPlace::kFrameAllowance.width() &&
               m_window.height() >= free.height() - WindowPlace::kFrameAllowance.height();
    }
    return !m_normalPlace.isValid() || m_window.geometry() == m_normalPlace;
}

void DrawPlacement::clearIfSettled()
{
    if (!m_clearPending || !settledInState())
        return;
    m_clearPending = false;
    keepFloatingWindowsClear();
}

std::vector<QRect> DrawPlacement::coveredParts() const
{
    const QMargins frame =
        m_window.windowHandle() ? m_window.windowHandle()->frameMargins() : QMargins();
    const QRect client = m_window.geometry();
    std::vector<QRect> parts{QRect(client.left() - frame.left(), client.top() - frame.top(),
                                   client.width() + frame.left() + frame.right(), frame.top())};
    for (const QRect &part : m_reads.parts())
        parts.push_back(part.translated(client.topLeft()));
    return parts;
}

// After a change of state no floating window stays over the title bar, over the toolbar panel
// or off the screen. Over a window that fills the screen (maximised, full screen) they keep
// clear of the canvas and the logo too, where there is room; back from there, they return to
// where they were before.
void DrawPlacement::keepFloatingWindowsClear()
{
    const bool filled = m_window.windowState() & (Qt::WindowMaximized | Qt::WindowFullScreen);
    if (!filled)
        m_leftNormal = false;
    if (!WindowMover::placesKnown())
        return;
    const QScreen *s = m_window.screen();
    std::vector<QWidget *> shown;
    std::vector<QRect> windows;
    for (QWidget *w : floatingWindows()) {
        if (!w->isVisible())
            continue;
        QRect window = WindowMover::of(w)->geometry();
        if (!filled && m_placesBeforeFill.contains(w))
            window.moveTopLeft(m_placesBeforeFill.value(w));
        shown.push_back(w);
        windows.push_back(window);
    }
    const bool over = filled && s;
    QRect area;
    std::vector<QRect> parts;
    std::optional<std::vector<QPoint>> together;
    if (over) {
        const bool full = m_window.windowState() & Qt::WindowFullScreen;
        area = full ? s->geometry() : s->availableGeometry();
        parts = coveredParts();
        together = Arrangement::placeAllOver(windows, parts, area);
    }
    std::vector<QRect> placed;
    for (std::size_t i = 0; i < shown.size(); ++i) {
        std::optional<QPoint> to;
        if (together)
            to = (*together)[i];
        else if (over)
            to = Arrangement::placeOver(windows[i], parts, area, placed);
        if (!to)
            to = WindowPlace::clearPlace(windows[i], surroundings(shown[i]));
        placed.push_back(QRect(*to, windows[i].size()));
        WindowMover *mover = WindowMover::of(shown[i]);
        if (*to != mover->place())
            mover->placeAt(*to);
    }
    if (!filled)
        m_placesBeforeFill.clear();
}

// The arrangement of the start was worked out before the window manager framed the window:
// once it has, the floating windows that are still to go to their arranged places are placed
// again by the real frame.
void DrawPlacement::placeArrangedWindows(const QList<QPointer<QWidget>> &windows)
{
    if (!m_arranged || m_arranged->maximised || !m_window.windowHandle() ||
        !WindowMover::placesKnown())
        return;
    Arrangement::Request request = arrangementRequest(m_arranged->available);
    request.frame = m_window.windowHandle()->frameMargins();
    const std::optional<Arrangement::Placed> placed =
        Arrangement::placeAround(m_window.geometry(), request, Allgemein::sizeFlag != 0);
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

void DrawPlacement::showOwned(QWidget *window)
{
    // A window mapped before the drawing window is managed by the window manager is not kept
    // above it (a dialog of the first layout pass can run the event loop that early): windows
    // it owns are shown once it is on the screen.
    if (m_window.windowHandle() && m_window.windowHandle()->isExposed()) {
        window->show();
        window->raise();
        return;
    }
    if (!m_waitingToShow.contains(window))
        m_waitingToShow << window;
    if (!m_watchingExposure) {
        m_watchingExposure = true;
        m_reads.madeHandle()->installEventFilter(this);
    }
}

bool DrawPlacement::eventFilter(QObject *watched, QEvent *event)
{
    QWindow *handle = m_window.windowHandle();
    if (watched == handle && event->type() == QEvent::Expose && handle->isExposed()) {
        // Every event of the window passes through here, each mouse move of a stroke among
        // them: the watch ends with the wait it is for.
        handle->removeEventFilter(this);
        m_watchingExposure = false;
        showWaitingWindows();
    }
    return QObject::eventFilter(watched, event);
}

void DrawPlacement::showWaitingWindows()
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
