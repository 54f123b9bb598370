#!/usr/bin/env bash
# Runs a command, and every Wine process it starts, on one processor. The
# fuzz driver and its children make thousands of Wine server calls a second;
# with the server on the same processor each call takes microseconds, while
# every hop to another, idle processor costs far more on a virtual machine.
# The command's Wine prefix should be its own, so that its server starts here.
#
#   pinned.sh COMMAND [ARGS...]
set -u
cpu=$(( $(nproc 2>/dev/null || echo 1) - 1 ))
if command -v taskset >/dev/null 2>&1; then
    exec taskset -c "$cpu" "$@"
fi
exec "$@"
