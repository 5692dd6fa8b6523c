/*
 * Ties the start-up windows together through callbacks. startWindows() sets the pointer, about
 * window and accessibility hooks at once, but hands back two functions that make no window until
 * they are called. Loading the drawing window also links the palette to it and sets up its
 * recovery copy.
 */
#include "start/startwindows.h"

#include "app/startup.h"
#include "drawing/drawplacement.h"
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

void linkPalette(frmDraw &draw)
{
    // Both callbacks below hold this guarded pointer: once the drawing window is deleted it reads
    // null, so a late call gets empty surroundings or shows nothing.
    const QPointer<frmDraw> owner(&draw);
    PaletteOwner link;
    link.window = owner.data();
    link.surroundings = [owner](const QWidget *except) {
        return owner ? owner->placement().surroundings(except) : WindowPlace::Surroundings{};
    };
    link.showOwned = [owner](QWidget *window) {
        if (owner)
            owner->placement().showOwned(window);
    };
    frmColor::setOwner(std::move(link));
    frmDraw::showPalette = [] { frmColor::showOwned(); };
}

Allgemein::StartWindows startWindows()
{
    AccessibleControls::install();
    frmDraw::setStartWindowPointer(showStartWindowPointer);
    HelpMenu::setAboutWindow([](QWidget *owner) { frmInfo::showAbout(owner); });
    Allgemein::StartWindows windows;
    windows.showStartWindow = [] { frmInfo::showStart(); };
    windows.loadDrawWindow = [] {
        SaveDrawing::removeLeftoverSaves(ProgramFolders::picturesFolder());
        frmDraw *draw = frmDraw::load();
        linkPalette(*draw);
        draw->keepRecoveryCopy(RecoveryCopy::defaultPath());
        // Looks the window up when it runs instead of capturing `draw`, which may be gone by then;
        // without a window or a recovery copy nothing is written.
        setKeepAtOutsideEnd([] {
            if (frmDraw *draw = frmDraw::loadedInstance(); draw && draw->recoveryCopy())
                draw->recoveryCopy()->writeNow();
        });
    };
    return windows;
}
