#pragma once

#include "base/forms.h"
#include "controls/languageflag.h"
#include "controls/windowplace.h"
#include "drawing/arrangement.h"
#include "drawing/toolbutton.h"

#include <QHash>
#include <QImage>
#include <QPointer>
#include <QWidget>
#include <array>
#include <functional>
#include <memory>
#include <optional>

class DrawingCanvas;
class HelpMenu;
class PenInput;
class QLabel;
class QTimer;
class RecoveryCopy;
class ToolbarCommands;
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
    LanguageFlag *flag(int index) const { return m_imgLang[index]; }
    HelpMenu *mnuHelp() const { return m_mnuHelp; }
    QLabel *lblCopyright() const { return m_lblCopyright; }
    ToolbarCommands &commands() const { return *m_commands; }
    qint16 DrawActive() const { return m_drawActive; }

    qint16 MarginLeft = 0;
    qint16 MarginRight = 0;
    qint16 MarginTop = 0;
    qint16 MarginBottom = 0;
    // Fills the four margins from the default printer the first time it is called, silently
    // leaving them as they are where that fails; once they are measured, later calls change
    // nothing, and until then each call measures again.
    void measureMarginsOnce();

    // Keeps a recovery copy of the canvas at `path` from now on, and first shows the copy an
    // earlier run left there as a saved drawing is shown: undo takes it back.
    void keepRecoveryCopy(const QString &path);
    RecoveryCopy *recoveryCopy() const { return m_recovery.get(); }
    // Every change of the canvas but the strokes' own moves: a stroke's end, clear, undo, a
    // saved drawing painted on.
    void canvasChanged();

    void picBild_MouseDown(QPointF position);
    void picBild_MouseMove(QPointF position);
    void picBild_MouseUp(QPointF position);
    void vbeButton_Click(int index);
    void Form_Resize();
    // Full screen and back (F11); the layout pass fills whatever the window gets.
    void switchFullScreen();
    // Makes the next of this window and the floating windows shown the active one (F6).
    void activateNextWindow();
    // This window on the screen as the floating windows place themselves by it, with the
    // floating windows other than `except`.
    WindowPlace::Surroundings surroundings(const QWidget *except) const;
    // Shows a window this one owns above it, once this one is on the screen.
    void showOwned(QWidget *window);
    // The texts of the current language and its logo (drawtexts.cpp); a flag's click.
    void Sprache();
    void imgLang_Click(int index);

    // How the load step turns the start window's pointer into the hourglass and back; the start
    // window registers it, so that this window need not know that one.
    using PointerHook = std::function<void(Qt::CursorShape)>;
    static void setStartWindowPointer(PointerHook hook);

    // Shows the palette window above this one. The palette reaches into this window (its canvas
    // takes the pen), so this window cannot name it: main.cpp hands it in.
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
    void keepForUndo(const QImage &picture);
    void openOnScreen();
    Arrangement::Request arrangementRequest(const QRect &available) const;
    // The title bar, the toolbar panel, the framed canvas and the logo, on the screen.
    std::vector<QRect> coveredParts() const;
    void placeArrangedWindows(const QList<QPointer<QWidget>> &windows);
    QList<QWidget *> floatingWindows() const;
    bool settledInState() const;
    void clearWhenSettled();
    void clearIfSettled();
    void keepFloatingWindowsClear();
    void showWaitingWindows();

    DrawingCanvas *m_picBild = nullptr;
    PenInput *m_pen = nullptr; // a child of the canvas
    QImage m_picOld;
    std::unique_ptr<ToolbarCommands> m_commands;
    std::unique_ptr<RecoveryCopy> m_recovery;
    ToolbarPanel *m_picPanel = nullptr;
    QLabel *m_lblRahmen = nullptr;
    QLabel *m_lblCopyright = nullptr;
    std::array<QLabel *, 2> m_imgLogo{};
    std::array<vbeButton *, kToolButtonCount> m_vbeButton{};
    std::array<LanguageFlag *, 7> m_imgLang{}; // no flag 5
    HelpMenu *m_mnuHelp = nullptr;
    QImage m_backdrop; // the background stretched over the client area by the last layout pass
    qint16 m_drawActive = 0;
    bool m_marginsMeasured = false;
    bool m_logosStretched = false;
    bool m_openedMaximised = false; // until the window manager reports the maximised size
    bool m_clearPending = false;    // a change of state not yet met by the floating windows
    QRect m_normalPlace;            // the client area before it was maximised or full screen
    QSize m_openedSize;             // the client area's size it opened at, before maximised
    // The arrangement the windows opened in, on a screen too small for the designed places.
    std::optional<Arrangement::Result> m_arranged;
    // Where the floating windows were before this window was maximised or full screen.
    QHash<const QWidget *, QPoint> m_placesBeforeFill;
    bool m_leftNormal = false; // maximised or full screen since it last settled as a normal window
    QTimer *m_settleTimer = nullptr;
    QList<QPointer<QWidget>> m_waitingToShow; // until this window is on the screen
    bool m_watchingExposure = false;
    bool m_closing = false;
    bool m_inSprache = false;
};
