#!/usr/bin/env bash
# Packs the demo character into a copy of the player and plays it under Wine:
# on $DISPLAY when there is one, else on a private Xvfb for a few seconds,
# saving a screenshot to $build/demo.png.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
trap stop_xvfb EXIT

mkdir -p "$build/demo"
player="$build/demo/zuvel.exe"
"$build/host/demo-skin" "$build/zuvel.exe" "$player" || exit 1

if [ -n "${DISPLAY:-}" ]; then
    echo "demo: playing on $DISPLAY; double-click the character to end it"
    "$here/wine-run.sh" --timeout 86400 "$player"
    rc=$?
else
    start_xvfb || exit 3
    "$here/wine-run.sh" --timeout 12 "$player" &
    pid=$!
    sleep 7
    import -window root "$build/demo.png" && echo "demo: screenshot in $build/demo.png"
    wait "$pid"
    rc=$?
    # Nobody is watching: the timeout ends the player, which is expected.
    [ "$rc" = 124 ] && rc=0
fi
echo "demo: player ended with exit code $rc"
exit "$rc"
