#!/usr/bin/env bash
# Runs every test of a configured and built tree under one display: $DISPLAY
# when set, else a private Xvfb for the whole run.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
trap stop_xvfb EXIT
[ -n "${DISPLAY:-}" ] || start_xvfb || exit 3

# Make the Wine prefix before the tests start side by side.
"$here/wine-run.sh" --timeout 300 cmd /c exit 0 >/dev/null 2>&1

jobs=$(nproc 2>/dev/null || echo 2)
ctest --test-dir "$build" --output-on-failure -j "$jobs"
