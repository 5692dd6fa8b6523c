#include "print/module/pagelayout.h"

#include <QTest>

Q_DECLARE_METATYPE(Drucker::Margins)

namespace {

bool near(double a, double b)
{
    return qAbs(a - b) < 1e-6;
}

QString describe(const QRectF &r)
{
    return QStringLiteral("%1,%2 %3x%4").arg(r.x()).arg(r.y()).arg(r.width()).arg(r.height());
}

} // namespace

// Where the print page puts the drawing and the footer, in millimetres on the paper.
class TestPrintPage : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void pictureAndFooter_data()
    {
        QTest::addColumn<QSizeF>("paper");
        QTest::addColumn<QRectF>("printable");         // on the upright paper
        QTest::addColumn<Drucker::Margins>("margins"); // left, right, top, bottom, upright
        QTest::addColumn<double>("footer");
        QTest::addColumn<QSizeF>("picture");
        QTest::addColumn<bool>("landscape");
        QTest::addColumn<QRectF>("expected"); // on the page as it is turned

        const QSizeF a4(210, 297), letter(215.9, 279.4), a5(148, 210);
        const QRectF a4Whole(0, 0, 210, 297), a4Bordered(4.233, 4.233, 201.5, 288.5);
        const Drucker::Margins one{1, 1, 1, 1}, five{5, 5, 5, 5};
        const QSizeF fourByThree(800, 600);
        // Turned, the page is 297 x 210: 295 x 208 within the margins, 205.5 high above the
        // footer, so the height decides: 274 x 205.5, centred across.
        QTest::newRow("a 4:3 drawing lies on its side of a borderless A4 page")
            << a4 << a4Whole << one << 2.5 << fourByThree << true << QRectF(11.5, 1, 274, 205.5);
        QTest::newRow("a 4:3 drawing on A4 with borders of 4.233 mm")
            << a4 << a4Bordered << five << 2.5 << fourByThree << true
            << QRectF(5 + 71.0 / 6, 5, 790.0 / 3, 197.5);
        QTest::newRow("the canvas's own shape keeps its proportion")
            << a4 << a4Bordered << five << 2.5 << QSizeF(585, 439) << true
            << QRectF(5 + (287 - 197.5 * 585 / 439) / 2, 5, 197.5 * 585 / 439, 197.5);
        QTest::newRow("a drawing taller than wide stays upright, centred down the page")
            << a4 << a4Whole << one << 2.5 << QSizeF(600, 800) << false
            << QRectF(1, 1 + (292.5 - 832.0 / 3) / 2, 208, 832.0 / 3);
        QTest::newRow("a square drawing stays upright")
            << a4 << a4Whole << one << 2.5 << QSizeF(500, 500) << false
            << QRectF(1, 43.25, 208, 208);
        QTest::newRow("a drawing five times as wide as high lies on its side, centred down")
            << a4 << a4Whole << one << 2.5 << QSizeF(1000, 200) << true
            << QRectF(1, 74.25, 295, 59);
        // On its side the page's left is the paper's bottom and its top the paper's left.
        QTest::newRow("uneven margins turn with the page")
            << a4 << a4Whole << Drucker::Margins{2, 3, 4, 6} << 2.5 << fourByThree << true
            << QRectF(14.5, 2, 270, 202.5);
        QTest::newRow("margins never measured keep the drawing within the printable area")
            << a4 << a4Bordered << Drucker::Margins{} << 2.5 << fourByThree << true
            << QRectF(4.267 + (288.5 - 796.0 / 3) / 2, 4.233, 796.0 / 3, 199);
        QTest::newRow("a 4:3 drawing on US Letter")
            << letter << QRectF(6.35, 4.233, 203.2, 270.934) << Drucker::Margins{7, 7, 5, 5} << 2.5
            << fourByThree << true
            << QRectF(5 + (269.4 - 199.4 * 4 / 3) / 2, 7, 199.4 * 4 / 3, 199.4);
        QTest::newRow("a 4:3 drawing on A5")
            << a5 << QRectF(0, 0, 148, 210) << one << 2.5 << fourByThree << true
            << QRectF(1 + (208 - 143.5 * 4 / 3) / 2, 1, 143.5 * 4 / 3, 143.5);
        QTest::newRow("a footer taller than the page leaves no picture")
            << QSizeF(20, 10) << QRectF(0, 0, 20, 10) << one << 30.0 << fourByThree << false
            << QRectF(10, 1, 0, 0);
    }
    void pictureAndFooter()
    {
        QFETCH(QSizeF, paper);
        QFETCH(QRectF, printable);
        QFETCH(Drucker::Margins, margins);
        QFETCH(double, footer);
        QFETCH(QSizeF, picture);
        QFETCH(bool, landscape);
        QFETCH(QRectF, expected);
        const Drucker::Paper sheet{paper, printable};
        const Drucker::PageLayout l = Drucker::computePageLayout(sheet, margins, footer, picture);
        QCOMPARE(l.landscape, landscape);
        const QString seen =
            describe(l.picture) + QStringLiteral(", expected ") + describe(expected);
        QVERIFY2(near(l.picture.x(), expected.x()) && near(l.picture.y(), expected.y()) &&
                     near(l.picture.width(), expected.width()) &&
                     near(l.picture.height(), expected.height()),
                 qPrintable(seen));

        // What holds on every page: the picture keeps its proportion, lies within the margins
        // and the printable area above the footer's line, touches that room on one axis and is
        // centred in it; the footer starts at the left margin right below it.
        const QRectF box = Drucker::marginBox(sheet, margins, landscape);
        const QRectF turnedPrintable =
            landscape ? QRectF(paper.height() - printable.bottom(), printable.left(),
                               printable.height(), printable.width())
                      : printable;
        QVERIFY2(turnedPrintable.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(box),
                 qPrintable(describe(box)));
        QRectF room = box;
        room.setBottom(std::max(box.top(), box.bottom() - footer));
        if (!l.picture.isEmpty()) {
            QVERIFY(
                near(l.picture.width() * picture.height(), l.picture.height() * picture.width()));
            QVERIFY(room.adjusted(-1e-9, -1e-9, 1e-9, 1e-9).contains(l.picture));
            QVERIFY(near(l.picture.width(), room.width()) ||
                    near(l.picture.height(), room.height()));
        }
        QVERIFY(near(l.picture.left() - room.left(), room.right() - l.picture.right()));
        QVERIFY(near(l.picture.top() - room.top(), room.bottom() - l.picture.bottom()));
        QCOMPARE(l.footer, QPointF(box.left(), l.picture.bottom()));
        // The other way round, the picture would be no larger.
        QRectF other = Drucker::marginBox(sheet, margins, !landscape);
        other.setBottom(std::max(other.top(), other.bottom() - footer));
        const double otherScale =
            std::min(other.width() / picture.width(), other.height() / picture.height());
        QVERIFY(otherScale * picture.width() <= l.picture.width() + 1e-9);
    }
};

QTEST_GUILESS_MAIN(TestPrintPage)
#include "tst_printpage.moc"
