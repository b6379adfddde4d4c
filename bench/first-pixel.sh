#!/usr/bin/env bash
# Launch to the first pixel that is not black, as a player sees it: a private Xvfb with a black root, Mesa's
# software rasterizer, the program started by bench/first_pixel.c, which reads the screen until it lights.
# Warm runs share one shader cache filled by a launch that is not counted; cold runs have none.
# Usage: bench/first-pixel.sh SIZE DISPLAY warm|cold RUNS -- COMMAND...
#   COMMAND "etr" runs Extreme Tux Racer with the peer bench's seed (../shared/peer-bench/seeds/etr).
# Prints each run's milliseconds and their median.
set -u
HERE=$(cd "$(dirname "$0")" && pwd)
SIZE=$1 D=$2 MODE=$3 RUNS=$4
shift 4
[ "${1:-}" = -- ] && shift
[ $# -gt 0 ] || { echo "usage: $0 SIZE DISPLAY warm|cold RUNS -- COMMAND..." >&2; exit 2; }
work=$(mktemp -d)
trap 'kill $xp 2>/dev/null; wait $xp 2>/dev/null; rm -rf "$work"' EXIT
gcc -O2 -o "$work/first_pixel" "$HERE/first_pixel.c" -lX11 -lXext || exit 2
Xvfb :$D -screen 0 ${SIZE}x24 -br -nolisten tcp -noreset >"$work/xvfb.log" 2>&1 &
xp=$!
for _ in $(seq 100); do [ -e /tmp/.X11-unix/X$D ] && break; sleep 0.05; done
sleep 0.3
envs=(DISPLAY=:$D LIBGL_ALWAYS_SOFTWARE=1 GALLIUM_DRIVER=llvmpipe vblank_mode=0 SDL_AUDIODRIVER=dummy
      ALSOFT_DRIVERS=null SDL_VIDEODRIVER=x11)
if [ "$MODE" = cold ]; then envs+=(MESA_SHADER_CACHE_DISABLE=true); else envs+=(MESA_SHADER_CACHE_DIR=$work/cache); fi
launch() {  # home
    local home=$1 cmd=("$@")
    cmd=("${cmd[@]:1}")
    mkdir -p "$home/.config"
    if [ "${cmd[0]}" = etr ]; then
        cp -a "$HERE/../../shared/peer-bench/seeds/etr/." "$home/" 2>/dev/null
        cmd=(unshare -m --propagation private sh -c 'mount --bind "$1" "$2" && shift 2 && exec "$@"' x "$home"
             "$(getent passwd "$(id -un)" | cut -d: -f6)" /usr/games/etr)
    fi
    env "${envs[@]}" HOME="$home" XDG_CONFIG_HOME="$home/.config" XDG_DATA_HOME="$home/.local/share" \
        "$work/first_pixel" 20 "${cmd[@]//HOME_DIR/$home}"
}
[ "$MODE" = warm ] && launch "$work/prime" "$@" >/dev/null
ms=()
for r in $(seq "$RUNS"); do
    line=$(launch "$work/run$r" "$@")
    echo "run $r: $line"
    ms+=("${line#first_pixel_ms=}")
done
printf '%s\n' "${ms[@]}" | sort -n | awk '{a[NR]=$1} END{printf "median first_pixel_ms=%s\n", a[int((NR+1)/2)]}'
