#!/usr/bin/env bash
# Every sound of a row is heard on a sink that rewinds, as the sound servers of desktops do:
# six clicks on the palette button of the toolbar, 3.1 s apart (each plays the toolbar's click
# and the palette's sound), are six sounds in the recording of the sink, however late the
# server plays them.
source "$(dirname "$0")/lib.bash"
start_display
start_soundserver || { echo "SKIP: no sound server here"; exit 77; }
write_settings Sound=-1
start_program app
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
wait_window Palette >/dev/null || fail "the palette did not appear"
# The sounds of the windows as they are loaded are over before the recording starts.
eventually not pactl list short sink-inputs 2>/dev/null | grep -q . || fail "the start-up sounds never ended"
start_recording row
for i in 1 2 3 4 5 6; do
    [ "$i" = 1 ] || sleep 3.1 # the time between the clicks is what is tested
    click_toolbar "$DRAW" 4
done
# The sounds in the recording: loud after at least 0.1 s below it.
sounds() {
    od -An -v -td2 -w2 "$REC_FILE" | awk '{v = $1 < 0 ? -$1 : $1
        if (v > 1000) { if (!seen || n - last > 2205) c++; seen = 1; last = n } n++}
        END {print c + 0}'
}
six() { [ "$(sounds)" -ge 6 ]; }
eventually six || fail "of six clicks $(sounds) were heard"
kill "$REC"; wait "$REC" 2>/dev/null
[ "$(sounds)" = 6 ] || fail "six clicks gave $(sounds) sounds"
end_program || fail "the program did not end"
pass "six clicks 3.1 s apart were six sounds on a sink that rewinds"
echo "1 passed, 0 failed"
