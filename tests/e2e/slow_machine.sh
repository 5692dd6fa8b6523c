#!/usr/bin/env bash
# On a slow machine every reported mouse move still reaches the canvas: the program confined to
# 100, 20, 10 and 5 % of one processor (a cgroup v1 CPU quota), a zigzag of 120 moves sent 1 ms
# apart keeps every corner. Needs root, the cgroup v1 CPU controller and bench's xmoves (built
# with libxtst-dev); skipped where one is missing.
source "$(dirname "$0")/lib.bash"
CGROUPS=/sys/fs/cgroup/cpu
XMOVES=${MALVORA_XMOVES:-$(cd "${1:?}/.." && pwd)/bench/xmoves}
[ -x "$XMOVES" ] || { echo "SKIP: no $XMOVES (libxtst-dev was missing at the build)"; exit 77; }
[ "$(id -u)" = 0 ] && [ -w "$CGROUPS/cgroup.procs" ] && [ -e "$CGROUPS/cpu.cfs_quota_us" ] ||
    { echo "SKIP: no cgroup v1 CPU controller to write to at $CGROUPS"; exit 77; }
need_corners=120
start_display

SLOW=$CGROUPS/malvora-slow-$$
mkdir "$SLOW" || fail "cannot make the cgroup $SLOW"
# The program goes back to the root group before the group is removed, whatever happened.
CLEANUP+=("for p in \$(cat '$SLOW/cgroup.procs' 2>/dev/null); do echo \$p >'$CGROUPS/cgroup.procs'; done; rmdir '$SLOW'")
echo 100000 >"$SLOW/cpu.cfs_period_us"

# The colours of the points ($2 $3, $4 $5 ...) of screenshot $1, one "r,g,b" a line.
colours_at() {
    local shot=$1 args=()
    shift
    while [ $# -ge 2 ]; do args+=("%[pixel:p{$1,$2}]\n"); shift 2; done
    convert "$shot" -depth 8 -format "$(printf '%s' "${args[@]}")" info: |
        sed 's/^srgb(\(.*\))$/\1/; s/^black$/0,0,0/; s/^white$/255,255,255/'
}
# The corners of the zigzag from ($1, $2): move i at $1 + i * $3, alternately $4 lower.
corners() {
    local i
    for i in $(seq 1 $need_corners); do echo "$(($1 + i * $3)) $(($2 + (i % 2) * $4))"; done
}

write_settings Width=1 CShow=0 Sound=0
start_program slow
WIN=$(wait_window "Malvora V") || fail "the drawing window did not appear"
eventually window_sized "$WIN" 829 624 || fail "the drawing window is ${WIDTH}x$HEIGHT, not 829x624"
window_geometry "$WIN"
# The part of the canvas that no other window covers.
read -r CX CY CW CH < <("$XMOVES" canvas $((X + 219 + 500)) $((Y + 160 + 200)))
STEP=$(((CW - 40) / need_corners))
[ "$STEP" -ge 3 ] && [ "$CH" -ge 300 ] || fail "too little of the canvas is free: ${CW}x$CH at $CX,$CY"
HIGH=40
# The first press after the window was shown goes to the window manager first: a dot at the
# bottom gets that done before the zigzags.
xdotool windowactivate --sync "$WIN"
xdotool mousemove $((CX + 20)) $((CY + CH - 20)) click 1
shot_until dot pixels_are "$WORK/dot.png" 0,0,0 $((CX + 20)) $((CY + CH - 20)) || fail "no dot: $BAD"

row=0
for percent in 100 20 10 5; do
    echo $((percent * 1000)) >"$SLOW/cpu.cfs_quota_us"
    echo "$APP" >"$SLOW/cgroup.procs" || fail "the program could not be put into $SLOW"
    x=$((CX + 20)) y=$((CY + 20 + row * (HIGH + 30)))
    row=$((row + 1))
    "$XMOVES" zigzag "$x" "$y" $need_corners "$STEP" "$HIGH" 1000 || fail "xmoves did not draw"
    mapfile -t points < <(corners "$x" "$y" "$STEP" "$HIGH")
    # The last move, where the button is released, is drawn last.
    last=${points[-1]}
    shot_until "cpu$percent" pixels_are "$WORK/cpu$percent.png" 0,0,0 $last ||
        fail "the zigzag at $percent % never reached its end: $BAD"
    # shellcheck disable=SC2068 # each point is two numbers
    found=$(colours_at "$WORK/cpu$percent.png" ${points[@]} | grep -cx '0,0,0')
    [ "$found" = $need_corners ] ||
        fail "$found of $need_corners corners of a zigzag 1 ms apart drawn at $percent % of a processor"
    pass "$found of $need_corners corners of a zigzag 1 ms apart at $percent % of a processor"
done
echo "$APP" >"$CGROUPS/cgroup.procs"
end_program || fail "the program did not end"
echo "4 passed, 0 failed"
