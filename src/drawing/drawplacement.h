#pragma once

#include "controls/windowplace.h"
#include "drawing/arrangement.h"
#include "drawing/drawlayout.h"

#include <QHash>
#include <QList>
#include <QObject>
#include <QPointer>
#include <QRect>
#include <QSize>
#include <array>
#include <functional>
#include <optional>
#include <vector>

class QTimer;
class QWindow;
class QWidget;

// The drawing window on the screen: where it opens, the windows it owns (the lesson window and
// the palette) placed by it and shown above it, kept clear of it after a change of state
// (maximised, full screen and back) and returned to their places after. It owns all that the
// placement keeps; the drawing window hands it its events.
class DrawPlacement final : public QObject
{
public:
    // What the placement reads of the drawing window.
    struct Window
    {
        QWidget *widget = nullptr;
        // The layout pass's places for a client area of this size.
        std::function<DrawLayout(QSize)> layout;
        // The toolbar panel, the framed canvas and the logo where they lie now, in the client
        // area.
        std::function<std::array<QRect, 3>()> parts;
        // Its window on the screen, made where it is not yet.
        std::function<QWindow *()> madeHandle;
    };

    explicit DrawPlacement(Window window);
    ~DrawPlacement() override;

    // Sizes and places the window for the screen it opens on; before it is shown.
    void openOnScreen();
    // The window on the screen as the floating windows place themselves by it, with the
    // floating windows other than `except`.
    WindowPlace::Surroundings surroundings(const QWidget *except) const;
    // Shows a window the drawing window owns above it, once the drawing window is on the screen.
    void showOwned(QWidget *window);

    // Full screen and back (F11).
    void switchFullScreen();
    // Makes the next of the drawing window and the floating windows shown the active one (F6).
    void activateNextWindow();

    // The drawing window's events: its state changed from `oldState`; it got a new size, before
    // its layout pass; it was laid out or moved; it became the active window.
    void stateChanged(Qt::WindowStates oldState);
    void resized();
    void placeChanged();
    void activated();

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    Arrangement::Request arrangementRequest(const QRect &available) const;
    // The title bar, the toolbar panel, the framed canvas and the logo, on the screen.
    std::vector<QRect> coveredParts() const;
    void placeArrangedWindows(const QList<QPointer<QWidget>> &windows);
    QList<QWidget *> floatingWindows() const;
    bool settledInState() const;
    void clearIfSettled();
    void keepFloatingWindowsClear();
    void showWaitingWindows();

    QWidget &m_window;
    Window m_reads;
    bool m_openedMaximised = false; // until the window manager reports the maximised size
    bool m_clearPending = false;    // a change of state not yet met by the floating windows
    QRect m_normalPlace;            // the client area before it was maximised or full screen
    QSize m_openedSize;             // the client area's size it opened at, before maximised
    // The arrangement the windows opened in, on a screen too small for the designed places.
    std::optional<Arrangement::Result> m_arranged;
    // Where the floating windows were before the window was maximised or full screen.
    QHash<const QWidget *, QPoint> m_placesBeforeFill;
    bool m_leftNormal = false; // maximised or full screen since it last settled as a normal window
    QTimer *m_settleTimer = nullptr;
    QList<QPointer<QWidget>> m_waitingToShow; // until the window is on the screen
    bool m_watchingExposure = false;
};
