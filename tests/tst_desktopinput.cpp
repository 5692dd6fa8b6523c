/*
 * Drives the drawing window with synthetic keys, touches and pen events, and checks the canvas
 * pixels, the undo button, the sound buffer and the accessible names against what a mouse click
 * gives. One window, loaded in initTestCase(), serves the whole run, so init() must bring the
 * canvas, pen, sound, undo button and recorded reports back to a known state before each test.
 * Keys and pen events enter through the window, while touches are sent to the canvas itself.
 * Stroke tests leave a mouse position elsewhere or hover first, then sample lines of pixels to
 * show that nothing joins the old position to the new stroke.
 */
#include "app/allgemein.h"
#include "app/getlang.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "drawing/toolbarshortcuts.h"
#include "langfixture.h"
#include "lessons/backdroppanel.h"
#include "lessons/frmpreview.h"
#include "modaldialogs.h"
#include "reportrecorder.h"
#include "start/accessiblecontrols.h"
#include "widgets.h"

#include <QAccessible>
#include <QFile>
#include <QPointingDevice>
#include <QTabletEvent>
#include <QTemporaryDir>
#include <QTest>

using namespace Allgemein;

void malvoraInitResources();

// What a desktop user reaches for besides the mouse: the toolbar's keys, the buttons' names for
// screen readers, and drawing with a finger or a pen.
class TestDesktopInput : public QObject
{
    Q_OBJECT

    QTemporaryDir m_dir;
    // Cleared before each test by init(), so a test can count just the reports that it caused
    // itself.
    ReportRecorder m_recorder;
    frmDraw *m_form = nullptr;
    QPointingDevice *m_touchScreen = nullptr;

    DrawingCanvas *canvas() const { return m_form->picBild(); }
    vbeButton *button(ToolButton b) const { return m_form->button(b); }

    // Gives the bytes of a sound resource to compare with SoundBuffer, or an empty array if it
    // cannot be opened. Tests put "untouched" into the buffer first, so a sound that was never
    // loaded cannot pass for one that was.
    static QByteArray sound(int id)
    {
        QFile wav(QStringLiteral(":/wav/%1.wav").arg(id));
        return wav.open(QIODevice::ReadOnly) ? wav.readAll() : QByteArray();
    }

    static bool isRed(const QImage &image, QPoint p)
    {
        return image.pixelColor(p) == QColor(255, 0, 0);
    }

    // Red pixels on the segment from `a` to `b`, its ends left out by `margin` pixels.
    static int redOnSegment(const QImage &image, QPointF a, QPointF b, int margin = 8)
    {
        // The points must not coincide when the margin is 0, as t / length would then divide zero
        // by zero. With the default margin, a segment shorter than 16 pixels gives no samples at
        // all.
        const qreal length = QLineF(a, b).length();
        int n = 0;
        // Samples lie one unit of length apart with both limits included: length 120 and margin 0
        // give t = 0 to 120, which is 121 samples. On a slanting line two samples can round to the
        // same pixel, so the result counts samples, not distinct pixels.
        for (qreal t = margin; t <= length - margin; t += 1)
            n += isRed(image, (a + (b - a) * (t / length)).toPoint());
        return n;
    }

    void pressKey(Qt::Key key, Qt::KeyboardModifiers modifiers = {})
    {
        QTest::keyClick(m_form, key, modifiers);
    }

    // A pen event as the window system hands it to the drawing window.
    void pen(QEvent::Type type, QPointF at, Qt::MouseButtons buttons)
    {
        // Static, so that each press, move and release of the run names the same device and the
        // pointer held by the events stays valid.
        static const QPointingDevice stylus(
            QStringLiteral("test pen"), 4711, QInputDevice::DeviceType::Stylus,
            QPointingDevice::PointerType::Pen,
            QInputDevice::Capability::Position | QInputDevice::Capability::Pressure, 1, 3);
        // The event is sent to the window and not to the canvas, so a canvas position has to be
        // carried over to window coordinates by way of the global ones.
        const QPointF global = canvas()->mapToGlobal(at);
        const QPointF local = m_form->mapFromGlobal(global);
        // A move changes no button, so its own button is none even while `buttons` says that the
        // tip is down.
        const Qt::MouseButton button = type == QEvent::TabletMove ? Qt::NoButton : Qt::LeftButton;
        // Pressure follows the held buttons: 0.6 for a press or a drag, 0 for hovering and for the
        // release.
        QTabletEvent event(type, &stylus, local, global, buttons ? 0.6 : 0.0, 0, 0, 0, 0, 0, {},
                           button, buttons);
        // Qt creates events as accepted. Starting from "not accepted" makes the check below prove
        // that the window really took the event.
        event.setAccepted(false);
        QCoreApplication::sendEvent(m_form->windowHandle(), &event);
        // The pen on the tablet is taken, so that Qt does not also send the mouse events it would
        // make up from it; a hovering pen is left to become an ordinary pointer move.
        if (buttons || type == QEvent::TabletRelease)
            QVERIFY(event.isAccepted());
    }

    // The drawing stays as it is, with nothing left to undo: the undo button then shows what the
    // next press does.
    void keepWithoutUndo()
    {
        // The copy must be taken before clear(), which whitens the canvas and ends the possibility
        // of undo; restore() then brings back the pixels alone.
        const QImage drawn = canvas()->image();
        canvas()->clear();
        canvas()->restore(drawn);
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_dir.isValid());
        // The environment is set before the form is loaded, so that settings looked up under the
        // XDG configuration directory come from the temporary one and not from the user's own.
        qputenv("XDG_CONFIG_HOME", m_dir.path().toUtf8());
        // Names a socket that is not created here, so printing finds no server;
        // ctrlPPrintsLikeThePrintButton() relies on that failure.
        qputenv("CUPS_SERVER", m_dir.filePath("no-cups.sock").toUtf8());
        malvoraInitResources();
        AccessibleControls::install();
        LangFixture::useShippedFiles();
        QVERIFY(QFile::exists(LangFiles[0]) && QFile::exists(LangFiles[1]));
        LangIndex = 1;
        SoundOn = kFalse;
        // Red is in the lowest byte of this number, so 0x0000FF is the QColor(255, 0, 0) that
        // isRed() looks for.
        PenColor = 0x0000FF; // red
        PenWidth = 5;
        m_touchScreen = QTest::createTouchDevice();
        m_form = frmDraw::load();
        m_form->show();
        m_form->activateWindow();
        // Keyboard shortcuts act only in an active window, so waiting for the window merely to be
        // shown would not be enough for the key tests.
        QVERIFY(QTest::qWaitForWindowActive(m_form));
    }

    void init()
    {
        canvas()->clear();
        CurrentPen::setColor(0x0000FF); // red
        CurrentPen::setWidth(5);
        button(ToolButton::Undo)->setEnabled(false);
        SoundOn = kFalse;
        m_recorder.clear();
        m_recorder.answerWith(Answer::Cancel);
        // A dialog or menu of the test before may have taken the activation away, and the next key
        // press would then miss its shortcut.
        if (!m_form->isActiveWindow()) {
            m_form->activateWindow();
            QVERIFY(QTest::qWaitForWindowActive(m_form));
        }
    }

    void ctrlZUndoesLikeTheButtonAndOnlyWhileItIsEnabled()
    {
        SoundOn = kTrue;
        SoundBuffer = "untouched";
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SoundBuffer, QByteArray("untouched")); // a disabled button is not even heard

        // Taken before the click, so that the undo can be compared with the exact picture that
        // preceded the dot.
        const QImage blank = canvas()->image();
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(50, 50));
        QVERIFY(button(ToolButton::Undo)->isEnabled());
        SoundBuffer = "untouched";
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(SoundBuffer, sound(101));
        QCOMPARE(canvas()->image(), blank);
        QVERIFY(!button(ToolButton::Undo)->isEnabled());

        // The second Ctrl+Z finds the button disabled, as a second click would.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(80, 50));
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        const QImage afterUndo = canvas()->image();
        pressKey(Qt::Key_Z, Qt::ControlModifier);
        QCOMPARE(canvas()->image(), afterUndo);
    }

    void ctrlSAsksForTheNameLikeTheSaveButton()
    {
        SoundOn = kTrue;
        SoundBuffer = "untouched";
        ModalDialogs dialogs;
        // The answer is set up before the key press, because the modal dialog has to be dealt with
        // while that press is still being handled; done() is checked straight after it.
        dialogs.then(ModalDialogs::cancel());
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialogs.done());
        QVERIFY(dialogs.unexpected().isEmpty());
        QCOMPARE(dialogs.seen().first().objectName, QStringLiteral("nameBox"));
        QCOMPARE(dialogs.seen().first().title, GetLang(133));
        QCOMPARE(SoundBuffer, sound(101));
    }

    void keysInsideADialogBelongToTheDialog()
    {
        // Gives the form something to undo. On a blank canvas a Ctrl+Z that leaked out of the
        // dialog would change nothing and go unnoticed.
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(40, 40));
        const QImage drawn = canvas()->image();
        ModalDialogs dialogs;
        dialogs.then([](QDialog *box) {
            QTest::keyClick(box, Qt::Key_Z, Qt::ControlModifier);
            QTest::keyClick(box, Qt::Key_S, Qt::ControlModifier);
            box->reject();
        });
        pressKey(Qt::Key_S, Qt::ControlModifier);
        QVERIFY(dialogs.done());
        QVERIFY(dialogs.unexpected().isEmpty()); // no second name box
        QCOMPARE(canvas()->image(), drawn);      // and no undo behind the dialog
        QVERIFY(button(ToolButton::Undo)->isEnabled());
    }

    void ctrlOShowsTheLessonWindowsFileList()
    {
        frmPreview *preview = frmPreview::load();
        // The panels start the opposite way round from what Ctrl+O should leave, so the checks
        // cannot pass on a state that was there already.
        child<BackdropPanel>(preview, "picPanel2")->hide();
        child<BackdropPanel>(preview, "picPanel0")->show();
        pressKey(Qt::Key_O, Qt::ControlModifier);
        // isVisible() is true only if the parents are shown as well, so this also proves that the
        // lesson window has come up.
        QVERIFY(child<BackdropPanel>(preview, "picPanel2")->isVisible());
        QVERIFY(!child<BackdropPanel>(preview, "picPanel0")->isVisible());
        child<BackdropPanel>(preview, "picPanel2")->hide();
        child<BackdropPanel>(preview, "picPanel0")->show();
    }

    void ctrlPPrintsLikeThePrintButton()
    {
        // No print server here: the print command reports that, as the button's click does.
        pressKey(Qt::Key_P, Qt::ControlModifier);
        QCOMPARE(m_recorder.reports().size(), 1);
        // The report names the button's click handler, which shows that the key went through the
        // same code as a click on the button.
        QCOMPARE(m_recorder.reports().first().module, QStringLiteral("frmDraw"));
        QCOMPARE(m_recorder.reports().first().procedure, QStringLiteral("vbeButton_Click"));
    }

    void f1PopsUpTheHelpMenu()
    {
        QVERIFY(!child<HelpMenu>(m_form, "mnuHelp")->isVisible());
        pressKey(Qt::Key_F1);
        // Polls instead of checking once, since the menu may open only after the key press has
        // returned.
        QTRY_VERIFY(child<HelpMenu>(m_form, "mnuHelp")->isVisible());
        // An open popup would take the input meant for the tests that follow.
        child<HelpMenu>(m_form, "mnuHelp")->close();
        QTRY_VERIFY(!child<HelpMenu>(m_form, "mnuHelp")->isVisible());
    }

    void theKeysAreTheUsualOnes()
    {
        QStringList keys;
        // Each entry joins the key to the number of its button, as "Ctrl+Z=1" for undo, so a
        // swapped pair or a changed order fails too. The portable text keeps the key names free of
        // the platform and its language.
        for (const ToolbarShortcuts::Key &key : ToolbarShortcuts::commandKeys())
            keys << key.keys.toString(QKeySequence::PortableText) + "=" +
                        QString::number(int(key.button));
        QCOMPARE(keys, QStringList({"Ctrl+Z=1", "Ctrl+S=3", "Ctrl+O=2", "Ctrl+P=5", "F1=7"}));
        QCOMPARE(ToolbarShortcuts::fullScreenKey(), QKeySequence(Qt::Key_F11));
    }

    void everyButtonIsNamedByItsTooltipInEveryLanguage_data()
    {
        QTest::addColumn<int>("language");
        QTest::newRow("in German") << 0;
        QTest::newRow("in English") << 1;
    }
    void everyButtonIsNamedByItsTooltipInEveryLanguage()
    {
        QFETCH(int, language);
        m_form->imgLang_Click(language);
        frmPreview *preview = frmPreview::load();
        preview->Sprache();
        QList<vbeButton *> buttons;
        for (int i = 0; i < kToolButtonCount; ++i)
            buttons << button(ToolButton(i));
        for (int i = 0; i < 9; ++i)
            buttons << child<vbeButton>(preview, QStringLiteral("vbeButton%1").arg(i));
        for (vbeButton *b : buttons) {
            QVERIFY(!b->ToolTipText().isEmpty());
            // Asks for the interface that a screen reader would get, and so tests the name it
            // hears, not merely a property of the widget. Qt owns the interface, so it is not
            // deleted here.
            QAccessibleInterface *named = QAccessible::queryAccessibleInterface(b);
            QVERIFY(named);
            QCOMPARE(named->text(QAccessible::Name), b->ToolTipText());
        }
        // Compares with the language text itself: a name and a tooltip that both stayed in the
        // former language would still agree with each other above.
        QCOMPARE(button(ToolButton::Undo)->accessibleName(), GetLang(143));
        m_form->imgLang_Click(1);
    }

    void aFingerDrawsAndItsStrokeStartsWhereItTouches()
    {
        // A stroke with the mouse ends at (40, 40); the pointer then rests far away.
        QTest::mousePress(canvas(), Qt::LeftButton, {}, QPoint(20, 40));
        QTest::mouseMove(canvas(), QPoint(40, 40));
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, QPoint(40, 40));
        QTest::mouseMove(canvas(), QPoint(30, 200));
        keepWithoutUndo();
        const QImage before = canvas()->image();

        const QPoint a(300, 100), b(300, 220);
        // A touch sequence sends its event when the temporary is destroyed at the end of the
        // statement. Each statement is thus one touch event, and calls chained in one statement
        // share it.
        QTest::touchEvent(canvas(), m_touchScreen).press(0, a, canvas());
        QCOMPARE(m_form->DrawActive(), qint16(1));
        QVERIFY(button(ToolButton::Undo)->isEnabled());
        QCOMPARE(canvas()->picOld(), before); // the snapshot of a press
        QTest::touchEvent(canvas(), m_touchScreen).move(0, (a + b) / 2, canvas());
        QTest::touchEvent(canvas(), m_touchScreen).move(0, b, canvas());
        QTest::touchEvent(canvas(), m_touchScreen).release(0, b, canvas());
        QCOMPARE(m_form->DrawActive(), qint16(0));

        const QImage image = canvas()->image();
        QVERIFY(isRed(image, a));
        QCOMPARE(redOnSegment(image, a, b, 0), 121); // every point of the 120 pixels from a to b
        // Nothing between the end of the mouse stroke, the resting pointer and the touch.
        QCOMPARE(redOnSegment(image, QPoint(40, 40), a), 0);
        // The default margin of 8 skips the dots at both ends, which a pen 5 wide spreads about 2
        // pixels from their centres; any red counted here would be a joining line.
        QCOMPARE(redOnSegment(image, QPoint(30, 200), a), 0);
    }

    void aSecondFingerDoesNotDraw()
    {
        const QPoint a(60, 60), b(200, 60), other(60, 250), otherEnd(250, 250);
        QTest::touchEvent(canvas(), m_touchScreen).press(0, a, canvas());
        // The first finger is listed as stationary, so that the event carries both fingers as down
        // and not a lone new touch.
        QTest::touchEvent(canvas(), m_touchScreen).stationary(0).press(1, other, canvas());
        QTest::touchEvent(canvas(), m_touchScreen).move(0, b, canvas()).move(1, otherEnd, canvas());
        // The drawing finger lifts while the other still rests on the canvas, which must not hand
        // the stroke over to the one that is left.
        QTest::touchEvent(canvas(), m_touchScreen).release(0, b, canvas()).stationary(1);
        QTest::touchEvent(canvas(), m_touchScreen).release(1, otherEnd, canvas());
        const QImage image = canvas()->image();
        // The line is 140 pixels long; without 8 at each end that leaves 125 samples, so over 100
        // red ones mean a continuous stroke with some tolerance.
        QVERIFY(redOnSegment(image, a, b) > 100);
        // With margin 0 the end points count too, so even a single dot where the second finger
        // touched or lifted would fail.
        QCOMPARE(redOnSegment(image, other, otherEnd, 0), 0);
        QCOMPARE(m_form->DrawActive(), qint16(0));
    }

    void aCancelledTouchEndsTheStroke()
    {
        QTest::touchEvent(canvas(), m_touchScreen).press(0, QPoint(100, 100), canvas());
        QTest::touchEvent(canvas(), m_touchScreen).move(0, QPoint(150, 100), canvas());
        // Built and sent by hand, because the touch sequence of Qt Test offers no call for a
        // cancel.
        QTouchEvent cancel(QEvent::TouchCancel, m_touchScreen);
        QCoreApplication::sendEvent(canvas(), &cancel);
        QCOMPARE(m_form->DrawActive(), qint16(0));
        // A new touch starts a new stroke at its own point.
        const QImage before = canvas()->image();
        // A different touch id from the cancelled one: a canvas still following finger 0 would
        // ignore this touch and fail the last check.
        QTest::touchEvent(canvas(), m_touchScreen).press(3, QPoint(300, 250), canvas());
        QTest::touchEvent(canvas(), m_touchScreen).release(3, QPoint(300, 250), canvas());
        QCOMPARE(redOnSegment(canvas()->image(), QPoint(150, 100), QPoint(300, 250)), 0);
        QVERIFY(canvas()->image() != before);
    }

    void aPenDrawsAndItsStrokeStartsWhereItTouches()
    {
        QTest::mouseClick(canvas(), Qt::LeftButton, {}, QPoint(30, 30));
        keepWithoutUndo();
        const QPointF a(250, 80), b(400, 200);
        // The pen hovers first: hovering draws nothing.
        pen(QEvent::TabletMove, QPointF(100, 250), Qt::NoButton);
        pen(QEvent::TabletMove, QPointF(200, 100), Qt::NoButton);
        QCOMPARE(m_form->DrawActive(), qint16(0));
        pen(QEvent::TabletPress, a, Qt::LeftButton);
        QCOMPARE(m_form->DrawActive(), qint16(1));
        QVERIFY(button(ToolButton::Undo)->isEnabled());
        pen(QEvent::TabletMove, (a + b) / 2, Qt::LeftButton);
        pen(QEvent::TabletMove, b, Qt::LeftButton);
        pen(QEvent::TabletRelease, b, Qt::NoButton);
        QCOMPARE(m_form->DrawActive(), qint16(0));

        const QImage image = canvas()->image();
        QVERIFY(isRed(image, a.toPoint()));
        // From (250, 80) to (400, 200) is about 192 pixels, which gives 177 samples inside the
        // margins.
        QVERIFY(redOnSegment(image, a, b) > 150);
        QCOMPARE(redOnSegment(image, QPointF(200, 100), a), 0);
        QCOMPARE(redOnSegment(image, QPointF(30, 30), a), 0);
        QCOMPARE(redOnSegment(image, QPointF(100, 250), QPointF(200, 100)), 0);
    }

    void aPenPressPlaysThePencilSoundLikeTheMouse()
    {
        SoundOn = kTrue;
        SoundBuffer = "untouched";
        pen(QEvent::TabletPress, QPointF(120, 120), Qt::LeftButton);
        pen(QEvent::TabletRelease, QPointF(120, 120), Qt::NoButton);
        QCOMPARE(SoundBuffer, sound(102));
        // Reset between the two devices, or the sound left by the pen would satisfy the check for
        // the finger.
        SoundBuffer = "untouched";
        QTest::touchEvent(canvas(), m_touchScreen).press(0, QPoint(140, 140), canvas());
        QTest::touchEvent(canvas(), m_touchScreen).release(0, QPoint(140, 140), canvas());
        QCOMPARE(SoundBuffer, sound(102));
    }
};

// Supplies a main() that creates the application and runs the private slots as tests. The class is
// defined in a source file, so the generated moc code has to be included after it.
QTEST_MAIN(TestDesktopInput)
#include "tst_desktopinput.moc"
