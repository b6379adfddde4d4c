#!/usr/bin/env bash
# Builds the game's third-party libraries for WebAssembly from Debian's source packages into a cache
# outside the checkout, and prints the prefix they were installed to on its last line.
#   scripts/web/build-libs.sh            fetch and build what the cache lacks
#   scripts/web/build-libs.sh --check    exit 1 unless every library is already built (builds nothing)
# The prefix is keyed by `emcc --version`; each library by its source version and its recipe below, so
# a second run only checks stamps. Logs: <cache>/logs/<library>.log.
set -euo pipefail

CHECK_ONLY=0
[ "${1:-}" = --check ] && CHECK_ONLY=1
CACHE=${TAPWAY_WEB_CACHE:-${XDG_CACHE_HOME:-$HOME/.cache}/tapway-web}
JOBS=${TAPWAY_WEB_JOBS:-$(($(nproc) < 6 ? $(nproc) : 6))}
SELF=$(readlink -f "$0")

EMCC_KEY=$(emcc --version | sed -n 1p | sha256sum | cut -c1-12)
PREFIX=$CACHE/wasm-$EMCC_KEY
APT=$CACHE/apt
SRC=$CACHE/src
LOGS=$CACHE/logs
mkdir -p "$PREFIX" "$APT/lists/partial" "$APT/cache/archives/partial" "$APT/parts" "$SRC" "$LOGS" \
  "$PREFIX/stamps"

# The optimiser's JS tools need Debian's node modules; emcmake's default emulator adds a flag this
# node refuses, so every try_run would fail (EMULATOR below).
export NODE_PATH=/usr/share/nodejs
export PKG_CONFIG_LIBDIR=$PREFIX/lib/pkgconfig:$PREFIX/share/pkgconfig
export PKG_CONFIG_PATH=
EMULATOR='/usr/bin/node;--no-experimental-fetch'
export CFLAGS="-O2"
export CXXFLAGS="-O2 -fexceptions"
export LDFLAGS="-fexceptions"

# A private apt folder: the machine's own sources with their deb-src twins, never the system's lists.
APT_OPTS=(-o Dir::Etc::SourceList=/dev/null -o Dir::Etc::SourceParts="$APT/parts"
  -o Dir::State::Lists="$APT/lists" -o Dir::Cache="$APT/cache" -o Debug::NoLocking=1 -q)
apt_private_update() {
  local out=$APT/parts/debian.sources
  if [ -f /etc/apt/sources.list.d/debian.sources ]; then
    sed -E 's/^Types:.*/Types: deb deb-src/' /etc/apt/sources.list.d/debian.sources >"$out.new"
  else
    grep -hE '^deb ' /etc/apt/sources.list /etc/apt/sources.list.d/*.list 2>/dev/null |
      sed -E 'p; s/^deb /deb-src /' >"$APT/parts/debian.list.new"
    mv "$APT/parts/debian.list.new" "$APT/parts/debian.list"
    : >"$out.new"
  fi
  mv "$out.new" "$out"
  apt-get "${APT_OPTS[@]}" update >"$LOGS/apt-update.log" 2>&1 ||
    { cat "$LOGS/apt-update.log" >&2; exit 1; }
}

# The version apt would fetch for a source package, e.g. "2.26.5+dfsg-1".
source_version() {
  apt-get "${APT_OPTS[@]}" source --print-uris "$1" 2>/dev/null | grep -o "'[^']*\.dsc'" | sed -n 1p |
    sed -E "s/.*\/$1_(.*)\.dsc'/\1/; s/%2b/+/g; s/%7e/~/g"
}
binary_version() { apt-cache "${APT_OPTS[@]}" policy "$1" | awk '/Candidate:/ {print $2}'; }

# The recipe text of one library (its function below), so changing how it is built rebuilds it.
recipe_key() { sed -n "/^build_$1() {/,/^}/p" "$SELF" | sha256sum | cut -c1-12; }

# Unpacks a source package (Debian's patches applied) and prints its folder.
unpack() {
  local pkg=$1 ver=$2 dir=$SRC/$1-$2
  if [ ! -f "$dir/.unpacked" ]; then
    rm -rf "$dir" "$SRC/dl-$pkg"
    mkdir -p "$SRC/dl-$pkg"
    (cd "$SRC/dl-$pkg" && apt-get "${APT_OPTS[@]}" source --download-only "$pkg=$ver" >/dev/null &&
      dpkg-source --no-check -x ./*.dsc "$dir" >/dev/null)
    rm -rf "$SRC/dl-$pkg"
    touch "$dir/.unpacked"
  fi
  echo "$dir"
}

cmake_build() {
  local src=$1
  shift
  local b=$src/build-wasm
  rm -rf "$b"
  emcmake cmake -S "$src" -B "$b" -G Ninja -DCMAKE_BUILD_TYPE=Release -DCMAKE_INSTALL_PREFIX="$PREFIX" \
    -DCMAKE_FIND_ROOT_PATH="$PREFIX" -DCMAKE_PREFIX_PATH="$PREFIX" -DBUILD_SHARED_LIBS=OFF \
    -DCMAKE_CROSSCOMPILING_EMULATOR="$EMULATOR" -DCMAKE_POLICY_DEFAULT_CMP0077=NEW "$@" &&
    cmake --build "$b" -j"$JOBS" && cmake --install "$b"
}

autotools_build() {
  local src=$1
  shift
  (cd "$src" && emconfigure ./configure --host=wasm32-unknown-linux --prefix="$PREFIX" --disable-shared \
    --enable-static "$@" && emmake make -j"$JOBS" && emmake make install)
}

build_sdl2() {
  cmake_build "$1" -DSDL_SHARED=OFF -DSDL_STATIC=ON -DSDL_TEST=OFF
}
build_bullet() {
  cmake_build "$1" -DUSE_DOUBLE_PRECISION=OFF -DBUILD_BULLET2_DEMOS=OFF -DBUILD_CPU_DEMOS=OFF \
    -DBUILD_OPENGL3_DEMOS=OFF -DBUILD_EXTRAS=OFF -DBUILD_UNIT_TESTS=OFF -DBUILD_PYBULLET=OFF \
    -DBUILD_ENET=OFF -DBUILD_CLSOCKET=OFF -DINSTALL_LIBS=ON -DINSTALL_CMAKE_FILES=OFF
}
build_freetype() {
  cmake_build "$1" -DFT_DISABLE_ZLIB=ON -DFT_DISABLE_BZIP2=ON -DFT_DISABLE_PNG=ON \
    -DFT_DISABLE_HARFBUZZ=ON -DFT_DISABLE_BROTLI=ON
}
build_harfbuzz() {
  cmake_build "$1" -DHB_HAVE_FREETYPE=ON -DHB_HAVE_GLIB=OFF -DHB_HAVE_ICU=OFF -DHB_HAVE_GOBJECT=OFF \
    -DHB_BUILD_SUBSET=OFF -DHB_BUILD_UTILS=OFF -DHB_BUILD_TESTS=OFF
  # Its CMake build installs no pkg-config file; the game finds it through one.
  mkdir -p "$PREFIX/lib/pkgconfig"
  cat >"$PREFIX/lib/pkgconfig/harfbuzz.pc" <<EOF
prefix=$PREFIX
Name: harfbuzz
Description: HarfBuzz text shaping library
Version: 6.0.0
Requires: freetype2
Libs: -L\${prefix}/lib -lharfbuzz
Cflags: -I\${prefix}/include/harfbuzz
EOF
}
build_fribidi() {
  # Its config.sub predates emscripten, hence the plain wasm32 host.
  autotools_build "$1" --disable-docs --disable-deprecated
}
build_pugixml() {
  cmake_build "$1" -DPUGIXML_BUILD_TESTS=OFF
}
build_openssl() {
  # Plain Configure with emcc: emconfigure's CROSS_COMPILE prefix would double the compiler's name.
  (cd "$1" && { make clean >/dev/null 2>&1 || true; } &&
    ./Configure linux-generic32 no-asm no-threads no-shared no-dso no-engine no-tests no-sock \
      no-ui-console no-afalgeng no-async no-secure-memory --prefix="$PREFIX" --libdir=lib \
      CC=emcc AR=emar RANLIB=emranlib &&
    make -j"$JOBS" build_generated && make -j"$JOBS" libcrypto.a libssl.a && make install_dev)
}
build_ogg() {
  cmake_build "$1" -DINSTALL_DOCS=OFF -DBUILD_TESTING=OFF
}
build_vorbis() {
  cmake_build "$1" -DBUILD_TESTING=OFF
}
build_flac() {
  cmake_build "$1" -DBUILD_CXXLIBS=OFF -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF \
    -DBUILD_DOCS=OFF -DINSTALL_MANPAGES=OFF -DWITH_OGG=ON -DWITH_STACK_PROTECTOR=OFF
}
build_opus() {
  # Opus builds for the web only through autotools.
  autotools_build "$1" --disable-doc --disable-extra-programs --disable-rtcd --disable-intrinsics \
    --disable-asm --disable-stack-protector
}
build_sndfile() {
  cmake_build "$1" -DBUILD_PROGRAMS=OFF -DBUILD_EXAMPLES=OFF -DBUILD_TESTING=OFF -DENABLE_CPACK=OFF \
    -DENABLE_EXTERNAL_LIBS=ON -DENABLE_MPEG=OFF -DINSTALL_PKGCONFIG_MODULE=ON -DINSTALL_MANPAGES=OFF \
    -DBUILD_REGTEST=OFF -DENABLE_EXPERIMENTAL=OFF
  # sndfile.pc lists its codecs as private: a static link needs them plainly.
  sed -i -E 's/^Libs: (.*)/Libs: \1 -lvorbisenc -lvorbis -lFLAC -lopus -logg/' "$PREFIX/lib/pkgconfig/sndfile.pc"
}
build_headers() {
  # nlohmann-json, glm and stb are headers only: their Debian packages, unpacked.
  local dir=$1
  for deb in "$dir"/*.deb; do dpkg -x "$deb" "$dir/root"; done
  cp -a "$dir/root/usr/include/." "$PREFIX/include/"
  mkdir -p "$PREFIX/share"
  cp -a "$dir/root/usr/share/cmake" "$PREFIX/share/"
}

# Builds one library unless its stamp (source version + recipe) is there.
build_one() {
  local name=$1 pkg=$2 ver stamp log
  ver=$(source_version "$pkg")
  [ -n "$ver" ] || { echo "build-libs: no source package $pkg" >&2; return 1; }
  stamp=$PREFIX/stamps/$name-$ver-$(recipe_key "$name")
  [ -f "$stamp" ] && return 0
  [ "$CHECK_ONLY" -eq 1 ] && return 1
  log=$LOGS/$name.log
  echo "build-libs: building $name $ver (log: $log)" >&2
  local t0=$SECONDS dir
  if ! { dir=$(unpack "$pkg" "$ver") && "build_$name" "$dir"; } >"$log" 2>&1; then
    echo "build-libs: $name failed; the end of $log:" >&2
    tail -25 "$log" >&2
    return 1
  fi
  rm -f "$PREFIX/stamps/$name-"*
  touch "$stamp"
  echo "build-libs: $name done in $((SECONDS - t0)) s" >&2
}

build_headers_one() {
  local key="" p stamp
  for p in nlohmann-json3-dev libglm-dev libstb-dev; do key+="$p=$(binary_version "$p");"; done
  key+=$(recipe_key headers)
  stamp=$PREFIX/stamps/headers-$(echo "$key" | sha256sum | cut -c1-12)
  [ -f "$stamp" ] && return 0
  [ "$CHECK_ONLY" -eq 1 ] && return 1
  local dir=$SRC/headers
  rm -rf "$dir" && mkdir -p "$dir"
  if ! { (cd "$dir" && apt-get "${APT_OPTS[@]}" download nlohmann-json3-dev libglm-dev libstb-dev) &&
    build_headers "$dir"; } >"$LOGS/headers.log" 2>&1; then
    echo "build-libs: headers failed; see $LOGS/headers.log" >&2
    tail -25 "$LOGS/headers.log" >&2
    return 1
  fi
  rm -f "$PREFIX/stamps/headers-"*
  touch "$stamp"
}

# The chains that depend on each other run in order; the chains run side by side.
chain_sdl() { build_one sdl2 libsdl2; }
chain_bullet() { build_one bullet bullet; }
chain_text() { build_one freetype freetype && build_one harfbuzz harfbuzz && build_one fribidi fribidi; }
chain_sound() {
  build_one ogg libogg && build_one vorbis libvorbis && build_one flac flac && build_one opus opus &&
    build_one sndfile libsndfile
}
chain_save() { build_one pugixml pugixml && build_one openssl openssl && build_headers_one; }

t0=$SECONDS
if [ "$CHECK_ONLY" -eq 1 ]; then
  # The private lists of an earlier build say which versions the stamps must carry.
  ls "$APT/lists/"*Sources* >/dev/null 2>&1 || exit 1
  for chain in chain_sdl chain_sound chain_text chain_bullet chain_save; do "$chain" || exit 1; done
  echo "$PREFIX"
  exit 0
fi
apt_private_update
pids=()
for chain in chain_sdl chain_sound chain_text chain_bullet chain_save; do
  "$chain" &
  pids+=($!)
done
failed=0
for pid in "${pids[@]}"; do wait "$pid" || failed=1; done
if [ "$failed" -ne 0 ]; then
  echo "build-libs: a library failed to build" >&2
  exit 1
fi
echo "build-libs: libraries ready in $((SECONDS - t0)) s" >&2
echo "$PREFIX"
