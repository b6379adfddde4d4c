#!/usr/bin/env bash
# Builds the sanitizer configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
cmake --preset debug-asan >/dev/null
cmake --build build/debug-asan -j"$(nproc)"
export ALSOFT_DRIVERS=null
cd build/debug-asan
ctest --output-on-failure -j"$(nproc)" "$@"
