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
    QImage image = opaquePicture(size(), Qt::white);
    QPainter p(&image);
    // Drawn whole and shifted, so that a panel reaching past the window's edge still gets an
    // exact copy of what lies under its visible part.
    p.drawImage(-source, windowBackground);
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
