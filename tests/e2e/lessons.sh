#!/usr/bin/env bash
# The lesson window in a real X server: it floats above the drawing window inside the screen,
# steps through a lesson, moves with any mouse button, paints a saved drawing onto the canvas,
# and comes back where it was left.
source "$(dirname "$0")/lib.bash"
start_display
SAVED="$DIST/pics/000-e2e-lessons-$$.bmp"
trap 'rm -f "$SAVED"; [ -n "${KEEP:-}" ] && cp "$WORK"/*.png "$KEEP"/; cleanup' EXIT

# Crops the preview's inner area (at 18, 18 in the lesson window) from a screenshot.
preview_crop() { convert "$1" -crop "396x296+$(($2 + 18))+$(($3 + 18))" +repage "$4"; }

start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window) || fail "the lesson window did not appear"
sleep 0.5
window_geometry "$LESSON"
LX=$X; LY=$Y
# The default top lies above the screen at this size; the window comes down to the top edge.
[ "$LX" = 66 ] && [ "$LY" = 0 ] || fail "lesson window at $LX,$LY, not at 66,0"
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{for (i = 5; i <= NF; i++) print $i}')
draw_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$DRAW")" | cut -d: -f1)
lesson_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$LESSON")" | cut -d: -f1)
[ -n "$draw_at" ] && [ -n "$lesson_at" ] && [ "$lesson_at" -gt "$draw_at" ] \
    || fail "the lesson window is not above the drawing window ($stacking)"
xdotool mousemove $((LX + 300)) 200 click 1 # a click on the preview: no move, no change
window_geometry "$DRAW"
xdotool mousemove $((X + 500)) $((Y + 400)) click 1 # activating the drawing window
sleep 0.5
stacking=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | awk '{for (i = 5; i <= NF; i++) print $i}')
draw_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$DRAW")" | cut -d: -f1)
lesson_at=$(echo "$stacking" | grep -n "$(printf '0x%x' "$LESSON")" | cut -d: -f1)
[ "$lesson_at" -gt "$draw_at" ] || fail "the active drawing window covers the lesson window"
pass "the lesson window floats above the drawing window, inside the screen at $LX,$LY"

window_geometry "$LESSON"; LX=$X; LY=$Y
import -window root "$WORK/step0.png"
preview_crop "$WORK/step0.png" $LX $LY "$WORK/p0.png"
previous="$WORK/p0.png"
# Step forward sits at (160, 8) on the step panel at (95, 316); the button is 45 x 33.
for k in 1 2 3 4 5; do
    xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1
    sleep 0.3
    import -window root "$WORK/step$k.png"
    preview_crop "$WORK/step$k.png" $LX $LY "$WORK/p$k.png"
    images_differ "$previous" "$WORK/p$k.png" || fail "step $k looks like the step before"
    previous="$WORK/p$k.png"
done
# The finished picture is coloured: far more distinct colours than the outline of step 0.
c0=$(convert "$WORK/p0.png" -unique-colors -format '%w' info:)
c5=$(convert "$WORK/p5.png" -unique-colors -format '%w' info:)
[ "$c5" -gt "$c0" ] || fail "step 5 has $c5 colours, step 0 has $c0"
pass "five steps forward each change the preview"

xdotool mousemove $((LX + 5)) $((LY + 5)) mousedown 3
for i in $(seq 1 10); do xdotool mousemove $((LX + 5 + i * 20)) $((LY + 5 + i * 15)); sleep 0.03; done
xdotool mouseup 3
sleep 0.3
window_geometry "$LESSON"
[ "$X" = $((LX + 200)) ] && [ "$Y" = $((LY + 150)) ] \
    || fail "a right-button drag moved the window to $X,$Y, not $((LX + 200)),$((LY + 150))"
LX=$X; LY=$Y
pass "a right-button drag on the background moved the lesson window"

convert -size 300x200 xc:'rgb(0,0,255)' BMP3:"$SAVED"
window_geometry "$DRAW"
DX=$X; DY=$Y
# The open button: toolbar panel at (25, 297) at the design size, button 2 at (32, 64).
xdotool mousemove $((DX + 25 + 32 + 24)) $((DY + 297 + 64 + 16)) click 1
sleep 0.5
# OK at once: the click makes the lesson window active, which chooses no drawing.
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
sleep 0.5
xdotool mousemove $((DX + 700)) $((DY + 100))
import -window root "$WORK/nothing-chosen.png"
[ "$(pixel "$WORK/nothing-chosen.png" $((DX + 790)) $((DY + 590)))" = "255,255,255" ] \
    || fail "OK with nothing chosen painted a drawing onto the canvas"
pass "OK on the file panel with nothing chosen painted nothing"
xdotool mousemove $((DX + 25 + 32 + 24)) $((DY + 297 + 64 + 16)) click 1
sleep 0.5
# The first entry of the list at (16, 8) on the file panel at (91, 316).
xdotool mousemove $((LX + 91 + 16 + 40)) $((LY + 316 + 8 + 8)) click 1
sleep 0.3
import -window root "$WORK/chosen.png"
[ "$(pixel "$WORK/chosen.png" $((LX + 100)) $((LY + 100)))" = "0,0,255" ] \
    || fail "the chosen drawing is not in the preview"
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
sleep 0.5
xdotool mousemove $((DX + 700)) $((DY + 100))
import -window root "$WORK/painted.png"
for p in "230 590" "790 170" "790 590"; do
    set -- $p
    [ "$(pixel "$WORK/painted.png" $((DX + $1)) $((DY + $2)))" = "0,0,255" ] \
        || fail "the canvas at ($1, $2) is $(pixel "$WORK/painted.png" $((DX + $1)) $((DY + $2)))"
done
preview_crop "$WORK/painted.png" $LX $LY "$WORK/back.png"
images_differ "$WORK/back.png" "$WORK/p5.png" && fail "the preview does not show step 5 again"
pass "OK on the file panel painted the saved drawing over the whole canvas"

end_program || fail "the program did not end"
tr -d '\r' <"$INI" >"$WORK/ini.txt"
grep -q "^PLeft=$((LX * 15))\$" "$WORK/ini.txt" && grep -q "^PTop=$((LY * 15))\$" "$WORK/ini.txt" \
    || fail "position $LX,$LY not stored in twips: $(cat "$WORK/ini.txt")"
start_program second
wait_window "Malvora V" >/dev/null || fail "the drawing window did not come back"
LESSON=$(lesson_window) || fail "the lesson window did not come back"
sleep 0.3
window_geometry "$LESSON"
[ "$X" = "$LX" ] && [ "$Y" = "$LY" ] || fail "the lesson window came back at $X,$Y, not $LX,$LY"
end_program || fail "the program did not end"
pass "the place written at the end is where the lesson window comes back"

sed -i 's/^PLeft=.*/PLeft=60000/; s/^PTop=.*/PTop=-3000/' "$INI"
start_program third
wait_window "Malvora V" >/dev/null || fail "the drawing window did not appear"
LESSON=$(lesson_window) || fail "the lesson window did not appear"
sleep 0.3
window_geometry "$LESSON"
[ "$X" = $((1280 - 440)) ] && [ "$Y" = 0 ] || fail "a place off the screen became $X,$Y"
pass "a stored place off the screen is brought back to its edge"
echo "6 passed, 0 failed"
