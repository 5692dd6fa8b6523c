/*
 * Resizes a real drawing window and checks that its toolbar panel and canvas take the places
 * computeDrawLayout gives for the same client area, then follows the open command through the
 * lesson window and back to the canvas. A single frmDraw, loaded in initTestCase, serves all the
 * tests, so each one starts from the window size and the drawing that the one before left behind.
 * The folders and the global settings have to be in place before that form is loaded.
 */
#include "app/allgemein.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "drawing/currentpen.h"
#include "drawing/drawingcanvas.h"
#include "drawing/drawlayout.h"
#include "drawing/frmdraw.h"
#include "drawing/toolbarpanel.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/frmpreview.h"
#include "platform/programfolders.h"
#include "reportrecorder.h"
#include "widgets.h"

#include <QFile>
#include <QLabel>
#include <QTemporaryDir>
#include <QTest>

using namespace Allgemein;

void malvoraInitResources();

// The drawing window's layout pass as it lands on the widgets, the lesson window it brings up
// above itself, the open command, and a drawing painted from the pictures folder.
class TestLessonsLayoutPass : public QObject
{
    Q_OBJECT

    QTemporaryDir m_config;
    QTemporaryDir m_program; // the program's folder, with the pictures folder pics
    ReportRecorder m_recorder{Answer::Ignore};
    frmDraw *m_form = nullptr;

private Q_SLOTS:
    void initTestCase()
    {
        QVERIFY(m_config.isValid() && m_program.isValid());
        QVERIFY(QDir(m_program.path()).mkdir("pics"));
        // Set before the form loads, so that settings looked up through this variable land in the
        // temporary folder and not in the user's own.
        qputenv("XDG_CONFIG_HOME", m_config.path().toUtf8());
        malvoraInitResources();
        SoundOn = kFalse;
        PaletteShown = kFalse;
        lessonNumber = 1;
        sizeFlag = kTrue;
        gridFlag = kTrue;
        ProgramFolders::setProgramFolder(m_program.path());
        m_form = frmDraw::load();
        m_form->show();
        QVERIFY(QTest::qWaitForWindowExposed(m_form));
    }

    void cleanupTestCase()
    {
        for (Form *form : Form::loaded())
            form->unload();
    }

    void theWidgetsSitWhereTheArithmeticSays_data()
    {
        QTest::addColumn<QSize>("client");
        // The last row returns to the first size, so a layout that depended on the size before it
        // would show up as a difference.
        QTest::newRow("at the design size") << QSize(829, 624);
        QTest::newRow("at 1024 x 740") << QSize(1024, 740);
        QTest::newRow("at a maximised size") << QSize(1280, 990);
        QTest::newRow("back at the design size") << QSize(829, 624);
    }
    void theWidgetsSitWhereTheArithmeticSays()
    {
        QFETCH(QSize, client);
        m_form->resize(client);
        QCOMPARE(m_form->size(), client);
        // The expected places come from the layout function itself: this checks that the widgets
        // follow it, not that its arithmetic is right.
        const DrawLayout l = computeDrawLayout(client.width(), client.height(), kLogoSize, true, 0);
        QCOMPARE(child<ToolbarPanel>(m_form, "picPanel")->pos(), l.panel.topLeft().toPoint());
        QCOMPARE(child<ToolbarPanel>(m_form, "picPanel")->size(), QSize(169, 289));
        QVERIFY(child<ToolbarPanel>(m_form, "picPanel")->isVisible());
        QCOMPARE(m_form->picBild()->geometry(), l.canvas.toRect());
        QVERIFY(m_form->picBild()->isVisible());
        // Right and bottom margins of the canvas are the layout's margin.
        QCOMPARE(client.width() - m_form->picBild()->geometry().right() - 1, l.margin);
        // QRect::bottom() is the last row inside the rectangle, hence the further 1: a last row of
        // 613 in a client 624 high leaves 624 - 613 - 1 = 10. One pixel of slack covers the
        // rounding to whole pixels.
        QVERIFY(qAbs(client.height() - m_form->picBild()->geometry().bottom() - 1 - l.margin) <= 1);
        // The lesson window may come up only after a turn of the event loop, so this polls instead
        // of checking once.
        QTRY_VERIFY(frmPreview::loadedInstance() && frmPreview::loadedInstance()->isVisible());
        frmPreview *lesson = frmPreview::loadedInstance();
        QCOMPARE(lesson->parentWidget(), m_form);
        QVERIFY(lesson->isWindow());
        QCOMPARE(lesson->windowType(), Qt::Tool);
    }

    void aClientAreaTooSmallForACanvasKeepsTheDrawing()
    {
        m_form->resize(829, 624);
        m_form->picBild()->clear();
        CurrentPen::setColor(0x0000FF); // red
        CurrentPen::setWidth(9);
        m_form->picBild()->dotAt(QPointF(500, 400));
        const QRect before = m_form->picBild()->geometry();
        // Without this the minimum size would hold the window above 150 x 100, and the case would
        // not be reached.
        m_form->setMinimumSize(0, 0);
        m_form->resize(150, 100); // 3 x 5 + 169 is wider than the window: no canvas fits
        QCOMPARE(m_form->size(), QSize(150, 100));
        QCOMPARE(m_form->picBild()->geometry(), before);
        // Growing and shrinking again lets ordinary layouts run after the one that found no room;
        // the dot must still be at the same pixel afterwards.
        m_form->resize(1280, 990);
        m_form->resize(829, 624);
        m_form->setMinimumSize(400, 320);
        QCOMPARE(m_form->picBild()->geometry(), before);
        QCOMPARE(m_form->picBild()->image().pixelColor(500, 400), QColor(Qt::red));
        QVERIFY(m_recorder.reports().isEmpty());
    }

    void theOpenCommandShowsTheFilePanelWithTheFolderReadAgain()
    {
        frmPreview *lesson = frmPreview::load();
        // The list is empty before the bitmap is saved, so the name can appear below only if the
        // open command reads the folder again.
        QVERIFY(child<FileListBox>(lesson, "filPics")->fileNames().isEmpty());
        QImage drawing(80, 60, QImage::Format_RGB32);
        drawing.fill(Qt::blue);
        QVERIFY(drawing.save(m_program.filePath("pics/Haus.bmp"), "BMP"));
        m_form->vbeButton_Click(int(ToolButton::Open));
        QVERIFY(!child<BackdropPanel>(lesson, "picPanel0")->isVisible());
        QVERIFY(child<BackdropPanel>(lesson, "picPanel2")->isVisible());
        QCOMPARE(child<FileListBox>(lesson, "filPics")->fileNames(), QStringList{"Haus.bmp"});

        // OK paints the chosen drawing over the whole canvas after the undo snapshot, as a
        // stroke does.
        m_form->picBild()->clear();
        m_form->picBild()->dotAt(QPointF(40, 40));
        // Taken after the dot, so the canvas is not blank: picOld() can equal it only if the undo
        // snapshot was made just before the bitmap was painted.
        const QImage snapshot = m_form->picBild()->image();
        child<FileListBox>(lesson, "filPics")->setCurrentRow(0);
        lesson->vbeButton_Click(8);
        QVERIFY(child<BackdropPanel>(lesson, "picPanel0")->isVisible());
        const QImage canvas = m_form->picBild()->image();
        const QColor blue(Qt::blue);
        QCOMPARE(canvas.pixelColor(0, 0), blue);
        // The bitmap is only 80 x 60, so blue in the far corner shows that it was stretched over
        // the canvas.
        QCOMPARE(canvas.pixelColor(canvas.width() - 1, canvas.height() - 1), blue);
        QCOMPARE(m_form->picBild()->picOld(), snapshot);
        QVERIFY(m_form->button(ToolButton::Undo)->isEnabled());
        QVERIFY(m_recorder.reports().isEmpty());
    }
};

QTEST_MAIN(TestLessonsLayoutPass)
#include "tst_lessonslayoutpass.moc"
