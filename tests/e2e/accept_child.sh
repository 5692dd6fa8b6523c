#!/usr/bin/env bash
# A child's first session, as it is seen and heard: the start window with its flags, then the
# drawing window; a stroke, a dot, undo and clear; a colour and a width picked in the palette
# and drawn with; the palette closed and brought back where it was; the sound switch, heard on a
# sound server of our own; the end through the toolbar and its question, the choices kept.
source "$(dirname "$0")/lib.bash"
start_display
SOUND=1
start_soundserver || { SOUND=0; echo "note: no sound server here; the sound checks are left out"; }

# Prints the id of the program's visible window of $1 x $2 pixels, if there is one.
window_of_size() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
        window_geometry "$id" || continue
        [ "$WIDTH" = "$1" ] && [ "$HEIGHT" = "$2" ] && { echo "$id"; return 0; }
    done
    return 1
}
# Counts the pixels of colour $2 (r,g,b) in the rectangle $3 (WxH+X+Y) of screenshot $1.
count_colour() {
    convert "$1" -crop "$3" +repage -fill black +opaque "rgb($2)" -fill white -opaque "rgb($2)" \
        -format '%[fx:int(mean*w*h+0.5)]' info:
}

# --- The start window greets first, with its six flags; the drawing window follows. ---------
start_program child
for _ in $(seq 100); do START=$(window_of_size 356 329) && break; sleep 0.05; done
[ -n "${START:-}" ] || fail "no start window"
seen=$(date +%s%N)
window_geometry "$START"
import -window root "$WORK/start.png"
# The flags lie in two columns of three at (280, 232) on the start window, 32 apart, 24 down.
colours=$(for f in 0 1 2 3 4 5; do
    convert "$WORK/start.png" -crop "28x16+$((X + 282 + (f % 2) * 32))+$((Y + 234 + (f / 2) * 24))" \
        +repage -scale 1x1\! -format '%[pixel:p{0,0}]' info:; echo
done | sort -u | wc -l)
[ "$colours" = 6 ] || fail "the start window shows no six flags ($colours colours where they lie)"
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
shown=$(( ($(date +%s%N) - seen) / 1000000 ))
[ $shown -ge 2000 ] && [ $shown -lt 4500 ] || fail "the drawing window came after $shown ms"
PAL=$(wait_window "Palette") || fail "the palette did not come with the drawing window"
sleep 0.8
window_of_size 356 329 >/dev/null && fail "the start window stayed"
pass "the start window with its flags, then the drawing window after $shown ms"

# --- A stroke, a dot, undo, clear. ---------------------------------------------------------------
window_geometry "$DRAW"
DX=$X; DY=$Y; CX=$((X + 219)); CY=$((Y + 160))
[ $SOUND = 1 ] && start_recording press
xdotool mousemove $((CX + 100)) $((CY + 300)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((CX + 100 + i * 20)) $((CY + 300)); done
xdotool mouseup 1
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest press)" -gt 1000 ] || fail "the press was silent"; }
xdotool mousemove $((CX + 400)) $((CY + 300)) click 1
xdotool mousemove $((CX + 500)) $((CY + 400))
sleep 0.3
import -window root "$WORK/drawn.png"
for p in "100 300" "200 300" "300 300" "400 300"; do
    set -- $p
    [ "$(pixel "$WORK/drawn.png" $((CX + $1)) $((CY + $2)))" = "0,0,0" ] \
        || fail "nothing black at canvas ($1, $2)"
done
[ "$(pixel "$WORK/drawn.png" $((CX + 350)) $((CY + 300)))" = "255,255,255" ] \
    || fail "the stroke and the dot are joined"
click_toolbar "$DRAW" 1
sleep 0.3
import -window root "$WORK/undone.png"
[ "$(pixel "$WORK/undone.png" $((CX + 400)) $((CY + 300)))" = "255,255,255" ] || fail "undo left the dot"
[ "$(pixel "$WORK/undone.png" $((CX + 200)) $((CY + 300)))" = "0,0,0" ] || fail "undo took the stroke too"
click_toolbar "$DRAW" 1 # disabled now: a second undo changes nothing
sleep 0.2
import -window root "$WORK/undone2.png"
[ "$(pixel "$WORK/undone2.png" $((CX + 200)) $((CY + 300)))" = "0,0,0" ] || fail "a second undo did something"
# Clear removes what was drawn since; what undo restored stays as the canvas's picture.
xdotool mousemove $((CX + 100)) $((CY + 100)) mousedown 1 mousemove $((CX + 300)) $((CY + 100)) mouseup 1
sleep 0.2
click_toolbar "$DRAW" 0
sleep 0.3
import -window root "$WORK/cleared.png"
[ "$(pixel "$WORK/cleared.png" $((CX + 200)) $((CY + 100)))" = "255,255,255" ] || fail "clear left the new stroke"
[ "$(pixel "$WORK/cleared.png" $((CX + 200)) $((CY + 300)))" = "0,0,0" ] || fail "clear took the picture undo restored"
pass "a stroke (heard) and a dot; undo took the dot only, once; clear took the next stroke"

# --- A colour and a width from the palette, drawn with. -----------------------------------------
window_geometry "$PAL"
PX=$X; PY=$Y
import -window root "$WORK/palette.png"
# A left-button click, as a hand makes it, on a dark swatch of the bottom row; the colour is what
# the swatch shows. (A press on a swatch also starts moving the window, which the window manager
# ends at the release: a press and release sent together would leave the window on the pointer.)
COLOUR=$(pixel "$WORK/palette.png" $((PX + 290)) $((PY + 140)))
xdotool mousemove $((PX + 290)) $((PY + 140)) mousedown 1 sleep 0.15 mouseup 1
sleep 0.2
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "a click on a swatch moved the palette to $X,$Y"
# The slider at (520, 16): the knob's top lies at 121 - 121 (width - 1) / 49; from width 5 to 30.
SX=$((PX + 529)); SY=$((PY + 16))
xdotool mousemove $SX $((SY + 111 + 8)) mousedown 1
for y in 100 80 70 60 57; do xdotool mousemove $SX $((SY + y)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
import -window root "$WORK/picked.png"
[ "$(pixel "$WORK/picked.png" $((PX + 580)) $((PY + 68)))" = "$COLOUR" ] \
    || fail "the palette shows $(pixel "$WORK/picked.png" $((PX + 580)) $((PY + 68))) as the colour"
xdotool mousemove $((CX + 100)) $((CY + 200)) mousedown 1 mousemove $((CX + 200)) $((CY + 200)) \
    mousemove $((CX + 300)) $((CY + 200)) mouseup 1
sleep 0.3
import -window root "$WORK/coloured.png"
stroke_is "$WORK/coloured.png" $((CX + 200)) $((CY + 200)) "$COLOUR" 30
pass "a colour and the width 30 picked in the palette, and the next stroke has both"

xdotool mousemove $((PX + 580)) $((PY + 132)) click 1
sleep 0.4
xdotool search --onlyvisible --name '^Palette$' >/dev/null && fail "the palette's close button left it on the screen"
click_toolbar "$DRAW" 4
PAL=$(wait_window "Palette") || fail "the palette button did not bring the palette back"
sleep 0.3
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "the palette came back at $X,$Y, not $PX,$PY"
pass "the palette closed, and came back where it was"

# --- The sound switch: off is heard, then silence; on is silent, then heard again. -------------
toolbar_button "$DRAW" 6
SBX=$BX; SBY=$BY
[ $SOUND = 1 ] && start_recording off
xdotool mousemove $SBX $SBY click 1
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest off)" -gt 1000 ] || fail "switching the sound off was not heard"; }
xdotool mousemove $((CX + 500)) $((CY + 100))
sleep 0.3
import -window root "$WORK/soundoff.png"
[ "$(count_colour "$WORK/soundoff.png" 255,0,0 "48x33+$((SBX - 24))+$((SBY - 16))")" -gt 20 ] \
    || fail "the sound button's symbol is not red while the sound is off"
[ $SOUND = 1 ] && start_recording silent
xdotool mousemove $((CX + 450)) $((CY + 50)) click 1
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest silent)" -lt 100 ] || fail "a press made a sound with the sound off"; }
[ $SOUND = 1 ] && start_recording on
xdotool mousemove $SBX $SBY click 1
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest on)" -lt 100 ] || fail "switching the sound on was heard"; }
xdotool mousemove $((CX + 500)) $((CY + 100))
sleep 0.3
import -window root "$WORK/soundon.png"
[ "$(count_colour "$WORK/soundon.png" 255,0,0 "48x33+$((SBX - 24))+$((SBY - 16))")" = 0 ] \
    || fail "the sound button stayed red"
[ $SOUND = 1 ] && start_recording again
xdotool mousemove $((CX + 450)) $((CY + 80)) click 1
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest again)" -gt 1000 ] || fail "a press was silent after the sound came on"; }
pass "the sound switch: off heard and red, a silent press; on silent and black, a press heard"

# --- The end, through the toolbar's question; the choices are kept. -----------------------------
click_toolbar "$DRAW" 9
BOX=$(wait_window "Malvora") || fail "the end button asked no question"
sleep 0.2
xdotool key Return
wait_exit "$APP" 100 || fail "Yes did not end the program"
IFS=, read -r r g b <<<"$COLOUR"
[ "$(setting Width)" = 30 ] && [ "$(setting Color)" = $((r + g * 256 + b * 65536)) ] \
    || fail "width and colour not kept: $(tr -d '\r' <"$INI")"
[ "$(setting Sound)" = -1 ] && [ "$(setting CShow)" = -1 ] || fail "sound or palette not kept: $(tr -d '\r' <"$INI")"
pass "the end button asked, Yes ended the program, and the width, colour, sound and palette were kept"
echo "6 passed, 0 failed"
