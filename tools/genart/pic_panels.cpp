/*
 * Paints a paper texture, a gold colour panel, a rail and its knob, with nothing read from disk.
 * Both large pictures lay gradients over a flat ground and close their painter before grain
 * rewrites the pixels in place; what is drawn after that step stays untinted. Noise and random
 * draws start from constant seeds, so a repeated run gives the same picture. The relief has light
 * from the upper left: a cut is dark on its near edges and lit on its far ones.
 */
#include "pictures.h"

#include "base/artcolors.h"

#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>

namespace {

const QColor kBeige(ArtColors::kGold);
const QColor kEngraveDark(112, 80, 30);
const QColor kEngraveLight(250, 236, 200);

// A line cut into the surface: dark on its upper left, lit on its lower right.
void engravedRect(QPainter &p, const QRect &r, int width)
{
    p.setBrush(Qt::NoBrush);
    // The light ring is the dark one moved a pixel right and down, so the last light pixels lie
    // one beyond r. With width 2 the left side reads dark, dark, light and the right side dark,
    // light, light.
    for (int i = 0; i < width; ++i) {
        p.setPen(kEngraveDark);
        p.drawRect(r.adjusted(i, i, -i - 1, -i - 1));
        p.setPen(kEngraveLight);
        p.drawRect(r.adjusted(i + 1, i + 1, -i, -i));
    }
}

// Tints each pixel of the image by a slow noise, for the grain of paper or card.
void grain(QImage &image, double scale, double strength, quint32 seed)
{
    for (int y = 0; y < image.height(); ++y) {
        // The cast needs a format of 32 bits a pixel, and qRgb below makes each pixel opaque.
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        for (int x = 0; x < image.width(); ++x) {
            const double coarse = pictures::fractalNoise(x / scale, y / scale, seed, 4) - 0.5;
            const double fine = pictures::noise(x * 0.9, y * 0.35, seed + 17) - 0.5;
            // Noise of 0.5 in both layers leaves a pixel alone. At strength 0.05, coarse noise of
            // 0.75 gives 1 + 0.05 * 0.25 * 1.6 = 1.02, so a channel of 200 becomes 204.
            const double f = 1.0 + strength * (coarse * 1.6 + fine * 0.5);
            const QRgb c = line[x];
            const auto ch = [f](int v) { return std::clamp(int(std::lround(v * f)), 0, 255); };
            line[x] = qRgb(ch(qRed(c)), ch(qGreen(c)), ch(qBlue(c)));
        }
    }
}

void softLight(QPainter &p, QPointF centre, double radius, QColor colour)
{
    QRadialGradient g(centre, radius);
    g.setColorAt(0, colour);
    // The rim keeps the colour and loses only its alpha, so the light fades out without turning
    // grey.
    QColor clear = colour;
    clear.setAlpha(0);
    g.setColorAt(1, clear);
    p.setPen(Qt::NoPen);
    p.setBrush(g);
    p.drawEllipse(centre, radius, radius);
}

} // namespace

namespace pictures {

QImage texture()
{
    // Warm drawing paper: cream in the middle, a little deeper towards the edges, with faint
    // fibres and a few pale stars in the corners.
    QImage image(527, 471, QImage::Format_RGB32);
    image.fill(QColor(243, 229, 196));
    {
        QPainter p(&image);
        p.setRenderHint(QPainter::Antialiasing);
        // The tint starts at 0.55 * 380 = 209 pixels from the centre. A corner is about 353 away,
        // 0.93 of the radius, and gets an alpha near 169.
        QRadialGradient edge(QPointF(263.5, 235.5), 380);
        edge.setColorAt(0, QColor(250, 240, 214, 0));
        edge.setColorAt(0.55, QColor(236, 214, 168, 0));
        edge.setColorAt(1, QColor(214, 180, 118, 200));
        p.fillRect(image.rect(), edge);
        QRandomGenerator rng(527);
        p.setPen(QPen(QColor(200, 170, 120, 40), 0.8));
        for (int i = 0; i < 140; ++i) {
            const QPointF a(rng.bounded(527.0), rng.bounded(471.0));
            const double angle = rng.bounded(2 * M_PI);
            const double len = 6 + rng.bounded(18.0);
            p.drawLine(a, a + QPointF(std::cos(angle), std::sin(angle)) * len);
        }
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(255, 250, 232, 150));
        const QPointF stars[] = {{28, 30}, {60, 18}, {498, 28}, {470, 52}, {24, 440}, {503, 444}};
        for (const QPointF &s : stars)
            drawStar(p, s, 7, 3, 5, 0.2);
    }
    // The painter's block has ended here, and the fibres and stars take the grain along with the
    // paper.
    grain(image, 40, 0.05, 3);
    return image;
}

QImage colorBackground()
{
    QImage image(609, 239, QImage::Format_RGB32);
    image.fill(kBeige);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QLinearGradient shade(0, 0, 0, 239);
    shade.setColorAt(0, QColor(255, 240, 200, 90));
    shade.setColorAt(0.5, QColor(255, 240, 200, 0));
    shade.setColorAt(1, QColor(150, 110, 40, 70));
    p.fillRect(image.rect(), shade);
    softLight(p, QPointF(120, 60), 170, QColor(255, 244, 210, 110));
    softLight(p, QPointF(470, 150), 140, QColor(255, 240, 200, 70));
    p.end();
    grain(image, 60, 0.035, 11);

    // The frames come after the grain so that their lines keep the two pure engraving colours.
    QPainter frame(&image);
    engravedRect(frame, image.rect().adjusted(5, 5, -5, -5), 2);
    engravedRect(frame, image.rect().adjusted(12, 12, -12, -12), 2);
    return image;
}

QImage rail()
{
    QImage image(18, 133, QImage::Format_RGB32);
    image.fill(kBeige);
    QPainter p(&image);
    // The groove spans the travel of the knob's centre, rows 6 to 127, and two pixels more.
    const QRect groove(7, 4, 4, 126);
    p.fillRect(groove, QColor(176, 142, 78));
    p.setPen(kEngraveDark);
    p.drawLine(groove.topLeft(), groove.bottomLeft());
    p.drawLine(groove.topLeft(), groove.topRight());
    p.setPen(QColor(104, 78, 34));
    p.drawLine(groove.left() + 1, groove.top() + 1, groove.left() + 1, groove.bottom() - 1);
    p.setPen(kEngraveLight);
    // QRect's right and bottom are inclusive (10 and 129), so the lit lines at column 11 and row
    // 130 lie just outside the groove.
    p.drawLine(groove.topRight() + QPoint(1, 0), groove.bottomRight() + QPoint(1, 1));
    p.drawLine(groove.bottomLeft() + QPoint(0, 1), groove.bottomRight() + QPoint(1, 1));
    // End marks level with the knob's centre at its two ends.
    for (int y : {6, 127}) {
        for (const auto &[x0, x1] : {std::pair{2, 5}, std::pair{13, 16}}) {
            p.setPen(kEngraveDark);
            p.drawLine(x0, y - 1, x1, y - 1);
            p.setPen(kEngraveLight);
            p.drawLine(x0, y, x1, y);
        }
    }
    return image;
}

QImage knob()
{
    // Painting is done in the premultiplied format, which suits blending of soft edges; the caller
    // gets plain ARGB32.
    QImage image(16, 16, QImage::Format_ARGB32_Premultiplied);
    image.fill(Qt::transparent);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QPainterPath pointer;
    // Corners on half pixels let the outline, 1 wide, cover column 1 exactly along the upright
    // side.
    pointer.moveTo(1.5, 1.5);
    pointer.lineTo(14.5, 8.0);
    pointer.lineTo(1.5, 14.5);
    pointer.closeSubpath();
    QLinearGradient face(0, 1, 0, 15);
    face.setColorAt(0, QColor(255, 252, 240));
    face.setColorAt(1, QColor(236, 220, 180));
    p.setBrush(face);
    p.setPen(QPen(QColor(96, 70, 28), 1.0, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
    p.drawPath(pointer);
    p.setPen(QPen(QColor(255, 255, 255, 200), 1.0));
    p.drawLine(QPointF(3, 4), QPointF(3, 12));
    p.end();
    return image.convertToFormat(QImage::Format_ARGB32);
}

} // namespace pictures
