#!/usr/bin/env bash
# Runs the fuzz driver of a built tree for a while. JOBS shards run side by
# side, each on a processor and a Wine prefix of its own (a Wine server call
# is fast only on the processor of its server), all with one seed: random
# unless given, and printed first. Every finding goes to BUILD/fuzz/findings
# with its outcome and the command that replays it; the addresses of
# crashes and fatal guards are named at the end. A shard that ends without
# its summary (killed, or ended by something the driver could not catch)
# fails the run, named with its seed, however clean the other shards are.
# TARGETS: the player's load, the skin tool's readers, or both (all).
#
#   fuzz.sh [BUILD] [MINUTES] [JOBS] [SEED] [TARGETS]
set -u
build=${1:-build}
minutes=${2:-10}
jobs=${3:-1}
seed=${4:-random}
targets=${5:-all}
here=$(cd "$(dirname "$0")" && pwd)
# The runner of a shard; fuzz_sh_check.sh puts a fake driver behind it.
wine_run=${ZUVEL_FUZZ_WINE_RUN:-$here/wine-run.sh}

driver=$build/tests/fuzz/fuzz_driver.exe
if [ ! -f "$driver" ]; then
    echo "fuzz: $driver is missing; build the tree first" >&2
    exit 2
fi
out=$(cd "$build" && pwd)/fuzz
mkdir -p "$out/findings" "$out/bin"
# A copy runs, so the tree may be rebuilt meanwhile; the replay commands and
# the addresses refer to it.
cp "$driver" "$out/bin/fuzz_driver.exe"
if [ "$seed" = random ]; then
    seed=0x$(od -An -N8 -tx8 /dev/urandom | tr -d ' \n')
fi
echo "fuzz: seed $seed, $minutes minutes, $jobs shard(s), targets $targets; findings in $out/findings"

. "$here/xvfb.sh"
trap stop_xvfb EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb || exit 3

cpus=$(nproc 2>/dev/null || echo 1)
limit=$(awk -v m="$minutes" 'BEGIN { printf "%d", m * 60 + 600 }')
pids=()
for ((k = 0; k < jobs; k++)); do
    prefix=$out/wineprefix
    [ "$k" = 0 ] || prefix=$out/wineprefix-$k
    cpu=$(( (cpus - 1 - k) % cpus ))
    ZUVEL_WINEPREFIX=$prefix taskset -c "$cpu" "$wine_run" --timeout "$limit" \
        "$out/bin/fuzz_driver.exe" --seed "$seed" --minutes "$minutes" --shard "$k/$jobs" \
        --targets "$targets" --findings "Z:$out/findings" > "$out/shard-$k.log" 2>&1 &
    pids+=($!)
done
rc=0
codes=()
for pid in "${pids[@]}"; do
    wait "$pid"
    code=$?
    codes+=("$code")
    [ "$code" = 0 ] || rc=1
done

cat "$out"/shard-*.log | tr -d '\r' | grep -av '^X connection' > "$out/last-run.log"
grep -aE ' at input |replay:|the demo' "$out/last-run.log"
# The shards' figures, added up.
awk '
    / inputs \([0-9]/ { for (i = 1; i <= NF; ++i) if ($(i + 1) == "inputs") { n += $i; break } }
    / in [0-9.]+ s / { for (i = 1; i <= NF; ++i) if ($i == "in") { s = $(i + 1) > s ? $(i + 1) : s; break } }
    /^fuzz: played / {
        gsub(/,|;/, "")
        p += $3; r += $5; f += $11; x += $NF
    }
    END {
        printf "fuzz: %d inputs in %.0f s, %.0f a minute: played %d, refused %d, ended by a fatal guard %d; findings %d\n",
               n, s, (s > 0 ? n * 60 / s : 0), p, r, f, x
    }' "$out/last-run.log"
grep -ah 'fatal guard called from' "$out/last-run.log" | sort -u
if grep -aEq 'called from [0-9A-F]{8}|exception [0-9A-F]{8} at' "$out/last-run.log"; then
    python3 "$here/../tests/fuzz/symbolize.py" "$out/bin/fuzz_driver.exe" < "$out/last-run.log"
fi
# Last, so that no clean sum above hides it: each shard must have ended with
# its own summary.
for ((k = 0; k < jobs; k++)); do
    if ! tr -d '\r' < "$out/shard-$k.log" | grep -aq '^fuzz: played '; then
        rc=1
        echo "fuzz: shard $k/$jobs of seed $seed ended without its summary (exit code ${codes[$k]}); its last lines:"
        tr -d '\r' < "$out/shard-$k.log" | grep -av '^X connection' | tail -n 5 | sed 's/^/fuzz:   /'
        echo "fuzz:   the same shard again: $wine_run $out/bin/fuzz_driver.exe --seed $seed" \
             "--minutes $minutes --shard $k/$jobs --targets $targets"
    fi
done
exit "$rc"
