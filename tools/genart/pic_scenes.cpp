/*
 * Paints the large background scene and the two language variants of the logo strip. The
 * background is built in layers: mottled pixels first, then light, snow, stars, garland and
 * pencils, each over the ones before. One generator with a constant seed is handed from the stars
 * to the garland, so the number of draws in the first decides the needles of the second. The logo
 * measures its text as it goes: the name's width sets where the tagline starts and how large it
 * may be. Both share the pencil helper and the top ground colour.
 */
#include "pictures.h"

#include <QFont>
#include <QFontInfo>
#include <QFontMetricsF>
#include <QLinearGradient>
#include <QPainter>
#include <QPainterPath>
#include <QRadialGradient>
#include <QRandomGenerator>

#include <cmath>
#include <stdexcept>

namespace {

// The colour at the top of the drawing window's background, where the logo lies.
const QColor kTop(184, 156, 70);
const QColor kBottom(124, 112, 26);

// The logos must come out the same on every machine, so a missing font is an error, not a
// silent fallback to whatever the system offers.
QFont dejaVu(double pixelSize, bool bold, bool italic = false)
{
    QFont font(QStringLiteral("DejaVu Sans"));
    // QFontInfo reports the font that was really matched, while QFont would only repeat the
    // requested name.
    if (QFontInfo(font).family() != QLatin1String("DejaVu Sans"))
        throw std::runtime_error("the font DejaVu Sans is not installed (fonts-dejavu-core)");
    // Pixel sizes are whole numbers, so 19.5 is rounded to 20 and 18.5 to 19.
    font.setPixelSize(int(std::lround(pixelSize)));
    font.setBold(bold);
    font.setItalic(italic);
    font.setHintingPreference(QFont::PreferNoHinting);
    return font;
}

// A fir garland sagging between hooks along the top edge, with baubles at the hooks.
void garland(QPainter &p, double width, QRandomGenerator &rng)
{
    const double span = 128;
    for (double x0 = 0; x0 < width; x0 += span) {
        QPainterPath sag;
        sag.moveTo(x0, 6);
        // The control point at 52 is not reached: the curve's lowest point is (6 + 2 * 52 + 6) / 4
        // = 29.
        sag.quadTo(x0 + span / 2, 52, x0 + span, 6);
        for (int i = 0; i <= 40; ++i) {
            const QPointF at = sag.pointAtPercent(i / 40.0);
            for (int n = 0; n < 5; ++n) {
                const double a = rng.bounded(2 * M_PI);
                const double len = 5 + rng.bounded(5.0);
                const QColor needle =
                    pictures::mixed(QColor(30, 80, 34), QColor(64, 120, 52), rng.bounded(1.0));
                p.setPen(QPen(needle, 1.6, Qt::SolidLine, Qt::RoundCap));
                p.drawLine(at, at + QPointF(std::cos(a), std::sin(a)) * len);
            }
        }
    }
    const QColor baubles[] = {{200, 36, 40}, {230, 180, 40}, {190, 40, 50}, {240, 200, 90}};
    int k = 0;
    // A loop of its own, after all needles, keeps the baubles on top. Running one span further
    // adds the hook at the right edge: a width of 1024 has 8 spans and 9 baubles, the outer two
    // cut in half by the image edge.
    for (double x = 0; x < width + span; x += span, ++k) {
        const QColor c = baubles[k % 4];
        QRadialGradient shine(QPointF(x - 3, 14), 10);
        shine.setColorAt(0, pictures::mixed(c, Qt::white, 0.6));
        shine.setColorAt(1, c);
        p.setPen(QPen(c.darker(160), 1));
        p.setBrush(shine);
        p.drawEllipse(QPointF(x, 18), 8, 8);
        p.setBrush(QColor(200, 180, 110));
        p.drawRect(QRectF(x - 3, 8, 6, 3));
    }
}

void snowStars(QPainter &p, const QRectF &area, int count, QRandomGenerator &rng)
{
    p.setBrush(Qt::NoBrush);
    for (int i = 0; i < count; ++i) {
        const QPointF at(area.left() + rng.bounded(area.width()),
                         area.top() + rng.bounded(area.height()));
        const double r = 2.5 + rng.bounded(5.0);
        const int alpha = 40 + rng.bounded(50);
        // Every third mark is a snowflake, so a count of 150 gives 50 flakes and 100 stars. A star
        // takes one more draw from rng than a flake, for its last argument.
        if (i % 3 == 0) {
            p.setPen(QPen(QColor(255, 250, 235, alpha), 1.2, Qt::SolidLine, Qt::RoundCap));
            pictures::drawSnowflake(p, at, r * 1.3);
        } else {
            p.setPen(Qt::NoPen);
            p.setBrush(QColor(255, 246, 215, alpha));
            pictures::drawStar(p, at, r, r * 0.42, 5, rng.bounded(1.0));
            // The next snowflake sets only a pen and relies on the brush being off.
            p.setBrush(Qt::NoBrush);
        }
    }
}

// A small pencil lying along the given line, tip at the end.
void pencil(QPainter &p, QPointF from, QPointF tip, double thickness, QColor body)
{
    const QLineF axis(from, tip);
    p.save();
    p.translate(from);
    // QLineF measures angles anticlockwise and QPainter turns clockwise, hence the minus. From
    // here the pencil lies along the x axis from 0 to len, so each part below is a share of its
    // length.
    p.rotate(-axis.angle());
    const double len = axis.length();
    const double h = thickness / 2;
    const QPen outline(QColor(58, 36, 20), 1.2, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin);
    p.setPen(outline);
    p.setBrush(QColor(244, 150, 170));
    p.drawRoundedRect(QRectF(0, -h, len * 0.14, thickness), 2, 2);
    p.setBrush(QColor(200, 200, 210));
    // The band starts at 0.12, before the eraser ends at 0.14, and so hides the eraser's rounded
    // inner end.
    p.drawRect(QRectF(len * 0.12, -h, len * 0.1, thickness));
    p.setBrush(body);
    p.drawRect(QRectF(len * 0.22, -h, len * 0.58, thickness));
    QPainterPath cone;
    cone.moveTo(len * 0.8, -h);
    cone.lineTo(len, 0);
    cone.lineTo(len * 0.8, h);
    cone.closeSubpath();
    p.setBrush(QColor(240, 206, 150));
    p.drawPath(cone);
    QPainterPath lead;
    // At 0.93 the cone has narrowed to 0.07 / 0.2 = 0.35 of its half height, so the lead's sides
    // run exactly along the cone's. Change these numbers together.
    lead.moveTo(len * 0.93, -h * 0.35);
    lead.lineTo(len, 0);
    lead.lineTo(len * 0.93, h * 0.35);
    lead.closeSubpath();
    p.setPen(Qt::NoPen);
    p.setBrush(body.darker(130));
    p.drawPath(lead);
    p.restore();
}

} // namespace

namespace pictures {

QImage background()
{
    const int w = 1024;
    const int h = 768;
    QImage image(w, h, QImage::Format_RGB32);
    // A soft mottle in the warm ground, like felt or old gold paper.
    for (int y = 0; y < h; ++y) {
        auto *line = reinterpret_cast<QRgb *>(image.scanLine(y));
        // Dividing by h - 1 lets the share reach exactly 1 in the last row.
        const QColor ground = mixed(kTop, kBottom, double(y) / (h - 1));
        for (int x = 0; x < w; ++x) {
            const double n = fractalNoise(x / 90.0, y / 90.0, 101, 4) - 0.5;
            // The sign picks the lighter or the darker partner and keeps the share positive: n =
            // 0.2 mixes in 0.09 of the light gold, n = -0.2 the same share of the dark olive.
            const QColor c = n > 0 ? mixed(ground, QColor(214, 182, 102), n * 0.45)
                                   : mixed(ground, QColor(92, 82, 12), -n * 0.45);
            line[x] = c.rgb();
        }
    }
    // The painter is opened only now, after the direct writes to the scan lines.
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    QRandomGenerator rng(1024);
    // Warm light from the upper left.
    QRadialGradient light(QPointF(180, 160), 520);
    light.setColorAt(0, QColor(255, 226, 140, 70));
    light.setColorAt(1, QColor(255, 226, 140, 0));
    p.fillRect(image.rect(), light);
    // A gentle drift of snow along the bottom.
    QPainterPath drift;
    drift.moveTo(0, h);
    drift.lineTo(0, h - 46);
    drift.cubicTo(220, h - 70, 380, h - 30, 560, h - 48);
    // The first control point continues the slope of the previous curve, 18 up over 180 across, so
    // the two join at x = 560 without a kink.
    drift.cubicTo(740, h - 66, 880, h - 36, w, h - 56);
    drift.lineTo(w, h);
    drift.closeSubpath();
    QLinearGradient snow(0, h - 70, 0, h);
    snow.setColorAt(0, QColor(255, 250, 236, 120));
    snow.setColorAt(1, QColor(255, 250, 236, 60));
    p.setPen(Qt::NoPen);
    p.setBrush(snow);
    p.drawPath(drift);

    // Changing the count here also changes the garland, which goes on with the same rng.
    snowStars(p, QRectF(0, 40, w, h - 90), 150, rng);
    garland(p, w, rng);
    // Two pencils and a star in the free corner at the upper left.
    pencil(p, QPointF(40, 128), QPointF(190, 92), 14, QColor(206, 40, 52));
    pencil(p, QPointF(70, 158), QPointF(214, 140), 14, QColor(46, 140, 66));
    p.setPen(QPen(QColor(170, 110, 10), 1.5));
    p.setBrush(QColor(255, 214, 70));
    drawStar(p, QPointF(250, 104), 17, 7, 5, 0.1);
    return image;
}

QImage logo(int variant)
{
    if (variant != 0 && variant != 1)
        throw std::invalid_argument("no logo variant " + std::to_string(variant));
    const QString tagline = variant == 0 ? QStringLiteral("Malen lernen – Schritt für Schritt")
                                         : QStringLiteral("Learn to draw – step by step");
    QImage image(585, 67, QImage::Format_RGB32);
    image.fill(kTop);
    QPainter p(&image);
    p.setRenderHint(QPainter::Antialiasing);
    p.setRenderHint(QPainter::TextAntialiasing);

    // A cream plaque with a golden rim.
    const QRectF plaque(1.5, 1.5, 582, 64);
    QLinearGradient face(0, 0, 0, 67);
    face.setColorAt(0, QColor(255, 250, 232));
    face.setColorAt(1, QColor(242, 222, 172));
    p.setPen(QPen(QColor(150, 104, 30), 2));
    p.setBrush(face);
    p.drawRoundedRect(plaque, 14, 14);
    p.setPen(QPen(QColor(226, 190, 110), 1));
    p.setBrush(Qt::NoBrush);
    p.drawRoundedRect(plaque.adjusted(4, 4, -4, -4), 10, 10);

    pencil(p, QPointF(14, 52), QPointF(56, 14), 10, QColor(206, 40, 52));

    // The name, one crayon colour a letter, with a dark outline.
    const QString name = QStringLiteral("Malvora");
    // Indexed by letter position below, so there must be at least as many colours as letters in
    // the name: seven of each now.
    const QColor letters[] = {{212, 40, 48},  {236, 130, 20}, {222, 170, 0}, {52, 150, 60},
                              {40, 110, 200}, {140, 60, 170}, {212, 40, 48}};
    const QFont nameFont = dejaVu(42, true);
    const QFontMetricsF nameMetrics(nameFont);
    double x = 66;
    const double baseline = 49;
    for (int i = 0; i < name.size(); ++i) {
        QPainterPath glyph;
        glyph.addText(QPointF(x, baseline), nameFont, name.mid(i, 1));
        // The shadow goes down before its own letter, which then covers all but the lower right of
        // it.
        p.setPen(Qt::NoPen);
        p.setBrush(QColor(120, 80, 20, 70));
        p.drawPath(glyph.translated(2, 2));
        p.setPen(QPen(QColor(60, 36, 16), 1.6, Qt::SolidLine, Qt::RoundCap, Qt::RoundJoin));
        p.setBrush(letters[i]);
        p.drawPath(glyph);
        // Letters are placed one by one by their own advance, without kerning between pairs. After
        // the loop x is the end of the name, from which the tagline is placed.
        x += nameMetrics.horizontalAdvance(name.mid(i, 1));
    }

    // The tagline fills the room that is left, at most 20 pixels high.
    const double left = x + 18;
    // The text area ends at 563, which leaves the right-hand star, centred at 574, clear of it.
    const double room = 585 - 22 - left;
    double size = 20;
    // Shrinks until the line fits; at 8 the loop stops whatever the width is. Because dejaVu
    // rounds, the first step to 19.5 still measures 20 pixels and the next one measures 19.
    while (size > 8 && QFontMetricsF(dejaVu(size, true, true)).horizontalAdvance(tagline) > room)
        size -= 0.5;
    p.setFont(dejaVu(size, true, true));
    p.setPen(QColor(112, 64, 18));
    p.drawText(QRectF(left, 0, room, 67), Qt::AlignVCenter | Qt::AlignHCenter, tagline);
    // Small stars either side of the tagline's line.
    p.setPen(QPen(QColor(170, 110, 10), 1));
    // The left star, of radius 6 and centred at left - 6, fits into the gap of 18 between name and
    // tagline.
    p.setBrush(QColor(255, 210, 60));
    drawStar(p, QPointF(left - 6, 16), 6, 2.5, 5);
    drawStar(p, QPointF(574, 52), 5, 2, 5);
    return image;
}

} // namespace pictures
