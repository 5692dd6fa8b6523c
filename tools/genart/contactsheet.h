#pragma once

#include <QImage>
#include <QString>

// One picture of everything genart built in outDir, to judge the artwork at a glance: a row per
// lesson with its six steps at half size, then the overview and every picture under outDir/art
// and outDir/cursor, each labelled with its path and size. With lessonsDir, the lesson rows also
// name their source file and title.
QImage contactSheet(const QString &outDir, const QString &lessonsDir);
void writeContactSheet(const QString &outDir, const QString &target, const QString &lessonsDir);
