#include "lessons/backdroppanel.h"

#include "base/opaquepicture.h"

#include <QPaintEvent>
#include <QPainter>

BackdropPanel::BackdropPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackdropPanel::setBackdrop(const QImage &windowBackground, QPoint source)
{
    QImage image(size(), QImage::Format_RGB32);
    image.fill(Qt::white);
    QPainter p(&image);
    // A panel reaching past the window's edge still gets an exact copy of what lies under its
    // visible part.
    drawPicturePart(p, QRectF(QPointF(0, 0), QSizeF(size())), windowBackground,
                    QRectF(source, QSizeF(size())));
    p.end();
    m_image = image;
    update();
}

void BackdropPanel::paintEvent(QPaintEvent *event)
{
    QPainter p(this);
    if (m_image.isNull())
        p.fillRect(event->rect(), Qt::white);
    else
        p.drawImage(event->rect(), m_image, event->rect());
}
