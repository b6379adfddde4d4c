#!/bin/bash
# Compares what two builds of the game draw, pixel for pixel: the start screen and an autoplayed level of
# each world, drawn off-screen and, when DISPLAY is set, in a window; off-screen also a fall and a level
# with jumps in each world, every tenth frame. Both builds write their PNGs with the
# same encoder, so equal files mean equal pixels.
#   scripts/compare-screens.sh OLD_BIN_DIR NEW_BIN_DIR [OUT_DIR]
# Exit status: 0 all equal, 1 some differ, 2 bad usage or a run that failed.
set -u
[ $# -ge 2 ] || { echo "usage: $0 OLD_BIN_DIR NEW_BIN_DIR [OUT_DIR]" >&2; exit 2; }
old=$1 new=$2 out=${3:-$(mktemp -d)}
mkdir -p "$out/old" "$out/new"
echo '{"PlayedTutorial":1,"LegalTermsAccepted":1,"CharatersLockState":[1,0,0,0,0,0,0,0,0]}' >"$out/seed.json"
echo '60 tap 270 480' >"$out/fall.txt"  # the start screen's tap to play; no turn after it
status=0
shot() { # bin side name args...
    bin=$1 side=$2 name=$3
    shift 3
    local args=("${@//SIDE/$side}")
    data=$(mktemp -d)
    # With `seeded` set the run starts from a record whose tutorial is played.
    [ -n "${seeded:-}" ] && "$bin/tapway-save" encode "$out/seed.json" "$data/GameData_001.txt" >/dev/null
    # An autoplay stopped by --frames has not finished its chapter and exits with 1: the picture counts.
    "$bin/tapway" --data-dir "$data" --offline --seed 7 "${args[@]}" >"$out/$side/$name.log" 2>&1
    rm -rf "$data"
}
compare() { # name args...
    name=$1
    shift
    shot "$old" old "$name" "$@"
    shot "$new" new "$name" "$@"
    local pictures
    pictures=$(cd "$out/old" && find . -path "./$name*" -name '*.png' | sort)
    [ -n "$pictures" ] || { echo "$name: no picture (see $out/old/$name.log)" >&2; status=2; }
    for f in $pictures; do
        if cmp -s "$out/old/$f" "$out/new/$f"; then
            echo "same     ${f#./}"
        else
            echo "DIFFERS  ${f#./}"
            [ $status -eq 0 ] && status=1
        fi
    done
}
# Off-screen: the last frame (--screenshot) and frames captured as they are drawn (--screenshot-every). In
# a window: captured frames only, so the frames go into the window's own buffer as in play.
for mode in offscreen window; do
    if [ $mode = window ]; then
        [ -n "${DISPLAY:-}" ] || continue
        flags=(--no-vsync --fixed-dt 0.016666666666666666)  # a fixed clock: the same frames each run
        last() { :; }
    else
        flags=(--offscreen)
        last() { echo --screenshot "$out/SIDE/$1.png"; }
    fi
    compare "$mode-start" "${flags[@]}" --world 1 --chapter 1 --level 1 --frames 200 $(last $mode-start) \
        --screenshot-every 100 "$out/SIDE/$mode-start-frames"
    for w in 1 2 3; do
        compare "$mode-world$w" "${flags[@]}" --autoplay --world $w --chapter 2 --level 3 --frames 900 \
            $(last $mode-world$w) --screenshot-every 300 "$out/SIDE/$mode-world$w-frames"
    done
    [ $mode = offscreen ] || continue
    for w in 1 2 3; do
        seeded=1 compare "$mode-fall$w" "${flags[@]}" --world $w --chapter 1 --level 3 --frames 600 \
            --input-script "$out/fall.txt" --screenshot-every 10 "$out/SIDE/$mode-fall$w-frames"
        compare "$mode-jumps$w" "${flags[@]}" --autoplay --world $w --chapter 1 --level 2 --frames 1500 \
            --screenshot-every 10 "$out/SIDE/$mode-jumps$w-frames"
    done
done
echo "pictures in $out"
exit $status
