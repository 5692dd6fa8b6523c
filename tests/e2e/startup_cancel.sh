#!/usr/bin/env bash
# A failure at start-up answered with Cancel ends the program: no hidden process stays behind
# holding the one-copy guard, and the next start comes up again.
source "$(dirname "$0")/lib.bash"
start_display

mkdir -p "$(dirname "$INI")"
printf '[Optionen]\r\nSprache=abc\r\n' >"$INI"
cp "$INI" "$WORK/before.ini"

# Clicks answer button $1 (0 Retry, 1 Ignore, 2 Cancel, 3 End) of the error dialog $2.
answer() {
    window_geometry "$2"
    # The answer buttons lie in the last frame, 276 pixels down, 89 x 33 each, 120 apart.
    xdotool mousemove $((X + 16 + 120 * $1 + 44)) $((Y + 276 + 16 + 16)) click 1
}

start_program first
DLG=$(wait_window "Fehler / Error! ") || fail "the error dialog did not appear"
# The window manager has framed and placed the dialog once it has given it the focus.
eventually focused "$DLG" || fail "the error dialog did not get the focus"
# Centred with its frame on the screen (1280 x 1024, no panels) on its very first showing.
window_geometry "$DLG"
read -r FL FR FT FB < <(xprop -id "$DLG" _NET_FRAME_EXTENTS | sed 's/.*= //; s/,//g')
CXO=$((X - FL + (WIDTH + FL + FR) / 2)); CYO=$((Y - FT + (HEIGHT + FT + FB) / 2))
[ "$FT" -gt 0 ] || fail "the window manager gave the dialog no frame"
[ $((CXO - 640)) -le 2 ] && [ $((640 - CXO)) -le 2 ] && [ $((CYO - 512)) -le 2 ] &&
    [ $((512 - CYO)) -le 2 ] || fail "the dialog's centre is at ($CXO, $CYO), not (640, 512)"
pass "the error dialog is centred with its frame on its first showing"
answer 2 "$DLG"
wait_exit "$APP" || fail "the program still runs after Cancel at start-up"
cmp -s "$INI" "$WORK/before.ini" || fail "leaving start-up changed the settings file"
pass "Cancel at start-up ends the program and writes no options"

start_program second
DLG=$(wait_window "Fehler / Error! ") || fail "the second start was refused or showed nothing"
eventually focused "$DLG" || fail "the error dialog did not get the focus"
answer 1 "$DLG"
wait_window "Malvora V" >/dev/null || fail "the drawing window did not appear after Ignore"
pass "the next start comes up and, answered with Ignore, shows the drawing window"
