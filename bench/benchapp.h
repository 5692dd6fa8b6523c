#pragma once

#include <QPointF>
#include <QSize>

class DrawingCanvas;
class frmDraw;

// What the whole-program benchmarks share: the program's resources and language files, the
// drawing window as the program shows it, mouse events sent to its canvas, and the process's own
// figures.
namespace BenchApp {

// The resources, the language files from the program's folder (MALVORA_DIST_DIR), and a settings
// folder of the benchmark's own.
void setUp();

// The pen width of the benchmarks' strokes.
inline constexpr int kPenWidth = 5;

// The drawing window loaded and shown, with sound off, full screen when asked; returns once it
// is exposed and its layout has settled.
frmDraw *showDrawingWindow(bool fullScreen);

void press(DrawingCanvas *canvas, QPointF at);
void move(DrawingCanvas *canvas, QPointF to);
void release(DrawingCanvas *canvas, QPointF at);

// Point i of a zigzag over a canvas of `size` that never repeats a segment for a long while.
QPointF zigzagPoint(int i, QSize size);

// The process's resident memory in MB; the CPU time the calling thread has used, microseconds.
double residentMb();
double threadCpuUs();

} // namespace BenchApp
