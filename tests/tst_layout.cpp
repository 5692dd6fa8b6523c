#include "controls/windowplace.h"
#include "drawing/drawlayout.h"
#include "print/drucker.h"

#include <QTest>

// The drawing window's arrangement, the floating windows' places and the printer margins:
// arithmetic with worked values.
class TestLayout : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void margin_data()
    {
        QTest::addColumn<int>("width");
        QTest::addColumn<int>("margin");
        QTest::newRow("design width") << 829 << 25;
        QTest::newRow("half rounds up to even") << 850 << 26;
        QTest::newRow("half rounds down to even") << 950 << 28;
        QTest::newRow("wide") << 1024 << 31;
    }
    void margin()
    {
        QFETCH(int, width);
        QFETCH(int, margin);
        QCOMPARE(computeDrawLayout(width, 600, kLogoSize, false, 14).margin, margin);
    }

    void designClientArea()
    {
        const DrawLayout l = computeDrawLayout(829, 624, kLogoSize, false, 14);
        QCOMPARE(l.panel, QRectF(25, 297.5, 169, 289));
        QCOMPARE(l.canvas, QRectF(219, 160.25, 585, 438.75));
        QCOMPARE(l.frame, QRectF(211.5, 152.75, 600, 453.75));
        QVERIFY(l.stretchLogos);
        QVERIFY(qAbs(l.logo.width() - 497.4) < 1e-9 && qAbs(l.logo.height() - 57.201) < 1e-9);
        QVERIFY(qAbs(l.logo.left() - 306.6) < 1e-9);
        QCOMPARE(l.logo.top(), 25.0);
        QCOMPARE(l.copyright, QPointF(25, 624 - 28));
    }

    void wideClientAreaKeepsTheLogoNatural()
    {
        const DrawLayout l = computeDrawLayout(1024, 740, kLogoSize, false, 14);
        QCOMPARE(l.panel.topLeft(), QPointF(31, 404.5));
        QCOMPARE(l.canvas, QRectF(231, 137.5, 762, 571.5));
        QVERIFY(!l.stretchLogos);
        QCOMPARE(l.logo, QRectF(377, 31, 585, 67));
        // once stretched, the logos stay stretched
        const DrawLayout again = computeDrawLayout(1024, 740, QSizeF(497.4, 57.201), true, 14);
        QVERIFY(again.stretchLogos);
    }

    // Canvases worked out by hand for windows wider than 4:3: the canvas is as high as fits
    // between a margin below the logo and the bottom margin.
    void canvasFitsBothWays_data()
    {
        QTest::addColumn<QSize>("client");
        QTest::addColumn<bool>("stretchedBefore");
        QTest::addColumn<bool>("byHeight");
        QTest::addColumn<QRectF>("canvas");
        // m = 25, logo bottom 82.201: the width's 438.75 high canvas fits from 570.951 on.
        QTest::newRow("the design width just high enough keeps the width's canvas")
            << QSize(829, 571) << false << false << QRectF(219, 107.25, 585, 438.75);
        QTest::newRow("one pixel less, the canvas is sized by the height")
            << QSize(829, 570) << false << true << QRectF(220.268, 107.201, 583.732, 437.799);
        // m = 31, the logo natural (585 x 67 at the top 31): canvas 440 high from 129.
        QTest::newRow("a netbook's full screen, 1024 x 600")
            << QSize(1024, 600) << false << true << QRectF(406.333, 129, 586.667, 440);
        // m = 31, the logo stretched to 614.4 x 70.656: canvas from 132.656 to 569.
        QTest::newRow("a netbook's full screen with the logo stretched before")
            << QSize(1024, 600) << true << true << QRectF(411.208, 132.656, 581.792, 436.344);
        // m = 41, the logo natural: canvas from 149 to 706.
        QTest::newRow("1366 x 768 maximised under a title bar of 21")
            << QSize(1366, 747) << false << true << QRectF(582.333, 149, 742.667, 557);
        // m = 58, the logo natural: canvas from 183 to 1022.
        QTest::newRow("1920 x 1080 full screen")
            << QSize(1920, 1080) << false << true << QRectF(743.333, 183, 1118.667, 839);
        // m = 22, the logo stretched to 432 x 49.68: the width's canvas fits, 94.25 >= 93.68.
        QTest::newRow("the smallest window keeps the width's canvas")
            << QSize(720, 480) << false << false << QRectF(213, 94.25, 485, 363.75);
    }
    void canvasFitsBothWays()
    {
        QFETCH(QSize, client);
        QFETCH(bool, stretchedBefore);
        QFETCH(bool, byHeight);
        QFETCH(QRectF, canvas);
        const QSizeF logo =
            stretchedBefore ? QSizeF(client.width() * 0.6, client.width() * 0.069) : kLogoSize;
        const DrawLayout l =
            computeDrawLayout(client.width(), client.height(), logo, stretchedBefore, 14);
        QCOMPARE(l.canvasByHeight, byHeight);
        const auto near = [](double a, double b) { return qAbs(a - b) < 0.001; };
        QVERIFY2(near(l.canvas.left(), canvas.left()) && near(l.canvas.top(), canvas.top()) &&
                     near(l.canvas.width(), canvas.width()) &&
                     near(l.canvas.height(), canvas.height()),
                 qPrintable(QStringLiteral("canvas %1 x %2 at (%3, %4)")
                                .arg(l.canvas.width())
                                .arg(l.canvas.height())
                                .arg(l.canvas.left())
                                .arg(l.canvas.top())));
    }

    // What holds at every size from the smallest window on: the canvas 4:3 in the bottom right
    // corner with its margins, below the logo; the panel inside the window and clear of the
    // logo, the canvas's frame and a notice line 16 pixels high.
    void theArrangementHoldsAtEverySize()
    {
        for (int w = kSmallestClientSize.width(); w <= 2600; w += 29) {
            for (int h = kSmallestClientSize.height(); h <= 1600; h += 31) {
                for (bool stretched : {false, true}) {
                    const QSizeF logo = stretched ? QSizeF(w * 0.6, w * 0.069) : kLogoSize;
                    const DrawLayout l = computeDrawLayout(w, h, logo, stretched, 16);
                    const QString at = QStringLiteral("%1 x %2").arg(w).arg(h);
                    const double m = l.margin;
                    QVERIFY2(qAbs(l.canvas.height() * 4 - l.canvas.width() * 3) < 1e-6,
                             qPrintable(at));
                    QVERIFY2(qAbs(l.canvas.right() - (w - m)) < 1e-6, qPrintable(at));
                    QVERIFY2(qAbs(l.canvas.bottom() - (h - m)) < 1e-6, qPrintable(at));
                    QVERIFY2(l.canvas.top() >= l.logo.bottom() + m - 1e-6, qPrintable(at));
                    // up to twice as wide as high, the canvas keeps the large preview's size
                    if (w <= 2 * h)
                        QVERIFY2(l.canvas.width() >= 400 && l.canvas.height() >= 300,
                                 qPrintable(at));
                    QVERIFY2(QRectF(0, 0, w, h).contains(l.panel), qPrintable(at));
                    QVERIFY2(!l.panel.intersects(l.frame), qPrintable(at));
                    QVERIFY2(!l.panel.intersects(l.logo), qPrintable(at));
                    QVERIFY2(l.copyright.y() >= l.panel.bottom(), qPrintable(at));
                }
            }
        }
    }

    // Default places worked out by hand for a drawing window at its design size (client area
    // 829 x 624, an openbox frame of 1, 1, 20, 5, the toolbar panel at (25, 298) of it).
    void floatingDefaults_data()
    {
        using WindowPlace::Side;
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("client");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<QPoint>("designed");
        QTest::addColumn<bool>("palette");
        QTest::addColumn<QRect>("other");
        QTest::addColumn<QPoint>("place");
        const QSize lesson(440, 420), palette(626, 169);
        QTest::newRow("1920 x 1080: the lesson window beside the frame, at the client's top")
            << QRect(0, 0, 1920, 1080) << QPoint(546, 248) << lesson << QPoint(612, 76) << false
            << QRect() << QPoint(545 - 440, 248);
        QTest::newRow("1920 x 1080: the palette above the frame, where it was designed across")
            << QRect(0, 0, 1920, 1080) << QPoint(546, 248) << palette << QPoint(708, 333) << true
            << QRect(105, 248, 440, 420) << QPoint(708, 228 - 169);
        // No room on any side: lowered below the title bar it would cover the toolbar panel
        // (294 ... 462), so it goes a margin to its right.
        QTest::newRow("1366 x 768: the lesson window over the canvas, right of the toolbar")
            << QRect(0, 0, 1366, 768) << QPoint(269, 92) << lesson << QPoint(335, -80) << false
            << QRect() << QPoint(463 + 25, 92);
        // At its designed place it would cover the lesson window's preview, below the lesson
        // window left of 463 the toolbar panel: below it, right of the toolbar.
        QTest::newRow("1366 x 768: the palette below the lesson window, right of the toolbar")
            << QRect(0, 0, 1366, 768) << QPoint(269, 92) << palette << QPoint(431, 177) << true
            << QRect(488, 92, 440, 420) << QPoint(488, 512);
    }
    void floatingDefaults()
    {
        using WindowPlace::Side;
        QFETCH(QRect, available);
        QFETCH(QPoint, client);
        QFETCH(QSize, size);
        QFETCH(QPoint, designed);
        QFETCH(bool, palette);
        QFETCH(QRect, other);
        QFETCH(QPoint, place);
        WindowPlace::Surroundings around;
        around.available = available;
        around.client = QRect(client, QSize(829, 624));
        around.frame = around.client.adjusted(-1, -20, 1, 5);
        around.toolbar = QRect(client + QPoint(25, 298), QSize(169, 289));
        if (!other.isNull())
            around.others.push_back(other);
        static constexpr Side kLesson[] = {Side::Left, Side::Right, Side::Below, Side::Above};
        static constexpr Side kPalette[] = {Side::Above, Side::Below, Side::Right, Side::Left};
        const QPoint at = palette ? WindowPlace::defaultPlace(size, designed, kPalette, around)
                                  : WindowPlace::defaultPlace(size, designed, kLesson, around);
        QCOMPARE(at, place);
    }

    // After a change of state: a window on the screen and clear stays; one over the title bar
    // comes down below it; one over the toolbar panel goes a margin right of it.
    void floatingWindowsKeptClear_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QRect>("frame");
        QTest::addColumn<QRect>("toolbar");
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QPoint>("place");
        // 1280 x 1024 maximised under a title bar of 19.
        const QRect maxClient(0, 19, 1280, 1005), maxFrame(0, 0, 1280, 1024);
        const QRect maxToolbar(38, 678, 169, 289);
        QTest::newRow("clear of everything, it stays")
            << maxClient << maxFrame << maxToolbar << QRect(100, 100, 626, 169) << QPoint(100, 100);
        QTest::newRow("over the maximised title bar, it comes down below it")
            << maxClient << maxFrame << maxToolbar << QRect(608, 11, 626, 169) << QPoint(608, 19);
        // 1366 x 768 full screen: no frame; the toolbar panel at (41, 418).
        const QRect full(0, 0, 1366, 768);
        QTest::newRow("over the full screen's toolbar panel, it goes right of it")
            << full << full << QRect(41, 418, 169, 289) << QRect(1, 215, 440, 420)
            << QPoint(210 + 41, 215);
        QTest::newRow("off the screen, it comes back onto it")
            << full << full << QRect(41, 418, 169, 289) << QRect(1200, 700, 240, 270)
            << QPoint(1366 - 240, 768 - 270);
    }
    void floatingWindowsKeptClear()
    {
        QFETCH(QRect, client);
        QFETCH(QRect, frame);
        QFETCH(QRect, toolbar);
        QFETCH(QRect, window);
        QFETCH(QPoint, place);
        WindowPlace::Surroundings around;
        around.available = QRect(frame.topLeft(), frame.size()).united(client);
        around.client = client;
        around.frame = frame;
        around.toolbar = toolbar;
        QCOMPARE(WindowPlace::clearPlace(window, around), place);
    }

    void keepInside_data()
    {
        const QRect screen(0, 0, 1280, 1024);
        const QRect underPanel(0, 24, 1280, 976); // a desktop panel at the top
        const QSize palette(626, 169);
        QTest::addColumn<QRect>("window");
        QTest::addColumn<QRect>("available");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("a window inside stays where it is")
            << QRect(100, 200, 440, 420) << screen << QPoint(100, 200);
        QTest::newRow("the default above the screen comes down to its top")
            << QRect(66, -171, 440, 420) << screen << QPoint(66, 0);
        QTest::newRow("a place on a monitor no longer there comes back to the right edge")
            << QRect(3000, 500, 440, 420) << screen << QPoint(840, 500);
        QTest::newRow("past the bottom left corner it moves up and right")
            << QRect(-500, 900, 240, 270) << screen << QPoint(0, 754);
        QTest::newRow("a panel of the desktop at the top pushes it below")
            << QRect(10, 5, 240, 270) << QRect(0, 30, 1280, 994) << QPoint(10, 30);
        QTest::newRow("a window larger than the area keeps its top left corner in it")
            << QRect(50, 50, 440, 420) << QRect(0, 0, 400, 300) << QPoint(0, 0);
        QTest::newRow("off the right edge moves left just enough")
            << QRect(QPoint(5000, 300), palette) << underPanel << QPoint(1280 - 626, 300);
        QTest::newRow("above and left of the screen moves to its corner")
            << QRect(QPoint(-900, -40), palette) << underPanel << QPoint(0, 24);
        QTest::newRow("below the bottom moves up just enough")
            << QRect(QPoint(10, 2000), palette) << underPanel << QPoint(10, 1000 - 169);
        QTest::newRow("wider than the area keeps its left edge on screen")
            << QRect(QPoint(50, 100), QSize(1400, 169)) << underPanel << QPoint(0, 100);
    }
    void keepInside()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(WindowPlace::keepInside(window, available), place);
    }

    void printerMargins_data()
    {
        QTest::addColumn<double>("offsetX");
        QTest::addColumn<double>("offsetY");
        QTest::addColumn<int>("left");
        QTest::addColumn<int>("right");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("bottom");
        QTest::newRow("A4 with offsets of 50") << 50.0 << 50.0 << 5 << 5 << 5 << 5;
        QTest::newRow("no offsets") << 0.0 << 0.0 << 1 << 9 << 1 << 9;
    }
    void printerMargins()
    {
        QFETCH(double, offsetX);
        QFETCH(double, offsetY);
        Drucker::PrinterMetrics m;
        m.pageWidthTwips = 11906;
        m.pageHeightTwips = 16838;
        m.printableWidthMm = 201.1;
        m.printableHeightMm = 288.6;
        m.offsetXPixels = offsetX;
        m.offsetYPixels = offsetY;
        const Drucker::Margins r = Drucker::computeMargins(m);
        QTEST(int(r.left), "left");
        QTEST(int(r.right), "right");
        QTEST(int(r.top), "top");
        QTEST(int(r.bottom), "bottom");
    }
};

QTEST_GUILESS_MAIN(TestLayout)
#include "tst_layout.moc"
