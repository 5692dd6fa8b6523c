#!/usr/bin/env bash
# The real program when the machine works against it: a second copy started while the first shows
# its modal error dialog ends at once; a copy killed with SIGKILL leaves its guard behind and the
# next start takes it over; with no browser and no mail program the web button and the e-mail item
# do nothing visible, report nothing, and the program goes on.
source "$(dirname "$0")/lib.bash"
start_display

mkdir -p "$(dirname "$INI")"
printf '[Optionen]\r\nColor=abc\r\n' >"$INI"
start_program first
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for Color=abc"
second_copy_ends
kill -0 $APP 2>/dev/null || fail "the first copy is gone"
[ "$(xdotool search --onlyvisible --name '^Fehler / Error! $' | wc -l)" = 1 ] \
    || fail "the second copy showed a dialog of its own"
xdotool search --onlyvisible --name '^Malvora V$' >/dev/null && fail "a drawing window appeared"
pass "a second copy ended at once ($ELAPSED ms) while the first showed its error dialog"

# Ignore ("&Ignorieren   Ignore" at (136, 292) in the dialog): the start goes on.
eventually focused "$DLG" || fail "the error dialog did not get the focus"
window_geometry "$DLG"
xdotool mousemove $((X + 136 + 44)) $((Y + 276 + 32)) click 1
wait_window "Malvora V" >/dev/null || fail "the drawing window did not appear after Ignore"
pass "Ignore let the first copy start"

kill -9 $APP
wait_exit $APP || fail "the first copy did not die"
ls "$XDG_RUNTIME_DIR"/*.lock >/dev/null 2>&1 || fail "the killed copy left no guard to test with"
printf '[Optionen]\r\n' >"$INI"
rm -f "$DIST"/*.EPT # the report of the first copy
# No browser and no mail program: nothing on the path that could open an address.
mkdir -p "$WORK/bin"
PATH="$WORK/bin" start_program restarted
WIN=$(wait_window "Malvora V") || fail "the guard of the killed copy blocked the next start: $(cat "$WORK/restarted.log")"
pass "the guard left by a killed copy was taken over"

# The start window closes by itself.
eventually start_window_gone || fail "the start window stayed"
window_geometry "$WIN"
before=$(xdotool search --onlyvisible --name '.' | wc -l)
# Toolbar button 7 (help menu) at (88, 144); its menu opens below and to the right of it.
HX=$((X + 25 + 88 + 24)); HY=$((Y + 297 + 144 + 16))
# The region compared starts right of the help button: the button looks different under the
# pointer, and on a busy machine its look may change only after a grab.
MENU="196x90+$((HX + 24))+$HY"
xdotool mousemove 1275 1020
grab menu-closed "$MENU"
# Toolbar button 8 (web page) at (32, 184) on the panel at (25, 297.5).
xdotool mousemove $((X + 25 + 32 + 24)) $((Y + 297 + 184 + 16)) click 1
# The help menu's E-Mail item is the second one. The program handles the clicks in turn: once
# the menu opens, the web button's click is done with.
xdotool mousemove $HX $HY click 1
grab_until menu-open "$MENU" menu-closed || fail "the help menu did not open after the web button"
kill -0 $APP 2>/dev/null || fail "the web button without a browser ended the program"
xdotool key Down Down Return
xdotool mousemove 1275 1020
grab_until menu-shut "$MENU" menu-closed same || fail "the e-mail item did not close the help menu"
# Once the menu opens again, the e-mail item is done with too.
xdotool mousemove $HX $HY click 1
grab_until menu-again "$MENU" menu-closed || fail "the help menu did not open again after the e-mail item"
xdotool key Escape
xdotool mousemove 1275 1020
grab_until menu-gone "$MENU" menu-closed same || fail "Escape did not close the help menu"
kill -0 $APP 2>/dev/null || fail "the e-mail item without a mail program ended the program"
after=$(xdotool search --onlyvisible --name '.' | wc -l)
[ "$after" = "$before" ] || fail "$((after - before)) windows more after opening the web page and mail"
ls "$DIST"/*.EPT >/dev/null 2>&1 && fail "something was reported: $(cat "$DIST"/*.EPT)"
end_program || fail "the program did not end through its question afterwards"
grep -q '^Sound=' "$INI" || fail "the options were not saved at the end: $(cat "$INI")"
pass "without a browser or a mail program nothing happened, nothing was reported, the program went on"
echo "4 passed, 0 failed"
