#include "palette/colorfield.h"

#include "controls/drawedge.h"

#include <QMouseEvent>
#include <QPainter>

namespace {
constexpr int kBorder = 2; // the sunken edge around the picture
} // namespace

ColorField::ColorField(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
    setCursor(Qt::ArrowCursor);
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
}

void ColorField::resizeEvent(QResizeEvent *event)
{
    QWidget::resizeEvent(event);
    render();
}

void ColorField::mousePressEvent(QMouseEvent *event)
{
    event->accept();
    Q_EMIT pressed(event->button(), event->position().toPoint(), event->globalPosition());
}
