#pragma once

#include "drawing/toolbutton.h"

#include <QKeySequence>
#include <array>

class frmDraw;

// The keys of the drawing window: each of the first five runs a toolbar button's command exactly
// as its click does (its sound included), and only while the button is enabled; F11 switches the
// window to full screen and back; F6 goes from window to window (drawing, lesson, palette), so
// that the keyboard reaches the controls of each.
namespace ToolbarShortcuts {

struct Key
{
    QKeySequence keys;
    ToolButton button;
};

const std::array<Key, 5> &commandKeys();
QKeySequence fullScreenKey();
QKeySequence nextWindowKey();

// Gives `form` its keys. They work while the drawing window or one of the tool windows it owns
// is active, never through a modal dialog or an open menu.
void install(frmDraw &form);

} // namespace ToolbarShortcuts
