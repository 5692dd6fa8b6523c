#!/usr/bin/env bash
# The error protocol beside the real program: a bad setting is reported, its protocol is in the
# .EPT file before anyone answers, and Save writes the .ERR file after the confirmation.
source "$(dirname "$0")/lib.bash"
start_display
mkdir -p "$(dirname "$INI")"
printf '[Optionen]\nWidth=abc\nSound=0\n' >"$INI"

start_program protocol
DLG=$(wait_window "Fehler / Error! ") || fail "no error dialog for Width=abc"
eventually focused "$DLG" || fail "the error dialog did not get the focus"
window_geometry "$DLG"
EPT="$DIST/malvora.EPT"
[ -f "$EPT" ] || fail "no protocol beside the program while the dialog shows"
[ "$(tr -cd '\r' <"$EPT" | wc -c)" = 19 ] && [ "$(wc -l <"$EPT")" = 19 ] \
    || fail "the protocol is not 18 lines and an empty one, each ended by CR LF: $(cat -A "$EPT")"
tr -d '\r' <"$EPT" >"$WORK/ept.txt"
grep -qx '          Modul:	Allgemein' "$WORK/ept.txt" || fail "no module line: $(cat "$WORK/ept.txt")"
grep -qx '          Prozedur / procedure:	LoadConfig' "$WORK/ept.txt" || fail "no procedure line"
grep -qx '          Plattform/Environment:	Linux' "$WORK/ept.txt" || fail "no platform line"
grep -qE '^          Datum/Uhrzeit \(Date/Time\):	[01][0-9]-[0-3][0-9]-20[0-9]{2} / [0-2][0-9]:[0-5][0-9]:[0-5][0-9]$' \
    "$WORK/ept.txt" || fail "no date line as month-day-year / hours:minutes:seconds"
[ "$(tail -n 2 "$WORK/ept.txt" | head -1)" = "$(printf '%.0s-' $(seq 70))" ] \
    || fail "the protocol does not end with its line of 70 hyphens"
pass "the report's protocol lies beside the program before the dialog is answered"

# "&Speichern/Save" in the protocol frame, at (136, 235) with 89 x 33 pixels.
xdotool mousemove $((X + 180)) $((Y + 219 + 32)) click 1
eventually test -f "$DIST/malvora.ERR" || fail "Save wrote no .ERR file"
BOX=$(wait_window "Malvora V") || fail "no confirmation after Save"
import -window root "$WORK/saved.png"
eventually focused "$BOX" || fail "the confirmation did not get the keyboard"
xdotool key Return
confirmed() { ! xwininfo -id "$BOX" 2>/dev/null | grep -q IsViewable; }
eventually confirmed || fail "Return did not close the confirmation"
tr -d '\r' <"$DIST/malvora.ERR" >"$WORK/err.txt"
diff <(grep -v '^          Datum' "$WORK/err.txt") <(grep -v '^          Datum' "$WORK/ept.txt") \
    || fail "the saved protocol differs from the logged one"
kill -0 $APP 2>/dev/null || fail "the program ended after Save"
pass "Save wrote the protocol beside the program and the dialog stayed open"

# "&Beenden       End" in the last frame.
xdotool mousemove $((X + 420)) $((Y + 276 + 32)) click 1
wait_exit $APP || fail "End did not end the program"
[ "$(grep -c '^F E H L E R' "$WORK/ept.txt")" = 1 ] || fail "more than one protocol was logged"
pass "End ended the program with one protocol logged"
