#!/usr/bin/env bash
# Frame time of the gameplay scene as the game draws it (SDL's offscreen driver, Mesa's software
# rasterizer): world 1 chapter 1 autoplayed at 540x960 and 1280x720, anti-aliasing on (4x) and off, on the
# game's own number of rasterizer threads (LP_NUM_THREADS unset), on one per core and on 2. The start-up is
# taken out by timing a short and a long run: frame time = (long - short) / (frames between them), in wall
# time and in the whole process's CPU time (every thread, the rasterizer's included).
# Usage: bench/frame_time.sh [path/to/tapway]   (default build/release/bin/tapway)
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/bin/tapway}
[ -x "$game" ] || { echo "frame_time.sh: build the game first ($game)" >&2; exit 2; }
short=120
long=720
data=$(mktemp -d)
trap 'rm -rf "$data"' EXIT
export ALSOFT_DRIVERS=null

seconds() {  # threads size msaa frames -> "wall cpu" seconds
    /usr/bin/time -f '%e %U %S' -o "$data/time" env ${1:+LP_NUM_THREADS=$1} "$game" --offscreen --autoplay \
        --world 1 --chapter 1 --level 1 --window "$2" --msaa "$3" --frames "$4" --data-dir "$data/$RANDOM" \
        >/dev/null 2>&1
    # An autoplay stopped by --frames exits with 1, which time reports on a line of its own first.
    tail -n 1 "$data/time" | awk '{print $1, $2 + $3}'
}

printf '%-9s %-10s %-5s %10s %8s %14s\n' threads size msaa "ms/frame" fps "cpu ms/frame"
for threads in "" "$(nproc)" 2; do
    for size in 540x960 1280x720; do
        for msaa in 0 4; do
            read -r aw ac <<<"$(seconds "$threads" "$size" "$msaa" "$short")"
            read -r bw bc <<<"$(seconds "$threads" "$size" "$msaa" "$long")"
            ms=$(echo "($bw - $aw) * 1000 / ($long - $short)" | bc -l)
            cpu=$(echo "($bc - $ac) * 1000 / ($long - $short)" | bc -l)
            printf '%-9s %-10s %-5s %10.2f %8.0f %14.2f\n' "${threads:-game}" "$size" "$msaa" "$ms" \
                "$(echo "1000 / $ms" | bc -l)" "$cpu"
        done
    done
done
