#!/usr/bin/env bash
# Plays a recorded run back and compares its report with the one recorded beside it; only the wall-clock
# time may differ. Usage: scripts/check-replay.sh TAPWAY REPLAY EXPECTED_REPORT
set -euo pipefail
game=${1:?usage: scripts/check-replay.sh TAPWAY REPLAY EXPECTED_REPORT}
replay=${2:?}
expected=${3:?}
out=$(mktemp -d)
trap 'rm -rf "$out"' EXIT
"$game" --replay "$replay" --report "$out/report.json" >"$out/run.log" 2>&1 ||
  { cat "$out/run.log" >&2; echo "check-replay: the replay did not run" >&2; exit 1; }
if ! diff <(grep -v '"wallSeconds"' "$expected") <(grep -v '"wallSeconds"' "$out/report.json"); then
  echo "check-replay: $(basename "$replay") gives another run than it recorded (above: recorded < > now)" >&2
  exit 1
fi
echo "check-replay: $(basename "$replay") gives the recorded run"
