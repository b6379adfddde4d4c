#!/usr/bin/env bash
# How much of the runner the player sees: autoplays catalogue levels of every world drawn off screen at the
# full window sizes (portrait 540x960, landscape 1280x720), draws every EVERY-th frame (default 6) and the
# last frames before each tap with and without the runner, and prints per world the frames sampled and
# those showing less than 70 % and 30 % of the level's median runner pixels.
#   bench/runner_visibility.sh [TEST_BINARY]
# TEST_BINARY defaults to build/release/tests/test_scenarios_runner_visible. The sample: LEVELS levels per
# chapter (default 1) of all 30 chapters; JOBS (default 6) levels at once. KEEP=DIR keeps every picture.
set -euo pipefail
cd "$(dirname "$0")/.."
test_binary=${1:-build/release/tests/test_scenarios_runner_visible}
jobs=${JOBS:-6}
per_chapter=${LEVELS:-1}
every=${EVERY:-6}
[ -x "$test_binary" ] || { echo "no $test_binary: build it first (cmake --build build/release)" >&2; exit 2; }
export TAPWAY_VISIBILITY_FULL=1 TAPWAY_VISIBILITY_EVERY=$every TAPWAY_VISIBILITY_KEEP=${KEEP:-}

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
for world in 1 2 3; do
    for chapter in $(seq 1 10); do
        for k in $(seq 1 "$per_chapter"); do
            echo "$world:$chapter:$(((world * 7 + chapter * 5 + k * 11) % 24 + 1))"
        done
    done
done > "$work/levels.txt"

one() {
    TAPWAY_VISIBILITY_LEVELS=$1 "$test_binary" 2>&1 | grep -E '^(portrait|landscape) .*, level ' || true
}
export -f one
export test_binary
start=$(date +%s)
xargs -P "$jobs" -I{} bash -c 'one {}' < "$work/levels.txt" > "$work/results.txt"
echo "$(wc -l < "$work/results.txt") level views in $(($(date +%s) - start)) s ($jobs at once), every $every frames"
echo
echo "| world | view | levels | frames | under 70 % | under 30 % | least share of the median |"
echo "|---|---|---|---|---|---|---|"
for world in 1 2 3; do
    for view in portrait landscape; do
        grep "^$view .*, level $world-" "$work/results.txt" | sed -E \
            's/.*: ([0-9]+) frames, .* least ([0-9]+) % .*, ([0-9]+) under 70 %, ([0-9]+) under 30 %$/\1 \2 \3 \4/' |
            awk -v w="$world" -v v="$view" '
            { n++; frames += $1; under += $3; hidden += $4; if (n == 1 || $2 < least) least = $2 }
            END { if (n) printf "| %d | %s | %d | %d | %d | %d | %d %% |\n", w, v, n, frames, under, hidden, least }'
    done
done
echo
echo "The least of each level view:"
sed -E 's/.* least ([0-9]+) % .*/\1 &/' "$work/results.txt" | sort -n | head -5 | cut -d' ' -f2-
