/*
 * Drives the start and about window with simulated clicks, direct calls of its timer handler and
 * real waiting, and reads the outcome from its controls, the settings file and the shared state in
 * Allgemein. Tests of the start role go through freshStart(), which puts that shared state back to
 * a first start, shows the start window and loads a hidden drawing window whose Show events are
 * counted. init() resets language, settings file and records before each test; cleanup() fails a
 * test that left an error report and unloads the window. The tests run in one process, so state
 * changed outside these steps carries over to the next test.
 */
#include "app/allgemein.h"
#include "app/langtable.h"
#include "base/failure.h"
#include "base/maker.h"
#include "base/stringresource.h"
#include "controls/languageflag.h"
#include "controls/vbebutton.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "langfixture.h"
#include "platform/desktop.h"
#include "reportrecorder.h"
#include "settingsfixture.h"
#include "start/frminfo.h"
#include "start/startwindows.h"
#include "widgets.h"

#include <QAction>
#include <QCloseEvent>
#include <QElapsedTimer>
#include <QFile>
#include <QLabel>
#include <QPushButton>
#include <QScreen>
#include <QTemporaryDir>
#include <QTest>
#include <QTimer>
#include <QUrl>

// Declared at global scope on purpose: inside the unnamed namespace below, this line would declare
// a different function with internal linkage, and the call in initTestCase() would not reach the
// program's own.
void malvoraInitResources();

namespace {
// Counts how often a window is shown.
class ShowCounter : public QObject
{
public:
    int shows = 0;
    bool eventFilter(QObject *, QEvent *event) override
    {
        // The comparison adds 1 for a Show event and 0 for others; returning false lets the event
        // travel on to the watched window, which must still be shown normally.
        shows += event->type() == QEvent::Show;
        return false;
    }
};

QString thisVersion()
{
    return frmInfo::versionLine(MALVORA_VERSION_MAJOR, MALVORA_VERSION_MINOR,
                                MALVORA_VERSION_PATCH);
}
} // namespace

// The start and about window: its two roles, the flags, the timer that shows the drawing window
// once, the title and version line, the web link, and the busy pointer while the drawing window
// loads behind it.
class TestFrmInfo : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_langs;
    ReportRecorder m_recorder;
    QList<QUrl> m_opened;
    ShowCounter m_drawShows;

    // The state of a fresh start: the start window not shown yet, the drawing window loaded
    // hidden behind it.
    frmDraw *freshStart()
    {
        if (frmDraw *old = frmDraw::loadedInstance())
            old->unload();
        // Carries out deletions posted with deleteLater() now instead of at the next return to an
        // event loop, so that no old window is left when the new ones are made.
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Allgemein::AtStartup = kTrue;
        Allgemein::DrawWindowShown = kFalse;
        // The start window comes first, then the drawing window is loaded behind it. The counter
        // is cleared and attached after that load, so it counts from the hidden state that the
        // tests begin with.
        startWindows().showStartWindow();
        frmDraw *draw = frmDraw::load();
        m_drawShows.shows = 0;
        draw->installEventFilter(&m_drawShows);
        return draw;
    }
    static frmInfo *start() { return frmInfo::loadedInstance(); }
    // isVisibleTo(w) asks whether a flag would show if w were shown, so the answer depends on the
    // flag's own state and not on whether w is on screen.
    static bool flagsShown(const frmInfo *w)
    {
        for (const LangTable::Language &language : LangTable::kLanguages)
            if (!child<LanguageFlag>(w, QStringLiteral("imgLang%1").arg(language.index))
                     ->isVisibleTo(w))
                return false;
        return true;
    }
    // Not the opposite of flagsShown(): with some flags shown and others hidden, flagsShown() is
    // false and this is true, so the about window's test needs this stricter check.
    static bool anyFlagShown(const frmInfo *w)
    {
        for (const LangTable::Language &language : LangTable::kLanguages)
            if (child<LanguageFlag>(w, QStringLiteral("imgLang%1").arg(language.index))
                    ->isVisibleTo(w))
                return true;
        return false;
    }
    // Takes the expected words from the language fixture, not from the window. The label's text
    // has a plain line feed before the version, while titleCaption() is tested below to return CR
    // LF.
    static QString title(int language)
    {
        return LangFixture::text(language, 100) + QStringLiteral("  V\n") + thisVersion();
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_langs.isValid());
        // Leads the settings into a temporary folder, so that the tests neither read nor remove
        // the settings of the user who runs them. It has to happen before the first settings path
        // is asked for.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        malvoraInitResources();
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
        // Catches addresses that would otherwise go to the desktop's browser. The handler captures
        // this object, so cleanupTestCase() takes it out again.
        Desktop::setOpenUrlHandler([this](const QUrl &url) { m_opened << url; });
    }

    void init()
    {
        QVERIFY(LangFixture::install(m_langs.path()));
        QFile::remove(SettingsFixture::iniPath());
        Allgemein::LangIndex = 0;
        m_opened.clear();
        m_recorder.clear();
    }

    void cleanup()
    {
        // Checked here for every test, so a test fails on an unexpected error report even if it
        // does not look at the recorder itself.
        QVERIFY2(m_recorder.reports().isEmpty(), qPrintable(m_recorder.briefs().join(u' ')));
        if (frmInfo *w = start())
            w->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        Allgemein::LangIndex = 0;
    }

    void cleanupTestCase() { Desktop::setOpenUrlHandler(nullptr); }

    void theVersionLineHasTwoAndFourDigits_data()
    {
        QTest::addColumn<int>("major");
        QTest::addColumn<int>("minor");
        QTest::addColumn<int>("revision");
        QTest::addColumn<QString>("line");
        QTest::newRow("5.1.12 shows as 5.01.0012") << 5 << 1 << 12 << "5.01.0012";
        QTest::newRow("5.0.3 shows as 5.00.0003") << 5 << 0 << 3 << "5.00.0003";
        // Two and four digits are minimum widths: 1 is padded to 01 and 12 to 0012, while 345 and
        // 67890 already exceed them and pass through whole.
        QTest::newRow("wider numbers are not cut") << 12 << 345 << 67890 << "12.345.67890";
    }
    void theVersionLineHasTwoAndFourDigits()
    {
        QFETCH(int, major);
        QFETCH(int, minor);
        QFETCH(int, revision);
        QFETCH(QString, line);
        QCOMPARE(frmInfo::versionLine(major, minor, revision), line);
    }

    void theTitleIsText100TwoBlanksTheEditionAndTheVersion()
    {
        QCOMPARE(frmInfo::titleCaption(QStringLiteral("Malvora"), QStringLiteral("V"),
                                       QStringLiteral("5.00.0003")),
                 QStringLiteral("Malvora  V\r\n5.00.0003"));
    }

    void aStringResourceIsItsTextAsStored_data()
    {
        QTest::addColumn<QByteArray>("bytes");
        QTest::addColumn<QString>("text");
        QTest::newRow("as stored") << QByteArray("V") << "V";
        QTest::newRow("the line end closing the file is no part of it")
            << QByteArray("42\n") << "42";
        QTest::newRow("nor a CR LF") << QByteArray("42\r\n") << "42";
        QTest::newRow("blanks are part of it") << QByteArray(" V ") << " V ";
        QTest::newRow("UTF-8") << QByteArray("\xc3\x9c\n") << QStringLiteral("\u00dc");
        QTest::newRow("empty") << QByteArray() << "";
    }
    void aStringResourceIsItsTextAsStored()
    {
        QFETCH(QByteArray, bytes);
        QFETCH(QString, text);
        QCOMPARE(StringResource::fromFile(bytes), text);
    }

    void theProgramsStringResources()
    {
        QCOMPARE(StringResource::load(100), QStringLiteral("42"));
        QCOMPARE(StringResource::load(102), QStringLiteral("V"));
        // Number 101 lies between two that exist, so a missing resource has to raise Failure
        // rather than give an empty text or a neighbour's.
        QVERIFY_THROWS_EXCEPTION(Failure, StringResource::load(101));
    }

    void theStartRoleShowsFlagsAndRunsTheTimer()
    {
        // Set before freshStart(), because the title must already be in language 1 when the window
        // first appears, without a click on a flag.
        Allgemein::LangIndex = 1;
        freshStart();
        frmInfo *w = start();
        QVERIFY(w && w->isVisible());
        QVERIFY(!w->isModal());
        QVERIFY(flagsShown(w));
        QVERIFY(!child<QPushButton>(w, "cmdOK")->isVisibleTo(w));
        QVERIFY(child<QTimer>(w, "Timer1")->isActive());
        QCOMPARE(child<QTimer>(w, "Timer1")->interval(), 2500);
        // freshStart() set this to kTrue; showing the start window has used it up.
        QCOMPARE(Allgemein::AtStartup, kFalse);
        QCOMPARE(child<QLabel>(w, "Label0")->text(), title(1));
        QCOMPARE(w->size(), QSize(356, 329));
        const QRect screen = QGuiApplication::primaryScreen()->geometry();
        // Centred on the whole screen, not the area free of task bars, with integer division: on
        // 1920 x 1080 the corner is (782, 375), the half pixel of 375.5 being dropped.
        QCOMPARE(w->pos(), QPoint((screen.width() - 356) / 2, (screen.height() - 329) / 2));
        QVERIFY(!frmDraw::loadedInstance()->isVisible());
        // The tip names the flag's own language in that language, although language 1 is current
        // here.
        QCOMPARE(child<LanguageFlag>(w, QStringLiteral("imgLang%1").arg(6))->toolTip(),
                 QStringLiteral("Français"));
    }

    void aFlagOnTheStartWindowChoosesTheLanguageBeforeTheDrawingWindowAppears()
    {
        frmDraw *draw = freshStart();
        frmInfo *w = start();
        QTest::mouseClick(child<LanguageFlag>(w, QStringLiteral("imgLang%1").arg(4)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        QCOMPARE(Allgemein::LangIndex, qint16(4));
        QVERIFY(SettingsFixture::readIni().contains("Sprache=4"));
        QCOMPARE(child<QLabel>(w, "Label0")->text(), title(4)); // at once
        QVERIFY(child<QTimer>(w, "Timer1")->isActive());        // not restarted, not stopped
        QVERIFY(!draw->isVisible());

        // Calls the timer's handler directly instead of waiting out the interval; the test with
        // the clock below covers the real timer.
        w->Timer1_Timer();
        QVERIFY(draw->isVisible());
        QCOMPARE(m_drawShows.shows, 1);
        QCOMPARE(Allgemein::DrawWindowShown, kTrue);
        draw->activateWindow();
        QVERIFY(QTest::qWaitForWindowActive(draw));
        // The drawing window was loaded while language 0 was current, so this text shows that the
        // later choice reached it as well.
        QCOMPARE(draw->button(ToolButton::Print)->ToolTipText(), LangFixture::text(4, 140));
        // The window may go away after the handler has returned, so this polls instead of
        // comparing once.
        QTRY_COMPARE(start(), nullptr);
    }

    void theFlagOfTheCurrentLanguageChangesNothing()
    {
        freshStart();
        frmInfo *w = start();
        // A marker text: if the click made the window write its title again, even with the same
        // words, the marker would be gone.
        child<QLabel>(w, "Label0")->setText(QStringLiteral("untouched"));
        QTest::mouseClick(child<LanguageFlag>(w, QStringLiteral("imgLang%1").arg(0)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        QCOMPARE(Allgemein::LangIndex, qint16(0));
        QVERIFY(!QFile::exists(SettingsFixture::iniPath()));
        QCOMPARE(child<QLabel>(w, "Label0")->text(), QStringLiteral("untouched"));
    }

    void theStartWindowClosesAfterTwoAndAHalfSecondsAndShowsTheDrawingWindowOnce()
    {
        frmDraw *draw = freshStart();
        // The clock starts after freshStart(), when the timer is already running, so the measured
        // time can fall slightly short of 2500 ms; hence the lower bound of 2400 below.
        QElapsedTimer clock;
        clock.start();
        // A change of language during the wait must not start the interval again.
        QTest::mouseClick(child<LanguageFlag>(start(), QStringLiteral("imgLang%1").arg(1)),
                          Qt::LeftButton, {}, QPoint(16, 10));
        // The limit lies above the 10 seconds accepted below, so a window that comes late still
        // reaches that check, which prints the measured time.
        QTRY_VERIFY_WITH_TIMEOUT(draw->isVisible(), 15000);
        const qint64 elapsed = clock.elapsed();
        // Never before its 2.5 s; a busy machine may run the timer late, but not by seconds.
        QVERIFY2(elapsed >= 2400 && elapsed < 10000, qPrintable(QString::number(elapsed)));
        QTRY_COMPARE(start(), nullptr);
        // With the start window its timer is gone, the one thing that could show the drawing
        // window again; what it posted before it went is handled here.
        QCoreApplication::sendPostedEvents();
        QCoreApplication::processEvents();
        QCOMPARE(m_drawShows.shows, 1);
        QCOMPARE(frmDraw::loadedInstance(), draw);
    }

    void closingTheStartWindowEarlyStillShowsTheDrawingWindow()
    {
        frmDraw *draw = freshStart();
        start()->close(); // by the window system
        QVERIFY(draw->isVisible());
        QCOMPARE(m_drawShows.shows, 1);
        QTRY_COMPARE(start(), nullptr);
    }

    void theAboutWindowIsModalWithoutFlagsAndNeverClosesByItself()
    {
        frmDraw *draw = freshStart();
        // Ends the start role first; the window opened later from the help menu then comes up in
        // its about role.
        start()->Timer1_Timer();
        QTRY_COMPARE(start(), nullptr);
        QCOMPARE(m_drawShows.shows, 1);

        // trigger() returns only once the modal window is closed, so the checks run from timers
        // inside that wait. A failing QVERIFY there leaves just the lambda, and checked then stays
        // false for the test to notice.
        bool checked = false;
        bool stillOpen = false;
        QTimer::singleShot(0, this, [&] {
            frmInfo *about = start();
            QVERIFY(about && about->isVisible());
            QVERIFY(about->isModal());
            QCOMPARE(about->parentWidget(), draw);
            QVERIFY(!anyFlagShown(about));
            QVERIFY(child<QPushButton>(about, "cmdOK")->isVisibleTo(about));
            QVERIFY(!child<QTimer>(about, "Timer1")->isActive());
            QCOMPARE(child<QLabel>(about, "Label0")->text(), title(0));
            checked = true;
        });
        // 3200 ms is past the start window's 2500 ms, so a window that still closed by itself
        // would be gone by now. The click on cmdOK is also what lets trigger() return.
        QTimer::singleShot(3200, this, [&] {
            stillOpen = start() && start()->isVisible();
            if (start())
                QTest::mouseClick(child<QPushButton>(start(), "cmdOK"), Qt::LeftButton);
        });
        startWindows(); // the help menu's about item shows this window
        child<HelpMenu>(draw, "mnuHelp")->mnuUeber()->trigger();
        QVERIFY(checked);
        QVERIFY(stillOpen);
        QCOMPARE(m_drawShows.shows, 1);            // not shown again
        QCOMPARE(frmDraw::loadedInstance(), draw); // nor reloaded
        QTRY_COMPARE(start(), nullptr);
    }

    // The pale board behind the flags lies at (276, 228), 72 x 76: it goes with the flags, so
    // that the about window shows no empty box.
    void theBoardBehindTheFlagsGoesWithThem()
    {
        // Counts pixels within 10 of the board's colour (196, 212, 228) in each channel, over
        // columns 276 to 347 and rows 228 to 303, 5472 pixels in total. The tolerance allows for
        // small differences in drawing.
        auto boardPixels = [](const QImage &look) {
            int count = 0;
            for (int y = 228; y < 304; ++y)
                for (int x = 276; x < 348; ++x) {
                    const QColor c = look.pixelColor(x, y);
                    count += qAbs(c.red() - 196) <= 10 && qAbs(c.green() - 212) <= 10 &&
                             qAbs(c.blue() - 228) <= 10;
                }
            return count;
        };
        freshStart();
        QVERIFY(QTest::qWaitForWindowExposed(start()));
        // More than 500 of the 5472 is enough, since the flags lie on top of the board and hide
        // part of it.
        QVERIFY2(boardPixels(start()->grab().toImage()) > 500, "no board behind the flags");
        start()->Timer1_Timer();
        QTRY_COMPARE(start(), nullptr);

        frmInfo *about = frmInfo::load(); // the about role, shown without waiting here
        about->show();
        QVERIFY(QTest::qWaitForWindowExposed(about));
        QVERIFY(child<QPushButton>(about, "cmdOK")->isVisible());
        // The picture is taken while the window is open and compared after OK, so that a failed
        // comparison cannot leave the about window showing.
        const QImage aboutLook = about->grab().toImage();
        about->cmdOK_Click();
        QCOMPARE(boardPixels(aboutLook), 0);
    }

    void theWebLinkTurnsRedWhilePressedAndOpensThePage()
    {
        freshStart();
        frmInfo *w = start();
        QLabel *link = child<QLabel>(w, "lblHomepage");
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 192));
        QVERIFY(link->font().underline() && link->font().bold());
        QTest::mousePress(link, Qt::LeftButton, {}, QPoint(20, 8));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(255, 0, 0));
        // Pressing changes the colour alone; the page opens on release. The link then keeps a
        // brighter blue (0, 0, 255) than the (0, 0, 192) it began with.
        QVERIFY(m_opened.isEmpty());
        QTest::mouseRelease(link, Qt::LeftButton, {}, QPoint(20, 8));
        QCOMPARE(link->palette().color(QPalette::WindowText), QColor(0, 0, 255));
        QCOMPARE(m_opened, QList<QUrl>{QUrl(QLatin1String(Maker::kWebPage))});
        QVERIFY(w->isVisible()); // the start window stays
    }

    void loadingTheDrawingWindowShowsTheHourglassOnTheStartWindow()
    {
        QList<Qt::CursorShape> shapes;
        if (frmDraw *old = frmDraw::loadedInstance())
            old->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        // Replaces the function that sets the pointer, so the load can be observed without a start
        // window. The list is compared before freshStart(), which loads the drawing window a
        // second time.
        frmDraw::setStartWindowPointer([&](Qt::CursorShape s) { shapes << s; });
        frmDraw::load();
        // The order matters: the hourglass comes first and the arrow last. The arrow is set twice
        // during one load, and both calls are expected.
        QCOMPARE(shapes,
                 (QList<Qt::CursorShape>{Qt::WaitCursor, Qt::ArrowCursor, Qt::ArrowCursor}));

        // The start window's own pointer is what the load step sets.
        freshStart();
        showStartWindowPointer(Qt::WaitCursor);
        QCOMPARE(start()->cursor().shape(), Qt::WaitCursor);
        showStartWindowPointer(Qt::ArrowCursor);
        QCOMPARE(start()->cursor().shape(), Qt::ArrowCursor);
    }
};

// Creates the application object and runs the private slots in the order they are declared. The
// .moc include after it is needed because the Q_OBJECT class is defined in this source file.
QTEST_MAIN(TestFrmInfo)
#include "tst_frminfo.moc"
