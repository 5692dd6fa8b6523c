/*
 * Turns a folder of lesson drawings into bitmaps and a resource list naming them. buildArt drives
 * the run: it gathers and checks the lesson files, empties the output subfolders, renders each
 * lesson to a strip of steps and keeps the last step. The kept steps, indexed by id minus
 * kFirstLesson, become the tiles of the overview. The resource list has to come last, because it
 * is made from what lies on disk at that moment. Failures leave as exceptions and end the run.
 */
#include "artbuild.h"

#include "lessons.h"
#include "pictures.h"
#include "rle8.h"

#include "common/outputfiles.h"

#include <QDir>
#include <QDirIterator>
#include <QLinearGradient>
#include <QPainter>
#include <QRegularExpression>

#include <cstdio>
#include <map>

namespace {

constexpr int kOverviewColumns = 7;
constexpr int kOverviewRows = 6;
constexpr int kTileWidth = 52;
constexpr int kTileHeight = 44;
constexpr int kTileGap = 4;

void writeFile(const QString &path, const QByteArray &data)
{
    // Saving does not create folders, so missing parents are made first; a failed save becomes an
    // exception carrying the path and the reason.
    QDir().mkpath(QFileInfo(path).absolutePath());
    QString error;
    if (!saveWholeFile(path, data, &error))
        throw std::runtime_error(error.toStdString());
}

// The middle of a step picture in the tile's proportions, scaled down smoothly.
QImage tileOf(const QImage &picture)
{
    // For a 400 × 300 step the crop is 300 * 52 / 44 = 354 pixels wide and starts at x = 23.
    // Cropping to the tile's proportions first is what lets the scaling ignore the aspect ratio
    // without visible distortion.
    const int cropWidth = picture.height() * kTileWidth / kTileHeight;
    const QRect middle((picture.width() - cropWidth) / 2, 0, cropWidth, picture.height());
    return picture.copy(middle).scaled(kTileWidth, kTileHeight, Qt::IgnoreAspectRatio,
                                       Qt::SmoothTransformation);
}

} // namespace

QList<LessonFile> findLessonFiles(const QString &lessonsDir)
{
    static const QRegularExpression pattern("^(\\d{3})-.+\\.svg$");
    // Keyed by id, the map both reveals an id taken twice and hands the files back in id order.
    std::map<int, QString> byId;
    const QStringList names = QDir(lessonsDir).entryList({"*.svg"}, QDir::Files, QDir::Name);
    for (const QString &name : names) {
        const QRegularExpressionMatch match = pattern.match(name);
        if (!match.hasMatch())
            continue;
        const int id = match.captured(1).toInt();
        if (id < kFirstLesson || id > kLastLesson)
            throw LessonError(QString("%1: lesson ids run from %2 to %3")
                                  .arg(name)
                                  .arg(kFirstLesson)
                                  .arg(kLastLesson));
        if (byId.count(id))
            throw LessonError(
                QString("%1 and %2: two lessons with the id %3").arg(byId[id], name).arg(id));
        byId[id] = name;
    }
    QList<LessonFile> files;
    for (const auto &[id, name] : byId)
        files.append({id, QDir(lessonsDir).filePath(name)});
    return files;
}

QImage overviewPicture(const QList<QImage> &finished)
{
    // The grid is 7 * 52 + 6 * 4 = 388 by 6 * 44 + 5 * 4 = 284 pixels, which leaves margins of 6
    // and 8 on a 400 × 300 picture.
    const int gridWidth = kOverviewColumns * kTileWidth + (kOverviewColumns - 1) * kTileGap;
    const int gridHeight = kOverviewRows * kTileHeight + (kOverviewRows - 1) * kTileGap;
    const int left = (kStepWidth - gridWidth) / 2;
    const int top = (kStepHeight - gridHeight) / 2;

    QImage overview(kStepWidth, kStepHeight, QImage::Format_RGB32);
    QPainter painter(&overview);
    QLinearGradient night(0, 0, 0, kStepHeight);
    night.setColorAt(0, QColor(22, 52, 92));
    night.setColorAt(1, QColor(12, 30, 58));
    painter.fillRect(overview.rect(), night);
    for (int i = 0; i < kOverviewColumns * kOverviewRows; ++i) {
        // Tiles fill row by row: i = 9 is column 2, row 1, so its corner is at 6 + 2 * 56 = 118, 8
        // + 48 = 56.
        const QRect tile(left + (i % kOverviewColumns) * (kTileWidth + kTileGap),
                         top + (i / kOverviewColumns) * (kTileHeight + kTileGap), kTileWidth,
                         kTileHeight);
        painter.fillRect(tile.adjusted(-1, -1, 1, 1), QColor(246, 238, 220));
        if (i < finished.size() && !finished[i].isNull())
            painter.drawImage(tile, tileOf(finished[i]));
        else
            painter.fillRect(tile, QColor(40, 72, 112));
    }
    return overview;
}

void writeResourceList(const QString &outDir)
{
    const QDir root(QFileInfo(outDir).absoluteFilePath());
    QStringList files;
    QDirIterator it(root.path(), QDir::Files, QDirIterator::Subdirectories);
    while (it.hasNext()) {
        const QString relative = root.relativeFilePath(it.next());
        // A list left by an earlier run must not name itself.
        if (relative != QLatin1String("art.qrc"))
            files.append(relative);
    }
    // The iterator promises no order; sorting keeps the list the same from run to run.
    files.sort();
    writeFile(root.filePath("art.qrc"), resourceList(files));
}

void buildArt(const QString &lessonsDir, const QString &artDir, const QString &outDir)
{
    // Runs before anything is deleted, so a bad or doubled id throws while the earlier output is
    // still whole.
    const QList<LessonFile> lessons = findLessonFiles(lessonsDir);
    // Start from empty folders, so a picture whose source is gone does not linger.
    const QDir out(outDir);
    for (const char *sub : {"bitmap", "art", "cursor"})
        QDir(out.filePath(sub)).removeRecursively();

    // One null image per id; ids without a lesson file stay null and show as empty tiles.
    QList<QImage> finished(kLastLesson - kFirstLesson + 1);
    for (const LessonFile &file : lessons) {
        const LessonSource lesson = LessonSource::fromFile(file.path);
        for (const QString &warning : lesson.warnings())
            std::fprintf(stderr, "genart: warning: %s\n", qPrintable(warning));
        const QImage strip = renderLessonStrip(lesson);
        finished[file.id - kFirstLesson] =
            strip.copy(0, (kStepCount - 1) * kStepHeight, kStepWidth, kStepHeight);
        writeFile(out.filePath(QString("bitmap/%1.bmp").arg(file.id)), rle8BitmapFrom(strip));
    }
    renderPictures(artDir, outDir);
    writeFile(out.filePath(QString("bitmap/%1.bmp").arg(kOverviewId)),
              rle8BitmapFrom(overviewPicture(finished)));
    writeResourceList(outDir);
}
