/*
 * Renders the program's artwork into an output folder and supplies the shared drawing code for
 * noise, colour blending, stars and snowflakes. renderPictures checks for a GUI application,
 * creates the folders, then draws and saves one picture after another. Failures are thrown as
 * std::runtime_error, so the first one ends the run and files already written stay in place. The
 * noise depends on position and seed alone, which makes it repeatable.
 */
#include "pictures.h"

#include "app/langtable.h"
#include "common/outputfiles.h"

#include "curwriter.h"
#include "gifwriter.h"

#include <QDir>
#include <QGuiApplication>
#include <QImageWriter>
#include <QPainter>
#include <QPainterPath>
#include <QSaveFile>

#include <cmath>
#include <stdexcept>

namespace {

[[noreturn]] void fail(const QString &message)
{
    throw std::runtime_error(message.toStdString());
}

void writeBytes(const QString &path, const QByteArray &bytes)
{
    if (bytes.isEmpty())
        fail(QStringLiteral("nothing to write for %1").arg(path));
    QString error;
    if (!saveWholeFile(path, bytes, &error))
        fail(error);
}

void writeImage(const QString &path, const QImage &image, const char *format, int quality = -1)
{
    if (image.isNull())
        fail(QStringLiteral("no picture for %1").arg(path));
    // QSaveFile writes to a temporary file and replaces the target only on commit, so a throw
    // before that leaves an existing picture untouched.
    QSaveFile file(path);
    if (!file.open(QIODevice::WriteOnly))
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
    QImageWriter writer(&file, format);
    if (quality >= 0)
        writer.setQuality(quality);
    if (!writer.write(image))
        fail(QStringLiteral("cannot write %1: %2").arg(path, writer.errorString()));
    if (!file.commit())
        fail(QStringLiteral("cannot write %1: %2").arg(path, file.errorString()));
}

quint32 hash(int x, int y, quint32 seed)
{
    // Negative coordinates wrap to large unsigned values, so the lattice continues on both sides
    // of zero. The shifts below carry high bits down into the low 16 bits, the part noise() reads.
    quint32 h = seed * 0x9E3779B9u ^ quint32(x) * 0x85EBCA6Bu ^ quint32(y) * 0xC2B2AE35u;
    h ^= h >> 16;
    h *= 0x7FEB352Du;
    h ^= h >> 15;
    h *= 0x846CA68Bu;
    h ^= h >> 16;
    return h;
}

double smooth(double t)
{
    // The slope is zero at t = 0 and t = 1, so neighbouring noise cells join without a visible
    // crease.
    return t * t * (3 - 2 * t);
}

} // namespace

namespace pictures {

QColor mixed(const QColor &a, const QColor &b, double t)
{
    // Keep t within 0..1: beyond it a channel can leave 0..255, which QColor does not accept. From
    // 100 to 200, t = 0.25 gives 125.
    const auto lerp = [t](int x, int y) { return int(std::lround(x + (y - x) * t)); };
    return QColor(lerp(a.red(), b.red()), lerp(a.green(), b.green()), lerp(a.blue(), b.blue()),
                  lerp(a.alpha(), b.alpha()));
}

double noise(double x, double y, quint32 seed)
{
    // floor, not a plain cast, keeps the fraction in 0..1 for negative input: -0.25 falls in cell
    // -1 with fraction 0.75.
    const int x0 = int(std::floor(x));
    const int y0 = int(std::floor(y));
    const double fx = smooth(x - x0);
    const double fy = smooth(y - y0);
    const auto at = [seed](int i, int j) { return (hash(i, j, seed) & 0xFFFF) / 65535.0; };
    const double top = at(x0, y0) + (at(x0 + 1, y0) - at(x0, y0)) * fx;
    const double bottom = at(x0, y0 + 1) + (at(x0 + 1, y0 + 1) - at(x0, y0 + 1)) * fx;
    return top + (bottom - top) * fy;
}

// Each octave doubles the frequency, halves the weight and takes its own seed. Dividing by the
// summed weights, 1.75 for three octaves, keeps the result in 0..1. At least one octave is
// required, or the division is 0 / 0.
double fractalNoise(double x, double y, quint32 seed, int octaves)
{
    double sum = 0;
    double weight = 1;
    double total = 0;
    for (int i = 0; i < octaves; ++i) {
        sum += noise(x, y, seed + quint32(i)) * weight;
        total += weight;
        weight *= 0.5;
        x *= 2;
        y *= 2;
    }
    return sum / total;
}

void drawStar(QPainter &p, QPointF centre, double outer, double inner, int points, double rotation)
{
    QPainterPath path;
    for (int i = 0; i < points * 2; ++i) {
        const double r = i % 2 == 0 ? outer : inner;
        // Even steps lie on the outer radius and odd ones on the inner. Five points give ten
        // corners 36 degrees apart, and the quarter turn back puts the first one straight up,
        // since y grows downwards. The rotation is in radians.
        const double a = rotation - M_PI / 2 + i * M_PI / points;
        const QPointF q = centre + QPointF(std::cos(a) * r, std::sin(a) * r);
        if (i == 0)
            path.moveTo(q);
        else
            path.lineTo(q);
    }
    path.closeSubpath();
    p.drawPath(path);
}

void drawSnowflake(QPainter &p, QPointF centre, double radius)
{
    for (int i = 0; i < 6; ++i) {
        const double a = i * M_PI / 3;
        const QPointF dir(std::cos(a), std::sin(a));
        const QPointF end = centre + dir * radius;
        p.drawLine(centre, end);
        // Each arm carries two twigs at 45 degrees. They reach about 0.55 + 0.35 * 0.71 = 0.80 of
        // the radius along the arm, so the tip stays bare.
        const QPointF mid = centre + dir * (radius * 0.55);
        for (int side : {-1, 1}) {
            const double b = a + side * M_PI / 4;
            p.drawLine(mid, mid + QPointF(std::cos(b), std::sin(b)) * (radius * 0.35));
        }
    }
}

} // namespace pictures

void renderPictures(const QString &artDir, const QString &outDir)
{
    // The cast also yields null when there is no application object at all. Checking first means
    // nothing is created on disk in that case.
    if (!qobject_cast<QGuiApplication *>(QCoreApplication::instance()))
        fail(QStringLiteral("the pictures need a QGuiApplication for their fonts"));
    const QDir out(outDir);
    if (!out.mkpath(QStringLiteral("art")) || !out.mkpath(QStringLiteral("cursor")))
        fail(QStringLiteral("cannot create the folders in %1").arg(outDir));
    const auto art = [&out](const char *name) {
        return out.filePath(QStringLiteral("art/") + name);
    };

    writeImage(art("background.jpg"), pictures::background(), "jpg", 92);
    writeImage(art("logo0.jpg"), pictures::logo(0), "jpg", 95);
    writeImage(art("logo1.jpg"), pictures::logo(1), "jpg", 95);
    for (const LangTable::Language &language : LangTable::kLanguages)
        writeImage(out.filePath(LangTable::flagPicture(language.index)),
                   pictures::flag(language.index), "png");
    writeImage(art("start.bmp"), pictures::startPicture(artDir), "bmp");
    writeImage(art("texture.jpg"), pictures::texture(), "jpg", 92);
    writeImage(art("palette.bmp"), pictures::palette(), "bmp");
    writeImage(art("colorbg.jpg"), pictures::colorBackground(), "jpg", 92);
    writeImage(art("rail.png"), pictures::rail(), "png");
    writeImage(art("knob.png"), pictures::knob(), "png");
    writeBytes(art("grid.gif"), encodeGif(pictures::grid()));
    writeBytes(out.filePath(QStringLiteral("cursor/101.cur")),
               encodeCursor(pictures::pencilCursor(), QPoint(0, 0)));
}
