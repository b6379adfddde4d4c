#!/usr/bin/env bash
# Plays a fixed sample of levels with a person's timing and prints the share of runs won per world.
#   bench/timing_table.sh [GAME] [MODELS...]
# GAME defaults to build/release/bin/tapway; MODELS to "0:80 100:80 150:80 200:80" (bias:jitter in ms).
# The sample: two levels of every chapter of the three worlds (60 levels), 20 seeds each, the tutorial
# played and the first character. JOBS (default 6) games run at once; SEEDS (default 20) per level;
# DETAIL=1 also lists the levels with lost runs.
set -euo pipefail
cd "$(dirname "$0")/.."
game=${1:-build/release/bin/tapway}
shift || true
models=("$@")
[ ${#models[@]} -gt 0 ] || models=(0:80 100:80 150:80 200:80)
jobs=${JOBS:-6}
seeds=${SEEDS:-20}
save_tool="$(dirname "$game")/tapway-save"
[ -x "$game" ] || { echo "no game at $game: build it first (cmake --build build/release)" >&2; exit 2; }
[ -x "$save_tool" ] || { echo "no $save_tool next to the game" >&2; exit 2; }

work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
echo '{"PlayedTutorial": 1}' > "$work/record.json"
"$save_tool" encode "$work/record.json" "$work/save.txt" > /dev/null

# One run: prints "model world chapter level seed won".
play() {
    local model=$1 seed=$2 world=$3 chapter=$4 level=$5
    local dir
    dir=$(mktemp -d "$work/run.XXXXXX")
    cp "$work/save.txt" "$dir/GameData_001.txt"
    "$game" --headless --autoplay --autoplay-timing "$model" --seed "$seed" --runs 1 --world "$world" \
        --chapter "$chapter" --level "$level" --data-dir "$dir" --report "$dir/r.json" > /dev/null 2>&1 || true
    local won=0
    if grep -q '"levelsCompleted": 1' "$dir/r.json" 2> /dev/null && grep -q '"levelsFailed": 0' "$dir/r.json"; then
        won=1
    fi
    echo "$model $world $chapter $level $seed $won"
    rm -rf "$dir"
}
export -f play
export game work

for model in "${models[@]}"; do
    for world in 1 2 3; do
        for chapter in $(seq 1 10); do
            k=$(((world - 1) * 10 + chapter - 1))
            first=$((k * 5 % 12 + 1))
            for level in $first $((first + 12)); do
                for seed in $(seq 1 "$seeds"); do echo "$model $seed $world $chapter $level"; done
            done
        done
    done
done > "$work/runs.txt"

start=$(date +%s)
xargs -P "$jobs" -L 1 bash -c 'play "$@"' _ < "$work/runs.txt" > "$work/results.txt"
echo "$(wc -l < "$work/results.txt") runs in $(($(date +%s) - start)) s ($jobs at once)"
echo
echo "| timing of each tap | W1 runs won | W2 | W3 |"
echo "|---|---|---|---|"
for model in "${models[@]}"; do
    awk -v m="$model" '$1 == m { n[$2]++; w[$2] += $6 }
        END {
            split(m, p, ":");
            printf "| %s ± %s ms |", p[1], p[2];
            for (i = 1; i <= 3; i++) printf " %.0f %% |", n[i] ? 100 * w[i] / n[i] : 0;
            printf "\n";
        }' "$work/results.txt"
done
if [ "${DETAIL:-0}" = 1 ]; then
    echo
    echo "levels with lost runs (model world-chapter-level: runs won of $seeds):"
    awk '{ key = $1 " " $2 "-" $3 "-" $4; n[key]++; w[key] += $6 }
        END { for (k in n) if (w[k] < n[k]) printf "  %s: %d\n", k, w[k] }' "$work/results.txt" | sort -V
fi
