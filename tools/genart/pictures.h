#pragma once

#include <QColor>
#include <QImage>
#include <QString>

class QPainter;

// Renders every picture of the program other than the lessons (backgrounds, logos, flags, start
// picture, palette, slider parts, grid overlay, pencil cursor) from the sources in artDir into
// outDir, at the resource paths the program loads them from (art/..., cursor/...).
void renderPictures(const QString &artDir, const QString &outDir);

// The single pictures, each at its final size. Text and vector sources need a QGuiApplication.
namespace pictures {

QImage background();                        // drawing window, 1024 x 768
QImage logo(int variant);                   // 585 x 67; 0 German, 1 every other language
QImage flag(int langIndex);                 // 32 x 20; languages 0, 1, 2, 3, 4 and 6
QImage startPicture(const QString &artDir); // 356 x 330, drawn over the scene in artDir
QImage texture();                           // lesson window, 527 x 471
QRgb paletteColor(int row, int column);     // swatch colour, row 1..6, column 1..19
QImage palette();                           // 475 x 132
QImage colorBackground();                   // palette window, 609 x 239
QImage rail();                              // 18 x 133 slider rail
QImage knob();                              // 16 x 16 slider knob with alpha
QImage grid();                              // 400 x 300 indexed overlay, index 0 transparent
QImage pencilCursor();                      // 32 x 32, at most 16 opaque colours, tip at (0, 0)
QImage appIcon(int size);                   // the program's icon: the cursor's pencil, size x size

// Shared drawing helpers of the pictures.
QColor mixed(const QColor &a, const QColor &b, double t);
double noise(double x, double y, quint32 seed); // smooth value noise in [0, 1]
double fractalNoise(double x, double y, quint32 seed, int octaves);
void drawStar(QPainter &p, QPointF centre, double outer, double inner, int points,
              double rotation = 0);
void drawSnowflake(QPainter &p, QPointF centre, double radius);

} // namespace pictures
