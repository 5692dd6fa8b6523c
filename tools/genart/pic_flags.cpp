#include "pictures.h"

#include <QPainter>
#include <QPainterPath>

#include <stdexcept>

namespace {

constexpr int kWidth = 32;
constexpr int kHeight = 20;

QImage blankFlag()
{
    QImage image(kWidth, kHeight, QImage::Format_RGB32);
    image.fill(Qt::white);
    return image;
}

void fill(QImage &image, int x, int y, int w, int h, QColor colour)
{
    QPainter p(&image);
    p.fillRect(x, y, w, h, colour);
}

// Three bands of equal share; at 32 pixels the middle one gets the odd pixel less.
QImage verticalTricolour(QColor hoist, QColor middle, QColor fly)
{
    QImage image = blankFlag();
    fill(image, 0, 0, 11, kHeight, hoist);
    fill(image, 11, 0, 10, kHeight, middle);
    fill(image, 21, 0, 11, kHeight, fly);
    return image;
}

QImage germany()
{
    // Black, red, gold in three equal horizontal bands (7, 6, 7 pixels).
    QImage image = blankFlag();
    fill(image, 0, 0, kWidth, 7, QColor(0, 0, 0));
    fill(image, 0, 7, kWidth, 6, QColor(221, 0, 0));
    fill(image, 0, 13, kWidth, 7, QColor(255, 206, 0));
    return image;
}

QImage sweden()
{
    // Proportions 5 + 2 + 9 across and 4 + 2 + 4 down: at 32 x 20 two pixels a unit exactly.
    QImage image = blankFlag();
    const QColor blue(0, 106, 167);
    const QColor yellow(254, 204, 0);
    fill(image, 0, 0, kWidth, kHeight, blue);
    fill(image, 10, 0, 4, kHeight, yellow);
    fill(image, 0, 8, kWidth, 4, yellow);
    return image;
}

QImage spain()
{
    // Red, yellow twice as high, red; the arms sit on the yellow, their axis half the flag's
    // height from the hoist, drawn here as a small crowned shield between two pillars.
    QImage image = blankFlag();
    const QColor red(170, 21, 27);
    const QColor yellow(241, 191, 0);
    fill(image, 0, 0, kWidth, 5, red);
    fill(image, 0, 5, kWidth, 10, yellow);
    fill(image, 0, 15, kWidth, 5, red);

    const QColor crown(200, 150, 20);
    const QColor shieldRed(190, 30, 40);
    const QColor castle(230, 190, 60);
    const QColor pillar(150, 150, 150);
    const QColor blue(30, 60, 150);
    const auto px = [&](int x, int y, QColor c) { image.setPixelColor(x, y, c); };
    // Crown.
    for (int x = 9; x <= 11; ++x)
        px(x, 6, crown);
    px(10, 5, crown);
    // Shield: quarters of red and gold, a rounded foot, a small blue centre.
    for (int y = 7; y <= 12; ++y) {
        for (int x = 9; x <= 11; ++x)
            px(x, y, (y <= 9) == (x <= 10) ? shieldRed : castle);
    }
    px(10, 13, shieldRed);
    px(10, 9, blue);
    // The pillars of Hercules either side.
    for (int y = 7; y <= 12; ++y) {
        px(7, y, pillar);
        px(13, y, pillar);
    }
    px(7, 6, crown);
    px(13, 6, crown);
    return image;
}

// The Union Flag on a 50 x 30 grid (the land proportion 3:5, nearest to 32 x 20): the white
// saltire 6 wide carries the red one 2 wide, offset so that the broad white lies uppermost at the
// hoist and the arms turn like a pinwheel; the red cross 6 wide with a white border of 2.
QImage unitedKingdom()
{
    const int scale = 8;
    QImage big(kWidth * scale, kHeight * scale, QImage::Format_RGB32);
    const QColor blue(1, 33, 105);
    const QColor red(200, 16, 46);
    big.fill(blue);
    QPainter p(&big);
    p.setRenderHint(QPainter::Antialiasing);
    p.scale(big.width() / 50.0, big.height() / 30.0);
    p.setPen(Qt::NoPen);

    const QPointF centre(25, 15);
    const QPointF corners[4] = {{0, 0}, {50, 0}, {50, 30}, {0, 30}};
    // The white saltire.
    for (const QPointF &corner : corners) {
        QPainterPath arm;
        const QLineF line(centre, corner);
        const QLineF normal = line.normalVector().unitVector();
        const QPointF n = (normal.p2() - normal.p1()) * 3.0;
        arm.moveTo(centre + n);
        arm.lineTo(corner + n + (corner - centre) * 0.1);
        arm.lineTo(corner - n + (corner - centre) * 0.1);
        arm.lineTo(centre - n);
        p.fillPath(arm, Qt::white);
    }
    // The red saltire: each arm lies on the same turning side of its diagonal, within its own
    // quarter, so that the arms do not meet in the centre.
    for (int i = 0; i < 4; ++i) {
        const QPointF corner = corners[i];
        const QLineF line(centre, corner);
        const QLineF normal = line.normalVector().unitVector();
        const QPointF n = (normal.p2() - normal.p1()) * 2.0;
        QPainterPath arm;
        arm.moveTo(centre);
        arm.lineTo(corner + (corner - centre) * 0.1);
        arm.lineTo(corner + n + (corner - centre) * 0.1);
        arm.lineTo(centre + n);
        QPainterPath quarter;
        quarter.addRect(
            QRectF(QPointF(std::min(corner.x(), centre.x()), std::min(corner.y(), centre.y())),
                   QSizeF(25, 15)));
        p.fillPath(arm.intersected(quarter), red);
    }
    p.end();
    QImage image = big.scaled(kWidth, kHeight, Qt::IgnoreAspectRatio, Qt::SmoothTransformation);
    // St George's cross over both, on whole pixels so that it stays crisp: red 4 wide with a
    // white border of 1 across, as near to 6 and 2 of 30 as 20 pixels allow.
    QPainter cross(&image);
    cross.fillRect(13, 0, 6, kHeight, Qt::white);
    cross.fillRect(0, 7, kWidth, 6, Qt::white);
    cross.fillRect(14, 0, 4, kHeight, red);
    cross.fillRect(0, 8, kWidth, 4, red);
    cross.end();
    return image;
}

} // namespace

namespace pictures {

QImage flag(int langIndex)
{
    switch (langIndex) {
    case 0:
        return germany();
    case 1:
        return unitedKingdom();
    case 2:
        return sweden();
    case 3:
        return verticalTricolour(QColor(0, 146, 70), Qt::white, QColor(206, 43, 55));
    case 4:
        return spain();
    case 6:
        return verticalTricolour(QColor(0, 38, 84), Qt::white, QColor(237, 41, 57));
    default:
        throw std::invalid_argument("no flag for language index " + std::to_string(langIndex));
    }
}

} // namespace pictures
