#!/usr/bin/env bash
# A sound server that fails: frozen (stopped with SIGSTOP for longer than a client's time limits)
# it holds up nothing but the sounds: the window goes on drawing, sounds are silent, and once the
# server goes on they are heard again; SIGTERM ends the program with its options saved while the
# server is frozen. Killed and started again, the server plays the program's sounds again.
source "$(dirname "$0")/lib.bash"
start_display
start_soundserver || { echo "SKIP: no sound server here"; exit 77; }
SERVER=${PIDS[-1]}
FREEZE=${FREEZE:-45}

# A press on the canvas of drawing window $1 at ($2, $3) of the canvas, until its dot shows.
press_canvas() {
    window_geometry "$1"
    local x=$((X + 219 + $2)) y=$((Y + 160 + $3))
    xdotool mousemove $x $y click 1
    shot_until "dot-$2-$3" pixels_are "$WORK/dot-$2-$3.png" 0,0,0 $x $y
}
# A press at ($2, $3) is heard (recording $4).
press_heard() {
    start_recording "$4"
    press_canvas "$1" "$2" "$3" || fail "the press at $2, $3 drew no dot: $BAD"
    heard "$4"
}

write_settings Sound=-1 Width=5
start_program frozen
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
wait_window Palette >/dev/null || fail "the palette did not appear"
press_heard "$DRAW" 40 40 before || fail "the first press was silent"

kill -STOP "$SERVER"
CLEANUP+=("kill -CONT $SERVER")
started=$(date +%s)
press_canvas "$DRAW" 80 40 || fail "the window stopped drawing when the server froze: $BAD"
click_toolbar "$DRAW" 4
press_canvas "$DRAW" 120 40 || fail "the window stopped drawing after a click on the toolbar: $BAD"
for x in 160 200 240; do
    press_canvas "$DRAW" $x 40 || fail "the window stopped drawing with the server frozen: $BAD"
done
while [ $(($(date +%s) - started)) -lt "$FREEZE" ]; do sleep 1; done
press_canvas "$DRAW" 280 40 || fail "after ${FREEZE} s of a frozen server the window did not draw: $BAD"
pass "the window went on drawing for ${FREEZE} s while the sound server was frozen"

kill -CONT "$SERVER"
# A press is heard within a few seconds; tried again and again until WAIT is over.
back() {
    local WAIT=4
    press_heard "$DRAW" $((RANDOM % 400 + 20)) $((RANDOM % 200 + 100)) "after$RANDOM"
}
eventually back || fail "after the server went on, no sound was heard again"
pass "once the server went on, the sounds were heard again"

kill -STOP "$SERVER"
press_canvas "$DRAW" 40 300 || fail "the window did not draw with the server frozen again: $BAD"
kill -TERM "$APP"
wait_exit "$APP" || fail "SIGTERM did not end the program while the server was frozen"
wait "$APP"; status=$?
[ "$status" = 0 ] || fail "the program ended with status $status"
[ "$(setting Gitter)" != "" ] || fail "the options were not saved: $(cat "$INI")"
kill -CONT "$SERVER"
pass "SIGTERM ended the program with its options saved while the server was frozen"

# Killed and started again.
write_settings Sound=-1
start_program restarted
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear again"
wait_window Palette >/dev/null || fail "the palette did not appear again"
press_heard "$DRAW" 40 40 first || fail "the first press of the second run was silent"
kill -KILL "$SERVER"
wait "$SERVER" 2>/dev/null
press_canvas "$DRAW" 80 40 || fail "with the server gone the press drew no dot: $BAD"
start_soundserver || fail "the sound server did not start again"
eventually back || fail "after the server started again, no sound was heard"
end_program || fail "the program did not end"
pass "after the server was killed and started again, the sounds were heard again"
echo "4 passed, 0 failed"
