#!/usr/bin/env bash
# Whole-process figures of the real program, of the floor (a bare Qt widget that only receives
# the mouse moves, and the classic scribble that paints and repaints each segment per move, both
# in bench/floor) and of a peer (KolourPaint, when it is installed), all started and measured the
# same way one after the other in one Xvfb 1280 x 1024 with openbox, median of RUNS (5) runs: the
# time from the start of the process until its first window is mapped and until its main thread
# is idle; resident and private memory (USS) and CPU while idle; main-thread CPU per mouse move of
# a 100 Hz drag on the canvas; the lag after the last move until the main thread rests. Every
# figure is also given as a multiple of the bare widget's.
# Usage: bench/measure.sh <program folder> [runs]   (the program folder of a build: build/dist)
set -u
DIST_ARG=${1:?usage: $0 <program folder> [runs]}
RUNS=${2:-5}
BUILD_DIR=$(cd "$DIST_ARG/.." && pwd)
# The floor's two widgets are built with the program's build.
if [ -f "$BUILD_DIR/CMakeCache.txt" ]; then
    cmake --build "$BUILD_DIR" --target floor_bare floor_scribble >/dev/null ||
        { echo "the floor's widgets did not build" >&2; exit 1; }
fi
FLOOR=$BUILD_DIR/bench/floor
source "$(dirname "$0")/../tests/e2e/lib.bash" "$DIST_ARG"
source "$(dirname "$0")/windows.bash"
start_display
RESULTS=$WORK/results

now_us() { echo $(( $(date +%s%N) / 1000 )); }
# Nanoseconds the main thread of process $1 has run.
main_ns() { local a; read -r a _ <"/proc/$1/task/$1/schedstat" 2>/dev/null && echo "$a" || echo 0; }
# Nanoseconds all threads of process $1 have run.
all_ns() {
    local t a sum=0
    for t in /proc/$1/task/*/schedstat; do read -r a _ <"$t" 2>/dev/null && sum=$((sum + a)); done
    echo $sum
}
median() { sort -n | awk '{v[NR] = $1} END {if (NR) print v[int((NR + 1) / 2)]; else print "-"}'; }

# measure <name> <drawing window's title, or class:name> <canvas x> <canvas y> <command...>
measure() {
    local name=$1 title=$2 cx=$3 cy=$4; shift 4
    local t0 pid mapped idle t r i args=() before after t_end lag last
    rm -rf "$WORK/home"; mkdir -p "$WORK/home/config"
    # The window manager lists every window it manages: a change of that list is a window mapped.
    # (Polling with xdotool instead holds up some programs' first window.)
    ( xprop -root -spy _NET_CLIENT_LIST | while read -r _; do now_us; done ) >"$WORK/spy" 2>/dev/null &
    local spy=$!
    sleep 0.3
    t0=$(now_us)
    HOME=$WORK/home XDG_CONFIG_HOME=$WORK/home/config XDG_STATE_HOME=$WORK/home/state "$@" \
        >"$WORK/$name.log" 2>&1 &
    pid=$!
    PIDS+=($pid)
    # The main thread's run time, every 2 ms, for 2.4 s (the start window's timer runs at 2.5 s).
    while t=$(now_us); [ $((t - t0)) -lt 2400000 ]; do
        echo "$((t - t0)) $(main_ns "$pid")"
        sleep 0.002
    done >"$WORK/samples"
    mapped=$(awk -v t0="$t0" 'NR > 1 && $1 > t0 {print int(($1 - t0) / 1000); exit}' "$WORK/spy")
    kill "$spy" 2>/dev/null
    # Idle: the first moment after the window is mapped from which on the main thread has not
    # run for 100 ms.
    idle=$(awk -v m="${mapped:-0}" '{t[NR] = $1; r[NR] = $2}
        END {for (i = 1; i <= NR; i++) { if (t[i] < m * 1000) continue; q = 1
             for (j = i; j <= NR && t[j] <= t[i] + 100000; j++) if (r[j] != r[i]) { q = 0; break }
             if (q && t[NR] >= t[i] + 100000) { s = i; while (s > 1 && r[s - 1] == r[i]) s--
                 print int((t[s] > m * 1000 ? t[s] : m * 1000) / 1000); exit } } }' "$WORK/samples")
    # The drawing window: the start window gives way to it after 2.5 s.
    local win
    win=$(find_window "$title") || { echo "$name: no window \"$title\"" >&2; tail -3 "$WORK/$name.log" >&2; kill "$pid"; return 1; }
    sleep 1.5
    local rss uss dirty
    rss=$(awk '/^VmRSS/ {printf "%.1f", $2 / 1024}' "/proc/$pid/status")
    # Private memory (USS): the pages no other process shares, clean and dirty. The clean ones are
    # mostly library code that no other process on the machine has mapped at the time, so the
    # dirty ones alone (heap, pictures, data) are given too: they do not depend on what else runs.
    uss=$(awk '/^Private_(Clean|Dirty)/ {s += $2} END {printf "%.1f", s / 1024}' "/proc/$pid/smaps_rollup")
    dirty=$(awk '/^Private_Dirty/ {printf "%.1f", $2 / 1024}' "/proc/$pid/smaps_rollup")
    before=$(all_ns "$pid"); sleep 3; after=$(all_ns "$pid")
    local idle_cpu=$(( (after - before) / 3000 )) # microseconds per second
    window_geometry "$win"
    local x0=$((X + cx)) y0=$((Y + cy))
    for i in $(seq 0 199); do
        args+=(sleep 0.01 mousemove $((x0 + (i * 7) % 200)) $((y0 + (i % 2) * 40 + (i * 3) % 150)))
    done
    xdotool mousemove "$x0" "$y0"; sleep 0.2
    before=$(main_ns "$pid")
    xdotool mousedown 1 "${args[@]}"
    t_end=$(now_us); last=$(main_ns "$pid"); local last_t=$t_end
    while t=$(now_us); [ $((t - t_end)) -lt 300000 ]; do
        r=$(main_ns "$pid"); [ "$r" != "$last" ] && { last=$r; last_t=$t; }
        sleep 0.001
    done
    after=$last
    lag=$(( (last_t - t_end) / 1000 ))
    xdotool mouseup 1
    local per_move=$(( (after - before) / 200 / 1000 )) # microseconds
    echo "$name ${mapped:--} ${idle:--} $rss $uss $dirty $idle_cpu $per_move $lag" >>"$RESULTS"
    local children
    children=$(ps -o pid= --ppid "$pid" 2>/dev/null)
    kill "$pid" $children 2>/dev/null; wait "$pid" 2>/dev/null
    sleep 0.5
}

peer=""
command -v kolourpaint >/dev/null && peer=kolourpaint
for run in $(seq "$RUNS"); do
    measure bare "Floor bare" 100 100 "$FLOOR/floor_bare"
    measure scribble "Floor scribble" 100 100 "$FLOOR/floor_scribble"
    measure malvora "Malvora V" 319 260 "$DIST/malvora"
    [ -n "$peer" ] && measure kolourpaint class:kolourpaint 380 90 kolourpaint
done
# One line per program: the medians, and under them each as a multiple of the bare widget's.
printf '%-12s %9s %9s %9s %9s %9s %9s %9s %9s\n' program "mapped ms" "idle ms" "RSS MB" \
    "USS MB" "dirty MB" "idleCPU/s" "CPU/move" "lag ms"
declare -A FLOOR_OF
for name in bare scribble malvora $peer; do
    line=$(printf '%-12s' "$name") times=$(printf '%-12s' "  x bare")
    for col in 2 3 4 5 6 7 8 9; do
        m=$(awk -v n="$name" -v c=$col '$1 == n {print $c}' "$RESULTS" | median)
        [ "$name" = bare ] && FLOOR_OF[$col]=$m
        line+=$(printf ' %9s' "$m")
        times+=$(printf ' %9s' "$(awk -v m="$m" -v f="${FLOOR_OF[$col]}" \
            'BEGIN {if (m != "-" && f != "-" && f > 0) printf "%.2f", m / f; else print "-"}')")
    done
    echo "$line"
    [ "$name" != bare ] && echo "$times"
done
echo "(median of $RUNS runs; Xvfb 1280x1024 with openbox; the drag: 200 moves 10 ms apart;"
echo " idle CPU in us per second, CPU per move in us of the main thread; x bare: the bare widget's"
echo " figure times this)"
# MEASURE_RESULTS=file keeps every run's figures.
[ -n "${MEASURE_RESULTS:-}" ] && cp "$RESULTS" "$MEASURE_RESULTS"
exit 0
