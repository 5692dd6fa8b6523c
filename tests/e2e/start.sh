#!/usr/bin/env bash
# The start window greets first: flags, the language chosen there, the drawing window after
# 2.5 seconds, once. Then the help menu: the help page and the e-mail go to the desktop's opener,
# the about window stays until OK and shows no flags.
source "$(dirname "$0")/lib.bash"
start_display

# The desktop's opener is a stand-in that notes what it was asked to open.
mkdir -p "$WORK/bin"
printf '#!/bin/sh\necho "$@" >> "%s"\n' "$WORK/opened.log" > "$WORK/bin/xdg-open"
chmod +x "$WORK/bin/xdg-open"
export PATH="$WORK/bin:$PATH"

# Prints the id of the program's visible window of 356 x 329 pixels, if there is one.
start_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
        window_geometry "$id" || continue
        [ "$WIDTH" = 356 ] && [ "$HEIGHT" = 329 ] && { echo "$id"; return 0; }
    done
    return 1
}
wait_start_window() {
    for _ in $(seq 100); do start_window && return 0; sleep 0.05; done
    return 1
}
drawing_windows() { xdotool search --onlyvisible --name '^Malvora V$' 2>/dev/null | wc -l; }

start_program first
START=$(wait_start_window) || fail "no start window"
seen=$(date +%s%N)
[ "$(drawing_windows)" = 0 ] || fail "the drawing window is shown together with the start window"
window_geometry "$START"
SX=$X; SY=$Y
[ $SX = $(((1280 - 356) / 2)) ] && [ $SY = $(((1024 - 329) / 2)) ] || fail "start window at $SX,$SY"
import -window root "$WORK/start.png"
flag_start=$(pixel "$WORK/start.png" $((SX + 312 + 16)) $((SY + 232 + 3)))
pass "the start window appears first, centred, with the drawing window hidden"

xdotool mousemove $((SX + 312 + 16)) $((SY + 232 + 10)) click 1
for _ in $(seq 20); do grep -q '^Sprache=1' "$INI" 2>/dev/null && break; sleep 0.05; done
grep -q '^Sprache=1' "$INI" || fail "the English flag did not store the language"
[ "$(drawing_windows)" = 0 ] || fail "a flag click showed the drawing window"
pass "the English flag on the start window stores the language at once"

DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
shown=$(( ($(date +%s%N) - seen) / 1000000 ))
[ $shown -ge 2000 ] && [ $shown -lt 6000 ] || fail "the drawing window appeared after $shown ms"
sleep 0.3
start_window >/dev/null && fail "the start window is still open"
sleep 1
[ "$(drawing_windows)" = 1 ] || fail "$(drawing_windows) drawing windows"
pass "the start window closed itself and the drawing window appeared once after $shown ms"

window_geometry "$DRAW"
DX=$X; DY=$Y
import -window root "$WORK/drawing-en.png"
# The help button: toolbar button 7 on the panel at (25, 297), the button at (88, 144).
help_menu() {
    xdotool mousemove $((DX + 25 + 88 + 24)) $((DY + 297 + 144 + 16)) click 1
    sleep 0.5
    xdotool key --delay 100 "$@"
    sleep 0.5
}
help_menu Down Return
for _ in $(seq 40); do [ -s "$WORK/opened.log" ] && break; sleep 0.05; done
grep -q "^file://.*/Malvora.html#en$" "$WORK/opened.log" \
    || fail "help did not open the help page: $(cat "$WORK/opened.log" 2>/dev/null)"
[ -e "$DIST/Malvora.html" ] || fail "no help page beside the program"
help_menu Down Down Return
for _ in $(seq 40); do grep -q mailto "$WORK/opened.log" && break; sleep 0.05; done
grep -q "^mailto:.*@.*?Subject=Malvora%20V$" "$WORK/opened.log" \
    || fail "e-mail did not open a mailto address: $(cat "$WORK/opened.log")"
pass "the help item opened the help page at the English section, the e-mail item $(grep mailto "$WORK/opened.log")"

help_menu Up Return
ABOUT=$(wait_start_window) || fail "no about window"
window_geometry "$ABOUT"
AX=$X; AY=$Y
import -window root "$WORK/about.png"
[ "$(pixel "$WORK/about.png" $((AX + 312 + 16)) $((AY + 232 + 3)))" != "$flag_start" ] \
    || fail "the about window shows the English flag"
sleep 3
start_window >/dev/null || fail "the about window closed by itself"
xdotool mousemove $((AX + 184 + 30)) $((AY + 264 + 14)) click 1
for _ in $(seq 40); do start_window >/dev/null || break; sleep 0.05; done
start_window >/dev/null && fail "OK did not close the about window"
sleep 0.5
[ "$(drawing_windows)" = 1 ] || fail "closing the about window changed the drawing window"
pass "the about window had no flags, stayed open until OK, and left the drawing window as it was"

end_program || fail "the program did not end"
echo "5 passed, 0 failed"
