/*
 * Drives the drawing window, the lesson window and the palette with simulated keys and mouse
 * events, and asks their accessible interfaces what a screen reader would be told. One drawing
 * window is loaded for the whole run; before each test init() puts pen mode, canvas, colour,
 * width, sound and language back. Results are read from three places: the focus widget, the pixels
 * of the canvas, and shared globals such as PenColor, PenWidth, SoundOn and LangIndex. A test that
 * changes anything else, such as the settings file, the command line options or the window texts,
 * has to put it back itself.
 */
#include "app/accessibletexts.h"
#include "app/allgemein.h"
#include "app/commandline.h"
#include "app/config.h"
#include "app/getlang.h"
#include "app/langtable.h"
#include "base/failure.h"
#include "base/resources.h"
#include "controls/cpvslider.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/peninput.h"
#include "drawing/penmode.h"
#include "langfixture.h"
#include "lessons/frmpreview.h"
#include "lessons/previewbox.h"
#include "palette/colorfield.h"
#include "palette/frmcolor.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "start/accessiblecontrols.h"
#include "widgets.h"

#include <QAccessible>
#include <QAccessibleValueInterface>
#include <QFile>
#include <QTemporaryDir>
#include <QTest>
#include <QTextStream>

using namespace Allgemein;

// Every child can use it: the keyboard reaches every control, the pen draws without a held
// button, and assistive technology hears a name for each control in the current language.
namespace {

// The command line as the program reads it at the start; an empty list is none.
void takeCommandLine(const QStringList &arguments)
{
    // Drops the options of an earlier row first, since they are kept outside this function. The
    // three streams share one empty string because no input is offered and no output looked at. A
    // failing QVERIFY leaves this helper only; the calling test goes on, already marked as failed.
    CommandLine::setOptions({});
    QString none;
    QTextStream in(&none), out(&none), err(&none);
    if (!arguments.isEmpty())
        QVERIFY(!CommandLine::parse(arguments, in, out, err));
}

} // namespace

// Qt Test runs the slots in the order they are declared, all on the same object and the same
// m_form.
class TestAccess : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    ReportRecorder m_recorder; // nothing here may report a failure
    // Set once by initTestCase(); canvas(), pen() and the tests use it without a check.
    frmDraw *m_form = nullptr;

    DrawingCanvas *canvas() const { return m_form->picBild(); }
    PenInput *pen() const { return child<PenInput>(m_form, "penInput"); }
    static QColor at(const QImage &image, QPoint p) { return image.pixelColor(p); }
    // The bytes of a sound resource, for comparison with SoundBuffer; empty when the resource
    // cannot be opened.
    static QByteArray sound(int id)
    {
        QFile wav(QStringLiteral(":/wav/%1.wav").arg(id));
        return wav.open(QIODevice::ReadOnly) ? wav.readAll() : QByteArray();
    }
    // Qt owns and caches the interface, so callers must not delete it. Null when Qt has none for
    // the object.
    static QAccessibleInterface *face(QObject *o)
    {
        return QAccessible::queryAccessibleInterface(o);
    }

    // The objects the focus visits from the focused one on, pressing `key` `count` times.
    static QStringList tour(int count, Qt::KeyboardModifiers modifiers = {})
    {
        // The starting widget is not in the list, as a name is noted after each press. The focus
        // widget is asked for anew each time because the previous Tab has moved it. With
        // Qt::ShiftModifier the walk goes backwards.
        QStringList visited;
        for (int i = 0; i < count; ++i) {
            QTest::keyClick(QApplication::focusWidget(), Qt::Key_Tab, modifiers);
            const QWidget *w = QApplication::focusWidget();
            visited << (w ? w->objectName() : QStringLiteral("(none)"));
        }
        return visited;
    }

    static void key(Qt::Key k, Qt::KeyboardModifiers modifiers = {}, int times = 1)
    {
        // Each press goes to the widget that has the focus at that moment, as real typing would.
        for (int i = 0; i < times; ++i)
            QTest::keyClick(QApplication::focusWidget(), k, modifiers);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // Set before the program's code runs, so that settings are read from and written to the
        // temporary folder and not the user's own.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        malvoraInitResources();
        AccessibleControls::install();
        LangIndex = 1;
        LangFixture::useShippedFiles();
        SoundOn = kFalse;
        PenColor = 0x0000FF; // red
        PenWidth = 9;
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
        // The buttons get their names from the tooltips.
        m_form->Sprache();
        // tour() reports object names, so each button is named after its ToolButton value for the
        // expected lists.
        for (int i = 0; i < kToolButtonCount; ++i)
            m_form->button(ToolButton(i))->setObjectName(QStringLiteral("button%1").arg(i));
    }

    // Runs before each test. With language index 1 the names checked below are English, with 0
    // they are German. Only the index is set here: texts already put on the buttons are not
    // renewed.
    void init()
    {
        pen()->setMode(PenMode::Held);
        canvas()->clear();
        CurrentPen::setColor(0x0000FF); // red
        CurrentPen::setWidth(9);
        SoundOn = kFalse;
        LangIndex = 1;
    }

    // Qt Test calls this after a failed test too, where a check may have returned between pen down
    // and pen up.
    void cleanup()
    {
        // No stroke is left open for the next test.
        if (m_form->DrawActive())
            m_form->picBild_MouseUp(QPointF());
    }

    void tabVisitsEveryControlOfTheDrawingWindowInReadingOrder()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        canvas()->setFocus(Qt::OtherFocusReason);
        // Focus and activation arrive through window system events, so this waits for them where a
        // plain compare could come too early.
        QTRY_COMPARE(QApplication::focusWidget(), canvas());
        QVERIFY(!m_form->button(ToolButton::Undo)->isEnabled()); // no stroke yet: skipped
        // The flags stand in the order of their places in the window, not of their numbers.
        // button1 is absent because Tab passes over a disabled widget.
        const QStringList forward = {"button0",  "button2",  "button3",  "button4",
                                     "button5",  "button6",  "button7",  "button8",
                                     "button9",  "imgLang0", "imgLang1", "imgLang4",
                                     "imgLang6", "imgLang2", "imgLang3", "picBild"};
        // Sixteen presses for sixteen names: starting on the canvas, the walk must end there
        // again, which shows that the chain closes and leaves nobody stuck.
        QCOMPARE(tour(int(forward.size())), forward);
        // The reversed list without its first entry, the canvas, where the walk starts: it runs
        // from imgLang3 to button0, and the canvas is added as the last stop.
        QStringList backward(forward.crbegin() + 1, forward.crend());
        backward << "picBild";
        QCOMPARE(tour(int(backward.size()), Qt::ShiftModifier), backward);
    }

    // Counts the exactly black pixels of the widget as drawn. A button's picture may hold black of
    // its own, so the number only means something compared with an earlier count of the same
    // button.
    static int blackPixels(QWidget *w)
    {
        const QImage image = w->grab().toImage();
        int n = 0;
        for (int y = 0; y < image.height(); ++y)
            for (int x = 0; x < image.width(); ++x)
                n += image.pixelColor(x, y) == QColor(Qt::black);
        return n;
    }

    void theFocusMarkShowsOnlyOnceTheKeyboardIsUsed()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        vbeButton *save = m_form->button(ToolButton::Save);
        vbeButton *palette = m_form->button(ToolButton::Palette);
        // Both counts are taken before either button gets the focus; they are the measure for the
        // checks below.
        const int saveUnfocused = blackPixels(save);
        const int paletteUnfocused = blackPixels(palette);
        // A mouse user's window: a button given the focus otherwise than by the keyboard looks
        // as designed.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(5, 5));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(5, 5));
        save->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), save);
        QCOMPARE(blackPixels(save), saveUnfocused);
        QCOMPARE(m_form->findChild<QLabel *>(QString(), Qt::FindDirectChildrenOnly)
                     ->palette()
                     .color(QPalette::Window),
                 QColor(222, 191, 120));
        key(Qt::Key_Tab); // the keyboard: Save to Palette, marked
        QCOMPARE(QApplication::focusWidget(), palette);
        // Asking for more than 20 additional black pixels keeps a few changed ones from passing as
        // the focus mark.
        QVERIFY(blackPixels(palette) > paletteUnfocused + 20);
        canvas()->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), canvas());
        // The canvas's mark is its frame.
        bool darkFrame = false;
        // The frame is recognised by its place: a label directly in the window whose rectangle
        // encloses the canvas. One black match is enough.
        for (QLabel *l : m_form->findChildren<QLabel *>(QString(), Qt::FindDirectChildrenOnly))
            darkFrame |= l->geometry().contains(canvas()->geometry()) &&
                         l->palette().color(QPalette::Window) == QColor(Qt::black);
        QVERIFY(darkFrame);
    }

    void f6GoesFromWindowToWindow()
    {
        // The lesson window is shown first and the drawing window activated after it, so that F6
        // starts from a known window.
        frmPreview *lessons = frmPreview::load();
        lessons->show();
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        QTest::keyClick(m_form, Qt::Key_F6);
        QTRY_COMPARE(QApplication::activeWindow(), lessons);
        // From the lesson window's preview, Tab reaches its buttons.
        QVERIFY(lessons->isAncestorOf(QApplication::focusWidget()));
        QTest::keyClick(QApplication::focusWidget(), Qt::Key_F6);
        // Only leaving the lesson window is asked for, not which window comes next, as others may
        // be open.
        QTRY_VERIFY(QApplication::activeWindow() != lessons);
    }

    void spaceAndEnterPressTheFocusedButton()
    {
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        vbeButton *sound = m_form->button(ToolButton::Sound);
        sound->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), sound);
        // init() has switched the sound off, so the three presses must give on, off, on. Return
        // and the keypad's Enter are different keys to Qt and are tried separately.
        const qint16 before = SoundOn;
        QTest::keyClick(sound, Qt::Key_Space);
        QCOMPARE(SoundOn, qint16(before ? kFalse : kTrue));
        QTest::keyClick(sound, Qt::Key_Return);
        QCOMPARE(SoundOn, before);
        QTest::keyClick(sound, Qt::Key_Enter);
        QCOMPARE(SoundOn, qint16(before ? kFalse : kTrue));
        SoundOn = kFalse;
    }

    void theStickyPenDrawsFromClickToClickWithoutAHeldButton()
    {
        pen()->setMode(PenMode::Sticky);
        const QImage before = canvas()->image();
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(40, 50));
        QVERIFY(m_form->DrawActive());
        QVERIFY(m_form->button(ToolButton::Undo)->isEnabled());
        // The undo picture must be the canvas from before the first click, without the dot that
        // click makes.
        QCOMPARE(canvas()->picOld(), before);
        QTest::mouseMove(canvas(), QPoint(140, 50)); // no button held
        QTest::mouseMove(canvas(), QPoint(140, 150));
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(140, 150));
        QVERIFY(!m_form->DrawActive());
        QTest::mouseMove(canvas(), QPoint(40, 150)); // after the second click: nothing
        const QImage image = canvas()->image();
        // The path is an L: right from (40,50) to (140,50), then down to (140,150). These are its
        // ends, its corner and the middle of both legs.
        for (const QPoint p :
             {QPoint(40, 50), QPoint(90, 50), QPoint(140, 50), QPoint(140, 100), QPoint(140, 150)})
            QCOMPARE(at(image, p), QColor(Qt::red));
        // Each point would be red after a particular mistake: (90,150) if the pen still drew after
        // the second click, (90,100) if start and end were joined directly. All lie far outside
        // the 9 pixel wide line.
        for (const QPoint p : {QPoint(90, 150), QPoint(40, 100), QPoint(90, 100)})
            QCOMPARE(at(image, p), QColor(Qt::white));
    }

    void theHeldPenDrawsNothingWithoutAButton()
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(40, 50));
        QTest::mouseMove(canvas(), QPoint(140, 50));
        // The click may leave a dot at (40,50), so the middle of the way to (140,50) is looked at
        // instead.
        QCOMPARE(at(canvas()->image(), QPoint(90, 50)), QColor(Qt::white));
    }

    void theKeyboardPenDrawsAStrokeAsTheMouseDoes()
    {
        pen()->setMode(PenMode::Keys);
        QVERIFY(pen()->mark()->isVisible());
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        canvas()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), canvas());
        SoundOn = kTrue;
        // Emptied so that the sound found after the key press comes from that press.
        SoundBuffer.clear();
        const QImage before = canvas()->image();
        const QPoint start = pen()->markPosition().toPoint();
        // The stroke goes 40 pixels right and 40 down. With 60 free, the edge of the canvas cannot
        // shorten it and spoil the expected positions.
        QVERIFY(canvas()->rect().contains(start + QPoint(60, 60)));

        key(Qt::Key_Space); // down: a dot, the undo snapshot, the pencil's sound
        QVERIFY(m_form->DrawActive());
        QCOMPARE(SoundBuffer, sound(102));
        QCOMPARE(canvas()->picOld(), before);
        QVERIFY(m_form->button(ToolButton::Undo)->isEnabled());
        key(Qt::Key_Right, {}, 10);              // 10 small steps
        key(Qt::Key_Down, Qt::ShiftModifier, 2); // 2 large ones
        QCOMPARE(pen()->markPosition().toPoint(),
                 start + QPoint(10 * PenInput::kStep, 2 * PenInput::kShiftStep));
        key(Qt::Key_Space); // up
        QVERIFY(!m_form->DrawActive());
        // Two large steps left bring the mark from the end of the stroke back under its start, at
        // start + (0, 40). With the pen up, this way must stay white.
        key(Qt::Key_Left, Qt::ShiftModifier, 2); // moves the mark, draws nothing

        const QImage image = canvas()->image();
        // The points fit small steps of 4 pixels and large ones of 20: ten small steps lead to
        // this corner, two large ones from there 40 down.
        const QPoint corner = start + QPoint(40, 0);
        for (const QPoint p :
             {start, start + QPoint(20, 0), corner, corner + QPoint(0, 20), corner + QPoint(0, 40)})
            QCOMPARE(at(image, p), QColor(Qt::red));
        for (const QPoint p :
             {start + QPoint(0, 40), start + QPoint(20, 40), start + QPoint(0, 20)})
            QCOMPARE(at(image, p), QColor(Qt::white));
        // The mark is over the canvas, never in the drawing.
        QVERIFY(pen()->mark()->geometry().contains(start + QPoint(0, 40)));

        // Undo takes the stroke back as it does a mouse stroke.
        m_form->vbeButton_Click(int(ToolButton::Undo));
        // The whole picture is compared, so a single pixel left over from the stroke fails the
        // test.
        QCOMPARE(canvas()->image(), before);
    }

    void theKeyboardPenStaysOnTheCanvas()
    {
        pen()->setMode(PenMode::Keys);
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        canvas()->setFocus(Qt::OtherFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), canvas());
        // Far more steps than needed: the mark must stop at exactly 0 on both axes and not go
        // negative.
        key(Qt::Key_Left, Qt::ShiftModifier, 200);
        key(Qt::Key_Up, Qt::ShiftModifier, 200);
        QCOMPARE(pen()->markPosition(), QPointF(0, 0));
    }

    void thePenModeComesFromTheCommandLineBeforeTheSetting_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("arguments");
        // The PenMode as a number: the rows expect 0 for the held, 1 for the sticky and 2 for the
        // keyboard pen.
        QTest::addColumn<int>("mode");
        QTest::newRow("no setting draws with a held button") << QByteArray() << QStringList() << 0;
        QTest::newRow("the setting sticky")
            << QByteArray("[Optionen]\r\nPen=Sticky\r\n") << QStringList() << 1;
        QTest::newRow("the command line wins over the setting")
            << QByteArray("[Optionen]\r\nPen=sticky\r\n") << QStringList{"malvora", "--pen=keys"}
            << 2;
        QTest::newRow("the command line as two words")
            << QByteArray() << QStringList{"malvora", "--pen", "sticky"} << 1;
    }
    void thePenModeComesFromTheCommandLineBeforeTheSetting()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, arguments);
        QFETCH(int, mode);
        // Without content this still writes a file, an empty one, so those rows test a missing
        // entry and not a missing file.
        QVERIFY(SettingsFixture::writeIni(ini));
        takeCommandLine(arguments);
        QCOMPARE(int(PenModes::chosen()), mode);
        // Options and file outlive the test function, so both are removed to keep them from later
        // tests.
        CommandLine::setOptions({});
        QFile::remove(SettingsFixture::iniPath());
    }

    void aPenModeThatIsNoneIsAFailure_data()
    {
        QTest::addColumn<QByteArray>("ini");
        QTest::addColumn<QStringList>("arguments");
        QTest::newRow("in the setting")
            << QByteArray("[Optionen]\r\nPen=wobbly\r\n") << QStringList();
        QTest::newRow("on the command line") << QByteArray() << QStringList{"malvora", "--pen=x"};
    }
    void aPenModeThatIsNoneIsAFailure()
    {
        QFETCH(QByteArray, ini);
        QFETCH(QStringList, arguments);
        QVERIFY(SettingsFixture::writeIni(ini));
        takeCommandLine(arguments);
        // An unknown mode gets past CommandLine::parse(), as takeCommandLine() itself verifies;
        // the failure is due only when the mode is asked for.
        QVERIFY_THROWS_EXCEPTION(Failure, PenModes::chosen());
        CommandLine::setOptions({});
        QFile::remove(SettingsFixture::iniPath());
    }

    void theCanvasAndTheFlagsHaveNamesInTheCurrentLanguage()
    {
        QAccessibleInterface *c = face(canvas());
        QVERIFY(c);
        QCOMPARE(c->role(), QAccessible::Graphic);
        QCOMPARE(c->text(QAccessible::Name), QStringLiteral("Drawing area"));
        // The interface fetched above is kept and asked again: the name has to follow LangIndex at
        // each query and may not be stored.
        LangIndex = 0;
        QCOMPARE(c->text(QAccessible::Name), QStringLiteral("Zeichenfläche"));
        QAccessibleInterface *flag =
            face(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(6)));
        QCOMPARE(flag->role(), QAccessible::Button);
        // German is the current language here, yet the flag must give its language's own name for
        // itself.
        QCOMPARE(flag->text(QAccessible::Name), QStringLiteral("Français"));
        QAccessibleInterface *clear = face(m_form->button(ToolButton::Clear));
        QCOMPARE(clear->role(), QAccessible::Button);
        QVERIFY(!clear->text(QAccessible::Name).isEmpty());
        QCOMPARE(clear->text(QAccessible::Name), m_form->button(ToolButton::Clear)->ToolTipText());
    }

    void pressingAFlagForAssistiveTechnologyChoosesItsLanguage()
    {
        LangIndex = 1;
        QAccessibleInterface *flag =
            face(child<LanguageFlag>(m_form, QStringLiteral("imgLang%1").arg(0)));
        QVERIFY(flag->actionInterface());
        QVERIFY(flag->actionInterface()->actionNames().contains(
            QAccessibleActionInterface::pressAction()));
        flag->actionInterface()->doAction(QAccessibleActionInterface::pressAction());
        QCOMPARE(LangIndex, qint16(0));
        // Checks that the window's texts were renewed as well and not just the index changed: the
        // End button must now carry the text of the new language.
        QCOMPARE(face(m_form->button(ToolButton::End))->text(QAccessible::Name),
                 GetLang(TextId::TipEnd));
        // Goes back through the flag's own handler, which renews the button texts; init() would
        // reset the index alone and leave them German.
        m_form->imgLang_Click(1);
        QCOMPARE(LangIndex, qint16(1));
    }

    void thePreviewNamesTheLessonAndItsStep()
    {
        frmPreview *lessons = frmPreview::load();
        QAccessibleInterface *preview = face(child<PreviewBox>(lessons, "picPreview"));
        QCOMPARE(preview->role(), QAccessible::Graphic);
        // The preview is presented as a single picture, with no parts to step into.
        QCOMPARE(preview->childCount(), 0);
        lessons->Form_Resize(); // shows the current step
        // The step is passed as stored, counted from zero; the last argument is the language
        // index.
        QCOMPARE(preview->text(QAccessible::Name),
                 AccessibleTexts::previewName(lessonNumber, stepNumber, 1));
        QVERIFY(preview->text(QAccessible::Name).contains(QStringLiteral(" of 6")));
    }

    void thePaletteIsReachedAndWorkedWithTheKeyboard()
    {
        frmColor *palette = frmColor::load();
        palette->show();
        palette->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(palette));
        child<ColorField>(palette, "picCol")->setFocus(Qt::TabFocusReason);
        QTRY_COMPARE(QApplication::focusWidget(), child<ColorField>(palette, "picCol"));
        // Down twice and right twice: row 3, column 3, the full red.
        key(Qt::Key_Down, {}, 2);
        key(Qt::Key_Right, {}, 2);
        // Swatches are numbered row by row from 0. Two rows down and two columns right is 2 * 19 +
        // 2 = 40 with 19 columns, the same swatch that is asked for as child 40 below.
        QCOMPARE(child<ColorField>(palette, "picCol")->currentSwatch(),
                 2 * ColorField::kColumns + 2);
        QCOMPARE(canvas()->pen().color, QColor(241, 0, 1));
        // The number holds red in its lowest byte and blue in its third: F1 is 241 red, 00 green,
        // 01 blue, the colour of the line above.
        QCOMPARE(PenColor, qint32(0x0100F1));
        QVERIFY(!palette->isHidden()); // a key pick does not move or hide the window

        QAccessibleInterface *field = face(child<ColorField>(palette, "picCol"));
        // 114 swatches are 6 rows of 19. The spoken number counts from 1, so child 40 is called
        // 41, and it must be the selected one.
        QCOMPARE(field->childCount(), 114);
        QCOMPARE(field->child(0)->text(QAccessible::Name), QStringLiteral("grey, 1"));
        QCOMPARE(field->child(2)->text(QAccessible::Name), QStringLiteral("light red, 3"));
        QCOMPARE(field->child(40)->text(QAccessible::Name), QStringLiteral("red, 41"));
        QVERIFY(field->child(40)->state().selected);
        LangIndex = 0;
        QCOMPARE(field->child(2)->text(QAccessible::Name), QStringLiteral("hellrot, 3"));
        LangIndex = 1;

        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<cpvSlider>(palette, "cpvSlider"));
        // Read from the slider instead of assumed. It has to be 47 at most, or three steps up
        // would run into the maximum of 50.
        const qint32 width = child<cpvSlider>(palette, "cpvSlider")->Value();
        key(Qt::Key_Up, {}, 3);
        QCOMPARE(child<cpvSlider>(palette, "cpvSlider")->Value(), width + 3);
        QCOMPARE(PenWidth, qint16(width + 3));
        QCOMPARE(canvas()->pen().width, width + 3);
        key(Qt::Key_End);
        QCOMPARE(PenWidth, qint16(50));
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<vbeButton>(palette, "vbeButton0"));
        // Field, slider, Close button and back to the field: Tab goes round inside the palette.
        key(Qt::Key_Tab);
        QCOMPARE(QApplication::focusWidget(), child<ColorField>(palette, "picCol"));

        QAccessibleInterface *slider = face(child<cpvSlider>(palette, "cpvSlider"));
        QCOMPARE(slider->role(), QAccessible::Slider);
        QCOMPARE(slider->text(QAccessible::Name), QStringLiteral("Pen width"));
        QAccessibleValueInterface *value = slider->valueInterface();
        QVERIFY(value);
        QCOMPARE(value->currentValue().toInt(), 50);
        QCOMPARE(value->minimumValue().toInt(), 1);
        QCOMPARE(value->maximumValue().toInt(), 50);
        // A value set by assistive technology must reach PenWidth just as one set by the arrow
        // keys does.
        value->setCurrentValue(12);
        QCOMPARE(PenWidth, qint16(12));
        QCOMPARE(face(child<vbeButton>(palette, "vbeButton0"))->text(QAccessible::Name),
                 QStringLiteral("Close"));
        palette->hide();
    }

    // Taking lightness as the mean of the largest and smallest channel, the first five rows fall
    // from 199 over 162, 119 and 93 to 31, and the word changes with each. Where the three
    // channels are equal there is no hue, and the name is white, grey or black.
    void colourNamesFollowHueAndLightness_data()
    {
        QTest::addColumn<QColor>("colour");
        QTest::addColumn<QString>("english");
        QTest::addColumn<QString>("german");
        QTest::newRow("the top row is light") << QColor(255, 255, 143) << "light yellow"
                                              << "hellgelb";
        QTest::newRow("the second row is bright") << QColor(254, 73, 71) << "bright red"
                                                  << "leuchtend rot";
        QTest::newRow("the full hue has no word") << QColor(0, 0, 239) << "blue"
                                                  << "blau";
        QTest::newRow("the fourth row is dark") << QColor(186, 186, 1) << "dark yellow"
                                                << "dunkelgelb";
        QTest::newRow("the bottom row is very dark") << QColor(63, 0, 1) << "very dark red"
                                                     << "sehr dunkelrot";
        QTest::newRow("white") << QColor(255, 255, 255) << "white"
                               << "weiß";
        QTest::newRow("the darkest grey is black") << QColor(9, 9, 9) << "black"
                                                   << "schwarz";
        QTest::newRow("a middle grey") << QColor(128, 128, 128) << "grey"
                                       << "grau";
        QTest::newRow("turquoise") << QColor(0, 240, 169) << "turquoise"
                                   << "türkis";
        // Its hue is about 355 degrees. Red lies on both sides of the point where the circle
        // closes, so hues just under 360 must get the same name as those just above 0.
        QTest::newRow("a red just below 360 degrees") << QColor(240, 0, 20) << "red"
                                                      << "rot";
    }
    void colourNamesFollowHueAndLightness()
    {
        QFETCH(QColor, colour);
        QFETCH(QString, english);
        QFETCH(QString, german);
        // Index 1 is English and 0 German, as for LangIndex.
        QCOMPARE(AccessibleTexts::colourName(colour, 1), english);
        QCOMPARE(AccessibleTexts::colourName(colour, 0), german);
    }

    void everyLessonHasANameInEveryLanguage()
    {
        // Every language is paired with all 42 lessons; a failure prints the language index and
        // the lesson number.
        for (const LangTable::Language &language : LangTable::kLanguages)
            for (int lesson = 1; lesson <= 42; ++lesson)
                QVERIFY2(!AccessibleTexts::lessonName(lesson, language.index).isEmpty(),
                         qPrintable(QStringLiteral("%1 %2").arg(language.index).arg(lesson)));
        // Lessons count from 1 but steps from 0: lesson 3 with step 1 is spoken as step 2 of 6.
        QCOMPARE(AccessibleTexts::previewName(3, 1, 0),
                 QStringLiteral("Lektion 3: Weihnachtsbaum, Schritt 2 von 6"));
        // 43 is one past the last lesson and must give an empty name, not a failure.
        QCOMPARE(AccessibleTexts::lessonName(43, 1), QString());
    }
};

// The .moc file has to be included after the class because a class with Q_OBJECT is defined in
// this source file and not in a header.
QTEST_MAIN(TestAccess)
#include "tst_access.moc"
