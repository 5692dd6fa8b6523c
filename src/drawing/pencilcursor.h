#pragma once

#include <QCursor>

// The canvas's pencil cursor: cursor resource 101 when the program carries it, otherwise a pencil
// drawn here; in both the pencil's tip, the hot spot, is the top-left pixel.
QCursor pencilCursor();
QPixmap drawnPencil();
