// The drawing window full screen on a large monitor (run it by bench/large.sh on an X server of
// 3840 x 2160): one mouse move, the paint after a move, a paint of the whole canvas, undo, clear,
// save and printing the page, each its median wall time over several runs. A move, a paint, undo
// and clear happen while the child draws: each must stay within one frame of a 60 Hz screen.
// Run: bench_large [runs]   (QT_QPA_PLATFORM=xcb; printing needs a default printer)
#include "benchapp.h"

#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/recoverycopy.h"
#include "drawing/savedrawing.h"
#include "drawing/toolbutton.h"
#include "platform/wholefile.h"

#include <QApplication>
#include <QElapsedTimer>
#include <QPrinterInfo>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <algorithm>
#include <cstdio>
#include <functional>
#include <vector>

namespace {

constexpr double kFrameMs = 1000.0 / 60;

double medianMs(int runs, const std::function<void()> &prepare, const std::function<void()> &run)
{
    std::vector<double> ms;
    for (int i = 0; i < runs; ++i) {
        prepare();
        QElapsedTimer t;
        t.start();
        run();
        ms.push_back(double(t.nsecsElapsed()) / 1e6);
    }
    std::sort(ms.begin(), ms.end());
    return ms[ms.size() / 2];
}

bool report(const char *what, double ms, bool interactive)
{
    const bool within = !interactive || ms <= kFrameMs;
    std::printf("%-44s %9.3f ms%s\n", what, ms,
                interactive ? (within ? "   within a frame" : "   LONGER THAN A FRAME") : "");
    return within;
}

} // namespace

int main(int argc, char **argv)
{
    QApplication app(argc, argv);
    BenchApp::setUp();
    const int runs = argc > 1 ? std::max(1, atoi(argv[1])) : 15;
    frmDraw *form = BenchApp::showDrawingWindow(true);
    DrawingCanvas *canvas = form->picBild();
    const QSize size = canvas->size();
    const QSize screen = QGuiApplication::primaryScreen()->size();
    std::printf("screen %dx%d, window %dx%d, canvas %dx%d, pen width %d\n", screen.width(),
                screen.height(), form->width(), form->height(), size.width(), size.height(),
                canvas->pen().width);

    // A stroke across the canvas, so that undo has a snapshot and the canvas has a drawing.
    int i = 0;
    const auto stroke = [&] {
        BenchApp::press(canvas, BenchApp::zigzagPoint(i, size));
        for (int n = 0; n < 200; ++n)
            BenchApp::move(canvas, BenchApp::zigzagPoint(i++, size));
        BenchApp::release(canvas, BenchApp::zigzagPoint(i, size));
        QCoreApplication::processEvents();
    };
    const auto nothing = [] {};
    const auto settle = [] { QCoreApplication::processEvents(); };
    stroke();

    bool within = true;
    // Moves within a stroke, each soon after the last: the segment goes into the image, the screen
    // follows once the moves waiting have been handled (the paint is measured apart).
    BenchApp::press(canvas, BenchApp::zigzagPoint(i, size));
    within &= report("one move (segment into the image)",
                     medianMs(runs * 20, nothing,
                              [&] { BenchApp::move(canvas, BenchApp::zigzagPoint(i++, size)); }),
                     true);
    BenchApp::release(canvas, BenchApp::zigzagPoint(i, size));
    const QRect segment(size.width() / 2, size.height() / 2, 24, 18);
    within &= report("the paint after a move (its rectangle)",
                     medianMs(runs * 4, settle, [&] { canvas->repaint(segment); }), true);
    within &= report("a paint of the whole canvas",
                     medianMs(runs, settle, [&] { canvas->repaint(); }), true);
    within &= report("undo, with its paint",
                     medianMs(runs, stroke,
                              [&] {
                                  form->vbeButton_Click(int(ToolButton::Undo));
                                  canvas->repaint();
                              }),
                     true);
    within &= report("clear, with its paint",
                     medianMs(runs, stroke,
                              [&] {
                                  form->vbeButton_Click(int(ToolButton::Clear));
                                  canvas->repaint();
                              }),
                     true);
    // The recovery copy: the picture is taken on this thread after a stroke, then encoded and
    // written in a thread of its own while the child draws on.
    QTemporaryDir state;
    const QString copyPath = state.filePath(QStringLiteral("drawing.png"));
    form->keepRecoveryCopy(copyPath);
    QImage kept;
    within &= report("recovery copy: the picture taken",
                     medianMs(runs, stroke, [&] { kept = canvas->keptImage(); }), true);
    report("recovery copy: encoded and written (own thread)",
           medianMs(runs, nothing, [&] { WholeFile::write(copyPath, RecoveryCopy::encode(kept)); }),
           false);
    std::printf("%-44s %9lld bytes\n", "recovery copy: its size",
                qlonglong(RecoveryCopy::encode(kept).size()));
    // Moves while a copy is being written.
    QSignalSpy written(form->recoveryCopy(), &RecoveryCopy::written);
    stroke();
    QCoreApplication::processEvents(); // the copy is taken and its write begins
    BenchApp::press(canvas, BenchApp::zigzagPoint(i, size));
    within &= report("one move while the copy is written",
                     medianMs(runs * 20, nothing,
                              [&] { BenchApp::move(canvas, BenchApp::zigzagPoint(i++, size)); }),
                     true);
    std::printf("%-44s %s\n", "  (the write was still under way after them)",
                written.isEmpty() ? "yes" : "no");
    BenchApp::release(canvas, BenchApp::zigzagPoint(i, size));
    written.wait(5000);

    stroke();
    QTemporaryDir folder;
    report("save (the image copied and written as a bitmap)",
           medianMs(runs, nothing,
                    [&] {
                        SaveDrawing::writeBitmap(canvas->image(), folder.path(),
                                                 QStringLiteral("large.bmp"));
                    }),
           false);
    if (QPrinterInfo::defaultPrinter().isNull())
        std::printf("%-44s no default printer\n", "print the page");
    else
        report("print the page (rendered and spooled)",
               medianMs(std::min(runs, 3), nothing,
                        [&] { form->vbeButton_Click(int(ToolButton::Print)); }),
               false);
    form->unload();
    QCoreApplication::processEvents();
    return within ? 0 : 1;
}
