#!/usr/bin/env bash
# A drawing in progress survives an end that is not the program's own. The program keeps a
# recovery copy of the canvas in $XDG_STATE_HOME/malvora: after kill -9, SIGTERM or the display
# lost, the next start shows the drawing pixel for pixel, and undo takes it back as it does a
# saved drawing; the end question's Yes removes the copy. Killed again and again while strokes
# are drawn and copies written, every start shows a whole earlier state. A pipe or garbage in the
# copy's place neither holds up the start nor reaches the child.
source "$(dirname "$0")/lib.bash"
# True while a copy is being written: its temporary file lies beside it.
half_written() { compgen -G "$(dirname "$RECOVERY")/.malvora-*.tmp" >/dev/null; }
need identify compare
start_display

# The start window's id, once it is on the screen (the program's only window of 356 x 329).
start_window() {
    local id
    for id in $(xdotool search --onlyvisible --pid "$APP" 2>/dev/null); do
        window_geometry "$id" || continue
        [ "$WIDTH" = 356 ] && [ "$HEIGHT" = 329 ] && { SW=$id; return 0; }
    done
    return 1
}

# Starts the program (its output in $WORK/$1.log), closes the start window at once as the window
# system would, and waits for the drawing window at its designed size: DRAW is its id, CX, CY
# the top left corner of its canvas (585 x 439 at 219, 160) on the screen.
start_drawing() {
    start_program "$1"
    eventually start_window || fail "no start window: $(cat "$WORK/$1.log")"
    wmctrl -i -c "$SW" 2>/dev/null
    DRAW=$(wait_window "Malvora V") || fail "the drawing window did not appear"
    eventually window_sized "$DRAW" 829 624 || fail "the drawing window is ${WIDTH}x$HEIGHT"
    CX=$((X + 219)) CY=$((Y + 160))
    # On a busy machine the start window may still lie over the canvas, or the drawing window
    # not be painted yet: the pointer would then draw on nothing, and the root window's black
    # would pass for a stroke. Its canvas's golden frame shows once it is on the screen.
    start_gone() { ! start_window; }
    eventually start_gone || fail "the start window stayed"
    framed() {
        import -window root "$WORK/framed.png" &&
            [ "$(pixel "$WORK/framed.png" $((CX - 2)) $((CY + 100)))" = 222,191,120 ]
    }
    eventually framed || fail "the drawing window's canvas is not on the screen"
}
CANVAS_SIZE=585x439
# The canvas from a fresh screenshot, into $WORK/$1.png.
grab_canvas() { grab "$1" "$CANVAS_SIZE+$CX+$CY"; }
same_picture() { [ "$(compare -metric AE "$1" "$2" null: 2>&1)" = 0 ]; }
# True when the canvas shows exactly the picture $1 (once it has been painted).
canvas_shows() { grab_canvas shown && same_picture "$WORK/shown.png" "$1"; }
white_canvas() { grab_canvas shown && [ "$(count_colour "$WORK/shown.png" 255,255,255 "$CANVAS_SIZE+0+0")" = $((585 * 439)) ]; }
# The copy holds exactly what the canvas shows now.
copy_is_canvas() { [ -f "$RECOVERY" ] && grab_canvas now && same_picture "$WORK/now.png" "$RECOVERY"; }

# A stroke of the real pointer from canvas point ($1, $2) by ($3, $4) in five moves.
stroke() {
    local x=$((CX + $1)) y=$((CY + $2)) i moves=()
    for i in 1 2 3 4 5; do moves+=(mousemove $((x + $3 * i / 5)) $((y + $4 * i / 5))); done
    xdotool mousemove $x $y mousedown 1 "${moves[@]}" mouseup 1
}

write_settings Width=5 CShow=0
start_drawing killed
stroke 100 100 200 100
stroke 150 300 250 -50
eventually copy_is_canvas || fail "the copy did not follow the strokes"
[ "$(stat -c %a "$RECOVERY")" = 600 ] && [ "$(stat -c %a "$(dirname "$RECOVERY")")" = 700 ] \
    || fail "the copy is not the user's alone: $(ls -la "$(dirname "$RECOVERY")")"
cp "$WORK/now.png" "$WORK/drawn.png"
kill -9 $APP
wait_exit $APP
start_drawing after-kill
eventually canvas_shows "$WORK/drawn.png" || fail "the strokes did not come back after kill -9"
click_toolbar "$DRAW" 1
eventually white_canvas || fail "undo did not take the recovered drawing back"
kill $APP
wait_exit $APP
pass "after kill -9 the next start showed the strokes pixel for pixel; undo took them back"

# A stroke still under way when SIGTERM comes: no copy holds it until the signal writes one.
write_settings Width=5 CShow=0
rm -f "$RECOVERY"
start_drawing terminated
xdotool mousemove $((CX + 50)) $((CY + 50)) mousedown 1 mousemove $((CX + 500)) $((CY + 400))
stroke_shown() { grab_canvas held && [ "$(pixel "$WORK/held.png" 275 225)" = 0,0,0 ]; }
eventually stroke_shown || fail "the held stroke is not on the canvas"
[ -e "$RECOVERY" ] && fail "a copy was written in the middle of a stroke"
kill -s TERM $APP
wait_exit $APP || fail "SIGTERM did not end the program"
xdotool mouseup 1
start_drawing after-term
eventually canvas_shows "$WORK/held.png" || fail "the stroke did not come back after SIGTERM"
pass "SIGTERM in the middle of a stroke wrote the copy; the next start showed it pixel for pixel"

# The end question answered Yes: the copy goes, and the next start opens with the empty canvas.
stroke 400 200 100 100
eventually copy_is_canvas || fail "the copy did not follow the stroke"
end_program || fail "the program did not end when the question was answered Yes"
[ -z "$(ls -A "$(dirname "$RECOVERY")")" ] || fail "the end left: $(ls -A "$(dirname "$RECOVERY")")"
start_drawing after-yes
eventually white_canvas || fail "the canvas is not empty after the program's own end"
kill $APP
wait_exit $APP
pass "after the end question's Yes the copy was gone and the next start showed the empty canvas"

# Killed at random moments while strokes are drawn: strokes of 20 pixels in slots of a grid of
# 20 x 42, drawn one after the other from the first empty slot. Every start must show the first
# N slots drawn whole and the rest empty, N never less than before; a copy read as broken would
# show an empty canvas and a line on the output. Every other kill waits for a copy's temporary
# file to appear, so that many fall in the middle of a write.
write_settings Width=3 CShow=0
SLOTS=$((20 * 42))
slot_stroke() {
    local x=$((CX + 10 + 28 * ($1 % 20))) y=$((CY + 10 + 10 * ($1 / 20)))
    xdotool mousemove $x $y mousedown 1 mousemove $((x + 7)) $y sleep 0.01 \
        mousemove $((x + 14)) $y sleep 0.01 mousemove $((x + 20)) $y mouseup 1
}
# N: how many slots the canvas on the screen shows drawn; false (BAD says why) when that is not a
# whole earlier state: a slot drawn in part, or a drawn slot after an empty one.
count_slots() {
    N=$(import -window root -crop "$CANVAS_SIZE+$CX+$CY" -colorspace gray -depth 8 gray:- |
        od -An -v -tu1 -w585 | awk '
        (NR - 1) % 10 == 0 && NR > 1 && NR <= 431 { row[(NR - 11) / 10] = $0 }
        END {
            n = 0; empty = 0
            for (s = 0; s < 840; s++) {
                split(row[int(s / 20)], px, " ")
                x = 10 + 28 * (s % 20) + 1; k = 0
                if (px[x + 3] < 128) k++
                if (px[x + 10] < 128) k++
                if (px[x + 17] < 128) k++
                if (k != 0 && k != 3) { print "slot " s " is drawn in part"; exit }
                if (k == 3 && empty) { print "slot " s " is drawn after an empty one"; exit }
                if (k == 3) n++; else empty = 1
            }
            print n
        }')
    case $N in *[!0-9]*) BAD=$N; return 1 ;; esac
}
before=0 drawn=0 torn=0
rm -f "$RECOVERY"
started=$(date +%s)
for round in $(seq 1 30); do
    start_drawing round$round
    whole_state() { count_slots && [ "$N" -ge "$before" ]; }
    eventually whole_state || fail "start $round shows no whole earlier state: ${BAD:-$N slots, before $before}"
    [ "$N" -le "$drawn" ] || fail "start $round shows $N slots, more than the $drawn drawn"
    grep -q "recovery copy" "$WORK/round$round.log" && fail "start $round: $(cat "$WORK/round$round.log")"
    before=$N
    # Each slot is noted before its stroke begins: no copy can hold a later one.
    echo $((N - 1)) >>"$WORK/slots"
    ( for ((s = N; s < SLOTS; s++)); do echo $s >>"$WORK/slots"; slot_stroke $s; done ) &
    LOOP=$!
    PIDS+=($LOOP)
    if [ $((round % 2)) = 0 ]; then
        for ((i = 0; i < 200000; i++)); do half_written && break; done
    else
        sleep "$((RANDOM % 2)).$((RANDOM % 10))"
    fi
    kill -9 $APP
    half_written && torn=$((torn + 1))
    kill $LOOP
    wait $LOOP 2>/dev/null
    wait_exit $APP
    xdotool mouseup 1
    drawn=$(($(tail -n 1 "$WORK/slots") + 1))
done
start_drawing last
eventually whole_state || fail "the last start shows no whole earlier state: ${BAD:-$N slots}"
[ "$N" -ge 10 ] || fail "after 30 rounds only $N strokes were recovered"
[ -z "$(ls -A "$(dirname "$RECOVERY")" | grep -v -x -E -e drawing.png -e '\.malvora-[A-Za-z0-9]{8}\.tmp')" ] \
    || fail "the copies' folder holds more: $(ls "$(dirname "$RECOVERY")")"
pass "30 kills while drawing ($torn of them with a copy half written): every start showed a whole earlier state, $N strokes in the end ($(($(date +%s) - started)) s)"
kill $APP
wait_exit $APP

# Outside input in the copy's place: a named pipe and garbage. The start does not wait, the child
# is told nothing, the canvas is empty, and what lay there is kept beside it with one line said.
for kind in pipe garbage; do
    rm -rf "$(dirname "$RECOVERY")"
    mkdir -p "$(dirname "$RECOVERY")"
    if [ $kind = pipe ]; then
        mkfifo "$RECOVERY"
    else
        head -c 30000 /dev/urandom >"$WORK/garbage"
        cp "$WORK/garbage" "$RECOVERY"
    fi
    begun=$(date +%s%N)
    start_drawing $kind
    took=$((($(date +%s%N) - begun) / 1000000))
    eventually white_canvas || fail "the canvas is not empty with $kind as the copy"
    shown "Fehler / Error! " && fail "$kind as the copy was reported to the child"
    [ "$(grep -c "recovery copy" "$WORK/$kind.log")" = 1 ] || fail "not one line for $kind: $(cat "$WORK/$kind.log")"
    aside=$(ls "$(dirname "$RECOVERY")"/drawing-unreadable-*.png 2>/dev/null)
    [ -n "$aside" ] && [ ! -e "$RECOVERY" ] || fail "$kind was not moved aside: $(ls -la "$(dirname "$RECOVERY")")"
    if [ $kind = pipe ]; then
        [ -p "$aside" ] || fail "the pipe was not kept"
    else
        cmp -s "$aside" "$WORK/garbage" || fail "the garbage was not kept as it was"
    fi
    kill $APP
    wait_exit $APP
    pass "$kind as the copy: the drawing window came after $took ms, empty, nothing reported, kept as $(basename "$aside")"
done

# The display lost in the middle of a stroke: Qt ends the program, which writes the copy first.
rm -rf "$(dirname "$RECOVERY")"
write_settings Width=5 CShow=0
start_drawing display
xdotool mousemove $((CX + 80)) $((CY + 380)) mousedown 1 mousemove $((CX + 480)) $((CY + 30))
lost_stroke() { grab_canvas lost && [ "$(pixel "$WORK/lost.png" 280 205)" = 0,0,0 ]; }
eventually lost_stroke || fail "the held stroke is not on the canvas"
kill "$XSERVER"
wait_exit $APP || fail "the program did not end when its display went"
start_display
start_drawing after-display
eventually canvas_shows "$WORK/lost.png" || fail "the stroke did not come back after the display was lost"
pass "the display lost in the middle of a stroke: the next start showed it pixel for pixel"
echo "7 passed, 0 failed"
