#include "app/allgemein.h"
#include "controls/vbebutton.h"
#include "drawing/drawingcanvas.h"
#include "drawing/frmdraw.h"
#include "drawing/recoverycopy.h"
#include "drawing/toolbarcommands.h"
#include "langfixture.h"
#include "lessons/pictureload.h"
#include "modaldialogs.h"
#include "platform/programfolders.h"
#include "platform/wholefile.h"
#include "settingsfixture.h"
#include "writefailures.h"

#include <QDir>
#include <QElapsedTimer>
#include <QFile>
#include <QFileInfo>
#include <QPainter>
#include <QRegularExpression>
#include <QSignalSpy>
#include <QTemporaryDir>
#include <QTest>

#include <sys/stat.h>

using namespace WriteFailures;

void malvoraInitResources();

// The recovery copy of the drawing: written whole, at most once a second and never during a
// stroke; read back at the next start as outside input; shown by the drawing window as a saved
// drawing is; removed by the end question's Yes.
class TestRecoveryCopy : public QObject
{
    Q_OBJECT

    QTemporaryDir m_root;
    QString folder() const { return m_root.filePath("state/malvora"); }
    QString copyPath() const { return folder() + "/drawing.png"; }

    // A drawing of `size`: white, with a red stroke and a blue one by which a shifted, stretched
    // or cut copy is told from a whole one.
    static QImage drawing(QSize size, int mark = 0)
    {
        QImage image(size, QImage::Format_RGB32);
        image.fill(Qt::white);
        QPainter p(&image);
        p.setPen(QPen(Qt::red, 5));
        p.drawLine(3, 3, size.width() - 4, size.height() - 4);
        p.setPen(QPen(Qt::blue, 1));
        p.drawLine(mark, 0, mark, size.height() - 1);
        return image;
    }
    static QImage rgb(const QImage &image) { return image.convertToFormat(QImage::Format_RGB32); }

    static QStringList entries(const QString &dir)
    {
        return QDir(dir).entryList(QDir::AllEntries | QDir::Hidden | QDir::System |
                                   QDir::NoDotAndDotDot);
    }

    // A canvas for the writer alone: the picture it hands out carries the number of the change.
    struct FakeCanvas
    {
        int changes = 0;
        bool stroking = false;
        QList<qint64> taken; // when each picture was taken, ms since the start
        QElapsedTimer clock;
        RecoveryCopy::Canvas canvas()
        {
            clock.start();
            return {[this] {
                        taken << clock.elapsed();
                        return drawing(QSize(64, 48), changes);
                    },
                    [this] { return stroking; }};
        }
    };

    // The drawing window on the screen, keeping its recovery copy at `copy` when one is given.
    static frmDraw *showDrawingWindow(const QString &copy = QString())
    {
        frmDraw *form = frmDraw::load();
        if (!copy.isEmpty())
            form->keepRecoveryCopy(copy);
        form->show();
        if (!QTest::qWaitForWindowExposed(form))
            qWarning("the drawing window was not exposed");
        return form;
    }

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_root.isValid());
        qputenv("XDG_CONFIG_HOME", m_root.filePath("config").toUtf8());
        qputenv("XDG_STATE_HOME", m_root.filePath("state").toUtf8());
        malvoraInitResources();
        Allgemein::LangIndex = 1;
        LangFixture::useShippedFiles();
        Allgemein::SoundOn = kFalse;
        Allgemein::PenWidth = 5;
    }

    void init()
    {
        QDir(m_root.filePath("state")).removeRecursively();
        QFile::remove(m_root.filePath("state"));
    }

    void theCopyLiesInTheUsersStateFolder_data()
    {
        QTest::addColumn<QByteArray>("stateHome");
        QTest::addColumn<QString>("expected");
        QTest::newRow("XDG_STATE_HOME set") << QByteArray("/x/state") << "/x/state/malvora";
        QTest::newRow("XDG_STATE_HOME unset") << QByteArray() << "HOME/.local/state/malvora";
        QTest::newRow("a relative XDG_STATE_HOME is ignored")
            << QByteArray("rel/state") << "HOME/.local/state/malvora";
    }
    void theCopyLiesInTheUsersStateFolder()
    {
        QFETCH(QByteArray, stateHome);
        QFETCH(QString, expected);
        const QByteArray kept = qgetenv("XDG_STATE_HOME");
        if (stateHome.isEmpty())
            qunsetenv("XDG_STATE_HOME");
        else
            qputenv("XDG_STATE_HOME", stateHome);
        expected.replace("HOME", QDir::homePath());
        QCOMPARE(RecoveryCopy::defaultPath(), expected + "/drawing.png");
        qputenv("XDG_STATE_HOME", kept);
    }

    void aCopyComesBackPixelForPixel()
    {
        const QImage picture = drawing(QSize(585, 439), 17);
        QVERIFY(WholeFile::write(copyPath(), RecoveryCopy::encode(picture)));
        QCOMPARE(rgb(RecoveryCopy::take(copyPath())), picture);
        // The copy is the user's alone, and so are the folder and the missing one above it,
        // made for it.
        const auto mode = [](const QString &path) {
            struct stat info
            {
            };
            return ::stat(QFile::encodeName(path).constData(), &info) == 0 ? info.st_mode & 0777
                                                                           : 0;
        };
        QCOMPARE(mode(copyPath()), 0600u);
        QCOMPARE(mode(folder()), 0700u);
        QCOMPARE(mode(m_root.filePath("state")), 0700u);
    }

    void noCopyMakesNothing()
    {
        QVERIFY(RecoveryCopy::take(copyPath()).isNull());
        QVERIFY(!QFileInfo::exists(m_root.filePath("state")));
    }

    void whatIsNoReadableCopyIsMovedAside_data()
    {
        QTest::addColumn<QString>("kind");
        QTest::newRow("an empty file") << "empty";
        QTest::newRow("garbage") << "garbage";
        QTest::newRow("a copy cut short") << "half";
        QTest::newRow("a copy cut after its first bytes") << "head";
        QTest::newRow("a file larger than any picture") << "huge";
        QTest::newRow("a named pipe, never waited for") << "pipe";
        QTest::newRow("a folder") << "folder";
        QTest::newRow("a link to a whole copy") << "link";
        QTest::newRow("a link to nothing") << "dangling";
        QTest::newRow("a link to /dev/zero") << "zero";
    }
    void whatIsNoReadableCopyIsMovedAside()
    {
        QFETCH(QString, kind);
        QVERIFY(QDir().mkpath(folder()));
        const QByteArray whole = RecoveryCopy::encode(drawing(QSize(200, 150)));
        QByteArray bytes;
        const QByteArray path = QFile::encodeName(copyPath());
        if (kind == "empty" || kind == "garbage" || kind == "half" || kind == "head") {
            bytes = kind == "garbage" ? QByteArray(5000, '\x5a')
                    : kind == "half"  ? whole.left(whole.size() / 2)
                    : kind == "head"  ? whole.left(40)
                                      : QByteArray();
            QVERIFY(writeFile(copyPath(), bytes));
        } else if (kind == "huge") {
            QFile f(copyPath());
            QVERIFY(f.open(QIODevice::WriteOnly) && f.write(whole) == whole.size());
            QVERIFY(f.resize(PictureLoad::kMaxFileBytes + 1)); // sparse: no disk used
        } else if (kind == "pipe") {
            QCOMPARE(::mkfifo(path.constData(), 0600), 0);
        } else if (kind == "folder") {
            QVERIFY(QDir().mkdir(copyPath()));
        } else {
            const QString target = kind == "zero"   ? QStringLiteral("/dev/zero")
                                   : kind == "link" ? m_root.filePath("whole.png")
                                                    : m_root.filePath("nothing.png");
            if (kind == "link")
                QVERIFY(writeFile(target, whole));
            QVERIFY(QFile::link(target, copyPath()));
        }
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^The recovery copy .*drawing\\.png could not be "
                                                "read \\(.+\\); it is kept as .*drawing-"
                                                "unreadable-[0-9]{8}-[0-9]{6}\\.png and the "
                                                "canvas opens empty$"));
        QElapsedTimer clock;
        clock.start();
        QVERIFY(RecoveryCopy::take(copyPath()).isNull());
        QVERIFY(clock.elapsed() < 2000);
        QVERIFY(!WholeFile::exists(copyPath()));
        const QStringList left = entries(folder());
        QCOMPARE(left.size(), 1);
        const QString aside = QDir(folder()).filePath(left.first());
        const QFileInfo info(aside);
        if (kind == "pipe") {
            struct stat st
            {
            };
            QVERIFY(::lstat(QFile::encodeName(aside).constData(), &st) == 0 &&
                    S_ISFIFO(st.st_mode));
        } else if (kind == "folder") {
            QVERIFY(info.isDir());
        } else if (kind == "link" || kind == "dangling" || kind == "zero") {
            QVERIFY(info.isSymLink());
        } else if (kind == "huge") {
            QCOMPARE(info.size(), PictureLoad::kMaxFileBytes + 1);
        } else {
            QCOMPARE(contentOf(aside), bytes);
        }
        // The next start finds no copy, and says nothing more.
        QVERIFY(RecoveryCopy::take(copyPath()).isNull());
    }

    // A write that fails half way (the disk full, the folder read-only) leaves the old copy as
    // it was and no temporary file beside it.
    void aFailedWriteLeavesTheOldCopyWhole_data()
    {
        QTest::addColumn<bool>("diskFull");
        QTest::newRow("the disk full") << true;
        QTest::newRow("the folder read-only") << false;
    }
    void aFailedWriteLeavesTheOldCopyWhole()
    {
        QFETCH(bool, diskFull);
        const QByteArray old = RecoveryCopy::encode(drawing(QSize(40, 30)));
        QVERIFY(WholeFile::write(copyPath(), old));
        const QByteArray next = RecoveryCopy::encode(drawing(QSize(800, 600), 400));
        QVERIFY(next.size() > 4 * old.size());
        bool written = true;
        if (diskFull) {
            DiskFull limit(rlim_t(next.size() / 2));
            written = WholeFile::write(copyPath(), next);
        } else {
            if (!SettingsFixture::lockFolder(folder()))
                QSKIP("the folder cannot be made read-only here");
            written = WholeFile::write(copyPath(), next);
            SettingsFixture::unlockFolder(folder());
        }
        QVERIFY(!written);
        QCOMPARE(contentOf(copyPath()), old);
        QCOMPARE(entries(folder()), QStringList{"drawing.png"});
        // The next write that can be made replaces it whole.
        QVERIFY(WholeFile::write(copyPath(), next));
        QCOMPARE(contentOf(copyPath()), next);
        QCOMPARE(entries(folder()), QStringList{"drawing.png"});
    }

    // A link put in the copy's place while the program runs is left as it is, and what it
    // leads to is never written.
    void aLinkInTheCopysPlaceIsNotWrittenThrough()
    {
        QVERIFY(QDir().mkpath(folder()));
        const QString elsewhere = m_root.filePath("elsewhere.txt");
        QVERIFY(writeFile(elsewhere, "a parent's file"));
        QVERIFY(QFile::link(elsewhere, copyPath()));
        QVERIFY(!WholeFile::write(copyPath(), "copy"));
        QCOMPARE(contentOf(elsewhere), QByteArray("a parent's file"));
        QVERIFY(QFileInfo(copyPath()).isSymLink());
    }

    // However many changes come, a copy is taken at once after the first and then at most once
    // a second, the last one holding the last change; nothing follows when nothing changes.
    void copiesFollowChangesAtMostOnceASecond()
    {
        FakeCanvas fake;
        RecoveryCopy copy(fake.canvas(), copyPath());
        QSignalSpy written(&copy, &RecoveryCopy::written);
        ++fake.changes;
        copy.canvasChanged();
        QVERIFY(written.wait(1000));
        QCOMPARE(fake.taken.size(), 1);
        QVERIFY(fake.taken[0] < 500);
        for (int i = 0; i < 10; ++i) {
            ++fake.changes;
            copy.canvasChanged();
            QTest::qWait(30);
        }
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 2, 3000);
        QCOMPARE(fake.taken.size(), 2);
        QVERIFY2(fake.taken[1] - fake.taken[0] >= RecoveryCopy::kIntervalMs,
                 qPrintable(QString::number(fake.taken[1] - fake.taken[0])));
        QVERIFY(written.at(1).at(0).toBool());
        QCOMPARE(rgb(RecoveryCopy::take(copyPath())), drawing(QSize(64, 48), 11));
        QTest::qWait(RecoveryCopy::kIntervalMs + 300);
        QCOMPARE(fake.taken.size(), 2);
    }

    // Taking the picture in the middle of a stroke would hold the stroke up: the copy waits for
    // its end. Only an end from outside writes one at once, the stroke so far included.
    void aStrokeUnderWayIsCopiedOnlyWhenTheSessionEnds()
    {
        FakeCanvas fake;
        RecoveryCopy copy(fake.canvas(), copyPath());
        QSignalSpy written(&copy, &RecoveryCopy::written);
        copy.writeNow();
        QVERIFY(!WholeFile::exists(copyPath())); // nothing changed, nothing to keep
        fake.stroking = true;
        copy.canvasChanged();
        QTest::qWait(300);
        QVERIFY(fake.taken.isEmpty());
        copy.writeNow();
        QCOMPARE(fake.taken.size(), 1);
        QVERIFY(WholeFile::exists(copyPath()));
        fake.stroking = false;
        copy.writeNow(); // nothing changed since
        QCOMPARE(fake.taken.size(), 1);
    }

    // A disk that takes no copy (here a file where the folder should be) is said once on the
    // diagnostic output; the copy is tried again at the next change, not by itself.
    void aFailingWriteIsSaidOnceAndTriedAgainAtTheNextChange()
    {
        const QString blocker = m_root.filePath("state");
        QVERIFY(writeFile(blocker, "no folder"));
        FakeCanvas fake;
        RecoveryCopy copy(fake.canvas(), copyPath());
        QSignalSpy written(&copy, &RecoveryCopy::written);
        QTest::ignoreMessage(QtWarningMsg,
                             QRegularExpression("^The recovery copy .* could not be written$"));
        QTest::failOnWarning(QRegularExpression("could not be written"));
        copy.canvasChanged();
        QVERIFY(written.wait(1000));
        QVERIFY(!written.last().at(0).toBool());
        copy.canvasChanged(); // failing again: nothing more is said
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 2, 3000);
        QVERIFY(!written.last().at(0).toBool());
        QTest::qWait(RecoveryCopy::kIntervalMs + 300);
        QCOMPARE(fake.taken.size(), 2);
        QVERIFY(QFile::remove(blocker));
        copy.canvasChanged();
        QTRY_COMPARE_WITH_TIMEOUT(written.size(), 3, 3000);
        QVERIFY(written.last().at(0).toBool());
        QCOMPARE(rgb(RecoveryCopy::take(copyPath())), drawing(QSize(64, 48)));
    }

    void theProgramsOwnEndRemovesTheCopy()
    {
        FakeCanvas fake;
        RecoveryCopy copy(fake.canvas(), copyPath());
        QSignalSpy written(&copy, &RecoveryCopy::written);
        copy.canvasChanged();
        QVERIFY(written.wait(1000));
        copy.canvasChanged(); // a second copy waiting for its moment
        copy.discard();
        QVERIFY(!WholeFile::exists(copyPath()));
        copy.canvasChanged();
        copy.writeNow();
        QTest::qWait(RecoveryCopy::kIntervalMs + 300);
        QCOMPARE(fake.taken.size(), 1);
        QCOMPARE(entries(folder()), QStringList());
    }

    // The drawing window shows a copy as it shows a saved drawing: undo takes it back. Its
    // pixels stay where they were, also where the earlier canvas was larger or smaller.
    void theDrawingWindowShowsTheCopyAndUndoTakesItBack_data()
    {
        // The canvas's size on the screen of the tests.
        frmDraw *form = showDrawingWindow();
        const QSize canvas = form->picBild()->size();
        form->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
        QTest::addColumn<QSize>("size");
        QTest::newRow("a copy of the canvas's size") << canvas;
        QTest::newRow("a copy of a larger canvas (full screen)") << canvas * 2;
        QTest::newRow("a copy of a smaller canvas") << canvas / 2;
    }
    void theDrawingWindowShowsTheCopyAndUndoTakesItBack()
    {
        QFETCH(QSize, size);
        const QImage picture = drawing(size, size.width() - 2);
        QVERIFY(WholeFile::write(copyPath(), RecoveryCopy::encode(picture)));
        // As at the start: the copy is shown before the window is.
        frmDraw *form = showDrawingWindow(copyPath());
        DrawingCanvas *canvas = form->picBild();
        const QImage kept = rgb(canvas->keptImage());
        QVERIFY(kept.width() >= size.width() && kept.height() >= size.height());
        QCOMPARE(kept.copy(QRect(QPoint(0, 0), size)), picture);
        for (int y = 0; y < kept.height(); ++y)
            for (int x = y < size.height() ? size.width() : 0; x < kept.width(); ++x)
                QCOMPARE(kept.pixel(x, y), qRgb(255, 255, 255));
        QVERIFY(form->button(ToolButton::Undo)->isEnabled());
        form->vbeButton_Click(int(ToolButton::Undo));
        QImage white(canvas->size(), QImage::Format_RGB32);
        white.fill(Qt::white);
        QCOMPARE(rgb(canvas->image()), white);
        form->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }

    // Every change of the canvas reaches the copy: a stroke's end, clear, undo; the end
    // question's No keeps it, Yes removes it.
    void everyChangeOfTheCanvasReachesTheCopy()
    {
        frmDraw *form = showDrawingWindow(copyPath());
        DrawingCanvas *canvas = form->picBild();
        QSignalSpy written(form->recoveryCopy(), &RecoveryCopy::written);
        const auto copied = [&](const char *what) {
            const int before = written.size();
            QTRY_VERIFY_WITH_TIMEOUT(written.size() > before, 3000);
            QVERIFY2(rgb(RecoveryCopy::take(copyPath())) == rgb(canvas->keptImage()), what);
        };
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(50, 50));
        QTest::mouseMove(canvas, QPoint(300, 200));
        QTest::qWait(200);
        QVERIFY(written.isEmpty()); // not in the middle of the stroke
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(300, 200));
        copied("the stroke's end");
        form->vbeButton_Click(int(ToolButton::Undo));
        copied("undo");
        form->vbeButton_Click(int(ToolButton::Clear));
        copied("clear");
        QTest::mousePress(canvas, Qt::LeftButton, {}, QPoint(80, 80));
        QTest::mouseRelease(canvas, Qt::LeftButton, {}, QPoint(80, 80));
        copied("a dot");
        {
            ModalDialogs dialogs;
            dialogs.answer(QMessageBox::No);
            QVERIFY(!form->commands().askToEnd());
            QVERIFY(dialogs.done());
        }
        QVERIFY(WholeFile::exists(copyPath()));
        {
            ModalDialogs dialogs;
            dialogs.answer(QMessageBox::Yes);
            QVERIFY(form->commands().askToEnd());
            QVERIFY(dialogs.done());
        }
        QVERIFY(!WholeFile::exists(copyPath()));
        QCOMPARE(entries(folder()), QStringList());
        form->unload();
        QCoreApplication::sendPostedEvents(nullptr, QEvent::DeferredDelete);
    }
};

QTEST_MAIN(TestRecoveryCopy)
#include "tst_recoverycopy.moc"
