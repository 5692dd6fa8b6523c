#!/usr/bin/env bash
# F11 puts the drawing window on the whole screen and back: the layout fills the screen, the
# lesson and palette windows stay above it, the drawing stays, and Ctrl+Z undoes from the keyboard.
source "$(dirname "$0")/lib.bash"
start_display
need xprop

mkdir -p "$(dirname "$INI")"
printf '[Optionen]\r\nCShow=-1\r\nPLeft=990\r\nPTop=0\r\n' >"$INI" # the lesson window off the stroke
start_program full
WIN=$(wait_window "Malvora V") || fail "the drawing window did not appear"
window_geometry "$WIN"
CX=$((X + 219)); CY=$((Y + 161))
xdotool mousemove $((CX + 60)) $((CY + 380)) mousedown 1 mousemove $((CX + 200)) $((CY + 380)) mouseup 1
xdotool mousemove $((CX + 300)) $((CY + 300))
shot_until drawn pixels_are "$WORK/drawn.png" 0,0,0 $((CX + 130)) $((CY + 380)) || fail "no stroke: $BAD"
xdotool windowactivate --sync "$WIN" 2>/dev/null
eventually focused "$WIN" || fail "the drawing window did not get the keyboard"
xdotool key F11
whole_screen() { window_geometry "$WIN" && [ "$X,$Y,$WIDTH,$HEIGHT" = "0,0,1280,1024" ]; }
eventually whole_screen || fail "F11 gave ${WIDTH}x$HEIGHT at $X,$Y, not the screen"
xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN || fail "the window is not full screen"
# Layout at 1280 x 1024: m = 38, canvas 1280 - 3m - 169 = 997 wide, 747.75 high, at (245, 238.25).
shot_until full pixels_are "$WORK/full.png" 255,255,255 1240 980 || fail "the canvas does not reach the bottom right: $BAD"
[ -n "${MALVORA_SHOTS:-}" ] && cp "$WORK/full.png" "$MALVORA_SHOTS/"
[ "$(pixel "$WORK/full.png" 1250 980)" != "255,255,255" ] || fail "the canvas reaches past its margin"
# The stroke drawn before is still there, relative to the canvas's top left.
[ "$(pixel "$WORK/full.png" $((245 + 130)) $((238 + 380)))" = "0,0,0" ] || fail "the stroke is gone in full screen"
# The lesson and the palette window are on top: their pixels are theirs, not the drawing window's.
pos_of() { local i=0; for id in $top_ids; do [ $((id)) = $(($1)) ] && { echo $i; return; }; i=$((i + 1)); done; echo 999; }
tools_above() {
    local stack id drawpos
    stack=$(xprop -root _NET_CLIENT_LIST_STACKING | tr -d ',' | cut -d'#' -f2)
    top_ids=""
    for id in $stack; do top_ids="$id $top_ids"; done
    drawpos=$(pos_of "$WIN")
    above=0
    for id in $(xdotool search --onlyvisible --class malvora); do
        [ $((id)) = $((WIN)) ] && continue
        xwininfo -id "$id" | grep -q 'Map State: IsViewable' || continue
        [ "$(pos_of "$id")" -lt "$drawpos" ] && above=$((above + 1))
    done
    [ "$above" -ge 2 ]
}
eventually tools_above || fail "only $above of the lesson and palette windows are above the full-screen window"
pass "F11 filled the screen, the canvas took its place in the layout and the tool windows stayed above"

xdotool key ctrl+z
shot_until undone pixels_are "$WORK/undone.png" 255,255,255 $((245 + 130)) $((238 + 380)) || fail "Ctrl+Z did not undo the stroke"
pass "Ctrl+Z undid the stroke"

xdotool key F11
eventually window_sized "$WIN" 829 624 || fail "F11 again gave ${WIDTH}x$HEIGHT, not the window as it was"
xprop -id "$WIN" _NET_WM_STATE | grep -q _NET_WM_STATE_FULLSCREEN && fail "the window is still full screen"
import -window root "$WORK/back.png"
pass "F11 again brought the window back to 829 x 624"
[ -n "${MALVORA_SHOTS:-}" ] && cp "$WORK"/full.png "$WORK"/back.png "$MALVORA_SHOTS"/
end_program || fail "the program did not end"
echo "3 passed, 0 failed"
