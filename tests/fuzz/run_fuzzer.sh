#!/bin/sh
# Runs the save-decoding fuzzer for a few seconds over a scratch copy of the seed corpus.
set -eu
fuzzer=$1 seeds=$2 seconds=$3
scratch=$(mktemp -d)
trap 'rm -rf "$scratch"' EXIT
"$fuzzer" -max_total_time="$seconds" -max_len=8192 -timeout=5 -print_final_stats=1 "$scratch" "$seeds"
