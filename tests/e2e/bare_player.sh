#!/usr/bin/env bash
# The player without a skin must end by itself, quickly, with exit code 0,
# and leave no window behind.
set -u
runner=$1 player=$2 probe=$3

start=$(date +%s%N)
"$runner" --timeout 30 "$player"
rc=$?
elapsed_ms=$(( ($(date +%s%N) - start) / 1000000 ))
echo "bare player: exit code $rc after ${elapsed_ms} ms"
[ "$rc" = 0 ] || { echo "FAIL: exit code $rc, expected 0"; exit 1; }
[ "$elapsed_ms" -lt 15000 ] || { echo "FAIL: took ${elapsed_ms} ms"; exit 1; }

windows=$("$runner" --timeout 30 "$probe" count | tr -d '\r')
[ "$windows" = 0 ] || { echo "FAIL: $windows player windows left"; exit 1; }
echo "PASS"
