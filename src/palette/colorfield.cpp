/*
 * Draws the palette picture inside a sunken border, turns points into swatches and colours, and
 * reports picks by mouse or keyboard as signals. render() composes background, picture and border
 * into m_surface, which setPicture() and each resize rebuild; paintEvent() copies it and adds the
 * focus mark, and colorAt() reads its pixels, so a colour picked is the one on screen. The arrow
 * keys, Space and Enter go through goTo(), which moves m_current; a mouse press leaves m_current
 * where it is.
 */
#include "palette/colorfield.h"

#include "controls/drawedge.h"
#include "controls/focusmark.h"

#include <QAccessible>
#include <QKeyEvent>

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBorder = 2; // the sunken edge around the picture
constexpr QSize kSwatch(25, 22);
} // namespace

ColorField::ColorField(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
    // Reached with Tab; a click picks a colour and moves the window, and leaves the focus.
    setFocusPolicy(Qt::TabFocus);
}

QRect ColorField::swatchRect(int index) const
{
    // Swatch 20 is in column 20 % 19 = 1 and row 20 / 19 = 1, so its top left is (2 + 25, 2 + 22)
    // = (27, 24). The whole-number division has to come before the multiplication.
    return QRect(QPoint(kBorder + index % kColumns * kSwatch.width(),
                        kBorder + index / kColumns * kSwatch.height()),
                 kSwatch);
}

int ColorField::swatchAt(QPoint at) const
{
    // Points on the border are turned away first: -1 / 25 rounds to 0 and would pass for the first
    // column.
    if (!pictureArea().contains(at))
        return -1;
    const int column = (at.x() - kBorder) / kSwatch.width();
    const int row = (at.y() - kBorder) / kSwatch.height();
    return column < kColumns && row < kRows ? row * kColumns + column : -1;
}

void ColorField::setPicture(const QImage &picture)
{
    m_picture = picture;
    render();
}

QColor ColorField::colorAt(QPoint at) const
{
    return m_surface.rect().contains(at) ? m_surface.pixelColor(at) : QColor(Qt::black);
}

QRect ColorField::pictureArea() const
{
    return QRect(QPoint(kBorder, kBorder), m_picture.size()) &
           rect().adjusted(kBorder, kBorder, -kBorder, -kBorder);
}

void ColorField::render()
{
    m_surface = QImage(size(), QImage::Format_RGB32);
    // An empty size gives a null image, which cannot be painted on; colorAt() then answers black
    // for every point.
    if (m_surface.isNull())
        return;
    m_surface.fill(palette().color(QPalette::Window));
    QPainter p(&m_surface);
    p.drawImage(QPoint(kBorder, kBorder), m_picture);
    DrawEdge(p, m_surface.rect(), Edge::EDGE_SUNKEN, Edge::BF_RECT, palette());
    p.end();
    update();
}

void ColorField::paintEvent(QPaintEvent *)
{
    QPainter p(this);
    p.drawImage(QPoint(0, 0), m_surface);
    if (FocusMark::shown(this) && swatchCount() > 0) {
        // Black inside white, so that it shows on light and dark swatches alike.
        const QRect r = swatchRect(m_current);
        p.setPen(QPen(Qt::white, 2));
        p.drawRect(r.adjusted(1, 1, -1, -1));
        p.setPen(Qt::black);
        // One less at the right and bottom, because a thin pen draws there one pixel past the
        // rectangle: swatch 0 spans x 2 to 26, and its black lines fall on 5 and 23.
        p.drawRect(r.adjusted(3, 3, -4, -4));
    }
}

void ColorField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    render();
}

void ColorField::mousePressEvent(QMouseEvent *event)
{
    FocusMark::keyboardUsed() = false;
    event->accept();
    Q_EMIT pressed(event->button(), event->position().toPoint(), event->globalPosition());
}

void ColorField::keyPressEvent(QKeyEvent *event)
{
    FocusMark::keyboardUsed() = true;
    const int column = m_current % kColumns;
    const int row = m_current / kColumns;
    // At an edge the column or row stays as it is, so the key picks the same swatch again.
    switch (event->key()) {
    case Qt::Key_Left:
        goTo(row * kColumns + std::max(column - 1, 0));
        break;
    case Qt::Key_Right:
        goTo(row * kColumns + std::min(column + 1, kColumns - 1));
        break;
    case Qt::Key_Up:
        goTo(std::max(row - 1, 0) * kColumns + column);
        break;
    case Qt::Key_Down:
        goTo(std::min(row + 1, kRows - 1) * kColumns + column);
        break;
    case Qt::Key_Space:
    case Qt::Key_Return:
    case Qt::Key_Enter:
        goTo(m_current);
        break;
    default:
        QWidget::keyPressEvent(event);
        return;
    }
    event->accept();
}

void ColorField::goTo(int index)
{
    if (swatchCount() == 0)
        return;
    m_current = index;
    update();
    Q_EMIT keyPicked(swatchRect(index).center());
    if (!QAccessible::isActive())
        return;
    if (QAccessibleInterface *field = QAccessible::queryAccessibleInterface(this)) {
        if (QAccessibleInterface *swatch = field->child(index)) {
            QAccessibleEvent focus(swatch, QAccessible::Focus);
            QAccessible::updateAccessibility(&focus);
        }
    }
}

void ColorField::focusInEvent(QFocusEvent *event)
{
    FocusMark::focusIn(event);
    QWidget::focusInEvent(event);
    update();
}

void ColorField::focusOutEvent(QFocusEvent *event)
{
    QWidget::focusOutEvent(event);
    update();
}
