// genart: renders the program's artwork at build time.
//
//   genart preview <lesson.svg> <out.png>        one lesson's six steps on one sheet
//   genart build <lessonsDir> <artDir> <outDir>  every bitmap, picture and cursor, plus art.qrc
//   genart sheet <outDir> <out.png> [lessonsDir] all of them on one contact sheet
//   genart icons <outDir> <name>                 the program's icon in the desktop's sizes, as
//                                                <outDir>/<n>x<n>/apps/<name>.png
#include "genart/artbuild.h"
#include "genart/contactsheet.h"
#include "genart/lessons.h"
#include "genart/pictures.h"
#include "genart/rle8.h"

#include <QDir>
#include <QFileInfo>
#include <QGuiApplication>
#include <QImage>

#include <cstdio>

namespace {

int usage()
{
    std::fputs("usage: genart preview <lesson.svg> <out.png>\n"
               "       genart build <lessonsDir> <artDir> <outDir>\n"
               "       genart sheet <outDir> <out.png> [<lessonsDir>]\n"
               "       genart icons <outDir> <name>\n",
               stderr);
    return 2;
}

void fail(const QString &message)
{
    std::fprintf(stderr, "genart: %s\n", qPrintable(message));
}

int preview(const QString &source, const QString &target)
{
    const LessonSource lesson = LessonSource::fromFile(source);
    for (const QString &warning : lesson.warnings())
        fail("warning: " + warning);
    // Shown as the program will show it: after the reduction to the stored palette.
    const QImage strip = quantiseToPalette(renderLessonStrip(lesson));
    QString caption = lesson.name();
    if (!lesson.title().isEmpty())
        caption += QString::fromUtf8(" \u2013 ") + lesson.title();
    const QImage sheet = lessonPreviewSheet(strip, caption);
    if (!sheet.save(target, "PNG"))
        throw LessonError(QString("%1: cannot be written").arg(target));
    return 0;
}

int icons(const QString &outDir, const QString &name)
{
    for (int size : {16, 24, 32, 48, 64, 128, 256}) {
        const QString dir = QStringLiteral("%1/%2x%2/apps").arg(outDir).arg(size);
        const QString path = dir + QLatin1Char('/') + name + QStringLiteral(".png");
        if (!QDir().mkpath(dir) || !pictures::appIcon(size).save(path, "PNG"))
            throw LessonError(QString("%1: cannot be written").arg(path));
    }
    return 0;
}

} // namespace

int main(int argc, char **argv)
{
    // Runs during the build, where there may be no display.
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QGuiApplication app(argc, argv);
    const QStringList args = app.arguments().mid(1);
    if (args.isEmpty())
        return usage();
    const QString command = args.first();
    try {
        if (command == "preview" && args.size() == 3)
            return preview(args[1], args[2]);
        if (command == "build" && args.size() == 4) {
            buildArt(args[1], args[2], args[3]);
            return 0;
        }
        if (command == "icons" && args.size() == 3)
            return icons(args[1], args[2]);
        if (command == "sheet" && (args.size() == 3 || args.size() == 4)) {
            writeContactSheet(args[1], args[2], args.size() == 4 ? args[3] : QString());
            return 0;
        }
    } catch (const std::exception &error) {
        fail(QString::fromUtf8(error.what()));
        return 1;
    }
    return usage();
}
