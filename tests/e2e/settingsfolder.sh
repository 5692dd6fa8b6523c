#!/usr/bin/env bash
# The settings file is a folder: nothing can be read from it, and so the drawing window, which
# reads its stored size while it loads, cannot load either. Every failure reaches the error
# dialog, also the one that the start window's timer meets when it shows the drawing window,
# outside any numbered statement (line 0); the program stays alive, and ends when End is chosen.
source "$(dirname "$0")/lib.bash"
start_display

mkdir -p "$INI"
start_program run
EPT="$DIST/malvora.EPT"
alive() { kill -0 "$APP" 2>/dev/null || fail "the program died: $(tail -3 "$WORK/run.log")"; }
dialog() { command xdotool search --onlyvisible --name "^Fehler / Error! \$" 2>/dev/null | head -1; }
# Reports outside a numbered statement: line 0 (every statement of the program has a number).
strays() {
    [ -f "$EPT" ] || { echo 0; return; }
    tr -d '\r' <"$EPT" | grep -cE "Zeile / Line:[[:space:]]+0\$"
}

# Every report is answered with Ignore until the start window's timer has met its failure and
# no report has been open for a second and a half (one report follows the next at once).
quiet_since=""
settled() {
    alive
    local box
    box=$(dialog)
    if [ -n "$box" ]; then
        focused "$box" && command xdotool key alt+i
        quiet_since=""
        return 1
    fi
    [ "$(strays)" -gt 0 ] || return 1
    [ -n "$quiet_since" ] || quiet_since=$(date +%s%N)
    [ $((($(date +%s%N) - quiet_since) / 1000000)) -ge 1500 ]
}
eventually settled || fail "the failure of the start window's timer was not reported"
pass "every failure was reported, the one outside a statement too, and the program lives"

# Closing the start window (Escape, as its OK) meets the same failure again: the event loop went
# on. End then ends the program at once.
start=""
for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
    window_sized "$id" 356 329 && start=$id
done
[ -n "$start" ] || fail "the start window is gone"
before=$(strays)
xdotool windowactivate --sync "$start" key Escape
reported_again() {
    alive
    local box
    box=$(dialog)
    [ -n "$box" ] && [ "$(strays)" -gt "$before" ] && focused "$box"
}
eventually reported_again || fail "closing the start window reported nothing"
xdotool key alt+b
wait_exit "$APP" || fail "End did not end the program"
wait "$APP"
status=$?
[ "$status" = 0 ] || fail "the program ended with status $status: $(tail -3 "$WORK/run.log")"
pass "closing the start window reported the failure again, and End ended the program"
