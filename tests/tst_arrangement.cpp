/*
 * Checks the geometry that places the drawing window, the lesson window and the palette on a
 * screen, working on rectangles alone, so it runs without a GUI. arrange is tested for windows
 * lying side by side, freePlace for one rectangle among obstacles, and placeOver and placeAllOver
 * for floating windows above a drawing window that fills the screen. The tests keep no state
 * between them, but they rely on the order of the rectangles from coveredParts: title bar and
 * toolbar in the first two places, then the canvas, then the logo.
 */
#include "drawing/arrangement.h"
#include "drawing/drawlayout.h"

#include <QtTest>

using namespace Arrangement;

namespace {

// The windows as they are: the lesson window large and small, the palette, and a title bar and
// borders as openbox draws them.
Request onScreen(QSize screen)
{
    // Switches not set here keep the defaults of Request. The tests below count on two of them:
    // the palette is shown and the large lesson window is wanted.
    Request r;
    r.available = QRect(QPoint(0, 0), screen);
    // The frame costs 10 columns and 40 rows, so a screen of 1920 x 1080 leaves at most 1910 x
    // 1040 for the client area.
    r.frame = QMargins(5, 35, 5, 5);
    r.lessonLarge = QSize(440, 420);
    r.lessonSmall = QSize(240, 270);
    r.lessonMayShrink = true;
    r.palette = QSize(626, 169);
    return r;
}

double designCanvas()
{
    // The logo size and the last two arguments must match the layout made at the end of the first
    // test; otherwise the shares in its table would compare two different layouts.
    const DrawLayout l = computeDrawLayout(kDesignClientSize.width(), kDesignClientSize.height(),
                                           kLogoSize, false, 16);
    return l.canvas.width() * l.canvas.height();
}

} // namespace

class TestArrangement : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void everyWindowFitsAndNothingCoversTheCanvas_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<double>("least"); // of the designed canvas's area
        QTest::newRow("a netbook keeps two fifths of the canvas") << QSize(1024, 600) << 0.4;
        QTest::newRow("a small laptop keeps three fifths") << QSize(1280, 720) << 0.6;
        QTest::newRow("the commonest laptop keeps three fifths") << QSize(1366, 768) << 0.6;
        QTest::newRow("a laptop of 1280 x 800 too") << QSize(1280, 800) << 0.6;
        QTest::newRow("and of 1440 x 900") << QSize(1440, 900) << 0.6;
        QTest::newRow("and of 1536 x 864") << QSize(1536, 864) << 0.6;
        // The share is a lower bound, so a canvas larger than the designed one passes as well.
        QTest::newRow("full HD shows the whole designed canvas") << QSize(1920, 1080) << 1.0;
        QTest::newRow("so does 1280 x 1024") << QSize(1280, 1024) << 1.0;
    }
    void everyWindowFitsAndNothingCoversTheCanvas()
    {
        QFETCH(QSize, screen);
        QFETCH(double, least);
        const Request r = onScreen(screen);
        const std::optional<Result> a = arrange(r);
        QVERIFY(a);
        // Half a pixel of slack keeps rounding in the product from failing a canvas that just
        // meets its share. On failure the share actually reached is printed.
        QVERIFY2(a->canvasArea >= least * designCanvas() - 0.5,
                 qPrintable(QString::number(a->canvasArea / designCanvas())));
        // Adding margins to a rectangle grows it outwards, so the whole window with title bar and
        // borders has to fit the screen, not just its client area.
        const QRect framed = a->client + a->frame;
        QVERIFY(r.available.contains(framed));
        QVERIFY(a->client.width() >= kSmallestClientSize.width());
        QVERIFY(a->client.height() >= kSmallestClientSize.height());
        // The result carries only a position and the choice of size, so the rectangle has to be
        // put together with the matching size from the request.
        const QRect lesson(a->lesson, a->lessonLarge ? r.lessonLarge : r.lessonSmall);
        QVERIFY(a->palette);
        const QRect palette(*a->palette, r.palette);
        QVERIFY(r.available.contains(lesson));
        QVERIFY(r.available.contains(palette));
        QVERIFY(!lesson.intersects(palette));
        // When the arrangement reports the logo as covered, the logo is left out of the parts,
        // since a window may then lie over it. The canvas stays forbidden either way.
        for (const QRect &part : coveredParts(a->client, a->frame, !a->logoCovered)) {
            QVERIFY(!lesson.intersects(part));
            QVERIFY(!palette.intersects(part));
        }
        // The canvas the arrangement counts is the one the drawing window's layout makes.
        const DrawLayout l =
            computeDrawLayout(a->client.width(), a->client.height(), kLogoSize, false, 16);
        QCOMPARE(a->canvasArea, l.canvas.width() * l.canvas.height());
    }

    void aClosedPaletteLeavesMoreRoom()
    {
        Request r = onScreen(QSize(1366, 768));
        // The result is used without a check because 1366 x 768 is among the screens the first
        // test requires to have an arrangement.
        const double shown = arrange(r)->canvasArea;
        r.paletteShown = false;
        // Equality is allowed: dropping the palette removes a constraint, which need not make the
        // canvas larger.
        QVERIFY(arrange(r)->canvasArea >= shown);
    }

    void theLessonWindowKeepsItsSizeWhereItMayNotShrink()
    {
        Request r = onScreen(QSize(1366, 768));
        r.lessonMayShrink = false;
        const std::optional<Result> a = arrange(r);
        QVERIFY(a);
        QVERIFY(a->lessonLarge);
        // With shrinking still forbidden, the wanted size holds in the other direction too: a
        // small lesson window is not enlarged.
        r.lessonLargeWanted = false;
        QVERIFY(!arrange(r)->lessonLarge);
    }

    // Side by side, the small lesson window and the palette need 240 + 626 = 866 columns of 700.
    // Stacked they take 270 + 169 = 439 of 500 rows, which leaves too little for the drawing
    // window.
    void aScreenTooSmallForAnyArrangementHasNone() { QVERIFY(!arrange(onScreen(QSize(700, 500)))); }

    void aFreePlaceIsTheNearestThatMeetsNothing_data()
    {
        QTest::addColumn<QRect>("obstacle");
        QTest::addColumn<QPoint>("wanted");
        QTest::addColumn<QPoint>("place");
        QTest::newRow("the wish itself when it is free")
            << QRect(50, 50, 10, 10) << QPoint(0, 0) << QPoint(0, 0);
        // The obstacle covers columns 0 to 29 over the full height, so column 30 is the first free
        // one and the row need not change.
        QTest::newRow("beside an obstacle on the wish")
            << QRect(0, 0, 30, 100) << QPoint(0, 0) << QPoint(30, 0);
        // A window of 20 x 20 in an area of 100 x 100 can start at 80 at the most, so the wish of
        // 95 is pulled back to 80 on both axes.
        QTest::newRow("kept inside the area")
            << QRect(0, 0, 1, 1) << QPoint(95, 95) << QPoint(80, 80);
    }
    void aFreePlaceIsTheNearestThatMeetsNothing()
    {
        QFETCH(QRect, obstacle);
        QFETCH(QPoint, wanted);
        QFETCH(QPoint, place);
        QCOMPARE(freePlace(QSize(20, 20), QRect(0, 0, 100, 100), {obstacle}, wanted), place);
    }

    // Over a drawing window that fills the screen, the floating windows keep clear of all it
    // shows where there is room, and of its title bar and toolbar always.
    void overAFilledWindowTheFloatingWindowsFindTheFreeParts_data()
    {
        QTest::addColumn<QRect>("client");
        QTest::addColumn<QMargins>("frame");
        QTest::addColumn<bool>("roomForBoth");
        QTest::newRow("full screen on full HD leaves room for both")
            << QRect(0, 0, 1920, 1080) << QMargins() << true;
        // Client and frame add up to the screen here as well: 1 + 1918 + 1 columns make 1920, and
        // 22 + 1055 + 3 rows make 1080.
        QTest::newRow("maximised on full HD too")
            << QRect(1, 22, 1918, 1055) << QMargins(1, 22, 1, 3) << true;
        QTest::newRow("full screen on 1280 x 1024, where the canvas fills the width, does not")
            << QRect(0, 0, 1280, 1024) << QMargins() << false;
        QTest::newRow("full screen on a laptop leaves less than needed")
            << QRect(0, 0, 1366, 768) << QMargins() << false;
    }
    void overAFilledWindowTheFloatingWindowsFindTheFreeParts()
    {
        QFETCH(QRect, client);
        QFETCH(QMargins, frame);
        QFETCH(bool, roomForBoth);
        const QRect screen = client + frame;
        const std::vector<QRect> parts = coveredParts(client, frame);
        // Both start over the canvas's middle.
        const QPoint middle = parts[2].center();
        // The middle becomes the window's top left corner, not its centre, so the wish lies on the
        // canvas and the window has to move if there is room elsewhere.
        const std::optional<QPoint> lesson =
            placeOver(QRect(middle, QSize(440, 420)), parts, screen, {});
        QVERIFY(lesson);
        const QRect l(*lesson, QSize(440, 420));
        // The last argument lists windows already placed. Without the lesson window in it, both
        // could be given the same spot.
        const std::optional<QPoint> palette =
            placeOver(QRect(middle, kPaletteClientSize), parts, screen, {l});
        QVERIFY(palette);
        const QRect p(*palette, kPaletteClientSize);
        QVERIFY(!l.intersects(p));
        int covering = 0;
        for (const QRect &w : {l, p}) {
            QVERIFY(screen.contains(w));
            QVERIFY(!w.intersects(parts[0]) && !w.intersects(parts[1]));
            // Counts windows, not overlaps: one that meets both canvas and logo adds 1.
            covering += w.intersects(parts[2]) || w.intersects(parts[3]);
        }
        // The comparison works both ways, so the rows without room also fail if both windows
        // suddenly stay clear.
        QCOMPARE(covering == 0, roomForBoth);
    }

    // Over a filled window on a small screen, the window placed first takes the free parts and
    // the other may have to cover much of the canvas: the order that covers the least is taken.
    void placedTogetherTheyCoverTheLeast_data()
    {
        QTest::addColumn<QSize>("screen");
        QTest::addColumn<QSize>("lesson");
        QTest::addColumn<bool>("lessThanInOrder");
        QTest::newRow("full screen on a netbook, the palette first covers a third as much")
            << QSize(1024, 600) << QSize(240, 270) << true;
        QTest::newRow("so with the large lesson window")
            << QSize(1024, 600) << QSize(440, 420) << true;
        QTest::newRow("full screen on a laptop with the large lesson window")
            << QSize(1366, 768) << QSize(440, 420) << true;
        QTest::newRow("on full HD neither order covers anything")
            << QSize(1920, 1080) << QSize(440, 420) << false;
    }
    void placedTogetherTheyCoverTheLeast()
    {
        QFETCH(QSize, screen);
        QFETCH(QSize, lesson);
        QFETCH(bool, lessThanInOrder);
        const QRect area(QPoint(0, 0), screen);
        const std::vector<QRect> parts = coveredParts(area, QMargins());
        // Scores how much the windows hide, with a canvas pixel counting four times a logo pixel.
        // A window over 10 x 10 of each scores 400 + 100 = 500; a part it misses gives an empty
        // intersection and adds 0.
        const auto weight = [&](const std::vector<QRect> &windows) {
            qint64 sum = 0;
            for (const QRect &w : windows) {
                const QRect canvas = w.intersected(parts[2]), logo = w.intersected(parts[3]);
                sum += 4 * qint64(canvas.width()) * canvas.height() +
                       qint64(logo.width()) * logo.height();
            }
            return sum;
        };
        // Both start over the canvas's middle, the lesson window first.
        const std::vector<QRect> windows{QRect(parts[2].center(), lesson),
                                         QRect(parts[2].center(), kPaletteClientSize)};
        // The yardstick: each window is placed in the given order, with those before it as
        // obstacles.
        std::vector<QRect> inOrder;
        for (const QRect &w : windows)
            inOrder.push_back(QRect(*placeOver(w, parts, area, inOrder), w.size()));
        const std::optional<std::vector<QPoint>> places = placeAllOver(windows, parts, area);
        QVERIFY(places);
        QCOMPARE(places->size(), windows.size());
        // The places come back in the order of the windows passed in, whichever was placed first,
        // so index 0 belongs to the lesson window.
        const std::vector<QRect> together{QRect((*places)[0], lesson),
                                          QRect((*places)[1], kPaletteClientSize)};
        QVERIFY(!together[0].intersects(together[1]));
        for (const QRect &w : together) {
            QVERIFY(area.contains(w));
            QVERIFY(!w.intersects(parts[0]) && !w.intersects(parts[1]));
        }
        QVERIFY(weight(together) <= weight(inOrder));
        // Rows marked false demand equal scores; on full HD both are 0.
        QCOMPARE(weight(together) < weight(inOrder), lessThanInOrder);
    }

    void aWindowAlreadyClearStaysWhereItIs()
    {
        const QRect screen(0, 0, 1920, 1080);
        const std::vector<QRect> parts = coveredParts(screen, QMargins());
        QCOMPARE(placeOver(QRect(QPoint(0, 0), QSize(240, 270)), parts, screen, {}), QPoint(0, 0));
    }

    void noPlaceWhereTheObstaclesFillTheArea()
    {
        // The obstacle leaves a strip of 10 rows at the bottom, too low for a window 20 high, so
        // the result is empty.
        QVERIFY(
            !freePlace(QSize(20, 20), QRect(0, 0, 100, 100), {QRect(0, 0, 100, 90)}, QPoint(0, 0)));
    }
};

QTEST_GUILESS_MAIN(TestArrangement)
#include "tst_arrangement.moc"
