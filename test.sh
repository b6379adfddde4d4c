#!/usr/bin/env bash
# Builds the sanitizer configuration and runs every test.
set -euo pipefail
cd "$(dirname "$0")"
./scripts/install-deps.sh test
cmake --preset debug-asan >/dev/null
cmake --build build/debug-asan -j"$(nproc)"
export ALSOFT_DRIVERS=null
(cd build/debug-asan && ctest --output-on-failure -j"$(nproc)" "$@")

# The browser version, played in headless Chromium. Its libraries take about 11 minutes to build on
# two cores the first time, so the test runs once they are in the cache (./web.sh builds them), or
# always with TAPWAY_WEB_TEST=1; TAPWAY_WEB_TEST=0 leaves it out.
WEB_TEST=${TAPWAY_WEB_TEST:-auto}
if [ "$WEB_TEST" = auto ] && ! scripts/web/build-libs.sh --check >/dev/null 2>&1; then
  echo "test: browser test skipped: the web libraries are not in the cache yet (./web.sh builds them)"
elif [ "$WEB_TEST" != 0 ]; then
  # The sanitizer build's generators make the resources; its game draws the desktop's screenshot.
  TAPWAY_WEB_HOST_BUILD=build/debug-asan ./web.sh
  [ -d tests/web/node_modules/playwright-core ] ||
    (cd tests/web && PLAYWRIGHT_SKIP_BROWSER_DOWNLOAD=1 npm ci --no-audit --no-fund)
  (cd tests/web && node browser-test.mjs ../../build/web ../../build/debug-asan/bin/tapway ../../build/web-test)
fi
