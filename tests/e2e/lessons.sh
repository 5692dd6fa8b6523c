#!/usr/bin/env bash
# The lesson window in a real X server: it floats above the drawing window inside the screen,
# steps through a lesson, moves with any mouse button, paints a saved drawing onto the canvas,
# and comes back where it was left.
source "$(dirname "$0")/lib.bash"
start_display
SAVED="$DIST/pics/000-e2e-lessons-$$.bmp"
trap 'status=$?; rm -f "$SAVED"; (exit $status); cleanup' EXIT

# A stored place (990, 0 twips) is taken as it is.
write_settings PLeft=990 PTop=0
start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window) || fail "the lesson window did not appear"
eventually window_at "$LESSON" 66 0 || fail "lesson window at $X,$Y, not at its stored 66,0"
LX=$X; LY=$Y
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{for (i = 5; i <= NF; i++) print $i}')
draw_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$DRAW")" | cut -d: -f1)
lesson_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$LESSON")" | cut -d: -f1)
[ -n "$draw_at" ] && [ -n "$lesson_at" ] && [ "$lesson_at" -gt "$draw_at" ] \
    || fail "the lesson window is not above the drawing window ($stacking)"
xdotool mousemove $((LX + 300)) 200 click 1 # a click on the preview: no move, no change
window_geometry "$DRAW"
xdotool mousemove $((X + 500)) $((Y + 400)) click 1 # activating the drawing window
active() { [ "$(xdotool getactivewindow 2>/dev/null)" = "$DRAW" ]; }
eventually active || fail "a click did not activate the drawing window"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{for (i = 5; i <= NF; i++) print $i}')
draw_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$DRAW")" | cut -d: -f1)
lesson_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$LESSON")" | cut -d: -f1)
[ "$lesson_at" -gt "$draw_at" ] || fail "the active drawing window covers the lesson window"
pass "the lesson window floats above the drawing window, inside the screen at $LX,$LY"

window_geometry "$LESSON"; LX=$X; LY=$Y
lesson_shown() { [ "$(convert "$WORK/step0-preview.png" -unique-colors -format '%w' info:)" -gt 2 ]; }
preview_until step0 lesson_shown || fail "the lesson window shows no lesson"
# Step forward sits at (160, 8) on the step panel at (95, 316); the button is 45 x 33.
for k in 1 2 3 4 5; do
    xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1
    preview_until "step$k" not same_preview "step$((k - 1))" "step$k" || fail "step $k looks like the step before"
done
# The finished picture is coloured: far more distinct colours than the outline of step 0.
c0=$(convert "$WORK/step0-preview.png" -unique-colors -format '%w' info:)
c5=$(convert "$WORK/step5-preview.png" -unique-colors -format '%w' info:)
[ "$c5" -gt "$c0" ] || fail "step 5 has $c5 colours, step 0 has $c0"
pass "five steps forward each change the preview"

drag_window "$LESSON" $((LX + 5)) $((LY + 5)) 200 150 3 \
    || fail "a right-button drag moved the window to $X,$Y, not $((LX + 200)),$((LY + 150))"
LX=$X; LY=$Y
pass "a right-button drag on the background moved the lesson window"

convert -size 300x200 xc:'rgb(0,0,255)' BMP3:"$SAVED"
window_geometry "$DRAW"
DX=$X; DY=$Y
# The open button: toolbar panel at (25, 297) at the design size, button 2 at (32, 64).
xdotool mousemove $((DX + 25 + 32 + 24)) $((DY + 297 + 64 + 16)) click 1
# OK at once: the click makes the lesson window active, which chooses no drawing. Whether it
# painted anything shows once the next choice is in the preview: the clicks are handled in turn.
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
xdotool mousemove $((DX + 25 + 32 + 24)) $((DY + 297 + 64 + 16)) click 1
# The first entry of the list at (16, 8) on the file panel at (91, 316). The program fills the
# list while it handles the open button's click, before it handles this one.
xdotool mousemove $((LX + 91 + 16 + 40)) $((LY + 316 + 8 + 8)) click 1
shot_until chosen pixels_are "$WORK/chosen.png" 0,0,255 $((LX + 100)) $((LY + 100)) \
    || fail "the chosen drawing is not in the preview: $BAD"
[ "$(pixel "$WORK/chosen.png" $((DX + 790)) $((DY + 590)))" = "255,255,255" ] \
    || fail "OK with nothing chosen painted a drawing onto the canvas"
pass "OK on the file panel with nothing chosen painted nothing"
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
xdotool mousemove $((DX + 700)) $((DY + 100))
shot_until painted pixels_are "$WORK/painted.png" 0,0,255 $((DX + 230)) $((DY + 590)) $((DX + 790)) $((DY + 170)) \
    $((DX + 790)) $((DY + 590)) || fail "the canvas at $BAD, not blue"
preview_until back same_preview back step5 || fail "the preview does not show step 5 again"
pass "OK on the file panel painted the saved drawing over the whole canvas"

end_program || fail "the program did not end"
tr -d '\r' <"$INI" >"$WORK/ini.txt"
grep -q "^PLeft=$((LX * 15))\$" "$WORK/ini.txt" && grep -q "^PTop=$((LY * 15))\$" "$WORK/ini.txt" \
    || fail "position $LX,$LY not stored in twips: $(cat "$WORK/ini.txt")"
start_program second
wait_window "Malvora V" >/dev/null || fail "the drawing window did not come back"
LESSON=$(lesson_window) || fail "the lesson window did not come back"
eventually window_at "$LESSON" "$LX" "$LY" || fail "the lesson window came back at $X,$Y, not $LX,$LY"
end_program || fail "the program did not end"
pass "the place written at the end is where the lesson window comes back"

sed -i 's/^PLeft=.*/PLeft=60000/; s/^PTop=.*/PTop=-3000/' "$INI"
start_program third
wait_window "Malvora V" >/dev/null || fail "the drawing window did not appear"
LESSON=$(lesson_window) || fail "the lesson window did not appear"
eventually window_at "$LESSON" $((1280 - 440)) 0 || fail "a place off the screen became $X,$Y"
pass "a stored place off the screen is brought back to its edge"
echo "6 passed, 0 failed"
