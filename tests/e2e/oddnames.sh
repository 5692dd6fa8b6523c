#!/usr/bin/env bash
# A program folder whose path holds bytes that are not UTF-8 starts like any other: its language
# files, its pictures folder (with a drawing whose name is not UTF-8 either) and its settings.
source "$(dirname "$0")/lib.bash"
start_display

ODD="$WORK/Zeichnen-$(printf '\xe9\xff')"
mv "$DIST" "$ODD"
DIST=$ODD
convert -size 40x30 xc:red "BMP3:$DIST/pics/Bild-$(printf '\xe4').bmp"
write_settings CShow=0 Sound=0
start_program odd
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear: $(cat "$WORK/odd.log")"
for _ in $(seq 60); do
    [ "$(xdotool search --onlyvisible --name '^Malvora V$' | wc -l)" = 1 ] && break
    sleep 0.1
done
xdotool search --onlyvisible --name '^Fehler / Error! $' >/dev/null \
    && fail "a failure was reported: $(cat "$DIST"/*.EPT 2>/dev/null)"
ls "$DIST"/*.EPT >/dev/null 2>&1 && fail "something was reported: $(cat "$DIST"/*.EPT)"
pass "a program folder whose name is not UTF-8 started without a report"

kill -s TERM $APP
wait_exit $APP 100 || fail "the program did not end"
grep -q '^Sound=0' "$INI" || fail "the options were not saved in the odd folder"
pass "the program ended and kept its options"
echo "2 passed, 0 failed"
