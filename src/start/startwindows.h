#pragma once

#include "app/allgemein.h"

#include <Qt>

class frmDraw;

// The windows start-up shows and loads: the start window, not waited for, and the drawing
// window, hidden behind it until the start window closes. Also ties the drawing window to the
// start window: the start window's busy pointer while the drawing window loads, and the help
// menu's about item; and installs the interfaces assistive technology reads of the windows'
// controls.
Allgemein::StartWindows startWindows();

// Ties the palette to the drawing window that owns it: the palette floats above `draw`, places
// itself by it, and the toolbar and the layout pass show it.
void linkPalette(frmDraw &draw);

// The start window's mouse pointer (nothing happens when it is not loaded).
void showStartWindowPointer(Qt::CursorShape shape);
