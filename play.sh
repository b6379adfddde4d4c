#!/usr/bin/env bash
# Builds the game (Release, without tests) and starts it: ./play.sh [game options]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh play
cmake --preset play >/dev/null
cmake --build build/play -j"$(nproc)" --target tapway
exec build/play/bin/tapway "$@"
