#!/usr/bin/env bash
# The window manager's close (Alt+F4, which sends WM_DELETE_WINDOW) on the floating windows: the
# lesson window, the course itself, refuses it and its open button shows the file panel; the
# palette is hidden as by its own close button, so that it is no longer wanted (a layout pass of
# the drawing window leaves it away and the option is saved so), and the toolbar's palette button
# brings it back every time.
source "$(dirname "$0")/lib.bash"
start_display
write_settings CShow=-1 Sound=0

# Gives window $1 the keyboard through the window manager and sends it Alt+F4.
alt_f4() {
    xdotool windowactivate "$1" 2>/dev/null
    eventually focused "$1" || return 1
    xdotool key alt+F4
}
viewable() { xwininfo -id "$1" 2>/dev/null | grep -q IsViewable; }

start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
PAL=$(wait_window "Palette") || fail "the palette did not appear"
LESSON=$(lesson_window 440 420) || fail "no lesson window"
window_geometry "$LESSON"; LX=$X; LY=$Y

alt_f4 "$LESSON" || fail "the lesson window did not get the keyboard"
# The window manager handles its keys in turn and the program its window manager's messages: once
# the palette has gone after the second Alt+F4, the first one has been handled too.
alt_f4 "$PAL" || fail "the palette did not get the keyboard"
eventually not shown Palette || fail "Alt+F4 did not hide the palette"
viewable "$LESSON" || fail "Alt+F4 hid the lesson window"
pass "Alt+F4 hid the palette and left the lesson window on the screen"

open_shows_file_panel "$DRAW" || fail "the open button did not show the file panel"
pass "after Alt+F4 the open button showed the lesson window's file panel"

click_toolbar "$DRAW" 4
PAL=$(wait_window "Palette") || fail "the toolbar did not bring the palette back"
pass "the toolbar's palette button brought the palette back"
alt_f4 "$PAL" || fail "the palette did not get the keyboard again"
eventually not shown Palette || fail "the second Alt+F4 did not hide the palette"
click_toolbar "$DRAW" 4
PAL=$(wait_window "Palette") || fail "the toolbar did not bring the palette back a second time"
alt_f4 "$PAL" || fail "the palette did not get the keyboard a third time"
eventually not shown Palette || fail "the third Alt+F4 did not hide the palette"
pass "closed by the window manager twice more and brought back from the toolbar each time"

end_program || fail "the program did not end"
[ "$(setting CShow)" = 0 ] || fail "the palette closed by the window manager is still wanted: CShow=$(setting CShow)"
pass "the palette closed by the window manager is saved as not wanted"
echo "5 passed, 0 failed"
