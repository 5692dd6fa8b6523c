#!/usr/bin/env bash
# The settings file is a folder: nothing can be read from it. Every read that fails is reported
# through the error dialog, each by its numbered statement; answered with Ignore, the program
# goes on with its defaults and opens its windows, and ends as always. Nothing is reported
# outside a numbered statement (line 0), and nothing aborts.
source "$(dirname "$0")/lib.bash"
start_display

mkdir -p "$INI"
start_program run
EPT="$DIST/malvora.EPT"
alive() { kill -0 "$APP" 2>/dev/null || fail "the program died: $(tail -3 "$WORK/run.log")"; }
dialog() { command xdotool search --onlyvisible --name "^Fehler / Error! \$" 2>/dev/null | head -1; }
reports() {
    [ -f "$EPT" ] || { echo 0; return; }
    tr -d '\r' <"$EPT" | grep -cE "Zeile / Line:"
}
strays() {
    [ -f "$EPT" ] || { echo 0; return; }
    tr -d '\r' <"$EPT" | grep -cE "Zeile / Line:[[:space:]]+0\$"
}

# Every report is answered with Ignore until the drawing window is shown and no report has been
# open for a second and a half (one report follows the next at once).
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
    shown "Malvora V" || return 1
    [ -n "$quiet_since" ] || quiet_since=$(date +%s%N)
    [ $((($(date +%s%N) - quiet_since) / 1000000)) -ge 1500 ]
}
eventually settled || fail "the drawing window did not open after the reports ($(reports) of them)"
[ "$(reports)" -gt 0 ] || fail "a settings file that cannot be read was not reported"
[ "$(strays)" = 0 ] || fail "$(strays) failures were reported outside a numbered statement"
pass "every failed read was reported by its statement ($(reports)), and the windows opened"

# The program ends as always: the end question's Yes; saving the options into a folder fails
# and is reported too, and the program ends with status 0 once that is answered.
wmctrl -c "Malvora V"
box=$(wait_window "Malvora") || fail "the end question did not come"
eventually focused "$box" || fail "the end question has no focus"
xdotool key Return
ended() {
    kill -0 "$APP" 2>/dev/null || return 0
    local box
    box=$(dialog)
    [ -n "$box" ] && focused "$box" && command xdotool key alt+i
    return 1
}
eventually ended || fail "the program did not end"
wait "$APP"
status=$?
[ "$status" = 0 ] || fail "the program ended with status $status: $(tail -3 "$WORK/run.log")"
[ "$(strays)" = 0 ] || fail "$(strays) failures were reported outside a numbered statement"
pass "the end question's Yes ended the program with status 0"
