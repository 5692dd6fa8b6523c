#pragma once

#include <QString>

class Procedure;
class frmDraw;
namespace ClassroomRules {
class PrintAllowance;
}

// What the drawing window's ten toolbar buttons do: every click runs here as the statements of
// frmDraw's vbeButton_Click.
class ToolbarCommands
{
public:
    explicit ToolbarCommands(frmDraw &form);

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

    frmDraw &m_form;
    bool m_askingToEnd = false;
    ClassroomRules::PrintAllowance *m_prints = nullptr;
};
