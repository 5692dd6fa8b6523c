#pragma once

#include "drawing/toolbutton.h"
#include "print/printsupport.h"

#include <QString>
#include <functional>

class DrawingCanvas;
class HelpMenu;
class Procedure;
class QLabel;
class QWidget;
class RecoveryCopy;
class vbeButton;
namespace ClassroomRules {
class PrintAllowance;
}

// What the toolbar's commands use of the drawing window that owns them.
struct ToolbarOwner
{
    QWidget *window = nullptr; // the dialogs' parent
    DrawingCanvas *canvas = nullptr;
    HelpMenu *helpMenu = nullptr;
    const QLabel *notice = nullptr; // a printed page's footer, in its font
    std::function<vbeButton *(ToolButton)> toolButton;
    // The printer's margins, measured at the first print that gets them.
    std::function<Drucker::Margins()> measuredMargins;
    // Shows a window the drawing window owns above it; the palette window.
    std::function<void(QWidget *)> showAbove;
    std::function<void()> showPaletteWindow;
    std::function<RecoveryCopy *()> recovery;
};

// What the drawing window's ten toolbar buttons do: every click runs here as the statements of
// frmDraw's vbeButton_Click.
class ToolbarCommands
{
public:
    explicit ToolbarCommands(ToolbarOwner owner);

    // The click of toolbar button `index`; an index without a command only plays the click.
    void vbeButton_Click(int index);

    // The question before the program ends, Yes the default; true when answered Yes.
    bool askToEnd();

    // The machine's classroom rules on the buttons: no web page, the prints allowed. Called
    // once the buttons are made.
    void applyClassroom();

private:
    void clearCanvas(Procedure &proc);
    void undo(Procedure &proc);
    void saveDrawing(Procedure &proc);
    void printDrawing(Procedure &proc);
    void switchSound(Procedure &proc);
    void showHelpMenu(Procedure &proc);
    void showPalette(Procedure &proc);
    void openDrawing(Procedure &proc);
    void openWebPage(Procedure &proc);
    void endProgram(Procedure &proc);

    QString askName();
    bool askReplace();

    ToolbarOwner m_owner;
    bool m_askingToEnd = false;
    ClassroomRules::PrintAllowance *m_prints = nullptr;
};
