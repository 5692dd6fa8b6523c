#!/usr/bin/env bash
# The end of a session from outside: SIGTERM, SIGHUP and SIGINT end the program as the end
# question's Yes does (options saved, the guard given up, status 0), without asking, also while
# a modal dialog is open (options start-up had not read yet stay as they are in the file); losing the display saves the options too. Without any display the
# program says so in one line and ends with status 1. A stored language that names no language
# file is reported once and the program goes on in German.
source "$(dirname "$0")/lib.bash"

out=$(env -u DISPLAY -u WAYLAND_DISPLAY QT_QPA_PLATFORM= timeout 20 "$DIST/malvora" 2>&1)
code=$?
[ $code = 1 ] || fail "without a display the program ended with status $code: $out"
[ "$(printf '%s\n' "$out" | wc -l)" = 1 ] || fail "without a display it said more than one line: $out"
pass "without a display: one line ($out) and status 1"

start_display
GUARD="$XDG_RUNTIME_DIR/Malvora V.lock"

# Starts the program with sound on and waits for its drawing window; DRAW is its id.
start_drawing() {
    write_settings Sound=-1 CShow=0 "$@"
    start_program "$1"
    DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
    eventually one_drawing_window || fail "not one drawing window"
}
one_drawing_window() { [ "$(xdotool search --onlyvisible --name '^Malvora V$' | wc -l)" = 1 ]; }

# Switches the sound off with toolbar button 6 and waits until the button shows it.
sound_off() {
    toolbar_button "$DRAW" 6
    import -window root -crop 40x25+$((BX - 20))+$((BY - 12)) "$WORK/on.png"
    xdotool mousemove $BX $BY click 1
    changed() {
        import -window root -crop 40x25+$((BX - 20))+$((BY - 12)) "$WORK/off.png" &&
            images_differ "$WORK/on.png" "$WORK/off.png"
    }
    eventually changed || fail "the sound button did not change"
}

# Waits for the program to end after signal $1; checks status 0, the options (the keys given
# after the signal, all of them when none are given) and the guard.
ended_saving() {
    local sig=$1
    shift
    [ $# -gt 0 ] || set -- Width Image Color PSize CShow Gitter
    wait_exit "$APP" 100 || fail "SIG$sig did not end the program"
    wait "$APP"
    code=$?
    [ $code = 0 ] || fail "after SIG$sig the program ended with status $code"
    [ "$(setting Sound)" = 0 ] || fail "after SIG$sig the sound switch was not saved: $(tr -d '\r' <"$INI")"
    for key in "$@"; do
        grep -q "^$key=" "$INI" || fail "after SIG$sig $key was not saved: $(tr -d '\r' <"$INI")"
    done
    [ -e "$GUARD" ] && fail "after SIG$sig the guard file was left behind"
    return 0
}

for sig in TERM HUP INT; do
    start_drawing "sig$sig"
    sound_off
    kill -s $sig $APP
    ended_saving $sig
    pass "SIG$sig ended the program with its options saved"
done

# An error dialog open at start (a colour that is no number): SIGTERM ends the program there.
write_settings Sound=0 Color=abc
start_program dialog
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for Color=abc"
kill -s TERM $APP
# The options read before the colour are saved; those after it, not read yet, stay absent.
ended_saving TERM Width Image Color
[ "$(setting Color)" = 0 ] || fail "the bad colour was not replaced by the default: $(setting Color)"
grep -qE "^(PSize|CShow|Gitter)=" "$INI" && fail "options not read yet were written: $(tr -d '\r' <"$INI")"
pass "SIGTERM while the error dialog was open ended the program with its options saved"

# A report at start with options after the reported one (a lesson that is no number): SIGTERM
# saves what start-up had read and leaves the options it had not read as they stand, so the next
# start reports nothing.
write_settings Sound=0 Image=abc Width=7 Color=255 PSize=0 CShow=0 Gitter=0
start_program unread
wait_window "Fehler / Error! " >/dev/null || fail "no error dialog for Image=abc"
kill -s TERM $APP
ended_saving TERM
kept=$(printf '%s\n' "[Optionen]" Sound=0 Image=1 Width=7 Color=255 PSize=0 CShow=0 Gitter=0)
[ "$(tr -d '\r' <"$INI")" = "$kept" ] || fail "options not read were overwritten: $(tr -d '\r' <"$INI")"
rm -f "$DIST"/*.EPT
start_program unread-next
wait_window "Malvora V" >/dev/null || fail "the next start did not reach the drawing window"
ls "$DIST"/*.EPT >/dev/null 2>&1 && fail "the next start reported: $(cat "$DIST"/*.EPT)"
kill -s TERM $APP
wait_exit "$APP" 100 || fail "SIGTERM did not end the next start"
pass "SIGTERM at a report of start-up kept the options not yet read; the next start was clean"

# The name box of the save command open.
start_drawing namebox
sound_off
click_toolbar "$DRAW" 3
wait_window "$(grep -a '^0133=' "$DIST/deutsch.lng" | cut -d= -f2- | tr -d '\r')" >/dev/null \
    || fail "the name box did not open"
kill -s INT $APP
ended_saving INT
pass "SIGINT while the name box was open ended the program with its options saved"

# A language index that names no language file (9999 is reduced to 9): one report, then German.
write_settings Sprache=9999
rm -f "$DIST"/*.EPT
start_program language
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for Sprache=9999"
eventually focused "$DLG" || fail "the error dialog did not get the focus"
window_geometry "$DLG"
xdotool mousemove $((X + 136 + 44)) $((Y + 276 + 32)) click 1 # Ignore
DRAW=$(wait_window "Malvora V") || fail "the program did not go on after Ignore"
eventually one_drawing_window || fail "not one drawing window"
xdotool search --onlyvisible --name '^Fehler / Error! $' >/dev/null && fail "a second report came"
kill -0 $APP 2>/dev/null || fail "the program died after the report"
[ "$(setting Sprache)" = 0 ] || fail "Sprache is $(setting Sprache), not 0"
[ "$(grep -c 'Prozedur / procedure:' "$DIST"/*.EPT)" = 1 ] || fail "not one report: $(cat "$DIST"/*.EPT)"
kill -s TERM $APP
wait_exit "$APP" 100 || fail "SIGTERM did not end the program"
pass "Sprache=9999 was reported once; the start window closed, German was stored"

# The display lost: the X server ends under the running program.
start_drawing display
sound_off
kill "$XSERVER"
wait_exit "$APP" 100 || fail "the program did not end when its display went"
[ "$(setting Sound)" = 0 ] || fail "losing the display lost the sound switch: $(tr -d '\r' <"$INI") $(cat "$WORK/display.log")"
pass "losing the display ended the program with its options saved"
echo "9 passed, 0 failed"
