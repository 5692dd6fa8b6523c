/*
 * Checks the palette reduction and the run-length encoder for 8-bit bitmaps, together and apart.
 * Pictures are built from colour functions, reduced with quantiseToPalette, encoded, and read back
 * by the strict decoder here and by Qt's own BMP reader. The file is compared with the reduced
 * picture and not with the source, so that colour loss in the reduction is not taken for a fault
 * in the encoding. The other tests look at one point each: the exact size of an encoded file, or
 * which colours the palette keeps. They share no state and can run in any order.
 */
#include "common/littleendian.h"
#include "genart/lessons.h"
#include "genart/rle8.h"

#include <QRandomGenerator>
#include <QtEndian>
#include <QtTest>

#include <algorithm>

namespace {

constexpr auto u32 = little32;
constexpr auto u16 = little16;

// A decoder stricter than any reader: every row is filled exactly, absolute runs hold 3 to 255
// pixels with their pad byte, no delta escapes, and the end-of-bitmap mark ends the data. Returns
// what is wrong, or an empty string with the picture in *decoded.
QString decodeStrictly(const QByteArray &file, QImage *decoded)
{
    // 54 is the 14-byte file header plus the 40-byte info header. With that many bytes present,
    // the fixed offsets read below, up to 46, lie inside the file.
    if (file.size() < 54 || !file.startsWith("BM"))
        return "no bitmap file header";
    const quint32 offset = u32(file, 10);
    const int width = int(u32(file, 18));
    const int height = int(u32(file, 22));
    const quint32 colours = u32(file, 46);
    if (u32(file, 2) != quint32(file.size()))
        return "bfSize is not the file size";
    if (u32(file, 14) != 40)
        return "not a BITMAPINFOHEADER";
    if (u16(file, 26) != 1 || u16(file, 28) != 8 || u32(file, 30) != 1)
        return "not 8 bits per pixel with BI_RLE8";
    // The range is tested first, so 4 * colours cannot overflow. A count of 0, which the format
    // allows as a short form for a full palette, is refused. One colour gives an offset of 58, 256
    // colours give 1078.
    if (colours < 1 || colours > 256 || offset != 54 + 4 * colours)
        return "biClrUsed does not match the palette";
    if (u32(file, 34) != quint32(file.size()) - offset)
        return "biSizeImage is not the size of the encoded pixels";
    if (width <= 0 || height <= 0)
        return "not a bottom-up picture";

    // The pixels start out unset. Success is reported only after each row has been filled to its
    // width, so none of them reaches the caller unset.
    QImage image(width, height, QImage::Format_Indexed8);
    QList<QRgb> palette;
    for (quint32 i = 0; i < colours; ++i) {
        const uchar *entry = reinterpret_cast<const uchar *>(file.constData()) + 54 + 4 * i;
        palette.append(qRgb(entry[2], entry[1], entry[0]));
    }
    image.setColorTable(palette);
    const uchar *data = reinterpret_cast<const uchar *>(file.constData());
    qsizetype at = offset;
    // The first encoded row is the bottom one, so row counts down to 0 while scanLine counts from
    // the top.
    int row = height - 1;
    int x = 0;
    // Writes one pixel and steps x on, testing only the index. The callers check beforehand that
    // the whole run fits the row; without that, the write would go past the end of the line.
    auto put = [&](uchar index) {
        if (index >= colours)
            return false;
        image.scanLine(row)[x++] = index;
        return true;
    };
    while (true) {
        if (at + 2 > file.size())
            return "the data ends without an end-of-bitmap mark";
        const int first = data[at];
        const int second = data[at + 1];
        at += 2;
        if (first > 0) {
            if (x + first > width)
                return QString("row %1: a run goes past the end of the row").arg(row);
            for (int i = 0; i < first; ++i) {
                if (!put(uchar(second)))
                    return "a colour index outside the palette";
            }
        } else if (second == 0 || second == 1) {
            if (x != width)
                return QString("row %1 ends after %2 of %3 pixels").arg(row).arg(x).arg(width);
            if (second == 1) {
                // The last row is closed by the end-of-bitmap mark alone. An end-of-line mark
                // before it would take row to -1 and be refused below.
                if (row != 0)
                    return QString("end of bitmap with %1 rows left").arg(row);
                if (at != file.size())
                    return "bytes after the end-of-bitmap mark";
                *decoded = image;
                return QString();
            }
            if (--row < 0)
                return "more rows than the height";
            x = 0;
        } else if (second == 2) {
            return "a delta escape";
        } else {
            // In absolute mode the indices follow one by one, padded to an even number of bytes: 7
            // pixels take 8 bytes, and so do 8. The counts 0 to 2 are taken by the marks above, so
            // the shortest such run is 3.
            const int padded = second + (second & 1);
            if (x + second > width || at + padded > file.size())
                return QString("row %1: an absolute run goes past the row or data").arg(row);
            for (int i = 0; i < second; ++i) {
                if (!put(data[at + i]))
                    return "a colour index outside the palette";
            }
            if ((second & 1) && data[at + second] != 0)
                return "an absolute run's pad byte is not zero";
            at += padded;
        }
    }
}

QImage rgbImage(int width, int height, const std::function<QRgb(int, int)> &colourAt)
{
    QImage image(width, height, QImage::Format_RGB32);
    for (int y = 0; y < height; ++y) {
        for (int x = 0; x < width; ++x)
            image.setPixel(x, y, colourAt(x, y));
    }
    return image;
}

QRgb shade(int i)
{
    // Red alone tells 256 shades apart, and all three parts repeat after that: shade(256) equals
    // shade(0). A picture made only of shades therefore always fits the palette.
    return qRgb(i % 256, (i * 7) % 256, 255 - i % 256);
}

int distinctColours(const QImage &image)
{
    QSet<QRgb> colours;
    const QImage rgb = image.convertToFormat(QImage::Format_RGB32);
    for (int y = 0; y < rgb.height(); ++y) {
        for (int x = 0; x < rgb.width(); ++x)
            colours.insert(rgb.pixel(x, y));
    }
    return int(colours.size());
}

const char kFixtureLesson[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>"
    "  <g id='paint'>"
    "    <linearGradient id='sky' x1='0' y1='0' x2='0' y2='1'>"
    "      <stop offset='0' stop-color='#5aa0e0'/><stop offset='1' stop-color='#f0f8ff'/>"
    "    </linearGradient>"
    "    <rect width='400' height='300' fill='url(#sky)'/>"
    "    <circle cx='200' cy='190' r='70' fill='#ffffff'/>"
    "    <rect x='160' y='40' width='80' height='50' fill='#c0392b'/>"
    "  </g>"
    "  <g id='step0' stroke-width='5'><circle cx='200' cy='190' r='70' fill='none' "
    "stroke='#333'/></g>"
    "  <g id='step1' stroke-width='5'><rect x='160' y='40' width='80' height='50' fill='none' "
    "stroke='#333'/></g>"
    "  <g id='step2' stroke-width='4'><path d='M130 190 Q200 240 270 190' fill='none' "
    "stroke='#333'/></g>"
    "  <g id='step3' stroke-width='4'><line x1='100' y1='100' x2='140' y2='160' stroke='#333'/></g>"
    "  <g id='step4' stroke-width='3'><circle cx='185' cy='170' r='5' fill='#333'/></g>"
    "</svg>";

} // namespace

class TestRle8 : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    // Qt Test finds the rows for roundTrip by the _data ending, so the two names have to change
    // together.
    void roundTrip_data();
    void roundTrip();
    void oneColourEncodesAsLongRuns();
    void quantiseKeepsTheMostFrequentColours();
    void quantiseMapsRareColoursToTheirNeighbour();
    void quantiseIgnoresPixelOrder();
    void quantiseLaysTransparencyOverWhite();
};

void TestRle8::roundTrip_data()
{
    QTest::addColumn<QImage>("image");
    // True where the reduction must leave every pixel as it was. False lifts only that one
    // comparison; the other checks hold for each row.
    QTest::addColumn<bool>("fitsPalette");

    const QRgb red = qRgb(228, 26, 28);
    const QRgb grey = qRgb(45, 45, 45);
    const auto alternating = [=](int x, int) { return x % 2 ? red : grey; };
    QTest::newRow("one colour") << rgbImage(400, 300, [](int, int) { return qRgb(250, 250, 250); })
                                << true;
    QTest::newRow("alternating pixels, odd absolute run") << rgbImage(7, 4, alternating) << true;
    QTest::newRow("alternating pixels, even absolute run") << rgbImage(8, 4, alternating) << true;
    QTest::newRow("three differing pixels, the shortest absolute run")
        << rgbImage(3, 2, [](int x, int) { return shade(x * 40); }) << true;
    // As an absolute run this would start with the bytes 0, 2, which is the delta escape, so each
    // pixel needs a run of its own.
    QTest::newRow("two differing pixels, too few for absolute mode")
        << rgbImage(2, 3, alternating) << true;
    // Row 0 has 300 grey and 400 red pixels, so both must be split, as 255 + 45 and 255 + 145. The
    // border moves one pixel to the right in each row.
    QTest::newRow("runs longer than 255")
        << rgbImage(700, 5, [=](int x, int y) { return x < 300 + y ? grey : red; }) << true;
    QTest::newRow("more than 255 differing pixels in a row")
        << rgbImage(600, 2, [](int x, int y) { return shade(x + y); }) << true;
    QTest::newRow("singles between runs")
        << rgbImage(50, 6, [=](int x, int y) { return (x + y) % 5 == 0 ? red : grey; }) << true;
    // A QImage line of 401 one-byte pixels takes 404 bytes, so the encoder has to stop at the
    // width and not at the end of the line. The picture below, 6 pixels in 8 bytes, asks the same.
    QTest::newRow("width not a multiple of four")
        << rgbImage(401, 9, [](int x, int y) { return shade((x / 3) * (y + 1)); }) << true;
    QTest::newRow("width two more than a multiple of four")
        << rgbImage(6, 5, [](int x, int y) { return shade(x * y); }) << true;
    QTest::newRow("one pixel wide") << rgbImage(1, 50, [](int, int y) { return shade(y); }) << true;
    QTest::newRow("one pixel high")
        << rgbImage(300, 1, [](int x, int) { return shade(x / 2); }) << true;
    QTest::newRow("one pixel") << rgbImage(1, 1, [](int, int) { return qRgb(1, 2, 3); }) << true;
    QTest::newRow("all 256 colours")
        << rgbImage(256, 4, [](int x, int) { return shade(x); }) << true;
    // The fixed seed gives the same picture on each run.
    QRandomGenerator random(7);
    QImage noisy = rgbImage(123, 17, [&](int, int) { return shade(int(random.bounded(20)) * 9); });
    QTest::newRow("random short runs") << noisy << true;
    QTest::newRow("more colours than the palette holds")
        << rgbImage(90, 40, [](int x, int y) { return qRgb(x * 2, y * 5, 128); }) << false;
    QTest::newRow("a rendered lesson strip")
        << renderLessonStrip(LessonSource::fromData(kFixtureLesson, "fixture.svg")) << false;
}

void TestRle8::roundTrip()
{
    QFETCH(QImage, image);
    QFETCH(bool, fitsPalette);

    const QImage indexed = quantiseToPalette(image);
    QCOMPARE(indexed.format(), QImage::Format_Indexed8);
    QCOMPARE(indexed.size(), image.size());
    QVERIFY(indexed.colorCount() <= 256);
    // No entry may be missing or spare: 20 colours give 20 entries, 3600 give 256.
    QCOMPARE(indexed.colorCount(), std::min(256, distinctColours(image)));
    const QImage expected = indexed.convertToFormat(QImage::Format_RGB32);
    if (fitsPalette)
        QCOMPARE(expected, image.convertToFormat(QImage::Format_RGB32));

    const QByteArray file = encodeRle8Bitmap(indexed);
    QCOMPARE(int(u32(file, 46)), indexed.colorCount());

    QImage decoded;
    const QString fault = decodeStrictly(file, &decoded);
    QVERIFY2(fault.isEmpty(), qPrintable(fault));
    QCOMPARE(decoded.convertToFormat(QImage::Format_RGB32), expected);

    QImage byQt;
    // A second, independent reader guards against a misreading of the format that the encoder and
    // the decoder above might share.
    QVERIFY(byQt.loadFromData(file, "BMP"));
    QCOMPARE(byQt.size(), image.size());
    QCOMPARE(byQt.convertToFormat(QImage::Format_RGB32), expected);
}

void TestRle8::oneColourEncodesAsLongRuns()
{
    // 400 pixels need two runs (255 + 145) per row; rows are separated by end-of-line marks.
    const QImage image = rgbImage(400, 300, [](int, int) { return qRgb(255, 255, 255); });
    const QByteArray file = rle8BitmapFrom(image);
    const quint32 encoded = u32(file, 34);
    // 1200 bytes of runs, 598 of end-of-line marks and the final 2 make 1800. With the headers and
    // one palette entry the file has 1858 bytes.
    QCOMPARE(encoded, quint32(300 * 4 + 299 * 2 + 2));
    QCOMPARE(file.size(), 54 + 4 + int(encoded));
}

void TestRle8::quantiseKeepsTheMostFrequentColours()
{
    // 300 colours; colour i covers 300 - i pixels, so colours 0 to 255 are the frequent ones.
    QImage image(300, 300, QImage::Format_RGB32);
    // Black stays below each column's colour, 0 + 1 + ... + 299 = 44850 pixels in all. That makes
    // it the most frequent colour, and it takes one of the 256 entries.
    image.fill(Qt::black);
    for (int i = 0; i < 300; ++i) {
        for (int y = 0; y < 300 - i; ++y)
            image.setPixel(i, y, qRgb(i % 256, i / 256 * 100 + 50, 200));
    }
    const QImage indexed = quantiseToPalette(image);
    QCOMPARE(indexed.colorCount(), 256);
    const QList<QRgb> palette = indexed.colorTable();
    QVERIFY(palette.contains(qRgb(0, 0, 0)));
    // With one entry gone to black, 255 are left for the columns, so the loop ends at colour 254.
    // Row 0 shows the column's colour even where the column is short.
    for (int i = 0; i < 255; ++i) {
        const QRgb colour = qRgb(i % 256, i / 256 * 100 + 50, 200);
        QVERIFY2(palette.contains(colour), qPrintable(QString("colour %1 is missing").arg(i)));
        QCOMPARE(indexed.pixel(i, 0), colour);
    }

    const QImage two = quantiseToPalette(image, 2);
    QCOMPARE(two.colorTable(), QList<QRgb>({qRgb(0, 0, 0), qRgb(0, 50, 200)}));
}

void TestRle8::quantiseMapsRareColoursToTheirNeighbour()
{
    // 256 well separated frequent colours, then one pixel each of a colour just beside one of them.
    QImage image(256, 11, QImage::Format_RGB32);
    // A grid with steps of 17 in red and green: frequent(18) is (34, 17, 128). The pixels of row
    // 10 differ from theirs by 3 in blue, far less than the 17 to the next grid colour, so the
    // nearest entry is never in doubt.
    const auto frequent = [](int i) { return qRgb((i % 16) * 17, (i / 16) * 17, 128); };
    for (int x = 0; x < 256; ++x) {
        for (int y = 0; y < 10; ++y)
            image.setPixel(x, y, frequent(x));
        const QRgb near = frequent(x);
        image.setPixel(x, 10, qRgb(qRed(near), qGreen(near), 131));
    }
    const QImage indexed = quantiseToPalette(image);
    QCOMPARE(indexed.colorCount(), 256);
    for (int x = 0; x < 256; ++x)
        QCOMPARE(indexed.pixel(x, 10), frequent(x));
}

void TestRle8::quantiseIgnoresPixelOrder()
{
    // Equal counts everywhere: the palette must not depend on where the colours lie.
    QImage forward(64, 8, QImage::Format_RGB32);
    QImage backward(64, 8, QImage::Format_RGB32);
    for (int i = 0; i < 512; ++i) {
        // Shades repeat after 256, so there are 256 colours here and all of them fit. What is
        // tested is the order of the entries, with many colours tied on the same count.
        const QRgb colour = shade(i % 300 + (i >= 300 ? 7 : 0));
        forward.setPixel(i % 64, i / 64, colour);
        // This is the picture turned by 180 degrees: (0, 0) goes to (63, 7). Mirroring it both
        // ways at the end turns it back.
        backward.setPixel(63 - i % 64, 7 - i / 64, colour);
    }
    const QImage a = quantiseToPalette(forward);
    const QImage b = quantiseToPalette(backward);
    QCOMPARE(a.colorTable(), b.colorTable());
    QCOMPARE(a.mirrored(true, true), b);
}

void TestRle8::quantiseLaysTransparencyOverWhite()
{
    QImage image(4, 1, QImage::Format_ARGB32);
    // Transparent black has to come out white; with the alpha merely dropped it would be black
    // like its neighbour.
    image.setPixel(0, 0, qRgba(0, 0, 0, 0));
    image.setPixel(1, 0, qRgba(0, 0, 0, 255));
    image.setPixel(2, 0, qRgba(255, 0, 0, 255));
    image.setPixel(3, 0, qRgba(0, 0, 0, 128));
    const QImage indexed = quantiseToPalette(image);
    QCOMPARE(indexed.pixel(0, 0), qRgb(255, 255, 255));
    QCOMPARE(indexed.pixel(1, 0), qRgb(0, 0, 0));
    QCOMPARE(indexed.pixel(2, 0), qRgb(255, 0, 0));
    // Black with alpha 128 over white gives 255 - 128 = 127, with one step either way left for
    // rounding.
    QVERIFY(qAbs(qRed(indexed.pixel(3, 0)) - 127) <= 1);
}

// Runs on a QCoreApplication, without a display. The include below has to stay, as a Q_OBJECT
// class defined in a .cpp file needs its generated code there.
QTEST_GUILESS_MAIN(TestRle8)
#include "tst_rle8.moc"
