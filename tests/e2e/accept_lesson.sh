#!/usr/bin/env bash
# A lesson as a child follows it: the steps from 0 to 5 and back, the grid and the preview size,
# lessons browsed and one taken (kept at once); then the drawing saved under a name typed in,
# the canvas cleared, and the drawing opened again from the file list and painted back.
source "$(dirname "$0")/lib.bash"
start_display
write_settings CShow=0 Sound=0 Image=3

# Screenshot $1, with the large preview's inner area cut out into $1-preview.png.
shot() {
    import -window root "$WORK/$1.png"
    convert "$WORK/$1.png" -crop "396x296+$((LX + 18))+$((LY + 18))" +repage "$WORK/$1-preview.png"
}
same() { ! images_differ "$WORK/$1-preview.png" "$WORK/$2-preview.png"; }
# A button of the step panel at (95, 316) of the large window, at its place (left, top), 45 x 33.
step_button() { xdotool mousemove $((LX + 95 + $1 + 22)) $((LY + 316 + $2 + 16)) click 1; sleep 0.3; }

start_program lesson
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window 440 420) || fail "no lesson window"
sleep 0.5
window_geometry "$LESSON"; LX=$X; LY=$Y
shot s0
for k in 1 2 3 4 5; do
    step_button 160 8
    shot "s$k"
    same "s$((k - 1))" "s$k" && fail "step $k looks like step $((k - 1))"
done
step_button 160 8 # at step 5 forward does nothing
shot s5again
same s5 s5again || fail "forward at step 5 changed the preview"
for k in 4 3 2 1 0; do step_button 48 8; done
shot back0
same s0 back0 || fail "five steps back did not come back to step 0"
pass "steps 0 to 5 each changed the preview; five steps back showed step 0 again"

# The grid is on at the first start: a line every 50 pixels of the preview. Its button takes it
# away (the column at 50 changes, the square between the lines at 50 and 100 does not) and brings
# it back.
step_button 72 48
shot nogrid
# How many pixels of the preview's rectangle $2 differ between shot $1 and step 0's.
changed() {
    convert "$WORK/$1-preview.png" -crop "$2" +repage "$WORK/part.png"
    convert "$WORK/s0-preview.png" -crop "$2" +repage "$WORK/part0.png"
    compare -metric AE "$WORK/part.png" "$WORK/part0.png" null: 2>&1
}
[ "$(changed nogrid 1x250+50+22)" -gt 200 ] && [ "$(changed nogrid 40x40+55+55)" = 0 ] || fail "the grid button did not take the grid line at x 50 away"
step_button 128 48
SMALL=$(lesson_window 240 270) || fail "the size button did not make the window 240 x 270"
window_geometry "$SMALL"
[ "$X,$Y" = "$LX,$LY" ] || fail "the small window moved to $X,$Y"
# The size button at (128, 48) of the step panel, which now lies at (-4, 166).
xdotool mousemove $((LX - 4 + 128 + 22)) $((LY + 166 + 48 + 16)) click 1
lesson_window 440 420 >/dev/null || fail "the size button did not bring the large preview back"
sleep 0.3
shot large
same nogrid large || fail "the large preview came back different"
step_button 72 48
shot grid
same s0 grid || fail "the grid did not come back"
pass "the grid came and went, the preview went small and large again in its place"

step_button 104 8 # choose another lesson: the finished picture, the lesson panel
shot choose
same s5 choose || fail "choosing a lesson did not show the finished picture"
xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1 # next lesson
sleep 0.3
shot next
same choose next && fail "the next lesson looks like the last"
xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1
sleep 0.3
xdotool mousemove $((LX + 95 + 48 + 22)) $((LY + 316 + 8 + 16)) click 1 # previous lesson
sleep 0.3
shot previous
same next previous || fail "next and previous did not come back to lesson 4"
[ "$(setting Image)" = 3 ] || fail "browsing stored a lesson: $(setting Image)"
xdotool mousemove $((LX + 95 + 104 + 22)) $((LY + 316 + 8 + 16)) click 1 # OK
sleep 0.3
[ "$(setting Image)" = 4 ] || fail "the lesson taken was not kept at once: Image=$(setting Image)"
shot taken
same s0 taken && fail "the lesson taken shows lesson 3's first step"
step_button 160 8
shot taken1
same taken taken1 && fail "the step panel did not come back"
pass "lessons browsed forward and back, lesson 4 taken and kept at once, its steps shown"

# --- Save, clear, open from the file list, painted back. -----------------------------------------
window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 160))
xdotool mousemove $((CX + 300)) $((CY + 150)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((CX + 300 + i * 20)) $((CY + 150 + i * 20)); done
xdotool mouseup 1
click_toolbar "$DRAW" 3
BOX=$(wait_window "Bild speichern") || fail "saving asked for no name"
sleep 0.3
xdotool type --delay 30 "Haus"
xdotool key Return
for _ in $(seq 30); do [ -f "$DIST/pics/Haus.bmp" ] && break; sleep 0.1; done
[ -f "$DIST/pics/Haus.bmp" ] || fail "no Haus.bmp in the pictures folder: $(ls "$DIST/pics")"
[ "$(head -c 2 "$DIST/pics/Haus.bmp")" = BM ] || fail "Haus.bmp is no bitmap"
[ "$(identify -format '%w x %h' "$DIST/pics/Haus.bmp")" = "585 x 439" ] \
    || fail "the bitmap is $(identify -format '%w x %h' "$DIST/pics/Haus.bmp")"
[ "$(pixel "$DIST/pics/Haus.bmp" 400 250)" = "0,0,0" ] && [ "$(pixel "$DIST/pics/Haus.bmp" 100 100)" = "255,255,255" ] \
    || fail "the bitmap does not hold the drawing"
click_toolbar "$DRAW" 0
sleep 0.3
import -window root "$WORK/cleared.png"
[ "$(pixel "$WORK/cleared.png" $((CX + 400)) $((CY + 250)))" = "255,255,255" ] || fail "clear left the stroke"
click_toolbar "$DRAW" 2
sleep 0.5
# The file panel at (91, 316): the list at (16, 8), Haus.bmp its only entry; OK at (192, 56).
xdotool mousemove $((LX + 91 + 16 + 40)) $((LY + 316 + 8 + 8)) click 1
sleep 0.3
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
sleep 0.5
xdotool mousemove $((CX + 500)) $((CY + 50))
import -window root "$WORK/opened.png"
for p in "300 150" "400 250" "500 350"; do
    set -- $p
    [ "$(pixel "$WORK/opened.png" $((CX + $1)) $((CY + $2)))" = "0,0,0" ] || fail "the opened drawing lacks ($1, $2)"
done
[ "$(pixel "$WORK/opened.png" $((CX + 100)) $((CY + 300)))" = "255,255,255" ] || fail "the opened drawing has more"
pass "the drawing saved as Haus.bmp, the canvas cleared, Haus.bmp opened from the list and painted back"

end_program || fail "the program did not end"
[ "$(setting Image)" = 4 ] && [ "$(setting Gitter)" = -1 ] && [ "$(setting PSize)" = -1 ] \
    || fail "the lesson options were not kept: $(tr -d '\r' <"$INI")"
pass "the end kept lesson 4, the grid and the large preview"
echo "5 passed, 0 failed"
