#!/usr/bin/env bash
# The drawing window full screen on a 4K monitor: bench_large on an X server of 3840 x 2160 with
# openbox, with a print server of our own and a virtual PDF printer as the default where it can
# start (root only).
# Usage: bench/large.sh <program folder> [runs]   (the program folder of a build: build/dist)
set -u
DIST_ARG=${1:?usage: $0 <program folder> [runs]}
BENCH=$(cd "$DIST_ARG/.." && pwd)/bench/bench_large
[ -x "$BENCH" ] || { echo "no $BENCH: build the target bench_large first" >&2; exit 1; }
SCREEN=3840x2160x24
source "$(dirname "$0")/../tests/e2e/lib.bash" "$DIST_ARG"
start_display
start_printserver || echo "(no print server: printing is not measured)"
mkdir -p "$WORK/home"
HOME=$WORK/home QT_QPA_PLATFORM=xcb MALVORA_DIST_DIR=$DIST "$BENCH" "${2:-15}"
