/*
 * Renders the whole set of pictures into one temporary folder and checks what was written: file
 * formats, sizes, palette, flags, cursor, slider parts and the calm areas that text is put on.
 * initTestCase fills that folder before any test runs; later tests read the files back through
 * path() and share them, so no test may change them. Other tests pass small images made on the
 * spot to encodeGif and encodeCursor, or ask the drawing functions directly and compare their
 * answer with the file. The drawings' sources are found through an environment variable, and
 * nothing else runs if they are not there.
 */
#include "app/langtable.h"
#include "base/artcolors.h"
#include "genart/curwriter.h"
#include "genart/gifwriter.h"
#include "genart/pictures.h"

#include <QBuffer>
#include <QDir>
#include <QFile>
#include <QImageReader>
#include <QRandomGenerator>
#include <QSet>
#include <QTemporaryDir>
#include <QtTest>

#include <array>
#include <stdexcept>

namespace {

QString artSources()
{
    // With the variable unset, QDir stands for the working directory, so the path is then looked
    // up from there.
    return QDir(qEnvironmentVariable("MALVORA_SOURCE_DIR")).filePath("resources/art");
}

// A file that cannot be opened gives an empty array instead of an error; files() then fails on it
// because an empty array starts with no signature.
QByteArray fileBytes(const QString &path)
{
    QFile file(path);
    if (!file.open(QIODevice::ReadOnly))
        return {};
    return file.readAll();
}

// Reads a number stored lowest byte first. The caller must make sure that offset + size lies
// within the bytes, and size may be at most 4 to fit the result.
quint32 littleEndian(const QByteArray &bytes, int offset, int size)
{
    quint32 value = 0;
    // Goes from the highest byte down: the bytes 18 00 (hex) give 0, then 0 * 256 + 24 = 24. The
    // cast to quint8 matters where char is signed, as a byte of 0x80 or more would otherwise set
    // all the bits above it.
    for (int i = size - 1; i >= 0; --i)
        value = (value << 8) | quint8(bytes.at(offset + i));
    return value;
}

// Decodes with Qt's reader, so that encodeGif is judged by code other than its own. Data that
// cannot be read gives a null image, whose size of 0 x 0 then fails the caller's comparison.
QImage decodeGif(const QByteArray &bytes)
{
    QBuffer buffer;
    // QBuffer refuses new data while it is open, so this comes before open().
    buffer.setData(bytes);
    buffer.open(QIODevice::ReadOnly);
    QImageReader reader(&buffer, "gif");
    return reader.read();
}

// Brightness from 0 to 255, with alpha ignored. The weights add up to 1000, so a grey keeps its
// own value; full red gives 255 * 299 / 1000 = 76, rounded down.
int luminance(QRgb c)
{
    return (qRed(c) * 299 + qGreen(c) * 587 + qBlue(c) * 114) / 1000;
}

std::array<int, 3> channels(QRgb c)
{
    return {qRed(c), qGreen(c), qBlue(c)};
}

// Rows and columns count from 1, as in pictures::paletteColor. Row 3, column 6 starts at (125, 44)
// and has its centre pixel at (137, 54).
QRect swatch(int row, int column)
{
    return QRect((column - 1) * 25, (row - 1) * 22, 25, 22);
}

} // namespace

// Qt Test calls the private slots in the order they are declared, with initTestCase first; a slot
// ending in _data supplies the rows for the slot of the same name and runs before it.
class TestPictures : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();

    void files_data();
    void files();
    void bitmapsAre24BitUncompressed_data();
    void bitmapsAre24BitUncompressed();
    void renderingIsDeterministic();
    void failuresAreReported();

    void gridHasOnlyItsLines();

    void paletteTellingColours_data();
    void paletteTellingColours();
    void paletteSwatchesAreFlatAndDistinct();
    void paletteRowsFollowTheirRule();

    void gifRoundTrip_data();
    void gifRoundTrip();
    void gifRejectsWhatItCannotStore_data();
    void gifRejectsWhatItCannotStore();

    void cursorReadsBackAsPencil();
    void cursorFileHeader();
    void cursorRejectsWhatItCannotStore();

    void flagColours_data();
    void flagColours();
    void unionFlagIsCounterchanged();

    void startPictureKeepsItsTextAreasCalm_data();
    void startPictureKeepsItsTextAreasCalm();
    void logosDifferByLanguage();
    void sliderParts();

private:
    QString path(const QString &name) const { return m_dir.filePath(name); }

    // Holds the one set of rendered pictures and is deleted with the test object. Tests that need
    // another output folder make their own.
    QTemporaryDir m_dir;
};

// A failure here makes Qt Test skip all the test functions, so a wrong source path shows up as one
// clear message and not as many missing pictures.
void TestPictures::initTestCase()
{
    QVERIFY(m_dir.isValid());
    QVERIFY2(QFile::exists(QDir(artSources()).filePath("start.svg")),
             "MALVORA_SOURCE_DIR must point at the source tree");
    renderPictures(artSources(), m_dir.path());
}

void TestPictures::files_data()
{
    QTest::addColumn<QString>("name");
    QTest::addColumn<QByteArray>("magic");
    QTest::addColumn<QSize>("size");
    // What hasAlphaChannel() must say once the file is loaded.
    QTest::addColumn<bool>("alpha");

    const QByteArray jpeg("\xFF\xD8\xFF", 3);
    const QByteArray png("\x89PNG\r\n\x1A\n", 8);
    const QByteArray bmp("BM");
    QTest::newRow("drawing window background")
        << "art/background.jpg" << jpeg << QSize(1024, 768) << false;
    QTest::newRow("German logo") << "art/logo0.jpg" << jpeg << QSize(585, 67) << false;
    QTest::newRow("logo of the other languages")
        << "art/logo1.jpg" << jpeg << QSize(585, 67) << false;
    // One row per entry of the language table, with the name taken from the table itself: a
    // language added there needs a rendered flag of 32 x 20 under that name.
    for (const LangTable::Language &language : LangTable::kLanguages) {
        const QString name = LangTable::flagPicture(language.index);
        QTest::newRow(qPrintable(name)) << name << png << QSize(32, 20) << false;
    }
    QTest::newRow("start picture") << "art/start.bmp" << bmp << QSize(356, 330) << false;
    QTest::newRow("lesson window texture") << "art/texture.jpg" << jpeg << QSize(527, 471) << false;
    QTest::newRow("palette picture") << "art/palette.bmp" << bmp << QSize(475, 132) << false;
    QTest::newRow("palette window background")
        << "art/colorbg.jpg" << jpeg << QSize(609, 239) << false;
    QTest::newRow("slider rail") << "art/rail.png" << png << QSize(18, 133) << false;
    QTest::newRow("slider knob") << "art/knob.png" << png << QSize(16, 16) << true;
    QTest::newRow("grid overlay") << "art/grid.gif" << QByteArray("GIF89a") << QSize(400, 300)
                                  << true;
    // The length has to be given: the signature begins with a zero byte, so without it the array
    // would be empty, and every file starts with an empty array.
    QTest::newRow("pencil cursor")
        << "cursor/101.cur" << QByteArray("\0\0\2\0", 4) << QSize(32, 32) << true;
}

void TestPictures::files()
{
    QFETCH(QString, name);
    QFETCH(QByteArray, magic);
    QFETCH(QSize, size);
    QFETCH(bool, alpha);

    // Checked on the raw bytes because QImage also looks at a file's content to find the format,
    // and would load a PNG saved under a .jpg name.
    QVERIFY(fileBytes(path(name)).startsWith(magic));
    const QImage image(path(name));
    QVERIFY2(!image.isNull(), qPrintable(name));
    QCOMPARE(image.size(), size);
    QCOMPARE(image.hasAlphaChannel(), alpha);
}

void TestPictures::bitmapsAre24BitUncompressed_data()
{
    QTest::addColumn<QString>("name");
    QTest::newRow("palette") << "art/palette.bmp";
    QTest::newRow("start picture") << "art/start.bmp";
}

void TestPictures::bitmapsAre24BitUncompressed()
{
    QFETCH(QString, name);
    const QByteArray bytes = fileBytes(path(name));
    // 14 bytes of file header and 40 of picture header come before the pixels. This also keeps the
    // two reads below inside the array.
    QVERIFY(bytes.size() > 54);
    QCOMPARE(littleEndian(bytes, 28, 2), 24u); // bits per pixel
    QCOMPARE(littleEndian(bytes, 30, 4), 0u);  // no compression
}

// Renders a second time into a fresh folder and compares byte for byte, so a time stamp, a random
// seed or an unordered container that affects the output would show up here.
void TestPictures::renderingIsDeterministic()
{
    QTemporaryDir again;
    QVERIFY(again.isValid());
    renderPictures(artSources(), again.path());
    int compared = 0;
    for (const QString &folder : {QString("art"), QString("cursor")}) {
        const QDir first(path(folder));
        const QStringList names = first.entryList(QDir::Files);
        // Without this an empty folder would pass, as the loop would compare nothing.
        QVERIFY(!names.isEmpty());
        for (const QString &name : names) {
            QVERIFY2(fileBytes(first.filePath(name)) ==
                         fileBytes(QDir(again.filePath(folder)).filePath(name)),
                     qPrintable(name));
            ++compared;
        }
    }
    // Eleven rows of files_data are not flags, which leaves six for the flag pictures. Whoever
    // adds or removes a rendered file must change this number too.
    QCOMPARE(compared, 17);
}

// renderPictures reports failure by throwing std::runtime_error. Both cases write into folders of
// their own, so the shared pictures stay as they are.
void TestPictures::failuresAreReported()
{
    // A file where the art folder should be, and a source folder without the start scene.
    QTemporaryDir dir;
    // A plain file with this name keeps a folder of the same name from being made.
    QFile blocker(dir.filePath("art"));
    QVERIFY(blocker.open(QIODevice::WriteOnly));
    blocker.close();
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, renderPictures(artSources(), dir.path()));

    QTemporaryDir emptySources;
    QTemporaryDir out;
    QVERIFY_THROWS_EXCEPTION(std::runtime_error, renderPictures(emptySources.path(), out.path()));
}

void TestPictures::gridHasOnlyItsLines()
{
    const QImage grid = QImage(path("art/grid.gif")).convertToFormat(QImage::Format_ARGB32);
    QCOMPARE(grid.size(), QSize(400, 300));
    // A line covers two pixels and starts at each multiple of 50 from 50 up to last: 50 and 51,
    // 100 and 101, and so on. The lower limit is needed because 0 and 1 also leave a remainder
    // below 2, yet the left and top edges carry no line.
    const auto onLine = [](int v, int last) { return v >= 50 && v <= last + 1 && v % 50 < 2; };
    // A pixel where two lines cross is counted once, which is why the crossings are subtracted in
    // the final sum: 4200 + 4000 - 140 = 8060.
    int linePixels = 0;
    for (int y = 0; y < grid.height(); ++y) {
        for (int x = 0; x < grid.width(); ++x) {
            const QRgb pixel = grid.pixel(x, y);
            if (onLine(x, 350) || onLine(y, 250)) {
                ++linePixels;
                if (pixel != qRgb(255, 182, 47))
                    QFAIL(qPrintable(
                        QString("line pixel (%1, %2) is %3").arg(x).arg(y).arg(pixel, 8, 16)));
            } else if (qAlpha(pixel) != 0) {
                QFAIL(qPrintable(QString("pixel (%1, %2) is not transparent").arg(x).arg(y)));
            }
        }
    }
    // 7 columns of 2 x 300 and 5 rows of 2 x 400, less their 7 x 5 crossings of 2 x 2.
    QCOMPARE(linePixels, 7 * 600 + 5 * 800 - 35 * 4);
}

void TestPictures::paletteTellingColours_data()
{
    QTest::addColumn<int>("row");
    QTest::addColumn<int>("column");
    QTest::addColumn<QColor>("colour");

    // These arrays and the two below run from row 1 to row 6, so row r is found at index r - 1.
    const int dark[] = {128, 102, 82, 57, 31, 9};
    const int light[] = {255, 228, 212, 190, 170, 148};
    const QColor red[] = {{254, 144, 143}, {254, 73, 71}, {241, 0, 1},
                          {186, 1, 2},     {124, 0, 1},   {63, 0, 1}};
    const QColor yellow[] = {{255, 255, 143}, {255, 255, 70}, {241, 240, 0},
                             {186, 186, 1},   {124, 124, 0},  {62, 62, 0}};
    for (int row = 1; row <= 6; ++row) {
        QTest::addRow("row %d, dark grey", row)
            << row << 1 << QColor(dark[row - 1], dark[row - 1], dark[row - 1]);
        QTest::addRow("row %d, light grey", row)
            << row << 2 << QColor(light[row - 1], light[row - 1], light[row - 1]);
        QTest::addRow("row %d, red", row) << row << 3 << red[row - 1];
        QTest::addRow("row %d, yellow", row) << row << 6 << yellow[row - 1];
    }
    // Row 3 holds the full hues, beginning with column 3 at index 0. The first entry therefore
    // repeats red[2] and the fourth repeats yellow[2]; a change to one must be made in the other.
    const QColor hues[] = {{241, 0, 1},   {240, 86, 0}, {240, 170, 1}, {241, 240, 0}, {172, 240, 1},
                           {85, 240, 0},  {1, 240, 86}, {0, 240, 169}, {0, 240, 239}, {0, 170, 240},
                           {0, 85, 240},  {0, 0, 239},  {85, 0, 241},  {169, 0, 239}, {240, 0, 241},
                           {240, 0, 171}, {239, 0, 85}};
    for (int column = 3; column <= 19; ++column) {
        QTest::newRow(qPrintable(QString("full hue of column %1").arg(column)))
            << 3 << column << hues[column - 3];
    }
}

void TestPictures::paletteTellingColours()
{
    QFETCH(int, row);
    QFETCH(int, column);
    QFETCH(QColor, colour);
    const QImage palette(path("art/palette.bmp"));
    // The colour is expected both in the saved bitmap and from paletteColor, so the picture and
    // the function cannot drift apart. BMP keeps colours exactly, so no tolerance is needed.
    QCOMPARE(palette.pixelColor(swatch(row, column).center()), colour);
    QCOMPARE(QColor(pictures::paletteColor(row, column)), colour);
}

void TestPictures::paletteSwatchesAreFlatAndDistinct()
{
    const QImage palette(path("art/palette.bmp"));
    QCOMPARE(palette.size(), QSize(19 * 25, 6 * 22));
    // A set drops duplicates: it reaches 19 * 6 = 114 entries only if no two swatches share a
    // colour.
    QSet<QRgb> seen;
    for (int row = 1; row <= 6; ++row) {
        for (int column = 1; column <= 19; ++column) {
            const QRect r = swatch(row, column);
            const QRgb centre = palette.pixel(r.center());
            for (int y = r.top(); y <= r.bottom(); ++y) {
                for (int x = r.left(); x <= r.right(); ++x) {
                    // QFAIL under a condition, since it can name the swatch and the pixel that
                    // differ.
                    if (palette.pixel(x, y) != centre)
                        QFAIL(qPrintable(QString("swatch row %1 column %2 is not flat at (%3, %4)")
                                             .arg(row)
                                             .arg(column)
                                             .arg(x)
                                             .arg(y)));
                }
            }
            seen.insert(centre);
        }
    }
    QCOMPARE(seen.size(), 19 * 6);
}

void TestPictures::paletteRowsFollowTheirRule()
{
    // Factors for rows 4, 5 and 6, applied to the full hue of row 3.
    const double scales[] = {0.78, 0.52, 0.26};
    // Starts at column 3 because columns 1 and 2 are greys and have no hue to scale.
    for (int column = 3; column <= 19; ++column) {
        const QRgb full = pictures::paletteColor(3, column);
        // Lighter rows only add white: no channel falls below the full hue, and row 1 is paler.
        const QRgb pale = pictures::paletteColor(1, column);
        const QRgb tint = pictures::paletteColor(2, column);
        for (int i = 0; i < 3; ++i) {
            QVERIFY(channels(tint)[i] >= channels(full)[i]);
            QVERIFY(channels(pale)[i] >= channels(tint)[i]);
        }
        QVERIFY(std::min({qRed(pale), qGreen(pale), qBlue(pale)}) > 130);
        // Darker rows scale every channel of the full hue alike.
        for (int row = 4; row <= 6; ++row) {
            const QRgb dark = pictures::paletteColor(row, column);
            for (int i = 0; i < 3; ++i) {
                const double expected = channels(full)[i] * scales[row - 4];
                // The tolerance is 7.65 steps of 255. For the red of column 3, row 4 expects 241 *
                // 0.78 = 187.98 and the table above has 186, which is well within it.
                QVERIFY2(std::abs(channels(dark)[i] - expected) <= 0.03 * 255,
                         qPrintable(QString("row %1 column %2").arg(row).arg(column)));
            }
        }
    }
    // Every column runs from light at the top to dark at the bottom.
    for (int column = 1; column <= 19; ++column) {
        // Starts at row 2, as each row is compared with the one above it. Equal brightness fails
        // too.
        for (int row = 2; row <= 6; ++row) {
            QVERIFY(luminance(pictures::paletteColor(row, column)) <
                    luminance(pictures::paletteColor(row - 1, column)));
        }
    }
}

void TestPictures::gifRoundTrip_data()
{
    QTest::addColumn<QSize>("size");
    QTest::addColumn<int>("colours");
    // The index made fully transparent, or -1 for none.
    QTest::addColumn<int>("transparentIndex");
    QTest::addColumn<bool>("noisy");

    // A GIF colour table has at least two entries, so even a single colour has to be padded.
    QTest::newRow("one pixel of one colour") << QSize(1, 1) << 1 << -1 << false;
    QTest::newRow("two colours, the first transparent") << QSize(40, 30) << 2 << 0 << true;
    QTest::newRow("three colours in a table padded to four") << QSize(7, 3) << 3 << -1 << true;
    QTest::newRow("odd size, transparency in the middle of the table")
        << QSize(257, 5) << 17 << 9 << true;
    QTest::newRow("one column") << QSize(1, 300) << 5 << -1 << true;
    // 129 is one more than 7 bits can number, so this is the smallest count that needs the full
    // table of 256.
    QTest::newRow("129 colours, codes of 8 bits and more") << QSize(33, 65) << 129 << 128 << true;
    QTest::newRow("all 256 colours, smooth bands") << QSize(256, 64) << 256 << -1 << false;
    // GIF codes end at 12 bits, that is 4096 entries; 120000 random pixels need far more than
    // that.
    QTest::newRow("long noisy stream that resets the code table")
        << QSize(400, 300) << 256 << 0 << true;
    QTest::newRow("long runs of one colour") << QSize(1000, 200) << 2 << -1 << false;
}

void TestPictures::gifRoundTrip()
{
    QFETCH(QSize, size);
    QFETCH(int, colours);
    QFETCH(int, transparentIndex);
    QFETCH(bool, noisy);

    QImage image(size, QImage::Format_Indexed8);
    QList<QRgb> table;
    // Blue is 255 - i and so differs for every index up to 255; a wrong index can thus never pass
    // as the right colour. Index 2, for example, gives (134, 76, 253).
    for (int i = 0; i < colours; ++i)
        table.append(qRgb((i * 67) % 256, (i * 151 + 30) % 256, (255 - i) % 256));
    if (transparentIndex >= 0)
        table[transparentIndex] = qRgba(0, 0, 0, 0);
    image.setColorTable(table);
    // Seeded from the size, so a row has the same pixels on every run and a failure can be
    // repeated.
    QRandomGenerator rng(size.width() * 1000 + size.height());
    for (int y = 0; y < size.height(); ++y) {
        // Fetched for each row because QImage pads its lines to multiples of four bytes: a row 257
        // pixels wide takes 260.
        uchar *line = image.scanLine(y);
        for (int x = 0; x < size.width(); ++x)
            line[x] = uchar(noisy ? rng.bounded(colours) : ((x / 3 + y / 5) % colours));
    }

    const QByteArray gif = encodeGif(image);
    QVERIFY(gif.startsWith("GIF89a"));
    // The semicolon is the byte that ends a GIF stream; without it the file would be cut short.
    QVERIFY(gif.endsWith(";"));
    const QImage decoded = decodeGif(gif);
    QCOMPARE(decoded.size(), size);
    // Both sides are turned into plain colours, since the decoder is free to return another pixel
    // format than the indexed one that went in.
    const QImage expected = image.convertToFormat(QImage::Format_ARGB32);
    const QImage actual = decoded.convertToFormat(QImage::Format_ARGB32);
    for (int y = 0; y < size.height(); ++y) {
        for (int x = 0; x < size.width(); ++x) {
            const QRgb want = expected.pixel(x, y);
            const QRgb got = actual.pixel(x, y);
            // Where the source is transparent only the alpha counts, as the colour behind it is
            // never seen. Everywhere else the colour must match exactly.
            const bool same = qAlpha(want) == 0 ? qAlpha(got) == 0 : got == want;
            if (!same)
                QFAIL(qPrintable(QString("pixel (%1, %2): %3 instead of %4")
                                     .arg(x)
                                     .arg(y)
                                     .arg(got, 8, 16)
                                     .arg(want, 8, 16)));
        }
    }
}

void TestPictures::gifRejectsWhatItCannotStore_data()
{
    QTest::addColumn<QImage>("image");

    QTest::newRow("no image") << QImage();
    QImage rgb(4, 4, QImage::Format_RGB32);
    rgb.fill(Qt::red);
    QTest::newRow("not indexed") << rgb;
    QImage noTable(4, 4, QImage::Format_Indexed8);
    noTable.setColorTable({});
    // A new QImage has undefined pixels, so each image here is filled to leave just the one
    // intended reason for its rejection.
    noTable.fill(0);
    QTest::newRow("no colour table") << noTable;
    QImage outside(4, 4, QImage::Format_Indexed8);
    outside.setColorTable({qRgb(0, 0, 0), qRgb(255, 255, 255)});
    outside.fill(0);
    // Puts index 7 at (3, 2) while the table has only 0 and 1. It is written straight into the
    // line because setPixel refuses an index outside the table.
    outside.scanLine(2)[3] = 7;
    QTest::newRow("index outside the colour table") << outside;
}

// The encoder signals an image it cannot store with an empty array; it does not throw as
// renderPictures does.
void TestPictures::gifRejectsWhatItCannotStore()
{
    QFETCH(QImage, image);
    QVERIFY(encodeGif(image).isEmpty());
}

void TestPictures::cursorReadsBackAsPencil()
{
    const QImage cursor(path("cursor/101.cur"));
    QCOMPARE(cursor.size(), QSize(32, 32));
    QVERIFY(cursor.hasAlphaChannel());
    // The tip lies in the top left corner, the same pixel that cursorFileHeader expects as the hot
    // spot.
    QCOMPARE(qAlpha(cursor.pixel(0, 0)), 255);
    QVERIFY2(luminance(cursor.pixel(0, 0)) < 100, "the tip is dark");
    for (const QPoint corner : {QPoint(31, 31), QPoint(31, 0), QPoint(0, 31)})
        QCOMPARE(qAlpha(cursor.pixel(corner)), 0);

    // What Qt reads is exactly the drawn pencil, pixel for pixel.
    const QImage drawn = pictures::pencilCursor();
    QSet<QRgb> colours;
    for (int y = 0; y < 32; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb want = drawn.pixel(x, y);
            const QRgb got = cursor.pixel(x, y);
            // Alpha is compared for every pixel but colour only for visible ones, because the file
            // stores black under the mask whatever the drawing holds there.
            QCOMPARE(qAlpha(got), qAlpha(want));
            if (qAlpha(want) != 0) {
                QCOMPARE(got, want);
                colours.insert(got);
            }
        }
    }
    QVERIFY(colours.size() >= 6);
    QVERIFY(colours.size() <= 15); // the sixteenth is the black under the mask
}

void TestPictures::cursorFileHeader()
{
    // Positions below 22 lie in the 6 bytes of file header and the single directory entry of 16
    // bytes. Later ones are counted from offset, where the picture's own header starts.
    const QByteArray bytes = fileBytes(path("cursor/101.cur"));
    QCOMPARE(littleEndian(bytes, 2, 2), 2u); // a cursor
    QCOMPARE(littleEndian(bytes, 4, 2), 1u); // one picture
    QCOMPARE(quint8(bytes.at(6)), quint8(32));
    QCOMPARE(quint8(bytes.at(7)), quint8(32));
    QCOMPARE(quint8(bytes.at(8)), quint8(16));
    QCOMPARE(littleEndian(bytes, 10, 2), 0u); // hot spot x
    QCOMPARE(littleEndian(bytes, 12, 2), 0u); // hot spot y
    const quint32 offset = littleEndian(bytes, 18, 4);
    // The stated data size must reach exactly to the end of the file, with nothing missing and
    // nothing left over.
    QCOMPARE(littleEndian(bytes, 14, 4), quint32(bytes.size()) - offset);
    QCOMPARE(littleEndian(bytes, offset + 8, 4), 64u); // colour rows and mask rows
    QCOMPARE(littleEndian(bytes, offset + 14, 2), 4u); // bits per pixel
    // 40 header, 16 colours, 32 rows of 16 colour bytes and of 4 mask bytes.
    QCOMPARE(bytes.size() - qsizetype(offset), 40 + 64 + 32 * 16 + 32 * 4);
}

void TestPictures::cursorRejectsWhatItCannotStore()
{
    QImage many(32, 32, QImage::Format_ARGB32);
    many.fill(Qt::transparent);
    // Seventeen different reds, from black at i = 0 to 160 at i = 16: one more than a table of 4
    // bits can hold.
    for (int i = 0; i < 17; ++i)
        many.setPixel(i, 0, qRgb(i * 10, 0, 0));
    QVERIFY(encodeCursor(many, QPoint(0, 0)).isEmpty());
    // Clearing the last one leaves sixteen visible colours, black among them, which just fit. The
    // pair of checks pins the limit from both sides.
    many.setPixel(16, 0, qRgba(0, 0, 0, 0));
    QVERIFY(!encodeCursor(many, QPoint(0, 0)).isEmpty());
    // The hot spot must lie within the picture, so 31 is the last valid position.
    QVERIFY(encodeCursor(many, QPoint(32, 0)).isEmpty());
    QVERIFY(encodeCursor(QImage(), QPoint(0, 0)).isEmpty());
}

void TestPictures::flagColours_data()
{
    // The number in the flag's file name, as flagColours builds it.
    QTest::addColumn<int>("index");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QColor>("colour");

    const QColor white(255, 255, 255);
    QTest::newRow("Germany, black band") << 0 << QPoint(16, 3) << QColor(0, 0, 0);
    QTest::newRow("Germany, red band") << 0 << QPoint(16, 10) << QColor(221, 0, 0);
    QTest::newRow("Germany, gold band") << 0 << QPoint(16, 17) << QColor(255, 206, 0);
    // A third of 20 rows ends at 6.67. The centre of row 6 is at 6.5, so that row must still be
    // pure black, with no blending into the red.
    QTest::newRow("Germany, bands of a third") << 0 << QPoint(0, 6) << QColor(0, 0, 0);
    QTest::newRow("United Kingdom, upright of the cross")
        << 1 << QPoint(16, 1) << QColor(200, 16, 46);
    QTest::newRow("United Kingdom, bar of the cross") << 1 << QPoint(1, 10) << QColor(200, 16, 46);
    QTest::newRow("United Kingdom, border of the cross") << 1 << QPoint(13, 2) << white;
    QTest::newRow("United Kingdom, blue above the hoist diagonal")
        << 1 << QPoint(9, 1) << QColor(1, 33, 105);
    QTest::newRow("United Kingdom, blue below the fly diagonal")
        << 1 << QPoint(30, 5) << QColor(1, 33, 105);
    const QColor blue(0, 106, 167);
    const QColor yellow(254, 204, 0);
    QTest::newRow("Sweden, blue at the hoist") << 2 << QPoint(4, 3) << blue;
    // Together with the blue expected in column 9, this places the left edge of the upright near
    // column 10, well before the middle of the flag at 16.
    QTest::newRow("Sweden, upright left of centre") << 2 << QPoint(11, 2) << yellow;
    QTest::newRow("Sweden, crossing") << 2 << QPoint(12, 10) << yellow;
    QTest::newRow("Sweden, bar in the fly") << 2 << QPoint(30, 9) << yellow;
    QTest::newRow("Sweden, blue in the lower fly") << 2 << QPoint(25, 16) << blue;
    QTest::newRow("Sweden, blue between hoist and upright") << 2 << QPoint(9, 2) << blue;
    QTest::newRow("Italy, green hoist") << 3 << QPoint(5, 10) << QColor(0, 146, 70);
    QTest::newRow("Italy, white middle") << 3 << QPoint(16, 10) << white;
    QTest::newRow("Italy, red fly") << 3 << QPoint(27, 10) << QColor(206, 43, 55);
    QTest::newRow("Spain, red top") << 4 << QPoint(25, 2) << QColor(170, 21, 27);
    QTest::newRow("Spain, yellow middle") << 4 << QPoint(25, 10) << QColor(241, 191, 0);
    QTest::newRow("Spain, red bottom") << 4 << QPoint(25, 17) << QColor(170, 21, 27);
    QTest::newRow("France, blue hoist") << 6 << QPoint(5, 10) << QColor(0, 38, 84);
    QTest::newRow("France, white middle") << 6 << QPoint(16, 10) << white;
    QTest::newRow("France, red fly") << 6 << QPoint(27, 10) << QColor(237, 41, 57);
}

void TestPictures::flagColours()
{
    QFETCH(int, index);
    QFETCH(QPoint, point);
    QFETCH(QColor, colour);
    const QImage flag(path(QString("art/flag%1.png").arg(index)));
    QCOMPARE(flag.pixelColor(point), colour);
}

void TestPictures::unionFlagIsCounterchanged()
{
    // In each quarter, the red of the saltire lies to one turning side of the diagonal: below it
    // at the hoist (broad white uppermost), above it in the fly.
    const QImage flag(path("art/flag1.png"));
    // Average height of the red in one column, weighted by how far red exceeds blue. White and the
    // flag's blue weigh nothing, pure red weighs 200 - 46 = 154, and blended edge pixels count in
    // part. Only rows 0 to 6 are read, which stay clear of the red bar of the cross. A column
    // without red gives -1.
    const auto redRowCentre = [&flag](int x) {
        double sum = 0;
        double weight = 0;
        for (int y = 0; y < 7; ++y) {
            const QRgb c = flag.pixel(x, y);
            const double red = std::max(0, qRed(c) - qBlue(c));
            sum += red * (y + 0.5);
            weight += red;
        }
        return weight > 0 ? sum / weight : -1.0;
    };
    for (int x = 3; x <= 9; ++x) {
        // Height at which the diagonal of the 32 x 20 flag passes the middle of this column: 2.19
        // for x = 3 and 5.94 for x = 9. The mirrored column 31 - x meets the other diagonal at the
        // same height.
        const double diagonal = (x + 0.5) * 20.0 / 32.0;
        QVERIFY2(redRowCentre(x) > diagonal, qPrintable(QString("hoist column %1").arg(x)));
        const int fly = 31 - x;
        // The check for >= 0 is needed here, as the -1 for no red would pass as lying above the
        // diagonal. At the hoist the same -1 fails by itself.
        QVERIFY2(redRowCentre(fly) >= 0 && redRowCentre(fly) < diagonal,
                 qPrintable(QString("fly column %1").arg(fly)));
    }
    // The whole flag looks the same turned upside down (to within the rounding of its edges).
    for (int y = 0; y < 20; ++y) {
        for (int x = 0; x < 32; ++x) {
            const QRgb a = flag.pixel(x, y);
            // The partner after half a turn: (0, 0) is compared with (31, 19). The limit of 12
            // applies to the three channel differences added together.
            const QRgb b = flag.pixel(31 - x, 19 - y);
            QVERIFY2(std::abs(qRed(a) - qRed(b)) + std::abs(qGreen(a) - qGreen(b)) +
                             std::abs(qBlue(a) - qBlue(b)) <=
                         12,
                     qPrintable(QString("(%1, %2)").arg(x).arg(y)));
        }
    }
}

void TestPictures::startPictureKeepsItsTextAreasCalm_data()
{
    QTest::addColumn<QRect>("area");
    // Lower limit for the luminance of the darkest pixel in the area.
    QTest::addColumn<int>("lightest");
    QTest::newRow("title") << QRect(56, 80, 249, 41) << 225;
    QTest::newRow("web link") << QRect(56, 167, 209, 17) << 225;
    QTest::newRow("flags") << QRect(280, 232, 64, 68) << 200;
    QTest::newRow("OK button") << QRect(184, 264, 61, 28) << 200;
}

void TestPictures::startPictureKeepsItsTextAreasCalm()
{
    QFETCH(QRect, area);
    QFETCH(int, lightest);
    const QImage start(path("art/start.bmp"));
    // Both start at the opposite end of the range, so the first pixel read replaces them.
    int darkest = 255;
    int brightest = 0;
    // bottom() and right() belong to the rectangle, hence <=. The title area covers rows 80 to
    // 120.
    for (int y = area.top(); y <= area.bottom(); ++y) {
        for (int x = area.left(); x <= area.right(); ++x) {
            darkest = std::min(darkest, luminance(start.pixel(x, y)));
            brightest = std::max(brightest, luminance(start.pixel(x, y)));
        }
    }
    QVERIFY2(darkest >= lightest, qPrintable(QString("darkest pixel %1").arg(darkest)));
    // Brightness alone is not enough, since text also needs an even ground: if the darkest pixel
    // is 200, the brightest may be 230 at most.
    QVERIFY2(brightest - darkest <= 30,
             qPrintable(QString("contrast %1").arg(brightest - darkest)));
}

void TestPictures::logosDifferByLanguage()
{
    const QImage german(path("art/logo0.jpg"));
    const QImage other(path("art/logo1.jpg"));
    QCOMPARE(german.size(), other.size());
    QVERIFY(german != other);
    // The name on the left is the same in both; only the tagline differs.
    const QRect name(0, 0, 250, 67);
    // Compares the drawn pictures and not the saved files, so the losses of JPEG play no part and
    // equality can be exact.
    QCOMPARE(pictures::logo(0).copy(name), pictures::logo(1).copy(name));
    // Columns 300 to 584, up to the right edge. The strip from 250 to 299 is in neither
    // comparison.
    QVERIFY(pictures::logo(0).copy(300, 0, 285, 67) != pictures::logo(1).copy(300, 0, 285, 67));
}

void TestPictures::sliderParts()
{
    const QImage rail(path("art/rail.png"));
    const QColor beige(ArtColors::kGold);
    // Row 66 is the middle of the 133 rows, and columns 1 and 16 mirror each other in a width of
    // 18. Column 9 between them has to be clearly darker, by more than 40.
    QCOMPARE(rail.pixelColor(1, 66), beige);
    QCOMPARE(rail.pixelColor(16, 66), beige);
    QVERIFY(luminance(rail.pixel(9, 66)) < luminance(beige.rgb()) - 40);

    const QImage knob = QImage(path("art/knob.png")).convertToFormat(QImage::Format_ARGB32);
    for (const QPoint corner : {QPoint(15, 0), QPoint(15, 15)})
        QCOMPARE(qAlpha(knob.pixel(corner)), 0);
    QCOMPARE(qAlpha(knob.pixel(6, 8)), 255);
    QVERIFY(luminance(knob.pixel(6, 8)) > 200);
    // Pointing right: the opaque part reaches furthest right in its middle row.
    const auto reach = [&knob](int y) {
        int right = -1;
        for (int x = 0; x < 16; ++x) {
            if (qAlpha(knob.pixel(x, y)) > 128)
                right = x;
        }
        return right;
    };
    // The middle row must come within three columns of the right edge, while rows 2 and 13 stop by
    // column 4, so a round or square knob would fail.
    QVERIFY(reach(8) >= 13);
    QVERIFY(reach(2) <= 4);
    QVERIFY(reach(13) <= 4);
}

// The class with Q_OBJECT is declared in a .cpp file, so the code moc generates for it has to be
// included here; without it the program would not link.
QTEST_MAIN(TestPictures)
#include "tst_pictures.moc"
