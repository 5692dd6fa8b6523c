#include "controls/vbebutton.h"

#include "controls/drawedge.h"
#include "controls/focusmark.h"

#include <QKeyEvent>

#include <QPainter>

vbeButton::vbeButton(int index, QWidget *parent) : QAbstractButton(parent), m_index(index)
{
    setObjectName(QStringLiteral("vbeButton%1").arg(index));
    setFont(symbolFont());
    // Reached with Tab, not taken by a click: a click leaves the focus where the child drew.
    setFocusPolicy(Qt::TabFocus);
    setAttribute(Qt::WA_Hover);
    resize(sizeHint());
    connect(this, &QAbstractButton::clicked, this, [this] { Q_EMIT Click(m_index); });
}

QFont vbeButton::symbolFont()
{
    QFont font(QStringLiteral("Symbola"));
    font.setPointSizeF(20.25);
    font.setStyleStrategy(QFont::NoFontMerging);
    return font;
}

QFont vbeButton::heavyFont()
{
    QFont font(QStringLiteral("DejaVu Sans"));
    font.setPointSizeF(18);
    font.setBold(true);
    return font;
}

void vbeButton::setForeColor(const QColor &color)
{
    m_foreColor = color;
    update();
}

void vbeButton::enterEvent(QEnterEvent *event)
{
    m_hover = true;
    update();
    QAbstractButton::enterEvent(event);
}

void vbeButton::leaveEvent(QEvent *event)
{
    m_hover = false;
    update();
    QAbstractButton::leaveEvent(event);
}

void vbeButton::keyPressEvent(QKeyEvent *event)
{
    FocusMark::keyboardUsed() = true;
    // Space presses the button as Qt's buttons do; Enter presses it too.
    if ((event->key() == Qt::Key_Return || event->key() == Qt::Key_Enter) &&
        !event->isAutoRepeat()) {
        event->accept();
        click();
        return;
    }
    QAbstractButton::keyPressEvent(event);
}

void vbeButton::focusInEvent(QFocusEvent *event)
{
    FocusMark::focusIn(event);
    QAbstractButton::focusInEvent(event);
}

void vbeButton::mousePressEvent(QMouseEvent *event)
{
    FocusMark::keyboardUsed() = false;
    QAbstractButton::mousePressEvent(event);
}

void vbeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool enabled = isEnabled();
    const bool sunken = enabled && isDown();

    // A disabled button is greyed all over and does not light up under the pointer.
    const QColor face = enabled ? faceColor() : disabledFaceColor();
    p.fillRect(r, !enabled ? face : sunken ? face.darker(108) : m_hover ? face.lighter(112) : face);

    // A two-pixel 3-D edge: light above and left, dark below and right; swapped while pressed.
    DrawEdge(p, r, sunken ? Edge::EDGE_SUNKEN : Edge::EDGE_RAISED, Edge::BF_RECT,
             edgeColors(face.lighter(140), face.lighter(118), face.darker(125), face.darker(220)));

    QRect textRect = r;
    if (sunken)
        textRect.translate(1, 1);
    p.setFont(font());
    if (enabled) {
        p.setPen(m_foreColor);
        p.drawText(textRect, Qt::AlignCenter, text());
    } else {
        // A grey caption, engraved in the face.
        p.setPen(face.lighter(125));
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(disabledCaptionColor());
        p.drawText(textRect, Qt::AlignCenter, text());
    }
    if (FocusMark::shown(this)) {
        p.setPen(QPen(Qt::black, 2, Qt::DotLine));
        p.drawRect(r.adjusted(4, 4, -4, -4));
    }
}
