#!/usr/bin/env bash
# A print server that fails the print: one that stops answering (cupsd stopped with SIGSTOP, as a
# hung machine) and a queue that turns jobs away (cupsreject). Each print is the printer error
# (482) in the error dialog within seconds, the window drawing meanwhile; once the server
# answers and takes jobs again, the next print comes out.
source "$(dirname "$0")/lib.bash"
need pdftoppm cupsreject cupsaccept
start_display
start_printserver || { echo "SKIP: no print server of our own can run here (root, cupsd, cups-pdf)"; exit 77; }
CUPSD=${PIDS[${#PIDS[@]} - 1]} # the last process start_printserver started
write_settings CShow=0 Sound=0 Width=40 Color=255

start_program faults
DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
window_geometry "$DRAW"
# The face of the toolbar's second button (undo, greyed) as the program draws it, where the
# present layout puts it (the pointer away, the lesson window beside it on its left).
panel() {
    window_geometry "$DRAW" && draw_layout "$WIDTH" "$HEIGHT" \
        && grab "$1" "40x25+$((X + PANEL_X + 92))+$((Y + PANEL_Y + 28))"
}
xdotool mousemove $((X + 400)) $((Y + 300))
panel before

# The print's report: the dialog, within seconds of the click, naming the print command's printer
# error; answered with Cancel. ELAPSED is the time to the dialog, in seconds.
report_of_print() {
    local start=$(date +%s)
    REPORT=$(wait_window "Fehler / Error! ") || fail "$1: no report came"
    ELAPSED=$(($(date +%s) - start))
    [ $ELAPSED -le 15 ] || fail "$1: the report came after $ELAPSED s"
    tr -d '\r' <"$DIST/malvora.EPT" >"$WORK/ept.txt"
    grep -q '	482' "$WORK/ept.txt" && grep -qx '          Prozedur / procedure:	vbeButton_Click' "$WORK/ept.txt" \
        || fail "$1: the report is not the print command's printer error: $(cat "$WORK/ept.txt")"
    rm -f "$DIST/malvora.EPT"
    eventually focused "$REPORT" || fail "$1: the report did not get the keyboard"
    window_geometry "$REPORT"
    xdotool mousemove $((X + 300)) $((Y + 276 + 32)) click 1
    report_closed() { ! xwininfo -id "$REPORT" 2>/dev/null | grep -q IsViewable; }
    eventually report_closed || fail "$1: the report did not close"
}
# A print that comes out: one page in $PRINTED, no job left, no report.
page_out() { [ "$(ls "$PRINTED"/*.pdf 2>/dev/null | wc -l)" = 1 ] && [ -z "$(lpstat -o 2>/dev/null)" ]; }

kill -STOP "$CUPSD"
xdotool windowactivate --sync "$DRAW" 2>/dev/null
eventually focused "$DRAW" || fail "the drawing window did not get the keyboard"
xdotool key ctrl+p
# While the print waits for the server, the window is made larger: the program lays it out
# anew, the toolbar lower. The X server cannot draw that by itself.
xdotool windowsize "$DRAW" $((WIDTH + 80)) $((HEIGHT + 60))
eventually window_sized "$DRAW" $((WIDTH + 80)) $((HEIGHT + 60)) || fail "the window was not made larger"
redrawn() { panel during && ! images_differ "$WORK/before.png" "$WORK/during.png"; }
eventually redrawn || fail "the window did not draw while the print waited"
# (Where the print library gives up at once instead of hanging, the report is already there and
# there was no wait to see; the report must come all the same.)
shown "Fehler / Error! " && echo "note: the print was reported before the window was made larger"
report_of_print "a server that does not answer"
kill -0 "$APP" 2>/dev/null || fail "the program ended after the report"
pass "a print server that does not answer: the window drew meanwhile, 482 after $ELAPSED s"

kill -CONT "$CUPSD"
eventually lpstat -r >/dev/null 2>&1 || fail "the print server did not answer again"
click_toolbar "$DRAW" 5
eventually page_out || fail "once the server answered again, no page came out"
shown "Fehler / Error! " && fail "the print after the server came back was reported"
pass "once the server answered again the next print came out"

rm -f "$PRINTED"/*.pdf
cupsreject "$QUEUE" || fail "cupsreject failed"
click_toolbar "$DRAW" 5
report_of_print "a queue that rejects jobs"
grep -q "not-accepting-jobs" "$WORK/cups/log/error_log" || fail "the server did not turn the job away"
[ -z "$(ls "$PRINTED"/*.pdf 2>/dev/null)" ] || fail "a page came out of a queue that rejects jobs"
cupsaccept "$QUEUE" || fail "cupsaccept failed"
click_toolbar "$DRAW" 5
eventually page_out || fail "once the queue took jobs again, no page came out"
pass "a queue that rejects jobs: 482 after $ELAPSED s; once it takes jobs the print comes out"
end_program || fail "the program did not end"
echo "3 passed, 0 failed"
