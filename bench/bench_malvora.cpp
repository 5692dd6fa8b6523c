// The program's hot paths under Google Benchmark, on Qt's offscreen platform: one canvas mouse
// move, a flood of moves, the paint after a move, a lesson step, the texts of one activation and
// the drawing window's layout pass. Run: build/bench/bench_malvora [--benchmark_filter=...]
#include "app/allgemein.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "base/resources.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawlayout.h"
#include "drawing/frmdraw.h"
#include "lessons/pictureclip.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"

#include <QApplication>
#include <QDir>
#include <QFile>
#include <QMouseEvent>
#include <benchmark/benchmark.h>

namespace {

// The canvas of the drawing window at the design size, and maximised on a full-HD screen
// (1920 x 1050 inside the window manager's frame).
QSize canvasSize(bool fullHd)
{
    if (!fullHd)
        return QSize(585, 439);
    return computeDrawLayout(1920, 1050, QSizeF(400, 60), false, 13).canvas.toRect().size();
}

// A shown canvas whose moves draw, as the drawing window connects them.
struct ShownCanvas
{
    explicit ShownCanvas(QSize size, int penWidth)
    {
        top.resize(size);
        canvas = new DrawingCanvas(&top);
        canvas->setGeometry(QRect(QPoint(0, 0), size));
        CurrentPen::setWidth(qint16(penWidth));
        QObject::connect(canvas, &DrawingCanvas::mouseMoved, canvas,
                         [this](QPointF p) { canvas->lineTo(p); });
        top.show();
        QCoreApplication::processEvents();
        canvas->dotAt(QPointF(10, 10));
    }
    void move(QPointF p)
    {
        QMouseEvent event(QEvent::MouseMove, p, canvas->mapToGlobal(p), Qt::NoButton,
                          Qt::LeftButton, Qt::NoModifier);
        QApplication::sendEvent(canvas, &event);
    }
    QWidget top;
    DrawingCanvas *canvas = nullptr;
};

// A zigzag over the canvas: point i of a path that never repeats a segment for a long while.
QPointF zigzagPoint(int i, QSize size)
{
    const int x = 20 + (i * 7) % (size.width() - 40);
    const int y = 20 + (i % 2) * 40 + (i * 13) % (size.height() - 100);
    return QPointF(x, y);
}

// One mouse move on the canvas: the event's dispatch and the segment drawn into the stored image.
// The paint that shows it comes once the moves waiting have been handled (CanvasFrame).
void CanvasMove(benchmark::State &state)
{
    const QSize size = canvasSize(state.range(1));
    ShownCanvas shown(size, int(state.range(0)));
    int i = 0;
    for (auto _ : state)
        shown.move(zigzagPoint(i++, size));
    QCoreApplication::processEvents();
    state.SetLabel(QStringLiteral("%1x%2").arg(size.width()).arg(size.height()).toStdString());
}
BENCHMARK(CanvasMove)->ArgsProduct({{1, 5, 50}, {0, 1}})->ArgNames({"width", "fullhd"});

// The paint after one move: the segment's rectangle copied to the window's backing store and
// flushed.
void CanvasFrame(benchmark::State &state)
{
    const QSize size = canvasSize(state.range(1));
    ShownCanvas shown(size, int(state.range(0)));
    const int w = int(state.range(0));
    const QRect segment =
        QRect(200, 200, 12, 9).adjusted(-w / 2 - 2, -w / 2 - 2, w / 2 + 2, w / 2 + 2);
    for (auto _ : state)
        shown.canvas->repaint(segment);
}
BENCHMARK(CanvasFrame)->ArgsProduct({{1, 5, 50}, {0, 1}})->ArgNames({"width", "fullhd"});

// A flood: 1000 moves arrive before the program gets to paint. Every one becomes part of the
// stroke (each reported point is checked in the image), and the screen is painted once for them
// all.
void MouseFlood(benchmark::State &state)
{
    const QSize size = canvasSize(true);
    ShownCanvas shown(size, int(state.range(0)));
    int paints = 0;
    struct Counter : QObject
    {
        int *count;
        bool eventFilter(QObject *, QEvent *e) override
        {
            if (e->type() == QEvent::Paint)
                ++*count;
            return false;
        }
    } counter;
    counter.count = &paints;
    shown.canvas->installEventFilter(&counter);
    constexpr int kMoves = 1000;
    int allPaints = 0;
    for (auto _ : state) {
        state.PauseTiming();
        shown.canvas->clear();
        QCoreApplication::processEvents(); // the clear's paint
        paints = 0;
        state.ResumeTiming();
        for (int i = 0; i < kMoves; ++i)
            shown.move(zigzagPoint(i, size));
        QCoreApplication::processEvents();
        state.PauseTiming();
        allPaints += paints;
        const QImage image = shown.canvas->image();
        for (int i = 0; i < kMoves; ++i) {
            const QPoint p = zigzagPoint(i, size).toPoint();
            if (image.pixel(p) != qRgb(0, 0, 0)) {
                state.SkipWithError("a reported point is not on the stroke");
                break;
            }
        }
        state.ResumeTiming();
    }
    state.counters["paints_per_1000_moves"] =
        benchmark::Counter(double(allPaints) / double(state.iterations()));
    state.SetItemsProcessed(state.iterations() * kMoves);
}
BENCHMARK(MouseFlood)->Arg(1)->Arg(50)->ArgName("width")->Unit(benchmark::kMillisecond);

// Showing a lesson step: the lesson's bitmap decoded from the resources, and one step cut from
// it and scaled into the large preview.
void LessonDecode(benchmark::State &state)
{
    int lesson = 1;
    for (auto _ : state) {
        QImage picture = PictureLoad::loadBitmapResource(100 + lesson);
        benchmark::DoNotOptimize(picture);
        lesson = lesson % 42 + 1;
    }
}
BENCHMARK(LessonDecode)->Unit(benchmark::kMicrosecond);

void LessonStep(benchmark::State &state)
{
    PictureClip clip(6, 1);
    clip.setPicture(PictureLoad::loadBitmapResource(101));
    PreviewBox preview;
    preview.setOuterSize(QSize(400, 300));
    int step = 0;
    for (auto _ : state) {
        preview.paintPicture(clip.graphicCell(step), preview.innerSize());
        step = (step + 1) % 6;
    }
}
BENCHMARK(LessonStep)->Unit(benchmark::kMicrosecond);

// The twenty texts that one activation of the drawing window fetches, each read from the file.
void TwentyTexts(benchmark::State &state)
{
    using namespace TextId;
    const qint16 ids[] = {TipClear,   TipUndo,  TipOpen,        SaveTitle, TipPalette,
                          TipPrint,   TipSound, TipHelp,        TipWeb,    TipEnd,
                          TipHelp,    MenuHelp, MenuAbout,      TipBack,   TipChooseLesson,
                          TipForward, TipGrid,  TipPreviewSize, TipBack,   TipForward};
    Allgemein::LangIndex = qint16(state.range(0));
    qsizetype characters = 0;
    for (auto _ : state) {
        for (qint16 id : ids)
            characters += Allgemein::GetLang(id).size();
    }
    if (characters == 0)
        state.SkipWithError("no texts: the language files are missing");
}
BENCHMARK(TwentyTexts)->Arg(0)->Arg(6)->ArgName("language")->Unit(benchmark::kMicrosecond);

// The drawing window's layout pass at the design size and maximised on full HD.
void DrawLayoutPass(benchmark::State &state)
{
    frmDraw *w = frmDraw::load();
    w->resize(state.range(0) ? QSize(1920, 1050) : QSize(829, 624));
    for (auto _ : state)
        w->Form_Resize();
}
BENCHMARK(DrawLayoutPass)->Arg(0)->Arg(1)->ArgName("fullhd")->Unit(benchmark::kMicrosecond);

void setUpLanguageFiles()
{
    const QString dist = qEnvironmentVariable("MALVORA_DIST_DIR", QStringLiteral(MALVORA_DIST_DIR));
    Allgemein::LangFiles = LangTable::filesIn(dist);
}

} // namespace

int main(int argc, char **argv)
{
    if (qEnvironmentVariableIsEmpty("QT_QPA_PLATFORM"))
        qputenv("QT_QPA_PLATFORM", "offscreen");
    QApplication app(argc, argv);
    malvoraInitResources();
    setUpLanguageFiles();
    benchmark::Initialize(&argc, argv);
    if (benchmark::ReportUnrecognizedArguments(argc, argv))
        return 1;
    benchmark::RunSpecifiedBenchmarks();
    benchmark::Shutdown();
    return 0;
}
