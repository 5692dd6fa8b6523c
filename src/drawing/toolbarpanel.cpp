/*
 * Renders the panel's background once into an image at the screen's pixel density, and each
 * repaint copies just the exposed part. A change of size or density needs a new decorate(), since
 * painting doesn't rescale.
 */
#include "drawing/toolbarpanel.h"

#include "base/artcolors.h"
#include "base/opaquepicture.h"

#include <QPaintEvent>
#include <QPainter>

ToolbarPanel::ToolbarPanel(QWidget *parent) : QWidget(parent)
{
    setObjectName(QStringLiteral("picPanel"));
}

void ToolbarPanel::decorate(const QImage &windowBackground, QPoint source)
{
    const qreal dpr = devicePixelRatioF();
    QImage image(size() * dpr, QImage::Format_RGB32);
    image.fill(QColor(ArtColors::kOlive));
    image.setDevicePixelRatio(dpr);
    QPainter p(&image);
    if (!windowBackground.isNull()) {
        const qreal from = windowBackground.devicePixelRatio();
        // The source rectangle counts the picture's own pixels: at ratio 2, source (10, 5) reads
        // from (20, 10).
        drawPicturePart(p, QRectF(QPointF(0, 0), QSizeF(size())), windowBackground,
                        QRectF(QPointF(source) * from, QSizeF(size()) * from));
    }
    const int w = width();
    const int h = height();
    // An unfilled rectangle from (x1, y1) to (x2, y2) covers the pixels up to x2 - 1, y2 - 1.
    p.setPen(QColor(ArtColors::kDarkOlive));
    // With w = 100 the dark verticals fall on columns 2 and 99, the white ones on 0 and 97; white,
    // drawn later, wins where they cross.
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
    const qreal dpr = m_image.devicePixelRatio();
    p.drawImage(QRectF(event->rect()), m_image,
                QRectF(QRectF(event->rect()).topLeft() * dpr, QSizeF(event->rect().size()) * dpr));
}
