/*
 * Keeps a slider's value, its knob position and its painted surface in step. A mouse press starts
 * a drag, each move shifts the knob, GetValue turns the position into a value, and setValue stores
 * it, repaints and raises the signals. In the other direction, a value set from code places the
 * knob through placeKnob. Changes of size, rail or knob picture go through UserControl_Resize,
 * which lays the control out and then calls Refresh to redraw the surface. The range m_max - m_min
 * is kept in m_range and has to be renewed whenever a bound changes.
 */
#include "controls/cpvslider.h"

#include "base/failure.h"
#include "base/procedure.h"
#include "base/vbcolor.h"
#include "base/vbtypes.h"
#include "controls/drawedge.h"
#include "controls/propertybag.h"
#include "controls/windowplace.h"

#include <QMouseEvent>
#include <QPainter>
#include <QScreen>

using namespace SliderRules;

namespace {

const qint32 kDefaultBackColor = qint32(0x8000000F);

int pixel(double v)
{
    // A half goes to the even neighbour: 2.5 gives 2, 3.5 gives 4.
    return int(roundHalfEven(v));
}

} // namespace

cpvSlider::cpvSlider(QWidget *parent) : QWidget(parent)
{
    // Tells Qt that painting covers the whole widget, so Qt does not erase the background first.
    setAttribute(Qt::WA_OpaquePaintEvent);
    setAttribute(Qt::WA_StaticContents);
    setFocusPolicy(Qt::StrongFocus);
    // Without a screen the twips values keep their initial 15.
    if (const QScreen *s = screen()) {
        m_twipsPerPixelX = WindowPlace::twipsPerPixel(s, Qt::Horizontal);
        m_twipsPerPixelY = WindowPlace::twipsPerPixel(s, Qt::Vertical);
    }
    // The knob has to exist before the properties are initialised, because ResetSlider places it
    // by its height.
    m_knob = defaultKnob();
    UserControl_InitProperties();
}

QImage cpvSlider::defaultKnob()
{
    QImage image(16, 16, QImage::Format_ARGB32);
    image.fill(QColor(192, 192, 192));
    QPainter p(&image);
    // A fixed grey palette keeps the built-in knob's look independent of the system's colours.
    QPalette grey;
    grey.setColor(QPalette::Light, Qt::white);
    grey.setColor(QPalette::Midlight, QColor(223, 223, 223));
    grey.setColor(QPalette::Dark, QColor(128, 128, 128));
    grey.setColor(QPalette::Shadow, Qt::black);
    DrawEdge(p, image.rect(), Edge::EDGE_RAISED, Edge::BF_RECT, grey);
    for (int y = 4; y < 12; ++y)
        for (int x = 4; x < 12; ++x)
            image.setPixelColor(x, y, (x + y) % 2 ? QColor(Qt::white) : QColor(128, 128, 128));
    return image;
}

void cpvSlider::UserControl_InitProperties()
{
    Procedure proc("cpvSlider", "UserControl_InitProperties");
    proc.step(10, [this] {
        m_enabled = true;
        m_orientation = kVertical;
        m_railStyle = 0;
        m_min = 0;
        m_max = 10;
        m_value = 0;
        m_range = 10;
        // Old and current value start equal, so setting the same value again counts as no change.
        m_oldValue = m_value;
    });
    proc.step(20, [this] { ResetSlider(); });
}

void cpvSlider::ReadProperties(const PropertyBag &bag)
{
    Procedure proc("cpvSlider", "UserControl_ReadProperties");
    // The fields are filled directly and not through the setters, so loading raises no signals,
    // checks no bounds against each other and repaints nothing. The order matters: the range needs
    // both bounds, and the knob's position needs the value, the range and the knob picture.
    proc.step(10,
              [&] { m_backColor = bagInt32(bag.ReadProperty("BackColor", kDefaultBackColor)); });
    proc.step(20, [&] { m_enabled = bagBool(bag.ReadProperty("Enabled", true)); });
    proc.step(30, [&] { m_orientation = bagInt32(bag.ReadProperty("Orientation", kVertical)); });
    proc.step(40, [&] { m_railStyle = bagInt32(bag.ReadProperty("RailStyle", 0)); });
    proc.step(50, [&] { m_min = bagInt32(bag.ReadProperty("Min", 0)); });
    proc.step(60, [&] { m_max = bagInt32(bag.ReadProperty("Max", 10)); });
    proc.step(70, [&] { m_value = bagInt32(bag.ReadProperty("Value", 0)); });
    proc.step(80, [&] { setKnobPicture(bagPicture(bag.ReadProperty("SliderIcon"))); });
    proc.step(90, [&] { m_rail = bagPicture(bag.ReadProperty("RailPicture")); });
    proc.step(100, [this] { m_range = checkedSub(m_max, m_min); });
    proc.step(110, [this] { m_oldValue = m_value; });
    proc.step(120, [this] {
        m_knobLeft = knobLeftFor(m_value, m_min, m_range, width(), m_knob.width());
    });
    proc.step(130, [this] {
        m_knobTop = knobTopFor(m_value, m_min, m_range, height(), m_knob.height());
    });
}

void cpvSlider::WriteProperties(PropertyBag &bag) const
{
    Procedure proc("cpvSlider", "UserControl_WriteProperties");
    // Each default matches the one ReadProperties passes for the same name, so the two have to be
    // changed together.
    proc.step(10, [&] { bag.WriteProperty("BackColor", m_backColor, kDefaultBackColor); });
    proc.step(20, [&] { bag.WriteProperty("Enabled", m_enabled, true); });
    proc.step(30, [&] {
        // The built-in knob is written as an empty value, not as a picture.
        bag.WriteProperty("SliderIcon", m_knobIsBuiltIn ? QVariant() : QVariant(m_knob));
    });
    proc.step(40, [&] { bag.WriteProperty("Orientation", m_orientation, kVertical); });
    proc.step(50, [&] {
        bag.WriteProperty("RailPicture", m_rail.isNull() ? QVariant() : QVariant(m_rail));
    });
    proc.step(60, [&] { bag.WriteProperty("RailStyle", m_railStyle, 0); });
    proc.step(70, [&] { bag.WriteProperty("Min", m_min, 0); });
    proc.step(80, [&] { bag.WriteProperty("Max", m_max, 10); });
    proc.step(90, [&] { bag.WriteProperty("Value", m_value, 0); });
}

void cpvSlider::setBackColor(qint32 color)
{
    m_backColor = color;
    Refresh();
}

void cpvSlider::setMax(qint32 max)
{
    Procedure proc("cpvSlider", "Max");
    // The check is a step of its own: Cancel skips the steps below and leaves m_max as it was,
    // while Ignore goes on and stores the value.
    proc.step(10, [&] {
        if (max <= m_min)
            throw Failure::invalidPropertyValue();
    });
    proc.step(20, [&] { m_max = max; });
    proc.step(30, [this] { m_range = checkedSub(m_max, m_min); });
}

void cpvSlider::setMin(qint32 min)
{
    Procedure proc("cpvSlider", "Min");
    proc.step(10, [&] {
        if (min >= m_max)
            throw Failure::invalidPropertyValue();
    });
    proc.step(20, [&] { m_min = min; });
    // Moving the lower bound also moves the value onto it, with setValue's signals if that differs
    // from the last value.
    proc.step(30, [this] { setValue(m_min); });
    proc.step(40, [this] { m_range = checkedSub(m_max, m_min); });
}

void cpvSlider::setValue(qint32 value)
{
    Procedure proc("cpvSlider", "Value");
    bool unchanged = false;
    proc.step(10, [&] {
        if (value < m_min || value > m_max)
            throw Failure::invalidPropertyValue();
    });
    proc.step(20, [&] { m_value = value; });
    proc.step(30, [&] { unchanged = m_value == m_oldValue; });
    // Stands outside the steps because a return inside a lambda would leave only that step. An
    // unchanged value causes no repaint and no signals.
    if (unchanged)
        return;
    proc.step(40, [this] {
        // During a drag the drag has placed the knob already.
        if (!m_dragging)
            placeKnob();
    });
    proc.step(50, [this] { Refresh(); });
    // Updated before the signals go out, so a slot that sets the same value again stops at the
    // unchanged test instead of raising the signals once more.
    proc.step(60, [this] { m_oldValue = m_value; });
    proc.step(70, [this] { Q_EMIT ValueChanged(); });
    tellValue();
    proc.step(80, [this] {
        // This test and the next read m_value afresh, so if a slot of ValueChanged moved the
        // value, the new one decides.
        if (m_value == m_max)
            Q_EMIT ArrivedLast();
    });
    proc.step(90, [this] {
        if (m_value == m_min)
            Q_EMIT ArrivedFirst();
    });
}

void cpvSlider::setOrientation(qint32 orientation)
{
    Procedure proc("cpvSlider", "Orientation");
    proc.step(10, [&] { m_orientation = orientation; });
    // The knob is reset for the new direction first, because the layout that follows moves only
    // the coordinates it returns.
    proc.step(20, [this] { ResetSlider(); });
    proc.step(30, [this] { UserControl_Resize(); });
}

void cpvSlider::setRailStyle(qint32 style)
{
    // The style is not checked here; Refresh draws no rail for a number it does not know.
    m_railStyle = style;
    UserControl_Resize();
}

void cpvSlider::setSliderIcon(const QImage &picture)
{
    setKnobPicture(picture);
    UserControl_Resize();
}

void cpvSlider::setRailPicture(const QImage &picture)
{
    m_rail = picture;
    UserControl_Resize();
}

void cpvSlider::setKnobPicture(const QImage &picture)
{
    // Without a picture of its own the knob shows the built-in one, so that a slider always has
    // a knob to drag.
    m_knobIsBuiltIn = picture.isNull();
    m_knob = m_knobIsBuiltIn ? defaultKnob() : picture;
}

void cpvSlider::placeKnob()
{
    if (m_orientation == kHorizontal)
        m_knobLeft = knobLeftFor(m_value, m_min, m_range, width(), m_knob.width());
    else if (m_orientation == kVertical)
        m_knobTop = knobTopFor(m_value, m_min, m_range, height(), m_knob.height());
}

void cpvSlider::ResetSlider()
{
    Procedure proc("cpvSlider", "ResetSlider");
    proc.step(10, [this] {
        if (m_orientation == kHorizontal) {
            m_knobLeft = 0;
            m_knobTop = 0;
        } else if (m_orientation == kVertical) {
            m_knobLeft = 0;
            // A vertical slider starts with its knob at the bottom: height 100 and a knob of 16
            // give 84.
            m_knobTop = float(height() - m_knob.height());
        }
    });
}

qint32 cpvSlider::GetValue()
{
    const bool horizontal = m_orientation == kHorizontal;
    // Not a pure read: where the rule also returns a knob position, it is written back to the
    // coordinate along the rail. m_value stays as it is, and the caller passes the result to
    // setValue.
    const SnappedValue r = positionToValue(m_orientation, horizontal ? m_knobLeft : m_knobTop,
                                           m_min, m_range, horizontal ? width() : height(),
                                           horizontal ? m_knob.width() : m_knob.height());
    if (r.knob)
        (horizontal ? m_knobLeft : m_knobTop) = *r.knob;
    return r.value;
}

void cpvSlider::UserControl_Resize()
{
    if (m_inLayout)
        return; // the size set by the layout itself
    // Resizing in step 20 can lead back into this function; the flag makes that inner call return
    // at once. The steps skip failures silently, so control reaches the line that clears the flag.
    // An early return in between would block all later layouts.
    m_inLayout = true;
    Procedure proc("cpvSlider", "UserControl_Resize", Procedure::Mode::SkipSilently);
    Layout l;
    proc.step(10, [&] {
        l = layOut({m_orientation, m_railStyle, m_rail.size(), m_knob.size(), size(), m_value,
                    m_min, m_range});
    });
    if (l.laidOut) {
        proc.step(20, [&] {
            if (l.size != size())
                resize(l.size);
        });
        proc.step(30, [&] {
            // A coordinate the layout leaves empty keeps its present value.
            if (l.knobLeft)
                m_knobLeft = *l.knobLeft;
            if (l.knobTop)
                m_knobTop = *l.knobTop;
            m_railRect = l.railRect;
        });
    }
    m_inLayout = false;
    Refresh();
}

void cpvSlider::Refresh()
{
    Procedure proc("cpvSlider", "Refresh");
    proc.step(10, [this] {
        const qreal ratio = devicePixelRatioF();
        // The surface is held in device pixels: 100 x 20 at a ratio of 1.5 gives 150 x 30. Setting
        // the ratio on the image lets the drawing below use widget coordinates.
        const QSize pixels = (QSizeF(size()) * ratio).toSize();
        if (m_surface.size() != pixels) {
            m_surface = QImage(pixels, QImage::Format_ARGB32_Premultiplied);
            // A null image for a size that is not empty means the allocation failed. An empty
            // widget also gives a null image, but that is no failure and simply ends at the test
            // below.
            if (m_surface.isNull() && !pixels.isEmpty())
                throw Failure::outOfMemory();
            m_surface.setDevicePixelRatio(ratio);
        }
        m_surface.fill(colorFromVb(m_backColor));
    });
    // Both tests are needed: after the answer Ignore the procedure has not been left, yet there
    // may be no surface to paint on.
    if (proc.left() || m_surface.isNull())
        return;
    // A second run under the same name, but silent: a failure to draw the rail is passed over and
    // the knob is still drawn.
    Procedure rest("cpvSlider", "Refresh", Procedure::Mode::SkipSilently);
    QPainter p(&m_surface);
    rest.step(20, [&] {
        if (m_railStyle == kPictureRail) {
            if (m_rail.isNull())
                return;
            // Centred across the rail and set 2 pixels in along it: a picture 20 high in a control
            // 40 high is drawn at (2, 10).
            const QPoint at = m_orientation == kHorizontal
                                  ? QPoint(2, pixel((height() - m_rail.height()) * 0.5))
                                  : QPoint(pixel((width() - m_rail.width()) * 0.5), 2);
            p.drawImage(at, m_rail);
            return;
        }
        static const quint32 kEdges[5] = {Edge::EDGE_SUNKEN, Edge::EDGE_RAISED,
                                          Edge::BDR_SUNKENOUTER, Edge::BDR_RAISEDINNER, 0};
        // Keeps the index inside the five entries of kEdges.
        if (m_railStyle < 0 || m_railStyle > 4)
            return;
        const QRect rail(m_railRect.left, m_railRect.top, m_railRect.right - m_railRect.left,
                         m_railRect.bottom - m_railRect.top);
        DrawEdge(p, rail, kEdges[m_railStyle], Edge::BF_RECT, palette());
    });
    // Rounded only for drawing; the stored position keeps its fraction.
    rest.step(30, [&] { p.drawImage(QPoint(pixel(m_knobLeft), pixel(m_knobTop)), m_knob); });
    p.end();
    ++m_refreshCount;
    update();
}

void cpvSlider::UserControl_MouseDown(Qt::MouseButton button, qint16 shift, QPointF at)
{
    if (!m_enabled || button != Qt::LeftButton)
        return;
    Procedure proc("cpvSlider", "UserControl_MouseDown");
    // Has to come before the next step, because UserControl_MouseMove does nothing unless a drag
    // is on.
    proc.step(30, [this] { m_dragging = true; });
    proc.step(40, [&] {
        if (onKnob(at.x(), at.y(), m_knobLeft, m_knobTop, m_knob.size())) {
            // The distance from the knob's corner to the pointer is kept for the drag: a knob at
            // 30 pressed at 35 gives 5.
            m_grabX = float(at.x() - m_knobLeft);
            m_grabY = float(at.y() - m_knobTop);
        } else {
            // A press on the rail: the knob's centre jumps to the pointer.
            m_grabX = m_knob.width() / 2.0f;
            m_grabY = m_knob.height() / 2.0f;
            UserControl_MouseMove(at);
        }
    });
    // Raised last, so a press on the rail that changes the value raises ValueChanged before
    // MouseDown.
    proc.step(60, [&] { Q_EMIT MouseDown(shift); });
}

void cpvSlider::UserControl_MouseMove(QPointF at)
{
    if (!m_dragging)
        return;
    Procedure proc("cpvSlider", "UserControl_MouseMove");
    proc.step(10, [&] {
        if (m_orientation == kHorizontal)
            m_knobLeft = draggedKnob(at.x(), m_grabX, width(), m_knob.width());
        else if (m_orientation == kVertical)
            m_knobTop = draggedKnob(at.y(), m_grabY, height(), m_knob.height());
    });
    // GetValue may adjust the knob's position, and setValue leaves it alone while dragging. A move
    // that yields the same value ends there without a repaint.
    proc.step(20, [this] { setValue(GetValue()); });
}

void cpvSlider::UserControl_MouseUp(Qt::MouseButton button, qint16 shift, QPointF at)
{
    Procedure proc("cpvSlider", "UserControl_MouseUp");
    proc.step(10, [&] {
        // Click needs neither a drag nor an enabled slider, only a left release inside the
        // control. The far edges are outside: at width 100, x = 100 raises nothing.
        if (button == Qt::LeftButton && at.x() >= 0 && at.x() < width() && at.y() >= 0 &&
            at.y() < height())
            Q_EMIT Click();
    });
    proc.step(20, [&] {
        if (m_dragging)
            Q_EMIT MouseUp(shift);
    });
    // Cleared last, because the step before tests it. During Click and MouseUp the drag still
    // counts as on, so a slot that sets the value then does not move the knob.
    proc.step(30, [this] { m_dragging = false; });
}
