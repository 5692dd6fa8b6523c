// The lesson window's nine buttons and its list of saved drawings.
#include "lessons/frmpreview.h"

#include "app/allgemein.h"
#include "app/config.h"
#include "app/playwav.h"
#include "app/systemsettings.h"
#include "base/procedure.h"
#include "controls/vbebutton.h"
#include "lessons/backdroppanel.h"
#include "lessons/filelistbox.h"
#include "lessons/pictureload.h"
#include "lessons/previewbox.h"
#include "platform/outsidefile.h"

#include <QDir>
#include <QLabel>

using namespace Allgemein;

namespace {

enum Command {
    StepBack,
    ChooseLesson,
    StepForward,
    Grid,
    PreviewSize,
    PreviousLesson,
    TakeLesson,
    NextLesson,
    FileOk
};

enum Panel { StepPanel, LessonPanel, FilePanel };

void sound(int id)
{
    if (SoundOn)
        PlayWAV(id);
}

} // namespace

void frmPreview::vbeButton_Click(int index)
{
    Procedure proc("frmPreview", "vbeButton_Click");
    switch (index) {
    case StepBack:
        proc.step(10, [] { sound(101); });
        if (stepNumber > 0) {
            proc.step(20, [] { --stepNumber; });
            proc.step(30, [this] { showStep(stepNumber); });
            proc.step(40, [this] {
                if (stepNumber < 1)
                    m_vbeButton[StepBack]->setEnabled(false);
                else
                    m_vbeButton[StepForward]->setEnabled(true);
            });
        }
        break;
    case ChooseLesson:
        proc.step(110, [this] { showStep(5); });
        proc.step(120, [this] { showLessonPanel(); });
        proc.step(140, [] { sound(107); });
        proc.step(150, [] { stepNumber = 0; });
        proc.step(160, [this] { m_vbeButton[StepBack]->setEnabled(false); });
        proc.step(170, [this] { m_vbeButton[StepForward]->setEnabled(true); });
        break;
    case StepForward:
        proc.step(210, [] { sound(102); });
        if (stepNumber < 5) {
            proc.step(220, [] { ++stepNumber; });
            proc.step(230, [this] { showStep(stepNumber); });
            proc.step(240, [this] {
                if (stepNumber > 4)
                    m_vbeButton[StepForward]->setEnabled(false);
                else
                    m_vbeButton[StepBack]->setEnabled(true);
            });
        }
        break;
    case Grid:
        proc.step(310, [] { sound(105); });
        proc.step(320, [] { gridFlag = VbBool(~gridFlag); });
        proc.step(330, [this] { m_picPreview->imgGitter()->setVisible(gridFlag != 0); });
        break;
    case PreviewSize:
        proc.step(410, [] { sound(104); });
        proc.step(420, [] { sizeFlag = VbBool(~sizeFlag); });
        proc.step(430, [this] { ResizePreview(); });
        break;
    case PreviousLesson:
    case NextLesson: {
        const bool next = index == NextLesson;
        proc.step(510, [next] { sound(next ? 104 : 103); });
        // Round the end, through the lessons the machine offers (all of them at home).
        proc.step(520, [this, next] {
            lessonNumber = SystemSettings::nextLesson(lessonNumber, next, m_highestLesson);
        });
        proc.step(540, [this] { loadLesson(); });
        proc.step(550, [this] { showStep(5); });
        break;
    }
    case TakeLesson:
        proc.step(610, [] { sound(105); });
        proc.step(620, [] { SaveConfig(); });
        proc.step(630, [this] { loadLesson(); });
        proc.step(640, [this] { showStep(0); });
        proc.step(650, [this] { showStepPanel(); });
        break;
    case FileOk: {
        // Only a drawing chosen in this showing of the list is painted, never a name that a
        // save or an earlier showing left behind.
        const QString chosen = m_filPics->fileName();
        if (!chosen.isEmpty()) {
            QImage drawing;
            proc.step(810, [] { sound(107); });
            proc.step(820, [&] {
                drawing = PictureLoad::loadPictureFile(QDir(m_filPics->path()).filePath(chosen));
            });
            proc.step(830, [&] {
                if (!drawing.isNull() && owner().paintDrawing)
                    owner().paintDrawing(drawing);
            });
        }
        proc.step(840, [this] { showStepPanel(); });
        proc.step(860, [this] { showStep(stepNumber); });
        break;
    }
    default:
        break;
    }
}

void frmPreview::showPanel(int index)
{
    for (int i = 0; i < int(m_picPanel.size()); ++i)
        if (i != index)
            m_picPanel[i]->hide();
    m_picPanel[index]->show();
}

void frmPreview::showStepPanel()
{
    showPanel(StepPanel);
}

void frmPreview::showLessonPanel()
{
    showPanel(LessonPanel);
}

void frmPreview::showFilePanel()
{
    // A drawing previewed from the list goes with the list's choice.
    const bool previewed = m_picPanel[FilePanel]->isVisible() && !m_filPics->fileName().isEmpty();
    showPanel(FilePanel);
    if (previewed)
        showStep(stepNumber);
    // A pictures folder gone since the window loaded is the failure of the command that opened
    // the list.
    readPicturesFolder();
    // The child picks a drawing from the list next: the keyboard is there when the window is.
    m_filPics->setFocus(Qt::OtherFocusReason);
}

void frmPreview::filPics_Click()
{
    Procedure proc("frmPreview", "filPics_Click");
    QString path;
    proc.step(10, [&] {
        currentPicturePath = QDir(m_filPics->path()).filePath(m_filPics->fileName());
        path = currentPicturePath;
    });
    // A file deleted since the list was read is no failure: the preview stays as it was.
    if (!OutsideFile::isRegularFile(path))
        return;
    proc.step(20, [&] {
        m_picPreview->paintPicture(PictureLoad::loadPictureFile(path), m_picPreview->size());
    });
}
