/*
 * Checks the slider's arithmetic as plain function calls, with no window or slider object. A
 * function ending in _data fills a table, and QTest runs the test function of the matching name
 * once per row. Most numbers rest on the travel, the client length less the knob length: 137 - 16
 * = 121. Horizontal positions grow from the left with the value, while vertical ones are measured
 * from the top and shrink as the value grows. Placement turns a value into a position,
 * positionToValue goes the other way and may hand back a snapped position, and arithmetic errors
 * arrive as a thrown Failure with a number.
 */
#include "base/failure.h"
#include "controls/sliderrules.h"

#include <QTest>
#include <limits>

using namespace SliderRules;

// The slider's arithmetic: the placement rule, position to value with its snap, the drag's
// clamping and the layout of rail and knob.
class TestSliderRules : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void placement_data()
    {
        QTest::addColumn<qint32>("orientation");
        QTest::addColumn<int>("client");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("max");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<double>("knob");
        QTest::newRow("vertical Min puts the knob at the bottom")
            << kVertical << 137 << 1 << 50 << 1 << 121.0;
        QTest::newRow("vertical Max puts the knob at the top")
            << kVertical << 137 << 1 << 50 << 50 << 0.0;
        // The travel of 121 pixels in 49 steps: value 5 is 4 steps up from the bottom.
        QTest::newRow("vertical 5 of 1 to 50 lies between pixels")
            << kVertical << 137 << 1 << 50 << 5 << 111.1224489796;
        // The travel is 200 - 16 = 184, so one of the 10 steps is 18.4 pixels and three of them
        // make 55.2.
        QTest::newRow("horizontal 3 of 0 to 10 at 55.2")
            << kHorizontal << 200 << 0 << 10 << 3 << 55.2;
        // At 184 the knob's right edge lies at 184 + 16 = 200, exactly the client width.
        QTest::newRow("horizontal Max leaves the knob inside")
            << kHorizontal << 200 << 0 << 10 << 10 << 184.0;
    }
    void placement()
    {
        QFETCH(qint32, orientation);
        QFETCH(int, client);
        QFETCH(qint32, min);
        QFETCH(qint32, max);
        QFETCH(qint32, value);
        QFETCH(double, knob);
        // The placement functions take the range, not Max, so the row's Max is turned into max -
        // min here.
        const float at = orientation == kHorizontal ? knobLeftFor(value, min, max - min, client, 16)
                                                    : knobTopFor(value, min, max - min, client, 16);
        // QCOMPARE allows floats a small relative error, which shrinks to nothing at zero: a row
        // expecting 0.0 needs an exact 0.
        QCOMPARE(at, float(knob));
    }

    // These rows hold the range instead of Max: 1 and 49 stand for a slider from 1 to 50.
    void positionToValue_data()
    {
        QTest::addColumn<qint32>("orientation");
        QTest::addColumn<float>("knob");
        QTest::addColumn<int>("client");
        QTest::addColumn<qint32>("min");
        QTest::addColumn<qint32>("range");
        QTest::addColumn<qint32>("value");
        QTest::addColumn<double>("snapped"); // -1: not snapped
        // The knob is 121 - 60 = 61 pixels above the bottom, and 61 * 49 / 121 = 24.7 rounds to 25
        // steps, so the value is 1 + 25 = 26. Snapping puts the knob at 121 - 25 * 121 / 49 =
        // 59.27.
        QTest::newRow("top 60 of the palette's slider gives 26")
            << kVertical << 60.0f << 137 << 1 << 49 << 26 << 59.2653061224;
        QTest::newRow("top 0 gives Max") << kVertical << 0.0f << 137 << 1 << 49 << 50 << 0.0;
        QTest::newRow("bottom gives Min") << kVertical << 121.0f << 137 << 1 << 49 << 1 << 121.0;
        // A travel of 128 pixels over a range of 64: every value is two pixels apart.
        QTest::newRow("25.5 rounds up to the even 26")
            << kHorizontal << 51.0f << 144 << 0 << 64 << 26 << 52.0;
        // 49 / 2 = 24.5 is a tie that goes down to 24, while 51 / 2 = 25.5 goes up to 26. Rounding
        // halves upwards would give 25 here, so this row tells the two rules apart.
        QTest::newRow("24.5 rounds down to the even 24")
            << kHorizontal << 49.0f << 144 << 0 << 64 << 24 << 48.0;
        // The travel is 16 - 16 = 0, so there is nothing to divide by. The result is a plain 0,
        // not the Min of 5.
        QTest::newRow("a knob as wide as the slider gives 0 and no snap")
            << kHorizontal << 0.0f << 16 << 5 << 10 << 0 << -1.0;
        QTest::newRow("a range of 0 gives 0 and no snap")
            << kVertical << 30.0f << 137 << 7 << 0 << 0 << -1.0;
        QTest::newRow("another orientation gives 0 and moves nothing")
            << qint32(2) << 30.0f << 137 << 1 << 49 << 0 << -1.0;
    }
    void positionToValue()
    {
        QFETCH(qint32, orientation);
        QFETCH(float, knob);
        QFETCH(int, client);
        QFETCH(qint32, min);
        QFETCH(qint32, range);
        QFETCH(qint32, value);
        QFETCH(double, snapped);
        // The namespace has to be spelled out, because inside this class the bare name means the
        // test method.
        const SnappedValue r =
            SliderRules::positionToValue(orientation, knob, min, range, client, 16);
        QCOMPARE(r.value, value);
        // A snapped position of 0.0 is a real position, so the test is for >= 0; just the -1 rows
        // expect an empty optional.
        QCOMPARE(r.knob.has_value(), snapped >= 0);
        if (r.knob)
            QCOMPARE(*r.knob, float(snapped));
    }

    void dragClampsAtTheEnds_data()
    {
        QTest::addColumn<double>("pointer");
        QTest::addColumn<double>("grab");
        QTest::addColumn<float>("knob");
        // -40 - 8 = -48 is raised to 0, and in the next row 400 - 8 = 392 is cut to the travel of
        // 121.
        QTest::newRow("before the start stays at 0") << -40.0 << 8.0 << 0.0f;
        QTest::newRow("past the end stays at the end") << 400.0 << 8.0 << 121.0f;
        QTest::newRow("inside follows the pointer less the grab") << 70.5 << 3.0 << 67.5f;
    }
    void dragClampsAtTheEnds()
    {
        QFETCH(double, pointer);
        QFETCH(double, grab);
        QFETCH(float, knob);
        QCOMPARE(draggedKnob(pointer, grab, 137, 16), knob);
    }

    void layout_data()
    {
        QTest::addColumn<qint32>("orientation");
        QTest::addColumn<qint32>("railStyle");
        QTest::addColumn<QSize>("rail");
        QTest::addColumn<QSize>("knob");
        QTest::addColumn<QSize>("current");
        QTest::addColumn<QSize>("size");
        QTest::addColumn<float>("across");   // knob top (horizontal) or left (vertical)
        QTest::addColumn<QRect>("railRect"); // left, top, right, bottom in x, y, w, h
        // The picture's length of 133 grows by 4 to 137, and the knob is centred across it at (18
        // - 16) / 2 = 1. The current size is ignored for a picture rail.
        QTest::newRow("vertical picture rail 18 x 133 makes 18 x 137 with the knob at left 1")
            << kVertical << 99 << QSize(18, 133) << QSize(16, 16) << QSize(18, 137)
            << QSize(18, 137) << 1.0f << QRect(6, 6, 10, 131);
        // The current height of 40 gives way to the knob's 16, while the width of 200 is kept.
        QTest::newRow("horizontal edge rail 200 wide is 16 high, rail 6/6/194/10")
            << kHorizontal << 0 << QSize() << QSize(16, 16) << QSize(200, 40) << QSize(200, 16)
            << 0.0f << QRect(6, 6, 194, 10);
        // A rail 4 thick centred on 17 would start at (17 - 4) / 2 = 6.5. The tie goes to the even
        // 6, which puts its far edge at 10.
        QTest::newRow("an odd knob height of 17 rounds 6.5 to 6")
            << kHorizontal << 1 << QSize() << QSize(16, 17) << QSize(200, 40) << QSize(200, 17)
            << 0.0f << QRect(6, 6, 194, 10);
        QTest::newRow("horizontal edge rail of width 0 takes the knob's width")
            << kHorizontal << 2 << QSize() << QSize(16, 16) << QSize(0, 0) << QSize(16, 16) << 0.0f
            << QRect(6, 6, 10, 10);
        QTest::newRow("vertical edge rail of height 0 takes the knob's height")
            << kVertical << 3 << QSize() << QSize(16, 16) << QSize(30, 0) << QSize(16, 16) << 0.0f
            << QRect(6, 6, 10, 10);
        QTest::newRow("rail style 99 without a picture is laid out as an edge rail")
            << kVertical << 99 << QSize() << QSize(16, 16) << QSize(40, 137) << QSize(16, 137)
            << 0.0f << QRect(6, 6, 10, 131);
        QTest::newRow("horizontal picture rail higher than the knob centres it")
            << kHorizontal << 99 << QSize(133, 18) << QSize(16, 16) << QSize(10, 10)
            << QSize(137, 18) << 1.0f << QRect(6, 6, 131, 10);
        // Across the rail the larger of picture and knob wins, here 16 over 10, and along it 100 +
        // 4 = 104.
        QTest::newRow("a picture rail narrower than the knob takes the knob's width")
            << kVertical << 99 << QSize(10, 100) << QSize(16, 16) << QSize(10, 10) << QSize(16, 104)
            << 0.0f << QRect(6, 6, 10, 98);
    }
    void layout()
    {
        QFETCH(qint32, orientation);
        QFETCH(qint32, railStyle);
        QFETCH(QSize, rail);
        QFETCH(QSize, knob);
        QFETCH(QSize, current);
        QFETCH(QSize, size);
        QFETCH(float, across);
        QFETCH(QRect, railRect);
        const Layout l = layOut({orientation, railStyle, rail, knob, current, 0, 0, 10});
        // Must come first: the optional positions read below are filled for a layout that was
        // carried out.
        QVERIFY(l.laidOut);
        QCOMPARE(l.size, size);
        const std::optional<float> acrossKnob = orientation == kHorizontal ? l.knobTop : l.knobLeft;
        QVERIFY(acrossKnob.has_value());
        QCOMPARE(*acrossKnob, across);
        // The QRect is merely a carrier for four numbers: its width and height hold the right and
        // bottom edges, so QRect(6, 6, 194, 10) means a rail ending at x 194 and y 10.
        const EdgeRect expected{railRect.x(), railRect.y(), railRect.width(), railRect.height()};
        QCOMPARE(l.railRect, expected);
        // Value 0 is Min: the knob lies at the left or bottom end of the new size.
        if (orientation == kHorizontal)
            QCOMPARE(*l.knobLeft, 0.0f);
        else
            QCOMPARE(*l.knobTop, float(size.height() - knob.height()));
    }

    // With an orientation of 2 the current size of 50 x 60 comes back unchanged and neither knob
    // position is set.
    void otherOrientationsAreNotLaidOut()
    {
        const Layout l = layOut({2, 0, QSize(), QSize(16, 16), QSize(50, 60), 3, 0, 10});
        QVERIFY(!l.laidOut);
        QCOMPARE(l.size, QSize(50, 60));
        QVERIFY(!l.knobLeft && !l.knobTop);
    }

    // Without a range there is no place to compute along the rail, so knobTop stays empty. The
    // size and the centring across the rail do not depend on the range and are still set.
    void aRangeOfZeroLeavesTheKnobAlongTheRail()
    {
        const Layout l = layOut({kVertical, 99, QSize(18, 133), QSize(16, 16), QSize(), 4, 4, 0});
        QCOMPARE(l.size, QSize(18, 137));
        QCOMPARE(l.knobLeft, std::optional<float>(1.0f));
        QVERIFY(!l.knobTop);
    }

    void arithmeticFailures_data()
    {
        QTest::addColumn<int>("which");
        QTest::addColumn<int>("number");
        QTest::newRow("32-bit subtraction that overflows") << 0 << 6;
        QTest::newRow("a number divided by zero") << 1 << 11;
        QTest::newRow("zero divided by zero") << 2 << 6;
        // The highest value less the lowest does not fit in 32 bits, so the placement has to fail
        // with 6 and not wrap round.
        QTest::newRow("Value - Min overflowing in the placement") << 3 << 6;
    }
    void arithmeticFailures()
    {
        QFETCH(int, which);
        QFETCH(int, number);
        constexpr qint32 kLow = std::numeric_limits<qint32>::min();
        constexpr qint32 kHigh = std::numeric_limits<qint32>::max();
        try {
            switch (which) {
            case 0:
                checkedSub(kHigh, -1);
                break;
            case 1:
                divide(3, 0);
                break;
            case 2:
                divide(0, 0);
                break;
            default:
                knobLeftFor(kHigh, kLow, 1, 100, 16);
            }
            // Reached when the chosen call returns normally, so a missing exception counts as a
            // failure.
            QFAIL("no failure");
        } catch (const Failure &f) {
            QCOMPARE(f.number, number);
        }
        // The lowest 32-bit value itself is a valid result: the check must reject what lies beyond
        // the limit, not the limit.
        QCOMPARE(checkedSub(kLow + 1, 1), kLow);
    }
};

// The guiless main creates no GUI application, so the tests run without a display. The moc file is
// included below because the Q_OBJECT class is defined in this source file.
QTEST_GUILESS_MAIN(TestSliderRules)
#include "tst_sliderrules.moc"
