#pragma once

#include <QImage>
#include <QString>

// One picture of everything genart built in outDir, to judge the artwork at a glance: a row per
// lesson with its six steps at half size, then the overview and every picture under outDir/art
// and outDir/cursor, each labelled with its path and size. With lessonsDir, the lesson rows also
// name their source file and title.
//
// The second view shows the lesson rows only, each step as the lesson window's small preview
// shows it: inside its border, scaled to the inner area, with the grid overlay on top.
enum class SheetView { Half, SmallPreview };
QImage contactSheet(const QString &outDir, const QString &lessonsDir,
                    SheetView view = SheetView::Half);
// Writes the half-size sheet to `target` and the small-preview sheet beside it, its name ending
// in "-small" (contact-sheet.png, contact-sheet-small.png).
QString smallSheetPath(const QString &target);
void writeContactSheet(const QString &outDir, const QString &target, const QString &lessonsDir);
