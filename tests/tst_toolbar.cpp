/*
 * Drives the drawing window's toolbar with simulated mouse clicks and checks the outcome in the
 * canvas, the pictures folder, the dialogs and the error reports. Qt Test calls initTestCase once
 * to redirect settings, home and program folder into a temporary tree, then init before each test
 * or data row to reset the shared canvas, sound switch, recorder and pictures folder. Answers to
 * modal boxes are queued before the click that opens them, because the boxes run inside that
 * click. Failures arrive as short strings such as "vbeButton_Click:340:76", where the middle
 * number names the statement that failed. The form outlives single tests and is loaded again after
 * a test that ended the program.
 */
#include "app/allgemein.h"
#include "base/artcolors.h"
#include "base/forms.h"
#include "base/maker.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "drawing/toolbarcommands.h"
#include "langfixture.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/frmpreview.h"
#include "modaldialogs.h"
#include "palette/palettegeometry.h"
#include "platform/desktop.h"
#include "platform/programfolders.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "widgets.h"
#include "writefailures.h"

#include <QFile>
#include <QFileInfo>
#include <QScopeGuard>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

using namespace WriteFailures;

// initTestCase calls this before the form is loaded and before sound() opens a ":/wav/" path.
void malvoraInitResources();

// The toolbar's commands as the child meets them: buttons clicked, dialogs answered, files in
// the pictures folder, the canvas afterwards.
class TestToolbar : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root; // the config, a home, the program's folder with pics, an outside folder
    // Takes the program's error reports and gives the answer set with answerWith. init sets
    // Cancel, so a test that needs Retry or Ignore has to ask for it itself.
    ReportRecorder m_recorder;
    // Filled by the handler that initTestCase installs in Desktop, so a click on the web button
    // ends up here as a URL to compare.
    QList<QUrl> m_opened;
    // Points to the loaded instance and goes stale when the program ends itself in a test. init
    // therefore asks frmDraw::loadedInstance() and does not test this pointer.
    frmDraw *m_form = nullptr;

    // Holds for the program folder "app". The tests that switch to "usr/bin" find their drawings
    // under data/malvora/pics and must not look here.
    QString pics() const { return m_root.filePath("app/pics"); }
    DrawingCanvas *canvas() const { return m_form->picBild(); }
    vbeButton *button(ToolButton b) const { return m_form->button(b); }
    void click(ToolButton b) { QTest::mouseClick(button(b), Qt::LeftButton); }

    // Draws a straight line the way a hand does, in canvas coordinates. The colour goes into the
    // shared CurrentPen and stays there after the stroke; the width is the 7 set in initTestCase.
    void stroke(QPoint from, QPoint to, const QColor &color)
    {
        CurrentPen::setColor(PaletteGeometry::vbFromColor(color));
        QTest::mousePress(canvas(), Qt::LeftButton, {}, from);
        QTest::mouseMove(canvas(), to);
        QTest::mouseRelease(canvas(), Qt::LeftButton, {}, to);
    }

    // The bytes of a built-in sound, for comparison with Allgemein::SoundBuffer. The result is
    // empty if the resource cannot be opened.
    static QByteArray sound(int id)
    {
        QFile wav(QStringLiteral(":/wav/%1.wav").arg(id));
        return wav.open(QIODevice::ReadOnly) ? wav.readAll() : QByteArray();
    }

    // QImage's comparison treats different formats as unequal, so images from a file and from the
    // canvas are brought to one format first. RGB32 also gives pixel() full alpha, which makes its
    // result comparable with qRgb().
    static QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

    // Used for the first load and again by init after the form was unloaded. Waiting for exposure
    // matters because the tests send mouse events to the window's widgets.
    void loadForm()
    {
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    // Saves through the toolbar: the name box is answered with `answer`, a replace question
    // (if any) with `replace`.
    void save(ModalDialogs::Action answer,
              std::optional<QMessageBox::StandardButton> replace = std::nullopt)
    {
        // A failed check in here leaves this helper, not the calling test. m_seen then still holds
        // the boxes of the save before.
        ModalDialogs dialogs;
        dialogs.then(std::move(answer));
        // Queued second because the name box comes first. Leaving `replace` out also states an
        // expectation: a replace question would then come with no answer waiting for it.
        if (replace)
            dialogs.then(ModalDialogs::press(*replace));
        // Returns when the boxes are closed again, which is why the checks below need no waiting.
        click(ToolButton::Save);
        QVERIFY(dialogs.done());
        QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(", ")));
        m_seen = dialogs.seen();
    }
    // Boxes of the latest save in the order they appeared: [0] is the name box, [1] the replace
    // question if there was one. Copied out because the ModalDialogs object ends with save().
    QList<ModalDialogs::Seen> m_seen;

private Q_SLOTS:
    // The order counts: folders and environment first, then resources and language, and the form
    // last, so that it starts with all of this in place.
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        // A temporary directory is open to its owner alone. 0x7755 gives owner and user full
        // rights and lets group and others read and enter, which the failed-save test needs when
        // it runs as an unprivileged user.
        QFile::setPermissions(m_root.path(), QFile::Permissions(0x7755));
        for (const char *dir : {"config", "home", "app/pics", "outside"})
            QVERIFY(QDir().mkpath(m_root.filePath(dir)));
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("HOME", m_root.filePath("home").toUtf8());
        // No print server: the no-printer case, whatever this machine has installed.
        qputenv("CUPS_SERVER", m_root.filePath("no-cups.sock").toUtf8());
        // A file written under a relative name would land inside the tree that treeOf() compares,
        // so it would be noticed.
        QDir::setCurrent(m_root.path());
        malvoraInitResources();
        // Index 1 is English, index 0 German. The dialog texts compared in most tests are the
        // English ones.
        Allgemein::LangIndex = 1;
        LangFixture::useShippedFiles();
        QVERIFY(QFile::exists(Allgemein::LangFiles[1]));
        Allgemein::SoundOn = kFalse;
        Allgemein::PenColor = 0;
        Allgemein::PenWidth = 7;
        // The handler captures this object, so cleanupTestCase has to take it out again.
        Desktop::setOpenUrlHandler([this](const QUrl &url) { m_opened << url; });
        // Saves go to app/pics, where the lesson window lists them.
        ProgramFolders::setProgramFolder(m_root.filePath("app"));
        loadForm();
    }

    // Runs before each data row as well as each plain test, so rows do not see each other's files,
    // reports or strokes.
    void init()
    {
        // True after a row of theEndQuestionAnsweredYesEnds, which unloads the form.
        if (!frmDraw::loadedInstance()) {
            // Objects still waiting for their deferred delete go now, before a new form is loaded
            // beside them.
            QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
            loadForm();
        }
        canvas()->clear();
        // The button itself carries the state that the undo tests read. A stroke of the previous
        // test may have left it enabled.
        button(ToolButton::Undo)->setEnabled(false);
        Allgemein::SoundOn = kFalse;
        Allgemein::currentPicturePath.clear();
        m_recorder.clear();
        m_recorder.answerWith(Answer::Cancel);
        m_opened.clear();
        // Emptied and made anew, which also covers tests that removed the folder, left a link in
        // it or changed its rights.
        QDir(pics()).removeRecursively();
        QVERIFY(QDir().mkpath(pics()));
        // With the old file gone, a settings file found after a test was written by that test. The
        // end-question tests rely on this.
        QFile::remove(SettingsFixture::iniPath());
    }

    // Both settings are global and would outlast this object; the URL handler would even keep a
    // pointer to it.
    void cleanupTestCase()
    {
        Desktop::setOpenUrlHandler(nullptr);
        ProgramFolders::setProgramFolder(QString());
    }

    void saveWritesTheNameTyped_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::addColumn<QString>("file");
        QTest::newRow("Haus becomes Haus.bmp") << "Haus"
                                               << "Haus.bmp";
        // The ending is compared with case: "Haus.BMP" does not count as having ".bmp" and gets it
        // appended, while "Haus.bmp" below stays unchanged.
        QTest::newRow("Haus.BMP becomes Haus.BMP.bmp") << "Haus.BMP"
                                                       << "Haus.BMP.bmp";
        QTest::newRow("Haus.bmp stays as it is") << "Haus.bmp"
                                                 << "Haus.bmp";
        QTest::newRow("blanks and umlauts are kept") << "Mein Bär"
                                                     << "Mein Bär.bmp";
    }
    void saveWritesTheNameTyped()
    {
        QFETCH(QString, typed);
        QFETCH(QString, file);
        save(ModalDialogs::type(typed));
        // Comparing the whole listing also shows that no helper file stays behind in the folder.
        QCOMPARE(QDir(pics()).entryList(QDir::Files), QStringList{file});
        // The shared path holds the bare file name, with the ending but without the folder.
        QCOMPARE(Allgemein::currentPicturePath, file);
        // init emptied the folder, so no name is taken and the name box stands alone.
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(m_seen[0].title, QStringLiteral("Save your picture"));
        QCOMPARE(m_seen[0].text, QStringLiteral("What is your picture called?"));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void theSavedBitmapIsTheCanvas()
    {
        stroke({20, 30}, {300, 200}, QColor(200, 20, 40));
        stroke({40, 250}, {500, 260}, QColor(30, 160, 60));
        // Taken before saving, so the comparison below uses what the child saw at the moment of
        // the click.
        const QImage shown = canvas()->image();
        save(ModalDialogs::type("Bunt"));
        const QImage back(pics() + "/Bunt.bmp");
        QCOMPARE(back.size(), shown.size() * shown.devicePixelRatio());
        QCOMPARE(rgb(back), rgb(shown));
        // Byte 28 of a BMP is the 16-bit depth field, low byte first: 14 bytes of file header plus
        // 14 into the info header. 0x18 is 24. The length 2 is given explicitly because the
        // constructor would otherwise stop at the zero byte.
        QCOMPARE(WriteFailures::contentOf(pics() + "/Bunt.bmp").mid(28, 2),
                 QByteArray("\x18\x00", 2)); // 24 bits per pixel
    }

    void replacingAsksFirst_data()
    {
        QTest::addColumn<QMessageBox::StandardButton>("answer");
        QTest::addColumn<bool>("replaced");
        QTest::newRow("answered No, the old drawing stays") << QMessageBox::No << false;
        QTest::newRow("answered Yes, it is replaced") << QMessageBox::Yes << true;
    }
    void replacingAsksFirst()
    {
        QFETCH(QMessageBox::StandardButton, answer);
        QFETCH(bool, replaced);
        // Plain text that does not decode as a picture, so a file left alone cannot be mistaken
        // for one that was replaced.
        const QByteArray old = "an older drawing";
        QVERIFY(writeFile(pics() + "/Haus.bmp", old));
        stroke({50, 50}, {100, 100}, Qt::blue);
        save(ModalDialogs::type("Haus"), answer);
        QCOMPARE(m_seen.size(), 2);
        const ModalDialogs::Seen &q = m_seen[1];
        QCOMPARE(q.title, QStringLiteral("What is your picture called?"));
        QCOMPARE(q.text, QStringLiteral("There is already a picture with this name.\nDo you want "
                                        "to replace it with your new picture?"));
        QCOMPARE(q.icon, QMessageBox::Question);
        QCOMPARE(q.defaultButton, QMessageBox::No);
        // The name typed is kept in both rows, even when the answer No leaves the file untouched.
        QCOMPARE(Allgemein::currentPicturePath, QStringLiteral("Haus.bmp"));
        // Neither answer adds a second file, for example a renamed copy or a leftover helper file.
        QCOMPARE(QDir(pics()).entryList(QDir::Files), QStringList{"Haus.bmp"});
        if (replaced)
            QCOMPARE(rgb(QImage(pics() + "/Haus.bmp")), rgb(canvas()->image()));
        else
            QCOMPARE(contentOf(pics() + "/Haus.bmp"), old);
    }

    void theReplaceQuestionTakesNoOnReturnAndEscape_data()
    {
        QTest::addColumn<Qt::Key>("key");
        QTest::newRow("Return") << Qt::Key_Return;
        QTest::newRow("Escape") << Qt::Key_Escape;
    }
    void theReplaceQuestionTakesNoOnReturnAndEscape()
    {
        QFETCH(Qt::Key, key);
        QVERIFY(writeFile(pics() + "/Haus.bmp", "old"));
        // save() can only press a button in the second box. Here a key has to reach it, so the
        // answers are queued by hand.
        ModalDialogs dialogs;
        dialogs.then(ModalDialogs::type("Haus")).then(ModalDialogs::key(key));
        click(ToolButton::Save);
        QVERIFY(dialogs.done());
        QCOMPARE(contentOf(pics() + "/Haus.bmp"), QByteArray("old"));
    }

    void cancellingTheNameBoxWritesAndShowsNothing()
    {
        QVERIFY(writeFile(pics() + "/Haus.bmp", "old"));
        Allgemein::currentPicturePath = "Haus.bmp";
        // A listing of the whole temporary tree, so a file written outside the pictures folder
        // would show up as well.
        const QStringList before = treeOf(m_root.path());
        save(ModalDialogs::cancel());
        QCOMPARE(m_seen.size(), 1); // no question, no report
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(treeOf(m_root.path()), before);
        QCOMPARE(Allgemein::currentPicturePath, QString()); // the empty answer replaced it
    }

    // Names that could leave the pictures folder or that cannot be a file name. The rows expect
    // the same report, from statement 320, which is not the statement 340 that the failed writes
    // below name.
    void unsafeNamesAreRefusedAndNothingIsWritten_data()
    {
        QTest::addColumn<QString>("typed");
        QTest::newRow("into the program's folder") << "../Haus";
        QTest::newRow("with a backslash") << "..\\Haus";
        QTest::newRow("the folder above") << "..";
        QTest::newRow("an absolute path") << m_root.filePath("outside/Haus");
        QTest::newRow("into a home folder") << "~/Haus";
        QTest::newRow("a name starting with a tilde") << "~Haus";
        // Built with QChar(0) because a string literal would end at the zero. The name then
        // carries "/../../x" behind the part that a C function would see.
        QTest::newRow("a NUL cutting the name short") << QString("Haus") + QChar(0) + "/../../x";
        // 300 characters go beyond the 255 bytes that common Linux file systems allow for one
        // name.
        QTest::newRow("longer than a file name can be") << QString(300, u'a');
    }
    void unsafeNamesAreRefusedAndNothingIsWritten()
    {
        QFETCH(QString, typed);
        // A value from an earlier drawing, to show below that a refused name leaves the path empty
        // and does not leave the old one standing.
        Allgemein::currentPicturePath = "Alt.bmp";
        const QStringList before = treeOf(m_root.path());
        save(ModalDialogs::enter(typed));
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:320:52"});
        // Indexing is fine here because the comparison above has just fixed the list at one
        // report.
        QCOMPARE(m_recorder.reports()[0].module, QStringLiteral("frmDraw"));
        QCOMPARE(m_seen.size(), 1);
        QCOMPARE(treeOf(m_root.path()), before);
        QCOMPARE(Allgemein::currentPicturePath, QString());
        // Ignore goes on without a file to write to: still nothing written, nothing asked.
        m_recorder.clear();
        m_recorder.answerWith(Answer::Ignore);
        save(ModalDialogs::enter(typed));
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:320:52"});
        QCOMPARE(treeOf(m_root.path()), before);
    }

    // A link in the pictures folder never leads a drawing out of it, and the child is not asked
    // to replace a drawing that is not there.
    void aLinkOfTheNameIsReportedWithoutTheReplaceQuestion_data()
    {
        QTest::addColumn<bool>("targetExists");
        QTest::newRow("a link to a file elsewhere") << true;
        QTest::newRow("a link to nothing") << false;
    }
    void aLinkOfTheNameIsReportedWithoutTheReplaceQuestion()
    {
        QFETCH(bool, targetExists);
        const QString target = m_root.filePath("outside/target.bmp");
        // init does not empty the outside folder, so a target left by a failed earlier row is
        // removed here.
        QFile::remove(target);
        if (targetExists)
            QVERIFY(writeFile(target, "not a drawing of ours"));
        // Makes a symbolic link. In the second row it points nowhere, and a plain existence test
        // on it, which follows the link, would say that there is no file.
        QVERIFY(QFile::link(target, pics() + "/Haus.bmp"));
        // No replace answer is queued, although in the first row the name does lead to an existing
        // file.
        save(ModalDialogs::type("Haus"));
        QCOMPARE(m_seen.size(), 1); // the name box only
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:340:75"});
        // The link must still be a link: a save that swapped it for a regular file would pass the
        // checks on the target and fail here.
        QVERIFY(QFileInfo(pics() + "/Haus.bmp").isSymLink());
        if (targetExists)
            QCOMPARE(contentOf(target), QByteArray("not a drawing of ours"));
        else
            QVERIFY(!QFileInfo::exists(target));
        QFile::remove(target);
    }

    // The report appears first, then the callback makes the folder, then Retry runs the failed
    // statement again and succeeds. The queued Cancel is there to end things if the retry fails
    // too.
    void aMissingFolderIsReportedAndRetryWrites()
    {
        QVERIFY(QDir(pics()).removeRecursively());
        m_recorder.beforeAnswer([this] { QDir().mkpath(pics()); });
        m_recorder.answerWith({Answer::Retry, Answer::Cancel});
        save(ModalDialogs::type("Haus"));
        // init does not reset the callback, and later reports must not recreate a folder that a
        // test has removed.
        m_recorder.beforeAnswer(nullptr);
        // One entry, not two: the retried statement raised no second report.
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:340:76"});
        QCOMPARE(QDir(pics()).entryList(QDir::Files), QStringList{"Haus.bmp"});
    }

    // The pictures folder gone since the lesson window loaded: Open reports it and lists none.
    void openReportsAPicturesFolderGoneSinceLoading()
    {
        QVERIFY(QDir(pics()).removeRecursively());
        click(ToolButton::Open);
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:260:76"});
        QCOMPARE(frmPreview::load()->findChild<QListWidget *>()->count(), 0);
    }

    // An installed copy has no pictures folder of the user's until the first drawing is saved.
    void anInstalledCopyMakesTheUsersPicturesFolderAtTheFirstSave()
    {
        for (const char *dir : {"usr/bin", "usr/share/malvora"})
            QVERIFY(QDir().mkpath(m_root.filePath(dir)));
        qputenv("XDG_DATA_HOME", m_root.filePath("data").toUtf8());
        // With usr/bin as the program's folder and usr/share/malvora beside it, drawings go below
        // XDG_DATA_HOME, here to data/malvora/pics.
        ProgramFolders::setProgramFolder(m_root.filePath("usr/bin"));
        save(ModalDialogs::type("Haus"));
        // Put back before the checks, because a failed QVERIFY returns at once and would leave the
        // next tests with the wrong folder.
        ProgramFolders::setProgramFolder(m_root.filePath("app"));
        qunsetenv("XDG_DATA_HOME");
        QVERIFY(m_recorder.reports().isEmpty());
        QVERIFY(QFileInfo(m_root.filePath("data/malvora/pics/Haus.bmp")).isFile());
    }

    // Saving and the lesson window's list of drawings ask the same folder, whichever copy of
    // the program this is: what the toolbar saved is there to open.
    void aSavedDrawingIsListedInTheLessonWindow_data()
    {
        QTest::addColumn<QString>("program");
        QTest::addColumn<QString>("saved");
        QTest::newRow("a copy in a folder of its own lists its pics folder") << "app"
                                                                             << "app/pics/Haus.bmp";
        QTest::newRow("an installed copy lists the user's pics folder")
            << "usr/bin"
            << "data/malvora/pics/Haus.bmp";
    }
    void aSavedDrawingIsListedInTheLessonWindow()
    {
        QFETCH(QString, program);
        QFETCH(QString, saved);
        for (const char *dir : {"usr/bin", "usr/share/malvora"})
            QVERIFY(QDir().mkpath(m_root.filePath(dir)));
        // A Haus.bmp left here by an earlier test would bring up the replace question, for which
        // no answer is queued.
        QVERIFY(QDir(m_root.filePath("data")).removeRecursively());
        qputenv("XDG_DATA_HOME", m_root.filePath("data").toUtf8());
        ProgramFolders::setProgramFolder(m_root.filePath(program));
        // Several checks below can return early, so a scope guard restores folder and environment
        // on each way out.
        const auto restore = qScopeGuard([this] {
            ProgramFolders::setProgramFolder(m_root.filePath("app"));
            qunsetenv("XDG_DATA_HOME");
        });
        stroke({30, 30}, {200, 30}, Qt::red);
        save(ModalDialogs::type("Haus"));
        QVERIFY(QFileInfo(m_root.filePath(saved)).isFile());
        canvas()->clear();
        // (100, 30) lies on the stroke from (30, 30) to (200, 30). Once it is shown not to be red,
        // red at this point later must come from the opened file.
        QVERIFY(rgb(canvas()->image()).pixel(100, 30) != qRgb(255, 0, 0));

        click(ToolButton::Open);
        auto *list = child<FileListBox>(frmPreview::loadedInstance(), "filPics");
        QCOMPARE(list->fileNames(), QStringList{"Haus.bmp"});
        // visualItemRect gives viewport coordinates, so the click goes to the viewport and not to
        // the list widget around it.
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(child<vbeButton>(frmPreview::loadedInstance(), "vbeButton8"),
                          Qt::LeftButton);
        QCOMPARE(rgb(canvas()->image()).pixel(100, 30), qRgb(255, 0, 0));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void aFailedSaveLeavesTheOldFileByteForByte()
    {
        QVERIFY(writeFile(pics() + "/Haus.bmp", "the drawing saved last time"));
        // The file may be written by anyone (0x6666), but the folder allows reading and entering
        // only (0x5555). A save that wrote straight into the old file would succeed; the report
        // shows that saving needs to make a new entry in the folder first.
        QFile::setPermissions(pics() + "/Haus.bmp", QFile::Permissions(0x6666));
        QFile::setPermissions(pics(), QFile::Permissions(0x5555));
        const QStringList before = treeOf(m_root.path());
        {
            // Root ignores permission bits, so the save runs without those rights. The block ends
            // before the folder is opened up again, which needs the original rights.
            AsUnprivilegedUser user;
            if (!user.enforced())
                QSKIP("cannot run without root's rights here");
            save(ModalDialogs::type("Haus"), QMessageBox::Yes);
        }
        // Without write permission init could not empty the folder for the next test.
        QFile::setPermissions(pics(), QFile::Permissions(0x7777));
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:340:70"});
        QCOMPARE(treeOf(m_root.path()), before);
        QCOMPARE(contentOf(pics() + "/Haus.bmp"), QByteArray("the drawing saved last time"));
    }

    void undoGoesBackOneStrokeAndOnlyOnce()
    {
        stroke({30, 30}, {200, 30}, Qt::red);
        const QImage afterFirst = canvas()->image();
        stroke({30, 80}, {200, 80}, Qt::blue);
        QVERIFY(button(ToolButton::Undo)->isEnabled());
        click(ToolButton::Undo);
        QCOMPARE(canvas()->image(), afterFirst);
        QVERIFY(!button(ToolButton::Undo)->isEnabled());
        // A disabled button swallows the click, so the signal count shows that the command did not
        // even start, beyond the canvas being unchanged.
        QSignalSpy clicks(button(ToolButton::Undo), &vbeButton::Click);
        click(ToolButton::Undo); // the second undo cannot happen
        QCOMPARE(clicks.count(), 0);
        QCOMPARE(canvas()->image(), afterFirst);
    }

    // Open, then OK on the lesson window's file panel: nothing chosen paints nothing; a chosen
    // drawing is painted after the undo snapshot, so one undo brings the child's drawing back.
    void aSavedDrawingPaintsOnlyWhenChosenAndCanBeUndone()
    {
        // 300 by 200 covers the point (100, 100) checked below, which the child's red line at
        // height 30 does not touch.
        QImage blue(300, 200, QImage::Format_RGB32);
        blue.fill(Qt::blue);
        QVERIFY(blue.save(pics() + "/blau.bmp", "BMP"));
        stroke({30, 30}, {200, 30}, Qt::red);
        const QImage childsDrawing = canvas()->image();
        // The drawing stays, with nothing left to undo: only a drawing painted on makes undo
        // possible again.
        canvas()->clear();
        // The image taken above is unaffected by the clear, since QImage copies share their data
        // only until one changes. Restoring paints it back without enabling undo.
        canvas()->restore(childsDrawing);
        QVERIFY(!button(ToolButton::Undo)->isEnabled());

        // The toolbar is clicked in the active drawing window; then the lesson window becomes
        // active, as a click on it makes it.
        m_form->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(m_form));
        click(ToolButton::Open);
        frmPreview *lessons = frmPreview::loadedInstance();
        QVERIFY(lessons);
        QVERIFY(child<BackdropPanel>(lessons, "picPanel2")->isVisible());
        lessons->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(lessons));
        // Focus arrives through the event loop after activation, hence the retry. It is waited for
        // on purpose: a list that merely has the focus must not count as a choice when OK is
        // clicked next.
        QTRY_VERIFY2(child<FileListBox>(lessons, "filPics")->hasFocus(),
                     "the active lesson window gave no focus");
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        QCOMPARE(canvas()->image(), childsDrawing);
        // Undo still disabled means that no snapshot was taken, not just that the same picture was
        // painted again.
        QVERIFY(!button(ToolButton::Undo)->isEnabled());

        click(ToolButton::Open);
        FileListBox *list = child<FileListBox>(lessons, "filPics");
        QCOMPARE(list->fileNames(), QStringList{"blau.bmp"});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        QCOMPARE(rgb(canvas()->image()).pixel(100, 100), qRgb(0, 0, 255));
        QVERIFY(button(ToolButton::Undo)->isEnabled());
        click(ToolButton::Undo);
        QCOMPARE(canvas()->image(), childsDrawing);
        QVERIFY(m_recorder.reports().isEmpty());
    }

    // Save "Haus", draw on, open, OK: nothing was chosen in this showing of the list, so the
    // new work stays; nor does a drawing chosen in an earlier showing come back.
    void okPaintsOnlyWhatWasChosenInThisShowingOfTheList()
    {
        stroke({30, 30}, {200, 30}, Qt::red);
        // This leaves "Haus.bmp" in Allgemein::currentPicturePath, yet the first OK below must not
        // load it: a name left from saving is not a choice in the list.
        save(ModalDialogs::type("Haus"));
        QVERIFY(QFile::exists(pics() + "/Haus.bmp"));
        stroke({30, 80}, {200, 80}, Qt::blue);
        const QImage newWork = canvas()->image();
        click(ToolButton::Open);
        frmPreview *lessons = frmPreview::loadedInstance();
        QVERIFY(lessons);
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        QCOMPARE(canvas()->image(), newWork);

        click(ToolButton::Open);
        FileListBox *list = child<FileListBox>(lessons, "filPics");
        QCOMPARE(list->fileNames(), QStringList{"Haus.bmp"});
        QTest::mouseClick(list->viewport(), Qt::LeftButton, {},
                          list->visualItemRect(list->item(0)).center());
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        // Haus.bmp was saved before the blue stroke, so painting it makes the canvas differ from
        // the newer work.
        QVERIFY(canvas()->image() != newWork);
        stroke({30, 130}, {200, 130}, Qt::green);
        const QImage later = canvas()->image();
        click(ToolButton::Open);
        // Opening again has dropped the earlier selection, although it is the same list object
        // with the same file in it.
        QCOMPARE(list->fileName(), QString());
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        QCOMPARE(canvas()->image(), later);
        QVERIFY(m_recorder.reports().isEmpty());
    }

    // Open while the lesson window shows its lesson panel: the file panel takes its place, and
    // OK on it leaves the step panel alone below the preview.
    void theFilePanelTakesThePlaceOfTheLessonPanel()
    {
        frmPreview *lessons = frmPreview::load();
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton1"),
                          Qt::LeftButton); // choose another lesson
        // picPanel1 is the lesson panel, picPanel2 the file panel and picPanel0 the step panel.
        // Each stage checks that just the expected one shows, because they share one place.
        QVERIFY(child<BackdropPanel>(lessons, "picPanel1")->isVisible());
        click(ToolButton::Open);
        QVERIFY(child<BackdropPanel>(lessons, "picPanel2")->isVisible());
        QVERIFY(!child<BackdropPanel>(lessons, "picPanel1")->isVisible());
        QVERIFY(!child<BackdropPanel>(lessons, "picPanel0")->isVisible());
        QTest::mouseClick(child<vbeButton>(lessons, "vbeButton8"), Qt::LeftButton);
        QVERIFY(child<BackdropPanel>(lessons, "picPanel0")->isVisible());
        QVERIFY(!child<BackdropPanel>(lessons, "picPanel1")->isVisible());
        QVERIFY(!child<BackdropPanel>(lessons, "picPanel2")->isVisible());
        QVERIFY(m_recorder.reports().isEmpty());
    }

    // A report names the failing statement by its number: every number of vbeButton_Click
    // names one statement, whichever command runs it.
    void everyStepNumberNamesOneStatement()
    {
        // Switched on before the first command, so that the numbers from the different branches
        // are collected together and can be compared at the end.
        Procedure::noteStepNumbers(true);
        stroke({30, 30}, {200, 30}, Qt::red);
        // Sound stands here twice to run both ways of the switch, which also leaves it as it was.
        // Save, End and Help follow separately because they open a box or a menu.
        for (ToolButton b :
             {ToolButton::Undo, ToolButton::Clear, ToolButton::Open, ToolButton::Sound,
              ToolButton::Sound, ToolButton::Web, ToolButton::Print, ToolButton::Palette})
            m_form->vbeButton_Click(int(b));
        save(ModalDialogs::type("Haus"));
        // Haus.bmp now exists, so this second save runs through the branch that the first one
        // skipped.
        save(ModalDialogs::type("Haus"), QMessageBox::No); // the replace question
        {
            ModalDialogs dialogs;
            dialogs.then(ModalDialogs::press(QMessageBox::No));
            // Answered No, since Yes would unload the form that the following lines still use.
            m_form->vbeButton_Click(int(ToolButton::End));
            QVERIFY(dialogs.done());
        }
        m_form->vbeButton_Click(int(ToolButton::Help));
        // The menu may appear after the call has returned, so its visibility is polled. It is
        // hidden again so that it does not catch the clicks of later tests.
        QTRY_VERIFY(child<HelpMenu>(m_form, "mnuHelp")->isVisible());
        child<HelpMenu>(m_form, "mnuHelp")->hide();
        const QStringList clashes = Procedure::stepNumberClashes();
        Procedure::noteStepNumbers(false);
        QVERIFY2(clashes.isEmpty(), qPrintable(clashes.join(QLatin1Char('\n'))));
    }

    // Undo goes back one stroke; a clear after it, and every later clear, leaves the canvas
    // white: nothing that undo restored stays behind.
    void clearAfterUndoLeavesTheCanvasWhite()
    {
        // Made in the canvas's own size and format, so the comparisons below need no conversion.
        QImage white(canvas()->image().size(), canvas()->image().format());
        white.fill(Qt::white);
        stroke({30, 30}, {200, 30}, Qt::red);
        const QImage restored = canvas()->image();
        stroke({30, 80}, {200, 80}, Qt::blue);
        click(ToolButton::Undo);
        QCOMPARE(canvas()->image(), restored);
        click(ToolButton::Clear);
        QCOMPARE(canvas()->image(), white);
        QVERIFY(!button(ToolButton::Undo)->isEnabled());
        // A second round: a restored picture kept as background could survive one clear and show
        // again after the next stroke and clear.
        stroke({30, 180}, {200, 180}, Qt::green);
        click(ToolButton::Clear);
        QCOMPARE(canvas()->image(), white);
    }

    void clearWithoutUndoLeavesTheCanvasWhite()
    {
        stroke({30, 30}, {200, 30}, Qt::red);
        click(ToolButton::Clear);
        QImage white(canvas()->image().size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(rgb(canvas()->image()), white);
        QVERIFY(!button(ToolButton::Undo)->isEnabled());
    }

    void clearPlaysItsSoundAfterTheClick()
    {
        Allgemein::SoundOn = kTrue;
        Allgemein::SoundBuffer.clear();
        click(ToolButton::Clear);
        // The buffer was emptied before the click, so its content comes from this command:
        // 107.wav.
        QCOMPARE(Allgemein::SoundBuffer, sound(107));
    }

    void theSoundSwitchIsHeardOffAndSilentOn()
    {
        Allgemein::SoundOn = kTrue;
        // Starts from black so that the change to red is visible whatever colour an earlier test
        // left.
        button(ToolButton::Sound)->setForeColor(Qt::black);
        // A marker that is no sound. If it is still there after a click, nothing was played.
        Allgemein::SoundBuffer = "untouched";
        click(ToolButton::Sound);
        QCOMPARE(Allgemein::SoundOn, kFalse);
        QCOMPARE(button(ToolButton::Sound)->ForeColor(), QColor(ArtColors::kRed));
        QCOMPARE(Allgemein::SoundBuffer, sound(101)); // switching off is heard
        Allgemein::SoundBuffer = "untouched";
        // Any other button would do as a probe; this one opens no box, and its URL goes to
        // m_opened.
        click(ToolButton::Web);
        QCOMPARE(Allgemein::SoundBuffer, QByteArray("untouched")); // clicks are silent now
        click(ToolButton::Sound);
        QCOMPARE(Allgemein::SoundOn, kTrue);
        QCOMPARE(button(ToolButton::Sound)->ForeColor(), QColor(ArtColors::kBlack));
        QCOMPARE(Allgemein::SoundBuffer, QByteArray("untouched")); // switching on is silent
    }

    void theWebButtonOpensTheMakersPage()
    {
        click(ToolButton::Web);
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QString::fromLatin1(Maker::kWebPage))});
        QVERIFY(m_opened[0].isValid());
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void printingWithoutAPrinterIsReportedAndWritesNoFile()
    {
        const Drucker::Margins margins = m_form->printMargins();
        QCOMPARE(margins.left + margins.right + margins.top + margins.bottom, 0);
        // Compared after the click to show that no print file appears anywhere in the tree, the
        // current directory included.
        const QStringList before = treeOf(m_root.path());
        m_recorder.answerWith(Answer::Ignore); // even going on prints nothing anywhere
        click(ToolButton::Print);
        QCOMPARE(m_recorder.briefs(), QStringList{"vbeButton_Click:500:482"});
        QCOMPARE(treeOf(m_root.path()), before);
    }

    // Both ways out, the toolbar button and the window's close control, must ask the same question
    // and respect the same No.
    void theEndQuestionAnsweredNoGoesOn_data()
    {
        QTest::addColumn<bool>("closeControl");
        QTest::addColumn<ModalDialogs::Action>("answer");
        QTest::newRow("end button, No") << false << ModalDialogs::press(QMessageBox::No);
        QTest::newRow("end button, Escape") << false << ModalDialogs::key(Qt::Key_Escape);
        QTest::newRow("close control, No") << true << ModalDialogs::press(QMessageBox::No);
    }
    void theEndQuestionAnsweredNoGoesOn()
    {
        QFETCH(bool, closeControl);
        QFETCH(ModalDialogs::Action, answer);
        stroke({30, 30}, {200, 30}, Qt::red);
        const QImage drawing = canvas()->image();
        ModalDialogs dialogs;
        dialogs.then(answer);
        // close() returns false when the window refuses the close event, which is how No shows
        // itself on this path.
        if (closeControl)
            QVERIFY(!m_form->close());
        else
            click(ToolButton::End);
        QVERIFY(dialogs.done());
        QCOMPARE(dialogs.seen().size(), 1);
        const ModalDialogs::Seen &q = dialogs.seen()[0];
        QCOMPARE(q.title, QStringLiteral("Malvora"));
        QCOMPARE(q.text, QStringLiteral("Do you really want to stop drawing?"));
        QCOMPARE(q.icon, QMessageBox::Question);
        QCOMPARE(q.defaultButton, QMessageBox::Yes);
        QCOMPARE(frmDraw::loadedInstance(), m_form);
        QVERIFY(m_form->isVisible());
        QCOMPARE(canvas()->image(), drawing);
        // init removed the settings file, and answering Yes writes it, so its absence shows that
        // saving the options was not reached.
        QVERIFY(!QFile::exists(SettingsFixture::iniPath())); // no shutdown began
    }

    void theDialogsSpeakTheProgramsLanguage()
    {
        const QString english = Allgemein::LangFiles[1];
        // The German file lies in the same folder as the English one, so its path is derived from
        // that.
        Allgemein::LangFiles[0] = QFileInfo(english).dir().filePath("deutsch.lng");
        Allgemein::LangIndex = 0;
        QVERIFY(writeFile(pics() + "/Haus.bmp", "old"));
        ModalDialogs dialogs;
        // Three answers for two clicks: name box and replace question belong to Save, the third to
        // End. Haus.bmp was written above so that the replace question appears.
        dialogs.then(ModalDialogs::type("Haus"))
            .then(ModalDialogs::press(QMessageBox::No))
            .then(ModalDialogs::press(QMessageBox::No));
        click(ToolButton::Save);
        click(ToolButton::End);
        // Back to English before the checks, since a failing one returns at once and later tests
        // compare English texts.
        Allgemein::LangIndex = 1;
        QVERIFY(dialogs.done());
        QCOMPARE(dialogs.seen().size(), 3);
        QCOMPARE(dialogs.seen()[0].title, QStringLiteral("Bild speichern"));
        QCOMPARE(dialogs.seen()[0].text, QStringLiteral("Wie heißt dein Bild?"));
        QVERIFY(dialogs.seen()[0].buttons.contains("Abbrechen"));
        QCOMPARE(dialogs.seen()[1].title, QStringLiteral("Wie heißt dein Bild?"));
        QCOMPARE(dialogs.seen()[1].buttons, (QStringList{"&Ja", "&Nein"}));
        QCOMPARE(dialogs.seen()[2].text,
                 QStringLiteral("Möchtest du wirklich mit dem Malen aufhören?"));
        QCOMPARE(dialogs.seen()[2].buttons, (QStringList{"&Ja", "&Nein"}));
    }

    void theEndQuestionAnsweredYesEnds_data()
    {
        QTest::addColumn<bool>("closeControl");
        QTest::addColumn<ModalDialogs::Action>("answer");
        QTest::newRow("end button, Yes") << false << ModalDialogs::press(QMessageBox::Yes);
        // Return works as Yes here because Yes is the default button of this question, unlike the
        // replace question, where it is No.
        QTest::newRow("close control, Return") << true << ModalDialogs::key(Qt::Key_Return);
    }
    // Leaves m_form pointing to an unloaded form. It must not be used after the click or close
    // below; init loads a new one for the next row or test.
    void theEndQuestionAnsweredYesEnds()
    {
        QFETCH(bool, closeControl);
        QFETCH(ModalDialogs::Action, answer);
        ModalDialogs dialogs;
        dialogs.then(answer);
        if (closeControl)
            m_form->close();
        else
            click(ToolButton::End);
        QVERIFY(dialogs.done());
        QVERIFY2(dialogs.unexpected().isEmpty(), qPrintable(dialogs.unexpected().join(", ")));
        QCOMPARE(frmDraw::loadedInstance(), nullptr); // ExitProgram unloaded it
        // Not just the drawing window: a lesson window opened by earlier tests has to be unloaded
        // as well.
        QVERIFY(Form::loaded().isEmpty());
        QVERIFY(SettingsFixture::readIni().contains("Sound=")); // and saved the options
        QVERIFY(m_recorder.reports().isEmpty());
        QCOMPARE(m_recorder.ends(), 0);
    }
};

// The class with its Q_OBJECT macro lives in this .cpp, so the generated moc code has to be
// included after it; without it the meta-object that finds the test slots would be missing at link
// time.
QTEST_MAIN(TestToolbar)
#include "tst_toolbar.moc"
