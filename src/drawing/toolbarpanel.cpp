#include "drawing/toolbarpanel.h"

#include "base/artcolors.h"

#include <QPaintEvent>
#include <QPainter>

ToolbarPanel::ToolbarPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPanel"));
}

void ToolbarPanel::decorate(const QPixmap &windowBackground, QPoint source)
{
    QPixmap image(size());
    image.fill(QColor(ArtColors::kOlive));
    QPainter p(&image);
    if (!windowBackground.isNull())
        p.drawPixmap(QPoint(0, 0), windowBackground, QRect(source, size()));
    const int w = width();
    const int h = height();
    // An unfilled rectangle from (x1, y1) to (x2, y2) covers the pixels up to x2 - 1, y2 - 1.
    p.setPen(QColor(ArtColors::kDarkOlive));
    p.drawRect(QRect(QPoint(2, 2), QPoint(w - 2, h - 2)));
    p.setPen(QColor(ArtColors::kWhite));
    p.drawRect(QRect(QPoint(0, 0), QPoint(w - 4, h - 4)));
    p.end();
    m_image = image;
    update();
}

void ToolbarPanel::paintEvent(QPaintEvent *event)
{
    if (m_image.isNull())
        return;
    QPainter p(this);
    p.drawPixmap(event->rect(), m_image, event->rect());
}
