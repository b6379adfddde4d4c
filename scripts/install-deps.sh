#!/usr/bin/env bash
# Installs the Debian packages that are missing, for playing or for developing:
#   scripts/install-deps.sh play   what building and running the game needs (./play.sh)
#   scripts/install-deps.sh web    what building the browser version needs (./web.sh)
#   scripts/install-deps.sh test   all of it, plus the tests, benchmarks, fuzzing, packaging and the
#                                  browser that tests the web version (./test.sh)
set -euo pipefail

# Building the game and its resources.
BUILD=(
  cmake ninja-build g++ pkg-config git
  libsdl2-dev libbullet-dev libopenal-dev libsndfile1-dev
  libfreetype-dev libharfbuzz-dev libfribidi-dev
  nlohmann-json3-dev libpugixml-dev libssl-dev
  libglm-dev libepoxy-dev libstb-dev libx11-dev libxext-dev
  fonts-dejavu-core fonts-noto-core
)
# Running it: Mesa's GL driver (loaded at run time, so no -dev package pulls it in).
RUN=(libgl1-mesa-dri)
# Tests, benchmarks, the fuzzing compiler, a virtual display, tools the tests compare against, packaging,
# and a compiler cache for the repeated builds of development.
TEST=(
  libgtest-dev libgmock-dev libbenchmark-dev clang clang-format
  xvfb xauth mesa-utils
  libfribidi-bin openssl sox
  desktop-file-utils appstream dpkg-dev file lintian man-db
  ccache
)
# The browser version: Emscripten, the tools that unpack Debian's sources, a compiler cache, and the
# browser its test drives (npm's playwright-core drives it; it downloads no browser of its own).
WEB=(emscripten dpkg-dev ccache nodejs chromium)

case "${1:-test}" in
  play) PACKAGES=("${BUILD[@]}" "${RUN[@]}") ;;
  web) PACKAGES=("${BUILD[@]}" "${WEB[@]}") ;;
  test) PACKAGES=("${BUILD[@]}" "${RUN[@]}" "${TEST[@]}" "${WEB[@]}") ;;
  *)
    echo "usage: scripts/install-deps.sh [play|web|test]" >&2
    exit 2
    ;;
esac

missing=()
for p in "${PACKAGES[@]}"; do
  if ! dpkg-query -W -f='${Status}' "$p" 2>/dev/null | grep -q "install ok installed"; then
    missing+=("$p")
  fi
done

if [ ${#missing[@]} -eq 0 ]; then
  exit 0
fi

echo "install-deps: installing ${missing[*]}"
if [ "$(id -u)" -eq 0 ]; then
  SUDO=()
elif command -v sudo >/dev/null 2>&1; then
  SUDO=(sudo -n)
else
  echo "install-deps: need root or sudo to install: ${missing[*]}" >&2
  exit 1
fi

APT=(apt-get -o DPkg::Lock::Timeout=600)
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "${APT[@]}" update -q
"${SUDO[@]}" env DEBIAN_FRONTEND=noninteractive "${APT[@]}" install -y -q --no-install-recommends "${missing[@]}"
