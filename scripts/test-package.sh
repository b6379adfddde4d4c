#!/usr/bin/env bash
# Builds the .deb of a configured build tree, unpacks it into a temporary root, checks that every
# installed file a desktop expects is there and valid, and starts the installed game offscreen to its
# first screen and a screenshot. Usage: scripts/test-package.sh BUILD_DIR
set -euo pipefail
build=$(cd "${1:?usage: scripts/test-package.sh BUILD_DIR}" && pwd)
work=$(mktemp -d)
trap 'rm -rf "$work"' EXIT
fail() { echo "test-package: $*" >&2; exit 1; }

(cd "$build" && cpack -G DEB -B "$work/pkg" >"$work/cpack.log" 2>&1) || { cat "$work/cpack.log" >&2; fail "cpack failed"; }
deb=$(ls "$work"/pkg/*.deb 2>/dev/null | head -n 1)
[ -n "$deb" ] || fail "no .deb was made"
info=$(dpkg-deb --info "$deb")
grep -q '^ Depends:.*libsdl2' <<<"$info" || fail "the package's dependencies were not computed"
root="$work/root"
dpkg-deb -x "$deb" "$root"

id=org.tapway.Tapway
expected=(
  usr/bin/tapway usr/bin/tapway-save
  usr/share/applications/$id.desktop usr/share/metainfo/$id.metainfo.xml
  usr/share/man/man6/tapway.6
  usr/share/doc/tapway/README.md usr/share/doc/tapway/copyright
  usr/share/tapway/resources/fonts/DejaVuSans.ttf
  usr/share/tapway/resources/Levels/World_03/Chapter_10.json
  usr/share/tapway/resources/sounds/manifest.json
  usr/share/tapway/resources/texts/en.json
)
for size in 48 128 256 512; do expected+=("usr/share/icons/hicolor/${size}x${size}/apps/$id.png"); done
for f in "${expected[@]}"; do [ -s "$root/$f" ] || fail "missing from the package: /$f"; done
for tool in tapway-levelgen tapway-synth tapway-icon; do
  [ ! -e "$root/usr/bin/$tool" ] || fail "build tool $tool must not be installed"
done

desktop-file-validate "$root/usr/share/applications/$id.desktop" || fail "desktop file is not valid"
appstreamcli validate --no-net "$root/usr/share/metainfo/$id.metainfo.xml" >"$work/as.log" 2>&1 ||
  { cat "$work/as.log" >&2; fail "metainfo is not valid"; }
grep -q '^Icon='"$id"'$' "$root/usr/share/applications/$id.desktop" || fail "desktop file names another icon"
grep -q '^\.TH TAPWAY "6"' "$root/usr/share/man/man6/tapway.6" || fail "man page is not in section 6"

# The installed game, started by name from PATH as the desktop starts it, finds its own resources.
export ASAN_OPTIONS=${ASAN_OPTIONS:-detect_leaks=0}
version=$("$root/usr/bin/tapway" --version)
[[ $version == "tapway "* ]] || fail "--version printed '$version'"
(cd "$work" && env -u TAPWAY_RESOURCES PATH="$root/usr/bin:$PATH" ALSOFT_DRIVERS=null \
   tapway --offscreen --offline --frames 90 --data-dir "$work/data" --screenshot "$work/shot.png" \
   >"$work/run.log" 2>&1) || { cat "$work/run.log" >&2; fail "the installed game did not run"; }
[ -s "$work/shot.png" ] || fail "the installed game wrote no screenshot"
if grep -q -i 'error' "$work/run.log"; then cat "$work/run.log" >&2; fail "the installed game logged an error"; fi
echo "test-package: $(basename "$deb") installs and runs"
