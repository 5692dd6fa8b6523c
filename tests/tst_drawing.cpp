#include "app/allgemein.h"
#include "base/artcolors.h"
#include "base/procedure.h"
#include "base/resources.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/stroke.h"
#include "drawing/toolbarpanel.h"
#include "print/drucker.h"
#include "reportrecorder.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <cmath>

using namespace Allgemein;

namespace {

// Counts the paints a widget receives and gathers what they painted.
struct PaintWatch : QObject
{
    explicit PaintWatch(QWidget *widget) { widget->installEventFilter(this); }
    bool eventFilter(QObject *, QEvent *event) override
    {
        if (event->type() == QEvent::Paint) {
            ++paints;
            painted += static_cast<QPaintEvent *>(event)->region();
        }
        return false;
    }
    int paints = 0;
    QRegion painted;
};

// Handles the events waiting now, and those they post, without waiting for any that are not
// there yet: what it leaves undone waits for a timer or for the next input.
void handleWaitingEvents()
{
    for (int i = 0; i < 5; ++i)
        QCoreApplication::processEvents();
}

} // namespace

// The drawing window's canvas: presses, moves and releases of every button, the undo snapshot,
// the pen, and the stroke's repaint rectangle.
class TestDrawing : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ReportRecorder m_recorder; // nothing here may report a failure
    frmDraw *m_form = nullptr;

    DrawingCanvas *canvas() const { return m_form->picBild(); }

    static int countColor(const QImage &image, const QColor &color)
    {
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y).rgb() == color.rgb();
        return n;
    }

    static QRect boundsOf(const QImage &image, const QColor &color)
    {
        QRect r;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                if (image.pixelColor(x, y).rgb() == color.rgb())
                    r |= QRect(x, y, 1, 1);
        return r;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        malvoraInitResources();
        SoundOn = kFalse;
        PenColor = 0x0000FF; // red
        PenWidth = 9;
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void init()
    {
        canvas()->clear();
        CurrentPen::setColor(0x0000FF); // red
        CurrentPen::setWidth(9);
    }

    void loadSetsThePenAndDisablesUndo()
    {
        QCOMPARE(canvas()->pen().color, QColor(255, 0, 0));
        QCOMPARE(canvas()->pen().width, 9);
        QVERIFY(!m_form->button(ToolButton::Undo)->isEnabled());
        QCOMPARE(m_form->button(ToolButton::Sound)->ForeColor(),
                 QColor(ArtColors::kRed)); // sound is off
        QVERIFY(canvas()->cursor().shape() == Qt::BitmapCursor);
        QCOMPARE(canvas()->cursor().hotSpot(), QPoint(0, 0));
    }

    // What each measurement of the printer gives, in order (a measurement stops silently where
    // it fails, so an unfinished one leaves the bottom margin 0), over three prints.
    void theMarginsAreMeasuredUntilAWholeSetIsKnown_data()
    {
        using Set = std::array<qint16, 4>;
        QTest::addColumn<QList<Set>>("measurements");
        QTest::addColumn<int>("measured");
        QTest::addColumn<Set>("kept");
        QTest::newRow("a whole set at the first print is kept for the others")
            << QList<Set>{{3, 4, 5, 6}} << 1 << Set{3, 4, 5, 6};
        QTest::newRow("a measurement stopped before the bottom is made again at the next print")
            << QList<Set>{{3, 4, 0, 0}, {7, 8, 9, 10}} << 2 << Set{7, 8, 9, 10};
        QTest::newRow("without a printer every print measures again, and the margins stay 0")
            << QList<Set>{{0, 0, 0, 0}} << 3 << Set{0, 0, 0, 0};
    }
    void theMarginsAreMeasuredUntilAWholeSetIsKnown()
    {
        using Set = std::array<qint16, 4>;
        QFETCH(QList<Set>, measurements);
        QFETCH(int, measured);
        QFETCH(Set, kept);
        int calls = 0;
        Drucker::PrinterMargins margins([&](qint16 &l, qint16 &r, qint16 &t, qint16 &b) {
            const Set &m = measurements[std::min<qsizetype>(calls++, measurements.size() - 1)];
            if (m[0] == 0)
                return; // no printer: nothing is measured
            l = m[0];
            r = m[1];
            if (m[2] == 0)
                return; // stopped after the right margin
            t = m[2];
            b = m[3];
        });
        QCOMPARE(margins.known().bottom, qint16(0));
        QCOMPARE(calls, 0); // nothing is asked before the first print
        Drucker::Margins last;
        for (int print = 0; print < 3; ++print)
            last = margins.measured();
        QCOMPARE(calls, measured);
        QCOMPARE((Set{last.left, last.right, last.top, last.bottom}), kept);
        const Drucker::Margins known = margins.known();
        QCOMPARE((Set{known.left, known.right, known.top, known.bottom}), kept);
    }

    // Whether undo is possible has one owner, the canvas; the undo button follows every change.
    void theUndoButtonFollowsTheCanvasThroughEveryChange()
    {
        vbeButton *undo = m_form->button(ToolButton::Undo);
        QSignalSpy changed(canvas(), &DrawingCanvas::canUndoChanged);
        // Whether the canvas can undo, and whether the button says so.
        const auto state = [&] { return std::pair(canvas()->canUndo(), undo->isEnabled()); };
        const std::pair possible(true, true), impossible(false, false);
        QCOMPARE(state(), impossible);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 60));
        QCOMPARE(state(), possible);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(80, 60)); // still one level
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(state(), impossible);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 90));
        QCOMPARE(state(), possible);
        QTest::mouseClick(m_form->button(ToolButton::Clear), Qt::LeftButton);
        QCOMPARE(state(), impossible);
        // Told once at each change, not at the second press.
        QList<bool> told;
        for (const QList<QVariant> &signal : changed)
            told << signal[0].toBool();
        QCOMPARE(told, QList<bool>({true, false, true, false}));
    }

    // The span of painted pixels that a pen of `width` must cover around pixel `at`: centred on
    // it for odd widths, half a pixel towards the top left for even ones.
    static QPair<int, int> expectedSpan(int at, int width)
    {
        return {at - width / 2, at - width / 2 + width - 1};
    }

    void aClickLeavesARoundDotOfExactlyThePenWidth_data()
    {
        QTest::addColumn<int>("width");
        for (int width = 1; width <= 50; ++width)
            QTest::addRow("width %d", width) << width;
    }
    void aClickLeavesARoundDotOfExactlyThePenWidth()
    {
        QFETCH(int, width);
        CurrentPen::setWidth(qint16(width));
        const QPoint at(150, 120);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, at);
        const QImage image = canvas()->image();
        const QRect dot = boundsOf(image, Qt::red);
        const auto [left, right] = expectedSpan(at.x(), width);
        const auto [top, bottom] = expectedSpan(at.y(), width);
        QCOMPARE(dot, QRect(QPoint(left, top), QPoint(right, bottom)));
        // Round: the row and the column through the centre are full, and from 4 pixels up the
        // corners of the bounding square stay empty.
        for (int x = left; x <= right; ++x)
            QCOMPARE(image.pixelColor(x, at.y()), QColor(255, 0, 0));
        for (int y = top; y <= bottom; ++y)
            QCOMPARE(image.pixelColor(at.x(), y), QColor(255, 0, 0));
        if (width >= 4)
            QCOMPARE(image.pixelColor(left, top), QColor(255, 255, 255));
        QCOMPARE(m_form->DrawActive(), qint16(0));
    }

    void aLineIsExactlyThePenWidthAcross_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<bool>("horizontal");
        for (int width : {1, 2, 3, 4, 5, 9, 10, 33, 50}) {
            QTest::addRow("width %d across", width) << width << true;
            QTest::addRow("width %d down", width) << width << false;
        }
    }
    void aLineIsExactlyThePenWidthAcross()
    {
        QFETCH(int, width);
        QFETCH(bool, horizontal);
        CurrentPen::setWidth(qint16(width));
        const QPoint from(100, 100);
        const QPoint to = horizontal ? QPoint(300, 100) : QPoint(100, 300);
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
        const QImage image = canvas()->image();
        const auto [first, last] = expectedSpan(100, width);
        // Across the middle of the line: exactly the pen's width.
        for (int d = first - 2; d <= last + 2; ++d) {
            const QPoint p = horizontal ? QPoint(200, d) : QPoint(d, 200);
            const bool inside = d >= first && d <= last;
            QCOMPARE(image.pixelColor(p), inside ? QColor(255, 0, 0) : QColor(255, 255, 255));
        }
        // Both ends are the dot of a click there.
        const QRect r = boundsOf(image, Qt::red);
        const auto [endFirst, endLast] = expectedSpan(horizontal ? to.x() : to.y(), width);
        QCOMPARE(horizontal ? r.right() : r.bottom(), endLast);
        QCOMPARE(horizontal ? r.left() : r.top(), first);
        Q_UNUSED(endFirst);
    }

    void everyMouseButtonDraws_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<Qt::KeyboardModifiers>("modifiers");
        QTest::newRow("left") << Qt::LeftButton << Qt::KeyboardModifiers();
        QTest::newRow("right") << Qt::RightButton << Qt::KeyboardModifiers();
        QTest::newRow("middle") << Qt::MiddleButton << Qt::KeyboardModifiers();
        QTest::newRow("left with shift")
            << Qt::LeftButton << Qt::KeyboardModifiers(Qt::ShiftModifier);
    }
    void everyMouseButtonDraws()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(Qt::KeyboardModifiers, modifiers);
        QTest::mousePress(canvas(), button, modifiers, QPoint(40, 40));
        QCOMPARE(m_form->DrawActive(), qint16(1));
        QTest::mouseMove(canvas(), QPoint(200, 40));
        QTest::mouseRelease(canvas(), button, modifiers, QPoint(200, 40));
        const QImage image = canvas()->image();
        for (int x = 40; x <= 200; x += 20)
            QCOMPARE(image.pixelColor(x, 40), QColor(255, 0, 0));
    }

    void everyPressPlaysThePencilSoundWhenSoundIsOn()
    {
        SoundBuffer = "untouched";
        SoundOn = kFalse;
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(20, 20));
        QCOMPARE(SoundBuffer, QByteArray("untouched")); // no sound is even loaded
        SoundOn = kTrue;
        QTest::mouseClick(canvas(), Qt::MiddleButton, {}, QPoint(30, 20));
        QFile wav(QStringLiteral(":/wav/102.wav"));
        QVERIFY(wav.open(QIODevice::ReadOnly));
        QCOMPARE(SoundBuffer, wav.readAll());
        SoundOn = kFalse;
    }

    void movesWithoutAButtonDrawNothing()
    {
        QTest::mouseMove(canvas(), QPoint(30, 30));
        QTest::mouseMove(canvas(), QPoint(250, 200));
        QCOMPARE(countColor(canvas()->image(), Qt::red), 0);
        // and a release ends the stroke: later moves draw nothing
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(10, 10));
        const int dot = countColor(canvas()->image(), Qt::red);
        QTest::mouseMove(canvas(), QPoint(300, 250));
        QCOMPARE(countColor(canvas()->image(), Qt::red), dot);
    }

    // A move waiting in the queue, from a button press on: (0, 0) of the canvas is the press.
    void postMove(QPoint to)
    {
        QCoreApplication::postEvent(
            canvas(), new QMouseEvent(QEvent::MouseMove, to, canvas()->mapToGlobal(to),
                                      Qt::NoButton, Qt::LeftButton, Qt::NoModifier));
    }

    // A move that comes while nothing else waits is on the screen before the program waits for
    // anything again, however soon it follows the paint before it.
    void aMoveAtRestIsPaintedAtOnce()
    {
        PaintWatch watch(canvas());
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(40, 40));
        QTRY_VERIFY(watch.painted.contains(QPoint(40, 40)));
        for (const QPoint to : {QPoint(80, 60), QPoint(120, 40), QPoint(160, 60)}) {
            watch.painted = QRegion();
            postMove(to);
            handleWaitingEvents();
            QVERIFY2(watch.painted.contains(to),
                     qPrintable(QStringLiteral("%1, %2 not shown").arg(to.x()).arg(to.y())));
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(160, 60));
    }

    // Moves that arrive faster than the screen is painted are shown by one paint of one
    // rectangle around them all, once they have been handled; each is in the stroke.
    void manyWaitingMovesGiveOnePaint()
    {
        PaintWatch watch(canvas());
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(20, 20));
        QTRY_VERIFY(watch.painted.contains(QPoint(20, 20)));
        watch.paints = 0;
        watch.painted = QRegion();
        QList<QPoint> points;
        for (int i = 1; i <= 100; ++i)
            points.append(QPoint(20 + 3 * i, 20 + (i % 2) * 30));
        for (const QPoint &p : points)
            postMove(p);
        handleWaitingEvents();
        QCOMPARE(watch.paints, 1);
        QCOMPARE(watch.painted.rectCount(), 1);
        const QImage image = canvas()->image();
        for (const QPoint &p : points) {
            QVERIFY(watch.painted.contains(p));
            QCOMPARE(image.pixelColor(p), QColor(255, 0, 0));
        }
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, points.last());
    }

    void aPressTakesTheUndoSnapshotAndEnablesUndo()
    {
        m_form->button(ToolButton::Undo)->setEnabled(false);
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(60, 60));
        const QImage afterFirst = canvas()->image();
        QVERIFY(m_form->button(ToolButton::Undo)->isEnabled());
        QCOMPARE(countColor(canvas()->picOld(), Qt::red), 0); // the snapshot precedes the dot
        QTest::mouseClick(canvas(), Qt::RightButton, {}, QPoint(120, 60));
        QCOMPARE(canvas()->picOld(), afterFirst); // replaced at the second press
    }

    void aStrokeLeavingTheCanvasIsCutOffAtItsEdge()
    {
        const QSize size = canvas()->size();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(size.width() - 30, 50));
        QTest::mouseMove(canvas(), QPoint(size.width() + 80, 50));
        QTest::mouseMove(canvas(), QPoint(size.width() + 80, 90));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(size.width() + 80, 90));
        const QImage image = canvas()->image();
        QCOMPARE(image.size(), size);
        QCOMPARE(image.pixelColor(size.width() - 1, 50), QColor(255, 0, 0));
        // Growing the canvas shows nothing of what lay beyond its edge.
        canvas()->resize(size + QSize(120, 0));
        QCOMPARE(canvas()->image().pixelColor(size.width() + 40, 50), QColor(255, 255, 255));
        canvas()->resize(size);
    }

    // Undo shows exactly the snapshot, and white where the canvas has grown past it since the
    // stroke began: nothing of the stroke stays, not even along the snapshot's edges. A clear
    // after the undo leaves the whole canvas white.
    void undoShowsExactlyTheSnapshotAndAClearAfterItLeavesWhite()
    {
        const QSize size = canvas()->size();
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(20, 20));
        QTest::mouseMove(canvas(), QPoint(200, 100));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(200, 100));
        const QImage restored = canvas()->image();
        // One stroke along every edge of the canvas, which grows while it is drawn.
        CurrentPen::setColor(0xFF0000); // blue
        const int r = size.width() - 1, b = size.height() - 1;
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(0, 0));
        for (QPoint to :
             {QPoint(r, 0), QPoint(r, b), QPoint(0, b), QPoint(0, 0), QPoint(r - 5, b - 5)})
            QTest::mouseMove(canvas(), to);
        canvas()->resize(size + QSize(40, 30));
        QTest::mouseMove(canvas(), QPoint(r + 30, b + 20));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(r + 30, b + 20));
        m_form->vbeButton_Click(int(ToolButton::Undo));
        const auto wrongPixels = [](const QImage &image, const QImage &expected) {
            int wrong = 0;
            for (int y = 0; y < image.height(); ++y)
                for (int x = 0; x < image.width(); ++x) {
                    const QRgb want =
                        expected.rect().contains(x, y) ? expected.pixel(x, y) : qRgb(255, 255, 255);
                    wrong += (image.pixel(x, y) & 0xFFFFFF) != (want & 0xFFFFFF);
                }
            return wrong;
        };
        const int wrongAfterUndo = wrongPixels(canvas()->image(), restored);
        canvas()->clear();
        const int wrongAfterClear = wrongPixels(canvas()->image(), QImage());
        canvas()->resize(size);
        QCOMPARE(wrongAfterUndo, 0);
        QCOMPARE(wrongAfterClear, 0);
    }

    void shrinkingAndGrowingKeepsTheDrawing()
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(300, 200));
        const QSize size = canvas()->size();
        canvas()->resize(100, 80);
        canvas()->resize(size);
        QCOMPARE(canvas()->image().pixelColor(300, 200), QColor(255, 0, 0));
    }

    void everyPaintedPixelLiesInTheReportedRectangle_data() { segmentCases(); }
    void everyPaintedPixelLiesInTheReportedRectangle()
    {
        QFETCH(int, width);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QImage image(200, 150, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const QRect clip = image.rect();
        const QRect dirty = drawSegment(image, from, to, CanvasPen{Qt::blue, width}, clip);
        const QRect painted = boundsOf(image, Qt::blue);
        QVERIFY(!painted.isEmpty());
        QVERIFY2(dirty.contains(painted), qPrintable(QStringLiteral("painted %1,%2 %3x%4")
                                                         .arg(painted.x())
                                                         .arg(painted.y())
                                                         .arg(painted.width())
                                                         .arg(painted.height())));
        QVERIFY(clip.contains(dirty));
    }

    // Segments in every direction, the pen's widths from thin to the widest, and the canvas's
    // edge: the cases the segment tests draw.
    static void segmentCases()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<QPointF>("from");
        QTest::addColumn<QPointF>("to");
        QTest::newRow("thin diagonal") << 1 << QPointF(10, 10) << QPointF(90, 70);
        QTest::newRow("steep, odd width") << 5 << QPointF(20.3, 80.7) << QPointF(31, 12);
        QTest::newRow("flat, even width") << 12 << QPointF(30, 100) << QPointF(170, 107);
        QTest::newRow("widest, backwards") << 50 << QPointF(150, 120) << QPointF(70, 40);
        QTest::newRow("odd width backwards") << 7 << QPointF(150, 90) << QPointF(20.5, 30.5);
        QTest::newRow("one pixel on") << 9 << QPointF(100, 100) << QPointF(101, 101);
        QTest::newRow("a dot") << 3 << QPointF(100, 100) << QPointF(100, 100);
        QTest::newRow("over the edge") << 20 << QPointF(5, 5) << QPointF(-40, 25);
        QTest::newRow("wide horizontal") << 50 << QPointF(60, 60) << QPointF(140, 60);
        QTest::newRow("wide dot") << 33 << QPointF(100, 100) << QPointF(100, 100);
        QTest::newRow("along the edge") << 20 << QPointF(5, 5) << QPointF(-40, 5);
    }

    // A segment is a line of the pen's width with a flat start and a round dot at its end: a
    // pixel is painted exactly when its centre lies within half the width of the line between
    // its ends, or within half the width of the end.
    void aSegmentPaintsThePixelsWithinHalfThePenWidth_data() { segmentCases(); }
    void aSegmentPaintsThePixelsWithinHalfThePenWidth()
    {
        QFETCH(int, width);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        QImage image(200, 150, QImage::Format_RGB32);
        image.fill(Qt::white);
        drawSegment(image, from, to, CanvasPen{Qt::blue, width}, image.rect());
        const qreal offset = width % 2 ? 0.5 : 0.0;
        const QPointF a(std::floor(from.x()) + offset, std::floor(from.y()) + offset);
        const QPointF b(std::floor(to.x()) + offset, std::floor(to.y()) + offset);
        const qreal half = width / 2.0;
        const QPointF d = b - a;
        const qreal length2 = QPointF::dotProduct(d, d);
        int wrong = 0;
        for (int y = 0; y < image.height(); ++y) {
            for (int x = 0; x < image.width(); ++x) {
                const QPointF c(x + 0.5, y + 0.5);
                const QPointF e = c - b;
                bool inside = QPointF::dotProduct(e, e) <= half * half;
                if (length2 > 0) {
                    const qreal t = QPointF::dotProduct(c - a, d) / length2;
                    const QPointF foot = a + t * d;
                    const QPointF off = c - foot;
                    inside |= t >= 0 && t <= 1 && QPointF::dotProduct(off, off) <= half * half;
                }
                const bool painted = image.pixel(x, y) == QColor(Qt::blue).rgb();
                // A centre exactly on the border may go either way.
                if (painted != inside) {
                    const qreal near = 1e-9;
                    const qreal r = std::sqrt(QPointF::dotProduct(e, e));
                    if (std::abs(r - half) > near)
                        ++wrong;
                }
            }
        }
        QCOMPARE(wrong, 0);
    }

    // Where the pixels cannot be written straight into the image (another format, a colour that
    // is not opaque), a painter fills the same pixels.
    void aSegmentIsTheSameWrittenOrPainted_data() { segmentCases(); }
    void aSegmentIsTheSameWrittenOrPainted()
    {
        QFETCH(int, width);
        QFETCH(QPointF, from);
        QFETCH(QPointF, to);
        const QRect clip(0, 0, 180, 140); // short of the image: the clip alone cuts off
        QImage written(200, 150, QImage::Format_ARGB32_Premultiplied);
        written.fill(Qt::white);
        QImage painted(200, 150, QImage::Format_RGB888);
        painted.fill(Qt::white);
        QImage blended(200, 150, QImage::Format_RGB32);
        blended.fill(Qt::white);
        drawSegment(written, from, to, CanvasPen{Qt::blue, width}, clip);
        drawSegment(painted, from, to, CanvasPen{Qt::blue, width}, clip);
        drawSegment(blended, from, to, CanvasPen{QColor(0, 0, 255, 128), width}, clip);
        QVERIFY(written.pixel(written.width() - 1, written.height() - 1) ==
                QColor(Qt::white).rgb());
        QCOMPARE(painted.convertToFormat(QImage::Format_ARGB32_Premultiplied), written);
        // Half-transparent blue over white: the same pixels, each half blue.
        const QImage mask = written.createMaskFromColor(QColor(Qt::blue).rgb(), Qt::MaskOutColor);
        const QImage half = blended.createMaskFromColor(QColor(Qt::white).rgb(), Qt::MaskInColor);
        QCOMPARE(half, mask);
    }

    void disabledButtonsRaiseNoClick()
    {
        vbeButton *undo = m_form->button(ToolButton::Undo);
        QSignalSpy clicks(undo, &vbeButton::Click);
        undo->setEnabled(false);
        const QImage disabledLook = undo->grab().toImage();
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(clicks.count(), 0);
        undo->setEnabled(true);
        QVERIFY(undo->grab().toImage() != disabledLook); // a disabled button looks disabled
        QTest::mouseClick(undo, Qt::LeftButton);
        QCOMPARE(clicks.count(), 1);
        QCOMPARE(clicks.first().first().toInt(), 1);
    }

    // Enabled, under the pointer and disabled are three plainly different looks: the disabled
    // face and caption are greyed, and the pointer does not light a disabled button up.
    void aDisabledButtonLooksDisabled()
    {
        vbeButton b(1);
        b.setText(QStringLiteral("A"));
        auto hover = [&b](bool in) {
            if (in) {
                QEnterEvent enter(QPointF(20, 16), QPointF(20, 16), QPointF(20, 16));
                QCoreApplication::sendEvent(&b, &enter);
            } else {
                QEvent leave(QEvent::Leave);
                QCoreApplication::sendEvent(&b, &leave);
            }
        };
        const QImage enabled = b.grab().toImage();
        hover(true);
        const QImage hovered = b.grab().toImage();
        b.setEnabled(false);
        const QImage disabledHovered = b.grab().toImage();
        hover(false);
        const QImage disabled = b.grab().toImage();

        auto apart = [](QColor a, QColor b) {
            return std::max(
                {qAbs(a.red() - b.red()), qAbs(a.green() - b.green()), qAbs(a.blue() - b.blue())});
        };
        const QPoint face(4, 4);
        QVERIFY(apart(hovered.pixelColor(face), enabled.pixelColor(face)) > 0);
        QVERIFY2(apart(disabled.pixelColor(face), enabled.pixelColor(face)) >= 40,
                 "the disabled face is too like the enabled one");
        QVERIFY2(apart(disabled.pixelColor(face), hovered.pixelColor(face)) >= 40,
                 "the disabled face is too like the hovered one");
        QVERIFY2(disabled.pixelColor(face).hsvSaturation() <
                     enabled.pixelColor(face).hsvSaturation() / 2,
                 "the disabled face is not greyed");
        // The caption: its darkest pixel is black when enabled and a grey when disabled.
        auto darkest = [](const QImage &image) {
            int value = 255;
            for (int y = 4; y < image.height() - 4; ++y)
                for (int x = 4; x < image.width() - 4; ++x)
                    value = std::min(value, image.pixelColor(x, y).value());
            return value;
        };
        QVERIFY(darkest(enabled) < 40);
        QVERIFY2(darkest(disabled) >= 96, "the disabled caption is not greyed");
        QVERIFY2(darkest(disabled) < disabled.pixelColor(face).value() - 40,
                 "the disabled caption cannot be seen");
        QCOMPARE(disabledHovered, disabled);
    }

    // Each button of the toolbar where the design puts it on the panel, with the symbol that
    // stands in for its symbol-font character (any of the symbols that show the same thing).
    void toolbarButtonsAsDesigned_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QRect>("place");
        QTest::addColumn<QList<uint>>("symbols");
        QTest::newRow("clear") << 0 << QRect(32, 24, 49, 33) << QList<uint>{0x25A1};
        QTest::newRow("undo") << 1 << QRect(88, 24, 49, 33) << QList<uint>{0x2B8C};
        QTest::newRow("open") << 2 << QRect(32, 64, 49, 33) << QList<uint>{0x1F4C2, 0x1F5C1};
        QTest::newRow("save") << 3 << QRect(88, 64, 49, 33) << QList<uint>{0x1F4BE, 0x1F5AB};
        QTest::newRow("palette") << 4 << QRect(32, 104, 49, 33) << QList<uint>{0x270F};
        QTest::newRow("print") << 5 << QRect(88, 104, 49, 33) << QList<uint>{0x2353};
        QTest::newRow("sound") << 6 << QRect(32, 144, 49, 33) << QList<uint>{0x2706};
        QTest::newRow("help") << 7 << QRect(88, 144, 49, 33) << QList<uint>{'?'};
        QTest::newRow("web page") << 8 << QRect(32, 184, 49, 33) << QList<uint>{0x262F};
        QTest::newRow("end") << 9 << QRect(88, 184, 49, 33) << QList<uint>{0x1F5F5, 0x2612};
    }
    void toolbarButtonsAsDesigned()
    {
        QFETCH(int, index);
        QFETCH(QRect, place);
        QFETCH(QList<uint>, symbols);
        vbeButton *b = m_form->button(ToolButton(index));
        QCOMPARE(b->index(), index);
        QCOMPARE(b->geometry(), place);
        QCOMPARE(b->parentWidget(), child<ToolbarPanel>(m_form, "picPanel"));
        const QList<uint> shown = b->text().toUcs4();
        QVERIFY2(shown.size() == 1 && symbols.contains(shown.first()), qPrintable(b->text()));
    }

    // The flags in two rows below the buttons, each with its language's own name, whatever the
    // language shown; there is no flag 5.
    void toolbarFlagsAsDesigned_data()
    {
        QTest::addColumn<int>("index");
        QTest::addColumn<QPoint>("place");
        QTest::addColumn<QString>("name");
        QTest::newRow("Deutsch") << 0 << QPoint(36, 234) << QStringLiteral("Deutsch");
        QTest::newRow("English") << 1 << QPoint(68, 234) << QStringLiteral("English");
        QTest::newRow("Español") << 4 << QPoint(100, 234) << QStringLiteral("Español");
        QTest::newRow("Français") << 6 << QPoint(36, 254) << QStringLiteral("Français");
        QTest::newRow("Svenska") << 2 << QPoint(68, 254) << QStringLiteral("Svenska");
        QTest::newRow("Italiano") << 3 << QPoint(100, 254) << QStringLiteral("Italiano");
    }
    void toolbarFlagsAsDesigned()
    {
        QFETCH(int, index);
        QFETCH(QPoint, place);
        QFETCH(QString, name);
        QCOMPARE(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(index))->geometry(),
                 QRect(place, QSize(32, 20)));
        QCOMPARE(
            child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(index))->parentWidget(),
            child<ToolbarPanel>(m_form, "picPanel"));
        QCOMPARE(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(index))->toolTip(),
                 name);
        QCOMPARE(m_form->findChild<LanguageFlag *>(QStringLiteral("imgLang5")), nullptr);
    }

    void foreColorAndToolTip()
    {
        vbeButton b(3);
        b.setText(QStringLiteral("A"));
        b.setForeColor(Qt::red);
        b.setToolTipText(QStringLiteral("Save"));
        QCOMPARE(b.ToolTipText(), QStringLiteral("Save"));
        QCOMPARE(b.ForeColor(), QColor(Qt::red));
        const QImage redLook = b.grab().toImage();
        b.setForeColor(Qt::black);
        QVERIFY(b.grab().toImage() != redLook);
        QCOMPARE(redLook.pixelColor(2, 16), vbeButton::faceColor());
    }
};

QTEST_MAIN(TestDrawing)
#include "tst_drawing.moc"
