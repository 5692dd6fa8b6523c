#pragma once

#include "drawing/stroke.h"

#include <QObject>

// The pen the child has chosen. Its colour and width live in Allgemein::PenColor and
// Allgemein::PenWidth, where the settings read and write them; every change while the program
// runs goes through here, so that whatever shows the pen (the palette's labels, the keyboard
// pen's mark, their accessible names) follows `changed` instead of keeping a copy.
class CurrentPen final : public QObject
{
    Q_OBJECT
public:
    static CurrentPen &instance();

    // The pen as strokes draw with it, read from the shared values each time.
    static CanvasPen canvasPen();

    // Sets the shared value and tells the followers; a value as it was tells no one.
    static void setColor(qint32 vbColor);
    static void setWidth(qint16 width);

Q_SIGNALS:
    void changed();

private:
    CurrentPen() = default;
};
