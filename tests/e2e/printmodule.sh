#!/usr/bin/env bash
# The print support is a module that the program maps only when it prints: idle, neither Qt's
# print support nor CUPS is in the program's memory; the first print loads the module beside the
# program. A copy of the program without the module starts and runs as always, and its print
# command is reported as a printer error (482), as where no printer is installed.
source "$(dirname "$0")/lib.bash"
need readelf
start_display
# No print server: the no-printer case, whatever this machine has.
export CUPS_SERVER=$WORK/no-cups.sock
write_settings CShow=0 Sound=0

for binary in "$DIST/malvora"; do
    readelf -d "$binary" | grep -E 'NEEDED.*(PrintSupport|cups)' && fail "$binary needs the print support"
done
readelf -d "$DIST/malvoraprint.so" | grep -q 'NEEDED.*libQt6PrintSupport' \
    || fail "the module does not carry the print support"
pass "the program needs no print support of its own; the module does"

# The program's maps: lines of the libraries matching $1.
mapped() { grep -E "$1" "/proc/$APP/maps"; }
PRINTING='libQt6PrintSupport|libcups|malvoraprint'

# The print button, the report that follows: the print command's printer error, answered with
# Cancel; the program goes on.
print_fails() {
    print_reported "$DRAW" || fail "$1: no report for the print, or it did not close"
    tr -d '\r' <"$DIST/malvora.EPT" >"$WORK/ept.txt"
    grep -q '	482' "$WORK/ept.txt" && grep -qx '          Prozedur / procedure:	vbeButton_Click' "$WORK/ept.txt" \
        || fail "$1: the report is not the print command's printer error: $(cat "$WORK/ept.txt")"
    kill -0 "$APP" 2>/dev/null || fail "$1: the program ended after the report"
    rm -f "$DIST/malvora.EPT"
}

mv "$DIST/malvoraprint.so" "$WORK/"
start_program without
DRAW=$(wait_window "Malvora V") || fail "without the module the drawing window did not appear"
mapped "$PRINTING" && fail "the idle program maps the print support"
print_fails "without the module"
grep -q "Printing is not available" "$WORK/without.log" || fail "no word of the missing module: $(cat "$WORK/without.log")"
mapped "$PRINTING" && fail "a failed load left the print support mapped"
end_program || fail "the program without its module did not end"
pass "without the module the program runs, and its print is the printer error 482"

mv "$WORK/malvoraprint.so" "$DIST/"
start_program with
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
mapped "$PRINTING" && fail "the idle program maps the print support: $(mapped "$PRINTING")"
print_fails "with the module, without a printer"
mapped "$DIST/malvoraprint.so" >/dev/null || fail "the print did not load the module beside the program"
mapped libQt6PrintSupport >/dev/null || fail "the module's print support is not mapped"
end_program || fail "the program did not end"
pass "the first print loaded the module beside the program; before it, nothing of printing was mapped"
echo "3 passed, 0 failed"
