#!/usr/bin/env bash
# Builds the fuzz targets with clang and runs them over their corpus.
#   fuzz/run.sh <build folder> <seconds> <target>...   run each target for that long, one after
#                                                      the other; new inputs stay in the build
#                                                      folder, the repository's corpus is read only
#   FUZZ_PARALLEL=1 runs the targets side by side (each is single-threaded).
# Exit code 77 (skipped) where clang or libFuzzer is missing; 1 when a target finds anything,
# with the input kept as <build folder>/artifacts/<target>-crash-*.
set -uo pipefail

here=$(cd "$(dirname "$0")" && pwd)
build=$1
seconds=$2
shift 2
targets=("$@")

if ! command -v clang++ >/dev/null; then
    echo "SKIP: clang++ is not installed"
    exit 77
fi
# libFuzzer comes with clang's runtime libraries (Debian: libclang-rt-<version>-dev).
probe=$(mktemp -d)
trap 'rm -rf "$probe"' EXIT
echo 'extern "C" int LLVMFuzzerTestOneInput(const unsigned char *, unsigned long) { return 0; }' \
    >"$probe/p.cpp"
if ! clang++ -fsanitize=fuzzer "$probe/p.cpp" -o "$probe/p" 2>/dev/null; then
    echo "SKIP: clang++ cannot link libFuzzer (install libclang-rt-dev)"
    exit 77
fi

mkdir -p "$build"
# Several runs may start at once (ctest -j): one builds, the others wait for it.
(
    flock 9
    if [ ! -f "$build/CMakeCache.txt" ]; then
        cmake -S "$here" -B "$build" -DCMAKE_CXX_COMPILER=clang++ >"$build/configure.log" 2>&1 ||
            { cat "$build/configure.log"; exit 1; }
    fi
    cmake --build "$build" -j 4 >"$build/build.log" 2>&1 || { cat "$build/build.log"; exit 1; }
) 9>"$build/.lock" || exit 1

mkdir -p "$build/artifacts"
run_one() {
    local target=$1
    local found="$build/corpus/$target"
    mkdir -p "$found"
    # Inputs that hit new code go to the first folder; the repository's corpus is only read.
    "$build/fuzz_$target" -max_total_time="$seconds" -timeout=10 -rss_limit_mb=2048 \
        -malloc_limit_mb=1024 -print_final_stats=1 \
        -artifact_prefix="$build/artifacts/$target-" \
        "$found" "$here/corpus/$target" >"$build/$target.log" 2>&1
    local code=$?
    grep -E '^(stat::number_of_executed_units|stat::peak_rss_mb)' "$build/$target.log" |
        sed "s/^/$target: /"
    if [ $code -ne 0 ]; then
        echo "$target: FINDING (exit $code), log: $build/$target.log"
        grep -E 'ERROR|SUMMARY|runtime error|Test unit written' "$build/$target.log" | head -20
        return 1
    fi
    echo "$target: clean, $(ls "$found" | wc -l) new inputs kept in $found"
}

status=0
if [ "${FUZZ_PARALLEL:-0}" = 1 ]; then
    pids=()
    for t in "${targets[@]}"; do run_one "$t" & pids+=($!); done
    for p in "${pids[@]}"; do wait "$p" || status=1; done
else
    for t in "${targets[@]}"; do run_one "$t" || status=1; done
fi
exit $status
