#!/usr/bin/env bash
# Peak memory of a headless chapter: the game plays world W chapter C by itself (null renderer, silent
# audio) on a fresh data folder, and /usr/bin/time reports the process's peak resident set. Prints every
# run and the lowest, median and highest figure; exits 1 when a run fails or does not finish the chapter.
# Usage: bench/chapter_memory.sh [path/to/tapway] [runs] [world] [chapter]
#        (default build/release/bin/tapway, 7 runs, world 1 chapter 1)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/bin/tapway}
runs=${2:-7}
world=${3:-1}
chapter=${4:-1}
[ -x "$game" ] || { echo "chapter_memory.sh: build the game first ($game)" >&2; exit 2; }
[ -x /usr/bin/time ] || { echo "chapter_memory.sh: needs /usr/bin/time (Debian package time)" >&2; exit 2; }
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

figures=()
for ((i = 1; i <= runs; ++i)); do
    data="$work/data-$i"
    mkdir -p "$data"
    if ! /usr/bin/time -v -o "$work/time-$i" "$game" --headless --autoplay --world "$world" \
        --chapter "$chapter" --data-dir "$data" >"$work/out-$i" 2>&1; then
        echo "run $i failed:" >&2
        tail -5 "$work/out-$i" >&2
        exit 1
    fi
    if ! grep -q -E "(CHAPTER|WORLD) COMPLETE" "$data/tapway.log"; then
        echo "run $i did not finish the chapter (see its log)" >&2
        exit 1
    fi
    kb=$(awk -F: '/Maximum resident set size/ {gsub(/ /, "", $2); print $2}' "$work/time-$i")
    figures+=("$kb")
    printf 'run %d: peak resident %.1f MB\n' "$i" "$(echo "$kb / 1024" | bc -l)"
done

sorted=($(printf '%s\n' "${figures[@]}" | sort -n))
mb() { printf '%.1f' "$(echo "$1 / 1024" | bc -l)"; }
printf 'world %d chapter %d, %d runs: peak resident lowest %s MB, median %s MB, highest %s MB\n' \
    "$world" "$chapter" "$runs" "$(mb "${sorted[0]}")" "$(mb "${sorted[$((runs / 2))]}")" \
    "$(mb "${sorted[$((runs - 1))]}")"
