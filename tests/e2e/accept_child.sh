#!/usr/bin/env bash
# A child's first session, as it is seen and heard: the start window with its flags, then the
# drawing window; a stroke, a dot, undo and clear; a colour and a width picked in the palette
# and drawn with; the palette closed and brought back where it was; the sound switch, heard on a
# sound server of our own; the end through the toolbar and its question, the choices kept.
source "$(dirname "$0")/lib.bash"
start_display
SOUND=1
start_soundserver || { SOUND=0; echo "note: no sound server here; the sound checks are left out"; }

# --- The start window greets first, with its six flags; the drawing window follows. ---------
start_program child
start_seen() { START=$(window_of_size 356 329); }
eventually start_seen || fail "no start window"
seen=$(date +%s%N)
window_geometry "$START"
# The flags lie in two columns of three at (280, 232) on the start window, 32 apart, 24 down.
six_flags() {
    colours=$(for f in 0 1 2 3 4 5; do
        convert "$WORK/start.png" -crop "28x16+$((X + 282 + (f % 2) * 32))+$((Y + 234 + (f / 2) * 24))" \
            +repage -scale 1x1\! -format '%[pixel:p{0,0}]' info:; echo
    done | sort -u | wc -l)
    [ "$colours" = 6 ]
}
shot_until start six_flags || fail "the start window shows no six flags ($colours colours where they lie)"
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
shown=$(( ($(date +%s%N) - seen) / 1000000 ))
# The start window stays 2.5 s; it was seen a little after it came, and a busy machine may show
# the drawing window late, but never before 1.5 s nor after 15 s.
[ $shown -ge 1500 ] && [ $shown -lt 15000 ] || fail "the drawing window came after $shown ms"
PAL=$(wait_window "Palette") || fail "the palette did not come with the drawing window"
eventually not window_of_size 356 329 >/dev/null || fail "the start window stayed"
pass "the start window with its flags, then the drawing window after $shown ms"

# --- A stroke, a dot, undo, clear. ---------------------------------------------------------------
window_geometry "$DRAW"
DX=$X; DY=$Y; CX=$((X + 219)); CY=$((Y + 160))
[ $SOUND = 1 ] && start_recording press
xdotool mousemove $((CX + 100)) $((CY + 300)) mousedown 1
for i in $(seq 1 10); do xdotool mousemove $((CX + 100 + i * 20)) $((CY + 300)); done
xdotool mouseup 1
[ $SOUND = 1 ] && { heard press || fail "the press was silent"; }
xdotool mousemove $((CX + 400)) $((CY + 300)) click 1
xdotool mousemove $((CX + 500)) $((CY + 400))
shot_until drawn pixels_are "$WORK/drawn.png" 0,0,0 $((CX + 100)) $((CY + 300)) $((CX + 200)) $((CY + 300)) \
    $((CX + 300)) $((CY + 300)) $((CX + 400)) $((CY + 300)) \
    || fail "the stroke and the dot are not black on the canvas: $BAD"
[ "$(pixel "$WORK/drawn.png" $((CX + 350)) $((CY + 300)))" = "255,255,255" ] \
    || fail "the stroke and the dot are joined"
click_toolbar "$DRAW" 1
shot_until undone pixels_are "$WORK/undone.png" 255,255,255 $((CX + 400)) $((CY + 300)) || fail "undo left the dot"
[ "$(pixel "$WORK/undone.png" $((CX + 200)) $((CY + 300)))" = "0,0,0" ] || fail "undo took the stroke too"
click_toolbar "$DRAW" 1 # disabled now: a second undo changes nothing
# Clear leaves the canvas white, also after an undo. The program handles the clicks in turn: once
# the new stroke shows, the second undo has been handled.
xdotool mousemove $((CX + 100)) $((CY + 100)) mousedown 1 mousemove $((CX + 300)) $((CY + 100)) mouseup 1
shot_until undone2 pixels_are "$WORK/undone2.png" 0,0,0 $((CX + 200)) $((CY + 100)) || fail "no new stroke: $BAD"
[ "$(pixel "$WORK/undone2.png" $((CX + 200)) $((CY + 300)))" = "0,0,0" ] || fail "a second undo did something"
click_toolbar "$DRAW" 0
shot_until cleared pixels_are "$WORK/cleared.png" 255,255,255 $((CX + 200)) $((CY + 100)) || fail "clear left the new stroke"
[ "$(pixel "$WORK/cleared.png" $((CX + 200)) $((CY + 300)))" = "255,255,255" ] || fail "clear left what undo restored"
pass "a stroke (heard) and a dot; undo took the dot only, once; clear after it left the canvas white"

# --- A colour and a width from the palette, drawn with. -----------------------------------------
window_geometry "$PAL"
PX=$X; PY=$Y
import -window root "$WORK/palette.png"
# A left-button click, as a hand makes it, on a dark swatch of the bottom row; the colour is what
# the swatch shows. (A press on a swatch also starts moving the window, which the window manager
# ends at the release: a press and release sent together would leave the window on the pointer.)
COLOUR=$(pixel "$WORK/palette.png" $((PX + 290)) $((PY + 140)))
# The release comes once the palette shows the colour: the press has been handled and the
# window manager asked to take the move over.
xdotool mousemove $((PX + 290)) $((PY + 140)) mousedown 1
shot_until picked pixels_are "$WORK/picked.png" "$COLOUR" $((PX + 580)) $((PY + 68)) \
    || fail "the palette shows $BAD as the colour, not $COLOUR"
xdotool mouseup 1
window_geometry "$PAL"
[ "$X,$Y" = "$PX,$PY" ] || fail "a click on a swatch moved the palette to $X,$Y"
# The slider at (520, 16): the knob's top lies at 121 - 121 (width - 1) / 49; from width 5 to 30.
SX=$((PX + 529)); SY=$((PY + 16))
xdotool mousemove $SX $((SY + 111 + 8)) mousedown 1
for y in 100 80 70 60 57; do xdotool mousemove $SX $((SY + y)); done
xdotool mouseup 1
# The program handles the drag before the stroke that follows it.
xdotool mousemove $((CX + 100)) $((CY + 200)) mousedown 1 mousemove $((CX + 200)) $((CY + 200)) \
    mousemove $((CX + 300)) $((CY + 200)) mouseup 1
shot_until coloured pixels_are "$WORK/coloured.png" "$COLOUR" $((CX + 200)) $((CY + 200)) \
    || fail "the stroke is not $COLOUR: $BAD"
stroke_is "$WORK/coloured.png" $((CX + 200)) $((CY + 200)) "$COLOUR" 30
pass "a colour and the width 30 picked in the palette, and the next stroke has both"

xdotool mousemove $((PX + 580)) $((PY + 132)) click 1
eventually not shown Palette || fail "the palette's close button left it on the screen"
click_toolbar "$DRAW" 4
PAL=$(wait_window "Palette") || fail "the palette button did not bring the palette back"
eventually window_at "$PAL" "$PX" "$PY" || fail "the palette came back at $X,$Y, not $PX,$PY"
pass "the palette closed, and came back where it was"

# --- The sound switch: off is heard, then silence; on is silent, then heard again. -------------
toolbar_button "$DRAW" 6
SBX=$BX; SBY=$BY
[ $SOUND = 1 ] && start_recording off
xdotool mousemove $SBX $SBY click 1
[ $SOUND = 1 ] && { heard off || fail "switching the sound off was not heard"; }
xdotool mousemove $((CX + 500)) $((CY + 100))
red_symbol() { [ "$(count_colour "$WORK/$1.png" 255,0,0 "48x33+$((SBX - 24))+$((SBY - 16))")" "$2" "$3" ]; }
shot_until soundoff red_symbol soundoff -gt 20 || fail "the sound button's symbol is not red while the sound is off"
# A silence is heard for a second of recording from the moment the press has been handled (its
# dot shows).
[ $SOUND = 1 ] && start_recording silent
xdotool mousemove $((CX + 450)) $((CY + 50)) click 1
shot_until silentdot pixels_are "$WORK/silentdot.png" "$COLOUR" $((CX + 450)) $((CY + 50)) || fail "the press drew no dot: $BAD"
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest silent)" -lt 100 ] || fail "a press made a sound with the sound off"; }
[ $SOUND = 1 ] && start_recording on
xdotool mousemove $SBX $SBY click 1
xdotool mousemove $((CX + 500)) $((CY + 100))
shot_until soundon red_symbol soundon = 0 || fail "the sound button stayed red"
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest on)" -lt 100 ] || fail "switching the sound on was heard"; }
[ $SOUND = 1 ] && start_recording again
xdotool mousemove $((CX + 450)) $((CY + 80)) click 1
[ $SOUND = 1 ] && { heard again || fail "a press was silent after the sound came on"; }
pass "the sound switch: off heard and red, a silent press; on silent and black, a press heard"

# --- The end, through the toolbar's question; the choices are kept. -----------------------------
click_toolbar "$DRAW" 9
wait_window "Malvora" >/dev/null || fail "the end button asked no question"
answer_question Return || fail "Yes did not end the program"
IFS=, read -r r g b <<<"$COLOUR"
[ "$(setting Width)" = 30 ] && [ "$(setting Color)" = $((r + g * 256 + b * 65536)) ] \
    || fail "width and colour not kept: $(tr -d '\r' <"$INI")"
[ "$(setting Sound)" = -1 ] && [ "$(setting CShow)" = -1 ] || fail "sound or palette not kept: $(tr -d '\r' <"$INI")"
pass "the end button asked, Yes ended the program, and the width, colour, sound and palette were kept"
echo "6 passed, 0 failed"
