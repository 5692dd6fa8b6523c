#include "drawing/stroke.h"

#include <QImage>
#include <QTest>

// One mouse move draws one segment into the canvas's stored image: it must stay far below the
// time between two mouse events (a few milliseconds) at every pen width.
class BenchStroke : public QObject
{
    Q_OBJECT
private Q_SLOTS:
    void segment_data()
    {
        QTest::addColumn<int>("width");
        QTest::newRow("width 1") << 1;
        QTest::newRow("width 5") << 5;
        QTest::newRow("width 50") << 50;
    }
    void segment()
    {
        QFETCH(int, width);
        QImage image(1200, 900, QImage::Format_ARGB32_Premultiplied);
        image.fill(Qt::white);
        const CanvasPen pen{Qt::black, width};
        int i = 0;
        QBENCHMARK
        {
            const QPointF from(100 + (i * 7) % 900, 100 + (i * 5) % 600);
            drawSegment(image, from, from + QPointF(12, 9), pen, image.rect());
            ++i;
        }
    }
};

QTEST_GUILESS_MAIN(BenchStroke)
#include "bench_stroke.moc"
