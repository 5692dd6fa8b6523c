#pragma once

#include "base/forms.h"
#include "controls/windowplace.h"
#include "lessons/pictureclip.h"

#include <QImage>
#include <QPoint>
#include <QWidget>
#include <array>
#include <functional>
#include <optional>

class BackdropPanel;
class FileListBox;
class PreviewBox;
class WindowMover;
class vbeButton;

// What the lesson window uses of the drawing window that owns it. The drawing window sets it
// before it first loads the lesson window.
struct LessonOwner
{
    QWidget *window = nullptr; // the lesson window floats above it
    // Where it lies on the screen, with the floating windows other than the one given.
    std::function<WindowPlace::Surroundings(const QWidget *)> surroundings;
    std::function<void(const QImage &)> paintDrawing; // paints onto the canvas, scaled to it
};

// The lesson window: the step pictures of the current lesson in the preview, with the step
// panel, the lesson panel and the file panel of saved drawings below it. Borderless; moved by a
// press of any mouse button on its background, its panels or the preview.
class frmPreview final : public QWidget, public FormOf<frmPreview>, public OwnedBy<LessonOwner>
{
    Q_OBJECT
public:
    // One panel at a time lies below the preview.
    void showStepPanel();
    void showLessonPanel();
    // The saved drawings of the pictures folder, read again, none of them chosen yet. Throws
    // Failure::pathNotFound() when the folder is gone.
    void showFilePanel();

    void vbeButton_Click(int index);
    void filPics_Click();
    void Form_Activate();
    void Form_Resize();
    void ResizePreview();
    void Sprache(); // the buttons' tooltips in the current language

protected:
    void showEvent(QShowEvent *event) override;
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void paintEvent(QPaintEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class FormOf<frmPreview>;
    frmPreview();
    void Form_Load() override;
    void Form_Unload() override;
    void Form_MouseDown(QPointF globalPosition, QPointF inWindow, Qt::MouseButton button);
    WindowPlace::Surroundings surroundings() const;
    QPoint defaultPlace() const;
    void buildPanels();
    // The file list from the pictures folder where the saves go now.
    void readPicturesFolder();
    void showPanel(int index);

    void showStep(int step);
    void loadLesson();
    qint32 twipsPerPixel(Qt::Orientation orientation) const;

    PreviewBox *m_picPreview = nullptr;
    PictureClip m_clpPicture{6, 1};
    std::array<BackdropPanel *, 3> m_picPanel{};
    FileListBox *m_filPics = nullptr;
    std::array<vbeButton *, 9> m_vbeButton{};
    QImage m_backdrop; // the texture stretched over the window by the last resize
    qint16 m_highestLesson = 0;
    int m_shownStep = 0; // the step the preview shows, 0 to 5
    bool m_shownOnce = false;
    WindowMover *m_mover = nullptr;
};
