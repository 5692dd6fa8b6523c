#pragma once

#include "base/forms.h"
#include "controls/windowplace.h"

#include <QImage>
#include <QPointer>
#include <QWidget>
#include <functional>

class ColorField;
class Procedure;
class cpvSlider;
class QLabel;
class WindowMover;
class vbeButton;

// What the palette uses of the drawing window that owns it; the start-up ties set it before
// the palette first loads.
struct PaletteOwner
{
    QPointer<QWidget> window; // the palette floats above it
    // Where it lies on the screen, with the floating windows other than the one given.
    std::function<WindowPlace::Surroundings(const QWidget *)> surroundings;
    // Shows a window it owns above it, once it is on the screen.
    std::function<void(QWidget *)> showOwned;
};

// The palette: a small borderless tool window above the drawing window, from which the child
// picks the pen colour from a field of swatches and the pen width from 1 to 50 on a slider.
// Every choice changes the pen (CurrentPen) at once; the labels show the pen as it is. Its close
// button, and the window manager's close, only hide it.
class frmColor final : public QWidget, public FormOf<frmColor>, public OwnedBy<PaletteOwner>
{
    Q_OBJECT
public:
    // Loads the palette at its first showing, then shows it above the drawing window.
    static void showOwned();

    void Form_Resize();
    void cpvSlider_ValueChanged();
    void picCol_MouseDown(Qt::MouseButton button, QPoint at, QPointF globalPosition);
    // A swatch picked with the keyboard: the colour as a press picks it, the window stays.
    void picCol_KeyPick(QPoint at);
    void Form_MouseDown(Qt::MouseButton button, QPointF at, QPointF globalPosition);
    void vbeButton_Click(int index);

protected:
    void paintEvent(QPaintEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void mousePressEvent(QMouseEvent *event) override;
    void closeEvent(QCloseEvent *event) override;

private:
    friend class FormOf<frmColor>;
    frmColor();
    void Form_Load() override;
    void Form_Unload() override;
    WindowPlace::Surroundings surroundings() const;
    void setShownColor(const QColor &color);
    // The labels follow the pen, whoever changed it.
    void showPen();
    void pickColor(Procedure &proc, QPoint at);
    void nameForAssistiveTechnology();
    qint32 twipsPerPixel(Qt::Orientation orientation) const;
    QPoint defaultPlace() const;

    ColorField *m_picCol = nullptr;
    cpvSlider *m_cpvSlider = nullptr;
    QLabel *m_lblWidth = nullptr;
    QLabel *m_lblFCol = nullptr;
    vbeButton *m_vbeButton = nullptr;
    QImage m_backdrop; // what the layout painted: background and the slider's two outlines
    WindowMover *m_mover = nullptr;
};
