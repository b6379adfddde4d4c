#!/usr/bin/env bash
# Builds the browser version of the game into build/web/ (index.html, tapway.js, .wasm, .data):
#   ./web.sh          installs what is missing, builds the libraries (cached) and the game
#   ./web.sh serve    the same, then serves build/web/ on http://127.0.0.1:8080/ (PORT=... to change)
# The third-party libraries are built from Debian's sources into ${XDG_CACHE_HOME:-~/.cache}/tapway-web
# (TAPWAY_WEB_CACHE), so a second build reuses them. The generators the build runs (levels, sounds,
# icons) come from a native build: build/web-host, or TAPWAY_WEB_HOST_BUILD=<a native build folder>.
set -euo pipefail
cd "$(dirname "$0")"
MODE=${1:-build}
case "$MODE" in
  build | serve) ;;
  *)
    echo "usage: ./web.sh [serve]" >&2
    exit 2
    ;;
esac
JOBS=${TAPWAY_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
export TAPWAY_WEB_JOBS=$JOBS
CACHE=${TAPWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapway-web}
export TAPWAY_WEB_CACHE=$CACHE

./scripts/install-deps.sh web
t0=$SECONDS
PREFIX=$(scripts/web/build-libs.sh | tail -1)

HOST=${TAPWAY_WEB_HOST_BUILD:-build/web-host}
if [ ! -f "$HOST/CMakeCache.txt" ]; then
  cmake -S . -B "$HOST" -G Ninja -DCMAKE_BUILD_TYPE=Release -DTAPWAY_BUILD_TESTS=OFF \
    -DTAPWAY_BUILD_BENCH=OFF >/dev/null
fi
cmake --build "$HOST" -j"$JOBS" --target tapway-levelgen tapway-synth tapway-icon

export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig PKG_CONFIG_PATH=
emcmake cmake -S . -B build/web-build -G Ninja -DCMAKE_BUILD_TYPE=Release \
  -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" \
  '-DCMAKE_CROSSCOMPILING_EMULATOR=/usr/bin/node;--no-experimental-fetch' \
  -DTAPWAY_HOST_TOOLS="$(cd "$HOST" && pwd)/TapwayHostTools.cmake" -DTAPWAY_BUILD_TESTS=OFF -DTAPWAY_BUILD_BENCH=OFF \
  -DTAPWAY_FONT_SEARCH_DIR=/usr/share/fonts -DTAPWAY_WEB_SITE_DIR="$PWD/build/web" >/dev/null
cmake --build build/web-build -j"$JOBS"
echo "web: built build/web/ in $((SECONDS - t0)) s"
ls -l build/web | awk 'NR > 1 {printf "  %10d  %s\n", $5, $9}'

if [ "$MODE" = serve ]; then
  exec node scripts/web/serve.mjs build/web "${PORT:-8080}"
fi
