#include "start/startwindows.h"

#include "drawing/frmdraw.h"
#include "drawing/helpmenu.h"
#include "start/frminfo.h"

Allgemein::StartWindows startWindows()
{
    frmDraw::setStartWindowPointer([](Qt::CursorShape shape) {
        if (frmInfo *start = frmInfo::loadedInstance())
            start->setCursor(shape);
    });
    HelpMenu::setAboutWindow([](QWidget *owner) { frmInfo::showAbout(owner); });
    Allgemein::StartWindows windows;
    windows.showStartWindow = [] { frmInfo::showStart(); };
    windows.loadDrawWindow = [] { frmDraw::load(); };
    return windows;
}
