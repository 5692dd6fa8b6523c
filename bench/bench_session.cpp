// A long session at the drawing window: the moves of about an hour of drawing (100 000 moves in
// strokes of 200), with an undo every 10 strokes, a lesson step every 20 and a clear every 100,
// as the toolbar and the lesson window do them. Every 10 000 moves it reports the resident memory
// and the main thread's CPU per move over those moves. The memory must stay flat: it may grow by
// less than 1 MB after the first 10 000 moves (the exit status says whether it did), and the CPU
// per move must not rise.
// Run: bench_session [moves]   (offscreen unless QT_QPA_PLATFORM says otherwise)
#include "benchapp.h"

#include "app/allgemein.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/toolbutton.h"
#include "lessons/frmpreview.h"

#include <QApplication>
#include <cstdio>
#include <vector>

namespace {

constexpr int kStrokeMoves = 200;
constexpr int kReportMoves = 10000;
constexpr double kGrowthLimitMb = 1.0;

// The lesson window's step buttons: forward up to the last step, then back to the lesson's
// choice, which starts again at the first step.
void lessonStep()
{
    enum { ChooseLesson = 1, StepForward = 2 };
    frmPreview *lesson = frmPreview::load();
    lesson->vbeButton_Click(Allgemein::stepNumber < 5 ? StepForward : ChooseLesson);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    BenchApp::setUp();
    const int moves = argc > 1 ? std::max(kReportMoves, atoi(argv[1])) : 100000;
    frmDraw *form = BenchApp::showDrawingWindow(false);
    DrawingCanvas *canvas = form->picBild();
    const QSize size = canvas->size();

    std::printf("%8s %12s %14s\n", "moves", "resident MB", "CPU/move us");
    std::vector<double> resident;
    double cpuFirst = 0, cpuLast = 0;
    double cpuStart = BenchApp::threadCpuUs();
    for (int i = 0; i < moves; ++i) {
        const QPointF p = BenchApp::zigzagPoint(i, size);
        if (i % kStrokeMoves == 0)
            BenchApp::press(canvas, p);
        BenchApp::move(canvas, p);
        if (i % kStrokeMoves == kStrokeMoves - 1) {
            BenchApp::release(canvas, p);
            QCoreApplication::processEvents();
            const int strokes = (i + 1) / kStrokeMoves;
            if (strokes % 10 == 0)
                form->vbeButton_Click(int(ToolButton::Undo));
            if (strokes % 20 == 0)
                lessonStep();
            if (strokes % 100 == 0)
                form->vbeButton_Click(int(ToolButton::Clear));
            QCoreApplication::processEvents();
        }
        if ((i + 1) % kReportMoves == 0) {
            const double now = BenchApp::threadCpuUs();
            const double perMove = (now - cpuStart) / kReportMoves;
            cpuStart = now;
            if (resident.empty())
                cpuFirst = perMove;
            cpuLast = perMove;
            resident.push_back(BenchApp::residentMb());
            std::printf("%8d %12.1f %14.2f\n", i + 1, resident.back(), perMove);
            std::fflush(stdout);
        }
    }
    const double growth = resident.back() - resident.front();
    std::printf("growth after the first %d moves: %.2f MB (limit %.1f MB); CPU per move %.2f us "
                "at the start, %.2f us at the end\n",
                kReportMoves, growth, kGrowthLimitMb, cpuFirst, cpuLast);
    form->unload();
    QCoreApplication::processEvents();
    return growth < kGrowthLimitMb ? 0 : 1;
}
