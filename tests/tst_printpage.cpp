#include "print/module/pagejob.h"

#include <QTest>

// Where the print page puts the drawing and the footer, in millimetres on the paper.
class TestPrintPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureAndFooter_data()
    {
        QTest::addColumn<QRectF>("printable");
        QTest::addColumn<int>("margin"); // the same on every side
        QTest::addColumn<double>("footer");
        QTest::addColumn<QRectF>("picture");
        // A4 with 4.233 mm borders: margins 5, and room for the footer below the picture.
        QTest::newRow("the footer fits below the picture")
            << QRectF(4.233, 4.233, 201.5, 288.5) << 5 << 2.5 << QRectF(5, 5, 196.5, 283.5);
        // A printer that prints up to the edge: the picture ends above the footer.
        QTest::newRow("a borderless page makes room for the footer")
            << QRectF(0, 0, 210, 297) << 1 << 2.5 << QRectF(1, 1, 209, 293.5);
        QTest::newRow("a footer taller than the page leaves no picture")
            << QRectF(0, 0, 20, 10) << 1 << 30.0 << QRectF(1, 1, 19, 0);
    }
    void pictureAndFooter()
    {
        QFETCH(QRectF, printable);
        QFETCH(int, margin);
        QFETCH(double, footer);
        QFETCH(QRectF, picture);
        const qint16 m = qint16(margin);
        const Drucker::PageLayout l = Drucker::computePageLayout(printable, {m, m, m, m}, footer);
        QCOMPARE(l.picture, picture);
        QCOMPARE(l.footer, picture.bottomLeft());
    }
};

QTEST_GUILESS_MAIN(TestPrintPage)
#include "tst_printpage.moc"
