/*
 * Drives the palette together with a real drawing window and checks that the pen agrees wherever
 * it is kept or shown: in the globals PenColor and PenWidth, in the palette's labels and slider,
 * and on the canvas. The drawing window is loaded once for all tests, after the settings folder
 * has been redirected. Tests that need a fresh palette call reload, which unloads the old one,
 * replaces the settings file and loads again; init resets the globals first, because loading reads
 * them. Places are stored in twips, 15 to a pixel, and sounds are recognised by the bytes left in
 * SoundBuffer.
 */
#include "app/allgemein.h"
#include "controls/cpvslider.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawplacement.h"
#include "drawing/frmdraw.h"
#include "lessons/frmpreview.h"
#include "palette/colorfield.h"
#include "palette/frmcolor.h"
#include "palette/palettegeometry.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "start/startwindows.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QMouseEvent>
#include <QScopeGuard>
#include <QScreen>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>
#include <QWindow>

using namespace Allgemein;

void malvoraInitResources();

// The palette window: loading with its sound, width, colour and place, the layout, picking a
// colour with any button, the width slider, closing and reopening from the toolbar, unloading.
class TestFrmColor : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Null until initTestCase has loaded the window, so canvas() can be used only after that. All
    // tests draw on this same window.
    frmDraw *m_draw = nullptr;

    DrawingCanvas *canvas() const { return m_draw->picBild(); }

    static QByteArray sound(int id)
    {
        // Gives the raw bytes of a sound, the form in which SoundBuffer is compared: id 106 reads
        // :/wav/106.wav.
        QFile f(QStringLiteral(":/wav/%1.wav").arg(id));
        return f.open(QIODevice::ReadOnly) ? f.readAll() : QByteArray();
    }

    // Unloads the palette (if loaded), which writes its place, and loads it again with these
    // settings, as a new run of the program would.
    static frmColor *reload(const QByteArray &ini = {})
    {
        // The old palette has to go before the settings file does. Unloading writes its place, and
        // in the other order that place would turn up in the new settings.
        if (frmColor *old = frmColor::loadedInstance()) {
            old->unload();
            // The deletion is deferred and would otherwise wait for the event loop. Sending the
            // pending events carries it out now, so that load below starts with the old palette
            // gone.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        QFile::remove(SettingsFixture::iniPath());
        // Without settings the file simply stays away and the palette loads with its defaults. A
        // null result means that the settings could not be written.
        if (!ini.isEmpty() && !SettingsFixture::writeIni(ini))
            return nullptr;
        return frmColor::load();
    }

    static void mouse(QWidget *w, QEvent::Type type, Qt::MouseButton button, QPoint at)
    {
        // Qt expects the buttons that are down after the event: none for a release and the pressed
        // one for a press. A move counts as a drag with the left button, whatever button the
        // caller names.
        const Qt::MouseButtons held = type == QEvent::MouseButtonRelease ? Qt::NoButton
                                      : type == QEvent::MouseMove        ? Qt::LeftButton
                                                                         : button;
        QMouseEvent e(type, QPointF(at), QPointF(w->mapToGlobal(at)), button, held, {});
        // Delivered at once and not queued, so callers can check the effect on their next line.
        QCoreApplication::sendEvent(w, &e);
    }

    // The centre of a swatch in picCol's coordinates (inside its 2-pixel border).
    static QPoint swatch(int row, int column)
    {
        // Rows and columns count from 1, and a swatch takes 25 by 22 pixels. swatch(3, 3) is 2 +
        // 50 + 12 across and 2 + 44 + 11 down, the point (64, 57).
        return QPoint(2 + (column - 1) * 25 + 12, 2 + (row - 1) * 22 + 11);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Has to come before anything reads or writes settings, so that these tests work in the
        // temporary folder and not in the user's own configuration.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        malvoraInitResources();
        SoundOn = kFalse;
        PaletteShown = kFalse;
        PenWidth = 5;
        PenColor = 0;
        m_draw = frmDraw::load();
        linkPalette(*m_draw);
        m_draw->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_draw));
        QVERIFY(!frmColor::loadedInstance()); // not wanted: the layout pass leaves it alone
    }

    void init()
    {
        // Runs before each test and each data row. A pen or a switch left over from the row before
        // would change what the next palette loads with.
        SoundOn = kFalse;
        PaletteShown = kFalse;
        PenWidth = 5;
        PenColor = 0;
    }

    void defaultPosition_data()
    {
        QTest::addColumn<int>("screenWidth");
        QTest::addColumn<QPoint>("position");
        QTest::newRow("a screen 15360 twips wide: 4776, and 1267.5 rounds to the even 1268")
            << 15360 << QPoint(4776, 1268);
        QTest::newRow("a screen 19200 twips wide") << 19200 << QPoint(7848, 1268);
    }
    void defaultPosition()
    {
        QFETCH(int, screenWidth);
        QFETCH(QPoint, position);
        // The sizes are twips: 9390 by 2535 is a palette of 626 by 169 pixels. Both rows put the
        // left edge at four fifths of the free width, (15360 - 9390) * 0.8 = 4776 and (19200 -
        // 9390) * 0.8 = 7848, and the top at half the palette's height.
        QCOMPARE(PaletteGeometry::defaultPosition(screenWidth, 9390, 2535), position);
    }

    void loadingWithTheDesignedWidthLeavesTheCanvasAlone()
    {
        // Set up before reload, so that failures during loading are recorded as well.
        ReportRecorder recorder;
        frmColor *palette = reload();
        QSignalSpy changed(child<cpvSlider>(palette, "cpvSlider"), &cpvSlider::ValueChanged);
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->Value(), 5);
        QCOMPARE(child<QLabel>(palette, "lblWidth")->text(), QStringLiteral("5"));
        QCOMPARE(canvas()->pen().width, 5); // the pen as it was
        QCOMPARE(changed.count(), 0);
        QCOMPARE(child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window),
                 QColor(0, 0, 0));
        QVERIFY(recorder.reports().isEmpty());
    }

    void loadingWithAnotherWidthSetsTheCanvas()
    {
        ReportRecorder recorder;
        // Width and colour are set before reload, because the palette takes them from the globals
        // while it loads.
        PenWidth = 12;
        // The lowest byte is red, the next green, the highest blue: F1 is 241 and F0 is 240, which
        // gives the QColor(241, 240, 0) expected below.
        PenColor = 0x00F0F1; // yellow
        frmColor *palette = reload();
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->Value(), 12);
        QCOMPARE(child<QLabel>(palette, "lblWidth")->text(), QStringLiteral("12"));
        QCOMPARE(canvas()->pen().width, 12);
        QCOMPARE(PenWidth, qint16(12));
        QCOMPARE(child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window),
                 QColor(241, 240, 0));
        QVERIFY(recorder.reports().isEmpty());
    }

    void aWidthOutOfRangeIsReportedByTheSlider()
    {
        ReportRecorder recorder;
        PenWidth = 80;
        frmColor *palette = reload();
        // A brief is made of procedure, statement and error number. The slider ends at 50, so it
        // refuses 80 with error 380 and keeps its 5.
        QCOMPARE(recorder.briefs(), QStringList{"Value:10:380"});
        QCOMPARE(recorder.reports().first().module, QStringLiteral("cpvSlider"));
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->Value(), 5);
    }

    void loadingPlacesTheWindow_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QPoint>("position");
        QTest::addColumn<QStringList>("reports");
        // The expected place of the row with a stored place off the screen depends on the
        // machine's screen, so it is read here.
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // The default place's own rules are checked below; its arithmetic is tested apart.
        QTest::newRow("without settings at the default place")
            << QByteArray() << QPoint() << QStringList();
        // 1500 / 15 = 100 and 3000 / 15 = 200.
        QTest::newRow("at the stored place, in twips")
            << QByteArray("[Optionen]\nCLeft=1500\nCTop=3000\n") << QPoint(100, 200)
            << QStringList();
        // The palette is 626 pixels wide, so the furthest left edge that keeps it whole is the
        // screen's width less 626. The negative top becomes 0.
        QTest::newRow("a stored place off the screen is brought back onto it")
            << QByteArray("[Optionen]\nCLeft=99999\nCTop=-5000\n")
            << QPoint(screen.width() - 626, 0) << QStringList();
        // Statement 60 fails with error 13 and leaves the left at 0. Ignore goes on from there, so
        // the top is still read and becomes 200.
        QTest::newRow("a stored left that is not a number is reported")
            << QByteArray("[Optionen]\nCLeft=abc\nCTop=3000\n") << QPoint(0, 200)
            << QStringList{"Form_Load:60:13"};
    }
    void loadingPlacesTheWindow()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QPoint, position);
        QFETCH(QStringList, reports);
        ReportRecorder recorder(Answer::Ignore);
        frmColor *palette = reload(ini);
        QVERIFY(palette);
        QCOMPARE(recorder.briefs(), reports);
        // With settings the exact place is known. Without them it depends on the screen and the
        // drawing window, so only the rules below are checked and the row's empty position goes
        // unused.
        if (!ini.isEmpty()) {
            QCOMPARE(palette->pos(), position);
            return;
        }
        // On the screen, clear of the drawing window's title bar and its toolbar panel.
        const WindowPlace::Surroundings around = m_draw->placement().surroundings(palette);
        const QRect placed = palette->geometry();
        QVERIFY(around.available.contains(placed));
        // The title bar is the strip from the top of the frame down to the line above the client
        // area. The corners of this QRect are inclusive, hence the 1 taken off.
        QVERIFY(!placed.intersects(
            QRect(around.frame.topLeft(), QPoint(around.frame.right(), around.client.top() - 1))));
        QVERIFY(!placed.intersects(around.toolbar));
    }

    void layoutSetsTheSliderIntoThePanel()
    {
        ReportRecorder recorder;
        // Differs from the 0 set by init, so the last check would notice a layout that writes the
        // pen.
        PenColor = 0x123456;
        frmColor *palette = reload();
        palette->show();
        QVERIFY(QTest::qWaitForWindowExposed(palette));
        const QImage bg = palette->grab().toImage(); // the backdrop around the slider
        QCOMPARE(bg.size(), QSize(626, 169));
        const QColor dark(64, 64, 0), white(Qt::white);
        QCOMPARE(bg.pixelColor(519, 15), dark);   // top-left of the dark outline
        QCOMPARE(bg.pixelColor(539, 154), dark);  // its bottom-right
        QCOMPARE(bg.pixelColor(518, 14), white);  // the white one outside at the top and left
        QCOMPARE(bg.pixelColor(538, 100), white); // and inside at the right
        QCOMPARE(bg.pixelColor(539, 100), dark);
        QCOMPARE(bg.pixelColor(530, 153), white);
        // The slider fills columns 520 to 537 and rows 16 to 152. That leaves column 538 and row
        // 153 for the white line, and column 539 and row 154 for the dark one.
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->geometry(), QRect(520, 16, 18, 137));
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->knobPosition().x(), 1.0);
        QCOMPARE(child<ColorField>(palette, "picCol")->geometry(), QRect(24, 16, 479, 136));
        QCOMPARE(PenColor, 0x123456); // the layout leaves the pen alone
        palette->hide();
    }

    void anyButtonPicksTheColourUnderThePointer_data()
    {
        QTest::addColumn<Qt::MouseButton>("button");
        QTest::addColumn<int>("row");
        QTest::addColumn<int>("column");
        QTest::addColumn<QColor>("color");
        QTest::newRow("left on the full red") << Qt::LeftButton << 3 << 3 << QColor(241, 0, 1);
        QTest::newRow("right on the lightest grey")
            << Qt::RightButton << 1 << 2 << QColor(255, 255, 255);
        QTest::newRow("middle on the darkest yellow")
            << Qt::MiddleButton << 6 << 6 << QColor(62, 62, 0);
        QTest::newRow("right on the last hue") << Qt::RightButton << 3 << 19 << QColor(239, 0, 85);
        QTest::newRow("left on the top dark grey")
            << Qt::LeftButton << 1 << 1 << QColor(128, 128, 128);
    }
    void anyButtonPicksTheColourUnderThePointer()
    {
        QFETCH(Qt::MouseButton, button);
        QFETCH(int, row);
        QFETCH(int, column);
        QFETCH(QColor, color);
        ReportRecorder recorder;
        frmColor *palette = reload();
        // Remembered because pressing a button on the field must not shift the window by itself.
        const QPoint place = palette->pos();
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonPress, button,
              swatch(row, column));
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonRelease, button,
              swatch(row, column));
        // One press has to arrive in the global, the label and the canvas. The global holds the
        // packed form: QColor(241, 0, 1) becomes 0x0100F1.
        QCOMPARE(PenColor, PaletteGeometry::vbFromColor(color));
        QCOMPARE(child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window), color);
        QCOMPARE(canvas()->pen().color, color);
        QCOMPARE(palette->pos(), place); // a press without a move leaves the window
        QVERIFY(recorder.reports().isEmpty());
    }

    // The field is 479 x 136 with the 475 x 132 picture inside a 2-pixel border.
    void aPressOnTheBorderPicksNothing_data()
    {
        QTest::addColumn<QPoint>("at");
        QTest::addColumn<bool>("picks");
        QTest::newRow("the outer top-left corner") << QPoint(0, 0) << false;
        QTest::newRow("the inner border line at the left") << QPoint(1, 60) << false;
        QTest::newRow("the top border above a swatch") << QPoint(240, 1) << false;
        QTest::newRow("the inner border line at the right") << QPoint(477, 60) << false;
        QTest::newRow("the outer bottom-right corner") << QPoint(478, 135) << false;
        QTest::newRow("the picture's first pixel") << QPoint(2, 2) << true;
        // The picture begins at 2, so its last column is 2 + 475 - 1 = 476 and its last row 2 +
        // 132 - 1 = 133. One pixel further is border.
        QTest::newRow("the picture's last pixel") << QPoint(476, 133) << true;
    }
    void aPressOnTheBorderPicksNothing()
    {
        QFETCH(QPoint, at);
        QFETCH(bool, picks);
        ReportRecorder recorder;
        frmColor *palette = reload();
        const QColor before(1, 2, 3);
        // Written straight into the global, which reaches the canvas but not the label. This is
        // why a press that picks nothing leaves the pen at before and the label at shown.
        PenColor = PaletteGeometry::vbFromColor(before);
        const QColor shown = child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window);
        // Counts only in the rows that pick; on the border the value is read but not compared.
        const QColor under = child<ColorField>(palette, "picCol")->colorAt(at);
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonPress, Qt::LeftButton, at);
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonRelease, Qt::LeftButton, at);
        QCOMPARE(PenColor, PaletteGeometry::vbFromColor(picks ? under : before));
        QCOMPARE(canvas()->pen().color, picks ? under : before);
        QCOMPARE(child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window),
                 picks ? under : shown);
        QVERIFY(recorder.reports().isEmpty());
    }

    void draggingTheKnobSetsTheWidthAtOnce()
    {
        ReportRecorder recorder;
        frmColor *palette = reload();
        cpvSlider *s = child<cpvSlider>(palette, "cpvSlider");
        QStringList widths;
        // Notes the global, the label and the canvas at the moment of the signal. Equal numbers
        // show that all of them were already set when this slot ran, not at some later time.
        connect(s, &cpvSlider::ValueChanged, this, [&] {
            widths << QStringLiteral("%1/%2/%3")
                          .arg(PenWidth)
                          .arg(child<QLabel>(palette, "lblWidth")->text())
                          .arg(canvas()->pen().width);
        });
        // The position is the knob's top-left corner, so 8 pixels are added to press inside it.
        const QPoint knob = s->knobPosition().toPoint() + QPoint(8, 8);
        mouse(s, QEvent::MouseButtonPress, Qt::LeftButton, knob);
        mouse(s, QEvent::MouseMove, Qt::NoButton, knob - QPoint(0, 5)); // about two values up
        // Far above the slider the value stops at its upper end, 50, just as 600 further down
        // stops it at 1.
        mouse(s, QEvent::MouseMove, Qt::NoButton, QPoint(9, -300));
        QCOMPARE(PenWidth, qint16(50));
        QCOMPARE(canvas()->pen().width, 50);
        // One entry for each of the two moves so far; the press on the knob changed nothing and
        // sent no signal.
        QCOMPARE(widths.size(), 2);
        QCOMPARE(widths.last(), QStringLiteral("50/50/50"));
        QVERIFY(widths.first().startsWith(QStringLiteral("7/7/7")));
        mouse(s, QEvent::MouseMove, Qt::NoButton, QPoint(9, 600));
        mouse(s, QEvent::MouseButtonRelease, Qt::LeftButton, QPoint(9, 600));
        QCOMPARE(PenWidth, qint16(1));
        QCOMPARE(child<QLabel>(palette, "lblWidth")->text(), QStringLiteral("1"));
        QCOMPARE(canvas()->pen().width, 1);
        QVERIFY(recorder.reports().isEmpty());
    }

    // The labels show the pen; a layout pass of the palette never takes the pen from them, so a
    // pen changed while the palette was hidden (by the settings, by a test) stays as it is.
    void aLayoutPassNeverChangesThePen()
    {
        ReportRecorder recorder;
        frmColor *palette = reload();
        PenColor = 0x00F0F1; // yellow, while the label still shows black
        // Called directly, so the layout pass runs here and now without a change of size.
        palette->Form_Resize();
        QCOMPARE(PenColor, 0x00F0F1);
        QCOMPARE(canvas()->pen().color, QColor(241, 240, 0));
        QVERIFY(recorder.reports().isEmpty());
    }

    void theLabelsFollowThePenWhoeverChangesIt()
    {
        frmColor *palette = reload();
        // These setters tell the palette about the change, unlike a plain assignment to PenColor,
        // which leaves the label as it was.
        CurrentPen::setColor(0x00F0F1);
        CurrentPen::setWidth(23);
        QCOMPARE(child<QLabel>(palette, "lblFCol")->palette().color(QPalette::Window),
                 QColor(241, 240, 0));
        QCOMPARE(child<QLabel>(palette, "lblWidth")->text(), QStringLiteral("23"));
    }

    // A colour and a width picked in the palette between two strokes: the next stroke draws
    // with them, the one before keeps its own.
    void aPenPickedInThePaletteReachesTheNextStroke()
    {
        ReportRecorder recorder;
        frmColor *palette = reload();
        // Strokes of earlier tests would otherwise still lie under the pixels read below.
        canvas()->clear();
        // The stroke runs from 40 to 200, and the pixels are read at 120, its middle, away from
        // the ends.
        const auto strokeAcross = [this](int y) {
            QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(40, y));
            QTest::mouseMove(canvas(), QPoint(200, y));
            QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(200, y));
        };
        strokeAcross(60);
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonPress, Qt::LeftButton,
              swatch(3, 3));
        mouse(child<ColorField>(palette, "picCol"), QEvent::MouseButtonRelease, Qt::LeftButton,
              swatch(3, 3));
        child<cpvSlider>(palette, "cpvSlider")->setValue(21);
        strokeAcross(160);
        const QImage image = canvas()->image();
        const QColor red(241, 0, 1);
        QCOMPARE(image.pixelColor(120, 60), QColor(Qt::black));
        QCOMPARE(image.pixelColor(120, 60 + 5), QColor(Qt::white)); // width 5: 2 either side
        QCOMPARE(image.pixelColor(120, 160), red);
        QCOMPARE(image.pixelColor(120, 160 + 10), red); // width 21: 10 either side
        QCOMPARE(image.pixelColor(120, 160 + 11), QColor(Qt::white));
        QVERIFY(recorder.reports().isEmpty());
    }

    void closingAndReopeningKeepsThePlaceAndPlaysTheOpeningSoundOnce()
    {
        ReportRecorder recorder;
        // Unloads without loading again, as reload would do, so that the toolbar button has to
        // load the palette itself and the opening sound belongs to it.
        if (frmColor *old = frmColor::loadedInstance()) {
            old->unload();
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        }
        SoundOn = kTrue;
        SoundBuffer.clear();
        m_draw->vbeButton_Click(int(ToolButton::Palette));
        frmColor *palette = frmColor::loadedInstance();
        QVERIFY(palette);
        // The buffer keeps the latest sound. On this first opening that is 106, played while
        // loading; when the palette is only shown again below, the button's own 101 stays.
        QCOMPARE(SoundBuffer, sound(106));
        QCOMPARE(PaletteShown, kTrue);
        QCOMPARE(palette->parentWidget(), m_draw); // owned by the drawing window
        QVERIFY(palette->windowFlags().testFlag(Qt::Tool));
        QVERIFY(palette->windowFlags().testFlag(Qt::FramelessWindowHint));
        QTRY_VERIFY(palette->isVisible());
        palette->move(140, 210);

        child<vbeButton>(palette, "vbeButton0")->click();
        QVERIFY(!palette->isVisible());
        QCOMPARE(PaletteShown, kFalse);
        QCOMPARE(SoundBuffer, sound(105));
        m_draw->Form_Resize(); // not wanted: the layout pass does not bring it back
        QVERIFY(!palette->isVisible());

        m_draw->vbeButton_Click(int(ToolButton::Palette));
        // The same object as before: closing had only hidden it, which is also why its place is
        // kept.
        QCOMPARE(frmColor::loadedInstance(), palette);
        QTRY_VERIFY(palette->isVisible());
        QCOMPARE(SoundBuffer, sound(101)); // the button's click, and no second opening sound
        QCOMPARE(palette->pos(), QPoint(140, 210));
        QCOMPARE(PaletteShown, kTrue);
        // Hiding the widget directly leaves PaletteShown true, unlike the close button, so the
        // palette still counts as wanted.
        palette->hide();
        m_draw->Form_Resize(); // wanted: every layout pass brings it up again
        QTRY_VERIFY(palette->isVisible());
        QVERIFY(recorder.reports().isEmpty());
    }

    // The window manager's close (Alt+F4) does what the close button does: the palette is no
    // longer wanted, so the layout pass leaves it away and the toolbar brings it back.
    void theWindowManagersCloseHidesItAsTheCloseButtonDoes()
    {
        ReportRecorder recorder;
        m_draw->vbeButton_Click(int(ToolButton::Palette));
        frmColor *palette = frmColor::loadedInstance();
        QVERIFY(palette);
        QTRY_VERIFY(palette->isVisible());
        // A widget has a window handle only once its native window exists, so the palette is shown
        // before this.
        QVERIFY(palette->windowHandle());
        SoundOn = kTrue;
        const auto silentAgain = qScopeGuard([] { SoundOn = kFalse; });
        SoundBuffer.clear();
        // Closing the QWindow goes through the close event, as a request from the window manager
        // does, and not through the button's click.
        QVERIFY(palette->windowHandle()->close());
        QVERIFY(!palette->isVisible());
        QCOMPARE(PaletteShown, kFalse);
        QCOMPARE(SoundBuffer, sound(105));
        QCOMPARE(frmColor::loadedInstance(), palette); // hidden, not unloaded
        m_draw->Form_Resize();
        QVERIFY(!palette->isVisible());

        // Done twice, because a close through the handle also takes down the native window and the
        // palette has to come back from that each time.
        for (int again = 0; again < 2; ++again) {
            m_draw->vbeButton_Click(int(ToolButton::Palette));
            QTRY_VERIFY(palette->isVisible());
            QCOMPARE(PaletteShown, kTrue);
            QVERIFY(palette->windowHandle()->close());
            QVERIFY(!palette->isVisible());
            QCOMPARE(PaletteShown, kFalse);
        }
        QVERIFY(recorder.reports().isEmpty());
    }

    // Run natively under Wayland by the end-to-end test of Wayland desktops, where no program
    // learns where its windows are: the places stored before stay as they were.
    void unloadingWritesThePlaceInTwips()
    {
        frmColor *palette = reload("[Optionen]\nCLeft=1500\nCTop=3000\nPLeft=4500\nPTop=3300\n");
        QVERIFY(palette);
        // 120 * 15 = 1800 and 230 * 15 = 3450, the values looked for in the file below.
        palette->move(120, 230);
        palette->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // A lesson window that is loaded is unloaded as well, so that whatever it writes is in the
        // file before the file is read.
        if (frmPreview *lesson = frmPreview::loadedInstance())
            lesson->unload();
        const QByteArray ini = SettingsFixture::readIni();
        if (QGuiApplication::platformName().startsWith(QLatin1String("wayland"))) {
            QVERIFY2(ini.contains("CLeft=1500") && ini.contains("CTop=3000"), ini.constData());
            QVERIFY2(ini.contains("PLeft=4500") && ini.contains("PTop=3300"), ini.constData());
            return;
        }
        QVERIFY2(ini.contains("CLeft=1800"), ini.constData());
        QVERIFY2(ini.contains("CTop=3450"), ini.constData());
        QCOMPARE(frmColor::load()->pos(), QPoint(120, 230)); // read back in the next run
    }

    void cleanupTestCase()
    {
        // The hook is static, so it is cleared here and not left set after the last test.
        frmDraw::showPalette = nullptr;
        SoundOn = kFalse;
    }
};

QTEST_MAIN(TestFrmColor)
#include "tst_frmcolor.moc"
