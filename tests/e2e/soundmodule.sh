#!/usr/bin/env bash
# The sound player is a module that the program maps only from its first sound: idle with the
# sound off, neither Qt Multimedia (with Qt Network and Kerberos behind it), nor the PulseAudio
# client, nor libsndfile is in the program's memory, nor after the sound is switched on (which is
# silent); the first press on the canvas then loads the module beside the program and is heard.
# (With the sound on from the start, the lesson window's sound as it is loaded with the drawing
# window is the first.) A copy of the program without the module starts and runs as always,
# silent, and says once why.
source "$(dirname "$0")/lib.bash"
need readelf
start_display
SOUND=1
start_soundserver || { SOUND=0; echo "note: no sound server here; the sounds are not listened for"; }

readelf -d "$DIST/malvora" | grep -E 'NEEDED.*(Multimedia|Network|sndfile|pulse)' \
    && fail "the program needs the sound support itself"
for library in libQt6Multimedia libsndfile; do
    readelf -d "$DIST/malvorasound.so" | grep -q "NEEDED.*$library" \
        || fail "the module does not carry $library"
done
pass "the program needs no sound support of its own; the module does"

# The program's maps: lines of the libraries matching $1.
mapped() { grep -E "$1" "/proc/$APP/maps"; }
SOUNDING='libQt6Multimedia|libQt6Network|libpulse|libsndfile|libkrb5|malvorasound'

# A press on the canvas of drawing window $1 at ($2, $3) of the canvas, once its dot shows: the
# press has been handled, its sound started.
press_canvas() {
    window_geometry "$1"
    local x=$((X + 219 + $2)) y=$((Y + 160 + $3))
    xdotool mousemove $x $y click 1
    shot_until "dot-$2-$3" pixels_are "$WORK/dot-$2-$3.png" 0,0,0 $x $y
}

write_settings Sound=0
start_program with
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
wait_window Palette >/dev/null || fail "the palette did not appear"
mapped "$SOUNDING" && fail "the idle program maps the sound support: $(mapped "$SOUNDING")"
# The sound switch on: silent, its symbol no longer red.
toolbar_button "$DRAW" 6
red_symbol() { [ "$(count_colour "$WORK/switch.png" 255,0,0 "48x33+$((BX - 24))+$((BY - 16))")" "$@" ]; }
shot_until switch red_symbol -gt 20 || fail "the sound button's symbol is not red while the sound is off"
xdotool mousemove $BX $BY click 1 mousemove $((BX + 300)) $((BY + 200))
shot_until switch red_symbol = 0 || fail "the sound button stayed red"
mapped "$SOUNDING" && fail "switching the sound on loaded the sound support: $(mapped "$SOUNDING")"
[ $SOUND = 1 ] && start_recording first
press_canvas "$DRAW" 100 100 || fail "the first press drew no dot: $BAD"
mapped "$DIST/malvorasound.so" >/dev/null || fail "the first sound did not load the module beside the program"
mapped libQt6Multimedia >/dev/null || fail "the module's Qt Multimedia is not mapped"
[ $SOUND = 1 ] && { heard first || fail "the first press was silent"; }
[ $SOUND = 1 ] && start_recording second
press_canvas "$DRAW" 200 100 || fail "the second press drew no dot: $BAD"
[ $SOUND = 1 ] && { heard second || fail "the second press was silent"; }
grep -q "Sounds are not available" "$WORK/with.log" && fail "the module did not load: $(cat "$WORK/with.log")"
end_program || fail "the program did not end"
pass "idle and after the switch on, nothing of the sound support was mapped; the first press loaded the module beside the program$([ $SOUND = 1 ] && echo ", and both presses were heard")"

# Without the module, with the sound on from the start: the lesson window's sound and the
# palette's as they are loaded with the drawing window are the first.
mv "$DIST/malvorasound.so" "$WORK/"
write_settings Sound=-1
start_program without
DRAW=$(wait_window "Malvora V") || fail "without the module the drawing window did not appear"
wait_window Palette >/dev/null || fail "without the module the palette did not appear"
said() { [ "$(grep -c "Sounds are not available" "$WORK/without.log")" = "$1" ]; }
eventually said 1 || fail "no word of the missing module: $(cat "$WORK/without.log")"
grep -q "malvorasound.so is missing" "$WORK/without.log" || fail "the reason names no file: $(cat "$WORK/without.log")"
[ $SOUND = 1 ] && start_recording without
press_canvas "$DRAW" 100 100 || fail "without the module the press drew no dot: $BAD"
press_canvas "$DRAW" 200 100 || fail "without the module the second press drew no dot: $BAD"
[ $SOUND = 1 ] && { stop_recording; [ "$(loudest without)" -lt 100 ] || fail "without the module something was heard"; }
said 1 || fail "the missing module was said more than once: $(cat "$WORK/without.log")"
mapped "$SOUNDING" && fail "a failed load left the sound support mapped: $(mapped "$SOUNDING")"
kill -0 "$APP" 2>/dev/null || fail "the program ended without its module"
end_program || fail "the program without its module did not end"
pass "without the module the program runs silently, and says once that the sounds are not available"
echo "3 passed, 0 failed"
