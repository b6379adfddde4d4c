#!/usr/bin/env bash
# Records the regression replays in tests/replays/ again, with their reports, from a built game:
#   scripts/record-replays.sh [BUILD_DIR]     (default build/release)
# Run it when a change of behaviour is meant: the replays then hold the new runs.
set -euo pipefail
cd "$(dirname "$0")/.."
build=${1:-build/release}
game="$build/bin/tapway"
save="$build/bin/tapway-save"
dir=tests/replays
rm -f "$dir"/*.replay "$dir"/*.report.json
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
export ALSOFT_DRIVERS=null

record() {  # name, then the game's options
  local name=$1
  shift
  # An autoplay cut short by --frames exits 1 ("did not finish its chapters"); the recording stands.
  "$game" --headless --data-dir "$work/$name" --record "$dir/$name.replay" --report "$dir/$name.report.json" "$@" \
    >"$work/$name.log" 2>&1 || true
  [ -s "$dir/$name.replay" ] && [ -s "$dir/$name.report.json" ] ||
    { cat "$work/$name.log" >&2; echo "record-replays: $name recorded nothing" >&2; exit 1; }
  echo "record-replays: $name ($(grep -c '' "$dir/$name.replay") lines)"
}

# Nobody taps after the start: the first turn is missed, the level fails, retry, it fails again.
cat >"$work/no-turns.txt" <<'SCRIPT'
# tap to play once the level is shown, then retry from the failed screen
300 tap 270 600
1200 tap 270 385
SCRIPT

record won-level --autoplay --world 1 --chapter 1 --level 1 --frames 1400
# A returning player (terms accepted, tutorial played, a runner owned), so the taps reach the level.
mkdir -p "$work/lost-and-retry"
cat >"$work/returning.json" <<'JSON'
{"LegalTermsAccepted":1,"PlayedTutorial":1,"CharatersLockState":[1,0,0,0,0,0,0,0,0]}
JSON
"$save" encode "$work/returning.json" "$work/lost-and-retry/GameData_001.txt"
record lost-and-retry --world 1 --chapter 1 --level 2 --input-script "$work/no-turns.txt" --frames 1800
# Character 8 carries the extra life: the first fall of the level is revived.
mkdir -p "$work/revive"
cat >"$work/revive.json" <<'JSON'
{"LegalTermsAccepted":1,"PlayedTutorial":1,"SelectedCharacter":8,"CharatersLockState":[1,0,0,0,0,0,0,0,1]}
JSON
"$save" encode "$work/revive.json" "$work/revive/GameData_001.txt"
record revive --world 1 --chapter 1 --level 2 --input-script "$work/no-turns.txt" --frames 1800
record chapter-end --autoplay --world 1 --chapter 1 --level 20
# A first start through the menus: the legal terms, the free first character, the tutorial, level 1.
record through-the-menus --autoplay --frames 3600
