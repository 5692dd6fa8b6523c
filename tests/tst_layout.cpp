#include "drawing/drawlayout.h"
#include "print/drucker.h"

#include <QTest>

// The drawing window's arrangement and the printer margins: arithmetic with worked values.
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

    void canvasIsFourToThreeAtTheBottomRight()
    {
        for (int w = 500; w <= 1600; w += 37) {
            const DrawLayout l = computeDrawLayout(w, 700, kLogoSize, false, 14);
            QCOMPARE(l.canvas.height(), l.canvas.width() * 0.75);
            QCOMPARE(l.canvas.right(), double(w - l.margin));
            QCOMPARE(l.canvas.bottom(), double(700 - l.margin));
        }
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
