#!/usr/bin/env bash
# Every reported mouse move reaches the canvas: zigzags of moves sent back to back keep every corner,
# at the design size and on a maximised window, at pen widths 1, 5 and 50, with every button.
source "$(dirname "$0")/lib.bash"
start_display

# Draws a zigzag of six moves from (x, y), 40 pixels a step, $3 pixels high, with button $4, each
# sent once the X server has taken the one before. (Pointer warps that the X server reads
# together are merged by the server itself before any program sees them; waiting until the
# pointer is where the last one put it keeps them apart, and the moves still reach the program
# back to back, far faster than it paints.)
zigzag() {
    local x=$1 y=$2 high=$3 button=$4 args=() i yy
    for i in 1 2 3 4 5 6; do
        yy=$y; [ $((i % 2)) = 1 ] && yy=$((y + high))
        args+=(mousemove --sync $((x + i * 40)) $yy)
    done
    xdotool mousemove "$x" "$y" mousedown "$button" "${args[@]}" mouseup "$button"
}
# How many corners of that zigzag are missing in screenshot $1.
corners_missing() {
    local shot=$1 x=$2 y=$3 high=$4 i yy missing=0
    for i in 1 2 3 4 5 6; do
        yy=$y; [ $((i % 2)) = 1 ] && yy=$((y + high))
        [ "$(pixel "$shot" $((x + i * 40)) $yy)" = "0,0,0" ] || missing=$((missing + 1))
    done
    echo $missing
}
# Three zigzags with the left, middle and right button from the canvas point ($1, $2) on; the
# number of corners missing on the screen afterwards in MISSING.
three_strokes() {
    local x=$1 y=$2 name=$3 s
    MISSING=0
    # The first press after the window was activated goes to the window manager first, and the
    # first stroke enables the undo button: while the X server is busy with those, it merges the
    # warps xdotool sends meanwhile before any program sees them. A dot below the zigzags gets
    # that done first.
    xdotool windowactivate --sync "$WIN"
    xdotool mousemove "$x" $((y + 290)) click 1
    shot_until "$name-dot" pixels_are "$WORK/$name-dot.png" 0,0,0 "$x" $((y + 290)) || fail "no dot at $name: $BAD"
    for s in 0 1 2; do zigzag "$x" $((y + s * 100)) 60 $((s + 1)); done
    # The last zigzag's last point, where its button is released, is drawn last.
    shot_until "$name" pixels_are "$WORK/$name.png" 0,0,0 $((x + 240)) $((y + 200)) \
        || fail "the last zigzag at $name did not reach its end: $BAD"
    for s in 0 1 2; do
        MISSING=$((MISSING + $(corners_missing "$WORK/$name.png" "$x" $((y + s * 100)) 60)))
    done
}
# The three zigzags, every corner on the screen. Should the X server still merge two of xdotool's
# warps before any program sees them, which is the X server's doing and not the program's, one set
# of zigzags in the whole test is drawn once more on a cleared canvas. (Before every move reached
# the canvas, every set lost corners.)
RETRIED=""
zigzags_complete() {
    three_strokes "$@"
    if [ $MISSING != 0 ] && [ -z "$RETRIED" ]; then
        RETRIED=$3
        echo "note: $MISSING of 18 corners missing at $3; drawn once more on a cleared canvas"
        click_toolbar "$WIN" 0
        shot_until "$3-cleared" pixels_are "$WORK/$3-cleared.png" 255,255,255 $(($1 + 240)) $(($2 + 200)) \
            || fail "clear left the zigzags at $3: $BAD"
        three_strokes "$1" "$2" "$3-again"
    fi
    [ $MISSING = 0 ] || fail "$MISSING of 18 corners missing at $3${RETRIED:+ (after a retry at $RETRIED)}"
}

for width in 1 5 50; do
    # The palette stays hidden, so that it covers no part of the canvas.
    write_settings "Width=$width" CShow=0 Sound=0
    start_program "width$width"
    WIN=$(wait_window "Malvora V") || fail "the drawing window did not appear"
    eventually window_sized "$WIN" 829 624 || fail "the drawing window is ${WIDTH}x$HEIGHT, not 829x624"
    # The canvas lies at (219, 160) at the design size; the lesson window covers its left part.
    zigzags_complete $((X + 219 + 250)) $((Y + 160 + 40)) "design-$width"
    wmctrl -r "Malvora V" -b add,maximized_vert,maximized_horz
    eventually spans_screen "$WIN" || fail "the window did not maximise: ${WIDTH}x$HEIGHT at $X"
    zigzags_complete $((X + WIDTH / 2 + 50)) $((Y + HEIGHT / 3)) "maximised-$width"
    end_program || fail "the program did not end"
    pass "every corner of zigzags sent back to back drawn at pen width $width, design size and maximised"
done
echo "3 passed, 0 failed"
