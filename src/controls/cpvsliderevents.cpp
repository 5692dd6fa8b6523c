// The slider's events: painting, the mouse, the keyboard, and what assistive technology is told.
#include "controls/cpvslider.h"

#include "base/vbcolor.h"
#include "controls/focusmark.h"

#include <QAccessible>
#include <QKeyEvent>
#include <QMouseEvent>
#include <QPainter>

namespace {

qint16 shiftOf(Qt::KeyboardModifiers modifiers)
{
    // The bits add up: Shift is 1, Ctrl 2 and Alt 4, so Shift with Alt gives 5. Other modifiers
    // leave no trace in the result.
    return qint16((modifiers & Qt::ShiftModifier ? 1 : 0) |
                  (modifiers & Qt::ControlModifier ? 2 : 0) |
                  (modifiers & Qt::AltModifier ? 4 : 0));
}

} // namespace

void cpvSlider::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    // As long as there is no surface, the plain back colour fills the widget.
    if (m_surface.isNull())
        p.fillRect(rect(), colorFromVb(m_backColor));
    else
        p.drawImage(QPoint(0, 0), m_surface);
    // Drawn last, so that the surface does not cover the mark.
    if (FocusMark::shown(this)) {
        p.setPen(QPen(Qt::black, 1, Qt::DotLine));
        // A one-pixel outline reaches one pixel past the rectangle's width and height; without the
        // shrink its right and bottom sides would fall outside the widget.
        p.drawRect(rect().adjusted(0, 0, -1, -1));
    }
}

void cpvSlider::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    UserControl_Resize();
}

void cpvSlider::showEvent(QShowEvent *event)
{
    QWidget::showEvent(event);
    Refresh();
}

void cpvSlider::mousePressEvent(QMouseEvent *event)
{
    FocusMark::keyboardUsed() = false;
    UserControl_MouseDown(event->button(), shiftOf(event->modifiers()), event->position());
    event->accept();
}

void cpvSlider::mouseMoveEvent(QMouseEvent *event)
{
    UserControl_MouseMove(event->position());
    event->accept();
}

void cpvSlider::mouseReleaseEvent(QMouseEvent *event)
{
    UserControl_MouseUp(event->button(), shiftOf(event->modifiers()), event->position());
    event->accept();
}

// Up and Right raise the value by one, Down and Left lower it, Page Up and Page Down by five;
// Home and End go to Min and Max. A change raises ValueChanged as a drag does.
void cpvSlider::keyPressEvent(QKeyEvent *event)
{
    FocusMark::keyboardUsed() = true;
    qint32 wanted = m_value;
    switch (event->key()) {
    case Qt::Key_Up:
    case Qt::Key_Right:
        wanted = m_value + 1;
        break;
    case Qt::Key_Down:
    case Qt::Key_Left:
        wanted = m_value - 1;
        break;
    case Qt::Key_PageUp:
        wanted = m_value + 5;
        break;
    case Qt::Key_PageDown:
        wanted = m_value - 5;
        break;
    case Qt::Key_Home:
        wanted = m_min;
        break;
    case Qt::Key_End:
        wanted = m_max;
        break;
    default:
        // The base class ignores the event, so that a parent can still handle the key.
        QWidget::keyPressEvent(event);
        return;
    }
    // Accepted before the check below, so that the slider's own keys do not pass to a parent even
    // when they change nothing.
    event->accept();
    if (!m_enabled || m_dragging)
        return;
    // With a value of 8 and a Max of 10, Page Up asks for 13 and gets 10. std::clamp requires that
    // m_min is not above m_max.
    wanted = std::clamp(wanted, m_min, m_max);
    if (wanted != m_value)
        setValue(wanted);
}

void cpvSlider::focusInEvent(QFocusEvent *event)
{
    // Tab or Shift+Tab turns the marks on; focus gained in another way leaves the shared flag as
    // it was. The repaint requested below then decides whether to draw the mark.
    FocusMark::focusIn(event);
    QWidget::focusInEvent(event);
    update();
}

void cpvSlider::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    // The widget no longer has the focus when this repaint comes, so the mark disappears.
    update();
}

void cpvSlider::tellValue()
{
    if (!QAccessible::isActive())
        return;
    QAccessibleValueChangeEvent event(this, m_value);
    // The event lives on the stack and is needed only for the length of this call.
    QAccessible::updateAccessibility(&event);
}
