/*
 * Drives the real drawing window under different machine rules and checks what a child can still
 * do: end the program, leave full screen, open pages, print or overwrite a drawing. Most tests
 * hand a rules text to loadUnder, which replaces the loaded window, and then click or press keys.
 * Answers to modal dialogs are queued before the click, because the click does not return while a
 * dialog is open. Settings, home and program folder lie in a temporary directory, and opened
 * addresses are collected in a list instead of reaching the desktop.
 */
#include "app/allgemein.h"
#include "app/endpin.h"
#include "app/systemsettings.h"
#include "base/forms.h"
#include "controls/vbebutton.h"
#include "drawing/classroomrules.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawplacement.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "langfixture.h"
#include "modaldialogs.h"
#include "platform/desktop.h"
#include "platform/programfolders.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "widgets.h"

#include <QAction>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

void malvoraInitResources();

// The drawing window in a classroom: what the machine's [Locked] switches leave a child.
class TestClassroom : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    ReportRecorder m_recorder;
    QList<QUrl> m_opened;
    // Not owned here, and stale once the window is unloaded. Code that needs to know whether a
    // window exists asks frmDraw::loadedInstance() instead.
    frmDraw *m_form = nullptr;
    QString m_pin;

    QString pics() const { return m_root.filePath("app/pics"); }
    vbeButton *button(ToolButton b) const { return m_form->button(b); }
    void click(ToolButton b) { QTest::mouseClick(button(b), Qt::LeftButton); }

    // A drawing window made under the machine's file `rules`.
    void loadUnder(const QByteArray &rules)
    {
        // The old window goes first, then the rules change, then the new window is made, so that
        // each window lives under one set of rules from its start.
        if (frmDraw *old = frmDraw::loadedInstance())
            old->unload();
        // Objects handed to deleteLater would otherwise wait for an event loop. Sending the
        // deletions now keeps remains of the old window out of the next test.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        SystemSettings::loadBytes(rules);
        // Desktop keeps a web switch of its own, so it is set on each load; otherwise the value
        // from the previous test would stay in force.
        Desktop::setWebAllowed(!SystemSettings::classroom().noWeb);
        m_form = frmDraw::load();
        m_form->show();
        // A failed check in here leaves only this helper. The calling test is marked as failed but
        // runs on.
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    // Yes is written as -1 in this file. EndPin holds the hash of the PIN, not the PIN itself.
    QByteArray noEnd() const { return "[Locked]\nNoEnd=-1\nEndPin=" + m_pin.toUtf8() + "\n"; }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        for (const char *dir : {"config", "home", "app/pics"})
            QVERIFY(QDir().mkpath(m_root.filePath(dir)));
        // These point the settings, the home and the print server into the temporary directory, so
        // neither the tester's own options nor the machine's printers play a part. They have to be
        // set before the first window is loaded.
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("HOME", m_root.filePath("home").toUtf8());
        qputenv("CUPS_SERVER", m_root.filePath("no-cups.sock").toUtf8());
        malvoraInitResources();
        Allgemein::LangIndex = 1;
        LangFixture::useShippedFiles();
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
        // The handler captures this object, which is why cleanupTestCase takes it away again.
        Desktop::setOpenUrlHandler([this](const QUrl &url) { m_opened << url; });
        ProgramFolders::setProgramFolder(m_root.filePath("app"));
        m_pin = EndPin::hashPin("2468");
    }

    void init()
    {
        // Runs before each test and each data row, so reports, opened addresses and the settings
        // file start out empty.
        m_recorder.clear();
        m_recorder.answerWith(Answer::Cancel);
        m_opened.clear();
        QFile::remove(SettingsFixture::iniPath());
    }

    void cleanupTestCase()
    {
        if (frmDraw *old = frmDraw::loadedInstance())
            old->unload();
        SystemSettings::loadBytes({});
        Desktop::setWebAllowed(true);
        Desktop::setOpenUrlHandler(nullptr);
        ProgramFolders::setProgramFolder(QString());
    }

    void theCloseControlDoesNotEndAClassroomsProgram()
    {
        loadUnder(noEnd());
        ModalDialogs dialogs;
        QVERIFY(!m_form->close()); // as the window manager's close control and Alt+F4 ask
        QTest::keyClick(m_form, Qt::Key_Escape);
        QTest::keyClick(m_form, Qt::Key_Q, Qt::ControlModifier);
        // Gives a delayed close or dialog time to show up, since something that must not happen
        // cannot be waited for.
        QTest::qWait(50);
        QCOMPARE(frmDraw::loadedInstance(), m_form);
        QVERIFY(m_form->isVisible());
        QVERIFY(dialogs.seen().isEmpty()); // not even the end question
        QVERIFY(!QFile::exists(SettingsFixture::iniPath()));
    }

    void theEndButtonAsksForThePin_data()
    {
        QTest::addColumn<ModalDialogs::Action>("pin");
        QTest::newRow("a wrong PIN") << ModalDialogs::type("1357");
        QTest::newRow("an empty PIN") << ModalDialogs::type("");
        QTest::newRow("the PIN box cancelled") << ModalDialogs::cancel();
        // Someone who can read the rules file can copy the hash, so typing it must not count as
        // the PIN.
        QTest::newRow("the hash itself typed") << ModalDialogs::enter(EndPin::hashPin("2468"));
    }
    void theEndButtonAsksForThePin()
    {
        QFETCH(ModalDialogs::Action, pin);
        loadUnder(noEnd());
        ModalDialogs dialogs;
        // Queued before the click, which opens the box and returns only after it is answered.
        dialogs.then(pin);
        click(ToolButton::End);
        QVERIFY(dialogs.done());
        QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(dialogs.seen().size(), 1); // the PIN box alone, no end question
        QCOMPARE(dialogs.seen()[0].objectName, QStringLiteral("pinBox"));
        QCOMPARE(frmDraw::loadedInstance(), m_form);
        // Searches for the whole input dialog below the window, so a box merely hidden and kept as
        // a child would fail too.
        auto *edit = m_form->findChild<QInputDialog *>();
        QVERIFY(!edit); // the box is gone again
    }

    void theTeachersPinEndsWithTheEndQuestion()
    {
        loadUnder(noEnd());
        ModalDialogs dialogs;
        // This step inspects the box before typing. A failed check inside leaves just the lambda,
        // so the box would then stay unanswered by it.
        dialogs.then([](QDialog *d) {
            auto *line = d->findChild<QLineEdit *>();
            QVERIFY(line);
            QCOMPARE(line->echoMode(), QLineEdit::Password); // never shown on the screen
            ModalDialogs::type("2468")(d);
        });
        // The right PIN does not end the program by itself: the usual end question follows and
        // needs its own Yes.
        dialogs.then(ModalDialogs::press(QMessageBox::Yes));
        click(ToolButton::End);
        QVERIFY(dialogs.done());
        QCOMPARE(dialogs.seen().size(), 2);
        QCOMPARE(dialogs.seen()[1].objectName, QStringLiteral("endQuestion"));
        QCOMPARE(frmDraw::loadedInstance(), nullptr);
        QVERIFY(SettingsFixture::readIni().contains("Sound=")); // the options saved
        // The window is gone, so the pointer is cleared rather than left dangling for later tests.
        m_form = nullptr;
    }

    void aBrokenEndPinLetsNoPinEndTheProgram()
    {
        // The value is the plain PIN where a hash belongs. NoEnd stays in force, so the program is
        // locked against ending rather than opened by a damaged entry.
        loadUnder("[Locked]\nNoEnd=-1\nEndPin=2468\n");
        ModalDialogs dialogs;
        click(ToolButton::End);
        QTest::qWait(100);
        QVERIFY(dialogs.seen().isEmpty()); // nothing to type a PIN into: it could match none
        QCOMPARE(frmDraw::loadedInstance(), m_form);
    }

    void withoutNoEndTheCloseControlAsksAsBefore()
    {
        // EndPin without NoEnd locks nothing: closing leads to the ordinary end question, and No
        // makes close() return false.
        loadUnder("[Locked]\nEndPin=" + m_pin.toUtf8() + "\n");
        ModalDialogs dialogs;
        dialogs.then(ModalDialogs::press(QMessageBox::No));
        QVERIFY(!m_form->close());
        QVERIFY(dialogs.done());
        QCOMPARE(dialogs.seen().size(), 1);
        QCOMPARE(dialogs.seen()[0].objectName, QStringLiteral("endQuestion"));
    }

    void aLockedFullScreenStaysFullScreen()
    {
        loadUnder("[Locked]\nFullScreen=-1\n");
        QTRY_VERIFY(m_form->isFullScreen());
        QTest::keyClick(m_form, Qt::Key_F11);
        QVERIFY(m_form->isFullScreen());
        // This goes around the program's own key handling, so the window has to notice the change
        // of state and return to full screen by itself.
        m_form->showNormal(); // as a window manager's own key would
        QTRY_VERIFY(m_form->isFullScreen());
    }

    void withoutTheLockF11LeavesFullScreen()
    {
        loadUnder({});
        QVERIFY(!m_form->isFullScreen());
        // The same call enters and leaves full screen. It is made directly here, not through the
        // key.
        m_form->placement().switchFullScreen();
        QTRY_VERIFY(m_form->isFullScreen());
        m_form->placement().switchFullScreen();
        QTRY_VERIFY(!m_form->isFullScreen());
    }

    void noWebOpensNoPageAndNoMail()
    {
        loadUnder("[Locked]\nNoWeb=-1\n");
        QVERIFY(!button(ToolButton::Web)->isEnabled());
        auto *mail = child<HelpMenu>(m_form, "mnuHelp")->findChild<QAction *>("mnuEmail");
        QVERIFY(mail);
        QVERIFY(!mail->isEnabled());
        // A disabled button ignores mouse clicks, so the handler is called directly to show that
        // it refuses as well.
        m_form->vbeButton_Click(int(ToolButton::Web)); // even when the click comes
        Desktop::openUrl(QUrl("mailto:someone@example.org"));
        QVERIFY(m_opened.isEmpty());
        // The ban covers web and mail addresses but not local files, so this is the first address
        // to reach the list.
        Desktop::openUrl(QUrl::fromLocalFile(m_root.filePath("Malvora.html"))); // the help page
        QCOMPARE(m_opened.size(), 1);
    }

    void thePrintButtonFollowsTheAllowance()
    {
        loadUnder("[Locked]\nPrints=0\n");
        QVERIFY(!button(ToolButton::Print)->isEnabled());
        loadUnder({});
        QVERIFY(button(ToolButton::Print)->isEnabled());
    }

    void printsAreCountedAndRestBetween()
    {
        // Two prints with a rest of 1 between them. The first print uses one and starts the rest,
        // after which printing is allowed again; the second uses up the count.
        ClassroomRules::PrintAllowance twice(2, 1);
        QSignalSpy changes(&twice, &ClassroomRules::PrintAllowance::allowedChanged);
        QVERIFY(twice.allowed());
        twice.printed();
        QVERIFY(!twice.allowed()); // resting
        QTRY_VERIFY_WITH_TIMEOUT(twice.allowed(), 3000);
        twice.printed();
        QVERIFY(!twice.allowed());
        // Waits so that a rest could end; what still forbids printing is then the count.
        QTest::qWait(1500);
        QVERIFY(!twice.allowed()); // both used
        QCOMPARE(changes.last().first().toBool(), false);
        // A count of -1 means no limit, and a rest of 0 means no pause, so a hundred prints in a
        // row change nothing.
        ClassroomRules::PrintAllowance any(-1, 0);
        for (int i = 0; i < 100; ++i)
            any.printed();
        QVERIFY(any.allowed());
    }

    void newNameSavesBesideTheOldDrawing()
    {
        loadUnder("[Locked]\nNewName=-1\n");
        // Starts from an empty folder, because the numbers given to the new names depend on the
        // files already there.
        QDir(pics()).removeRecursively();
        QVERIFY(QDir().mkpath(pics()));
        for (int i = 0; i < 3; ++i) {
            // Made afresh each round, so that seen() counts the dialogs of one save.
            ModalDialogs dialogs;
            dialogs.then(ModalDialogs::type("Zug"));
            click(ToolButton::Save);
            QVERIFY(dialogs.done());
            QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(", ")));
            QCOMPARE(dialogs.seen().size(), 1); // no replace question
        }
        // The list is sorted by name, not by time of saving: a space sorts before a full stop,
        // which puts Zug.bmp, the first one saved, last.
        QCOMPARE(QDir(pics()).entryList(QDir::Files),
                 (QStringList{"Zug (2).bmp", "Zug (3).bmp", "Zug.bmp"}));
        QCOMPARE(Allgemein::currentPicturePath, QStringLiteral("Zug (3).bmp"));
        QVERIFY(m_recorder.reports().isEmpty());
    }
};

QTEST_MAIN(TestClassroom)
#include "tst_classroom.moc"
