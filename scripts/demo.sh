#!/usr/bin/env bash
# Plays the player under Wine: on $DISPLAY when there is one, else on a
# private Xvfb, saving a screenshot to $build/demo.png.
set -u
build=${1:-build}
here=$(cd "$(dirname "$0")" && pwd)
. "$here/xvfb.sh"
trap stop_xvfb EXIT

own_display=0
if [ -z "${DISPLAY:-}" ]; then
    start_xvfb || exit 3
    own_display=1
fi

player="$build/zuvel.exe"
[ -f "$build/demo/zuvel.exe" ] && player="$build/demo/zuvel.exe"

if [ "$own_display" = 1 ]; then
    # Nobody is watching: play for a few seconds, keep a picture, stop.
    "$here/wine-run.sh" --timeout 8 "$player" &
    pid=$!
    sleep 6
    import -window root "$build/demo.png" && echo "demo: screenshot in $build/demo.png"
    wait "$pid"
    rc=$?
    [ "$rc" = 124 ] && rc=0
else
    "$here/wine-run.sh" --timeout 86400 "$player"
    rc=$?
fi
echo "demo: player ended with exit code $rc"
exit "$rc"
