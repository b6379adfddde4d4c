#!/usr/bin/env bash
# Builds the game (Release) and starts it: ./play.sh [game options]
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh
cmake --preset release >/dev/null
cmake --build build/release -j"$(nproc)"
exec build/release/bin/tapway "$@"
