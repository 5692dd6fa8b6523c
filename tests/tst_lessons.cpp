/*
 * Checks window arithmetic, strip cutting and picture reading against fixed expected values,
 * mostly through Qt Test's pairs of slots: the one ending in _data fills a table, and its partner
 * runs once for each row. Small helpers build bitmaps byte by byte, so that one header field or
 * one run-length code can be bent at a time. The bytes reach the reader through a QBuffer, or
 * through a file in the temporary folder that the tests share. Errors arrive as thrown Failure
 * objects, which failureNumber turns into plain numbers for comparison, 0 meaning that nothing was
 * thrown. The resources must be registered before the tests that read lesson bitmaps, so that is
 * done in initTestCase.
 */
#include "base/failure.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureclip.h"
#include "lessons/pictureload.h"

#include <QBuffer>
#include <QElapsedTimer>
#include <QFile>
#include <QPainter>
#include <QTemporaryDir>
#include <QTest>
#include <QtEndian>

#include <sys/stat.h>
#include <unistd.h>

using namespace LessonLayout;

// Declared at global scope on purpose: inside the unnamed namespace below, the same line would
// declare a different function, local to this file.
void malvoraInitResources();

namespace {

// For the RGB32 images used here Qt writes 24-bit pixels after 54 bytes of headers, rows bottom up
// and padded to 4 bytes. Tests that cut or rearrange the result rely on that layout: a 40 x 30
// picture gives 54 + 30 x 120 = 3654 bytes.
QByteArray bitmapOf(const QImage &image)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, "BMP");
    return bytes;
}

// A resource that cannot be opened gives an empty array rather than an error, so a caller that
// goes on to patch or cut the bytes has to check the size first.
QByteArray resourceBytes(const QString &path)
{
    QFile file(path);
    return file.open(QIODevice::ReadOnly) ? file.readAll() : QByteArray();
}

// A bitmap header that claims `width` x `height` pixels, followed by a little data.
QByteArray claimingSize(QByteArray bitmap, qint32 width, qint32 height)
{
    // Width and height are little-endian 32-bit fields at bytes 18 and 22, after the 14-byte file
    // header and the header's own size field. The array was passed by value, so patching it leaves
    // the caller's bitmap as it was.
    qToLittleEndian(width, bitmap.data() + 18);
    qToLittleEndian(height, bitmap.data() + 22);
    // An array shorter than 2000 bytes would come back whole. The 3654-byte test bitmap loses
    // almost half, so even a believable size no longer matches the data that follows.
    return bitmap.left(2000);
}

QByteArray encoded(const QImage &image, const char *format)
{
    QByteArray bytes;
    QBuffer buffer(&bytes);
    buffer.open(QIODevice::WriteOnly);
    image.save(&buffer, format);
    return bytes;
}

// A small BI_RLE8 bitmap, 4 x 3 pixels with four colours, around the run-length data given.
QByteArray rle8Bitmap(const QByteArray &data, qint32 width = 4, qint32 height = 3)
{
    QByteArray out("BM");
    // Both lambdas copy the number in the machine's own byte order, which is the order a bitmap
    // needs on a little-endian machine.
    const auto put32 = [&out](qint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&out](qint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    // File header, info header and four palette entries of 4 bytes: the run-length data starts at
    // byte 70. The same sum gives the file size written next.
    const qint32 offset = 14 + 40 + 16;
    put32(offset + data.size());
    put32(0);
    put32(offset);
    put32(40);
    put32(width);
    put32(height);
    put16(1);
    put16(8);
    put32(1); // BI_RLE8
    put32(data.size());
    put32(2835);
    put32(2835);
    put32(4);
    put32(0);
    // The palette that the run-length rows refer to by index. The colours expected in
    // bitmapsOfOtherPrograms depend on it: index 1 shows as red, 2 as green and 3 as white.
    out.append(QByteArray::fromHex("000000ff0000ff0000ff0000ffffff00"));
    return out + data;
}

// A bitmap of 16-bit pixels, one row of `pixels`; with `masks` (red, green, blue) its
// compression is BI_BITFIELDS and the masks follow the header. `headerSize` 40, 52 or 56.
QByteArray bitmap16(const QList<quint16> &pixels, const QList<quint32> &masks = {},
                    qint32 headerSize = 40)
{
    QByteArray out("BM");
    const auto put32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    // Rows are padded to a multiple of 4 bytes: three pixels take 6 bytes and become (6 + 3) / 4 x
    // 4 = 8, while four pixels take 8 and stay 8.
    const qint32 row = (int(pixels.size()) * 2 + 3) / 4 * 4;
    const bool inHeader = headerSize > 40;
    // With a 40-byte header the three masks stand between header and pixels and push the pixel
    // data back by 12 bytes. Wider headers already count them in their own size, so adding them
    // again would point past the first pixels.
    const qint32 offset = 14 + headerSize + (masks.isEmpty() || inHeader ? 0 : 12);
    put32(offset + row);
    put32(0);
    put32(offset);
    put32(headerSize);
    put32(quint32(pixels.size()));
    put32(1);
    put16(1);
    put16(16);
    put32(masks.isEmpty() ? 0 : 3);
    put32(row);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // A wider header has a fixed number of mask fields, (52 - 40) / 4 = 3 or (56 - 40) / 4 = 4,
    // and all have to be written for the pixels to start at the stated offset; fields without a
    // mask given become 0. Behind a 40-byte header just the given masks are written.
    for (int i = 0; i < (inHeader ? (headerSize - 40) / 4 : masks.size()); ++i)
        put32(i < masks.size() ? masks[i] : 0);
    for (quint16 p : pixels)
        put16(p);
    // Fills the row up to the padded length that the header states: 2 bytes for three pixels, none
    // for four.
    out.append(QByteArray(row - int(pixels.size()) * 2, '\0'));
    return out;
}

// `bitmap` (with a 40-byte header) with its header widened to `headerSize` (52 or 56 bytes),
// the extra fields zero, as BITMAPV2 and V3 headers are written.
QByteArray withHeaderSize(QByteArray bitmap, qint32 headerSize)
{
    // The new fields go in at byte 54, directly behind the old header, so the fields patched below
    // keep their places.
    bitmap.insert(14 + 40, QByteArray(headerSize - 40, '\0'));
    qToLittleEndian(headerSize, bitmap.data() + 14);
    // The pixels have moved by as much as the header grew, so the stated start must move too: from
    // 54 to 70 for a 56-byte header. Otherwise the zero bytes just inserted would be read as
    // pixels.
    qToLittleEndian(qFromLittleEndian<qint32>(bitmap.constData() + 10) + headerSize - 40,
                    bitmap.data() + 10);
    qToLittleEndian(qint32(bitmap.size()), bitmap.data() + 2);
    return bitmap;
}

// A bitmap of 32-bit pixels with an alpha channel (a 108-byte header, BITMAPV4, with bit
// fields), one row of `pixels` given as 0xAARRGGBB.
QByteArray bitmap32(const QList<QRgb> &pixels)
{
    QByteArray out("BM");
    const auto put32 = [&out](quint32 v) { out.append(reinterpret_cast<const char *>(&v), 4); };
    const auto put16 = [&out](quint16 v) { out.append(reinterpret_cast<const char *>(&v), 2); };
    const qint32 offset = 14 + 108;
    // Pixels of 4 bytes always end on a 4-byte boundary, so the rows need no padding here.
    const qint32 row = qint32(pixels.size()) * 4;
    put32(offset + row);
    put32(0);
    put32(offset);
    put32(108);
    put32(quint32(pixels.size()));
    put32(1);
    put16(1);
    put16(32);
    put32(3); // BI_BITFIELDS
    put32(row);
    put32(2835);
    put32(2835);
    put32(0);
    put32(0);
    // Masks in the order red, green, blue, alpha. The last one is what gives the bitmap an alpha
    // channel; they match the 0xAARRGGBB layout of QRgb, so the pixels can be written unchanged.
    for (quint32 mask : {0x00FF0000u, 0x0000FF00u, 0x000000FFu, 0xFF000000u})
        put32(mask);
    put32(0x73524742); // "sRGB"
    // Zeros for the colour end points and the three gamma values. They complete the header: 40 +
    // 16 for the masks + 4 for the colour space + 48 = 108.
    out.append(QByteArray(36 + 12, '\0'));
    for (QRgb p : pixels)
        put32(p);
    return out;
}

// Takes int values so that byte lists can be written in braces without a cast for each; the low 8
// bits of each value are kept.
QByteArray bytes(std::initializer_list<int> values)
{
    QByteArray out;
    for (int v : values)
        out.append(char(v));
    return out;
}

// Catches Failure alone, so an exception of another type still escapes to the test framework
// instead of passing for a result. Statements hand their results back through variables captured
// by reference.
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
    // Qt Test runs this once before the other slots and their tables, and runs none of them if it
    // fails. That matters for m_dir, into which several tests write without checking it again.
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        malvoraInitResources();
    }

    // The rows agree on fixed margins: the inner size is 4 less than the outer each way, the
    // window 40 wider and 120 higher, and the panel starts 16 below the preview. For the large one
    // that is 400 + 40 = 440, 300 + 120 = 420 and 300 + 16 = 316.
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
        // The qualified name is needed because QFETCH has just declared a local variable called
        // panelTop, which hides the function.
        QCOMPARE(LessonLayout::panelTop(large), panelTop);
    }

    // The expected values fit a whole-number halving that drops the fraction towards zero: (440 -
    // 249) / 2 = 95, and (240 - 249) / 2 = -4, where rounding down would give -5. A negative
    // result is valid and means that the panel starts left of the window's edge. For 248.5 the
    // width becomes 248, and -1 / 2 gives 0.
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
        // Without the namespace the name would find this test slot, not the layout function.
        QCOMPARE(LessonLayout::panelLeft(windowWidth, panelWidth), left);
    }

    // Screen widths go in as twips, 15 to the pixel, while the panel's top goes in as pixels and
    // may be a half.
    void defaultPositionAtTheDesignSize()
    {
        // 829 pixels wide, the toolbar panel's top at 297.5: 12435 x 0.08 = 994.8, and
        // 4462.5 - 6390 x 1.1 lies a hair below -2566.5, since 1.1 is a little more than 1.1 in
        // binary: -2567 twips, about -171 pixels, above the screen.
        QCOMPARE(defaultPositionTwips(829 * 15, 297.5, 15), QPoint(995, -2567));
        // 15360 x 0.08 = 1228.8 becomes 1229, and 404.5 x 15 = 6067.5 less 7029 is -961.5, which
        // becomes -962.
        QCOMPARE(defaultPositionTwips(1024 * 15, 404.5, 15), QPoint(1229, -962));
        // halves round to the even neighbour: 4462.5 and 6067.5
        QCOMPARE(defaultPositionTwips(829 * 15, 297.5, 15, 0), QPoint(995, 4462));
        QCOMPARE(defaultPositionTwips(1024 * 15, 404.5, 15, 0), QPoint(1229, 6068));
    }

    // Resource ids are the lesson number plus 100. The overview's whole strip is 400 x 300 and a
    // lesson's 400 x 1800, both cut into six.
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
        // Checked before the cutting, so that the bands tested below cover the whole strip and no
        // rows are left over at its foot.
        QCOMPARE(clip.picture().size(), QSize(cell.width(), cell.height() * 6));
        for (int k = 0; k < 6; ++k) {
            const QImage band = clip.graphicCell(k);
            QCOMPARE(band.size(), cell);
            // Band k has to start k cell heights down: step 2 of a lesson is the part from y = 600
            // to 899.
            QCOMPARE(band, clip.picture().copy(0, k * cell.height(), cell.width(), cell.height()));
        }
        // Each step adds to the one before: no two neighbouring steps are the same picture.
        if (id != 100)
            for (int k = 1; k < 6; ++k)
                QVERIFY(clip.graphicCell(k) != clip.graphicCell(k - 1));
    }

    // 20 rows do not divide by six: each band gets 20 / 6 = 3 rows and the last two rows belong to
    // none. As the red value is ten times the row number, a band's first pixel tells where it was
    // cut: band 5 starts at row 15 and shows 150.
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

    // Two kinds of failure are kept apart: 481 when the picture yields no cell, 380 when the index
    // lies outside 0 to 5. A picture of five rows counts as the first kind, since 5 / 6 leaves a
    // cell height of 0.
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
        // Done outside failureNumber: taking an empty or too low picture must not fail by itself,
        // only asking for a cell may.
        clip.setPicture(picture);
        QFETCH(int, number);
        QCOMPARE(failureNumber([&] { clip.graphicCell(index); }), number);
    }

    void aLessonThatDoesNotExistIsNoResource()
    {
        // The ids on either side of the range the other tests use, which runs from 100 for the
        // overview to 142 for lesson 42.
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
        // The rows below patch header fields and cut the lesson to pieces, which needs real bytes.
        // If the resource were not there, this stops the table from being built instead of writing
        // past an empty array.
        QVERIFY(lesson.size() > 2000);
        // Each row takes 120 bytes, so 100 bytes less still leaves 29 whole rows: a single
        // incomplete row is enough for refusal.
        QTest::newRow("an uncompressed bitmap cut short") << good.left(good.size() - 100);
        QTest::newRow("an uncompressed bitmap with its header only") << good.left(54);
        QTest::newRow("a run-length bitmap cut in half") << lesson.left(lesson.size() / 2);
        QTest::newRow("garbage") << QByteArray(5000, 'x');
        QTest::newRow("an empty file") << QByteArray();
        // At 3 bytes a pixel this claims 10.8 billion bytes, so it has to be refused by what the
        // header says, before memory is set aside or rows are decoded.
        QTest::newRow("a header claiming 60000 x 60000 pixels") << claimingSize(good, 60000, 60000);
        QTest::newRow("a run-length header claiming 60000 x 60000 pixels")
            << claimingSize(lesson, 60000, 60000);
        QTest::newRow("a header claiming a width beyond any canvas")
            << claimingSize(good, 20000, 10);
        QTest::newRow("a header claiming no pixels") << claimingSize(good, 0, 0);
        QByteArray offsetPastEnd = good;
        // Byte 10 holds the start of the pixel data. A gigabyte is far beyond this small file, yet
        // still fits a signed 32-bit number, so it is positive and wrong only when held against
        // the file's size.
        qToLittleEndian(qint32(1 << 30), offsetPastEnd.data() + 10);
        QTest::newRow("pixel data said to start past the end") << offsetPastEnd;
        QTest::newRow("a negative width") << claimingSize(good, -40, 30);
        // A negative height normally means rows stored top down, but this one has no positive
        // counterpart in 32 bits, so turning its sign round would overflow.
        QTest::newRow("the most negative height") << claimingSize(good, 40, INT_MIN);
        // Run-length data builds a picture from the bottom row up, and the format allows no
        // top-down form of it. The size is the lesson's own, with the sign turned.
        QTest::newRow("a run-length bitmap stored top down") << claimingSize(lesson, 400, -1800);
        QByteArray oddHeader = good;
        qToLittleEndian(qint32(41), oddHeader.data() + 14);
        QTest::newRow("a header of a size no bitmap has") << oddHeader;
        QByteArray oddDepth = good;
        // The depth is a 16-bit field; the cast keeps the write to 2 bytes, so the compression
        // field directly behind it stays intact.
        qToLittleEndian(quint16(7), oddDepth.data() + 28);
        QTest::newRow("seven bits a pixel") << oddDepth;
        QByteArray unknownCompression = good;
        qToLittleEndian(qint32(9), unknownCompression.data() + 30);
        QTest::newRow("a compression no bitmap has") << unknownCompression;

        // Run-length data that leaves the picture or ends too early (4 x 3 pixels).
        QTest::newRow("a run longer than its row") << rle8Bitmap(bytes({5, 1, 0, 1}));
        // Run-length data is read in pairs of count and colour index. Each run fits the row of
        // four alone, but 3 + 2 = 5 pixels do not, so the position within the row has to be
        // carried from run to run.
        QTest::newRow("runs that together pass the row's end")
            << rle8Bitmap(bytes({3, 1, 2, 2, 0, 1}));
        // A zero followed by a count of 3 or more introduces that many single pixels, filled up to
        // an even number of bytes: here 1, 2, 3 and a filler 0. Together with the run of two
        // before them they reach column 5 of 4.
        QTest::newRow("pixels given one by one past the row's end")
            << rle8Bitmap(bytes({2, 1, 0, 3, 1, 2, 3, 0, 0, 1}));
        // The code 0, 2 moves the position by the next two bytes, right and up. Five columns leave
        // a row of four, although no pixel is drawn there.
        QTest::newRow("a jump past the right edge") << rle8Bitmap(bytes({0, 2, 5, 0, 0, 1}));
        QTest::newRow("a jump above the top row") << rle8Bitmap(bytes({0, 2, 0, 4, 0, 1}));
        QTest::newRow("a fourth row in a picture of three")
            << rle8Bitmap(bytes({4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 0, 4, 1, 0, 1}));
        // The pair 0, 0 ends a row. One row of three is complete here and nothing follows, not
        // even the end mark 0, 1.
        QTest::newRow("data that ends after the first row") << rle8Bitmap(bytes({4, 1, 0, 0}));
        // Four single pixels are announced and two are there.
        QTest::newRow("data that ends inside a stretch of single pixels")
            << rle8Bitmap(bytes({0, 4, 1, 2}));
        QTest::newRow("no data at all") << rle8Bitmap(QByteArray());
        // The last two bytes of run-length data are the end mark 0, 1.
        QTest::newRow("a lesson cut just before its end mark") << lesson.left(lesson.size() - 2);

        // Pictures of kinds that are no drawings, named .bmp.
        QTest::newRow("a GIF animation") << QByteArray::fromHex(
            "474946383961010001008000000000ffffff21f90401000000002c00000000010001000002024401003b");
        QTest::newRow("a vector graphic") << QByteArray(
            "<svg xmlns='http://www.w3.org/2000/svg' width='40' height='30'><rect width='40' "
            "height='30' fill='red'/></svg>");
        QTest::newRow("an XPM text picture") << encoded(red, "XPM");
    }
    void brokenBitmapFilesAreInvalidPictures()
    {
        QFETCH(QByteArray, content);
        const QString path = m_dir.filePath(QStringLiteral("broken.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        // Closing writes out what QFile still buffers, so the loader opens the complete content.
        // Each row uses the same name again, and opening for writing empties the file first.
        file.close();
        QElapsedTimer clock;
        clock.start();
        QCOMPARE(failureNumber([&] { PictureLoad::loadPictureFile(path); }), 481);
        // A reader that gave the right number only after working through a huge claimed size would
        // still fail here.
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
        // Nearly 13 million bytes of pixels: the limits that turn away absurd sizes must leave
        // room for a drawing like this.
        QImage wide(2400, 1800, QImage::Format_RGB32);
        wide.fill(Qt::blue);
        QTest::newRow("a drawing from a large canvas") << bitmapOf(wide) << QSize(2400, 1800);
        QTest::newRow("a PNG picture named .bmp") << encoded(red, "PNG") << QSize(40, 30);
        QTest::newRow("a JPEG picture named .bmp") << encoded(red, "JPEG") << QSize(40, 30);
        // The first row is a run of four and its end. The jump 2, 1 then goes from column 0 of the
        // second row to column 2 of the third, where a run of two ends at column 4 and 0, 0 closes
        // the row. All three rows are accounted for, so the absent end mark is accepted; the
        // pixels jumped over count as given.
        QTest::newRow("run-length data with a jump and no end mark after its last row")
            << rle8Bitmap(bytes({4, 1, 0, 0, 0, 2, 2, 1, 2, 3, 0, 0})) << QSize(4, 3);
    }

    // Bitmaps that other programs write: run-length rows whose runs cover the row's padding,
    // the 52- and 56-byte headers, 16-bit pixels; each read pixel for pixel.
    void bitmapsOfOtherPrograms_data()
    {
        QTest::addColumn<QByteArray>("content");
        // Bitmaps are stored bottom row first, so the first row of the data is the lowest of the
        // picture.
        QTest::addColumn<QList<QRgb>>("firstRow"); // the bottom row, left to right
        // 3 x 3 pixels; each row a run of 4 (to the 4-byte boundary) and its end of line.
        QTest::newRow("run-length runs into the row's padding")
            << rle8Bitmap(bytes({4, 1, 0, 0, 2, 2, 1, 3, 0, 0, 4, 0, 0, 1}), 3, 3)
            << QList<QRgb>{qRgb(255, 0, 0), qRgb(255, 0, 0), qRgb(255, 0, 0)};
        // Four single pixels for a row of three: the first three are shown and the fourth falls
        // into the padding.
        QTest::newRow("run-length single pixels into the row's padding")
            << rle8Bitmap(bytes({0, 4, 2, 3, 1, 1, 0, 0, 3, 1, 0, 0, 3, 1, 0, 1}), 3, 3)
            << QList<QRgb>{qRgb(0, 255, 0), qRgb(255, 255, 255), qRgb(255, 0, 0)};
        QImage picture(3, 1, QImage::Format_RGB32);
        picture.setPixel(0, 0, qRgb(10, 20, 30));
        picture.setPixel(1, 0, qRgb(200, 100, 0));
        picture.setPixel(2, 0, qRgb(255, 255, 255));
        const QList<QRgb> pictureRow{qRgb(10, 20, 30), qRgb(200, 100, 0), qRgb(255, 255, 255)};
        QTest::newRow("a 52-byte header (BITMAPV2)")
            << withHeaderSize(bitmapOf(picture), 52) << pictureRow;
        QTest::newRow("a 56-byte header (BITMAPV3)")
            << withHeaderSize(bitmapOf(picture), 56) << pictureRow;
        // 5 bits a channel: 31 is full, 16 is 132 of 255.
        QTest::newRow("16 bits a pixel, 5-5-5")
            << bitmap16({0x7FFF, 0x4000, 0x0000, 0x001F})
            << QList<QRgb>{qRgb(255, 255, 255), qRgb(132, 0, 0), qRgb(0, 0, 0), qRgb(0, 0, 255)};
        // Green has 6 bits here: 0x07E0 sets them all, and 0x0400 is 32 of 63, which scales to 32
        // x 255 / 63 = 129.5 and is expected as 130.
        QTest::newRow("16 bits a pixel, 5-6-5 bit fields")
            << bitmap16({0xFFFF, 0x07E0, 0x0400}, {0xF800, 0x07E0, 0x001F})
            << QList<QRgb>{qRgb(255, 255, 255), qRgb(0, 255, 0), qRgb(0, 130, 0)};
        // The fourth mask is the alpha field of the wider header; 0 says that the pixels have no
        // alpha.
        QTest::newRow("16 bits a pixel, 5-6-5 bit fields in a 56-byte header")
            << bitmap16({0xFFFF, 0xF800}, {0xF800, 0x07E0, 0x001F, 0}, 56)
            << QList<QRgb>{qRgb(255, 255, 255), qRgb(255, 0, 0)};
    }
    void bitmapsOfOtherPrograms()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QRgb>, firstRow);
        QBuffer buffer(&content);
        buffer.open(QIODevice::ReadOnly);
        QImage read;
        QCOMPARE(failureNumber([&] { read = PictureLoad::readPicture(buffer); }), 0);
        QCOMPARE(read.width(), int(firstRow.size()));
        QList<QRgb> row;
        // Reads the bottom row and sets the alpha byte, because the expected colours come from
        // qRgb, which makes them opaque.
        for (int x = 0; x < read.width(); ++x)
            row << (read.pixel(x, read.height() - 1) | 0xFF000000);
        QCOMPARE(row, firstRow);
    }

    // The counterpart to the padded rows in bitmapsOfOtherPrograms: the data has all three rows
    // and its end mark, so the length of the runs is the one reason to refuse it.
    void runsPastTheRowsPaddingAreRefused()
    {
        // 3 pixels a row are padded to 4; a run of 5 leaves the row.
        QCOMPARE(failureNumber([] {
                     QByteArray b = rle8Bitmap(bytes({5, 1, 0, 0, 5, 1, 0, 0, 5, 1, 0, 1}), 3, 3);
                     QBuffer buffer(&b);
                     buffer.open(QIODevice::ReadOnly);
                     PictureLoad::readPicture(buffer);
                 }),
                 481);
    }

    void aBitmapStoredTopDownIsTheRightWayUp()
    {
        QImage picture(40, 30, QImage::Format_RGB32);
        picture.fill(Qt::red);
        // The painter is a temporary that ends with this statement, so the drawing is finished
        // before the image is saved.
        QPainter(&picture).fillRect(0, 0, 40, 10, Qt::blue);
        // Rows stored bottom up with a positive height, top down with a negative one.
        QByteArray bottomUp = bitmapOf(picture);
        const int offset = qFromLittleEndian<qint32>(bottomUp.constData() + 10);
        // 120 bytes is already a multiple of 4, so stored rows follow each other without padding
        // and can be moved as plain blocks.
        const int stride = 40 * 3;
        QByteArray topDown = bottomUp.left(offset);
        // The last stored row is the top of the picture, so going from row 29 down to 0 puts the
        // top row first. Headers stay in front unchanged, apart from the height patched below.
        for (int row = 29; row >= 0; --row)
            topDown += bottomUp.mid(offset + row * stride, stride);
        qToLittleEndian(qint32(-30), topDown.data() + 22);
        QBuffer buffer(&topDown);
        buffer.open(QIODevice::ReadOnly);
        const QImage read = PictureLoad::readPicture(buffer);
        QCOMPARE(read.size(), QSize(40, 30));
        // Each point lies in a different band. Read upside down, y = 2 would show row 27, which is
        // red, and y = 25 would show row 4, which is blue.
        QCOMPARE(read.pixel(5, 2), qRgb(0, 0, 255));
        QCOMPARE(read.pixel(5, 25), qRgb(255, 0, 0));
    }

    // A file cut off anywhere in its headers, its palette or its first pixels is refused; so is
    // a run-length file cut anywhere in its data.
    void aBitmapCutAtAnyByteIsRefused_data()
    {
        QTest::addColumn<QByteArray>("whole");
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("to");
        QTest::addColumn<int>("every");
        QImage rgb(40, 30, QImage::Format_RGB32);
        rgb.fill(Qt::green);
        QImage indexed = rgb.convertToFormat(QImage::Format_Indexed8);
        const QByteArray lesson = resourceBytes(QStringLiteral(":/bitmap/101.bmp"));
        // The start of the run-length data is taken from the file's own header, as it depends on
        // the size of the palette.
        const int lessonData = qFromLittleEndian<qint32>(lesson.constData() + 10);
        QTest::newRow("24 bits a pixel, every byte of the headers and the first row")
            << bitmapOf(rgb) << 0 << 54 + 120 << 1;
        // The end is where the pixels start, as the header states it, plus one row of 40 pixels at
        // a byte each.
        QTest::newRow("8 bits a pixel, every byte of the headers, the palette and the first row")
            << bitmapOf(indexed) << 0
            << qFromLittleEndian<qint32>(bitmapOf(indexed).constData() + 10) + 40 << 1;
        QTest::newRow("a lesson, every byte of its headers and palette")
            << lesson << 0 << lessonData + 8 << 1;
        // Trying each length of a whole lesson would take many more reads. An odd step falls on
        // even and odd positions in turn, so both halves of the two-byte codes get cut.
        QTest::newRow("a lesson, every 97th byte of its run-length data")
            << lesson << lessonData << int(lesson.size()) - 1 << 97;
    }
    void aBitmapCutAtAnyByteIsRefused()
    {
        QFETCH(QByteArray, whole);
        QFETCH(int, from);
        QFETCH(int, to);
        QFETCH(int, every);
        // Both limits are included in the loop below, so the longest cut must still be shorter
        // than the file; otherwise a whole picture would be expected to fail.
        QVERIFY(to < whole.size());
        for (int length = from; length <= to; length += every) {
            QByteArray cut = whole.left(length);
            QBuffer buffer(&cut);
            buffer.open(QIODevice::ReadOnly);
            const int number = failureNumber([&] { PictureLoad::readPicture(buffer); });
            // The first length that gives another result ends the row and is named in the message,
            // together with the number received.
            QVERIFY2(number == 481,
                     qPrintable(QStringLiteral("cut after %1 bytes: %2").arg(length).arg(number)));
        }
    }

    // Names and kinds of file that the pictures folder may hold.
    void oddFilesOfThePicturesFolder_data()
    {
        QTest::addColumn<QString>("name");
        QTest::addColumn<QString>("linkTo"); // empty: a copy of a good drawing
        QTest::addColumn<int>("number");     // 0: read
        QTest::newRow("a name with blanks") << "Omas  Baum .bmp" << QString() << 0;
        QTest::newRow("a name with quotes") << "\"Haus\" von 'Max'.bmp" << QString() << 0;
        QTest::newRow("a name with letters beyond ASCII")
            << QString::fromUtf8("Schöne Grüße ÅØ 雪.bmp") << QString() << 0;
        QTest::newRow("a name starting with a dash") << "-rf.bmp" << QString() << 0;
        // A relative target is looked up from the folder that holds the link, where the test body
        // has saved good.bmp.
        QTest::newRow("a symbolic link to a drawing") << "link.bmp"
                                                      << "good.bmp" << 0;
        QTest::newRow("a symbolic link to nothing") << "dangling.bmp"
                                                    << "nothing-here.bmp" << 53;
        QTest::newRow("a symbolic link to a folder") << "folder.bmp"
                                                     << "." << 53;
        // The device never reports an end, so reading until the end would not return. It has to be
        // turned away for what it is, as the folder above is.
        QTest::newRow("a symbolic link to an endless device") << "zero.bmp"
                                                              << "/dev/zero" << 53;
        // The text with the bar is no path but a mark for the test body to create a pipe. Opening
        // a pipe for reading normally waits for a writer, so the loader has to see what it is
        // before opening it that way.
        QTest::newRow("a named pipe that no one writes") << "pipe.bmp"
                                                         << "|fifo" << 53;
        // A regular file of the kernel whose reading blocks and takes the kernel's messages
        // from the log: it states no size, so it is never read.
        QTest::newRow("a symbolic link to the kernel's messages") << "k.bmp"
                                                                  << "/proc/kmsg" << 481;
    }
    void oddFilesOfThePicturesFolder()
    {
        QFETCH(QString, name);
        QFETCH(QString, linkTo);
        QFETCH(int, number);
        // A fresh folder for each row, removed with its content at the end, so that links and
        // pipes of one row do not meet the next.
        QTemporaryDir folder;
        QImage red(40, 30, QImage::Format_RGB32);
        red.fill(Qt::red);
        QVERIFY(red.save(folder.filePath("good.bmp"), "BMP"));
        const QString path = folder.filePath(name);
        // Root can usually read this file and other users often cannot; without the right to read,
        // the result would say nothing about how the loader treats a file of no stated size.
        if (linkTo == "/proc/kmsg" && ::access("/proc/kmsg", R_OK) != 0)
            QSKIP("the kernel's messages cannot be read here (only root may)");
        if (linkTo.isEmpty())
            QVERIFY(QFile::copy(folder.filePath("good.bmp"), path));
        else if (linkTo == "|fifo")
            QCOMPARE(::mkfifo(QFile::encodeName(path).constData(), 0600), 0);
        else
            QVERIFY(QFile::link(linkTo, path));
        QElapsedTimer clock;
        clock.start();
        QImage read;
        QCOMPARE(failureNumber([&] { read = PictureLoad::loadPictureFile(path); }), number);
        // The colour shows that the drawing itself was read through the odd name or the link, not
        // merely that no failure was thrown.
        if (number == 0)
            QCOMPARE(read.pixel(3, 3), qRgb(255, 0, 0));
        QVERIFY(clock.elapsed() < 2000);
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

    // A saved drawing is a whole picture: where its file is transparent, it shows the white
    // page it lies on, so that opening it paints exactly that onto the canvas (an opaque picture
    // replaces what it covers) instead of blending with the strokes there, or, wholly
    // transparent, leaving them as they were.
    void picturesWithAnAlphaChannelAreReadOverWhite_data()
    {
        QTest::addColumn<QByteArray>("content");
        QTest::addColumn<QList<QRgb>>("shown"); // the picture's row on a white page
        // Over white each channel becomes colour x a + 255 x (1 - a). With alpha 128 of 255, a
        // channel of 0 comes out as 255 - 128 = 127 and one of 255 stays 255, which gives the
        // light blue and light red expected here.
        QTest::newRow("a 32-bit bitmap of half transparent blue and red")
            << bitmap32({qRgba(0, 0, 255, 128), qRgba(255, 0, 0, 128)})
            << QList<QRgb>{qRgb(127, 127, 255), qRgb(255, 127, 127)};
        // With alpha 0 the stored colours do not count at all, and only the page is seen.
        QTest::newRow("a wholly transparent 32-bit bitmap")
            << bitmap32({qRgba(0, 0, 255, 0), qRgba(10, 200, 30, 0)})
            << QList<QRgb>{qRgb(255, 255, 255), qRgb(255, 255, 255)};
        QTest::newRow("a 32-bit bitmap whose alpha channel is opaque")
            << bitmap32({qRgba(10, 20, 30, 255), qRgba(200, 100, 0, 255)})
            << QList<QRgb>{qRgb(10, 20, 30), qRgb(200, 100, 0)};
        // Black at alpha 64 leaves 255 - 64 = 191 of the white in each channel; the second pixel
        // is wholly transparent, so its green vanishes.
        QImage half(2, 1, QImage::Format_ARGB32);
        half.setPixel(0, 0, qRgba(0, 0, 0, 64));
        half.setPixel(1, 0, qRgba(0, 160, 0, 0));
        QTest::newRow("a PNG picture with transparency named .bmp")
            << encoded(half, "PNG") << QList<QRgb>{qRgb(191, 191, 191), qRgb(255, 255, 255)};
    }
    void picturesWithAnAlphaChannelAreReadOverWhite()
    {
        QFETCH(QByteArray, content);
        QFETCH(QList<QRgb>, shown);
        const QString path = m_dir.filePath(QStringLiteral("alpha.bmp"));
        QFile file(path);
        QVERIFY(file.open(QIODevice::WriteOnly));
        file.write(content);
        file.close();
        QImage read;
        QCOMPARE(failureNumber([&] { read = PictureLoad::loadPictureFile(path); }), 0);
        // Blending has to be finished when the picture is returned: a result that still had an
        // alpha channel would blend once more when painted.
        QVERIFY(!read.hasAlphaChannel());
        QCOMPARE(read.size(), QSize(int(shown.size()), 1));
        for (int x = 0; x < read.width(); ++x) {
            const QRgb seen = read.pixel(x, 0);
            const QRgb want = shown[x];
            // Each colour may be off by one, as blending can round either way, but alpha must be
            // exactly 255. The message gives both colours in hexadecimal.
            QVERIFY2(qAbs(qRed(seen) - qRed(want)) <= 1 && qAbs(qGreen(seen) - qGreen(want)) <= 1 &&
                         qAbs(qBlue(seen) - qBlue(want)) <= 1 && qAlpha(seen) == 255,
                     qPrintable(QStringLiteral("pixel %1 is %2, not %3")
                                    .arg(x)
                                    .arg(seen, 8, 16, QLatin1Char('0'))
                                    .arg(want, 8, 16, QLatin1Char('0'))));
        }
    }

    // No test writes this name into the shared folder. A missing file has its own number, 53, so
    // that it can be told from a file that is there but holds no usable picture, 481.
    void aMissingFileIsNotFound()
    {
        QCOMPARE(failureNumber([this] {
                     PictureLoad::loadPictureFile(m_dir.filePath(QStringLiteral("gone.bmp")));
                 }),
                 53);
    }
};

// Runs without a window system: images can be loaded, saved and painted on with a plain core
// application. The moc output is included below because the Q_OBJECT class is defined in this
// source file and not in a header.
QTEST_GUILESS_MAIN(TestLessons)
#include "tst_lessons.moc"
