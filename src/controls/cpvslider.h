#pragma once

#include "controls/sliderrules.h"

#include <QImage>
#include <QWidget>

class PropertyBag;

// The program's own slider: a knob that the user drags along a rail to choose a whole number
// from Min to Max. The rail is a thin 3-D edge or a picture, the knob a picture. The painted
// surface persists; it is repainted only when the layout runs, the value changes, the colour
// changes or the control is shown. Failures go to the central handler as module "cpvSlider".
class cpvSlider final : public QWidget
{
    Q_OBJECT
public:
    explicit cpvSlider(QWidget *parent = nullptr);

    // Unlike QWidget's enabled state, a disabled slider still receives the mouse: it never
    // drags, but still raises Click.
    bool Enabled() const { return m_enabled; }
    void setEnabledFlag(bool enabled) { m_enabled = enabled; }

    qint32 BackColor() const { return m_backColor; } // 0x00BBGGRR or a system colour
    void setBackColor(qint32 color);
    qint32 Max() const { return m_max; }
    void setMax(qint32 max);
    qint32 Min() const { return m_min; }
    void setMin(qint32 min);
    qint32 Value() const { return m_value; }
    void setValue(qint32 value);
    qint32 Orientation() const { return m_orientation; }
    void setOrientation(qint32 orientation);
    qint32 RailStyle() const { return m_railStyle; }
    void setRailStyle(qint32 style);
    QImage SliderIcon() const { return m_knob; }
    void setSliderIcon(const QImage &picture); // a null picture brings the built-in knob back
    QImage RailPicture() const { return m_rail; }
    void setRailPicture(const QImage &picture);

    // The stored design.
    void ReadProperties(const PropertyBag &bag);
    void WriteProperties(PropertyBag &bag) const;

    // State the drawing and the tests look at.
    qint32 Range() const { return m_range; }
    qint32 OldValue() const { return m_oldValue; }
    bool Dragging() const { return m_dragging; }
    QPointF knobPosition() const { return {m_knobLeft, m_knobTop}; }
    QSize knobSize() const { return m_knob.size(); }
    SliderRules::EdgeRect RailRect() const { return m_railRect; }
    qint32 TwipsPerPixelX() const { return m_twipsPerPixelX; }
    qint32 TwipsPerPixelY() const { return m_twipsPerPixelY; }
    const QImage &surface() const { return m_surface; }
    int refreshCount() const { return m_refreshCount; } // repaints of the surface so far

    static QImage defaultKnob(); // 16 x 16, a grey square button with a checkered centre

Q_SIGNALS:
    void Click();
    void ArrivedFirst();
    void ArrivedLast();
    void ValueChanged();
    void MouseDown(qint16 shift); // bit 0 Shift, bit 1 Ctrl, bit 2 Alt
    void MouseUp(qint16 shift);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void showEvent(QShowEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void mouseMoveEvent(QMouseEvent *event) override;
    void mouseReleaseEvent(QMouseEvent *event) override;
    void keyPressEvent(QKeyEvent *event) override;
    void focusInEvent(QFocusEvent *event) override;
    void focusOutEvent(QFocusEvent *event) override;

private:
    void UserControl_InitProperties();
    void UserControl_Resize();
    void UserControl_MouseDown(Qt::MouseButton button, qint16 shift, QPointF at);
    void UserControl_MouseMove(QPointF at);
    void UserControl_MouseUp(Qt::MouseButton button, qint16 shift, QPointF at);
    void Refresh();
    void ResetSlider();
    qint32 GetValue();
    void placeKnob(); // the placement rule along the rail of the current orientation
    void setKnobPicture(const QImage &picture);
    void tellValue(); // to assistive technology

    bool m_enabled = true;
    qint32 m_backColor = qint32(0x8000000F);
    qint32 m_orientation = SliderRules::kVertical;
    qint32 m_railStyle = 0;
    qint32 m_min = 0;
    qint32 m_max = 10;
    qint32 m_value = 0;
    qint32 m_range = 10;
    qint32 m_oldValue = 0;
    bool m_dragging = false;
    float m_grabX = 0;
    float m_grabY = 0;
    SliderRules::EdgeRect m_railRect;
    qint32 m_twipsPerPixelX = 15;
    qint32 m_twipsPerPixelY = 15;

    QImage m_knob; // the holder Slider: the knob picture, at the knob's place below
    bool m_knobIsBuiltIn = true;
    float m_knobLeft = 0;
    float m_knobTop = 0;
    QImage m_rail; // the holder iRailPicture

    QImage m_surface;
    int m_refreshCount = 0;
    bool m_inLayout = false;
};
