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
sleep 0.8
window_geometry "$PAL"
[ "$X,$Y,$WIDTH,$HEIGHT" = "523,85,626,169" ] || fail "palette at $X,$Y ${WIDTH}x$HEIGHT"
PX=$X; PY=$Y
xprop -id "$PAL" WM_TRANSIENT_FOR | grep -q "$(printf '0x%x' "$DRAW")" \
    || fail "the palette is not owned by the drawing window"
import -window root "$WORK/start.png"
# Where the two overlap the palette is on top: row 6, column 11 of the swatches is (0, 62, 62).
[ "$(pixel "$WORK/start.png" $((PX + 290)) $((PY + 140)))" = "0,62,62" ] \
    || fail "the palette is not above the drawing window: $(pixel "$WORK/start.png" $((PX + 290)) $((PY + 140)))"
pass "the palette opened above the drawing window at its stored place"

# The slider: knob at value 5 lies at top 111 of the slider at (520, 16).
SX=$((PX + 529)); SY=$((PY + 16))
xdotool mousemove $SX $((SY + 119)) mousedown 1
for y in 100 60 20 -20 -60; do xdotool mousemove $SX $((SY + y)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
import -window root "$WORK/top.png"
xdotool mousemove $SX $((SY + 8)) mousedown 1
for y in 40 80 120 160 220; do xdotool mousemove $SX $((SY + y)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
import -window root "$WORK/bottom.png"
# The knob's light face at the top end, then at the bottom end.
[ "$(pixel "$WORK/top.png" $((SX - 3)) $((SY + 8)))" != "$(pixel "$WORK/bottom.png" $((SX - 3)) $((SY + 8)))" ] \
    || fail "the knob did not move between the ends"
# Width 20: from the bottom, the knob's centre to top 121 - 121 * 19 / 49 + 8.
xdotool mousemove $SX $((SY + 129)) mousedown 1 mousemove $SX $((SY + 82)) mouseup 1
sleep 0.2
pass "the knob went to both ends of the slider"

# A right-button press on the full red swatch (row 3, column 3) picks it.
xdotool mousemove $((PX + 24 + 64)) $((PY + 16 + 57)) click 3
sleep 0.3
import -window root "$WORK/picked.png"
[ "$(pixel "$WORK/picked.png" $((PX + 580)) $((PY + 68)))" = "241,0,1" ] \
    || fail "lblFCol shows $(pixel "$WORK/picked.png" $((PX + 580)) $((PY + 68)))"
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "a press without a move moved the palette to $X,$Y"

window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 161))
xdotool mousemove $((CX + 100)) $((CY + 380)) mousedown 1 mousemove $((CX + 200)) $((CY + 380)) \
    mousemove $((CX + 300)) $((CY + 380)) mouseup 1
sleep 0.3
import -window root "$WORK/stroke.png"
stroke_is "$WORK/stroke.png" $((CX + 200)) $((CY + 380)) "241,0,1" 20
pass "a right-button press picked red and the next stroke is red and 20 pixels wide"

# A press on the background (left of the swatches) drags the whole window.
# The window manager takes the move over from the press; a hand pauses a moment before it drags,
# which under load the window manager needs to have taken the pointer.
xdotool mousemove $((PX + 10)) $((PY + 80)) mousedown 1
sleep 0.3
for i in 1 2 3 4 5; do xdotool mousemove $((PX + 10 - i * 20)) $((PY + 80 + i * 40)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
window_geometry "$PAL"
[ "$X,$Y" = "$((PX - 100)),$((PY + 200))" ] || fail "the palette went to $X,$Y"
PX=$X; PY=$Y
pass "a press on the background dragged the palette"

xdotool mousemove $((PX + 580)) $((PY + 132)) click 1
sleep 0.4
xdotool search --onlyvisible --name '^Palette$' >/dev/null && fail "the close button did not hide the palette"
window_geometry "$DRAW"
# Toolbar button 4 at (32, 104) on the panel at (25, 297.5).
xdotool mousemove $((X + 25 + 56)) $((Y + 297 + 120)) click 1
PAL=$(wait_window "Palette") || fail "the toolbar did not bring the palette back"
sleep 0.3
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "the palette came back at $X,$Y, not $PX,$PY"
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
sleep 0.5
window_geometry "$PAL"
[ "$X" = $((1280 - 626)) ] && [ "$Y" -ge 0 ] && [ "$Y" -le 30 ] \
    || fail "a stored place off the screen left the palette at $X,$Y"
pass "a stored place off the screen was brought back onto it"
echo "7 passed, 0 failed"
