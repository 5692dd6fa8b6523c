#!/usr/bin/env bash
# The palette in a real X server: it opens above the drawing window at its stored place, the
# slider sets the width from 1 to 50, a right-button press on a swatch picks its colour, the
# next stroke uses both, a press on the background drags the window, the close button hides it
# and the toolbar brings it back at the same place, which shutdown saves; a stored place off the
# screen is brought back onto it.
source "$(dirname "$0")/lib.bash"
start_display

# A stored place (7845, 1275 twips) over the drawing window is taken as it is.
write_settings CShow=-1 CLeft=7845 CTop=1275
start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
PAL=$(wait_window "Palette") || fail "the palette did not appear"
default_place() { window_geometry "$PAL" && [ "$X,$Y,$WIDTH,$HEIGHT" = "523,85,626,169" ]; }
eventually default_place || fail "palette at $X,$Y ${WIDTH}x$HEIGHT"
PX=$X; PY=$Y
xprop -id "$PAL" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$DRAW")" \
    || fail "the palette is not owned by the drawing window"
# Where the two overlap the palette is on top: row 6, column 11 of the swatches is (0, 62, 62).
shot_until start pixels_are "$WORK/start.png" 0,62,62 $((PX + 290)) $((PY + 140)) \
    || fail "the palette is not above the drawing window: $BAD"
pass "the palette opened above the drawing window at its stored place"

# The slider: knob at value 5 lies at top 111 of the slider at (520, 16).
SX=$((PX + 529)); SY=$((PY + 16))
# The knob's light face where it lies at the top end (its top at 0) and at the bottom (at 121).
knob_face() { [ "$(pixel "$WORK/$1.png" $((SX - 3)) $((SY + $2)))" = "$(pixel "$WORK/$3.png" $((SX - 3)) $((SY + $2)))" ]; }
import -window root "$WORK/middle.png"
xdotool mousemove $SX $((SY + 119)) mousedown 1
for y in 100 60 20 -20 -60; do xdotool mousemove $SX $((SY + y)); done
xdotool mouseup 1
shot_until top not knob_face top 8 middle || fail "the knob did not go to the top end"
xdotool mousemove $SX $((SY + 8)) mousedown 1
for y in 40 80 120 160 220; do xdotool mousemove $SX $((SY + y)); done
xdotool mouseup 1
shot_until bottom not knob_face bottom 8 top || fail "the knob did not move between the ends"
# Width 20: from the bottom, the knob's centre to top 121 - 121 * 19 / 49 + 8.
# Under load the X server has given the program the next command's pointer motion (to the
# swatches) before this drag's release, with the button still held, so the knob followed it to
# width 30: xdotool only flushes its requests. The pointer query that lib.bash adds to every
# release waits until the server has taken this drag, and the knob is seen at width 20 (top 74,
# its face 8 lower, where the rail was) before the pointer moves on.
xdotool mousemove $SX $((SY + 129)) mousedown 1 mousemove $SX $((SY + 82)) mouseup 1
knob_at() {
    [ "$(pixel "$WORK/$1.png" $((SX - 3)) $((SY + $2 + 8)))" = \
        "$(pixel "$WORK/bottom.png" $((SX - 3)) $((SY + 129)))" ] && not knob_face "$1" $(($2 + 8)) bottom
}
shot_until width20 knob_at width20 74 || fail "the knob did not stop at width 20"
pass "the knob went to both ends of the slider"

# A right-button press on the full red swatch (row 3, column 3) picks it.
xdotool mousemove $((PX + 24 + 64)) $((PY + 16 + 57)) click 3
shot_until picked pixels_are "$WORK/picked.png" 241,0,1 $((PX + 580)) $((PY + 68)) || fail "lblFCol shows $BAD"
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "a press without a move moved the palette to $X,$Y"

window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 161))
xdotool mousemove $((CX + 100)) $((CY + 380)) mousedown 1 mousemove $((CX + 200)) $((CY + 380)) \
    mousemove $((CX + 300)) $((CY + 380)) mouseup 1
shot_until stroke pixels_are "$WORK/stroke.png" 241,0,1 $((CX + 200)) $((CY + 380)) || fail "no red stroke: $BAD"
stroke_is "$WORK/stroke.png" $((CX + 200)) $((CY + 380)) "241,0,1" 20
pass "a right-button press picked red and the next stroke is red and 20 pixels wide"

# A press on the background (left of the swatches) drags the whole window.
# The window manager takes the move over from the press.
drag_window "$PAL" $((PX + 10)) $((PY + 80)) -100 200 || fail "the palette went to $X,$Y"
PX=$X; PY=$Y
pass "a press on the background dragged the palette"

xdotool mousemove $((PX + 580)) $((PY + 132)) click 1
eventually not shown Palette || fail "the close button did not hide the palette"
window_geometry "$DRAW"
# Toolbar button 4 at (32, 104) on the panel at (25, 297.5).
xdotool mousemove $((X + 25 + 56)) $((Y + 297 + 120)) click 1
PAL=$(wait_window "Palette") || fail "the toolbar did not bring the palette back"
eventually window_at "$PAL" "$PX" "$PY" || fail "the palette came back at $X,$Y, not $PX,$PY"
pass "closed and reopened from the toolbar at the same place"

end_program || fail "the program did not end"
grep -q "^CLeft=$((PX * 15))" "$INI" && grep -q "^CTop=$((PY * 15))" "$INI" \
    || fail "the place was not saved: $(cat "$INI")"
grep -q "^Width=20" "$INI" && grep -q "^Color=$((241 + 256 * 0 + 65536 * 0 + 65536 * 1))" "$INI" \
    || fail "width and colour were not saved: $(cat "$INI")"
pass "shutdown saved the place, the width and the colour"

sed -i -e 's/^CLeft=.*/CLeft=60000/' -e 's/^CTop=.*/CTop=-3000/' "$INI"
start_program second
PAL=$(wait_window "Palette") || fail "the palette did not appear"
on_the_edge() { window_geometry "$PAL" && [ "$X" = $((1280 - 626)) ] && [ "$Y" -ge 0 ] && [ "$Y" -le 30 ]; }
eventually on_the_edge \
    || fail "a stored place off the screen left the palette at $X,$Y"
pass "a stored place off the screen was brought back onto it"
echo "7 passed, 0 failed"
