#!/usr/bin/env bash
# A parent sets the program up: another language by its flag, and every text on the screen
# follows; windows, width, sound, grid and preview size changed, the program ended through its
# question and started again exactly as it was left; a setting edited to a bad value gives the
# error dialog, which is answered with Ignore, and the program goes on.
source "$(dirname "$0")/lib.bash"
start_display
write_settings Sound=0

# Crops the rectangle $2 (WxH+X+Y on the screen) of a fresh screenshot into $WORK/$1.png.
grab() { import -window root "$WORK/screen.png"; convert "$WORK/screen.png" -crop "$2" +repage "$WORK/$1.png"; }
differ() { images_differ "$WORK/$1.png" "$WORK/$2.png"; }
# The texts of one language as they are seen: the logo, a toolbar tooltip and the help menu,
# each cut from the screen into $WORK/<part>-$1.png.
texts_seen() {
    window_geometry "$DRAW"
    grab "logo-$1" "560x70+$((X + 240))+$((Y + 10))"
    toolbar_button "$DRAW" 0
    xdotool mousemove $BX $BY; sleep 0.1; xdotool mousemove $((BX + 1)) $BY; sleep 1.5
    grab "tip-$1" "300x40+$((BX - 20))+$((BY + 10))"
    click_toolbar "$DRAW" 7
    sleep 0.5
    grab "menu-$1" "220x90+$BX+$BY"
    xdotool key Escape
    xdotool mousemove 1275 1020
    sleep 0.3
}

start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window 440 420) || fail "no lesson window"
PAL=$(wait_window "Palette") || fail "no palette"
sleep 0.8
texts_seen de
# The English flag on the toolbar panel: index 1 at (68, 234), 32 x 20.
window_geometry "$DRAW"
draw_layout "$WIDTH" "$HEIGHT"
xdotool mousemove $((X + PANEL_X + 68 + 16)) $((Y + PANEL_Y + 234 + 10)) click 1
for _ in $(seq 20); do [ "$(setting Sprache)" = 1 ] && break; sleep 0.05; done
[ "$(setting Sprache)" = 1 ] || fail "the English flag did not store the language at once"
sleep 0.3
texts_seen en
for part in logo tip menu; do
    differ "$part-de" "$part-en" || fail "the $part did not change with the language"
done
pass "the English flag: the language kept at once, and the logo, tooltips and help menu all changed"

# --- Everything changed, ended, started again: it comes back exactly as it was left. ---------
window_geometry "$PAL"; PX=$X; PY=$Y
xdotool mousemove $((PX + 10)) $((PY + 80)) mousedown 1
for i in 1 2 3 4 5; do xdotool mousemove $((PX + 10 - i * 10)) $((PY + 80 + i * 60)); sleep 0.05; done
xdotool mouseup 1
sleep 0.3
window_geometry "$PAL"
[ "$X,$Y" != "$PX,$PY" ] || fail "the palette did not move"
SX=$((X + 529)); SY=$((Y + 16))
xdotool mousemove $SX $((SY + 119)) mousedown 1
for y in 110 100 90; do xdotool mousemove $SX $((SY + y)); sleep 0.05; done
xdotool mouseup 1
window_geometry "$LESSON"; LX=$X; LY=$Y
xdotool mousemove $((LX + 5)) $((LY + 5)) mousedown 3
for i in 1 2 3 4 5; do xdotool mousemove $((LX + 5 + i * 30)) $((LY + 5 + i * 20)); sleep 0.05; done
xdotool mouseup 3
sleep 0.3
window_geometry "$LESSON"; LX=$X; LY=$Y
xdotool mousemove $((LX + 95 + 72 + 22)) $((LY + 316 + 48 + 16)) click 1 # grid off
sleep 0.2
xdotool mousemove $((LX + 95 + 128 + 22)) $((LY + 316 + 48 + 16)) click 1 # small preview
lesson_window 240 270 >/dev/null || fail "the preview did not become small"
click_toolbar "$DRAW" 6 # sound on
xdotool mousemove 1275 1020
sleep 0.5
import -window root "$WORK/left.png"
wmctrl -c "Malvora V"
wait_window "Malvora" >/dev/null || fail "closing asked no question"
sleep 0.2
xdotool key Return
wait_exit "$APP" 100 || fail "the program did not end"
for key in Sound Width Image Color PSize CShow Gitter Sprache CLeft CTop PLeft PTop; do
    [ -n "$(setting $key)" ] || fail "$key was not kept: $(tr -d '\r' <"$INI")"
done
[ "$(setting Sound)" = -1 ] && [ "$(setting Gitter)" = 0 ] && [ "$(setting PSize)" = 0 ] \
    && [ "$(setting Sprache)" = 1 ] && [ "$(setting Width)" != 5 ] \
    || fail "the options were not kept as left: $(tr -d '\r' <"$INI")"

start_program second
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not come back"
lesson_window 240 270 >/dev/null || fail "the small lesson window did not come back"
wait_window "Palette" >/dev/null || fail "the palette did not come back"
xdotool mousemove 1275 1020
sleep 1
import -window root "$WORK/again.png"
# The title bars may show another window active; everything below the top 20 rows must match.
convert "$WORK/left.png" -crop 1280x1004+0+20 +repage "$WORK/left-body.png"
convert "$WORK/again.png" -crop 1280x1004+0+20 +repage "$WORK/again-body.png"
d=$(compare -metric AE "$WORK/left-body.png" "$WORK/again-body.png" "$WORK/difference.png" 2>&1)
[ "$d" = 0 ] || fail "the program came back differently: $d pixels differ (difference.png)"
pass "every option and window place was kept, and the program came back exactly as it was left"
end_program || fail "the program did not end"

# --- A setting edited to a bad value: the error dialog, Ignore, and the program goes on. ------
sed -i 's/^Width=.*\r$/Width=fünf\r/' "$INI"
start_program third
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for a bad width"
[ -f "$DIST/malvora.EPT" ] || fail "no protocol beside the program"
# Every report is answered with "&Ignorieren   Ignore" in the last frame, at (136, 292) with
# 89 x 33 pixels. Without a width the palette's slider reports the value it is given too.
answered=0
while [ -n "$DLG" ] && [ $answered -lt 3 ]; do
    sleep 0.5
    window_geometry "$DLG"
    xdotool mousemove $((X + 180)) $((Y + 276 + 32)) click 1
    answered=$((answered + 1))
    sleep 0.5
    DLG=$(xdotool search --onlyvisible --name '^Fehler / Error! $' 2>/dev/null | head -1)
    [ -z "$DLG" ] && { sleep 3; DLG=$(xdotool search --onlyvisible --name '^Fehler / Error! $' 2>/dev/null | head -1); }
done
[ -z "$DLG" ] || fail "the error dialog keeps coming back after $answered answers"
DRAW=$(wait_window "Malvora V") || fail "the program did not go on after Ignore"
sleep 0.8
window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 160))
xdotool mousemove $((CX + 300)) $((CY + 300)) mousedown 1 mousemove $((CX + 350)) $((CY + 300)) \
    mousemove $((CX + 400)) $((CY + 300)) mouseup 1
sleep 0.3
import -window root "$WORK/goes-on.png"
[ "$(pixel "$WORK/goes-on.png" $((CX + 350)) $((CY + 300)))" = "0,0,0" ] || fail "no stroke after Ignore"
end_program || fail "the program did not end after Ignore"
[[ "$(setting Width)" =~ ^[0-9]+$ ]] || fail "the bad width was written back: $(setting Width)"
[ "$(grep -c '^F E H L E R' "$DIST/malvora.EPT")" = $answered ] || fail "not $answered reports in the protocol"
pass "a bad width gave the error dialog; after Ignore ($answered reports) the program went on, drew, and ended well"
echo "3 passed, 0 failed"
