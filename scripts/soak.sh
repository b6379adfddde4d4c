#!/usr/bin/env bash
# Soak test of the sanitizer build: for a given time, plays random input scripts over random chapters
# and kills the game with SIGKILL at random moments while it saves. Every run must end as it should,
# without a sanitizer report, and leave a save that loads. Prints trials and failures; the scripts and
# logs of failed trials are kept.
#
#   scripts/soak.sh [SECONDS] [BUILD_DIR]      (default: 1800 seconds, build/debug-asan)
#
# Exit status 0 when no trial failed, 1 otherwise, 2 on bad usage.
set -uo pipefail

seconds=${1:-1800}
build=${2:-build/debug-asan}
case $seconds in '' | *[!0-9]*)
    echo "usage: $0 [SECONDS] [BUILD_DIR]" >&2
    exit 2
    ;;
esac
cd "$(dirname "$0")/.."
game=$build/bin/tapway
tool=$build/bin/tapway-save
if [[ ! -x $game || ! -x $tool ]]; then
    echo "soak: $game or $tool is missing; build $build first" >&2
    exit 2
fi

export ALSOFT_DRIVERS=null SDL_AUDIODRIVER=dummy
work=$(mktemp -d /tmp/tapway-soak-XXXXXX)
kept=$work/failed
mkdir -p "$kept"
data=$work/data # one data folder for the whole soak: each run loads what the last one saved
mkdir -p "$data"

trials=0 failures=0 script_trials=0 kill_trials=0 kills_while_saving=0
started=$(date +%s)

fail() { # trial-name reason
    failures=$((failures + 1))
    local dir=$kept/$trials-$1
    mkdir -p "$dir"
    cp -r "$work/run"/. "$dir"/ 2>/dev/null
    cp "$data"/tapway.log "$dir"/ 2>/dev/null
    cp "$data"/GameData_001.txt "$dir"/ 2>/dev/null
    echo "soak: trial $trials ($1) failed: $2 (kept in $dir)" >&2
}

# Sanitizer reports, an abort or an uncaught exception in a run's error output.
sanitizer_clean() {
    ! grep -qE "ERROR: AddressSanitizer|ERROR: LeakSanitizer|runtime error:|terminate called|Aborted" "$1"
}

save_loads() { # a missing save is fine only when none was ever written; none is ever moved aside
    compgen -G "$data/GameData_001.txt.unreadable*" >/dev/null && return 1
    [[ ! -e $data/GameData_001.txt && $1 == none ]] && return 0
    "$tool" check "$data/GameData_001.txt" >"$work/run/check.txt" 2>&1
}

random_script() { # file frames
    awk -v seed="$RANDOM$RANDOM" -v frames="$2" 'BEGIN {
        srand(seed)
        n = 1 + int(rand() * 120)
        for (i = 0; i < n; i++) {
            f = int(rand() * frames)
            r = rand()
            x = int(rand() * 540); y = int(rand() * 960)
            if (r < 0.55) print f, "tap", x, y
            else if (r < 0.65) print f, "down", x, y
            else if (r < 0.75) print f, "up", x, y
            else if (r < 0.85) print f, "move", x, y
            else if (r < 0.93) print f, "back"
            else print f, "key", (rand() < 0.5 ? "space" : (rand() < 0.5 ? "return" : "f1"))
        }
    }' >"$1"
}

# Runs the game in the background; sets $pid.
start_game() {
    "$game" "$@" >"$work/run/out.txt" 2>"$work/run/err.txt" &
    pid=$!
}

# Waits at most $1 seconds for $pid; sets $status (124 after killing a run that did not end).
wait_game() {
    local limit=$(($(date +%s) + $1))
    while kill -0 "$pid" 2>/dev/null; do
        if (($(date +%s) > limit)); then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            status=124
            return
        fi
        sleep 0.05
    done
    wait "$pid"
    status=$?
}

saved_before=none
while (($(date +%s) - started < seconds)); do
    trials=$((trials + 1))
    rm -rf "$work/run"
    mkdir -p "$work/run"
    world=$((1 + RANDOM % 3)) chapter=$((1 + RANDOM % 10)) level=$((1 + RANDOM % 24))
    echo "--world $world --chapter $chapter --level $level" >"$work/run/where.txt"

    if ((RANDOM % 4 != 0)); then
        # A random input script over a random level, with or without autoplay.
        script_trials=$((script_trials + 1))
        frames=$((300 + RANDOM % 2700))
        random_script "$work/run/script.txt" "$frames"
        args=(--headless --data-dir "$data" --world "$world" --chapter "$chapter" --level "$level"
            --input-script "$work/run/script.txt" --frames "$frames" --seed "$RANDOM")
        autoplay=0
        if ((RANDOM % 5 == 0)); then
            autoplay=1
            args+=(--autoplay --chapters 1 --report "$work/run/report.json")
        fi
        start_game "${args[@]}"
        wait_game 600
        if ((status == 124)); then
            fail script "did not end within 600 s"
        elif ! sanitizer_clean "$work/run/err.txt"; then
            fail script "sanitizer report or abort"
        elif ((status != 0)) && ! ((autoplay && status == 1)); then
            fail script "exit status $status"
        elif ((autoplay)) && [[ ! -s $work/run/report.json ]]; then
            fail script "no autoplay report"
        elif ! save_loads "$saved_before"; then
            fail script "the save does not load"
        fi
    else
        # SIGTERM starts the saving quit; SIGKILL follows within 0-60 ms, often in the middle of it.
        kill_trials=$((kill_trials + 1))
        before=$(stat -c %s "$data/tapway.log" 2>/dev/null || echo 0)
        start_game --headless --data-dir "$data" --world "$world" --chapter "$chapter" --level "$level" \
            --seed "$RANDOM"
        ready=0
        for _ in $(seq 1 600); do
            # The log may have been rotated at its size limit since.
            (($(stat -c %s "$data/tapway.log" 2>/dev/null || echo 0) < before)) && before=0
            if tail -c +"$((before + 1))" "$data/tapway.log" 2>/dev/null | grep -q "Scene 'Gameplay' loaded"; then
                ready=1
                break
            fi
            kill -0 "$pid" 2>/dev/null || break
            sleep 0.05
        done
        if ((!ready)); then
            kill -KILL "$pid" 2>/dev/null
            wait "$pid" 2>/dev/null
            fail kill "the gameplay scene never loaded"
        else
            sleep "$(printf '0.%02d' $((RANDOM % 40)))" # play a little first
            kill -TERM "$pid" 2>/dev/null
            delay=$((RANDOM % 60))
            sleep "$(printf '0.%03d' "$delay")"
            if kill -KILL "$pid" 2>/dev/null; then kills_while_saving=$((kills_while_saving + 1)); fi
            wait "$pid" 2>/dev/null
            if ! sanitizer_clean "$work/run/err.txt"; then
                fail kill "sanitizer report or abort"
            elif ! save_loads "$saved_before"; then
                fail kill "the save does not load after SIGKILL"
            fi
        fi
    fi
    [[ -e $data/GameData_001.txt ]] && saved_before=some
    if ((trials % 50 == 0)); then
        echo "soak: $trials trials, $failures failures, $(($(date +%s) - started)) s" >&2
    fi
done

elapsed=$(($(date +%s) - started))
# Temporary files of killed saves are removed at a later start once a minute old; a few may be left.
left=$(compgen -G "$data/GameData_001.txt.tmp-*" | wc -l)
echo "soak: $left temporary save file(s) left in the data folder"
echo "soak: $elapsed s, trials $trials (input scripts $script_trials, kills while saving $kill_trials," \
    "of which $kills_while_saving killed before the quit ended), failures $failures"
if ((failures == 0)); then
    rm -rf "$work"
    exit 0
fi
echo "soak: failed trials are kept in $kept"
exit 1
