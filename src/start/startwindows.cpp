#include "start/startwindows.h"

#include "app/startup.h"
#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "drawing/recoverycopy.h"
#include "drawing/savedrawing.h"
#include "palette/frmcolor.h"
#include "platform/programfolders.h"
#include "start/accessiblecontrols.h"
#include "start/frminfo.h"

void showStartWindowPointer(Qt::CursorShape shape)
{
    if (frmInfo *start = frmInfo::loadedInstance())
        start->setCursor(shape);
}

Allgemein::StartWindows startWindows()
{
    AccessibleControls::install();
    frmDraw::setStartWindowPointer(showStartWindowPointer);
    frmDraw::showPalette = [] { frmColor::showOwned(); };
    HelpMenu::setAboutWindow([](QWidget *owner) { frmInfo::showAbout(owner); });
    Allgemein::StartWindows windows;
    windows.showStartWindow = [] { frmInfo::showStart(); };
    windows.loadDrawWindow = [] {
        SaveDrawing::removeLeftoverSaves(ProgramFolders::picturesFolder());
        frmDraw::load()->keepRecoveryCopy(RecoveryCopy::defaultPath());
        setKeepAtOutsideEnd([] {
            if (frmDraw *draw = frmDraw::loadedInstance(); draw && draw->recoveryCopy())
                draw->recoveryCopy()->writeNow();
        });
    };
    return windows;
}
