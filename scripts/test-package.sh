#!/usr/bin/env bash
# Builds the Release packages (tapway and tapway-data) in one reused tree, checks them as Debian would
# (lintian, pedantic: any error or warning fails), checks that every installed file a desktop expects is
# there and valid, renders the manual pages and starts the installed game offscreen to a screenshot.
# Usage: scripts/test-package.sh [BUILD_DIR]   (default: build/play, the Release tree ./play.sh uses)
set -euo pipefail
cd "$(dirname "$0")/.."
src=$(pwd)
build=${1:-$src/build/play}
max_bytes=$((6 * 1024 * 1024))
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "test-package: $*" >&2; exit 1; }

# The same tree every time, so only what changed is built again.
jobs=$(nproc)
[ "$jobs" -le 6 ] || jobs=6
if [ "$build" = "$src/build/play" ]; then
  cmake --preset play >"$work/configure.log" 2>&1 || { cat "$work/configure.log" >&2; fail "cannot configure"; }
fi
grep -q '^CMAKE_BUILD_TYPE:STRING=Release$' "$build/CMakeCache.txt" || fail "$build is not a Release tree"
grep -q '^TAPWAY_SANITIZE:BOOL=OFF$' "$build/CMakeCache.txt" || fail "$build is a sanitizer build"
cmake --build "$build" -j"$jobs" >"$work/build.log" 2>&1 || { tail -n 40 "$work/build.log" >&2; fail "build failed"; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
game_deb=$(ls "$work"/pkg/tapway_*.deb 2>/dev/null | head -n 1)
data_deb=$(ls "$work"/pkg/tapway-data_*_all.deb 2>/dev/null | head -n 1)
[ -n "$game_deb" ] || fail "no tapway .deb was made"
[ -n "$data_deb" ] || fail "no tapway-data .deb (Architecture: all) was made"
bytes=$(($(stat -c %s "$game_deb") + $(stat -c %s "$data_deb")))
echo "test-package: $(basename "$game_deb") $(stat -c %s "$game_deb") bytes, $(basename "$data_deb") $(stat -c %s "$data_deb") bytes"
[ "$bytes" -le "$max_bytes" ] || fail "the packages take $bytes bytes, more than $max_bytes"

field() { dpkg-deb --field "$1" "$2"; }
depends=$(field "$game_deb" Depends)
for need in libsdl2 libegl1 libgl1 "tapway-data (= $(field "$game_deb" Version))"; do
  [[ $depends == *"$need"* ]] || fail "tapway does not depend on $need: $depends"
done
[ "$(field "$data_deb" Architecture)" = all ] || fail "tapway-data is not Architecture: all"
for deb in "$game_deb" "$data_deb"; do
  [ "$(field "$deb" Section)" = games ] || fail "$(basename "$deb") is not in section games"
  [ -n "$(field "$deb" Homepage)" ] || fail "$(basename "$deb") has no Homepage"
done

# Debian's own checks, as strict as they go; their full output is shown either way.
lintian --pedantic --tag-display-limit 0 "$game_deb" "$data_deb" >"$work/lintian.log" 2>&1 || true
cat "$work/lintian.log"
if grep -E '^[EW]: ' "$work/lintian.log" >/dev/null; then fail "lintian reports errors or warnings"; fi

root="$work/root"
dpkg-deb -x "$game_deb" "$root"
dpkg-deb -x "$data_deb" "$root"
id=org.tapway.Tapway
data=usr/share/games/tapway
expected=(
  usr/games/tapway usr/games/tapway-save
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
  usr/share/man/man6/tapway.6.gz usr/share/man/man6/tapway-save.6.gz
  usr/share/doc/tapway/README.md usr/share/doc/tapway/copyright usr/share/doc/tapway/changelog.gz
  usr/share/doc/tapway-data/copyright usr/share/doc/tapway-data/changelog.gz
  $data/Levels/World_03/Chapter_10.json $data/sounds/manifest.json $data/texts/en.json
)
for size in 48 128 256 512; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -s "$root/$f" ] || fail "missing from the packages: /$f"; done
for tool in tapway-levelgen tapway-synth tapway-icon; do
  [ ! -e "$root/usr/games/$tool" ] && [ ! -e "$root/usr/bin/$tool" ] || fail "build tool $tool must not be installed"
done
for bin in tapway tapway-save; do
  file "$root/usr/games/$bin" | grep -q ', stripped' || fail "/usr/games/$bin is not stripped"
done

# The fonts are the system's: each one a relative link to where its font package puts it.
[ -d "$root/$data/fonts" ] || fail "no fonts folder in the data"
for font in DejaVuSans.ttf NotoSansArabic-Regular.ttf; do
  link="$root/$data/fonts/$font"
  [ -L "$link" ] || fail "/$data/fonts/$font is a copy, not a link to the system's font"
  target=$(readlink "$link")
  [[ $target != /* ]] || fail "/$data/fonts/$font links absolutely ($target)"
  installed=$(realpath -m "/$data/fonts/$target")
  [[ $installed == /usr/share/fonts/* && -f $installed ]] || fail "/$data/fonts/$font leads to $installed"
done
# As once installed: the font packages' folder where the links lead.
ln -s /usr/share/fonts "$root/usr/share/fonts"

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop file is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "metainfo is not valid"; }
grep -q '^Icon='"$id"'$' "$root/usr/share/applications/$id.desktop" || fail "desktop file names another icon"

# The manual pages render without a complaint, and every option of --help is in the game's.
for page in tapway tapway-save; do
  man_page="$root/usr/share/man/man6/$page.6.gz"
  zcat "$man_page" | grep -q '^\.TH '"${page^^}"' 6' || fail "$page's manual page is not in section 6"
  rendered=$(LC_ALL=C.UTF-8 MANWIDTH=80 man --warnings -l "$man_page" 2>"$work/man.err") ||
    fail "$page's manual page does not render"
  if [ -s "$work/man.err" ]; then cat "$work/man.err" >&2; fail "$page's manual page renders with warnings"; fi
  for section in NAME SYNOPSIS DESCRIPTION "EXIT STATUS" "SEE ALSO"; do
    grep -q "^$section" <<<"$rendered" || fail "$page's manual page has no $section"
  done
done
game_page=$(LC_ALL=C.UTF-8 MANWIDTH=200 man -l "$root/usr/share/man/man6/tapway.6.gz" 2>/dev/null)
for section in CONTROLS FILES ENVIRONMENT; do
  grep -q "^$section" <<<"$game_page" || fail "tapway's manual page has no $section"
done
for option in $("$root/usr/games/tapway" --help | grep -oE -- '--[a-z][a-z-]*' | sort -u); do
  grep -qF -- "$option" <<<"$game_page" || fail "tapway's manual page does not describe $option"
done

# The installed game, started by name from PATH as the desktop starts it, finds its own resources.
version=$("$root/usr/games/tapway" --version)
[[ $version == "tapway "* ]] || fail "--version printed '$version'"
(cd "$work" && env -u TAPWAY_RESOURCES PATH="$root/usr/games:$PATH" ALSOFT_DRIVERS=null \
   tapway --offscreen --offline --frames 90 --data-dir "$work/data" --screenshot "$work/shot.png" \
   >"$work/run.log" 2>&1) || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
[ -s "$work/shot.png" ] || fail "the installed game wrote no screenshot"
if grep -q -i 'error' "$work/run.log"; then cat "$work/run.log" >&2; fail "the installed game logged an error"; fi
echo "test-package: $(basename "$game_deb") and $(basename "$data_deb") install and run; lintian is clean"
