#!/usr/bin/env bash
# Every oracle of the skin tool's targets answers: faults put in on purpose
# at the import seeds (output that build refuses, a file written beside the
# output folder, a crash) come back each as its own outcome at its own
# input, and the run goes on to its last input.
#
#   tool_oracle_check.sh WINE_RUN FUZZ_DRIVER
set -u
wine_run=$1
driver=$2

out=$("$wine_run" --timeout 120 "$driver" --seed 1 --count 1 --no-demo --targets import \
      --inject unbuilt@1 --inject outside@2 --inject crash@3 2>&1)
rc=$?
out=$(tr -d '\r' <<<"$out")
echo "$out"
fail=0
expect() {
    if ! grep -Eq "$1" <<<"$out"; then
        echo "tool_oracle_check: missing: $1"
        fail=1
    fi
}
expect '^fuzz: unbuilt at input 1: import ended 0, and build refuses what it wrote'
expect '^fuzz: outside at input 2: written into the box beside the output folder: .*out-stray.txt'
expect '^fuzz: crash at input 3: exception C0000005'
expect ': 4 inputs '
expect 'findings 3$'
if [ "$rc" != 1 ]; then
    echo "tool_oracle_check: the driver exited with $rc, not 1 for its findings"
    fail=1
fi
[ "$fail" = 0 ] && echo "tool_oracle_check: every oracle answered"
exit "$fail"
