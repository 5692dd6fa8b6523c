#include "drawing/peninput.h"

#include "drawing/drawingcanvas.h"

#include "controls/focusmark.h"

#include <QKeyEvent>
#include <QPainter>

namespace {

// The keyboard pen's mark: a ring with a cross at the pen's tip, black inside white so that it
// shows on every colour; filled with the pen's colour while the pen is down. It lies over the
// canvas and takes no mouse: it is never part of the drawing.
class PenMark final : public QWidget
{
public:
    static constexpr int kSize = 21;

    PenMark(DrawingCanvas *canvas, std::function<bool()> down)
        : QWidget(canvas), m_canvas(canvas), m_down(std::move(down))
    {
        setAttribute(Qt::WA_TransparentForMouseEvents);
        setFocusPolicy(Qt::NoFocus);
        resize(kSize, kSize);
    }

protected:
    void paintEvent(QPaintEvent *) override
    {
        QPainter p(this);
        p.setRenderHint(QPainter::Antialiasing);
        const QRectF ring = QRectF(rect()).adjusted(2.5, 2.5, -2.5, -2.5);
        if (m_down()) {
            p.setPen(Qt::NoPen);
            p.setBrush(m_canvas->pen().color);
            p.drawEllipse(ring.adjusted(3, 3, -3, -3));
        }
        p.setBrush(Qt::NoBrush);
        p.setPen(QPen(Qt::white, 3));
        p.drawEllipse(ring);
        p.setPen(QPen(Qt::black, 1));
        p.drawEllipse(ring);
        const QPointF c = QRectF(rect()).center();
        p.drawLine(QPointF(c.x(), 0), QPointF(c.x(), 4));
        p.drawLine(QPointF(c.x(), height() - 4), QPointF(c.x(), height()));
        p.drawLine(QPointF(0, c.y()), QPointF(4, c.y()));
        p.drawLine(QPointF(width() - 4, c.y()), QPointF(width(), c.y()));
    }

private:
    DrawingCanvas *m_canvas;
    std::function<bool()> m_down;
};

} // namespace

PenInput::PenInput(DrawingCanvas *canvas, Stroke stroke)
    : QObject(canvas), m_canvas(canvas), m_stroke(std::move(stroke))
{
    setObjectName(QStringLiteral("penInput"));
    m_mark = new PenMark(canvas, m_stroke.active);
    m_mark->hide();
    canvas->installEventFilter(this);
}

void PenInput::setMode(PenMode mode)
{
    m_mode = mode;
    // The sticky pen draws while no button is held: the canvas reports every move.
    m_canvas->setMouseTracking(mode == PenMode::Sticky);
    placeMark();
    m_mark->setVisible(mode == PenMode::Keys);
}

void PenInput::pressed(QPointF at)
{
    if (m_mode == PenMode::Sticky && m_stroke.active())
        m_stroke.up(at);
    else
        m_stroke.down(at);
}

void PenInput::moved(QPointF at)
{
    m_stroke.move(at);
}

void PenInput::released(QPointF at)
{
    // The sticky pen's stroke goes on after the click that started it.
    if (m_mode != PenMode::Sticky)
        m_stroke.up(at);
}

bool PenInput::eventFilter(QObject *watched, QEvent *event)
{
    if (watched == m_canvas && m_mode == PenMode::Keys) {
        if (event->type() == QEvent::KeyPress && key(static_cast<QKeyEvent *>(event)))
            return true;
        if (event->type() == QEvent::Resize)
            placeMark();
    }
    return QObject::eventFilter(watched, event);
}

bool PenInput::key(QKeyEvent *event)
{
    FocusMark::keyboardUsed() = true;
    const qreal step = event->modifiers() & Qt::ShiftModifier ? kShiftStep : kStep;
    switch (event->key()) {
    case Qt::Key_Left:
        moveMark(m_at + QPointF(-step, 0));
        return true;
    case Qt::Key_Right:
        moveMark(m_at + QPointF(step, 0));
        return true;
    case Qt::Key_Up:
        moveMark(m_at + QPointF(0, -step));
        return true;
    case Qt::Key_Down:
        moveMark(m_at + QPointF(0, step));
        return true;
    case Qt::Key_Space:
        // A held Space neither ends the stroke it began nor starts another.
        if (!event->isAutoRepeat()) {
            if (m_stroke.active())
                m_stroke.up(m_at);
            else
                m_stroke.down(m_at);
            m_mark->update();
        }
        return true;
    default:
        return false;
    }
}

void PenInput::moveMark(QPointF to)
{
    // The pen stays on the canvas: what is drawn is drawn where the child sees the mark.
    m_moved = true;
    const QSizeF size = m_canvas->size();
    m_at = QPointF(std::clamp(to.x(), 0.0, std::max(0.0, size.width() - 1)),
                   std::clamp(to.y(), 0.0, std::max(0.0, size.height() - 1)));
    if (m_stroke.active())
        m_stroke.move(m_at);
    placeMark();
}

void PenInput::placeMark()
{
    // Until the keys first move it, the mark stays in the middle of the canvas.
    if (!m_moved)
        m_at = QRectF(m_canvas->rect()).center();
    else
        m_at = QPointF(std::min(m_at.x(), qreal(m_canvas->width() - 1)),
                       std::min(m_at.y(), qreal(m_canvas->height() - 1)));
    m_mark->move((m_at - QPointF(PenMark::kSize / 2, PenMark::kSize / 2)).toPoint());
}
