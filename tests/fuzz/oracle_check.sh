#!/usr/bin/env bash
# Every oracle of the fuzz driver answers: faults put in on purpose at known
# inputs (a crash, a fatal guard, an assertion box, a hang, a leak, a slow
# start) come back
# each as its own outcome at its own input, and the run still goes on to its
# last input. The skin tool's targets answer theirs the same way (output
# that build refuses, a file written beside the output folder, a crash), put
# in at the import target's seeds.
#
#   oracle_check.sh WINE_RUN FUZZ_DRIVER
set -u
wine_run=$1
driver=$2

fail=0
out=
expect() {
    if ! grep -Eq "$1" <<<"$out"; then
        echo "oracle_check: missing: $1"
        fail=1
    fi
}
# run WANT_RC DRIVER_ARGS...: the run's output in $out.
run() {
    local want=$1 rc
    shift
    out=$("$wine_run" --timeout 120 "$driver" "$@" 2>&1)
    rc=$?
    out=$(tr -d '\r' <<<"$out")
    echo "$out"
    if [ "$rc" != "$want" ]; then
        echo "oracle_check: the driver exited with $rc, not $want for its findings"
        fail=1
    fi
}

# Two lanes share one processor here, so a start may take twice as long as
# alone: the slow oracle is given 3 seconds, the watchdog 5.
run 1 --seed 1 --count 40 --jobs 2 --watchdog 5 --no-demo --slow 3 \
    --inject crash@7 --inject fatal@9 --inject alert@20 --inject hang@31 --inject leak@35 \
    --inject slow@38
expect '^fuzz: crash at input 7: exception C0000005'
expect '^fuzz: alert at input 20: box "Assertion Failed"'
expect '^fuzz: hang at input 31: still running after 5 seconds'
expect '^fuzz: leak at input 35: 1 allocations left'
expect '^fuzz: slow at input 38: started in [0-9]+ ms, and in [0-9]+ ms run again'
expect ': 40 inputs '
expect 'ended by a fatal guard [1-9][0-9]* .*findings 5$'

# The import target replays its regression cases first (each ends refused
# or taken as it is); its seeds, where the faults go, come after them.
here=$(cd "$(dirname "$0")" && pwd)
n=$(grep -l '^ZUVELFUZZ1 import$' "$here"/regressions/*.fuzz 2>/dev/null | wc -l)
run 1 --seed 1 --count 1 --no-demo --targets import \
    --inject oom@1 --inject "unbuilt@$((n + 1))" --inject "outside@$((n + 2))" \
    --inject "crash@$((n + 3))"
expect "^fuzz: lost at input 1: the fuzz target ran out of memory outside the tool"
expect "^fuzz: unbuilt at input $((n + 1)): import ended 0, and build refuses what it wrote"
expect "^fuzz: outside at input $((n + 2)): written into the box beside the output folder: .*out-stray.txt"
expect "^fuzz: crash at input $((n + 3)): exception C0000005"
expect ": $((n + 4)) inputs "
expect 'findings 4$'
[ "$fail" = 0 ] && echo "oracle_check: every oracle answered"
exit "$fail"
