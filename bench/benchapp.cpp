/*
 * Puts the program into a known state, shows its drawing window and drives the canvas with
 * synthetic mouse events, so that benchmarks can time it from outside. Resources and language
 * files are set up before the window is loaded. The press, move and release calls share one
 * sender, and the two figures at the end are read from the operating system.
 */
#include "benchapp.h"

#include "app/allgemein.h"
#include "app/langtable.h"
#include "base/resources.h"
#include "base/vbtypes.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"

#include <QApplication>
#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QMouseEvent>
#include <QTemporaryDir>
#include <QTest>
#include <ctime>

namespace BenchApp {

void setUp()
{
    // Whatever the windows store goes to a folder of the benchmark's own, never the user's.
    static QTemporaryDir config;
    // The static folder lasts until the process exits, so settings can be stored in it throughout
    // the run.
    qputenv("XDG_CONFIG_HOME", config.path().toUtf8());
    malvoraInitResources();
    const QString dist = qEnvironmentVariable("MALVORA_DIST_DIR", QStringLiteral(MALVORA_DIST_DIR));
    Allgemein::LangFiles = LangTable::filesIn(dist);
}

frmDraw *showDrawingWindow(bool fullScreen)
{
    Allgemein::SoundOn = kFalse;
    Allgemein::PenWidth = kPenWidth;
    frmDraw *form = frmDraw::load();
    if (fullScreen)
        form->showFullScreen();
    else
        form->show();
    if (!QTest::qWaitForWindowExposed(form))
        qFatal("the drawing window was not shown");
    // The window manager's answer to full screen and the lesson window's first showing.
    QElapsedTimer settle;
    // Events are handled for a full half second, even if none are waiting.
    settle.start();
    while (settle.elapsed() < 500)
        QCoreApplication::processEvents(QEventLoop::AllEvents, 50);
    return form;
}

namespace {
void send(DrawingCanvas *canvas, QEvent::Type type, QPointF at, Qt::MouseButton button,
          Qt::MouseButtons buttons)
{
    QMouseEvent event(type, at, canvas->mapToGlobal(at), button, buttons, Qt::NoModifier);
    // Delivery is synchronous: the canvas has handled the event on return, so a caller can time
    // it.
    QApplication::sendEvent(canvas, &event);
}
} // namespace

void press(DrawingCanvas *canvas, QPointF at)
{
    send(canvas, QEvent::MouseButtonPress, at, Qt::LeftButton, Qt::LeftButton);
}

void move(DrawingCanvas *canvas, QPointF to)
{
    // A move names no button of its own; the held left button makes it a drag.
    send(canvas, QEvent::MouseMove, to, Qt::NoButton, Qt::LeftButton);
}

void release(DrawingCanvas *canvas, QPointF at)
{
    send(canvas, QEvent::MouseButtonRelease, at, Qt::LeftButton, Qt::NoButton);
}

QPointF zigzagPoint(int i, QSize size)
{
    // The width must exceed 40 and the height 100, or the remainders fail. At 585 x 439, point 1
    // is (27, 73).
    const int x = 20 + (i * 7) % (size.width() - 40);
    const int y = 20 + (i % 2) * 40 + (i * 13) % (size.height() - 100);
    return QPointF(x, y);
}

double residentMb()
{
    QFile status(QStringLiteral("/proc/self/status"));
    if (!status.open(QIODevice::ReadOnly))
        return 0;
    // The figure is in kB: "VmRSS: 20480 kB" gives 20.0. Zero means it could not be read.
    for (const QByteArray &line : status.readAll().split('\n'))
        if (line.startsWith("VmRSS:"))
            return line.mid(6).trimmed().split(' ').value(0).toDouble() / 1024.0;
    return 0;
}

double threadCpuUs()
{
    timespec t{};
    // Counts this thread's CPU time only, so sleeping adds nothing; subtract two readings to get a
    // cost.
    clock_gettime(CLOCK_THREAD_CPUTIME_ID, &t);
    return double(t.tv_sec) * 1e6 + double(t.tv_nsec) / 1e3;
}

} // namespace BenchApp
