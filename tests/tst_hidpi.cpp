/*
 * Runs the drawing window and the lesson preview under a scale factor and compares their images
 * pixel by pixel. main puts the factor into the environment, initTestCase reads it back and loads
 * the one drawing window that the tests share, and init gives each test an empty canvas and a
 * known pen. The tests draw with simulated mouse events in the program's pixels, then look at the
 * canvas image in screen pixels, or send it through SaveDrawing and back.
 */
#include "app/allgemein.h"
#include "base/sharpscale.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/savedrawing.h"
#include "lessons/frmpreview.h"
#include "lessons/previewbox.h"
#include "reportrecorder.h"

#include <QApplication>
#include <QBuffer>
#include <QImageReader>
#include <QSet>
#include <QTemporaryDir>
#include <QTest>

using namespace Allgemein;

void malvoraInitResources();

// On a scaled screen (QT_SCALE_FACTOR, 2 unless MALVORA_TEST_SCALE says otherwise) the canvas
// and the lesson preview keep their pictures at the screen's own pixels, strokes stay sharp, and
// a saved drawing has the canvas's size in the program's pixels.
class TestHiDpi : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ReportRecorder m_recorder;
    // Null until initTestCase has loaded the window, so canvas() must not be called before that.
    frmDraw *m_form = nullptr;
    qreal m_scale = 2;

    DrawingCanvas *canvas() const { return m_form->picBild(); }

    // The alpha byte is masked off, so a set can be written with plain values: opaque red is
    // 0xFFFF0000 in the image and 0xFF0000 here.
    static QSet<QRgb> colorsOf(const QImage &image)
    {
        QSet<QRgb> colors;
        const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
        for (int y = 0; y < rgb.height(); ++y)
            for (int x = 0; x < rgb.width(); ++x)
                colors.insert(rgb.pixel(x, y) & 0xFFFFFF);
        return colors;
    }

    // QImageReader opens the buffer itself. Bytes that are no bitmap give a null image, which then
    // fails the caller's size comparison.
    static QImage decode(const QByteArray &bytes)
    {
        QBuffer buffer;
        buffer.setData(bytes);
        QImageReader reader(&buffer, "bmp");
        return reader.read();
    }

private Q_SLOTS:
    void initTestCase()
    {
        // A missing or unreadable factor becomes 0 and fails the next check. A factor of 1 fails
        // too, because screen pixels and program pixels would then be the same and the tests would
        // prove nothing.
        m_scale = qEnvironmentVariable("QT_SCALE_FACTOR").toDouble();
        QVERIFY(m_scale > 1);
        QVERIFY(m_dir.isValid());
        // Has to happen before the window is loaded, so that settings are looked up in the
        // temporary folder.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        malvoraInitResources();
        SoundOn = kFalse;
        PenColor = 0x0000FF;
        PenWidth = 5;
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        QCOMPARE(m_form->devicePixelRatioF(), m_scale);
    }

    void init()
    {
        canvas()->clear();
        // The pen's colour has red in its lowest byte, while QRgb has blue there: 0x0000FF here is
        // 0xFF0000 in the images.
        CurrentPen::setColor(0x0000FF); // red
        CurrentPen::setWidth(5);
    }

    void theCanvasKeepsItsImageAtTheScreensPixels()
    {
        const QImage image = canvas()->image();
        QCOMPARE(image.devicePixelRatio(), m_scale);
        // A canvas of 400 × 300 at scale 2 needs an image of 800 × 600.
        QCOMPARE(image.size(), canvas()->size() * m_scale);
    }

    void strokesAreSharp()
    {
        // Both parts of the stroke are slanted, because smoothing would show on slanted edges and
        // not on level ones.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(30, 40));
        QTest::mouseMove(canvas(), QPoint(200, 130));
        QTest::mouseMove(canvas(), QPoint(330, 60));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(330, 60));
        // Only the pen's colour and the white of the canvas: no blurred edge anywhere.
        QCOMPARE(colorsOf(canvas()->image()), QSet<QRgb>({0xFF0000, 0xFFFFFF}));
        // The pen is 5 of the program's pixels wide: 5 × scale pixels of the screen.
        const QImage image = canvas()->image();
        // Counts the red pixels in the column through the point where the pen went down. At scale
        // 2 that is column 60, with 10 pixels expected and 9 to 11 accepted.
        const int x = qRound(30 * m_scale);
        int painted = 0;
        for (int y = 0; y < image.height(); ++y)
            painted += image.pixelColor(x, y) == QColor(Qt::red);
        QVERIFY2(qAbs(painted - 5 * m_scale) <= 1, qPrintable(QString::number(painted)));
    }

    void aSavedDrawingHasTheCanvasSizeInTheProgramsPixels()
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(100, 100));
        // An image saved without scaling down would fail twice at scale 2: its size would be
        // doubled, and the dot would lie around (200, 200), leaving (100, 100) white.
        const QImage saved = decode(SaveDrawing::encodeBitmap(canvas()->image()));
        QCOMPARE(saved.size(), canvas()->size());
        QCOMPARE(saved.pixelColor(100, 100), QColor(Qt::red));
        QCOMPARE(saved.pixelColor(120, 100), QColor(Qt::white));
    }

    void anOpenedDrawingIsNotBlurred()
    {
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(canvas(), QPoint(250, 180));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(250, 180));
        const QImage drawn = canvas()->image();
        const QImage saved = decode(SaveDrawing::encodeBitmap(drawn));
        // The canvas must be empty first, or the old stroke could pass for the opened picture.
        canvas()->clear();
        canvas()->paintPicture(saved);
        const QImage opened = canvas()->image();
        QCOMPARE(opened.size(), drawn.size());
        if (scalesByWholeNumbers(QSizeF(canvas()->size()) * m_scale, saved.size())) {
            // Each pixel of the file covers whole pixels of the screen, repeated, not smoothed.
            QImage repeated =
                saved.scaled(drawn.size(), Qt::IgnoreAspectRatio, Qt::FastTransformation);
            repeated.setDevicePixelRatio(m_scale);
            QCOMPARE(opened.convertToFormat(QImage::Format_RGB32),
                     repeated.convertToFormat(QImage::Format_RGB32));
        } else {
            // Red and white both have a red part of 255, and so has any blend of the two. A lower
            // value means that some other colour was mixed in.
            QCOMPARE(opened.pixelColor(opened.width() / 5, opened.height() / 5).red(), 255);
            // Smoothing may soften the edges, but the middle of the stroke has to keep the pure
            // pen colour.
            QVERIFY(colorsOf(opened).contains(0xFF0000));
        }
    }

    void theLessonPreviewPaintsAtTheScreensPixels()
    {
        frmPreview *preview = frmPreview::load();
        preview->show();
        QVERIFY(QTest::qWaitForWindowExposed(preview));
        PreviewBox *box = preview->findChild<PreviewBox *>();
        QVERIFY(box);
        const QImage image = box->image();
        QCOMPARE(image.devicePixelRatio(), m_scale);
        QCOMPARE(image.size(), box->innerSize() * m_scale);
        QVERIFY(colorsOf(image).size() > 2); // a lesson step is on it
    }

    void wholeScalesRepeatPixelsAndOthersSmooth_data()
    {
        // A scale is whole when the target is the same whole multiple of the source in both
        // directions: 800 / 400 and 600 / 300 are both 2, but 610 / 300 is not whole. The default
        // QSize() is −1 × −1 and must be turned down, not divided by.
        QTest::addColumn<QSizeF>("target");
        QTest::addColumn<QSize>("source");
        QTest::addColumn<bool>("whole");
        QTest::newRow("the same size is whole") << QSizeF(400, 300) << QSize(400, 300) << true;
        QTest::newRow("twice the size is whole") << QSizeF(800, 600) << QSize(400, 300) << true;
        QTest::newRow("one and a half times is not")
            << QSizeF(600, 450) << QSize(400, 300) << false;
        QTest::newRow("half the size is not") << QSizeF(200, 150) << QSize(400, 300) << false;
        QTest::newRow("twice across and more down is not")
            << QSizeF(800, 610) << QSize(400, 300) << false;
        QTest::newRow("an empty picture is not") << QSizeF(800, 600) << QSize() << false;
    }
    void wholeScalesRepeatPixelsAndOthersSmooth()
    {
        QFETCH(QSizeF, target);
        QFETCH(QSize, source);
        QFETCH(bool, whole);
        QCOMPARE(scalesByWholeNumbers(target, source), whole);
    }
};

int main(int argc, char **argv)
{
    // The scale of the screen has to be known before the application starts.
    const QByteArray scale = qgetenv("MALVORA_TEST_SCALE");
    // An unset variable and an empty one both give 2.
    qputenv("QT_SCALE_FACTOR", scale.isEmpty() ? QByteArray("2") : scale);
    QApplication app(argc, argv);
    TestHiDpi test;
    // QTEST_MAIN would include this step; with a main written by hand it has to stand here.
    QTEST_SET_MAIN_SOURCE_PATH
    return QTest::qExec(&test, argc, argv);
}

#include "tst_hidpi.moc"
