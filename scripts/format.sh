#!/usr/bin/env bash
# The tree's C++ against .clang-format: `format.sh check` lists every file that differs and fails
# (the ctest test `format`), `format.sh fix` formats them in place (`make format`).
set -euo pipefail
cd "$(dirname "$0")/.."

mode=${1:-check}
# Debian names the default version clang-format; a machine with another may have only a
# versioned name.
tool=${CLANG_FORMAT:-}
if [ -z "$tool" ]; then
    for name in clang-format clang-format-14; do
        if command -v "$name" >/dev/null; then
            tool=$name
            break
        fi
    done
fi
if [ -z "$tool" ]; then
    echo "clang-format is missing: bash scripts/setup.sh test installs it" >&2
    exit 1
fi

# The sources of the program, its tests, tools, benchmarks and fuzz targets; the fuzz corpus and
# everything generated lie elsewhere or have other names.
mapfile -d '' files < <(find src tests tools bench fuzz -type f \( -name '*.cpp' -o -name '*.h' \) \
    -not -path 'fuzz/corpus/*' -print0 | sort -z)

case "$mode" in
check)
    # One line per file that differs, then clang-format's own account of the first place in each.
    report=$("$tool" --dry-run -Werror "${files[@]}" 2>&1) && status=0 || status=$?
    if [ "$status" -ne 0 ]; then
        differing=$(grep -oE '^[^ :]+:[0-9]+:[0-9]+: error' <<<"$report" | cut -d: -f1 | sort -u)
        if [ -z "$differing" ]; then
            echo "$report" >&2
            exit 1
        fi
        sed 's/^/not formatted: /' <<<"$differing" >&2
        grep -A2 -E '^[^ :]+:[0-9]+:[0-9]+: error' <<<"$report" | head -40 >&2 || true
        echo "$(wc -l <<<"$differing") of ${#files[@]} files differ from .clang-format: make format" >&2
        exit 1
    fi
    echo "${#files[@]} files formatted as .clang-format says"
    ;;
fix)
    "$tool" -i "${files[@]}"
    ;;
*)
    echo "usage: $0 [check | fix]" >&2
    exit 2
    ;;
esac
