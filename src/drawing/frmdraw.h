#pragma once

#include "base/forms.h"
#include "drawing/toolbutton.h"

#include <QImage>
#include <QPixmap>
#include <QWidget>
#include <array>

class DrawingCanvas;
class QLabel;
class ToolbarPanel;
class vbeButton;

// The drawing window: the canvas the child draws on, the toolbar panel with its ten buttons and
// the language flags, the frame around the canvas, the logo and the notice line.
class frmDraw final : public QWidget, public FormOf<frmDraw>
{
    Q_OBJECT
public:
    DrawingCanvas *picBild() const { return m_picBild; }
    const QImage &picOld() const { return m_picOld; }
    vbeButton *button(ToolButton which) const { return m_vbeButton[std::size_t(which)]; }
    QLabel *flag(int index) const { return m_imgLang[index]; }
    ToolbarPanel *panel() const { return m_picPanel; }
    qint16 DrawActive() const { return m_drawActive; }

    qint16 MarginLeft = 0;
    qint16 MarginRight = 0;
    qint16 MarginTop = 0;
    qint16 MarginBottom = 0;

    void picBild_MouseDown(QPointF position);
    void picBild_MouseMove(QPointF position);
    void picBild_MouseUp(QPointF position);
    void vbeButton_Click(int index);
    void Form_Resize();

protected:
    void resizeEvent(QResizeEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FormOf<frmDraw>;
    frmDraw();
    void Form_Load() override;
    void buildPanel();
    void linkLessonWindow();
    void showOwned(QWidget *window);
    void showPaletteWindow();

    DrawingCanvas *m_picBild = nullptr;
    QImage m_picOld;
    ToolbarPanel *m_picPanel = nullptr;
    QLabel *m_lblRahmen = nullptr;
    QLabel *m_lblCopyright = nullptr;
    std::array<QLabel *, 2> m_imgLogo{};
    std::array<vbeButton *, kToolButtonCount> m_vbeButton{};
    std::array<QLabel *, 7> m_imgLang{}; // no flag 5
    QImage m_background;
    QPixmap m_backdrop; // the background stretched over the client area by the last layout pass
    qint16 m_drawActive = 0;
    bool m_logosStretched = false;
    bool m_closing = false;
};
