#!/usr/bin/env bash
# Every oracle of the fuzz driver answers: faults put in on purpose at known
# inputs (a crash, a fatal guard, an assertion box, a hang, a leak, a slow
# start) come back
# each as its own outcome at its own input, and the run still goes on to its
# last input.
#
#   oracle_check.sh WINE_RUN FUZZ_DRIVER
set -u
wine_run=$1
driver=$2

# Two lanes share one processor here, so a start may take twice as long as
# alone: the slow oracle is given 3 seconds, the watchdog 5.
out=$("$wine_run" --timeout 120 "$driver" --seed 1 --count 40 --jobs 2 --watchdog 5 --no-demo --slow 3 \
      --inject crash@7 --inject fatal@9 --inject alert@20 --inject hang@31 --inject leak@35 \
      --inject slow@38 2>&1)
rc=$?
out=$(tr -d '\r' <<<"$out")
echo "$out"
fail=0
expect() {
    if ! grep -Eq "$1" <<<"$out"; then
        echo "oracle_check: missing: $1"
        fail=1
    fi
}
expect '^fuzz: crash at input 7: exception C0000005'
expect '^fuzz: alert at input 20: box "Assertion Failed"'
expect '^fuzz: hang at input 31: still running after 5 seconds'
expect '^fuzz: leak at input 35: 1 allocations left'
expect '^fuzz: slow at input 38: started in [0-9]+ ms, and in [0-9]+ ms run again'
expect ': 40 inputs '
expect 'ended by a fatal guard [1-9][0-9]* .*findings 5$'
if [ "$rc" != 1 ]; then
    echo "oracle_check: the driver exited with $rc, not 1 for its findings"
    fail=1
fi
[ "$fail" = 0 ] && echo "oracle_check: every oracle answered"
exit "$fail"
