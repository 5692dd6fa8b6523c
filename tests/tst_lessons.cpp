#include "base/failure.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureclip.h"
#include "lessons/pictureload.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

using namespace LessonLayout;

void malvoraInitResources();

namespace {

QByteArray bitmapOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A bitmap header that claims `width` x `height` pixels, followed by a little data.
QByteArray claimingSize(QByteArray bitmap, qint32 width, qint32 height)
{
    qToLittleEndian(width, bitmap.data() + 18);
    qToLittleEndian(height, bitmap.data() + 22);
    return bitmap.left(2000);
}

int failureNumber(const std::function<void()> &statement)
{
    try {
        statement();
    } catch (const Failure &failure) {
        return failure.number;
    }
    return 0;
}

} // namespace

// The lesson window's arithmetic, the cutting of lesson strips into steps, and the reading of
// pictures that come from outside.
class TestLessons : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        malvoraInitResources();
    }

    void previewSizes_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QSize>("outer");
        QTest::addColumn<QSize>("inner");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("panelTop");
        QTest::newRow("the large preview")
            << true << QSize(400, 300) << QSize(396, 296) << QSize(440, 420) << 316;
        QTest::newRow("the small preview")
            << false << QSize(200, 150) << QSize(196, 146) << QSize(240, 270) << 166;
    }
    void previewSizes()
    {
        QFETCH(bool, large);
        QFETCH(QSize, outer);
        QCOMPARE(previewOuterSize(large), outer);
        QFETCH(QSize, inner);
        QCOMPARE(previewInnerSize(large), inner);
        QFETCH(QSize, window);
        QCOMPARE(windowSize(large), window);
        QFETCH(int, panelTop);
        QCOMPARE(LessonLayout::panelTop(large), panelTop);
    }

    void panelLeft_data()
    {
        QTest::addColumn<double>("windowWidth");
        QTest::addColumn<double>("panelWidth");
        QTest::addColumn<int>("left");
        QTest::newRow("step panel in the large window") << 440.0 << 249.0 << 95;
        QTest::newRow("file panel in the large window") << 440.0 << 257.0 << 91;
        QTest::newRow("step panel wider than the small window") << 240.0 << 249.0 << -4;
        QTest::newRow("file panel wider than the small window") << 240.0 << 257.0 << -8;
        QTest::newRow("a fraction rounds before halving") << 240.6 << 249.0 << -4;
        QTest::newRow("a half rounds to even before halving") << 248.5 << 249.0 << 0;
    }
    void panelLeft()
    {
        QFETCH(double, windowWidth);
        QFETCH(double, panelWidth);
        QFETCH(int, left);
        QCOMPARE(LessonLayout::panelLeft(windowWidth, panelWidth), left);
    }

    void defaultPositionAtTheDesignSize()
    {
        // 829 pixels wide, the toolbar panel's top at 297.5: 12435 x 0.08 = 994.8, and
        // 4462.5 - 6390 x 1.1 lies a hair below -2566.5, since 1.1 is a little more than 1.1 in
        // binary: -2567 twips, about -171 pixels, above the screen.
        QCOMPARE(defaultPositionTwips(829 * 15, 297.5, 15), QPoint(995, -2567));
        QCOMPARE(defaultPositionTwips(1024 * 15, 404.5, 15), QPoint(1229, -962));
        // halves round to the even neighbour: 4462.5 and 6067.5
        QCOMPARE(defaultPositionTwips(829 * 15, 297.5, 15, 0), QPoint(995, 4462));
        QCOMPARE(defaultPositionTwips(1024 * 15, 404.5, 15, 0), QPoint(1229, 6068));
    }

    void keepInside_data()
    {
        const QRect screen(0, 0, 1280, 1024);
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
    }
    void keepInside()
    {
        QFETCH(QRect, window);
        QFETCH(QRect, available);
        QFETCH(QPoint, place);
        QCOMPARE(LessonLayout::keepInside(window, available), place);
    }

    void lessonStripsCutIntoSixSteps_data()
    {
        QTest::addColumn<int>("id");
        QTest::addColumn<QSize>("cell");
        QTest::newRow("lesson 0, the overview, gives bands of 400 x 50") << 100 << QSize(400, 50);
        QTest::newRow("lesson 1 gives steps of 400 x 300") << 101 << QSize(400, 300);
        QTest::newRow("lesson 42 gives steps of 400 x 300") << 142 << QSize(400, 300);
    }
    void lessonStripsCutIntoSixSteps()
    {
        QFETCH(int, id);
        QFETCH(QSize, cell);
        PictureClip clip(6, 1);
        clip.setPicture(PictureLoad::loadBitmapResource(id));
        QCOMPARE(clip.picture().size(), QSize(cell.width(), cell.height() * 6));
        for (int k = 0; k < 6; ++k) {
            const QImage band = clip.graphicCell(k);
            QCOMPARE(band.size(), cell);
            QCOMPARE(band, clip.picture().copy(0, k * cell.height(), cell.width(), cell.height()));
        }
        // Each step adds to the one before: no two neighbouring steps are the same picture.
        if (id != 100)
            for (int k = 1; k < 6; ++k)
                QVERIFY(clip.graphicCell(k) != clip.graphicCell(k - 1));
    }

    void pictureOfAnotherHeightStillGivesSixEqualBands()
    {
        QImage picture(10, 20, QImage::Format_RGB32);
        for (int y = 0; y < 20; ++y)
            for (int x = 0; x < 10; ++x)
                picture.setPixel(x, y, qRgb(y * 10, 0, 0));
        PictureClip clip(6, 1);
        clip.setPicture(picture);
        for (int k = 0; k < 6; ++k) {
            QCOMPARE(clip.graphicCell(k).size(), QSize(10, 3));
            QCOMPARE(clip.graphicCell(k).pixel(0, 0), qRgb(k * 30, 0, 0));
        }
    }

    void cellsThatCannotBeCutAreFailures_data()
    {
        QTest::addColumn<QImage>("picture");
        QTest::addColumn<int>("index");
        QTest::addColumn<int>("number");
        QImage strip(4, 12, QImage::Format_RGB32);
        strip.fill(Qt::red);
        QImage tooLow(4, 5, QImage::Format_RGB32);
        tooLow.fill(Qt::red);
        QTest::newRow("no picture held") << QImage() << 0 << 481;
        QTest::newRow("a picture lower than six rows") << tooLow << 0 << 481;
        QTest::newRow("a step after the last") << strip << 6 << 380;
        QTest::newRow("a step before the first") << strip << -1 << 380;
    }
    void cellsThatCannotBeCutAreFailures()
    {
        QFETCH(QImage, picture);
        QFETCH(int, index);
        PictureClip clip(6, 1);
        clip.setPicture(picture);
        QFETCH(int, number);
        QCOMPARE(failureNumber([&] { clip.graphicCell(index); }), number);
    }

    void aLessonThatDoesNotExistIsNoResource()
    {
        QCOMPARE(failureNumber([] { PictureLoad::loadBitmapResource(143); }), 326);
        QCOMPARE(failureNumber([] { PictureLoad::loadBitmapResource(99); }), 326);
    }

    void brokenBitmapFilesAreInvalidPictures_data()
    {
        QTest::addColumn<QByteArray>("content");
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        const QByteArray good = bitmapOf(red);
        const QByteArray lesson = resourceBytes(QStringLiteral(":/bitmap/101.bmp"));
        QVERIFY(lesson.size() > 2000);
        QTest::newRow("an uncompressed bitmap cut short") << good.left(good.size() - 100);
        QTest::newRow("an uncompressed bitmap with its header only") << good.left(54);
        QTest::newRow("a run-length bitmap cut in half") << lesson.left(lesson.size() / 2);
        QTest::newRow("garbage") << QByteArray(5000, 'x');
        QTest::newRow("an empty file") << QByteArray();
        QTest::newRow("a header claiming 60000 x 60000 pixels") << claimingSize(good, 60000, 60000);
        QTest::newRow("a run-length header claiming 60000 x 60000 pixels")
            << claimingSize(lesson, 60000, 60000);
        QTest::newRow("a header claiming a width beyond any canvas")
            << claimingSize(good, 20000, 10);
        QTest::newRow("a header claiming no pixels") << claimingSize(good, 0, 0);
        QByteArray offsetPastEnd = good;
        qToLittleEndian(qint32(1 << 30), offsetPastEnd.data() + 10);
        QTest::newRow("pixel data said to start past the end") << offsetPastEnd;
    }
    void brokenBitmapFilesAreInvalidPictures()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("broken.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureNumber([&] { PictureLoad::loadPictureFile(path); }), 481);
        QVERIFY2(clock.elapsed() < 2000, "refusing a broken picture took too long");
    }

    void wholePicturesAreRead_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QSize>("size");
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QTest::newRow("an uncompressed bitmap") << bitmapOf(red) << QSize(40, 30);
        QTest::newRow("a run-length bitmap")
            << resourceBytes(QStringLiteral(":/bitmap/101.bmp")) << QSize(400, 1800);
        QImage wide(2400, 1800, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QTest::newRow("a drawing from a large canvas") << bitmapOf(wide) << QSize(2400, 1800);
    }
    void wholePicturesAreRead()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("whole.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QFETCH(QSize, size);
        QCOMPARE(PictureLoad::loadPictureFile(path).size(), size);
    }

    void aMissingFileIsNotFound()
    {
        QCOMPARE(failureNumber([this] {
                     PictureLoad::loadPictureFile(m_dir.filePath(QStringLiteral("gone.bmp")));
                 }),
                 53);
    }
};

QTEST_GUILESS_MAIN(TestLessons)
#include "tst_lessons.moc"
