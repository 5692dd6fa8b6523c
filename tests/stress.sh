#!/usr/bin/env bash
# Runs the whole suite again and again on a machine kept busy, to show that no test depends on
# luck: one busy process per core beside it (`nproc` of them, ended by their process ids).
#
#   bash tests/stress.sh <build folder> [runs (10)] [cpus]
#
# With cpus (a taskset list such as 0,1) the suite runs on those processors only, as many tests
# at a time as there are of them, as on a small machine; the busy processes load every core.
# Each run's output is kept in <build folder>/stress/run<N>.log. The exit code is 0 only when
# every run passed.
set -u
BUILD=$(cd "${1:?usage: $0 <build folder> [runs] [cpus]}" && pwd)
RUNS=${2:-10}
CPUS=${3:-}
LOGS=$BUILD/stress
mkdir -p "$LOGS"

LOADERS=()
stop_load() {
    for pid in "${LOADERS[@]}"; do kill "$pid" 2>/dev/null; done
    for pid in "${LOADERS[@]}"; do wait "$pid" 2>/dev/null; done
}
trap stop_load EXIT
for _ in $(seq "$(nproc)"); do
    (while :; do :; done) &
    LOADERS+=($!)
done

on=()
[ -n "$CPUS" ] && on=(taskset -c "$CPUS")
jobs=$("${on[@]}" nproc)
echo "stress: $RUNS runs of the suite in $BUILD, $jobs tests at a time${CPUS:+ on CPUs $CPUS}," \
    "beside $(nproc) busy processes"

passed=0
for run in $(seq "$RUNS"); do
    log=$LOGS/run$run.log
    start=$(date +%s)
    # The screenshots and logs of an end-to-end test that fails are kept beside the run's log.
    KEEP_FAILED=$LOGS/run$run-failed "${on[@]}" ctest --test-dir "$BUILD" -j "$jobs" --timeout 900 \
        --output-on-failure >"$log" 2>&1
    code=$?
    seconds=$(($(date +%s) - start))
    summary=$(grep -E '^[0-9]+% tests passed' "$log" | tail -1)
    skipped=$(grep -c '(Skipped)$' "$log")
    echo "run $run: ${summary:-no summary (ctest ended with $code)}, $skipped skipped, $seconds s"
    if [ $code = 0 ]; then
        passed=$((passed + 1))
    else
        sed -n '/The following tests FAILED:/,$p' "$log" | grep -E '^\s+[0-9]+ - ' | sed 's/^/    /'
    fi
done
echo "stress: $passed of $RUNS runs passed"
[ "$passed" = "$RUNS" ]
