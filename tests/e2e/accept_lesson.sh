#!/usr/bin/env bash
# A lesson as a child follows it: the steps from 0 to 5 and back, the grid and the preview size,
# lessons browsed and one taken (kept at once); then the drawing saved under a name typed in,
# the canvas cleared, and the drawing opened again from the file list and painted back.
source "$(dirname "$0")/lib.bash"
start_display
write_settings CShow=0 Sound=0 Image=3

# True when the preview of shot $1 shows a picture: more than its background and a line colour.
drawn() { [ "$(convert "$WORK/$1-preview.png" -unique-colors -format '%w' info:)" -gt 2 ]; }
# A button of the step panel at (95, 316) of the large window, at its place (left, top), 45 x 33.
step_button() { xdotool mousemove $((LX + 95 + $1 + 22)) $((LY + 316 + $2 + 16)) click 1; }

start_program lesson
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window 440 420) || fail "no lesson window"
window_geometry "$LESSON"; LX=$X; LY=$Y
preview_until s0 drawn s0 || fail "the lesson window shows no lesson"
for k in 1 2 3 4 5; do
    step_button 160 8
    preview_until "s$k" not same_preview "s$((k - 1))" "s$k" || fail "step $k looks like step $((k - 1))"
done
# At step 5 forward does nothing: one step back afterwards shows step 4 again.
step_button 160 8
step_button 48 8
preview_until back4 not same_preview s5 back4 || fail "a step back from step 5 did not change the preview"
same_preview s4 back4 || fail "forward at step 5 changed the step"
for k in 3 2 1 0; do step_button 48 8; done
preview_until back0 same_preview s0 back0 || fail "five steps back did not come back to step 0"
pass "steps 0 to 5 each changed the preview; five steps back showed step 0 again"

# The grid is on at the first start: a line every 50 pixels of the preview. Its button takes it
# away (the column at 50 changes, the square between the lines at 50 and 100 does not) and brings
# it back.
step_button 72 48
# How many pixels of the preview's rectangle $2 differ between shot $1 and step 0's.
changed() {
    convert "$WORK/$1-preview.png" -crop "$2" +repage "$WORK/part.png"
    convert "$WORK/s0-preview.png" -crop "$2" +repage "$WORK/part0.png"
    compare -metric AE "$WORK/part.png" "$WORK/part0.png" null: 2>&1
}
gridless() { [ "$(changed nogrid 1x250+50+22)" -gt 200 ] && [ "$(changed nogrid 40x40+55+55)" = 0 ]; }
preview_until nogrid gridless || fail "the grid button did not take the grid line at x 50 away"
step_button 128 48
SMALL=$(lesson_window 240 270) || fail "the size button did not make the window 240 x 270"
window_geometry "$SMALL"
[ "$X,$Y" = "$LX,$LY" ] || fail "the small window moved to $X,$Y"
# The size button at (128, 48) of the step panel, which now lies at (-4, 166).
xdotool mousemove $((LX - 4 + 128 + 22)) $((LY + 166 + 48 + 16)) click 1
lesson_window 440 420 >/dev/null || fail "the size button did not bring the large preview back"
preview_until large same_preview nogrid large || fail "the large preview came back different"
step_button 72 48
preview_until grid same_preview s0 grid || fail "the grid did not come back"
pass "the grid came and went, the preview went small and large again in its place"

step_button 104 8 # choose another lesson: the finished picture, the lesson panel
preview_until choose same_preview s5 choose || fail "choosing a lesson did not show the finished picture"
xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1 # next lesson
preview_until next not same_preview choose next || fail "the next lesson looks like the last"
xdotool mousemove $((LX + 95 + 160 + 22)) $((LY + 316 + 8 + 16)) click 1
xdotool mousemove $((LX + 95 + 48 + 22)) $((LY + 316 + 8 + 16)) click 1 # previous lesson
preview_until previous same_preview next previous || fail "next and previous did not come back to lesson 4"
[ "$(setting Image)" = 3 ] || fail "browsing stored a lesson: $(setting Image)"
xdotool mousemove $((LX + 95 + 104 + 22)) $((LY + 316 + 8 + 16)) click 1 # OK
image_is() { [ "$(setting Image)" = "$1" ]; }
eventually image_is 4 || fail "the lesson taken was not kept at once: Image=$(setting Image)"
preview_until taken not same_preview previous taken || fail "taking the lesson did not show its first step"
same_preview s0 taken && fail "the lesson taken shows lesson 3's first step"
step_button 160 8
preview_until taken1 not same_preview taken taken1 || fail "the step panel did not come back"
pass "lessons browsed forward and back, lesson 4 taken and kept at once, its steps shown"

# --- Save, clear, open from the file list, painted back. -----------------------------------------
window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 160))
xdotool mousemove $((CX + 300)) $((CY + 150)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((CX + 300 + i * 20)) $((CY + 150 + i * 20)); done
xdotool mouseup 1
click_toolbar "$DRAW" 3
BOX=$(wait_window "Bild speichern") || fail "saving asked for no name"
eventually focused "$BOX" || fail "the question for the name did not get the keyboard"
xdotool type --delay 30 "Haus"
xdotool key Return
eventually test -f "$DIST/pics/Haus.bmp" || fail "no Haus.bmp in the pictures folder: $(ls "$DIST/pics")"
[ "$(head -c 2 "$DIST/pics/Haus.bmp")" = BM ] || fail "Haus.bmp is no bitmap"
[ "$(identify -format '%w x %h' "$DIST/pics/Haus.bmp")" = "585 x 439" ] \
    || fail "the bitmap is $(identify -format '%w x %h' "$DIST/pics/Haus.bmp")"
[ "$(pixel "$DIST/pics/Haus.bmp" 400 250)" = "0,0,0" ] && [ "$(pixel "$DIST/pics/Haus.bmp" 100 100)" = "255,255,255" ] \
    || fail "the bitmap does not hold the drawing"
click_toolbar "$DRAW" 0
shot_until cleared pixels_are "$WORK/cleared.png" 255,255,255 $((CX + 400)) $((CY + 250)) || fail "clear left the stroke"
open_shows_file_panel "$DRAW" || fail "the open button did not show the file panel"
# The file panel at (91, 316): the list at (16, 8), Haus.bmp its only entry; OK at (192, 56).
xdotool mousemove $((LX + 91 + 16 + 40)) $((LY + 316 + 8 + 8)) click 1
xdotool mousemove $((LX + 91 + 192 + 22)) $((LY + 316 + 56 + 16)) click 1
xdotool mousemove $((CX + 500)) $((CY + 50))
shot_until opened pixels_are "$WORK/opened.png" 0,0,0 $((CX + 300)) $((CY + 150)) $((CX + 400)) $((CY + 250)) \
    $((CX + 500)) $((CY + 350)) || fail "the opened drawing lacks a point: $BAD"
[ "$(pixel "$WORK/opened.png" $((CX + 100)) $((CY + 300)))" = "255,255,255" ] || fail "the opened drawing has more"
pass "the drawing saved as Haus.bmp, the canvas cleared, Haus.bmp opened from the list and painted back"

end_program || fail "the program did not end"
[ "$(setting Image)" = 4 ] && [ "$(setting Gitter)" = -1 ] && [ "$(setting PSize)" = -1 ] \
    || fail "the lesson options were not kept: $(tr -d '\r' <"$INI")"
pass "the end kept lesson 4, the grid and the large preview"
echo "5 passed, 0 failed"
