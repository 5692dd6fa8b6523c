/*
 * Renders a small SVG lesson and checks single pixels, messages and written files against known
 * values, then checks the finished pictures built into the program. Most tests start from one
 * fixture string, edit it by text replacement and pass it to LessonSource::fromData, whose result
 * goes to the step or strip renderer. The file tests work in temporary folders, and those that run
 * the whole build also need MALVORA_SOURCE_DIR in the environment to find the shared artwork. A
 * slot ending in _data supplies the rows that the slot of the same name fetches by column name, so
 * the names and types in both must agree.
 */
#include "base/resources.h"
#include "genart/artbuild.h"
#include "genart/contactsheet.h"
#include "genart/lessons.h"
#include "genart/rle8.h"

#include <QFile>
#include <QTemporaryDir>
#include <QtEndian>
#include <QtTest>

namespace {

// Line groups in odd colours and shapes that test each rewriting rule; paint in soft colours
// with no pure green or blue in it.
const char kFixture[] =
    "<svg xmlns='http://www.w3.org/2000/svg' width='400' height='300' viewBox='0 0 400 300'>"
    " <title> Test picture </title>"
    " <g id='paint'><rect width='400' height='300' fill='#f0d060'/></g>"
    " <g id='step0' stroke-width='6'>"
    "  <circle cx='100' cy='100' r='40' fill='none' stroke='#00ff00'/></g>"
    " <g id='step1' stroke-width='20'>"
    "  <line x1='200' y1='50' x2='300' y2='50' stroke='#00ff00' stroke-linecap='butt'/></g>"
    " <g id='step2' stroke-width='10' stroke='#00ff00'>"
    "  <circle cx='60' cy='220' r='10' fill='#0000ff' stroke='none'/>"
    "  <circle cx='140' cy='220' r='10' fill='#0000ff'/></g>"
    " <g id='step3'><circle cx='250' cy='150' r='20'/></g>"
    " <g id='step4' stroke-width='8'>"
    "  <path d='M200 250 L350 250' style='stroke:#00ff00;fill:none'/></g>"
    "</svg>";

// Renames the id instead of cutting the group out, so the document stays well-formed and its
// shapes stay in place; only the lookup by id can fail.
QString withoutGroup(const QString &id)
{
    QString svg = kFixture;
    return svg.replace(QString("id='%1'").arg(id), "id='other'");
}

// Cuts one step out of a strip, where the steps lie one below the other from step 0 at the top.
// The conversion matters for strips loaded from 8-bit files: countPixels can only read 32-bit
// pixels.
QImage band(const QImage &strip, int step)
{
    const int height = strip.height() / kStepCount;
    return strip.copy(0, step * height, strip.width(), height)
        .convertToFormat(QImage::Format_RGB32);
}

// The lowest of the three channels decides, so a strong colour counts as well as a dark one: (255,
// 180, 60) is a line pixel, while white and the pale grey (200, 200, 200) are not. Dark or strong
// paint counts too, so the result means lines only in pictures without paint.
bool isLinePixel(QRgb pixel)
{
    return std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)}) < 160;
}

// Needs an image with 32 bits per pixel, as each scan line is read as an array of QRgb. An 8-bit
// image would be read past the end of its rows, so convert it first. In Format_RGB32 the alpha
// byte counts as 255, which lets a test compare a pixel with a whole opaque colour.
int countPixels(const QImage &image, const std::function<bool(QRgb)> &test)
{
    int count = 0;
    for (int y = 0; y < image.height(); ++y) {
        const QRgb *line = reinterpret_cast<const QRgb *>(image.constScanLine(y));
        count += int(std::count_if(line, line + image.width(), test));
    }
    return count;
}

// A pixel with any colour in it, pale ones included: a pale sky or a grey-brown donkey is paint
// too, and a snowflake may be all one hue.
bool isColoured(QRgb pixel)
{
    // The spread between the channels measures colour without regard to brightness: (120, 112,
    // 104) has a spread of exactly 16 and counts, while a neutral grey of any brightness has 0.
    const int high = std::max({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    const int low = std::min({qRed(pixel), qGreen(pixel), qBlue(pixel)});
    return high - low >= 16;
}

// Creates the parent folders first, since QFile does not make them. The default content is for
// tests in which only the file's name matters. A failing QVERIFY marks the test as failed but
// returns only from this helper, so the calling test runs on.
void writeFile(const QString &path, const QByteArray &data = "x")
{
    QDir().mkpath(QFileInfo(path).absolutePath());
    QFile file(path);
    QVERIFY(file.open(QIODevice::WriteOnly));
    file.write(data);
}

} // namespace

// QtTest calls the private slots by itself, in the order of declaration; a new test needs only a
// declaration here and its definition. The _data slots and initTestCase are not counted as tests
// of their own.
class TestLessonArt : public QObject
{
    Q_OBJECT

private Q_SLOTS:
    void initTestCase();
    void stepPixels_data();
    void stepPixels();
    void lineColoursNeverLeak();
    void thinLinesAreThickened_data();
    void thinLinesAreThickened();
    void titleIsRead();
    void faultyLessonIsReported_data();
    void faultyLessonIsReported();
    void doubtfulContentIsPointedOut_data();
    void doubtfulContentIsPointedOut();
    void lessonFilesAreFoundById();
    void lessonFileIdsAreChecked_data();
    void lessonFileIdsAreChecked();
    void resourceListNamesEveryFile();
    void overviewPlacesEachLesson();
    void buildWritesEveryPictureAndTheList();
    void buildStopsAtAFaultyLesson();
    void contactSheetsShowBothPreviews();
    void lessonResource_data();
    void lessonResource();
    void overviewResource();
};

// QtTest runs this once before the first test, so the call is done before lessonResource and
// overviewResource open their paths under ":/bitmap".
void TestLessonArt::initTestCase()
{
    malvoraInitResources();
}

// The points are written in view box units but read as pixels, so they hold only while the
// fixture's 400 × 300 view box maps one to one onto a step. Step 5 is the finished picture; steps
// 0 to 4 show lines alone.
void TestLessonArt::stepPixels_data()
{
    QTest::addColumn<int>("step");
    QTest::addColumn<QPoint>("point");
    QTest::addColumn<QRgb>("colour");

    const QRgb white = qRgb(255, 255, 255);
    const QRgb paint = qRgb(0xf0, 0xd0, 0x60);
    // On the middle of the first circle's outline: centre 100 plus radius 40, with the stroke of
    // width 6 covering 137 to 143.
    const QPoint ring(140, 100);
    QTest::newRow("the first outline is new in step 0") << 0 << ring << kNewLineColour;
    QTest::newRow("and an earlier line in step 1") << 1 << ring << kLineColour;
    QTest::newRow("and in the finished picture") << 5 << ring << kLineColour;
    QTest::newRow("a shape with no fill stays empty") << 0 << QPoint(100, 100) << white;
    QTest::newRow("a later group is not shown yet") << 0 << QPoint(250, 50) << white;
    // The line ends at x = 300 and is 20 wide, so a round cap reaches x = 310 and covers 305. With
    // the butt cap written in the fixture this pixel would be white.
    QTest::newRow("caps are made round, past the end of a line")
        << 1 << QPoint(305, 50) << kNewLineColour;
    QTest::newRow("a filled dot takes the step's colour") << 2 << QPoint(60, 220) << kNewLineColour;
    // The point is 13 from the dot's centre. The fill ends at 10, but an outline 10 wide would
    // cover 5 to 15, so white proves that the group's stroke was not put on this dot.
    QTest::newRow("stroke none stays none: no outline") << 2 << QPoint(73, 220) << white;
    // Again 13 from the centre, this time of the dot that inherits the group's stroke, so here the
    // outline has to cover the point.
    QTest::newRow("an inherited stroke gets the step's colour")
        << 2 << QPoint(153, 220) << kNewLineColour;
    QTest::newRow("an unset fill, black by default, takes the colour")
        << 3 << QPoint(250, 150) << kNewLineColour;
    QTest::newRow("a stroke set in a style attribute") << 4 << QPoint(275, 250) << kNewLineColour;
    // This corner is clear of all the lines, so the same point shows white before the paint is
    // added and the paint's own colour in the next row.
    QTest::newRow("the paint is missing from the line steps") << 4 << QPoint(380, 290) << white;
    QTest::newRow("the paint lies under the finished picture") << 5 << QPoint(380, 290) << paint;
    QTest::newRow("the last details in the line colour when finished")
        << 5 << QPoint(275, 250) << kLineColour;
}

void TestLessonArt::stepPixels()
{
    QFETCH(int, step);
    QFETCH(QPoint, point);
    QFETCH(QRgb, colour);
    const QImage image = renderLessonStep(LessonSource::fromData(kFixture, "fixture.svg"), step);
    QCOMPARE(image.size(), QSize(kStepWidth, kStepHeight));
    // Comparing names leaves alpha out and prints readable values such as "#f0d060" when the test
    // fails.
    QCOMPARE(QColor(image.pixel(point)).name(), QColor(colour).name());
}

void TestLessonArt::lineColoursNeverLeak()
{
    // The fixture's lines are written in pure green and blue; none of it may reach a picture.
    const QImage strip = renderLessonStrip(LessonSource::fromData(kFixture, "fixture.svg"));
    QCOMPARE(strip.size(), QSize(kStepWidth, kStepHeight * kStepCount));
    // Looks for solid pure green or blue. The paint has a red value of 240 and so is not counted,
    // and neither is an edge pixel blended half with white, whose red is about 128.
    const int written = countPixels(strip, [](QRgb p) {
        return (qGreen(p) > 200 && qRed(p) < 60) || (qBlue(p) > 200 && qRed(p) < 60);
    });
    QCOMPARE(written, 0);
    // In the finished picture no line is new any more, so the colour for new lines must be gone
    // from the last band.
    const int newInFinished =
        countPixels(band(strip, 5), [](QRgb p) { return p == kNewLineColour; });
    QCOMPARE(newInFinished, 0);
}

// A stroke of width w covers w / 2 on both sides of y = 100. For the value 2, the row at 102 must
// be more than half covered and the one at 105 white, so the drawn width must lie above 5 and not
// above 10. A width of 12 reaches y = 106: row 105 is covered and row 108 is white.
void TestLessonArt::thinLinesAreThickened_data()
{
    QTest::addColumn<QString>("line");
    QTest::addColumn<int>("wide"); // pixels off the line's middle still mostly covered by it

    QTest::newRow("a thin width on the shape") << "<path d='M100 100 H300' stroke-width='1'/>" << 2;
    QTest::newRow("a thin width in a style")
        << "<path d='M100 100 H300' style='stroke-width:2'/>" << 2;
    QTest::newRow("no width at all") << "<path d='M100 100 H300'/>" << 2;
    QTest::newRow("a wide line stays as wide")
        << "<path d='M100 100 H300' stroke-width='12'/>" << 5;
}

void TestLessonArt::thinLinesAreThickened()
{
    QFETCH(QString, line);
    QFETCH(int, wide);
    QString svg = kFixture;
    svg.replace("<circle cx='100' cy='100' r='40' fill='none' stroke='#00ff00'/>",
                "<g stroke='#333' fill='none'>" + line + "</g>");
    // Without this the line would inherit the group's width of 6, and the row with no width at all
    // would test nothing.
    svg.replace("<g id='step0' stroke-width='6'>", "<g id='step0'>");
    const QImage image = renderLessonStep(LessonSource::fromData(svg.toUtf8(), "a.svg"), 0);
    // Antialiased: a pixel more than half covered keeps less than half of the white's green.
    for (int dy : {-wide, wide})
        QVERIFY2(qGreen(image.pixel(200, 100 + dy)) < 128, qPrintable(QString::number(dy)));
    QCOMPARE(QColor(image.pixel(200, 100 + wide + 3)).name(), QColor(Qt::white).name());
}

// The fixture has a space on both sides of the title text; the expected value shows that they are
// trimmed.
void TestLessonArt::titleIsRead()
{
    QCOMPARE(LessonSource::fromData(kFixture, "fixture.svg").title(), QString("Test picture"));
}

void TestLessonArt::faultyLessonIsReported_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QString>("message");

    QTest::newRow("a missing step group") << withoutGroup("step3") << "no group with id \"step3\"";
    QTest::newRow("a missing paint group") << withoutGroup("paint") << "no group with id \"paint\"";
    QString twice = kFixture;
    // These edits match the fixture's text exactly, spaces included. If the fixture changes and a
    // pattern no longer matches, replace() silently leaves the text as it was. Step 3 is missing
    // here too, yet the message has to name the double id.
    twice.replace("<g id='step3'>", "<g id='step1'>");
    QTest::newRow("a group id used twice") << twice << "2 elements with id \"step1\"";
    QString nested = kFixture;
    // Takes away the closing tag of step0, so that step1 opens inside it, and puts the tag back
    // after step1. The XML stays well-formed and only the nesting is wrong.
    nested.replace("</g> <g id='step1'", "<g id='step1'")
        .replace("</g> <g id='step2'", "</g></g> <g id='step2'");
    QTest::newRow("a group inside another")
        << nested << "group \"step1\" lies inside group \"step0\"";
    QString notGroup = kFixture;
    // Moves the id from the group to the circle in it, so the id is found but on the wrong kind of
    // element.
    notGroup.replace("<g id='step3'><circle", "<g><circle id='step3'");
    QTest::newRow("a step that is not a group") << notGroup << "\"step3\" is a <circle>";
    QString outside = kFixture;
    outside.replace("<g id='paint'>", "<rect width='9' height='9'/><g id='paint'>");
    QTest::newRow("a shape outside the groups")
        << outside << "a <rect> outside the groups paint and step0 to step4";
    // The cut leaves the root element open, so the parser meets the end of the data too early.
    QTest::newRow("broken XML") << QString(kFixture).left(200) << "not well-formed XML";
    QTest::newRow("not an SVG document") << "<html><g id='paint'/></html>"
                                         << "the document element is not <svg>";
}

void TestLessonArt::faultyLessonIsReported()
{
    QFETCH(QString, svg);
    QFETCH(QString, message);
    // QFAIL is reached only if fromData returns without throwing. The message must begin with the
    // name passed in, which tells the reader which lesson to mend.
    try {
        LessonSource::fromData(svg.toUtf8(), "105-faulty.svg");
        QFAIL("the faulty lesson was accepted");
    } catch (const LessonError &error) {
        QVERIFY2(error.message().startsWith("105-faulty.svg"), qPrintable(error.message()));
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

void TestLessonArt::doubtfulContentIsPointedOut_data()
{
    QTest::addColumn<QString>("svg");
    QTest::addColumn<QStringList>("warnings");

    // The unchanged fixture must give an empty list, which also shows that a style attribute and a
    // title raise no warning.
    QTest::newRow("a clean lesson") << QString(kFixture) << QStringList();
    QString clip = kFixture;
    // The fixture is a single line of text, hence the line number 1 in the expected warnings.
    clip.replace("<g id='paint'>", "<g id='paint'><clipPath id='c'/>");
    QTest::newRow("an unsupported element")
        << clip << QStringList{"a.svg:1: <clipPath> is not supported here"};
    QString classed = kFixture;
    classed.replace("<g id='step3'>", "<g id='step3' class='x'>");
    QTest::newRow("a class attribute")
        << classed << QStringList{"a.svg:1: class attributes are not supported"};
    QString square = kFixture;
    // Only the view box changes; width and height still say 400 and 300, so the warning has to
    // come from the view box.
    square.replace("viewBox='0 0 400 300'", "viewBox='0 0 300 300'");
    QTest::newRow("a view box that is not 4:3")
        << square << QStringList{"a.svg: the view box 300 × 300 is not 4:3 and will be distorted"};
}

void TestLessonArt::doubtfulContentIsPointedOut()
{
    QFETCH(QString, svg);
    QFETCH(QStringList, warnings);
    QCOMPARE(LessonSource::fromData(svg.toUtf8(), "a.svg").warnings(), warnings);
}

// The files hold just "x", so the search must go by name alone. Names without a three-digit number
// in front or with another ending are skipped silently, and the result is in order of id although
// 142 is written first.
void TestLessonArt::lessonFilesAreFoundById()
{
    QTemporaryDir dir;
    QVERIFY(dir.isValid());
    for (const char *name : {"142-last.svg", "101-angel.svg", "README.md", "template.svg",
                             "107-star.svg.bak", "12-short.svg"})
        writeFile(dir.filePath(name));
    const QList<LessonFile> files = findLessonFiles(dir.path());
    QCOMPARE(files.size(), 2);
    QCOMPARE(files[0].id, 101);
    QCOMPARE(files[0].path, dir.filePath("101-angel.svg"));
    QCOMPARE(files[1].id, 142);
}

// These names have the right form, so they are reported as errors and not skipped like a README.
// The ids 101 to 142 make 42 lessons.
void TestLessonArt::lessonFileIdsAreChecked_data()
{
    QTest::addColumn<QStringList>("names");
    QTest::addColumn<QString>("message");
    QTest::newRow("an id below the first lesson")
        << QStringList{"100-overview.svg"} << "lesson ids run from 101 to 142";
    QTest::newRow("an id past the last lesson")
        << QStringList{"143-extra.svg"} << "lesson ids run from 101 to 142";
    QTest::newRow("two files with one id")
        << QStringList{"105-star.svg", "105-moon.svg"} << "two lessons with the id 105";
}

void TestLessonArt::lessonFileIdsAreChecked()
{
    QFETCH(QStringList, names);
    QFETCH(QString, message);
    QTemporaryDir dir;
    for (const QString &name : names)
        writeFile(dir.filePath(name));
    try {
        findLessonFiles(dir.path());
        QFAIL("the lesson files were accepted");
    } catch (const LessonError &error) {
        QVERIFY2(error.message().contains(message), qPrintable(error.message()));
    }
}

// The folder already holds an art.qrc, which must be replaced and must not list itself. The other
// files are created out of order to show that the list is sorted by path.
void TestLessonArt::resourceListNamesEveryFile()
{
    QTemporaryDir dir;
    for (const char *name : {"bitmap/101.bmp", "bitmap/100.bmp", "art/grid.gif", "cursor/101.cur",
                             "art/flags/a&b.gif", "art.qrc"})
        writeFile(dir.filePath(name));
    writeResourceList(dir.path());
    QFile qrc(dir.filePath("art.qrc"));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    const QString text = QString::fromUtf8(qrc.readAll());
    QVERIFY(text.contains("<qresource prefix=\"/\">"));
    QStringList listed;
    // Captures the raw text between the tags without decoding it, so the ampersand in the file
    // name is expected in its escaped form.
    static const QRegularExpression file("<file>([^<]*)</file>");
    for (auto it = file.globalMatch(text); it.hasNext();)
        listed << it.next().captured(1);
    QCOMPARE(listed, QStringList({"art/flags/a&amp;b.gif", "art/grid.gif", "bitmap/100.bmp",
                                  "bitmap/101.bmp", "cursor/101.cur"}));
}

void TestLessonArt::overviewPlacesEachLesson()
{
    QImage red(kStepWidth, kStepHeight, QImage::Format_RGB32);
    red.fill(qRgb(220, 0, 0));
    // Makes 42 null images, the entry at index i standing for lesson 101 + i. Only the first and
    // last are filled; the null ones must be accepted and must add no red.
    QList<QImage> finished(42);
    finished[0] = red;
    finished[41] = red;
    const QImage overview = overviewPicture(finished);
    QCOMPARE(overview.size(), QSize(400, 300));
    const auto isRed = [](QRgb p) { return qRed(p) == 220 && qGreen(p) == 0 && qBlue(p) == 0; };
    QVERIFY(isRed(overview.pixel(20, 20)));   // first tile, top left
    QVERIFY(isRed(overview.pixel(380, 280))); // lesson 42, bottom right
    QVERIFY(!isRed(overview.pixel(200, 150)));
    // Two tiles of 52 × 44 pixels, nothing else in red.
    QCOMPARE(countPixels(overview.convertToFormat(QImage::Format_RGB32), isRed), 2 * 52 * 44);
}

// Two lessons out of 42 are enough for a build; the gaps are no error. Both use the same fixture,
// so one expected strip serves for both files.
void TestLessonArt::buildWritesEveryPictureAndTheList()
{
    QTemporaryDir lessons;
    QTemporaryDir out;
    writeFile(lessons.filePath("101-first.svg"), kFixture);
    writeFile(lessons.filePath("142-last.svg"), kFixture);
    writeFile(out.filePath("bitmap/120.bmp")); // left over from a lesson that is gone
    const QString artDir = qEnvironmentVariable("MALVORA_SOURCE_DIR") + "/resources/art";
    buildArt(lessons.path(), artDir, out.path());

    // The expected strip goes through the same palette step as the build. Both sides are then
    // compared as RGB, so the colours count and not the palette indexes.
    const QImage expected =
        quantiseToPalette(renderLessonStrip(LessonSource::fromData(kFixture, "fixture.svg")))
            .convertToFormat(QImage::Format_RGB32);
    for (const char *name : {"bitmap/101.bmp", "bitmap/142.bmp"}) {
        const QImage strip(out.filePath(name));
        QCOMPARE(strip.format(), QImage::Format_Indexed8);
        QCOMPARE(strip.convertToFormat(QImage::Format_RGB32), expected);
    }
    QCOMPARE(QImage(out.filePath("bitmap/100.bmp")).size(), QSize(400, 300));
    QVERIFY(!QFile::exists(out.filePath("bitmap/120.bmp")));

    QFile qrc(out.filePath("art.qrc"));
    QVERIFY(qrc.open(QIODevice::ReadOnly));
    const QByteArray list = qrc.readAll();
    for (const char *name : {"bitmap/100.bmp", "bitmap/101.bmp", "bitmap/142.bmp"})
        QVERIFY2(list.contains(QByteArray("<file>") + name + "</file>"), name);
    QVERIFY(!list.contains("120.bmp"));
}

// The first lesson is good and the second is not. The exact message shows that the name is given
// without its folder, and the missing list shows that it is not written before all lessons have
// been accepted. Whether a picture of lesson 101 was written is left open.
void TestLessonArt::buildStopsAtAFaultyLesson()
{
    QTemporaryDir lessons;
    QTemporaryDir out;
    writeFile(lessons.filePath("101-first.svg"), kFixture);
    writeFile(lessons.filePath("102-broken.svg"), withoutGroup("step2").toUtf8());
    try {
        buildArt(lessons.path(), qEnvironmentVariable("MALVORA_SOURCE_DIR") + "/resources/art",
                 out.path());
        QFAIL("the build went on past a faulty lesson");
    } catch (const LessonError &error) {
        QCOMPARE(error.message(), QString("102-broken.svg: no group with id \"step2\""));
    }
    QVERIFY(!QFile::exists(out.filePath("art.qrc")));
}

void TestLessonArt::contactSheetsShowBothPreviews()
{
    QTemporaryDir lessons;
    QTemporaryDir out;
    writeFile(lessons.filePath("101-first.svg"), kFixture);
    // The sheet is made from the pictures in the output folder, so the build has to run first.
    buildArt(lessons.path(), qEnvironmentVariable("MALVORA_SOURCE_DIR") + "/resources/art",
             out.path());
    const QString target = out.filePath("sheet.png");
    writeContactSheet(out.path(), target, lessons.path());
    QCOMPARE(smallSheetPath(target), out.filePath("sheet-small.png"));
    const QImage half(target);
    const QImage small(smallSheetPath(target));
    QVERIFY(!half.isNull() && !small.isNull());
    // Only the lessons are shown in the small preview, so that sheet is shorter.
    QVERIFY2(small.height() < half.height(), qPrintable(QString::number(small.height())));

    // The grid lies over the steps of the small sheet only: in the row of lesson 101, six steps
    // with 7 + 5 lines each, one pixel wide at this size.
    const auto isGrid = [](QRgb p) {
        return qRed(p) > 240 && qGreen(p) > 165 && qGreen(p) < 200 && qBlue(p) < 80;
    };
    // Measured on the half-size sheet and used for both. If the small sheet is narrower, copy()
    // fills the rest with zero pixels, which do not count as grid.
    const QRect firstRow(0, 0, half.width(), 12 + 32 + 150);
    const int onSmall =
        countPixels(small.copy(firstRow).convertToFormat(QImage::Format_RGB32), isGrid);
    const int onHalf =
        countPixels(half.copy(firstRow).convertToFormat(QImage::Format_RGB32), isGrid);
    // The limit is 6 × (980 + 950) = 11580 pixels. Lines running the full 150 and 200 pixels would
    // give 2050 in each step, less 35 for the crossings, so 1930 leaves some room.
    QVERIFY2(onSmall > 6 * (7 * 140 + 5 * 190), qPrintable(QString::number(onSmall)));
    QCOMPARE(onHalf, 0);
}

// Makes a row for each id, so a missing or bad picture is reported under its own lesson number.
void TestLessonArt::lessonResource_data()
{
    QTest::addColumn<int>("id");
    for (int id = kFirstLesson; id <= kLastLesson; ++id)
        QTest::newRow(qPrintable(QString("lesson %1").arg(id))) << id;
}

void TestLessonArt::lessonResource()
{
    QFETCH(int, id);
    const QString path = QString(":/bitmap/%1.bmp").arg(id);
    QFile file(path);
    QVERIFY2(file.open(QIODevice::ReadOnly), qPrintable(path + " is missing"));
    const QByteArray bytes = file.readAll();
    // Reads the raw file because a loaded QImage no longer tells how it was compressed. The two
    // BMP headers take 14 + 40 = 54 bytes, so this check must come before the reads at offset 28,
    // bits per pixel, and offset 30, compression.
    QVERIFY(bytes.size() > 54 && bytes.startsWith("BM"));
    QCOMPARE(qFromLittleEndian<quint16>(bytes.constData() + 28), quint16(8));
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 30), quint32(1)); // BI_RLE8

    const QImage strip(path);
    QCOMPARE(strip.size(), QSize(kStepWidth, kStepHeight * kStepCount));
    QCOMPARE(strip.format(), QImage::Format_Indexed8);

    QList<QImage> steps;
    for (int step = 0; step < kStepCount; ++step)
        steps << band(strip, step);
    // Compares each pair once, 15 pairs for six steps, so a step that adds nothing visible is
    // found even when its twin is not next to it.
    for (int a = 0; a < kStepCount; ++a) {
        for (int b = a + 1; b < kStepCount; ++b)
            QVERIFY2(steps[a] != steps[b],
                     qPrintable(QString("steps %1 and %2 are equal").arg(a).arg(b)));
    }

    // Step 0 holds only the first lines in the contrasting colour.
    const int colouredFinished = countPixels(steps[5], isColoured);
    const int colouredFirst = countPixels(steps[0], isColoured);
    QVERIFY2(colouredFinished > colouredFirst,
             qPrintable(QString("%1 coloured pixels when finished, %2 in step 0")
                            .arg(colouredFinished)
                            .arg(colouredFirst)));

    // Compares the steps 0 to 4 in pairs and stops before the finished picture, where dark paint
    // would count as lines. Each step must have strictly more line pixels than the one before.
    for (int step = 0; step + 1 < kStepCount - 1; ++step) {
        const int lines = countPixels(steps[step], isLinePixel);
        const int next = countPixels(steps[step + 1], isLinePixel);
        QVERIFY2(next > lines, qPrintable(QString("step %1 has %2 line pixels, step %3 only %4")
                                              .arg(step)
                                              .arg(lines)
                                              .arg(step + 1)
                                              .arg(next)));
    }
}

// The overview is a single picture and not a strip of steps, hence the plain 400 × 300. Offset 30
// again holds the compression, where 1 means RLE8.
void TestLessonArt::overviewResource()
{
    QFile file(":/bitmap/100.bmp");
    QVERIFY(file.open(QIODevice::ReadOnly));
    const QByteArray bytes = file.readAll();
    QCOMPARE(qFromLittleEndian<quint32>(bytes.constData() + 30), quint32(1));
    const QImage overview(":/bitmap/100.bmp");
    QCOMPARE(overview.size(), QSize(400, 300));
    QCOMPARE(overview.format(), QImage::Format_Indexed8);
}

// Supplies main() with an application object. The include after it is needed because a class with
// Q_OBJECT is defined in a .cpp file: its generated code must be compiled here, after the class.
QTEST_MAIN(TestLessonArt)
#include "tst_lessonart.moc"
