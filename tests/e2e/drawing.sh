#!/usr/bin/env bash
# The real program in a real X server: draw with the real pointer, refuse a second copy, close the
# window (it asks first) and keep the options; a failure answered with End ends the program.
source "$(dirname "$0")/lib.bash"
start_display

start_program first
WIN=$(wait_window "Malvora V") || fail "the drawing window did not appear"
eventually window_sized "$WIN" 829 624 || fail "window is ${WIDTH}x$HEIGHT, not 829x624"
# At this size the canvas lies at (219, 160) with 585 x 438 pixels.
CX=$((X + 219)); CY=$((Y + 161))
xdotool mousemove $((CX + 100)) $((CY + 100)) mousedown 1
for i in $(seq 1 20); do xdotool mousemove $((CX + 100 + i * 10)) $((CY + 100 + i * 5)); done
xdotool mouseup 1
xdotool mousemove $((CX + 100)) $((CY + 300)) mousedown 3 mousemove $((CX + 250)) $((CY + 300)) \
    mousemove $((CX + 400)) $((CY + 300)) mouseup 3
xdotool mousemove $((CX + 500)) $((CY + 50))
shot_until shot pixels_are "$WORK/shot.png" 0,0,0 $((CX + 200)) $((CY + 150)) $((CX + 300)) $((CY + 200)) \
    $((CX + 150)) $((CY + 300)) $((CX + 350)) $((CY + 300)) || fail "no stroke at $BAD"
[ "$(pixel "$WORK/shot.png" $((CX + 450)) $((CY + 100)))" = "255,255,255" ] \
    || fail "canvas is not white away from the strokes"
pass "strokes drawn with the left and the right button are on the screen"

[ -e "$INI" ] && fail "settings were written before shutdown"
second_copy_ends
[ "$(xdotool search --onlyvisible --name '^Malvora V$' | wc -l)" = 1 ] || fail "a second window appeared"
[ -e "$INI" ] && fail "the second copy wrote settings"
kill -0 $APP 2>/dev/null || fail "the first copy is gone"
pass "a second copy ended at once ($ELAPSED ms) without a window or a setting"

# The close control asks first: answered No (Escape) the program goes on, Yes (Return) ends it.
wmctrl -c "Malvora V"
BOX=$(wait_window "Malvora") || fail "closing the window asked no question"
eventually focused "$BOX" || fail "the question did not get the keyboard"
xdotool key Escape
eventually not shown Malvora || fail "Escape did not answer the question"
kill -0 $APP 2>/dev/null || fail "the program ended although the question was answered No"
[ -e "$INI" ] && fail "settings were written although the question was answered No"
wmctrl -c "Malvora V"
wait_window "Malvora" >/dev/null || fail "closing the window again asked no question"
answer_question Return || fail "the program did not end when the question was answered Yes"
for key in Sound Width Image Color PSize CShow Gitter; do
    grep -q "^$key=" "$INI" || fail "$key missing from the settings: $(cat "$INI")"
done
# Beside the seven options only the places of the palette and the lesson window, and the screen
# they were on, may be there.
[ "$(grep -v -E '^(CLeft|CTop|PLeft|PTop|Screen)=' "$INI" | grep -c '=')" = 7 ] \
    || fail "settings hold more than the seven keys: $(cat "$INI")"
pass "closing the window asked first, then ended the program and saved the seven options"

printf '[Optionen]\nWidth=abc\nSound=0\n' >"$INI"
cp "$INI" "$WORK/before.ini"
start_program third
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for Width=abc"
# Placed by the window manager once it has the focus.
eventually focused "$DLG" || fail "the error dialog did not get the focus"
window_sized "$DLG" 481 333 || fail "error dialog is ${WIDTH}x$HEIGHT"
import -window root "$WORK/dialog.png"
# "&Beenden       End" in the last frame, at (376, 292) with 89 x 33 pixels.
xdotool mousemove $((X + 420)) $((Y + 276 + 32)) click 1
wait_exit $APP || fail "End did not end the program"
cmp -s "$INI" "$WORK/before.ini" || fail "settings changed after End: $(cat "$INI")"
pass "End in the error dialog ended the program at once and saved nothing"
echo "4 passed, 0 failed"
