#!/usr/bin/env bash
# Medians of the start-up benchmarks over several launches: each launch of the program is one cold
# start of its process, which is what a player sees.
#   bench/startup-median.sh [BENCH_PROGRAM] [RUNS]     (default build/release/bench/bench_startup, 7)
# Set MESA_SHADER_CACHE_DISABLE=true to measure with an empty shader cache.
set -euo pipefail
program=${1:-build/release/bench/bench_startup}
runs=${2:-7}
export SDL_VIDEODRIVER=${SDL_VIDEODRIVER:-offscreen} ALSOFT_DRIVERS=${ALSOFT_DRIVERS:-null}
for _ in $(seq "$runs"); do
  "$program" 2>/dev/null | grep '^BM_'
done | awk '
  {
    name = $1; sub(/\/iterations:.*/, "", name)
    for (i = 2; i <= NF; ++i)
      if (split($i, kv, "=") == 2) { key = name " " kv[1]; values[key] = values[key] " " kv[2]; keys[key] = 1 }
  }
  END {
    for (key in keys) {
      n = split(values[key], v, " ")
      for (i = 1; i <= n; ++i) for (j = i + 1; j <= n; ++j) if (v[j] + 0 < v[i] + 0) { t = v[i]; v[i] = v[j]; v[j] = t }
      median = n % 2 ? v[(n + 1) / 2] : (v[n / 2] + v[n / 2 + 1]) / 2
      printf "%-48s median %8.1f  (min %.1f, max %.1f, %d runs)\n", key, median, v[1], v[n], n
    }
  }' | sort
