#!/usr/bin/env bash
# Builds the game (Release, without tests) and starts it: ./play.sh [game options]
# The game runs in the folder it was started from, so files named on its command line land there.
set -euo pipefail
src=$(dirname "$(readlink -f "$0")")
"$src/scripts/install-deps.sh" play
(cd "$src" && cmake --preset play >/dev/null && cmake --build build/play -j"$(nproc)" --target tapway)
exec "$src/build/play/bin/tapway" "$@"
