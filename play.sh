#!/usr/bin/env bash
# Builds the game (Release) and starts it: ./play.sh [game options]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
# The game and its tools only; the tests and benchmarks are built by ./test.sh and on request.
cmake --build build/release -j"$(nproc)" --target tapway tapway-save tapway-levelgen tapway-synth
exec build/release/bin/tapway "$@"
