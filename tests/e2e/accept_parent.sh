#!/usr/bin/env bash
# A parent sets the program up: another language by its flag, and every text on the screen
# follows; windows, width, sound, grid and preview size changed, the program ended through its
# question and started again exactly as it was left; a setting edited to a bad value gives the
# error dialog, which is answered with Ignore, and the program goes on.
source "$(dirname "$0")/lib.bash"
start_display
write_settings Sound=0

# Crops the rectangle $2 (WxH+X+Y on the screen) of a fresh screenshot into $WORK/$1.png.
differ() { images_differ "$WORK/$1.png" "$WORK/$2.png"; }
# The texts of one language as they are seen: the logo, a toolbar tooltip and the help menu,
# each cut from the screen into $WORK/<part>-$1.png; each has changed from the language $2's
# when that is given.
texts_seen() {
    window_geometry "$DRAW"
    local logo="560x70+$((X + 240))+$((Y + 10))"
    if [ -n "${2:-}" ]; then
        grab_until "logo-$1" "$logo" "logo-$2" || fail "the logo did not change with the language"
    else
        # The logo is drawn (many colours) and has settled.
        logo_drawn() {
            grab "logo-$1" "$logo" && grab "logo-$1-next" "$logo" && ! differ "logo-$1" "logo-$1-next" &&
                [ "$(convert "$WORK/logo-$1.png" -unique-colors -format '%w' info:)" -gt 20 ]
        }
        eventually logo_drawn "$1" || fail "the drawing window shows no logo"
    fi
    toolbar_button "$DRAW" 0
    # Below the button, whose own look changes under the pointer.
    local tip="300x40+$((BX - 20))+$((BY + 17))" menu
    grab "untipped-$1" "$tip"
    xdotool mousemove $BX $BY; xdotool mousemove $((BX + 1)) $BY
    grab_until "tip-$1" "$tip" "untipped-$1" || fail "no tooltip came"
    # The tooltip goes with the pointer; then the help menu opens over the same place.
    xdotool mousemove 1275 1020
    grab_until "gone-$1" "$tip" "untipped-$1" same || fail "the tooltip did not go"
    toolbar_button "$DRAW" 7
    menu="220x90+$BX+$BY"
    grab "closed-$1" "$menu"
    click_toolbar "$DRAW" 7
    grab_until "menu-$1" "$menu" "closed-$1" || fail "the help menu did not open"
    xdotool key Escape
    xdotool mousemove 1275 1020
    grab_until "shut-$1" "$menu" "closed-$1" same || fail "Escape did not close the help menu"
}

start_program first
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
LESSON=$(lesson_window 440 420) || fail "no lesson window"
PAL=$(wait_window "Palette") || fail "no palette"
texts_seen de
# The English flag on the toolbar panel: index 1 at (68, 234), 32 x 20.
window_geometry "$DRAW"
draw_layout "$WIDTH" "$HEIGHT"
xdotool mousemove $((X + PANEL_X + 68 + 16)) $((Y + PANEL_Y + 234 + 10)) click 1
english() { [ "$(setting Sprache)" = 1 ]; }
eventually english || fail "the English flag did not store the language at once"
texts_seen en de
for part in logo tip menu; do
    differ "$part-de" "$part-en" || fail "the $part did not change with the language"
done
pass "the English flag: the language kept at once, and the logo, tooltips and help menu all changed"

# --- Everything changed, ended, started again: it comes back exactly as it was left. ---------
window_geometry "$PAL"; PX=$X; PY=$Y
drag_window "$PAL" $((PX + 10)) $((PY + 80)) -50 300 || fail "the palette did not move: it is at $X,$Y"
SX=$((X + 529)); SY=$((Y + 16))
xdotool mousemove $SX $((SY + 119)) mousedown 1
for y in 110 100 90; do xdotool mousemove $SX $((SY + y)); done
xdotool mouseup 1
window_geometry "$LESSON"; LX=$X; LY=$Y
drag_window "$LESSON" $((LX + 5)) $((LY + 5)) 150 100 3 || fail "the lesson window did not move: it is at $X,$Y"
LX=$X; LY=$Y
xdotool mousemove $((LX + 95 + 72 + 22)) $((LY + 316 + 48 + 16)) click 1 # grid off
xdotool mousemove $((LX + 95 + 128 + 22)) $((LY + 316 + 48 + 16)) click 1 # small preview
lesson_window 240 270 >/dev/null || fail "the preview did not become small"
toolbar_button "$DRAW" 6
SBX=$BX; SBY=$BY
click_toolbar "$DRAW" 6 # sound on
xdotool mousemove 1275 1020
# The sound button's symbol turns from red to black, and then nothing changes any more.
sound_on_shown() { [ "$(count_colour "$WORK/left.png" 255,0,0 "48x33+$((SBX - 24))+$((SBY - 16))")" = 0 ]; }
settled() { import -window root "$WORK/left-next.png" && ! images_differ "$WORK/left.png" "$WORK/left-next.png"; }
shot_until left sound_on_shown settled || fail "the sound button stayed red"
wmctrl -c "Malvora V"
wait_window "Malvora" >/dev/null || fail "closing asked no question"
answer_question Return || fail "the program did not end"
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
# The title bars may show another window active; everything below the top 20 rows must match.
convert "$WORK/left.png" -crop 1280x1004+0+20 +repage "$WORK/left-body.png"
as_left() {
    convert "$WORK/again.png" -crop 1280x1004+0+20 +repage "$WORK/again-body.png"
    d=$(compare -metric AE "$WORK/left-body.png" "$WORK/again-body.png" "$WORK/difference.png" 2>&1)
    [ "$d" = 0 ]
}
shot_until again as_left || fail "the program came back differently: $d pixels differ (difference.png)"
pass "every option and window place was kept, and the program came back exactly as it was left"
end_program || fail "the program did not end"

# --- A setting edited to a bad value: the error dialog, Ignore, and the program goes on. ------
sed -i 's/^Width=.*\r$/Width=fünf\r/' "$INI"
start_program third
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for a bad width"
[ -f "$DIST/malvora.EPT" ] || fail "no protocol beside the program"
# Every report is answered with "&Ignorieren   Ignore" in the last frame, at (136, 292) with
# 89 x 33 pixels. Without a width the palette's slider reports the value it is given too.
# Each report is in the protocol before its dialog shows; after an answer either the next report
# comes or the start goes on as far as the palette.
reports() { grep -c '^F E H L E R' "$DIST/malvora.EPT" 2>/dev/null; }
answered_or_next() { [ "$(reports)" -gt $answered ] || ! xwininfo -id "$DLG" 2>/dev/null | grep -q IsViewable; }
next_report() {
    DLG=$(xdotool search --onlyvisible --name '^Fehler / Error! $' 2>/dev/null | head -1)
    [ -n "$DLG" ] || shown Palette
}
answered=0
while [ -n "$DLG" ]; do
    [ $answered -lt 3 ] || fail "the error dialog keeps coming back after $answered answers"
    eventually focused "$DLG" || fail "the error dialog did not get the focus"
    window_geometry "$DLG"
    xdotool mousemove $((X + 180)) $((Y + 276 + 32)) click 1
    eventually answered_or_next || fail "Ignore did not close the error dialog"
    answered=$((answered + 1))
    eventually next_report || fail "after $answered answers neither another report nor the palette came"
done
DRAW=$(wait_window "Malvora V") || fail "the program did not go on after Ignore"
window_geometry "$DRAW"
CX=$((X + 219)); CY=$((Y + 160))
xdotool mousemove $((CX + 300)) $((CY + 300)) mousedown 1 mousemove $((CX + 350)) $((CY + 300)) \
    mousemove $((CX + 400)) $((CY + 300)) mouseup 1
shot_until goes-on pixels_are "$WORK/goes-on.png" 0,0,0 $((CX + 350)) $((CY + 300)) || fail "no stroke after Ignore"
end_program || fail "the program did not end after Ignore"
[[ "$(setting Width)" =~ ^[0-9]+$ ]] || fail "the bad width was written back: $(setting Width)"
[ "$(grep -c '^F E H L E R' "$DIST/malvora.EPT")" = $answered ] || fail "not $answered reports in the protocol"
pass "a bad width gave the error dialog; after Ignore ($answered reports) the program went on, drew, and ended well"
echo "3 passed, 0 failed"
