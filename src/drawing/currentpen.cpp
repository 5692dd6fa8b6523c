/*
 * Static methods read and write the shared pen values; the single instance holds no copy and
 * serves to emit the signal.
 */
#include "drawing/currentpen.h"

#include "app/allgemein.h"
#include "base/vbcolor.h"

CurrentPen &CurrentPen::instance()
{
    static CurrentPen pen;
    return pen;
}

CanvasPen CurrentPen::canvasPen()
{
    return {colorFromVb(Allgemein::PenColor), Allgemein::PenWidth};
}

void CurrentPen::setColor(qint32 vbColor)
{
    if (Allgemein::PenColor == vbColor)
        return;
    Allgemein::PenColor = vbColor;
    Q_EMIT instance().changed();
}

void CurrentPen::setWidth(qint16 width)
{
    if (Allgemein::PenWidth == width)
        return;
    // Stored before the signal, so that a directly connected slot calling canvasPen() already gets
    // the new width.
    Allgemein::PenWidth = width;
    Q_EMIT instance().changed();
}
