#!/usr/bin/env bash
# Runs every example of README.md (each line of its ```sh blocks) as written, in order, from a scratch
# folder that sees the checkout's files, with a scratch home so no save of the user's is touched.
# A line fails when it exits non-zero or when a file it names with --screenshot or --report is not
# written; a line that starts the game with no --frames (a window left open) passes when the game is
# still running after a few seconds. ./test.sh itself is skipped: this check is part of it.
# Usage: scripts/check-readme.sh
set -uo pipefail
src=$(cd "$(dirname "$0")/.." && pwd)
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
for entry in "$src"/*; do ln -s "$entry" "$scratch/"; done
mkdir -p "$scratch/home"
export HOME=$scratch/home XDG_DATA_HOME=$scratch/home/.local/share ALSOFT_DRIVERS=null
unset TAPWAY_RESOURCES
# The Release tree the examples use, built whole once (./play.sh builds only the game).
(cd "$src" && cmake --preset play >/dev/null && cmake --build build/play -j"$(nproc)" >"$scratch/build.log" 2>&1) ||
  { tail -n 30 "$scratch/build.log" >&2; echo "readme: the Release tree does not build" >&2; exit 1; }

failures=0
count=0
while IFS= read -r line; do
  [ -n "$line" ] || continue
  [[ $line == ./test.sh* ]] && continue
  count=$((count + 1))
  limit=300
  open_window=false
  if [[ $line == *tapway* || $line == ./play.sh* || $line == *" ./play.sh"* ]] && [[ $line != *--frames* ]] &&
     [[ $line != *--headless* ]] && [[ $line != *tapway-* ]]; then
    open_window=true
    limit=8
  fi
  # Without a display of its own, a line runs on SDL's offscreen driver.
  env=()
  [[ $line == *xvfb-run* ]] || env=(SDL_VIDEODRIVER=offscreen)
  (cd "$scratch" && env "${env[@]}" timeout "$limit" bash -c "$line") >"$scratch/line.log" 2>&1
  status=$?
  ok=true
  if [ $status -eq 124 ] && $open_window; then
    :
  elif [ $status -ne 0 ]; then
    ok=false
  fi
  for written in $(grep -oE -- '--(screenshot|report) [^ ]+' <<<"$line" | cut -d' ' -f2); do
    [ -s "$scratch/$written" ] || { ok=false; echo "readme: '$written' was not written" >>"$scratch/line.log"; }
  done
  if $ok; then
    echo "readme: ok: $line"
  else
    echo "readme: FAILED (exit $status): $line" >&2
    tail -n 20 "$scratch/line.log" >&2
    failures=$((failures + 1))
  fi
done < <(awk '/^```sh$/ { inside = 1; next } /^```$/ { inside = 0 } inside' "$src/README.md")

[ "$count" -gt 0 ] || { echo "readme: no examples found" >&2; exit 1; }
[ "$failures" -eq 0 ] || { echo "readme: $failures of $count examples failed" >&2; exit 1; }
echo "readme: all $count examples run as written"
