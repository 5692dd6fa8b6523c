#pragma once

#include <QString>

// Renders every picture of the program other than the lessons (backgrounds, logos, flags, start
// picture, palette, slider parts, grid overlay, pencil cursor) from the sources in artDir into
// outDir, at the resource paths the program loads them from (art/..., cursor/...).
void renderPictures(const QString &artDir, const QString &outDir);
