#!/usr/bin/env bash
# Input-to-screen latency: the time from a pointer move injected into the X server (XTest) until
# its pixel is in the server's framebuffer, for moves on their own (each sent once the one before
# has shown) and inside steady drags at 125 Hz and 1 kHz (bench/xmoves). Measured one after the
# other in one Xvfb 1280 x 1024 with openbox: the naive scribble of bench/floor, the program at
# its design size with a pen of width 1, and the peers KolourPaint (on a blank 700 x 500 picture,
# its window maximised) and Tux Paint (1024 x 768, windowed), each where it is installed, all
# with their default black pen.
# The programs take turns, RUNS (3) times, and the figures of all runs are given together, so that
# a moment when other work holds the machine up falls on each alike.
# Usage: bench/latency.sh <program folder> [runs]   (the program folder of a build: build/dist)
# LATENCY_PROGRAMS="malvora kolourpaint" measures only those; XMOVES=path takes xmoves from there
# (to measure another build's program with this build's tool). LATENCY_REALTIME=1 (root only)
# runs the X server, the window manager, each program and xmoves at real-time priority, so that
# other work on the machine does not hold them up: what is left is what the programs do.
set -u
DIST_ARG=${1:?usage: $0 <program folder> [runs]}
RUNS=${2:-3}
BUILD_DIR=$(cd "$DIST_ARG/.." && pwd)
if [ -z "${XMOVES:-}" ] && [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake --build "$BUILD_DIR" --target floor_scribble xmoves >/dev/null ||
        { echo "the scribble or xmoves did not build (xmoves needs libxtst-dev)" >&2; exit 1; }
fi
XMOVES=${XMOVES:-$BUILD_DIR/bench/xmoves}
source "$(dirname "$0")/../tests/e2e/lib.bash" "$DIST_ARG"
source "$(dirname "$0")/windows.bash"
start_display
WRAP=()
if [ -n "${LATENCY_REALTIME:-}" ]; then
    for pid in "${PIDS[@]}"; do chrt -f -p 20 "$pid" || exit 1; done
    WRAP=(chrt -f 10)
fi

# latency <name> <window title, or class:name> <a point of its canvas, from the client's corner>
#   <maximise: yes or no> <command...>
latency() {
    local name=$1 title=$2 cx=$3 cy=$4 maximise=$5 win rect pid
    shift 5
    rm -rf "$WORK/home"
    mkdir -p "$WORK/home/config"
    INI="$WORK/home/config/Malvora V/Malvora V.ini"
    write_settings Width=1 CShow=0 Sound=0
    # Each turn starts afresh: without a recovery copy of the turn before, the canvas is white.
    HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_STATE_HOME=$WORK/home/state \
        "${WRAP[@]}" "$@" >"$WORK/$name.log" 2>&1 &
    pid=$!
    PIDS+=($pid)
    win=$(find_window "$title") || { echo "$name: no window \"$title\"" >&2; kill "$pid"; return 1; }
    [ "$maximise" = yes ] && wmctrl -i -r "$win" -b add,maximized_vert,maximized_horz
    # Until every window of the start is up and the program rests.
    sleep 4
    window_geometry "$win"
    rect=$("$XMOVES" canvas $((X + cx)) $((Y + cy)))
    echo "$name: canvas at $rect" >&2
    import -window root "$WORK/$name-$run-before.png"
    # shellcheck disable=SC2086 # the rectangle is four numbers
    ${WRAP[@]:+chrt -f 30} "$XMOVES" latency $rect "$WORK/$name-$run.raw" | sed "s/^/$name /" >>"$WORK/runs"
    import -window root "$WORK/$name-$run-after.png"
    local children
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null)
    kill "$pid" $children 2>/dev/null
    # Tux Paint does not end on a signal to end.
    eventually not kill -0 "$pid" 2>/dev/null || kill -9 "$pid" $children 2>/dev/null
    wait "$pid" 2>/dev/null
    sleep 0.5
}

convert -size 700x500 xc:white "$WORK/blank.png"
programs="scribble malvora"
command -v kolourpaint >/dev/null && programs+=" kolourpaint"
command -v tuxpaint >/dev/null && programs+=" tuxpaint"
programs=${LATENCY_PROGRAMS:-$programs}
for run in $(seq "$RUNS"); do
    for name in $programs; do
        case $name in
            scribble) latency scribble "Floor scribble" 400 300 no "$BUILD_DIR/bench/floor/floor_scribble" ;;
            # The lesson window covers the canvas's left part.
            malvora) latency malvora "Malvora V" 600 300 no "$DIST/malvora" ;;
            kolourpaint) latency kolourpaint class:kolourpaint 600 300 yes kolourpaint "$WORK/blank.png" ;;
            tuxpaint) latency tuxpaint class:TuxPaint.TuxPaint 500 300 no \
                tuxpaint --nosound --windowed --1024x768 --nolockfile --startblank ;;
        esac
    done
done
echo "Each run:"
cat "$WORK/runs"
echo "All $RUNS runs together:"
for name in $programs; do
    "$XMOVES" summary "$WORK/$name"-*.raw | sed "s/^/$name /"
done
echo "(latency from the injected move until its pixel is in the framebuffer, polled every 0.2 ms;"
echo " single: each move sent once the one before showed; 125Hz, 1kHz: steady drags, the first"
echo " 5 moves of each stroke left out; lost: moves that never showed within 1 s${WRAP[*]:+; at real-time priority})"
[ -n "${KEEP:-}" ] && cp "$WORK"/*.raw "$KEEP"/ 2>/dev/null
exit 0
