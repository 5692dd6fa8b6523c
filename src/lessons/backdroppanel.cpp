#include "lessons/backdroppanel.h"

#include <QPaintEvent>
#include <QPainter>

BackdropPanel::BackdropPanel(QWidget *parent) : QWidget(parent)
{
    setAttribute(Qt::WA_OpaquePaintEvent);
}

void BackdropPanel::setBackdrop(const QPixmap &windowBackground, QPoint source)
{
    QPixmap image(size());
    image.fill(Qt::white);
    QPainter p(&image);
    // Drawn whole and shifted, so that a panel reaching past the window's edge still gets an
    // exact copy of what lies under its visible part.
    p.drawPixmap(-source, windowBackground);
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
        p.drawPixmap(event->rect(), m_image, event->rect());
}
