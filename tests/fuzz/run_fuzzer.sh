#!/bin/sh
# Runs a fuzzer for a few seconds over a scratch copy of its seed corpus; more libFuzzer options may follow.
set -eu
fuzzer=$1 seeds=$2 seconds=$3
shift 3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=5 -print_final_stats=1 "$@" "$scratch" "$seeds"
