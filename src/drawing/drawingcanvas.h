#pragma once

#include "drawing/stroke.h"

#include <QImage>
#include <QWidget>
#include <optional>

class QTouchEvent;

// The drawing canvas: a white picture area whose content persists. Strokes go straight into the
// stored image at every reported point; the screen shows them as soon as the moves waiting have
// been handled, once however many there were, so that painting never holds up the next move and
// a move at rest is on the screen at once. The canvas reports
// presses, moves and releases of every mouse button, of a finger on a touch screen and of a pen
// on a tablet alike; the drawing window decides what they do. It owns the one level of undo: the
// snapshot and whether undo is possible, which the undo button follows.
class DrawingCanvas final : public QWidget
{
    Q_OBJECT
public:
    explicit DrawingCanvas(QWidget *parent = nullptr);

    // The pen strokes draw with: the one the child has chosen (CurrentPen), read at every
    // segment, so that a change from the palette reaches the next stroke.
    CanvasPen pen() const;

    // Draws a line from the current drawing position to `to`, which becomes the current position.
    void lineTo(QPointF to);
    // Makes `at` the current drawing position and leaves a dot of the pen there.
    void dotAt(QPointF at);

    // The current image: the background picture and everything drawn, at the canvas's size.
    QImage image() const;
    // Removes everything drawn: the canvas is white again, and that cannot be undone.
    void clear();
    // Paints `picture` over the canvas from its top left corner, stretched to the canvas's size.
    void paintPicture(const QImage &picture);
    // Replaces everything drawn with `picture` at its top-left corner, at its own size, and white
    // where the canvas reaches past it (undo). The picture is not kept: a clear gives white.
    void restore(const QImage &picture);
    // Everything the canvas holds, also what lies beyond its present edges since the window was
    // made smaller: a copy of its own.
    QImage keptImage() const { return m_image.copy(); }
    // Replaces everything with `picture`, pixel for pixel at the top-left corner, white beyond
    // it. A picture larger than the canvas is kept whole beyond its edges, as a drawing is when
    // the window is made smaller, and shows when the canvas is as large again.
    void restoreWhole(QImage picture);

    // One level of undo. `picture` becomes the undo snapshot, and undo possible; a null picture
    // undoes to the white canvas.
    void keepForUndo(const QImage &picture);
    // The snapshot of the current image, as a stroke takes it at its start.
    void keepForUndo() { keepForUndo(image()); }
    // Puts the snapshot back as restore() does; undo is not possible again until the next
    // snapshot.
    void undo();
    bool canUndo() const { return m_canUndo; }
    // The undo snapshot: the image as it was before the latest stroke.
    const QImage &picOld() const { return m_picOld; }

Q_SIGNALS:
    void mousePressed(QPointF position);
    void mouseMoved(QPointF position);
    void mouseReleased(QPointF position);
    void canUndoChanged(bool canUndo);
    // A change of the picture other than a stroke's: a clear, an undo, a drawing painted on.
    void edited();

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    bool event(QEvent *event) override;
    void tabletEvent(QTabletEvent *event) override;

private:
    void ensureImageCovers(const QSize &size);
    void growImage(const QSize &pixels, qreal dpr);
    void drawTo(QPointF from, QPointF to);
    void touchEvent(QTouchEvent *event);
    // The painter that strokes draw with, opened on the image at the first segment; closed before
    // anything else paints on the image or replaces it.
    SegmentPainter &segmentPainter();
    void closeSegmentPainter();
    // Marks `area` to be shown by the next paint, which Qt makes once the events waiting now have
    // been handled.
    void scheduleRepaint(const QRect &area);
    void setCanUndo(bool canUndo);

    // At least as large as any size the canvas has had, so that shrinking the window and growing
    // it again loses nothing of the drawing.
    QImage m_image;
    QImage m_picOld;
    bool m_canUndo = false;
    QPointF m_pos;
    // The finger that draws: the first one down; others are ignored until it is lifted.
    int m_touchId = -1;
    std::optional<SegmentPainter> m_segmentPainter;
    // What strokes changed since the last paint: one rectangle, so that the paint copies and
    // flushes a single rectangle however many segments it shows.
    QRect m_dirty;
};
