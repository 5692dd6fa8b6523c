#!/usr/bin/env bash
# Language files whose every text is markup naming files that never end (/dev/zero) or never
# answer (a named pipe): read as rich text, such a text makes Qt load the "image" until memory
# runs out, or wait on the pipe for ever. The real program, under a memory limit, shows them as
# written through the start window, the toolbar's tooltips and the end question, stays alive,
# and ends through the question with its options saved.
source "$(dirname "$0")/lib.bash"
start_display

mkfifo "$WORK/pipe"
CR=$(printf '\r')
MARKUP="<img src=\"file:///dev/zero\"><img src=\"file://$WORK/pipe\">"
for file in "$DIST"/*.lng; do
    # The title keeps a word in front, so that the end question's window can be found by it.
    LC_ALL=C sed -i -E -e "s|^0100=.*$|0100=Malvora $MARKUP$CR|" \
        -e "/^0100=/!s|^([0-9]{4})=.*$|\\1=$MARKUP$CR|" "$file"
done
grep -q "^0114=<img" "$DIST/deutsch.lng" || fail "the language file was not made hostile"

# About twice what the program maps at its peak (1.4 GB of address space, most of it reserved,
# not used), far below what loading /dev/zero as a picture takes.
LIMIT_KB=3145728
( ulimit -v $LIMIT_KB && exec "$DIST/malvora" ) >"$WORK/program.log" 2>&1 &
APP=$!
PIDS+=($APP)
alive() { kill -0 $APP 2>/dev/null || fail "the program died: $(tail -5 "$WORK/program.log")"; }

WIN=$(wait_window "Malvora V") || { alive; fail "the drawing window did not appear"; }
# The start window, which shows the title, has closed by itself.
eventually start_window_gone || fail "the start window stayed"
alive
pass "the start window showed the title and closed; the program is alive"

# The tooltip of each toolbar button comes up where the pointer rests.
windows() { xdotool search --onlyvisible --pid "$APP" 2>/dev/null | wc -l; }
xdotool mousemove 1275 1020
without=$(windows)
tip_shown() { [ "$(windows)" -gt "$without" ]; }
for b in 0 1 2 3 4 5 6 7 8 9; do
    xdotool mousemove 1275 1020
    eventually not tip_shown || fail "the tooltip stayed after the pointer left"
    toolbar_button "$WIN" $b
    xdotool mousemove $BX $BY
    eventually tip_shown || { alive; fail "no tooltip over toolbar button $b"; }
    alive
done
import -window root "$WORK/tooltip.png"
pass "every toolbar button's tooltip showed, the program stayed alive"

# The end question, titled with the title text; Return takes its default, Yes.
wmctrl -c "Malvora V"
question() { Q=$(xdotool search --onlyvisible --name '^Malvora <img' 2>/dev/null | head -1); [ -n "$Q" ]; }
eventually question || { alive; fail "the end question did not appear"; }
eventually focused "$Q" || fail "the end question did not get the focus"
import -window root "$WORK/question.png"
xdotool key Return
wait_exit $APP || fail "the program did not end after Yes to the end question"
wait $APP
status=$?
[ $status = 0 ] || fail "the program ended with status $status: $(tail -5 "$WORK/program.log")"
grep -q '^Sound=' "$INI" || fail "the options were not saved at the end"
pass "the end question showed its text and Yes ended the program, options saved"
echo "3 passed, 0 failed"
