#pragma once

#include <QObject>
#include <QPoint>
#include <QRect>

class QWidget;

// Moves a borderless window by a press on its background, as its title bar would, and keeps the
// window's place as the program knows it.
//
// The move starts at the first movement with the button held, so that a press and release sent
// together (a touchpad's tap) never leave the window following the pointer. The window follows
// the pointer itself until the release, or, where no program may place its windows (Wayland),
// the window system moves it.
//
// The place known is the one the program gave the window, or where the user moved it. The
// position a window manager reports can lag behind the screen, or be the one inside the frame it
// is just building; a window moved or resized from that would jump.
class WindowMover final : public QObject
{
public:
    explicit WindowMover(QWidget *window);

    // The window's own press handler calls this; `inWindow` is the press's place in the window.
    void press(Qt::MouseButton button, QPointF globalPosition, QPointF inWindow);

    QPoint place() const { return m_place; }
    QRect geometry() const;
    // The program moves the window, or gives it another size, with its top left corner at `place`.
    void placeAt(QPoint place);
    void setGeometry(const QRect &geometry);

    // Whether the window system lets a program place its windows and tells where they are
    // (not so for a native Wayland client).
    static bool placesKnown();

    static WindowMover *of(const QWidget *window);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    void startMove(QPoint at);
    void end();

    QWidget *m_window;
    QPoint m_place;
    bool m_pending = false;    // pressed; moving once the mouse moves with the button held
    bool m_ownMove = false;    // following the pointer ourselves
    bool m_systemMove = false; // the window system moves it and reports where it went
    Qt::MouseButton m_button = Qt::NoButton;
    QPoint m_pressAt; // on the screen
    QPoint m_grab;    // the press's place in the window
};
