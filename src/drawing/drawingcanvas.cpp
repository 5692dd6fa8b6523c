#include "drawing/drawingcanvas.h"

#include "base/artcolors.h"
#include "base/sharpscale.h"
#include "drawing/currentpen.h"

#include <QMouseEvent>
#include <QPainter>
#include <QTabletEvent>
#include <QTouchEvent>

namespace {
const QColor kBackColor(ArtColors::kWhite);
} // namespace

DrawingCanvas::DrawingCanvas(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picBild"));
    setAttribute(Qt::WA_StaticContents);
    setAttribute(Qt::WA_OpaquePaintEvent);
    // Touches arrive as touches, not as mouse events made up from them.
    setAttribute(Qt::WA_AcceptTouchEvents);
    ensureImageCovers(QSize(1, 1));
}

void DrawingCanvas::ensureImageCovers(const QSize &size)
{
    // The strokes' clip follows the canvas's size.
    closeSegmentPainter();
    growImage(size * devicePixelRatioF(), devicePixelRatioF());
}

// The image at least `pixels` large, at the scale `dpr`; what it holds stays.
void DrawingCanvas::growImage(const QSize &pixels, qreal dpr)
{
    const QSize wanted = pixels.expandedTo(m_image.size());
    if (wanted == m_image.size() && qFuzzyCompare(m_image.devicePixelRatio(), dpr))
        return;
    // Opaque: a picture of it is drawn over another by copying, not blending (undo, clear).
    QImage grown(wanted, QImage::Format_RGB32);
    grown.setDevicePixelRatio(dpr);
    grown.fill(kBackColor);
    if (!m_image.isNull()) {
        QPainter p(&grown);
        p.drawImage(QPointF(0, 0), m_image);
    }
    m_image = grown;
}

SegmentPainter &DrawingCanvas::segmentPainter()
{
    if (!m_segmentPainter)
        m_segmentPainter.emplace(m_image, rect());
    return *m_segmentPainter;
}

void DrawingCanvas::closeSegmentPainter()
{
    m_segmentPainter.reset();
}

void DrawingCanvas::drawTo(QPointF from, QPointF to)
{
    scheduleRepaint(segmentPainter().segment(from, to, pen()));
    m_pos = to;
}

// A segment is shown by Qt's next paint of the window, which comes once the events waiting in the
// queue have been handled: a move at rest is on the screen in the same turn of the event loop,
// and moves that arrive faster than the screen is painted are shown together by one paint, so the
// program never falls behind the mouse. Each paint copies one rectangle around all of them.
void DrawingCanvas::scheduleRepaint(const QRect &area)
{
    m_dirty |= area;
    update(m_dirty);
}

CanvasPen DrawingCanvas::pen() const
{
    return CurrentPen::canvasPen();
}

void DrawingCanvas::lineTo(QPointF to)
{
    drawTo(m_pos, to);
}

void DrawingCanvas::dotAt(QPointF at)
{
    drawTo(at, at);
}

QImage DrawingCanvas::image() const
{
    const QSize visible = size() * m_image.devicePixelRatio();
    QImage copy = m_image.copy(QRect(QPoint(0, 0), visible));
    copy.setDevicePixelRatio(m_image.devicePixelRatio());
    return copy;
}

void DrawingCanvas::clear()
{
    closeSegmentPainter();
    m_image.fill(kBackColor);
    update();
    // The snapshot stays, but a clear cannot be undone.
    setCanUndo(false);
    Q_EMIT edited();
}

void DrawingCanvas::keepForUndo(const QImage &picture)
{
    m_picOld = picture;
    setCanUndo(true);
}

void DrawingCanvas::undo()
{
    restore(m_picOld);
    setCanUndo(false);
    Q_EMIT edited();
}

void DrawingCanvas::setCanUndo(bool canUndo)
{
    if (m_canUndo == canUndo)
        return;
    m_canUndo = canUndo;
    Q_EMIT canUndoChanged(canUndo);
}

void DrawingCanvas::restore(const QImage &picture)
{
    closeSegmentPainter();
    // An opaque picture replaces the pixels it covers: only the rest of the image is filled,
    // a pixel into the picture's area so that no rounding leaves a seam, before it is copied.
    QPainter p(&m_image);
    const QSizeF all = QSizeF(m_image.size()) / m_image.devicePixelRatio();
    const QSizeF covered =
        picture.isNull() ? QSizeF() : QSizeF(picture.size()) / picture.devicePixelRatio();
    const qreal right = std::max<qreal>(0, covered.width() - 1);
    const qreal below = std::max<qreal>(0, covered.height() - 1);
    p.fillRect(QRectF(right, 0, all.width() - right, all.height()), kBackColor);
    p.fillRect(QRectF(0, below, all.width(), all.height() - below), kBackColor);
    if (!picture.isNull()) {
        if (picture.hasAlphaChannel())
            p.fillRect(QRectF(QPointF(0, 0), covered), kBackColor);
        else
            p.setCompositionMode(QPainter::CompositionMode_Source);
        p.drawImage(QPointF(0, 0), picture);
    }
    p.end();
    update();
}

void DrawingCanvas::restoreWhole(QImage picture)
{
    closeSegmentPainter();
    // Its pixels are the canvas's own: a copy of it from an earlier run.
    picture.setDevicePixelRatio(m_image.devicePixelRatio());
    growImage(picture.size(), m_image.devicePixelRatio());
    restore(picture);
}

void DrawingCanvas::paintPicture(const QImage &picture)
{
    closeSegmentPainter();
    QPainter p(&m_image);
    // A drawing saved at the canvas's size lands on a scaled screen's device pixels whole: a
    // scale by whole numbers repeats its pixels and stays sharp; any other is smoothed.
    p.setRenderHint(
        QPainter::SmoothPixmapTransform,
        !scalesByWholeNumbers(QSizeF(size()) * m_image.devicePixelRatio(), picture.size()));
    p.drawImage(QRectF(QPointF(0, 0), QSizeF(size())), picture);
    p.end();
    update();
    Q_EMIT edited();
}

void DrawingCanvas::paintEvent(QPaintEvent *event)
{
    // A paint that leaves part of the strokes' rectangle out (one Qt makes of a part of the
    // canvas alone) keeps it for the next.
    if ((QRegion(m_dirty) - event->region()).isEmpty())
        m_dirty = QRect();
    QPainter painter(this);
    const QRect r = event->rect();
    const qreal dpr = m_image.devicePixelRatio();
    painter.drawImage(r, m_image, QRectF(QPointF(r.topLeft()) * dpr, QSizeF(r.size()) * dpr));
}

void DrawingCanvas::resizeEvent(QResizeEvent *event)
{
    ensureImageCovers(event->size());
    QWidget::resizeEvent(event);
}

void DrawingCanvas::mousePressEvent(QMouseEvent *event)
{
    Q_EMIT mousePressed(event->position());
}

void DrawingCanvas::mouseMoveEvent(QMouseEvent *event)
{
    Q_EMIT mouseMoved(event->position());
}

void DrawingCanvas::mouseReleaseEvent(QMouseEvent *event)
{
    Q_EMIT mouseReleased(event->position());
}

// A finger and a pen draw as the left mouse button does. Each reports its own press at the point
// touched, so a stroke never starts with a line from where the mouse pointer was. Accepting them
// keeps Qt from also sending the mouse events it would make up from them.
void DrawingCanvas::tabletEvent(QTabletEvent *event)
{
    switch (event->type()) {
    case QEvent::TabletPress:
        Q_EMIT mousePressed(event->position());
        break;
    case QEvent::TabletMove:
        Q_EMIT mouseMoved(event->position());
        break;
    case QEvent::TabletRelease:
        Q_EMIT mouseReleased(event->position());
        break;
    default:
        event->ignore();
        return;
    }
    event->accept();
}

bool DrawingCanvas::event(QEvent *event)
{
    switch (event->type()) {
    case QEvent::TouchBegin:
    case QEvent::TouchUpdate:
    case QEvent::TouchEnd:
    case QEvent::TouchCancel:
        touchEvent(static_cast<QTouchEvent *>(event));
        return true;
    default:
        return QWidget::event(event);
    }
}

void DrawingCanvas::touchEvent(QTouchEvent *event)
{
    event->accept();
    if (event->type() == QEvent::TouchCancel) {
        // The system took the touch away: the stroke ends where it was.
        if (m_touchId >= 0)
            Q_EMIT mouseReleased(m_pos);
        m_touchId = -1;
        return;
    }
    // A new touch sequence: whatever finger an earlier one lost track of is gone.
    if (event->type() == QEvent::TouchBegin)
        m_touchId = -1;
    for (const QEventPoint &point : event->points()) {
        if (m_touchId < 0 && point.state() == QEventPoint::Pressed) {
            m_touchId = point.id();
            Q_EMIT mousePressed(point.position());
        } else if (point.id() == m_touchId) {
            if (point.state() == QEventPoint::Released) {
                m_touchId = -1;
                Q_EMIT mouseReleased(point.position());
            } else if (point.state() == QEventPoint::Updated) {
                Q_EMIT mouseMoved(point.position());
            }
        }
    }
}
