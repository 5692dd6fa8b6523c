#pragma once

#include "app/langtable.h"
#include "base/forms.h"
#include "controls/languageflag.h"
#include "controls/windowplace.h"
#include "drawing/toolbutton.h"
#include "print/drucker.h"

#include <QImage>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>

class DrawPlacement;
class DrawingCanvas;
class HelpMenu;
class PenInput;
class QLabel;
class RecoveryCopy;
class ToolbarCommands;
class ToolbarPanel;
struct ToolbarOwner;
class vbeButton;

// The drawing window: the canvas the child draws on, the toolbar panel with its ten buttons and
// the language flags, the frame around the canvas, the logo and the notice line.
class frmDraw final : public QWidget, public FormOf<frmDraw>
{
    Q_OBJECT
public:
    DrawingCanvas *picBild() const { return m_picBild; }
    vbeButton *button(ToolButton which) const { return m_vbeButton[std::size_t(which)]; }
    ToolbarCommands &commands() const { return *m_commands; }
    qint16 DrawActive() const { return m_drawActive; }

    // The print margins as far as they are measured: all 0 until the first print.
    Drucker::Margins printMargins() const { return m_margins.known(); }

    // Keeps a recovery copy of the canvas at `path` from now on, and first shows the copy an
    // earlier run left there as a saved drawing is shown: undo takes it back.
    void keepRecoveryCopy(const QString &path);
    RecoveryCopy *recoveryCopy() const { return m_recovery.get(); }

    void picBild_MouseDown(QPointF position);
    void picBild_MouseMove(QPointF position);
    void picBild_MouseUp(QPointF position);
    void vbeButton_Click(int index);
    void Form_Resize();
    // Where this window lies on the screen and the floating windows by it: their surroundings,
    // showing them above it, full screen and back (F11), the next window (F6). The layout pass
    // fills whatever the window gets.
    DrawPlacement &placement() const { return *m_placement; }
    // The texts of the current language and its logo (drawtexts.cpp); a flag's click.
    void Sprache();
    void imgLang_Click(int index);

    // How the load step turns the start window's pointer into the hourglass and back; the start
    // window registers it, so that this window need not know that one.
    using PointerHook = std::function<void(Qt::CursorShape)>;
    static void setStartWindowPointer(PointerHook hook);

    // Shows the palette window above this one. The palette lies above this window among the
    // program's parts, so this window cannot name it: the start-up ties hand it in.
    static inline std::function<void()> showPalette;

protected:
    void changeEvent(QEvent *event) override;
    void resizeEvent(QResizeEvent *event) override;
    void moveEvent(QMoveEvent *event) override;
    bool eventFilter(QObject *watched, QEvent *event) override;
    void closeEvent(QCloseEvent *event) override;
    void paintEvent(QPaintEvent *event) override;

private:
    friend class FormOf<frmDraw>;
    frmDraw();
    ~frmDraw() override;
    void Form_Load() override;
    void buildPanel();
    void Form_Activate();
    void switchOtherWindowsTexts();
    static void setStartPointer(Qt::CursorShape shape);
    void linkLessonWindow();
    ToolbarOwner toolbarOwner();
    // Every change of the canvas but the strokes' own moves: a stroke's end, clear, undo, a
    // saved drawing painted on.
    void canvasChanged();

    DrawingCanvas *m_picBild = nullptr;
    PenInput *m_pen = nullptr; // a child of the canvas
    Drucker::PrinterMargins m_margins;
    std::unique_ptr<ToolbarCommands> m_commands;
    std::unique_ptr<RecoveryCopy> m_recovery;
    ToolbarPanel *m_picPanel = nullptr;
    QLabel *m_lblRahmen = nullptr;
    QLabel *m_lblCopyright = nullptr;
    std::array<QLabel *, 2> m_imgLogo{};
    std::array<vbeButton *, kToolButtonCount> m_vbeButton{};
    std::array<LanguageFlag *, LangTable::kSlots> m_imgLang{}; // by language index
    HelpMenu *m_mnuHelp = nullptr;
    QImage m_backdrop; // the background stretched over the client area by the last layout pass
    qint16 m_drawActive = 0;
    bool m_logosStretched = false;
    std::unique_ptr<DrawPlacement> m_placement;
    bool m_closing = false;
    bool m_inSprache = false;
};
