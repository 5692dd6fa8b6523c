/*
 * Loads start.svg from the given folder and paints it, stretched to 356 x 330, throwing when the
 * SVG cannot be loaded.
 */
#include "pictures.h"

#include <QDir>
#include <QPainter>
#include <QSvgRenderer>

#include <stdexcept>

namespace pictures {

QImage startPicture(const QString &artDir)
{
    const QString source = QDir(artDir).filePath(QStringLiteral("start.svg"));
    QSvgRenderer renderer(source);
    if (!renderer.isValid())
        throw std::runtime_error("cannot read the start picture " + source.toStdString());
    QImage image(356, 330, QImage::Format_RGB32);
    // A new QImage has uninitialised pixels, and the scene may not cover them all.
    image.fill(Qt::white);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    renderer.render(&p, QRectF(0, 0, 356, 330));
    return image;
}

} // namespace pictures
