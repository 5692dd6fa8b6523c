#include "pictures.h"

void renderPictures(const QString &artDir, const QString &outDir)
{
    Q_UNUSED(artDir);
    Q_UNUSED(outDir);
}
