/*
 * Exercises the lesson window through its button handler, its file list and simulated mouse and
 * key input, and compares the preview pixel by pixel with pictures built independently from the
 * resources. The window has a stand-alone owner widget whose callbacks supply the screen
 * surroundings and collect the drawings that would go to the canvas. init() sets the shared
 * lesson, step, grid and size state and then calls reload(), so each test begins with a newly
 * loaded window at lesson 1, step 0. The picture files are made once in initTestCase(), so a test
 * that moves or deletes one has to put it back.
 */
#include "app/allgemein.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/frmpreview.h"
#include "lessons/lessonlayout.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"
#include "platform/programfolders.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QPainter>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Allgemein;
using namespace SettingsFixture;

void malvoraInitResources();

namespace {

// The values are the indices of vbeButton0 to vbeButton8 and are also passed to vbeButton_Click(),
// so their order is fixed by the window's layout. Back must stay 0, as some loops below start at 1
// to leave it out.
enum { Back, Choose, Forward, Grid, Size, Previous, Take, Next, FileOk };

// Builds the expected preview. The resource 100 + lesson holds six equal bands below each other,
// and step k is the band that starts at k times the band height: with a strip 1800 high, step 3
// would begin at row 900. The results are compared for exact equality, so the pixel format, the
// white ground and the smooth scaling must match what the window does.
QImage stepPicture(int lesson, int step, QSize inner)
{
    const QImage strip = PictureLoad::loadBitmapResource(100 + lesson);
    const int h = strip.height() / 6;
    QImage expected(inner, QImage::Format_RGB32);
    expected.fill(Qt::white);
    QPainter p(&expected);
    p.setRenderHint(QPainter::SmoothPixmapTransform);
    p.drawImage(QRect(QPoint(0, 0), inner), strip.copy(0, step * h, strip.width(), h));
    return expected;
}

// Accepts a range of orange tones, not one exact colour. White, the ground of the lesson pictures,
// is rejected, since its green of 255 is above 220 and its blue of 255 is above 140.
bool isGridColor(QRgb c)
{
    return qRed(c) > 200 && qGreen(c) > 120 && qGreen(c) < 220 && qBlue(c) < 140;
}

} // namespace

// The lesson window: loading, the steps and the lessons, the panels, the window's place and
// size, the grid, the saved drawings of the pictures folder and moving the window.
class TestFrmPreview : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_program; // the program's folder, with the pictures folder pics
    // Set to answer with Ignore, as several tests look at both the report and the state the window
    // is in afterwards, for instance lesson 43 being lowered to 42.
    ReportRecorder m_recorder{Answer::Ignore};
    // A widget as a member needs the application object to exist before this test object is made;
    // QTEST_MAIN creates them in that order.
    QWidget m_owner;
    QList<QImage> m_painted; // drawings handed to the owner's canvas
    // Set by reload() and not owned here. After an unload it must not be used until reload() has
    // run again.
    frmPreview *m_form = nullptr;

    QString pic(const QString &name) const { return m_program.filePath("pics/" + name); }

    // The window's controls, reached by their names.
    PreviewBox *picPreview() const { return child<PreviewBox>(m_form, "picPreview"); }
    BackdropPanel *picPanel(int index) const
    {
        return child<BackdropPanel>(m_form, QStringLiteral("picPanel%1").arg(index));
    }
    FileListBox *filPics() const { return child<FileListBox>(m_form, "filPics"); }
    vbeButton *button(int index) const
    {
        return child<vbeButton>(m_form, QStringLiteral("vbeButton%1").arg(index));
    }

    // The drawing window at its design size, 30 pixels below the top left corner of the screen
    // with a title bar above it, and its toolbar panel where the layout puts it.
    static WindowPlace::Surroundings ownerSurroundings()
    {
        WindowPlace::Surroundings around;
        around.available = QGuiApplication::primaryScreen()->availableGeometry();
        around.client = QRect(around.available.topLeft() + QPoint(0, 30), QSize(829, 624));
        // One pixel of border at the left, right and bottom, and 30 pixels for the title bar,
        // which puts the frame's top exactly at the top of the available area.
        around.frame = around.client.adjusted(-1, -30, 1, 1);
        // 25 + 169 = 194, so the panel covers columns 25 to 193 of the client area; the expected
        // position in firstRunWithoutSettings() follows from this.
        around.toolbar = QRect(around.client.topLeft() + QPoint(25, 297), QSize(169, 290));
        return around;
    }

    // Unloads the window (which writes its position), then loads it with `ini` as the settings.
    void reload(const QByteArray &ini = QByteArray())
    {
        if (frmPreview *old = frmPreview::loadedInstance())
            old->unload();
        // Finishes a posted deletion at once, so the check on the next line sees whether the old
        // instance is really gone.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QVERIFY(!frmPreview::loadedInstance());
        // The settings are written after the unload, because the unload writes the position and
        // would otherwise change them. With no `ini` given, the file stays as it is, which the
        // test of the saved position relies on.
        if (!ini.isEmpty())
            QVERIFY(writeIni(ini));
        m_form = frmPreview::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    QImage shownStep() const { return picPreview()->image(); }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_program.isValid());
        QVERIFY(QDir(m_program.path()).mkdir("pics"));
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        malvoraInitResources();
        SoundOn = kFalse;
        m_owner.resize(829, 624);
        // Has to come before the first load in init(): the window takes its parent, its
        // surroundings and the target for finished drawings from here.
        frmPreview::setOwner({&m_owner, [this](const QWidget *) { return ownerSurroundings(); },
                              [this](const QImage &drawing) { m_painted << drawing; }});
        ProgramFolders::setProgramFolder(m_program.path());
        QImage good(400, 300, QImage::Format_RGB32);
        good.fill(Qt::red);
        // The last four columns lie under the border when drawn at the preview's outer size.
        QPainter(&good).fillRect(396, 0, 4, 300, Qt::blue);
        QVERIFY(good.save(pic("a-good.bmp"), "BMP"));
        // The upper-case name checks that the list finds the extension, and sorts the names,
        // without regard to case.
        QVERIFY(good.save(pic("UPPER.BMP"), "BMP"));
        QFile broken(pic("b-broken.bmp"));
        QVERIFY(broken.open(QIODevice::WriteOnly));
        // Begins with the BMP signature "BM", followed by bytes that form no valid header, so the
        // file looks like a bitmap by its name and first bytes and fails when it is decoded.
        broken.write(QByteArray("BM") + QByteArray(3000, '\x7f'));
        broken.close();
        QVERIFY(QFile::copy(pic("a-good.bmp"), pic("c-gone.bmp")));
        // An empty file with another extension, which the list must leave out.
        QFile notes(pic("notes.txt"));
        QVERIFY(notes.open(QIODevice::WriteOnly));
    }

    void init()
    {
        QFile::remove(iniPath());
        // These shared variables are set before reload(), because the window reads them while it
        // loads.
        lessonNumber = 1;
        stepNumber = 0;
        gridFlag = kTrue;
        sizeFlag = kTrue;
        currentPicturePath.clear();
        m_painted.clear();
        reload();
        // Cleared last, so that a test sees only reports of its own and none from unloading the
        // previous window or loading this one.
        m_recorder.clear();
    }

    void cleanupTestCase()
    {
        if (frmPreview *form = frmPreview::loadedInstance())
            form->unload();
    }

    // Must stay the first test. From the second test on, reload() in init() unloads the previous
    // window, which writes its position after the settings file was removed, and the new window
    // then no longer starts without settings.
    void firstRunWithoutSettings()
    {
        QCOMPARE(m_form->size(), QSize(440, 420));
        QVERIFY(m_form->windowFlags().testFlag(Qt::FramelessWindowHint));
        QCOMPARE(m_form->windowType(), Qt::Tool);
        QCOMPARE(m_form->parentWidget(), &m_owner);
        QVERIFY(picPanel(0)->isVisible());
        QVERIFY(!picPanel(1)->isVisible());
        QVERIFY(!picPanel(2)->isVisible());
        QVERIFY(!button(Back)->isEnabled());
        // Starts at 1, as Back is off at step 0.
        for (int i = 1; i < 9; ++i)
            QVERIFY(button(i)->isEnabled());
        QVERIFY(picPreview()->imgGitter()->isVisible());
        // The preview is 400 x 300 on the outside; the border of 2 on each side leaves 396 x 296
        // for the picture.
        QCOMPARE(shownStep(), stepPicture(1, 0, QSize(396, 296)));
        // The designed place, 66 pixels right of the client area's left edge and 172 above its
        // top, comes down to the client area's top, below the title bar; there the window
        // would cover the toolbar panel (25 ... 193), so it moves a margin right of it.
        const QRect screen = m_form->screen()->availableGeometry();
        QCOMPARE(m_form->pos(), screen.topLeft() + QPoint(194 + 25, 30));
    }

    void layoutAtBothSizes_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<QSize>("window");
        QTest::addColumn<int>("top");
        QTest::addColumn<int>("stepLeft");
        QTest::addColumn<int>("fileLeft");
        // The panels are centred: (440 - 249) / 2 gives 95 and (440 - 257) / 2 gives 91. In the
        // small window they are wider than the window itself, so (240 - 249) / 2 gives -4 and (240
        // - 257) / 2 gives -8, as integer division rounds towards zero. The large top of 316 is
        // the preview's top 16 plus its height 300.
        QTest::newRow("large") << true << QSize(440, 420) << 316 << 95 << 91;
        QTest::newRow("small") << false << QSize(240, 270) << 166 << -4 << -8;
    }
    void layoutAtBothSizes()
    {
        QFETCH(bool, large);
        QFETCH(QSize, window);
        QFETCH(int, top);
        QFETCH(int, stepLeft);
        QFETCH(int, fileLeft);
        const QPoint corner = m_form->pos();
        // init() leaves the size flag on, so the large case needs no click and the small case
        // needs exactly one.
        if (!large)
            m_form->vbeButton_Click(Size);
        QCOMPARE(sizeFlag, large ? kTrue : kFalse);
        QCOMPARE(m_form->size(), window);
        QCOMPARE(m_form->pos(), corner); // grows and shrinks to the right and downwards
        const QSize outer = LessonLayout::previewOuterSize(large);
        QCOMPARE(picPreview()->geometry(), QRect(QPoint(16, 16), outer));
        QCOMPARE(picPreview()->innerSize(), outer - QSize(4, 4));
        // The grid covers the outer size, border included, so its lines are measured from the
        // preview's outer size and not from the picture's.
        QCOMPARE(picPreview()->imgGitter()->geometry(), QRect(QPoint(0, 0), outer));
        QCOMPARE(picPanel(0)->geometry(), QRect(stepLeft, top, 249, 97));
        QCOMPARE(picPanel(1)->geometry(), QRect(stepLeft, top, 249, 49));
        QCOMPARE(picPanel(2)->geometry(), QRect(fileLeft, top, 257, 100));
        QCOMPARE(shownStep(), stepPicture(1, 0, outer - QSize(4, 4)));
        // Every button and the list lie wholly inside the window, even where a panel does not.
        for (int i = 0; i < 9; ++i) {
            const QWidget *b = button(i);
            // Mapped to window coordinates first: a button's own position is relative to its
            // panel, which starts at a negative x in the small window.
            const QRect inWindow(b->mapTo(m_form, QPoint(0, 0)), b->size());
            QVERIFY2(m_form->rect().contains(inWindow), qPrintable(QString::number(i)));
        }
        const QWidget *list = filPics();
        QVERIFY(m_form->rect().contains(QRect(list->mapTo(m_form, QPoint(0, 0)), list->size())));
        // Each panel shows the piece of the window's background that lies under it.
        const QImage back = m_form->grab().toImage();
        const QImage panel = picPanel(1)->backdrop();
        // The point is 30 right of and 3 below the panel's corner; taking the corner off again
        // gives the same point in the panel's own picture. Panel 1 is hidden here, so the grab
        // shows panel 0, which has the same corner.
        const QPoint at = picPanel(1)->pos() + QPoint(30, 3);
        QCOMPARE(panel.pixel(at - picPanel(1)->pos()), back.pixel(at));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void gridSquares_data()
    {
        QTest::addColumn<bool>("large");
        QTest::addColumn<int>("square");
        QTest::newRow("the large preview shows squares of 50 pixels") << true << 50;
        QTest::newRow("the small preview shows squares of 25 pixels") << false << 25;
    }
    void gridSquares()
    {
        QFETCH(bool, large);
        QFETCH(int, square);
        if (!large)
            m_form->vbeButton_Click(Size);
        // The grid is on at the start, so this click turns it off for the comparison picture and
        // the second click turns it on again. The two pictures then differ by the grid alone.
        m_form->vbeButton_Click(Grid);
        QCOMPARE(gridFlag, kFalse);
        QVERIFY(!picPreview()->imgGitter()->isVisible());
        const QImage without = picPreview()->grab().toImage();
        m_form->vbeButton_Click(Grid);
        QCOMPARE(gridFlag, kTrue);
        QVERIFY(picPreview()->imgGitter()->isVisible());
        const QImage with = picPreview()->grab().toImage();
        const int border = LessonLayout::kPreviewBorder;
        // Keeps the row clear of the horizontal lines: 50 / 2 + 3 = 28 for the large grid and 25 /
        // 2 + 3 = 15 for the small one, both well inside the first square.
        const int y = border + square / 2 + 3; // inside the first row of squares
        // Seven vertical lines, at 50, 100 and so on to 350 in the large preview. Between two
        // lines, half a square to the left, the picture must be the same as without the grid, so
        // the grid must not tint the squares.
        for (int line = square; line < 8 * square; line += square) {
            QVERIFY2(isGridColor(with.pixel(border + line, y)), qPrintable(QString::number(line)));
            QCOMPARE(with.pixel(border + line - square / 2, y),
                     without.pixel(border + line - square / 2, y));
        }
        // Five horizontal lines, at 50 to 250 in the large preview, which makes a grid of 8 by 6
        // squares. The column is again half a square plus 3, away from the vertical lines.
        for (int line = square; line < 6 * square; line += square)
            QVERIFY(isGridColor(with.pixel(border + square / 2 + 3, border + line)));
    }

    void fiveStepsForwardAndBack()
    {
        // Made in advance, since the same six pictures are needed on the way forward and on the
        // way back.
        QList<QImage> steps;
        for (int k = 0; k < 6; ++k)
            steps << stepPicture(1, k, QSize(396, 296));
        for (int k = 1; k <= 5; ++k) {
            m_form->vbeButton_Click(Forward);
            QCOMPARE(stepNumber, qint16(k));
            QCOMPARE(shownStep(), steps[k]);
            QVERIFY(button(Back)->isEnabled());
            // Forward goes off on reaching step 5, the last of the six bands counted from 0.
            QCOMPARE(button(Forward)->isEnabled(), k < 5);
        }
        m_form->vbeButton_Click(Forward); // at step 5 nothing further happens
        QCOMPARE(stepNumber, qint16(5));
        for (int k = 4; k >= 0; --k) {
            m_form->vbeButton_Click(Back);
            QCOMPARE(stepNumber, qint16(k));
            QCOMPARE(shownStep(), steps[k]);
            QVERIFY(button(Forward)->isEnabled());
            QCOMPARE(button(Back)->isEnabled(), k > 0);
        }
        // The handler is called directly, so this goes past the disabled state of the button: the
        // handler itself has to keep the step from falling below 0.
        m_form->vbeButton_Click(Back);
        QCOMPARE(stepNumber, qint16(0));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void browsingWrapsAroundAndShowsTheFinishedPicture_data()
    {
        QTest::addColumn<int>("from");
        QTest::addColumn<int>("button");
        QTest::addColumn<int>("to");
        QTest::newRow("previous on lesson 1 shows lesson 42") << 1 << int(Previous) << 42;
        QTest::newRow("next on lesson 42 shows lesson 1") << 42 << int(Next) << 1;
        QTest::newRow("next on lesson 7 shows lesson 8") << 7 << int(Next) << 8;
        QTest::newRow("previous on lesson 8 shows lesson 7") << 8 << int(Previous) << 7;
    }
    void browsingWrapsAroundAndShowsTheFinishedPicture()
    {
        QFETCH(int, from);
        // This local hides the member function button() for the rest of the test, so the window's
        // buttons cannot be reached by that name here.
        QFETCH(int, button);
        QFETCH(int, to);
        // The lesson is changed behind the window's back, with no new load; Choose then works from
        // the shared number.
        lessonNumber = qint16(from);
        m_form->vbeButton_Click(Choose);
        m_form->vbeButton_Click(button);
        QCOMPARE(lessonNumber, qint16(to));
        // Step 5 is the last band, the finished picture. While browsing, this is shown in place of
        // the first step.
        QCOMPARE(shownStep(), stepPicture(to, 5, QSize(396, 296)));
        QVERIFY(picPanel(1)->isVisible());
        QVERIFY(!readIni().contains("Image")); // browsing alone stores nothing
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void chooseALessonAtStepThreeThenTakeIt()
    {
        for (int i = 0; i < 3; ++i)
            m_form->vbeButton_Click(Forward);
        m_form->vbeButton_Click(Choose);
        QCOMPARE(shownStep(), stepPicture(1, 5, QSize(396, 296)));
        QVERIFY(!picPanel(0)->isVisible());
        QVERIFY(picPanel(1)->isVisible());
        // Choosing resets the step to 0 although the preview shows band 5, so the step number does
        // not tell what is in the preview while lessons are browsed.
        QCOMPARE(stepNumber, qint16(0));
        m_form->vbeButton_Click(Next);
        m_form->vbeButton_Click(Take);
        QCOMPARE(lessonNumber, qint16(2));
        // Take is the step that stores the lesson; browsing from 1 to 2 before it left the
        // settings alone.
        QVERIFY(readIni().contains("Image=2"));
        // After Take the new lesson starts from its first band, with Back off and Forward on
        // again.
        QCOMPARE(shownStep(), stepPicture(2, 0, QSize(396, 296)));
        QVERIFY(picPanel(0)->isVisible());
        QVERIFY(!picPanel(1)->isVisible());
        QVERIFY(!button(Back)->isEnabled());
        QVERIFY(button(Forward)->isEnabled());
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void aStoredLessonAboveTheLastIsReportedThenLowered()
    {
        lessonNumber = 43;
        reload();
        // value(0) gives an empty text when there is no report, so the test then fails with a
        // comparison instead of stopping on an index out of range.
        QCOMPARE(m_recorder.briefs().value(0), QStringLiteral("Form_Load:30:326"));
        for (const ReportRecorder::Report &r : m_recorder.reports())
            QCOMPARE(r.module, QStringLiteral("frmPreview"));
        // The load goes on after the report, with the highest lesson and the lesson panel in place
        // of the step panel, so the user can pick another one.
        QCOMPARE(lessonNumber, qint16(42));
        QVERIFY(picPanel(1)->isVisible());
        QVERIFY(!picPanel(0)->isVisible());
        // Browsing from there works again.
        m_recorder.clear();
        m_form->vbeButton_Click(Previous);
        QCOMPARE(lessonNumber, qint16(41));
        QCOMPARE(shownStep(), stepPicture(41, 5, QSize(396, 296)));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void lessonZeroShowsTheOverviewInSixBands()
    {
        // Lesson 0 uses resource 100 and is cut into six bands like the numbered lessons, so
        // stepping works on it in the same way.
        lessonNumber = 0;
        reload();
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(shownStep(), stepPicture(0, 0, QSize(396, 296)));
        m_form->vbeButton_Click(Forward);
        QCOMPARE(shownStep(), stepPicture(0, 1, QSize(396, 296)));
    }

    void positionWrittenAtShutdownIsReadBack()
    {
        m_form->move(300, 200);
        m_form->unload();
        // Positions are stored in units of 1/15 pixel: 300 x 15 = 4500 and 200 x 15 = 3000.
        QVERIFY(readIni().contains("PLeft=4500"));
        QVERIFY(readIni().contains("PTop=3000"));
        // Without settings passed in, the file just written by unload() is the one that is read.
        reload();
        QCOMPARE(m_form->pos(), QPoint(300, 200));
    }

    void aStoredPositionOffTheScreenComesBack()
    {
        // At 15 units to the pixel this asks for x = 4000 and y = -600, beyond the right edge of a
        // usual screen and above its top.
        reload("[Optionen]\nPLeft=60000\nPTop=-9000\n");
        const QRect screen = m_form->screen()->availableGeometry();
        QVERIFY(screen.contains(m_form->frameGeometry()));
        // Each direction is limited by itself: the right edge is pulled in and the top is moved
        // down. QRect::right() is the last column inside, hence the + 1 before the width is taken
        // off.
        QCOMPARE(m_form->pos(), QPoint(screen.right() + 1 - 440, screen.top()));
    }

    void aPositionThatIsNoNumberIsReported()
    {
        reload("[Optionen]\nPLeft=links\n");
        // The whole list is compared, so the missing PTop must not cause a second report: a
        // missing value is accepted, and a text that is no number is not.
        QCOMPARE(m_recorder.briefs(), QStringList{"Form_Load:50:13"});
    }

    void theFileListShowsTheBitmapsOfThePicturesFolder()
    {
        // Sorted without regard to case; by character code UPPER.BMP would come first. Other tests
        // address the entries by these rows, 0 to 3.
        QCOMPARE(filPics()->fileNames(),
                 QStringList({"a-good.bmp", "b-broken.bmp", "c-gone.bmp", "UPPER.BMP"}));
    }

    void choosingSavedDrawings()
    {
        const QImage step = shownStep();
        FileListBox *list = filPics();
        // Changing the current row from code runs the same handler as a click, as the procedure
        // name in the report shows.
        list->setCurrentRow(1); // not a picture
        QCOMPARE(m_recorder.briefs(), QStringList{"filPics_Click:20:481"});
        QCOMPARE(shownStep(), step);
        // The path is taken over even though the picture could not be loaded, and the preview
        // keeps what it showed.
        QCOMPARE(currentPicturePath, pic("b-broken.bmp"));

        m_recorder.clear();
        // A file that has disappeared is passed over silently at this point, unlike a broken one.
        // Pressing OK on such an entry does report it, as okOnTheFilePanel() checks.
        QVERIFY(QFile::remove(pic("c-gone.bmp"))); // deleted after the list was read
        list->setCurrentRow(2);
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(shownStep(), step);
        QCOMPARE(currentPicturePath, pic("c-gone.bmp"));
        // Put back for the following tests, as the files are created once for the whole run.
        QVERIFY(QFile::copy(pic("a-good.bmp"), pic("c-gone.bmp")));

        list->setCurrentRow(0);
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(currentPicturePath, pic("a-good.bmp"));
        // Drawn at the preview's outer size: the blue last columns lie under the border.
        const QImage shown = shownStep();
        QCOMPARE(shown.pixel(0, 0), qRgb(255, 0, 0));
        // Had the drawing been shrunk to the inner 396 x 296, the blue columns 396 to 399 would
        // have come into view and this corner would be blue.
        QCOMPARE(shown.pixel(395, 295), qRgb(255, 0, 0));
        QCOMPARE(lessonNumber, qint16(1));
        // Looking at a saved drawing leaves lesson and step alone, which is what allows the window
        // to return to the current step later.
        QCOMPARE(stepNumber, qint16(0));
    }

    // Only the user's own choice chooses a drawing: focus that the list gets when the window
    // becomes active, or by Tab, makes no entry current, so OK paints nothing.
    void focusAloneChoosesNoDrawing_data()
    {
        QTest::addColumn<int>("reason");
        QTest::newRow("the window becomes active") << int(Qt::ActiveWindowFocusReason);
        QTest::newRow("Tab moves into the list") << int(Qt::TabFocusReason);
        QTest::newRow("focus given by the program") << int(Qt::OtherFocusReason);
    }
    void focusAloneChoosesNoDrawing()
    {
        QFETCH(int, reason);
        FileListBox *list = filPics();
        const QImage step = shownStep();
        picPanel(0)->hide();
        // Reads the list anew so that it has no current entry; the panels are switched by hand
        // because a hidden list cannot take the focus.
        list->refresh();
        picPanel(2)->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        // setFocus() sends no focus event to a widget that already has the focus, so the focus is
        // first taken away to let the given reason arrive.
        list->clearFocus();
        list->setFocus(Qt::FocusReason(reason));
        QTRY_VERIFY2(list->hasFocus(), "the list did not get the focus");
        // Qt's item views can make the first entry current when they receive the focus, for
        // example by Tab; here that would count as a choice and load a drawing.
        QCOMPARE(list->currentRow(), -1);
        QCOMPARE(list->fileName(), QString());
        QVERIFY(currentPicturePath.isEmpty());
        QCOMPARE(shownStep(), step);
        m_form->vbeButton_Click(FileOk);
        QCOMPARE(m_painted.size(), 0);
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void theKeyboardChoosesOnceTheUserMovesInTheList()
    {
        FileListBox *list = filPics();
        picPanel(0)->hide();
        picPanel(2)->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        list->setFocus(Qt::TabFocusReason);
        QTRY_VERIFY2(list->hasFocus(), "the list did not get the focus");
        QVERIFY(currentPicturePath.isEmpty());
        QTest::keyClick(list, Qt::Key_Down); // the first entry, not the second
        QCOMPARE(list->fileName(), QStringLiteral("a-good.bmp"));
        QCOMPARE(currentPicturePath, pic("a-good.bmp"));
        QCOMPARE(shownStep().pixel(10, 10), qRgb(255, 0, 0));
        m_form->vbeButton_Click(FileOk);
        QCOMPARE(m_painted.size(), 1);
    }

    void aClickChoosesTheEntryUnderThePointer()
    {
        FileListBox *list = filPics();
        picPanel(0)->hide();
        picPanel(2)->show();
        // visualItemRect() is in viewport coordinates, so the click has to go to the viewport and
        // not to the list widget itself. Row 2 is c-gone.bmp.
        const QRect third = list->visualItemRect(list->item(2));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, third.center());
        QCOMPARE(list->fileName(), QStringLiteral("c-gone.bmp"));
        QCOMPARE(currentPicturePath, pic("c-gone.bmp"));
    }

    // OK paints only a drawing chosen in this showing of the list, never a name that the save
    // command left in the current picture path.
    void okOnTheFilePanel_data()
    {
        QTest::addColumn<int>("chosen");    // the list's entry, -1 for none
        QTest::addColumn<QString>("saved"); // the name a save left
        QTest::addColumn<bool>("deleted");  // the chosen file is deleted before OK
        QTest::addColumn<int>("paintings");
        QTest::addColumn<QStringList>("reports");
        QTest::newRow("nothing chosen paints nothing")
            << -1 << QString() << false << 0 << QStringList();
        QTest::newRow("the name a save left is no choice and paints nothing")
            << -1 << QStringLiteral("a-good.bmp") << false << 0 << QStringList();
        QTest::newRow("a chosen drawing is painted onto the canvas")
            << 0 << QString() << false << 1 << QStringList();
        // The file vanishes between the choice and OK, so the preview could still load it but
        // painting cannot.
        QTest::newRow("a chosen drawing deleted since is reported")
            << 2 << QString() << true << 0 << QStringList{"vbeButton_Click:820:53"};
        QTest::newRow("a chosen drawing that is no picture is reported")
            << 1 << QString() << false << 0 << QStringList{"vbeButton_Click:820:481"};
    }
    void okOnTheFilePanel()
    {
        QFETCH(int, chosen);
        QFETCH(QString, saved);
        QFETCH(bool, deleted);
        QFETCH(int, paintings);
        QFETCH(QStringList, reports);
        // Moves to step 1, so the check at the end tells a return to the current step from a
        // return to the first one.
        m_form->vbeButton_Click(Forward);
        const QImage step = shownStep();
        // Set before the panel is shown, as a save done earlier would have left it.
        currentPicturePath = saved;
        m_form->showFilePanel();
        if (chosen >= 0)
            filPics()->setCurrentRow(chosen);
        // Read while the choice still stands, since the same name is needed to move the file back
        // after OK.
        const QString name = filPics()->fileName();
        if (deleted)
            QVERIFY(QFile::rename(pic(name), pic("moved-away")));
        // Choosing the broken file already made a report of its own; clearing it leaves the one
        // from OK to be compared.
        m_recorder.clear();
        m_form->vbeButton_Click(FileOk);
        // The file is moved back before the comparisons, because a failing QCOMPARE returns at
        // once and would leave it missing for later tests.
        if (deleted)
            QVERIFY(QFile::rename(pic("moved-away"), pic(name)));
        QCOMPARE(m_recorder.briefs(), reports);
        QCOMPARE(m_painted.size(), paintings);
        if (paintings)
            QCOMPARE(m_painted.first().pixel(10, 10), qRgb(255, 0, 0));
        QVERIFY(picPanel(0)->isVisible());
        QVERIFY(!picPanel(2)->isVisible());
        QCOMPARE(shownStep(), step); // the current step replaces a drawing from the list
    }

    // A list shown again starts with no choice: OK then paints nothing, and a drawing previewed
    // from the earlier showing gives way to the current step.
    void aListShownAgainStartsWithNoChoice()
    {
        FileListBox *list = filPics();
        // Step 0 of lesson 1, which the preview has to return to after each showing of the list.
        const QImage step = shownStep();
        m_form->showFilePanel();
        list->setCurrentRow(0);
        m_form->vbeButton_Click(FileOk);
        QCOMPARE(m_painted.size(), 1);

        m_form->showFilePanel();
        QCOMPARE(list->fileName(), QString());
        m_form->vbeButton_Click(FileOk);
        // Still 1: the path chosen in the earlier showing must not be painted a second time.
        QCOMPARE(m_painted.size(), 1);

        m_form->showFilePanel();
        list->setCurrentRow(0);
        QVERIFY(shownStep() != step);
        m_form->showFilePanel(); // again while the drawing is in the preview
        QCOMPARE(list->fileName(), QString());
        // Still four names, so showing the panel again replaces the entries and does not append
        // them.
        QCOMPARE(list->fileNames().size(), 4);
        QCOMPARE(shownStep(), step);
        m_form->vbeButton_Click(FileOk);
        QCOMPARE(m_painted.size(), 1);
        QVERIFY(m_recorder.reports().isEmpty());
    }

    // Ctrl+click takes the highlight off the chosen entry, which stays current: no choice.
    void aChoiceTakenBackPaintsNothing()
    {
        FileListBox *list = filPics();
        m_form->showFilePanel();
        const QPoint first = list->visualItemRect(list->item(0)).center();
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {}, first);
        QCOMPARE(list->fileName(), QStringLiteral("a-good.bmp"));
        QTest::mouseClick(list->viewport(), Qt::LeftButton, Qt::ControlModifier, first);
        // The current row remains 0 while the name is empty, so the selection and not the current
        // row decides what counts as a choice.
        QCOMPARE(list->currentRow(), 0);
        QCOMPARE(list->fileName(), QString());
        m_form->vbeButton_Click(FileOk);
        QCOMPARE(m_painted.size(), 0);
    }

    // Whatever leads to a panel, it is the only one below the preview.
    void onePanelAtATime_data()
    {
        QTest::addColumn<QString>("actions"); // choose, take, open, ok: in turn
        QTest::addColumn<QString>("panels");  // the one panel shown after each
        QTest::newRow("choosing a lesson shows the lesson panel alone") << "choose"
                                                                        << "1";
        QTest::newRow("open while the lesson panel shows takes its place") << "choose open"
                                                                           << "1 2";
        QTest::newRow("OK on the file panel opened over the lesson panel shows the steps alone")
            << "choose open ok"
            << "1 2 0";
        QTest::newRow("open from the steps, OK, then a lesson chosen and taken")
            << "open ok choose take"
            << "2 0 1 0";
        QTest::newRow("open twice shows the file panel alone") << "open open ok"
                                                               << "2 2 0";
    }
    // The two columns are read in step, one panel entry for each action. For "choose open ok" with
    // "1 2 0", the lesson panel, the file panel and then the step panel must show, each by itself.
    void onePanelAtATime()
    {
        QFETCH(QString, actions);
        QFETCH(QString, panels);
        const QStringList steps = actions.split(' ');
        const QStringList shown = panels.split(' ');
        for (int i = 0; i < steps.size(); ++i) {
            const QString &a = steps[i];
            if (a == "open")
                m_form->showFilePanel();
            else
                m_form->vbeButton_Click(a == "choose" ? Choose : a == "take" ? Take : FileOk);
            // Joins the numbers of the visible panels: two at once would give "12" and none an
            // empty text, and both differ from the single digit expected.
            QString visible;
            for (int panel = 0; panel < 3; ++panel)
                if (picPanel(panel)->isVisible())
                    visible += QString::number(panel);
            QVERIFY2(visible == shown[i], qPrintable(a + " left panels " + visible + " shown"));
        }
        QVERIFY(m_recorder.reports().isEmpty());
    }

    // The window manager's close (Alt+F4) would lose the course: it is refused.
    void theWindowManagersCloseIsRefused()
    {
        QVERIFY(m_form->windowHandle());
        // Goes through the native window handle, the way a close request from the window system
        // arrives; the result false means that the window did not accept it.
        QVERIFY(!m_form->windowHandle()->close());
        QCoreApplication::processEvents();
        QVERIFY(m_form->isVisible());
        QCOMPARE(frmPreview::loadedInstance(), m_form);
    }

    void anyMouseButtonMovesTheWindow_data()
    {
        QTest::addColumn<QString>("where");
        QTest::addColumn<int>("button");
        QTest::newRow("left button on the background") << "background" << int(Qt::LeftButton);
        QTest::newRow("right button on the background") << "background" << int(Qt::RightButton);
        QTest::newRow("middle button on the preview") << "preview" << int(Qt::MiddleButton);
        QTest::newRow("right button on the step panel") << "panel" << int(Qt::RightButton);
    }
    void anyMouseButtonMovesTheWindow()
    {
        QFETCH(QString, where);
        QFETCH(int, button);
        m_form->move(100, 100);
        QWidget *target = where == "preview" ? static_cast<QWidget *>(picPreview())
                          : where == "panel" ? static_cast<QWidget *>(picPanel(0))
                                             : static_cast<QWidget *>(m_form);
        // On the panel the press is placed lower than on the other two targets, where (5, 5) is
        // enough.
        const QPoint local = where == "panel" ? QPoint(5, 50) : QPoint(5, 5);
        QTest::mousePress(target, Qt::MouseButton(button), {}, local);
        // Taken before the window moves. The later events use fixed screen positions built from
        // it, so they do not shift along with the window.
        const QPointF start = target->mapToGlobal(QPointF(local));
        // The press goes to the target, but the move and release are sent to the window itself. A
        // move reports no button as its cause and the held one in the button state.
        QMouseEvent move(QEvent::MouseMove, m_form->mapFromGlobal(start + QPointF(30, 40)),
                         start + QPointF(30, 40), Qt::NoButton, Qt::MouseButton(button), {});
        QCoreApplication::sendEvent(m_form, &move);
        QMouseEvent release(QEvent::MouseButtonRelease, QPointF(), start + QPointF(30, 40),
                            Qt::MouseButton(button), Qt::NoButton, {});
        QCoreApplication::sendEvent(m_form, &release);
        // The window follows the pointer's change on the screen: (100, 100) plus (30, 40).
        QCOMPARE(m_form->pos(), QPoint(130, 140));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void aClickWithoutMovingLeavesTheWindowWhereItIs()
    {
        m_form->move(100, 100);
        QTest::mouseClick(picPreview(), Qt::LeftButton, {}, QPoint(50, 50));
        const QPointF later = m_form->mapToGlobal(QPointF(200, 200));
        // A move with no button held, after a complete click: had the release not ended the drag,
        // the window would follow the pointer here.
        QMouseEvent move(QEvent::MouseMove, QPointF(200, 200), later, Qt::NoButton, Qt::NoButton,
                         {});
        QCoreApplication::sendEvent(m_form, &move);
        QCOMPARE(m_form->pos(), QPoint(100, 100));
    }

    void tooltipsInTheCurrentLanguage()
    {
        QFile lang(m_config.filePath("english.lng"));
        QVERIFY(lang.open(QIODevice::WriteOnly));
        // Keys are four digits long, and there is deliberately no entry for OK, whose text must
        // not depend on the language file.
        lang.write("[Lang]\n0124=Back\n0142=Choose a lesson\n0123=Forward\n0129=Grid\n"
                   "0128=Size\n");
        lang.close();
        const qint16 before = LangIndex;
        LangIndex = 1;
        LangFiles[1] = lang.fileName();
        m_form->Sprache();
        // In button order: Previous shares its text with Back and Next with Forward, so five
        // entries in the file serve seven buttons, and the two OK buttons are fixed.
        const QStringList tips = {"Back", "Choose a lesson", "Forward", "Grid", "Size", "Back",
                                  "OK",   "Forward",         "OK"};
        for (int i = 0; i < 9; ++i)
            QCOMPARE(button(i)->ToolTipText(), tips[i]);
        // With a file that does not exist, the translated tips become empty instead of keeping the
        // earlier language's words; the two OK tips remain.
        LangFiles[1] = m_config.filePath("missing.lng");
        m_form->Sprache();
        QCOMPARE(button(0)->ToolTipText(), QString());
        QCOMPARE(button(6)->ToolTipText(), QStringLiteral("OK"));
        QCOMPARE(button(8)->ToolTipText(), QStringLiteral("OK"));
        LangIndex = before;
    }
};

// Makes the application object before the test object, which the widget member needs, and runs the
// slots in their declared order, which the first-run test depends on.
QTEST_MAIN(TestFrmPreview)
#include "tst_frmpreview.moc"
