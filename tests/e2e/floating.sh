#!/usr/bin/env bash
# The floating windows keep their place and their order: a quick click on a palette swatch
# (press and release sent together, as a touchpad's tap) leaves the palette where it is while the
# pointer goes on moving, and a drag still moves it from the first movement; the size button
# under CPU load keeps the lesson window's top left corner; after the error dialogs of start-up,
# after the drawing window is activated and after the end question both windows stay above it.
source "$(dirname "$0")/lib.bash"
start_display
need xprop

# True when window $1 lies above window $2 in the window manager's stacking order.
above() {
    local id i=0 pa=0 pb=0
    for id in $(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | cut -d'#' -f2); do
        i=$((i + 1))
        [ $((id)) = $(($1)) ] && pa=$i
        [ $((id)) = $(($2)) ] && pb=$i
    done
    [ $pa -gt 0 ] && [ $pb -gt 0 ] && [ $pa -gt $pb ]
}
# Waits until window $1 is at $2 (x,y); false when it never got there.
placed_at() { window_geometry "$1"; [ "$X,$Y" = "$2" ]; }
at_place() { eventually placed_at "$1" "$2"; }
both_above() { above "$LESSON" "$DRAW" && above "$PAL" "$DRAW"; }
error_dialog_shown() { xdotool search --onlyvisible --name '^Fehler / Error! $' >/dev/null 2>&1; }
window_exists() { xwininfo -id "$1" >/dev/null 2>&1; }

# --- A quick click on a swatch, then a drag. -----------------------------------------------
write_settings Sound=0 CShow=-1 CLeft=4500 CTop=9000 # the palette at (300, 600)
start_program quick
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
PAL=$(wait_window "Palette") || fail "the palette did not appear"
at_place "$PAL" 300,600 || fail "the palette is at $X,$Y, not at its stored 300,600"
# Row 3, column 3 of the swatches is red (241, 0, 1); the field lies at (24, 16), a 2-pixel border.
xdotool mousemove $((300 + 24 + 2 + 2 * 25 + 12)) $((600 + 16 + 2 + 2 * 22 + 11)) mousedown 1 mouseup 1
red_picked() {
    import -window root "$WORK/picked.png"
    [ "$(pixel "$WORK/picked.png" $((300 + 580)) $((600 + 68)))" = "241,0,1" ]
}
eventually red_picked || fail "the quick click picked no red"
for step in 1 2 3 4 5 6; do xdotool mousemove_relative -- $((step * 15)) -$((step * 12)); done
xdotool mousemove 1000 200 mousemove 100 900
# The palette must not follow: a window manager's move would have taken it along by now.
xdotool sync 2>/dev/null; import -window root "$WORK/after.png"
window_geometry "$PAL"
[ "$X,$Y" = "300,600" ] || fail "after a quick click the palette followed the pointer to $X,$Y"
pass "a quick click on a swatch picked the colour and left the palette where it was"

xdotool mousemove 310 680 mousedown 1
for i in 1 2 3 4 5; do xdotool mousemove $((310 + i * 20)) $((680 - i * 30)); done
xdotool mouseup 1
at_place "$PAL" 400,450 || fail "a drag of (100, -150) took the palette to $X,$Y, not 400,450"
xdotool mousemove 900 900
at_place "$PAL" 400,450 || fail "after the drag the palette followed the pointer to $X,$Y"
pass "a drag on the background moved the palette with the pointer from the first movement"
end_program || fail "the program did not end"

# --- The size button under load (two busy loops a core), right after the lesson window is up.
LOAD=()
for _ in $(seq $((2 * $(nproc)))); do ( while :; do :; done ) & LOAD+=($!); PIDS+=($!); done
for run in 1 2 3 4 5; do
    write_settings Sound=0 CShow=0 PLeft=6000 PTop=4500 # the lesson window at (400, 300)
    start_program "load$run"
    LESSON=$(lesson_window 440 420) || fail "no lesson window under load"
    # The size button at (128, 48) of the step panel at (95, 316).
    xdotool mousemove $((400 + 95 + 128 + 22)) $((300 + 316 + 48 + 16)) click 1
    SMALL=$(lesson_window 240 270) || fail "the size button did not make the window small"
    at_place "$SMALL" 400,300 || fail "under load the size button moved the lesson window to $X,$Y (run $run)"
    # And back: the large window grows from the same corner.
    xdotool mousemove $((400 - 4 + 128 + 22)) $((300 + 166 + 48 + 16)) click 1
    lesson_window 440 420 >/dev/null || fail "the size button did not make the window large again"
    at_place "$SMALL" 400,300 || fail "under load the large window went to $X,$Y (run $run)"
    end_program || fail "the program did not end under load"
done
kill "${LOAD[@]}"
pass "under load the size button kept the lesson window's corner at 400,300 in 5 runs"

# --- After the error dialogs of start-up, and after the drawing window is activated. -------
write_settings Sound=0 CShow=-1 Width=fünf
start_program dialogs
answered=0
# Every report is answered with "&Ignorieren   Ignore" at (136, 292) of the dialog, 89 x 33.
while DLG=$(wait_window "Fehler / Error! "); do
    window_geometry "$DLG"
    xdotool mousemove $((X + 180)) $((Y + 276 + 32)) click 1
    answered=$((answered + 1))
    [ $answered -le 5 ] || fail "the error dialog keeps coming back"
    # A further report may show the next dialog at once, so that none stays shown is no failure:
    # the loop answers it.
    for _ in $(seq 30); do error_dialog_shown || break; sleep 0.1; done
done
[ $answered -ge 1 ] || fail "no error dialog for a bad width"
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear after the dialogs"
LESSON=$(lesson_window 440 420) || fail "no lesson window after the dialogs"
PAL=$(wait_window "Palette") || fail "no palette after the dialogs"
eventually both_above
above "$LESSON" "$DRAW" || fail "after $answered error dialogs the lesson window is below the drawing window"
above "$PAL" "$DRAW" || fail "after $answered error dialogs the palette is below the drawing window"
window_geometry "$DRAW"
xdotool mousemove $((X + WIDTH - 60)) $((Y + HEIGHT - 60)) click 1 # on the canvas
xdotool windowactivate --sync "$DRAW"
eventually both_above
above "$LESSON" "$DRAW" && above "$PAL" "$DRAW" \
    || fail "the activated drawing window covers a floating window: $(xprop -root _NET_CLIENT_LIST_STACKING) (drawing window $DRAW, lesson window $LESSON, palette $PAL)"
# The end question, answered No (Escape).
wmctrl -c "Malvora V"
QUESTION=$(wait_window "Malvora") || fail "closing asked no question"
xdotool windowactivate --sync "$QUESTION" key Escape
eventually not window_exists "$QUESTION" || fail "Escape did not close the end question"
eventually both_above
above "$LESSON" "$DRAW" && above "$PAL" "$DRAW" || fail "after the end question a floating window lies below the drawing window"
kill -0 "$APP" || fail "No to the end question ended the program"
end_program || fail "the program did not end"
pass "after $answered error dialogs, after the drawing window was activated and after the end question both floating windows stayed above it"
echo "4 passed, 0 failed"
