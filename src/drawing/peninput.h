#pragma once

#include "drawing/penmode.h"

#include <QObject>
#include <QPointF>
#include <functional>

class DrawingCanvas;
class QKeyEvent;
class QWidget;

// Turns what the child does on the canvas into the drawing window's stroke: a press, the moves
// and a release, whichever pen mode is chosen. With the held pen they are the mouse's own; with
// the sticky pen a click starts the stroke and a second click ends it; with the keyboard pen a
// visible pen mark moves with the arrow keys (larger steps with Shift) and Space puts it down or
// lifts it. The mouse keeps drawing as designed in the keyboard mode.
class PenInput final : public QObject
{
    Q_OBJECT
public:
    // What a stroke is in the drawing window: its press, its moves, its release, and whether one
    // is under way.
    struct Stroke
    {
        std::function<void(QPointF)> down, move, up;
        std::function<bool()> active;
    };

    static constexpr int kStep = 4;       // pixels an arrow key moves the pen mark
    static constexpr int kShiftStep = 20; // with Shift

    PenInput(DrawingCanvas *canvas, Stroke stroke);

    PenMode mode() const { return m_mode; }
    void setMode(PenMode mode);
    // Where the keyboard pen is, in the canvas's coordinates.
    QPointF markPosition() const { return m_at; }
    QWidget *mark() const { return m_mark; }

    // The canvas's press, move and release.
    void pressed(QPointF at);
    void moved(QPointF at);
    void released(QPointF at);

protected:
    bool eventFilter(QObject *watched, QEvent *event) override;

private:
    bool key(QKeyEvent *event);
    void moveMark(QPointF to);
    void placeMark();

    DrawingCanvas *m_canvas;
    Stroke m_stroke;
    PenMode m_mode = PenMode::Held;
    QWidget *m_mark = nullptr;
    QPointF m_at;
    bool m_moved = false; // by the keys, since the program started
};
