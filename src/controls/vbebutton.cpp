#include "controls/vbebutton.h"

#include <QPainter>

vbeButton::vbeButton(int index, QWidget *parent) : QAbstractButton(parent), m_index(index)
{
    setFont(symbolFont());
    setFocusPolicy(Qt::NoFocus);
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

void vbeButton::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    const QRect r = rect();
    const bool sunken = isDown();
    const bool enabled = isEnabled();

    QColor face = faceColor();
    if (!enabled)
        face = face.lighter(108);
    else if (m_hover && !sunken)
        face = face.lighter(112);
    else if (sunken)
        face = face.darker(108);
    p.fillRect(r, face);

    // A two-pixel 3-D edge: light above and left, dark below and right; swapped while pressed.
    const QColor light = faceColor().lighter(140);
    const QColor mid = faceColor().darker(125);
    const QColor dark = faceColor().darker(220);
    const QColor topLeft1 = sunken ? dark : light;
    const QColor bottomRight1 = sunken ? light : dark;
    const QColor topLeft2 = sunken ? mid : faceColor().lighter(118);
    const QColor bottomRight2 = sunken ? faceColor().lighter(118) : mid;
    auto edge = [&p](QRect box, const QColor &tl, const QColor &br) {
        p.setPen(tl);
        p.drawLine(box.topLeft(), box.topRight());
        p.drawLine(box.topLeft(), box.bottomLeft());
        p.setPen(br);
        p.drawLine(box.bottomLeft(), box.bottomRight());
        p.drawLine(box.topRight(), box.bottomRight());
    };
    edge(r, topLeft1, bottomRight1);
    edge(r.adjusted(1, 1, -1, -1), topLeft2, bottomRight2);

    QRect textRect = r;
    if (sunken)
        textRect.translate(1, 1);
    p.setFont(font());
    if (enabled) {
        p.setPen(m_foreColor);
        p.drawText(textRect, Qt::AlignCenter, text());
    } else {
        // Engraved look of a disabled caption.
        p.setPen(Qt::white);
        p.drawText(textRect.translated(1, 1), Qt::AlignCenter, text());
        p.setPen(faceColor().darker(160));
        p.drawText(textRect, Qt::AlignCenter, text());
    }
    if (hasFocus()) {
        p.setPen(QPen(dark, 1, Qt::DotLine));
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}
