#pragma once

#include <QImage>
#include <QList>
#include <QString>

inline constexpr int kFirstLesson = 101;
inline constexpr int kLastLesson = 142;
inline constexpr int kOverviewId = 100;

// A lesson source file NNN-name.svg and the bitmap resource id NNN it becomes.
struct LessonFile
{
    int id = 0;
    QString path;
};

// The lesson files of a folder by id; throws LessonError for an id outside 101..142 or one taken
// twice. Other files are left alone.
QList<LessonFile> findLessonFiles(const QString &lessonsDir);

// All lesson subjects together, 400 × 300: the finished pictures of lessons 1 to 42 in seven
// columns and six rows. finished[n - 1] is lesson n's last step; a null image leaves its place
// empty.
QImage overviewPicture(const QList<QImage> &finished);

// outDir/art.qrc listing every file under outDir, paths relative to it, under the prefix "/".
void writeResourceList(const QString &outDir);

// Renders every lesson into outDir/bitmap/NNN.bmp, the other pictures into outDir/art and
// outDir/cursor, the overview into outDir/bitmap/100.bmp, and writes outDir/art.qrc.
void buildArt(const QString &lessonsDir, const QString &artDir, const QString &outDir);
